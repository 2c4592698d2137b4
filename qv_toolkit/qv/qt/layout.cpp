#include "qv/qt/layout.h"

#include "qv/exception.h"
#include "qv/qt/cell_registry.h"

#include <QWidget>

#include <algorithm>
#include <chrono>
#include <thread>

namespace qv::qt {

namespace {

int to_size(float value)
{
    return std::max(0, static_cast<int>(value));
}

// Taking a parent that is on screen hides a widget, a child made for such a
// parent starts hidden, and the parent showing again later reaches neither.
// As with Qt's own layouts, what a layout places shows with its parent unless
// the caller hid it.
void show_with_parent(QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    if (parent && parent->isVisible() && widget->isHidden()
        && !widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
        widget->show();
}

// Resizing the window by a pixel and back makes every layout in it run again.
void relayout(QWidget* top, int width, int height)
{
    top->resize(width, height + 1);
    top->resize(width, height);
}

} // namespace

layout::layout(QWidget* parent, int wrap, bool fill_by_column)
    : QLayout(parent)
    , fill_by_column(fill_by_column)
    , wrap(wrap)
{
}

layout::layout(int wrap, bool fill_by_column)
    : fill_by_column(fill_by_column)
    , wrap(wrap)
{
}

layout::~layout()
{
    tearing_down = true;
    for (auto& [position, c] : cells) {
        if (current_cell == &c)
            current_cell = nullptr;
    }
    for (auto entry = cell_registry.begin(); entry != cell_registry.end();) {
        if (entry->second && entry->second->layout == this)
            entry = cell_registry.erase(entry);
        else
            ++entry;
    }
    // Backgrounds that only these cells hold go with them. The parent widget
    // tells its layout, still this one, of every child it loses, and the
    // layout looks through its cells then: they must be out of its reach
    // before they go.
    std::map<cell_position, cell> leaving;
    leaving.swap(cells);
}

bool layout::is_free(int column, int row) const
{
    const auto found = cells.find(cell_position{column, row});
    return found == cells.end() || found->second.isEmpty();
}

void layout::move_next()
{
    if (!fill_by_column) {
        ++cursor_column;
        if (wrap != 0 && cursor_column >= wrap) {
            ++cursor_row;
            cursor_column = 0;
        }
    } else {
        ++cursor_row;
        if (wrap != 0 && cursor_row >= wrap) {
            ++cursor_column;
            cursor_row = 0;
        }
    }
}

void layout::move_line_break()
{
    if (!fill_by_column) {
        ++cursor_row;
        cursor_column = 0;
    } else {
        ++cursor_column;
        cursor_row = 0;
    }
}

void layout::grow(int column, int row)
{
    if (column >= 0 && static_cast<size_t>(column) + 1 > column_widths.size())
        column_widths.resize(static_cast<size_t>(column) + 1, 0);
    if (row >= 0 && static_cast<size_t>(row) + 1 > row_heights.size())
        row_heights.resize(static_cast<size_t>(row) + 1, 0);
}

void layout::adopt(QWidget* widget)
{
    if (widget->parentWidget() != parentWidget())
        widget->setParent(parentWidget());
}

void layout::watch(QWidget* widget)
{
    if (!widget || watched.contains(widget))
        return;
    watched.insert(widget);
    connect(widget, &QObject::destroyed, this, [this](QObject* gone) { forget(gone); });
}

void layout::forget(QObject* gone)
{
    watched.remove(gone);
    if (tearing_down)
        return;
    for (auto& [position, c] : cells) {
        if (c.content == gone)
            c.content = nullptr;
    }
    const auto entry = cell_registry.find(static_cast<QWidget*>(gone));
    if (entry != cell_registry.end() && entry->second && entry->second->layout == this)
        cell_registry.erase(entry);
}

bool layout::background_elsewhere(const QWidget* background, const cell_position& except) const
{
    if (reflowing)
        return shared_backgrounds.contains(background);
    for (const auto& [position, c] : cells) {
        if (c.background == background && !(position == except))
            return true;
    }
    return false;
}

void layout::hand_over_background(cell& replaced, cell& incoming, const cell_position& position)
{
    QWidget* old = replaced.background;
    if (!old || old == incoming.background)
        return;
    if (replaced.background.shared()) {
        // A copy the caller kept may place it again, so it stays whole. Until
        // then no cell here shows it, and it leaves the parent rather than
        // stand in the grid where nothing accounts for it.
        if (!background_elsewhere(old, position) && old->parentWidget() == parentWidget())
            old->setParent(nullptr);
        return;
    }
    // Only the replaced cell holds it: without a taker it goes with that cell.
    if (!incoming.background) {
        // Reflow replaces every span filler on each run; handing the
        // background on spares making a new one on the next geometry pass.
        // It comes unstyled, as a new one would.
        if (!old->styleSheet().isEmpty())
            old->setStyleSheet(QString());
        incoming.background = replaced.background;
    }
}

void layout::store(cell& c, int column, int row)
{
    c.layout = this;
    c.column = column;
    c.row = row;
    const auto replaced = cells.find(cell_position{column, row});
    if (replaced != cells.end())
        hand_over_background(replaced->second, c, replaced->first);
    // Assigning into an existing entry keeps its address, which the registry
    // may hold.
    cell& stored = cells.insert_or_assign(cell_position{column, row}, c).first->second;
    watch(stored.content);
    if (stored.content)
        cell_registry[stored.content] = &stored;
}

void layout::add(cell c)
{
    if (c.content)
        adopt(c.content);
    c.layout = this;
    while (!is_free(cursor_column, cursor_row))
        move_next();
    const int column = cursor_column;
    const int row = cursor_row;
    store(c, column, row);
    reflow();
    last_column = column;
    last_row = row;
    grow(column, row);
    if (c.column_width > 0 && column >= 0)
        column_widths[static_cast<size_t>(column)] = c.column_width;
    if (c.row_height > 0 && row >= 0)
        row_heights[static_cast<size_t>(row)] = c.row_height;
    if (c.line_break)
        move_line_break();
    else
        move_next();
    while (!is_free(cursor_column, cursor_row))
        move_next();
}

void layout::add_at(cell c, int column, int row, bool no_reflow)
{
    if (c.content)
        adopt(c.content);
    store(c, column, row);
    if (!no_reflow)
        reflow();
    grow(column, row);
    last_column = column;
    last_row = row;
}

void layout::reflow()
{
    // Every filler placed below replaces a cell, and looking through the
    // whole grid for other users of each replaced background would make a
    // reflow quadratic. The cells placed here bring no background, so a
    // background can only become less shared on the way, never more: the
    // set taken here errs towards leaving a widget on the parent, never
    // towards taking one away that another cell still shows.
    shared_backgrounds.clear();
    QSet<const QWidget*> seen;
    for (const auto& [position, c] : cells) {
        if (!c.background)
            continue;
        if (seen.contains(c.background))
            shared_backgrounds.insert(c.background);
        else
            seen.insert(c.background);
    }
    reflowing = true;
    // Span fillers. Entries added on the way have no span of their own.
    for (auto& [position, c] : cells) {
        const int column_span = c.column_span;
        const int row_span = c.row_span;
        if (column_span <= 1 && row_span <= 1)
            continue;
        const cell_position origin = position;
        cell filler;
        filler.occupied = true;
        for (int i = 0; i < column_span; ++i) {
            for (int j = 0; j < row_span; ++j) {
                if (i != 0 || j != 0)
                    add_at(filler, origin.column + i, origin.row + j, true);
            }
        }
    }
    // Gaps. Filling one gap at a time with a full reflow each would end in
    // the same grid, only slower.
    const int columns = static_cast<int>(column_widths.size());
    const int rows = static_cast<int>(row_heights.size());
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            if (cells.find(cell_position{c, r}) == cells.end())
                add_at(cell(), c, r, true);
        }
    }
    reflowing = false;
    shared_backgrounds.clear();
}

void layout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    const int parent_width = parent->width();
    const int parent_height = parent->height();
    if (parent_width == last_width && parent_height == last_height) {
        if (same_size_count > 3)
            return;
        ++same_size_count;
    } else {
        same_size_count = 0;
    }
    last_width = parent_width;
    last_height = parent_height;

    auto flexible = [](const std::vector<int>& sizes, int total) {
        int fixed = 0;
        int zeros = 0;
        for (int size : sizes) {
            fixed += size;
            zeros += size == 0 ? 1 : 0;
        }
        return zeros == 0 ? 0.0f : static_cast<float>(total - fixed) / zeros;
    };
    const float flexible_width = flexible(column_widths, parent_width);
    const float flexible_height = flexible(row_heights, parent_height);
    auto column_size = [&](int c) {
        const int size = c >= 0 && c < static_cast<int>(column_widths.size()) ? column_widths[static_cast<size_t>(c)] : 0;
        return size == 0 ? flexible_width : static_cast<float>(size);
    };
    auto row_size = [&](int r) {
        const int size = r >= 0 && r < static_cast<int>(row_heights.size()) ? row_heights[static_cast<size_t>(r)] : 0;
        return size == 0 ? flexible_height : static_cast<float>(size);
    };

    // Each axis: stretch between the margins, or a fixed size centred,
    // against the one margin that is set, or at the start.
    auto place = [](float start, float space, float fixed, float margin_before, float margin_after,
                    float padding_before, float padding_after, float& position, float& size) {
        if (fixed <= 0) {
            position = start;
            size = space;
            if (margin_before >= 0) {
                position += margin_before;
                size -= margin_before;
            }
            if (margin_after >= 0)
                size -= margin_after;
            position += padding_before;
            size -= padding_before + padding_after;
        } else if (margin_before < 0 && margin_after < 0) {
            position = start + space / 2 - fixed / 2;
            size = fixed;
        } else if (margin_before < 0) {
            position = start + space - fixed - margin_after;
            size = fixed;
        } else if (margin_after < 0) {
            position = start + margin_before;
            size = fixed;
        } else {
            position = start;
            size = fixed;
        }
    };

    const int columns = static_cast<int>(column_widths.size());
    const int rows = static_cast<int>(row_heights.size());
    if (rows == 0)
        return;
    float y = 0;
    for (int r = 0; r < rows; ++r) {
        float x = 0;
        for (int c = 0; c < columns; ++c) {
            const auto found = cells.find(cell_position{c, r});
            if (found == cells.end())
                continue;
            cell& item = found->second;
            float span_width = 0;
            for (int i = 0; i < item.column_span; ++i)
                span_width += i == 0 && item.cell_width > 0 ? static_cast<float>(item.cell_width) : column_size(c + i);
            float span_height = 0;
            for (int j = 0; j < item.row_span; ++j)
                span_height += row_size(r + j);

            float left = 0, w = 0, top = 0, h = 0;
            place(x, span_width, item.fixed_width, item.margin_left, item.margin_right, item.padding_left,
                  item.padding_right, left, w);
            place(y, span_height, item.fixed_height, item.margin_top, item.margin_bottom, item.padding_top,
                  item.padding_bottom, top, h);

            if (item.content) {
                item.content->move(static_cast<int>(item.offset_x + left), static_cast<int>(item.offset_y + top));
                item.content->setFixedSize(to_size(w), to_size(h));
            }
            QWidget* background = item.get_background();
            background->move(static_cast<int>(left - item.padding_left), static_cast<int>(top - item.padding_top));
            background->setFixedSize(to_size(w + item.padding_left + item.padding_right),
                                     to_size(h + item.padding_top + item.padding_bottom));
            adopt(background);
            show_with_parent(background);
            if (item.content) {
                adopt(item.content);
                show_with_parent(item.content);
                item.content->raise();
                x += span_width;
            }
        }
        y += row_size(r);
    }
}

Qt::Orientations layout::expandingDirections() const
{
    return Qt::Horizontal | Qt::Vertical;
}

QSize layout::minimumSize() const
{
    int width = 0;
    for (int size : column_widths)
        width += size;
    int height = 0;
    for (int size : row_heights)
        height += size;
    return QSize(width, height);
}

QSize layout::sizeHint() const
{
    int width = 0;
    for (int size : column_widths)
        width += size == 0 ? 20 : size;
    int height = 0;
    for (int size : row_heights)
        height += size == 0 ? 20 : size;
    return QSize(width, height);
}

cell* layout::stored_cell(int index) const
{
    if (index < 0)
        return nullptr;
    for (const auto& [position, c] : cells) {
        if (c.isEmpty())
            continue;
        if (index-- == 0)
            return const_cast<cell*>(&c);
    }
    return nullptr;
}

int layout::count() const
{
    return static_cast<int>(std::count_if(cells.begin(), cells.end(),
                                          [](const auto& entry) { return !entry.second.isEmpty(); }));
}

QLayoutItem* layout::itemAt(int index) const
{
    return stored_cell(index);
}

QLayoutItem* layout::takeAt(int)
{
    return nullptr;
}

void layout::addItem(QLayoutItem*)
{
    throw qv::exception("This layout works different. Use add() instead.");
}

layout::track layout::row_track(const cell& c, int target)
{
    const int row = std::max(c.row < 0 ? last_row : c.row, 0);
    grow(-1, row);
    return track{&row_heights, row, target};
}

layout::track layout::column_track(const cell& c, int target)
{
    const int column = std::max(c.column < 0 ? last_column : c.column, 0);
    grow(column, -1);
    return track{&column_widths, column, target};
}

int& layout::row_height_of(const cell& c)
{
    const track t = row_track(c, 0);
    return (*t.sizes)[static_cast<size_t>(t.index)];
}

int& layout::column_width_of(const cell& c)
{
    const track t = column_track(c, 0);
    return (*t.sizes)[static_cast<size_t>(t.index)];
}

void layout::animate_track(const cell& c, int target, float seconds)
{
    if (c.layout)
        c.layout->animate({c.layout->row_track(c, target)}, seconds, true);
}

void layout::animate_column_track(const cell& c, int target, float seconds)
{
    if (c.layout)
        c.layout->animate({c.layout->column_track(c, target)}, seconds, false);
}

void layout::animate_tracks(const cell& c, int target_width, int target_height, float seconds)
{
    if (c.layout)
        c.layout->animate({c.layout->column_track(c, target_width), c.layout->row_track(c, target_height)},
                          seconds, false);
}

void layout::animate(std::vector<track> tracks, float seconds, bool repaint)
{
    auto value = [](const track& t) -> int& { return (*t.sizes)[static_cast<size_t>(t.index)]; };
    std::vector<int> deltas;
    for (const track& t : tracks) {
        deltas.push_back(value(t) - t.target);
        if (deltas.back() == 0)
            return;
    }

    QWidget* parent = parentWidget();
    QWidget* top = parent ? parent->window() : nullptr;
    if (!top) {
        // Nothing on screen to lay out again: only the sizes change.
        for (const track& t : tracks)
            value(t) = t.target;
        return;
    }
    const int top_width = top->width();
    const int top_height = top->height();

    if (seconds > 0) {
        const float steps = seconds * 25;
        std::vector<int> step_sizes;
        for (int delta : deltas)
            step_sizes.push_back(static_cast<int>((delta / seconds) / 25));
        const int pause = static_cast<int>((seconds / steps) * 1000000);
        for (int k = 0; k < steps; ++k) {
            bool passed = false;
            for (size_t i = 0; i < tracks.size(); ++i) {
                int& size = value(tracks[i]);
                size -= step_sizes[i];
                if ((deltas[i] > 0 && size < tracks[i].target) || (deltas[i] < 0 && size > tracks[i].target))
                    passed = true;
            }
            if (passed)
                break;
            relayout(top, top_width, top_height);
            if (repaint)
                top->repaint();
            if (pause > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(pause));
        }
    }
    for (const track& t : tracks)
        value(t) = t.target;
    relayout(top, top_width, top_height);
    if (repaint)
        top->repaint();
}

} // namespace qv::qt
