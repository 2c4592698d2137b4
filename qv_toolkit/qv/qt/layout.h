#pragma once

#include "qv/qt/cell.h"
#include "qv/qt/cell_position.h"

#include <QLayout>
#include <QSet>

#include <map>
#include <vector>

namespace qv::qt {

// Places cells on a grid of rows and columns. A row height or column width is
// a fixed number of pixels, or 0 to share what the fixed ones leave of the
// parent widget. Cells flow along rows (or down columns) and wrap after `wrap`
// cells, or go to an explicit position. Positions are filled or refilled,
// never emptied; the grid only grows.
class layout : public QLayout
{
public:
    layout(QWidget* parent, int wrap, bool fill_by_column);
    layout(int wrap, bool fill_by_column);
    ~layout() override;

    // Stores the cell at the next free position of the automatic placement.
    void add(cell c);
    // Stores the cell at (column, row), replacing what was there; leaves the
    // automatic placement's cursor alone.
    void add_at(cell c, int column, int row, bool no_reflow);
    // Fills the positions covered by spans and the gaps of the grid.
    void reflow();

    // Resize the cell's row (column, both) to the target step by step over
    // `seconds`, blocking the GUI thread meanwhile; they act on the layout
    // that holds the cell and do nothing for a cell never placed.
    void animate_track(const cell& c, int target, float seconds);
    void animate_column_track(const cell& c, int target, float seconds);
    void animate_tracks(const cell& c, int target_width, int target_height, float seconds);

    // The row height or column width of a placed cell, growing the grid when
    // the cell lies beyond it.
    int& row_height_of(const cell& c);
    int& column_width_of(const cell& c);

    // Cells only come in through add() and add_at(): this throws qv::exception,
    // and so does every QLayout function that adds through it.
    void addItem(QLayoutItem* item) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;

    // Forgets the content widget in every cell once it is destroyed.
    void watch(QWidget* widget);

    std::map<cell_position, cell> cells;
    std::vector<int> row_heights;
    std::vector<int> column_widths;
    int last_column = 0, last_row = 0;
    int cursor_column = 0, cursor_row = 0;
    int last_width = -1, last_height = -1;
    int same_size_count = 0;
    bool fill_by_column;
    int wrap;

private:
    struct track
    {
        std::vector<int>* sizes;
        int index;
        int target;
    };

    bool is_free(int column, int row) const;
    void move_next();
    void move_line_break();
    void grow(int column, int row);
    void store(cell& c, int column, int row);
    // Whether a cell at another position than `except` shows this background.
    bool background_elsewhere(const QWidget* background, const cell_position& except) const;
    // The background of a cell about to be replaced goes to its replacement
    // when nothing else holds it and the replacement has none; a background
    // that only copies outside this layout still hold leaves the parent.
    void hand_over_background(cell& replaced, cell& incoming, const cell_position& position);
    void adopt(QWidget* widget);
    void forget(QObject* gone);
    cell* stored_cell(int index) const;
    // The cell's row (column), growing the grid to hold it.
    track row_track(const cell& c, int target);
    track column_track(const cell& c, int target);
    void animate(std::vector<track> tracks, float seconds, bool repaint);

    QSet<QObject*> watched;
    // While reflow() runs: backgrounds that more than one cell showed when it
    // began.
    QSet<const QWidget*> shared_backgrounds;
    bool reflowing = false;
    bool tearing_down = false;
};

} // namespace qv::qt
