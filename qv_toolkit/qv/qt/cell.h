#pragma once

#include "qv/qt/option.h"
#include "qv/qt/shared_widget.h"

#include <QLayoutItem>
#include <QPointer>

class QWidget;

namespace qv::qt {

class layout;

// One content widget on a qv::qt::layout grid, with margins, paddings, an
// optional fixed size, spans, a pixel offset and a background widget behind
// it. Copies share the content and the background widget; the background
// lives as long as a copy holds it, so a copy kept by the caller can be
// placed again after the layout has replaced the cell it was placed as. A copy
// may also outlive its content widget or its layout (both go with the host
// widget): it then reads null for them, and places or animates as a cell
// without one.
class cell : public QLayoutItem
{
public:
    explicit cell(QWidget* content = nullptr);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool isEmpty() const override;
    void setGeometry(const QRect&) override;
    QRect geometry() const override;
    QWidget* widget() override;

    // The background widget is made when first needed, so a cell that never
    // shows one leaves no widget behind. Made here, its parent is the layout's
    // parent widget when the cell is placed in a layout that has one; none
    // until a layout positions the cell otherwise. The last copy of the cell
    // deletes it.
    QWidget* get_background();
    void set_margin(float value);
    void set_padding(float value);

    // Applies the options of all lists, in order; later ones win.
    template<typename... more_lists>
    void set(const option_list& first, const more_lists&... more)
    {
        option_list joined = first;
        (joined.insert(joined.end(), more.begin(), more.end()), ...);
        apply(joined);
    }

    bool occupied = false;
    shared_widget background;
    QPointer<QWidget> content;
    float margin_left = -1, margin_right = -1, margin_top = -1, margin_bottom = -1;
    float padding_left = 0, padding_right = 0, padding_top = 0, padding_bottom = 0;
    float fixed_width = -1, fixed_height = -1;
    int row_span = 1, column_span = 1;
    int column_width = -1, row_height = -1;
    int cell_width = 0;
    int offset_x = 0, offset_y = 0;
    bool line_break = false;
    int row = 0, column = 0;
    QPointer<qt::layout> layout;

private:
    void apply(const option_list& list);
    void append_background_style(const QString& text);
};

} // namespace qv::qt
