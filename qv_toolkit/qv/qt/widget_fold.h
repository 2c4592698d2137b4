#pragma once

#include <QString>
#include <QWidget>

class QPushButton;

namespace qv::qt {

class cell;
class layout;

// A header (button and title) over a content area. The button folds the
// panel to its header height and unfolds it again by animating the row of the
// enclosing qv::qt::layout cell that holds the fold. Callers put their widgets
// into content_layout (and title_layout) directly.
class widget_fold : public QWidget
{
    Q_OBJECT

public:
    // A null button gets one of the fold's own, whose text follows the state.
    widget_fold(QString title, QPushButton* button, double seconds, int header_height);

    qt::layout* main_layout;
    bool owns_button;
    bool closed = false;
    int closed_height;
    int open_height = 25;
    qt::layout* title_layout;
    qt::layout* content_layout;
    double duration;

signals:
    // After every fold or unfold: false right after folding, true right after
    // unfolding.
    void folded(bool closed);

private:
    void toggle();
    void sync_content_height();
    // The cell that holds this fold in its enclosing layout, or null.
    cell* own_cell();

    QPushButton* button;
};

} // namespace qv::qt
