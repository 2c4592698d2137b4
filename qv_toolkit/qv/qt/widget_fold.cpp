/*
 * Builds a fold panel on a two-column qv::qt::layout, with the button at (0, 0), the title area
 * beside it and the content spanning both columns below. Toggling animates the row of the
 * enclosing layout that holds the fold, between the header height and the height saved when it
 * folded. Two zero-delay timers copy that row height into the content cell.
 */
#include "qv/qt/widget_fold.h"

#include "qv/qt/cell.h"
#include "qv/qt/cell_registry.h"
#include "qv/qt/layout.h"
#include "qv/qt/options.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace qv::qt {

widget_fold::widget_fold(QString title, QPushButton* button, double seconds, int header_height)
    : QWidget(nullptr)
    , main_layout(new qt::layout(2, false))
    , owns_button(!button)
    , closed_height(header_height)
    , title_layout(nullptr)
    , content_layout(nullptr)
    , duration(seconds)
    , button(button ? button : new QPushButton("fold"))
{
    // The option objects are process-wide, so each value is set just before cell::set reads it.
    qt::row_height.value = header_height;
    cell button_cell(this->button);
    button_cell.set(options(&qt::row_height));
    main_layout->add(button_cell);
    connect(this->button, &QPushButton::clicked, main_layout, [this] {
        const auto found = main_layout->cells.find(cell_position{0, 0});
        if (found != main_layout->cells.end())
            current_cell = &found->second;
        toggle();
    });

    const int hint_width = this->button->sizeHint().width();
    // The hint width less 20 gives the first column, so a 75-pixel hint gives 55; a zero hint
    // falls back to header_height.
    main_layout->column_widths[0] = hint_width != 0 ? hint_width - 20 : header_height;

    title_layout = new qt::layout(1, false);
    auto* title_area = new QWidget;
    title_area->setLayout(title_layout);
    // add_at leaves the cursor alone, so the content cell added next takes (0, 1), where
    // sync_content_height finds it.
    main_layout->add_at(cell(title_area), 1, 0, false);
    if (!title.isEmpty())
        title_layout->add(cell(new QLabel(title)));

    content_layout = new qt::layout(1, false);
    qt::margin_top.value = 0;
    qt::height.value = 400;
    qt::column_span.value = 2;
    auto* content_area = new QWidget;
    content_area->setLayout(content_layout);
    cell content_cell(content_area);
    content_cell.set(options(options(options(&qt::column_span), &qt::height), &qt::margin_top));
    main_layout->add(content_cell);

    // Twice: the enclosing layout may only give the fold its row height on a
    // later pass.
    QTimer::singleShot(0, this, [this] { sync_content_height(); });
    QTimer::singleShot(0, this, [this] { sync_content_height(); });

    setLayout(main_layout);

    // With no parent yet, window() is the fold itself; resizing it by a pixel and back sends it
    // resize events.
    QWidget* top = window();
    const QSize current = top->size();
    top->resize(current.width(), current.height() + 1);
    top->resize(current);
    top->repaint();
}

cell* widget_fold::own_cell()
{
    return registered_cell(this);
}

void widget_fold::toggle()
{
    cell* own = own_cell();
    // Outside an enclosing layout there is no row to fold; the state and the
    // button stay as they are.
    if (!own || !own->layout)
        return;
    closed = !closed;
    int target = 0;
    // The first toggle that gets past the check always folds, so open_height is saved from the
    // live row before any unfold reads it.
    if (closed) {
        open_height = own->layout->row_height_of(*own);
        target = closed_height;
        if (owns_button)
            button->setText("unfold");
    } else {
        target = open_height;
        if (owns_button)
            button->setText("fold");
    }
    // The animation blocks, so folded is emitted only once the row has reached its target.
    own->layout->animate_track(*own, target, static_cast<float>(duration));
    emit folded(!closed);
}

void widget_fold::sync_content_height()
{
    cell* own = own_cell();
    if (!own || !own->layout)
        return;
    const auto content = main_layout->cells.find(cell_position{0, 1});
    if (content == main_layout->cells.end())
        return;
    content->second.fixed_height = static_cast<float>(own->layout->row_height_of(*own));
}

} // namespace qv::qt
