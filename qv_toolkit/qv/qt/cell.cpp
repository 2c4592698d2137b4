/*
 * Makes a cell a QLayoutItem whose reported sizes are constants and whose setGeometry does
 * nothing, because qv::qt::layout places each cell from its margin, padding, size and span fields.
 * Most of the work is apply, which turns option lists into those fields, and some options also
 * change the content widget at once.
 */
#include "qv/qt/cell.h"

#include "qv/qt/layout.h"
#include "qv/qt/options.h"
#include "qv/qt/stylesheet.h"

#include <QWidget>

namespace qv::qt {

cell::cell(QWidget* content)
    : content(content)
{
}

QSize cell::sizeHint() const
{
    return QSize(100, 100);
}

QSize cell::minimumSize() const
{
    return QSize(100, 100);
}

QSize cell::maximumSize() const
{
    return QSize(100, 100);
}

Qt::Orientations cell::expandingDirections() const
{
    return Qt::Horizontal | Qt::Vertical;
}

bool cell::isEmpty() const
{
    // A span filler is marked occupied, so it counts as taken even without content. Because
    // content is a QPointer, a cell whose widget was deleted becomes empty again.
    return !occupied && !content;
}

// The layout moves the content and background widgets itself, so the rectangle is ignored.
void cell::setGeometry(const QRect&)
{
}

QRect cell::geometry() const
{
    return QRect(0, 0, 100, 100);
}

QWidget* cell::widget()
{
    return content;
}

QWidget* cell::get_background()
{
    // The layout is held as a QPointer, so once it is gone the background is made without a
    // parent.
    if (!background)
        background = shared_widget(new QWidget(layout ? layout->parentWidget() : nullptr));
    return background;
}

void cell::set_margin(float value)
{
    // A margin below zero means unset, which lets a fixed-size widget centre in its space. Setting
    // all four margins, even to 0, pins it to the start edge instead.
    margin_left = margin_right = margin_top = margin_bottom = value;
}

void cell::set_padding(float value)
{
    padding_left = padding_right = padding_top = padding_bottom = value;
}

void cell::append_background_style(const QString& text)
{
    QWidget* widget = get_background();
    widget->setStyleSheet(widget->styleSheet() + text);
}

void cell::apply(const option_list& list)
{
    // Options run in list order, so a later option overrides an earlier one for the same field.
    // Null entries are skipped.
    for (option* o : list) {
        if (!o)
            continue;
        if (o->is(qt::margin.id)) {
            // The cast relies on the option's id matching its type. The values are read as top,
            // right, bottom, left, and fewer than four values drop the whole option.
            const auto& v = static_cast<option_ints*>(o)->value;
            if (v.size() < 4)
                continue;
            margin_top = v[0];
            margin_right = v[1];
            margin_bottom = v[2];
            margin_left = v[3];
        } else if (o->is(qt::margin_top.id)) {
            margin_top = static_cast<option_int*>(o)->value;
        } else if (o->is(qt::margin_bottom.id)) {
            margin_bottom = static_cast<option_int*>(o)->value;
        } else if (o->is(qt::margin_left.id)) {
            margin_left = static_cast<option_int*>(o)->value;
        } else if (o->is(qt::margin_right.id)) {
            margin_right = static_cast<option_int*>(o)->value;
        } else if (o->is(qt::padding.id)) {
            const auto& v = static_cast<option_ints*>(o)->value;
            if (v.size() < 4)
                continue;
            padding_top = v[0];
            padding_right = v[1];
            padding_bottom = v[2];
            padding_left = v[3];
        } else if (o->is(qt::padding_top.id)) {
            padding_top = static_cast<option_int*>(o)->value;
        } else if (o->is(qt::padding_bottom.id)) {
            padding_bottom = static_cast<option_int*>(o)->value;
        } else if (o->is(qt::padding_left.id)) {
            padding_left = static_cast<option_int*>(o)->value;
        } else if (o->is(qt::padding_right.id)) {
            padding_right = static_cast<option_int*>(o)->value;
        } else if (o->is(qt::width.id)) {
            fixed_width = static_cast<option_int*>(o)->value;
        } else if (o->is(qt::height.id)) {
            fixed_height = static_cast<option_int*>(o)->value;
        } else if (o->is(qt::size.id)) {
            const auto& v = static_cast<option_ints*>(o)->value;
            if (v.size() < 2)
                continue;
            fixed_width = v[0];
            fixed_height = v[1];
            // Only size resizes the content at once; width and height on their own only set the
            // fields.
            if (content)
                content->setFixedSize(v[0], v[1]);
        } else if (o->is(qt::style.id)) {
            if (content) {
                stylesheet sheet;
                // The option's text is added after the content's current sheet, so its rules come
                // later than the existing ones.
                sheet.set((content->styleSheet() + static_cast<option_string*>(o)->value).toStdString());
                sheet.apply(content);
            }
        } else if (o->is(qt::background.id)) {
            append_background_style(static_cast<option_string*>(o)->value);
        } else if (o->is(qt::no_background.id)) {
            // Added after any earlier background text, so it clears both the colour and the image
            // set before it.
            append_background_style("background-color:none;background-image:none;");
        } else if (o->is(qt::row_height.id)) {
            row_height = static_cast<option_int*>(o)->value;
        } else if (o->is(qt::row_span.id)) {
            row_span = static_cast<option_int*>(o)->value;
        } else if (o->is(qt::column_span.id)) {
            column_span = static_cast<option_int*>(o)->value;
        } else if (o->is(qt::column_width.id)) {
            column_width = static_cast<option_int*>(o)->value;
        } else if (o->is(qt::hidden.id)) {
            if (content)
                content->setVisible(false);
        } else if (o->is(qt::disabled.id)) {
            if (content)
                content->setEnabled(false);
        } else if (o->is(qt::cell_width.id)) {
            cell_width = static_cast<option_int*>(o)->value;
        } else if (o->is(qt::line_break.id)) {
            // The layout reads this after placing the cell and moves its cursor to the next line
            // rather than the next slot.
            line_break = true;
        } else if (o->is(qt::offset_x.id)) {
            offset_x = static_cast<option_int*>(o)->value;
        } else if (o->is(qt::offset_y.id)) {
            offset_y = static_cast<option_int*>(o)->value;
        } else if (o->is(qt::offset.id)) {
            const auto& v = static_cast<option_ints*>(o)->value;
            if (v.size() < 2)
                continue;
            offset_x = v[0];
            offset_y = v[1];
        } else if (o->is(qt::fixed_size.id)) {
            if (content) {
                // Reads the widget's size at the moment this option runs, so a size option earlier
                // in the list sets what is read here.
                fixed_width = content->width();
                fixed_height = content->height();
            }
        } else if (o->is(qt::fixed_cell_size.id)) {
            if (content) {
                // The width also goes to cell_width, which the layout uses for the first column of
                // the cell's span in place of that column's width.
                cell_width = content->width();
                fixed_width = content->width();
                fixed_height = content->height();
            }
        }
    }
}

} // namespace qv::qt
