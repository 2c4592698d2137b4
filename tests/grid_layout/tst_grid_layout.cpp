/*
 * Qt Test suite that drives qt::layout, qt::cell, the cell registry and the global option objects
 * through placement, geometry, sizing, animation and lifetime scenarios. Each data-driven slot
 * pairs a *_data function, which adds named rows of inputs and expected results, with a slot that
 * QFETCHes one row, builds a host widget carrying a fresh layout and compares positions,
 * rectangles or counts. Geometry passes are started with setGeometry(QRect()), and the results
 * follow the host's size. Same-size passes are limited, so several tests change the host size by a
 * pixel between passes. Options are shared globals whose value is set before cell::set reads it,
 * so their order of assignment matters.
 */
#include "qv/exception.h"
#include "qv/qt/cell.h"
#include "qv/qt/cell_registry.h"
#include "qv/qt/layout.h"
#include "qv/qt/options.h"
#include "qv/thread_pool.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QWidgetItem>
#include <QtTest>

#include <atomic>
#include <memory>
#include <random>
#include <vector>

using namespace qv;

namespace {

// One step of a placement script.
struct place_step
{
    // When true the script calls add_at with column and row; otherwise it calls add with the span
    // and line-break fields.
    bool at = false; // add_at instead of add
    // Read only for add_at steps.
    int column = 0, row = 0;
    // Read only for add steps; add_at steps keep false and spans of 1, which placement still
    // copies into the cell.
    bool line_break = false;
    int column_span = 1, row_span = 1;
};

// Defaults give a plain 1x1 cell that does not end its line.
place_step add(bool line_break = false, int column_span = 1, int row_span = 1)
{
    place_step s;
    s.line_break = line_break;
    s.column_span = column_span;
    s.row_span = row_span;
    return s;
}

// Spans stay 1 and line_break stays false, so only the target position differs from a default
// step.
place_step add_at(int column, int row)
{
    place_step s;
    s.at = true;
    s.column = column;
    s.row = row;
    return s;
}

// Reads a widget's geometry as the layout left it.
QRect rect_of(QWidget* w)
{
    // pos() is relative to the parent, so the rectangle is in host coordinates, the same ones the
    // expected rectangles use.
    return QRect(w->pos(), w->size());
}

} // namespace

// Ways of driving a layout through many reflows and geometry passes.
enum class leak_script
{
    // One content spanning 3x2, reflowed and laid out 200 times; the host's child count must never
    // change.
    one_spanning_cell,
    // Each step adds a content and places an empty cell over some position, then reflows.
    adds_and_empty_cells,
    // Seeded random add_at calls mixed with spanned adds.
    random_adds,
    // Caller-kept styled cells placed, replaced by another styled cell, then placed one column
    // over.
    kept_copies_placed_again,
};

// What becomes of a cell copy the caller kept, or of its widgets.
enum class kept_case
{
    // A kept copy is replaced, leaves the shown host, and is placed again.
    placed_again_on_shown_host,
    // Styled cells placed for the first time after the host is already shown.
    first_placed_on_shown_host,
    // The content's first host is destroyed before the copy is placed elsewhere.
    content_gone_with_its_host,
    // A copy taken from the registry outlives its layout and host, then is passed to the animate
    // calls.
    layout_and_host_gone,
    // The last copy holding a background is dropped on a thread-pool worker.
    last_copy_let_go_on_pool_worker,
};

using place_script = std::vector<place_step>;
using point_list = std::vector<QPoint>;
// Lets QTest::addColumn and QFETCH carry these vector types through the test data table.
Q_DECLARE_METATYPE(place_script)
Q_DECLARE_METATYPE(point_list)

class tst_grid_layout : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs private slots in declaration order and calls each *_data slot to fill the table
    // before its test slot.
    void placement_data();
    void placement();
    void span_filler_is_occupied();

    void geometry_data();
    void geometry();
    void fixed_width_margins_data();
    void fixed_width_margins();
    void stretch_with_margins_paddings_and_offset();
    void same_size_passes_are_limited();

    void sizes_and_items();
    void add_item_throws();

    void options_in_order();
    void options_applied();

    void animation_steps_data();
    void animation_steps();
    void animation_guards();

    void registry_leaves_with_layout();
    void destroyed_content_is_forgotten();
    void replaced_cell_background();
    void kept_and_copied_cells_data();
    void kept_and_copied_cells();
    void no_widget_leak_after_many_reflows_data();
    void no_widget_leak_after_many_reflows();
};

// A wrap of 0 means no wrap. With "wrap 3 by row", five cells fill (0,0) to (2,0), then wrap to
// (0,1) and (1,1), so the cursor ends at (2,1) on a 3x2 grid. By column the same counts run down
// the columns instead.
void tst_grid_layout::placement_data()
{
    QTest::addColumn<int>("wrap");
    QTest::addColumn<bool>("by_column");
    QTest::addColumn<place_script>("script");
    QTest::addColumn<point_list>("positions"); // (column, row) of each placed cell
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QSize>("grid"); // columns x rows

    const place_script five{add(), add(), add(), add(), add()};
    QTest::newRow("wrap 3 by row") << 3 << false << five
                                   << point_list{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}} << QPoint(2, 1) << QSize(3, 2);
    QTest::newRow("wrap 3 by column") << 3 << true << five
                                      << point_list{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}} << QPoint(1, 2) << QSize(2, 3);
    QTest::newRow("no wrap by row") << 0 << false << five
                                    << point_list{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}} << QPoint(5, 0) << QSize(5, 1);
    QTest::newRow("no wrap by column") << 0 << true << five
                                       << point_list{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}} << QPoint(0, 5) << QSize(1, 5);
    // A line break ends the line after its cell: the next cell starts row 1 (or column 1 when by
    // column), and the cursor ends at (1,1).
    QTest::newRow("line break") << 3 << false << place_script{add(true), add()}
                                << point_list{{0, 0}, {0, 1}} << QPoint(1, 1) << QSize(1, 2);
    QTest::newRow("line break by column") << 3 << true << place_script{add(true), add()}
                                          << point_list{{0, 0}, {1, 0}} << QPoint(1, 1) << QSize(2, 1);
    // The two-wide cell covers (0,0) and (1,0), the next lands at (2,0), and the cursor wraps to
    // (0,1). No row 1 exists yet, so the grid stays 3x1.
    QTest::newRow("column span") << 3 << false << place_script{add(false, 2), add()}
                                 << point_list{{0, 0}, {2, 0}} << QPoint(0, 1) << QSize(3, 1);
    // The row-spanned cell covers (0,0) and (0,1). The second lands at (1,0), and the third wraps
    // to row 1, skips the taken (0,1) and lands at (1,1), leaving the cursor at (0,2).
    QTest::newRow("row span") << 2 << false << place_script{add(false, 1, 2), add(), add()}
                              << point_list{{0, 0}, {1, 0}, {1, 1}} << QPoint(0, 2) << QSize(2, 2);
    // add_at leaves the cursor at (0,0) but grows the grid to 3x2 so that it includes (2,1).
    QTest::newRow("add_at on empty layout") << 3 << false << place_script{add_at(2, 1)}
                                            << point_list{{2, 1}} << QPoint(0, 0) << QSize(3, 2);
    // add starts at the cursor, finds (0,0) taken and moves on to (1,0).
    QTest::newRow("add after add_at skips taken") << 3 << false << place_script{add_at(0, 0), add()}
                                                  << point_list{{0, 0}, {1, 0}} << QPoint(2, 0) << QSize(2, 1);
    // add_at(1,2) does not move the cursor, so the following add still lands at (1,0), and the
    // grid grows to three rows.
    QTest::newRow("add_at leaves cursor") << 3 << false << place_script{add(), add_at(1, 2), add()}
                                          << point_list{{0, 0}, {1, 2}, {1, 0}} << QPoint(2, 0) << QSize(2, 3);
}

// Each step's cell is a local copy passed to add or add_at. The cell the layout keeps is then
// looked up through the registry by its content widget.
void tst_grid_layout::placement()
{
    QFETCH(int, wrap);
    QFETCH(bool, by_column);
    QFETCH(place_script, script);
    QFETCH(point_list, positions);
    QFETCH(QPoint, cursor);
    QFETCH(QSize, grid);

    QWidget host;
    // Built with the host as its parent widget; the test never deletes it and leaves it to go with
    // the host.
    auto* grid_layout = new qt::layout(&host, wrap, by_column);
    std::vector<QWidget*> contents;
    for (const place_step& step : script) {
        auto* w = new QWidget;
        contents.push_back(w);
        qt::cell c(w);
        c.line_break = step.line_break;
        c.column_span = step.column_span;
        c.row_span = step.row_span;
        if (step.at)
            grid_layout->add_at(c, step.column, step.row, false);
        else
            grid_layout->add(c);
        // Placing a cell reparents its content to the layout's host.
        QCOMPARE(w->parentWidget(), &host);
    }
    for (size_t i = 0; i < contents.size(); ++i) {
        qt::cell* stored = qt::registered_cell(contents[i]);
        QVERIFY(stored);
        QCOMPARE(stored->layout, grid_layout);
        QCOMPARE(QPoint(stored->column, stored->row), positions[i]);
        // The address comparison shows that the registry entry is the very object stored in the
        // layout's cells map, not a copy of it.
        QCOMPARE(&grid_layout->cells.at(qt::cell_position{stored->column, stored->row}), stored);
    }
    QCOMPARE(QPoint(grid_layout->cursor_column, grid_layout->cursor_row), cursor);
    // The sizes of the track vectors give the grid's extent in columns and rows.
    QCOMPARE(QSize(int(grid_layout->column_widths.size()), int(grid_layout->row_heights.size())), grid);
}

// A spanned cell leaves filler entries at the positions it covers. Each filler is marked occupied,
// has no content and belongs to the same layout.
void tst_grid_layout::span_filler_is_occupied()
{
    QWidget host;
    auto* grid_layout = new qt::layout(&host, 3, false);
    qt::cell wide(new QWidget);
    wide.column_span = 2;
    grid_layout->add(wide);
    const qt::cell& filler = grid_layout->cells.at(qt::cell_position{1, 0});
    QVERIFY(filler.occupied);
    QVERIFY(!filler.content);
    QCOMPARE(filler.layout, grid_layout);
}

// A width or height of 0 marks a flexible track that shares what the fixed tracks leave of the
// host. In "flexible columns", 300 - 100 leaves 200 for two columns, which gives 100 each.
void tst_grid_layout::geometry_data()
{
    QTest::addColumn<QSize>("parent");
    QTest::addColumn<std::vector<int>>("widths");
    QTest::addColumn<std::vector<int>>("heights");
    QTest::addColumn<std::vector<int>>("content_columns"); // content in row 0 at these columns, empty cells elsewhere
    QTest::addColumn<std::vector<QRect>>("expected");

    QTest::newRow("flexible columns") << QSize(300, 50) << std::vector<int>{100, 0, 0} << std::vector<int>{0}
                                      << std::vector<int>{0, 1, 2}
                                      << std::vector<QRect>{QRect(0, 0, 100, 50), QRect(100, 0, 100, 50),
                                                            QRect(200, 0, 100, 50)};
    // 100 / 3 gives 33 per column, so 99 pixels are used and the last pixel stays empty.
    QTest::newRow("fractions truncate") << QSize(100, 10) << std::vector<int>{0, 0, 0} << std::vector<int>{0}
                                        << std::vector<int>{0, 1, 2}
                                        << std::vector<QRect>{QRect(0, 0, 33, 10), QRect(33, 0, 33, 10),
                                                              QRect(66, 0, 33, 10)};
    // Column 1 holds only an empty cell. Its 100 still counts against free space (300 - 50 - 100 =
    // 150 for column 2), yet column 2's content starts at x 50, right after column 0.
    QTest::newRow("packed past an empty cell") << QSize(300, 50) << std::vector<int>{50, 100, 0}
                                               << std::vector<int>{0} << std::vector<int>{0, 2}
                                               << std::vector<QRect>{QRect(0, 0, 50, 50), QRect(50, 0, 150, 50)};
    QTest::newRow("fixed rows and a flexible one") << QSize(100, 100) << std::vector<int>{0}
                                                   << std::vector<int>{30, 0} << std::vector<int>{0}
                                                   << std::vector<QRect>{QRect(0, 0, 100, 30)};
    // The fixed 200 exceeds the host's 100, and the flexible column gets width 0 rather than a
    // negative width, starting past the host edge.
    QTest::newRow("negative free space") << QSize(100, 50) << std::vector<int>{200, 0} << std::vector<int>{0}
                                         << std::vector<int>{0, 1}
                                         << std::vector<QRect>{QRect(0, 0, 200, 50), QRect(200, 0, 0, 50)};
}

// Contents go into row 0 at the listed columns; every other column up to widths.size() gets an
// empty cell, so each track has a cell.
void tst_grid_layout::geometry()
{
    QFETCH(QSize, parent);
    QFETCH(std::vector<int>, widths);
    QFETCH(std::vector<int>, heights);
    QFETCH(std::vector<int>, content_columns);
    QFETCH(std::vector<QRect>, expected);

    QWidget host;
    host.resize(parent);
    auto* grid_layout = new qt::layout(&host, 0, false);
    std::vector<QWidget*> contents;
    for (int column : content_columns) {
        contents.push_back(new QWidget);
        grid_layout->add_at(qt::cell(contents.back()), column, 0, false);
    }
    for (int c = 0; c < int(widths.size()); ++c) {
        if (!grid_layout->cells.count(qt::cell_position{c, 0}))
            grid_layout->add_at(qt::cell(), c, 0, false);
    }
    // Assigned after the adds, so the row's track sizes replace whatever placing left in them.
    grid_layout->column_widths = widths;
    grid_layout->row_heights = heights;
    grid_layout->reflow();
    // The empty rectangle is ignored in effect: the expected geometry follows the host size set
    // above.
    grid_layout->setGeometry(QRect());
    for (size_t i = 0; i < contents.size(); ++i)
        QCOMPARE(rect_of(contents[i]), expected[i]);
}

// A margin of -1 leaves that side unset. The fixed 50-wide content sits in column 1, which spans x
// 100 to 200.
void tst_grid_layout::fixed_width_margins_data()
{
    QTest::addColumn<int>("margin_left");
    QTest::addColumn<int>("margin_right");
    QTest::addColumn<int>("x");

    // Centred: 100 + (100 - 50) / 2 = 125.
    QTest::newRow("no margins: centred") << -1 << -1 << 125;
    // Pushed against the right margin: 200 - 10 - 50 = 140.
    QTest::newRow("right margin") << -1 << 10 << 140;
    // Pushed against the left margin: 100 + 10 = 110.
    QTest::newRow("left margin") << 10 << -1 << 110;
    QTest::newRow("both margins") << 10 << 10 << 100;
}

void tst_grid_layout::fixed_width_margins()
{
    QFETCH(int, margin_left);
    QFETCH(int, margin_right);
    QFETCH(int, x);

    QWidget host;
    host.resize(200, 40);
    auto* grid_layout = new qt::layout(&host, 0, false);
    auto* first = new QWidget;
    auto* second = new QWidget;
    // The first cell only takes column 0, so the cell under test starts at x 100.
    grid_layout->add(qt::cell(first));
    qt::cell c(second);
    c.fixed_width = 50;
    c.margin_left = margin_left;
    c.margin_right = margin_right;
    c.padding_left = 7; // paddings only count when stretching
    grid_layout->add(c);
    grid_layout->column_widths = {100, 100};
    grid_layout->row_heights = {40};
    grid_layout->setGeometry(QRect());
    QCOMPARE(rect_of(second), QRect(x, 0, 50, 40));
}

// A single stretched cell with uniform margin and padding and a content offset, checking the
// content box against the background box.
void tst_grid_layout::stretch_with_margins_paddings_and_offset()
{
    QWidget host;
    host.resize(100, 60);
    auto* grid_layout = new qt::layout(&host, 0, false);
    auto* w = new QWidget;
    qt::cell c(w);
    c.set_margin(5);
    c.set_padding(2);
    c.offset_x = 3;
    c.offset_y = 4;
    grid_layout->add(c);
    // Only the row height is fixed; the single column is left to take the host's full width of
    // 100.
    grid_layout->row_heights = {60};
    grid_layout->setGeometry(QRect());
    // Content: x + 5 + 2, 100 - 14 wide, moved by the offset.
    QCOMPARE(rect_of(w), QRect(7 + 3, 7 + 4, 86, 46));
    // Background: the padding box, not moved by the offset.
    QWidget* background = qt::registered_cell(w)->background;
    QVERIFY(background);
    QCOMPARE(background->parentWidget(), &host);
    // The background spans the margin-inset box: x and y 5, 100 - 2*5 = 90 wide, 60 - 2*5 = 50
    // high.
    QCOMPARE(rect_of(background), QRect(5, 5, 90, 50));
}

// Geometry passes at an unchanged host size stop doing work after five; a new size starts them
// again.
void tst_grid_layout::same_size_passes_are_limited()
{
    QWidget host;
    host.resize(100, 20);
    auto* grid_layout = new qt::layout(&host, 0, false);
    auto* w = new QWidget;
    grid_layout->add(qt::cell(w));
    // A pass that does the work moves the content back to (0, 0).
    auto pass_works = [&] {
        // Moving the content away first means only a pass that really lays out puts it back at
        // (0,0).
        w->move(50, 5);
        grid_layout->setGeometry(QRect());
        return w->pos() == QPoint(0, 0);
    };
    for (int i = 0; i < 5; ++i)
        QVERIFY2(pass_works(), qPrintable(QString("pass %1").arg(i + 1)));
    // The sixth pass at the same 100x20 size leaves the moved content where it is.
    QVERIFY(!pass_works());
    // Resizing resets the limit, so the next pass does its work again.
    host.resize(120, 20);
    QVERIFY(pass_works());
}

// Covers the QLayout interface: the item count and lookup by index, refused takeAt, and size
// queries computed from the track vectors.
void tst_grid_layout::sizes_and_items()
{
    QWidget host;
    auto* grid_layout = new qt::layout(&host, 2, false);
    auto* w = new QWidget;
    qt::cell wide(w);
    wide.column_span = 2;
    grid_layout->add(wide);                         // (0,0) and its filler (1,0)
    grid_layout->add_at(qt::cell(), 1, 1, false);   // an empty cell in a new row
    // The row's other position is only filled by the next reflow.
    QCOMPARE(grid_layout->cells.size(), size_t(3));
    // reflow fills the missing position of row 1, so the map grows from three entries to four.
    grid_layout->reflow();
    QCOMPARE(grid_layout->cells.size(), size_t(4));
    // The test expects two items even with four map entries: the content, plus one item with no
    // widget that is still not empty.
    QCOMPARE(grid_layout->count(), 2);
    QCOMPARE(grid_layout->itemAt(0)->widget(), w);
    QVERIFY(grid_layout->itemAt(1));
    QVERIFY(!grid_layout->itemAt(1)->widget());
    QVERIFY(!grid_layout->itemAt(1)->isEmpty());
    QVERIFY(!grid_layout->itemAt(2));
    QVERIFY(!grid_layout->itemAt(-1));
    // takeAt refuses to remove anything, and the count stays 2.
    QVERIFY(!grid_layout->takeAt(0));
    QCOMPARE(grid_layout->count(), 2);

    grid_layout->column_widths = {100, 0};
    grid_layout->row_heights = {0, 30};
    // The fixed tracks add up to 100 wide (100 + 0) and 30 high (0 + 30).
    QCOMPARE(grid_layout->minimumSize(), QSize(100, 30));
    // The data expects the size hint to exceed the minimum by 20 in each direction here.
    QCOMPARE(grid_layout->sizeHint(), QSize(120, 50));
    QCOMPARE(grid_layout->expandingDirections(), Qt::Horizontal | Qt::Vertical);
}

// Uses the constructor without a parent widget. The stack QWidgetItem is never owned by the
// layout, so its rejection leaves nothing to free.
void tst_grid_layout::add_item_throws()
{
    qt::layout grid_layout(1, false);
    QWidget w;
    QWidgetItem item(&w);
    try {
        grid_layout.addItem(&item);
        QFAIL("addItem did not throw");
    } catch (const qv::exception& e) {
        // addItem reports through a qv::exception whose message field carries the text; no item or
        // cell is stored afterwards.
        QCOMPARE(QString::fromStdString(e.message), QString("This layout works different. Use add() instead."));
    }
    QCOMPARE(grid_layout.count(), 0);
    QVERIFY(grid_layout.cells.empty());
}

// Each option's id must equal its index in this list, and next_id must equal the list's count of
// 29. Adding an option means extending both the list and the count.
void tst_grid_layout::options_in_order()
{
    const std::vector<qt::option*> all{
        &qt::margin, &qt::margin_top, &qt::margin_bottom, &qt::margin_left, &qt::margin_right,
        &qt::padding, &qt::padding_top, &qt::padding_bottom, &qt::padding_left, &qt::padding_right,
        &qt::width, &qt::height, &qt::size, &qt::style, &qt::background, &qt::no_background,
        &qt::row_height, &qt::row_span, &qt::column_span, &qt::column_width, &qt::hidden, &qt::disabled,
        &qt::cell_width, &qt::line_break, &qt::offset_x, &qt::offset_y, &qt::offset, &qt::fixed_size,
        &qt::fixed_cell_size};
    for (size_t i = 0; i < all.size(); ++i)
        QVERIFY2(all[i]->is(int(i)), qPrintable(QString("option %1 has id %2").arg(i).arg(all[i]->id)));
    QCOMPARE(qt::next_id, 29);
}

// cell::set takes chains built by nesting qt::options, and reads each option's global value at the
// time of the call. The values set here therefore stay in place for later tests.
void tst_grid_layout::options_applied()
{
    QWidget host;
    auto* content = new QLabel("x", &host);
    content->resize(40, 30);
    content->setStyleSheet("color:red;");
    qt::cell c(content);

    // The four margin values map to top, right, bottom and left in that order, as the comparisons
    // below confirm.
    qt::margin.value = {1, 2, 3, 4};
    qt::padding_left.value = 6;
    qt::offset.value = {7, 8};
    // The style option replaces the content's style sheet (it was "color:red;") rather than
    // appending to it.
    qt::style.value = "color:blue;font-size:3px;";
    // The background option creates a background widget; no_background, applied later in the same
    // chain, appends its none rules to that widget's sheet.
    qt::background.value = "background-color:red;";
    qt::column_span.value = 2;
    c.set(qt::options(qt::options(&qt::margin), &qt::padding_left),
          qt::options(qt::options(&qt::offset), &qt::style),
          qt::options(qt::options(qt::options(&qt::background), &qt::no_background), &qt::column_span),
          qt::options(qt::options(&qt::hidden), &qt::disabled));
    QCOMPARE(c.margin_top, 1.0f);
    QCOMPARE(c.margin_right, 2.0f);
    QCOMPARE(c.margin_bottom, 3.0f);
    QCOMPARE(c.margin_left, 4.0f);
    QCOMPARE(c.padding_left, 6.0f);
    QCOMPARE(c.offset_x, 7);
    QCOMPARE(c.offset_y, 8);
    QCOMPARE(c.column_span, 2);
    QCOMPARE(content->styleSheet(), QString("color:blue;font-size:3px;"));
    QVERIFY(c.background);
    QCOMPARE(c.background->styleSheet(),
             QString("background-color:red;background-color:none;background-image:none;"));
    QVERIFY(content->isHidden());
    QVERIFY(!content->isEnabled());
    delete c.background; // never placed: the caller's

    // Later options win; fixed_cell_size reads the content's current size.
    qt::width.value = 10;
    // size follows width in the chain and overrides it, so fixed_width becomes 20 and the content
    // is resized to 20x25.
    qt::size.value = {20, 25};
    c.set(qt::options(qt::options(&qt::width), &qt::size));
    QCOMPARE(c.fixed_width, 20.0f);
    QCOMPARE(content->size(), QSize(20, 25));
    // fixed_cell_size reads the content's size as it stands now (20x25, set just above).
    c.set(qt::options(&qt::fixed_cell_size));
    QCOMPARE(c.cell_width, 20);
    QCOMPARE(c.fixed_height, 25.0f);

    // Without content only the cell's own members change.
    qt::cell empty;
    // Clears the field that still referred to the background deleted above.
    c.background = nullptr;
    // size.value is still {20,25} from above, so the cell gets fixed_width 20 while having no
    // content to resize and no background to style.
    empty.set(qt::options(qt::options(qt::options(&qt::size), &qt::fixed_size), &qt::line_break));
    QCOMPARE(empty.fixed_width, 20.0f);
    QVERIFY(empty.line_break);
    QVERIFY(!empty.background);
}

// Each entry is the row height seen at one relayout. From 100 to 40 in 0.2s the 60 pixels are
// split into five steps of 12, and one more relayout records the target again.
void tst_grid_layout::animation_steps_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("target");
    QTest::addColumn<float>("seconds");
    QTest::addColumn<std::vector<int>>("heights"); // row height at each relayout

    QTest::newRow("100 to 40") << 100 << 40 << 0.2f << std::vector<int>{88, 76, 64, 52, 40, 40};
    QTest::newRow("40 to 100") << 40 << 100 << 0.2f << std::vector<int>{52, 64, 76, 88, 100, 100};
    // A change of 2 split five ways gives a step of 0, so the height holds at 100 for five
    // relayouts and jumps to 98 on the last.
    QTest::newRow("step 0 jumps at the end") << 100 << 98 << 0.2f << std::vector<int>{100, 100, 100, 100, 100, 98};
    // With no duration the height goes straight to the target in a single relayout.
    QTest::newRow("no duration") << 100 << 40 << 0.0f << std::vector<int>{40};
    // Target equal to the start: no relayout happens.
    QTest::newRow("no change") << 100 << 100 << 0.2f << std::vector<int>{};
}

// The host is shown and exposed before animating. animate_track returns only after the animation
// ends, so the filter can be removed right after the call.
void tst_grid_layout::animation_steps()
{
    QFETCH(int, from);
    QFETCH(int, target);
    QFETCH(float, seconds);
    QFETCH(std::vector<int>, heights);

    QWidget host;
    host.resize(100, 200);
    auto* grid_layout = new qt::layout(&host, 1, false);
    auto* w = new QWidget;
    grid_layout->add(qt::cell(w));
    grid_layout->row_heights = {from};
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    // Each relayout grows the window by a pixel and shrinks it back.
    struct recorder : QObject
    {
        qt::layout* grid = nullptr;
        std::vector<int> seen;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // Only the one-pixel-taller resize marks a relayout; the resize back to 200 is
            // ignored.
            if (e->type() == QEvent::Resize && static_cast<QResizeEvent*>(e)->size().height() == 201)
                seen.push_back(grid->row_heights[0]);
            return false;
        }
    } watcher;
    watcher.grid = grid_layout;
    host.installEventFilter(&watcher);
    grid_layout->animate_track(*qt::registered_cell(w), target, seconds);
    host.removeEventFilter(&watcher);

    QCOMPARE(watcher.seen, heights);
    QCOMPARE(grid_layout->row_heights[0], target);
    // Each grow-and-shrink pair leaves the host at its original size.
    QCOMPARE(host.size(), QSize(100, 200));
    QCOMPARE(w->height(), target);
}

// The animate calls are called where they can do no layout work: on a cell never placed, on a
// layout without a parent widget, and with a row past the grid.
void tst_grid_layout::animation_guards()
{
    // A cell never placed has no layout to act on.
    qt::layout any(1, false);
    qt::cell loose;
    // None of the three calls changes anything: the cell has no layout to act on.
    any.animate_track(loose, 10, 0.1f);
    any.animate_column_track(loose, 10, 0.1f);
    any.animate_tracks(loose, 10, 10, 0.1f);

    // A layout without parent widget: the sizes change, nothing is laid out.
    qt::layout orphan(1, false);
    orphan.add(qt::cell());
    const qt::cell& placed = orphan.cells.at(qt::cell_position{0, 0});
    // Without a parent widget the track jumps to its target and nothing is laid out.
    orphan.animate_track(placed, 40, 0.1f);
    QCOMPARE(orphan.row_heights[0], 40);
    orphan.animate_column_track(placed, 70, 0.1f);
    QCOMPARE(orphan.column_widths[0], 70);

    // Both tracks move together; a track already at its target keeps both.
    orphan.animate_tracks(placed, 70, 10, 0.1f);
    QCOMPARE(orphan.row_heights[0], 40);
    orphan.animate_tracks(placed, 30, 20, 0.1f);
    QCOMPARE(orphan.column_widths[0], 30);
    QCOMPARE(orphan.row_heights[0], 20);

    // A cell with a row past the grid grows it.
    qt::cell far = placed;
    far.row = 3;
    // Row 3 lies past the single row, so row_heights grows to four entries and the new last one
    // takes the target.
    orphan.animate_track(far, 5, 0.0f);
    QCOMPARE(orphan.row_heights.size(), size_t(4));
    QCOMPARE(orphan.row_heights[3], 5);
}

// Deleting a layout removes its cells from the registry and clears current_cell when it pointed at
// one of them.
void tst_grid_layout::registry_leaves_with_layout()
{
    auto host = std::make_unique<QWidget>();
    auto* grid_layout = new qt::layout(host.get(), 1, false);
    QWidget* w = new QWidget;
    grid_layout->add(qt::cell(w));
    qt::current_cell = qt::registered_cell(w);
    QVERIFY(qt::current_cell);

    std::unique_ptr<QWidget> kept(w);
    // The unique_ptr now owns the content, so it survives both the layout and the host, and the
    // lookup below works on a live widget.
    kept->setParent(nullptr); // outlives the layout
    delete grid_layout;
    QVERIFY(!qt::registered_cell(kept.get()));
    QVERIFY(!qt::current_cell);
}

// Deleting a content widget removes its registry entry and empties its cell's content. Later
// passes skip it and still lay out the remaining cell.
void tst_grid_layout::destroyed_content_is_forgotten()
{
    QWidget host;
    host.resize(100, 100);
    auto* grid_layout = new qt::layout(&host, 1, false);
    auto* w = new QWidget;
    auto* other = new QWidget;
    grid_layout->add(qt::cell(w));
    grid_layout->add(qt::cell(other));
    grid_layout->setGeometry(QRect());
    delete w;
    // Deleting the other cell's background as well; the next pass must still lay out that cell.
    delete qt::registered_cell(other)->background;
    QVERIFY(!qt::registered_cell(w));
    QVERIFY(!grid_layout->cells.at(qt::cell_position{0, 0}).content);
    host.resize(120, 100);
    grid_layout->setGeometry(QRect()); // nothing left to touch a deleted widget
    // Wrap 1 puts the remaining cell in a one-column grid, so it takes the full new width.
    QCOMPARE(other->width(), 120);
}

void tst_grid_layout::replaced_cell_background()
{
    QWidget host;
    host.resize(200, 100);
    auto* grid_layout = new qt::layout(&host, 0, false);
    qt::background.value = "background-color:red;";
    auto background_at = [&](int column) -> QWidget* {
        return grid_layout->cells.at(qt::cell_position{column, 0}).background;
    };

    // One styled cell shown at two positions, and kept nowhere else.
    QPointer<QWidget> shared;
    {
        qt::cell styled(new QWidget);
        styled.set(qt::options(&qt::background));
        // The QPointer nulls itself if the background widget is destroyed, which the checks below
        // rely on.
        shared = styled.background;
        grid_layout->add_at(styled, 0, 0, false);
        // The same cell placed twice shares one background widget between both positions.
        grid_layout->add_at(styled, 1, 0, false);
    }
    grid_layout->setGeometry(QRect());

    // Replacing one of them leaves the other its background as it was.
    grid_layout->add_at(qt::cell(), 1, 0, false);
    grid_layout->setGeometry(QRect());
    QCOMPARE(background_at(0), shared.data());
    QVERIFY(shared);
    QCOMPARE(shared->styleSheet(), QString("background-color:red;"));
    QVERIFY(background_at(1) && background_at(1) != shared);

    // Now alone, it goes to a replacement without one, unstyled as a new
    // background would be.
    grid_layout->add_at(qt::cell(), 0, 0, false);
    QCOMPARE(background_at(0), shared.data());
    QCOMPARE(shared->styleSheet(), QString());

    // A replacement that brings its own background ends the old one.
    qt::cell restyled;
    restyled.set(qt::options(&qt::background));
    // Bringing a background of its own, the replacement causes the old one to be destroyed, which
    // the QPointer shows as null.
    grid_layout->add_at(restyled, 0, 0, false);
    QVERIFY(!shared);
    QCOMPARE(background_at(0), static_cast<QWidget*>(restyled.background));

    // A copy the caller kept outlives the cell it was placed as: off the
    // host while nothing shows it, styled as before, and placed again.
    QPointer<QWidget> kept;
    {
        qt::cell mine;
        mine.set(qt::options(&qt::background));
        kept = mine.background;
        grid_layout->add_at(mine, 2, 0, false);
        grid_layout->setGeometry(QRect());
        QCOMPARE(kept->parentWidget(), &host);
        qt::cell other_styled;
        other_styled.set(qt::options(&qt::background));
        // Replaced, the kept copy's background leaves the host but stays alive because the local
        // copy still holds it.
        grid_layout->add_at(other_styled, 2, 0, false);
        QVERIFY(kept);
        QVERIFY(!kept->parentWidget());
        QCOMPARE(kept->styleSheet(), QString("background-color:red;"));
        grid_layout->add_at(mine, 1, 0, false);
        // A new host size makes sure this pass is not skipped as a repeat.
        host.resize(201, 100);
        grid_layout->setGeometry(QRect());
        QCOMPARE(background_at(1), kept.data());
        QCOMPARE(kept->parentWidget(), &host);
        QCOMPARE(kept->styleSheet(), QString("background-color:red;"));
    }
    // The layout's cell is the last to hold it now.
    QVERIFY(kept);
    // The local copy went out of scope, so replacing position 1 destroys its background.
    grid_layout->add_at(restyled, 1, 0, false);
    QVERIFY(!kept);

    // A kept copy whose background went with its host reads none, and gets
    // another where it is placed next.
    qt::cell outliving;
    outliving.set(qt::options(&qt::background));
    {
        QWidget other_host;
        other_host.resize(100, 100);
        auto* other_layout = new qt::layout(&other_host, 0, false);
        other_layout->add_at(outliving, 0, 0, false);
        other_layout->setGeometry(QRect());
        // The background is a child of other_host here, so it goes with that host at the end of
        // the block.
        QCOMPARE(outliving.background->parentWidget(), &other_host);
    }
    QVERIFY(!outliving.background);
    grid_layout->add_at(outliving, 2, 0, false);
    // Back to 200 from 201, a new size, so this pass does its work and gives position 2 a fresh
    // background.
    host.resize(200, 100);
    grid_layout->setGeometry(QRect());
    QVERIFY(background_at(2));
    QCOMPARE(background_at(2)->parentWidget(), &host);
}

void tst_grid_layout::kept_and_copied_cells_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("kept copy placed again on a shown host") << int(kept_case::placed_again_on_shown_host);
    QTest::newRow("styled cell first placed on a shown host") << int(kept_case::first_placed_on_shown_host);
    QTest::newRow("content gone with its host, placed in another layout")
        << int(kept_case::content_gone_with_its_host);
    QTest::newRow("copy of a placed cell whose layout and host are gone, animated")
        << int(kept_case::layout_and_host_gone);
    QTest::newRow("last copy let go on a pool worker") << int(kept_case::last_copy_let_go_on_pool_worker);
}

// lay_out alternates the host width between 300 and 301, so no pass is skipped as same-size.
// styled builds a cell whose background follows qt::background.value.
void tst_grid_layout::kept_and_copied_cells()
{
    QFETCH(int, which);

    QWidget host;
    host.resize(300, 100);
    auto* grid_layout = new qt::layout(&host, 0, false);
    int pass = 0;
    auto lay_out = [&] {
        ++pass;
        host.resize(300 + pass % 2, 100);
        grid_layout->setGeometry(QRect());
    };
    qt::background.value = "background-color:red;";
    auto styled = [](QWidget* content) {
        qt::cell c(content);
        c.set(qt::options(&qt::background));
        return c;
    };
    auto show_host = [&] {
        host.show();
        return QTest::qWaitForWindowExposed(&host);
    };

    switch (kept_case(which)) {
    case kept_case::placed_again_on_shown_host: {
        qt::cell kept = styled(new QWidget);
        grid_layout->add_at(kept, 0, 0, false);
        lay_out();
        QVERIFY(show_host());
        QVERIFY(kept.background->isVisible());
        // Replaced, it leaves the host; placed again, it is back and shows.
        grid_layout->add_at(styled(nullptr), 0, 0, false);
        QVERIFY(!kept.background->parentWidget());
        grid_layout->add_at(kept, 1, 0, false);
        lay_out();
        QCOMPARE(kept.background->parentWidget(), &host);
        QVERIFY(kept.background->isVisible());
        // The widgets are reparented onto a host that is already shown, and the test expects both
        // to be visible afterwards.
        QVERIFY(kept.content->isVisible());
        break;
    }
    case kept_case::first_placed_on_shown_host: {
        QVERIFY(show_host());
        qt::cell shown = styled(new QWidget);
        qt::cell hidden = styled(new QWidget);
        // hidden is applied to the content only, after the background already exists.
        hidden.set(qt::options(&qt::hidden));
        grid_layout->add(shown);
        grid_layout->add(hidden);
        lay_out();
        QCOMPARE(shown.background->parentWidget(), &host);
        QVERIFY(shown.background->isVisible());
        QVERIFY(shown.content->isVisible());
        // What the caller hid stays hidden; its background is the layout's.
        QVERIFY(hidden.background->isVisible());
        QVERIFY(!hidden.content->isVisible());
        break;
    }
    case kept_case::content_gone_with_its_host: {
        qt::cell kept = styled(new QWidget);
        {
            QWidget other_host;
            auto* other_layout = new qt::layout(&other_host, 0, false);
            // The content becomes a child of other_host and is destroyed with it when the block
            // ends.
            other_layout->add(kept);
            QCOMPARE(kept.content->parentWidget(), &other_host);
        }
        grid_layout->add_at(kept, 0, 0, false);
        // Placed twice, once at a position and once through the cursor, with no content left; the
        // layout ends with no items.
        grid_layout->add(kept);
        lay_out();
        QVERIFY(!kept.content);
        QCOMPARE(grid_layout->count(), 0);
        break;
    }
    case kept_case::layout_and_host_gone: {
        qt::cell copy;
        {
            QWidget other_host;
            other_host.resize(100, 100);
            auto* other_layout = new qt::layout(&other_host, 1, false);
            auto* w = new QWidget;
            other_layout->add(styled(w));
            other_layout->row_heights = {50};
            other_layout->setGeometry(QRect());
            // A copy of the stored cell, taken while the layout and host are alive; it keeps
            // pointing at that layout.
            copy = *qt::registered_cell(w);
            QCOMPARE(static_cast<QLayout*>(copy.layout), static_cast<QLayout*>(other_layout));
        }
        grid_layout->add(qt::cell(new QWidget));
        grid_layout->row_heights = {30};
        grid_layout->column_widths = {40};
        // The copy's layout, content and background have all been destroyed, and the checks below
        // expect them to read null. None of the animate calls touches grid_layout's own tracks.
        grid_layout->animate_track(copy, 10, 0.04f);
        grid_layout->animate_column_track(copy, 10, 0.04f);
        grid_layout->animate_tracks(copy, 10, 10, 0.04f);
        QVERIFY(!copy.layout);
        QVERIFY(!copy.content);
        QVERIFY(!copy.background);
        QCOMPARE(grid_layout->row_heights, std::vector<int>{30});
        QCOMPARE(grid_layout->column_widths, std::vector<int>{40});
        break;
    }
    case kept_case::last_copy_let_go_on_pool_worker: {
        QVERIFY(show_host());
        qt::cell kept = styled(new QWidget);
        grid_layout->add_at(kept, 0, 0, false);
        lay_out();
        // Replaced, the layout lets go of it: the kept copy is the last.
        grid_layout->add_at(styled(nullptr), 0, 0, false);
        QPointer<QWidget> background = kept.background.get();
        QVERIFY(background);
        std::atomic<QThread*> deleted_on{nullptr};
        // Records the thread that emits destroyed; an atomic because the worker may be running at
        // the same time.
        QObject::connect(background, &QObject::destroyed, [&deleted_on] { deleted_on = QThread::currentThread(); });
        std::atomic<bool> let_go{false};
        // The cell is moved into the task, and assigning an empty cell on the worker drops the
        // last holder of the background there.
        qv::default_thread_pool.add_task([last = std::move(kept), &let_go](qv::thread&) mutable {
            last = qt::cell();
            let_go = true;
        });
        // The move leaves the local copy without a background.
        QVERIFY(!kept.background);
        // The GUI thread keeps making widgets meanwhile.
        for (int i = 0; !let_go && i < 10000; ++i)
            grid_layout->add_at(styled(new QWidget), 1 + i % 3, 0, false);
        // QTRY waits poll while processing events, so work queued to the GUI thread can run while
        // the test waits.
        QTRY_VERIFY_WITH_TIMEOUT(let_go.load(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!background, 30000);
        // The background must be destroyed on the GUI thread, not on the worker that let go of it.
        QCOMPARE(deleted_on.load(), QThread::currentThread());
        break;
    }
    }
}

void tst_grid_layout::no_widget_leak_after_many_reflows_data()
{
    QTest::addColumn<int>("script");
    QTest::newRow("one cell spanning 3 x 2") << int(leak_script::one_spanning_cell);
    QTest::newRow("adds with empty cells placed over them") << int(leak_script::adds_and_empty_cells);
    QTest::newRow("random adds and spans") << int(leak_script::random_adds);
    QTest::newRow("kept copies placed again after a styled replacement") << int(leak_script::kept_copies_placed_again);
}

// Counts top-level widgets before and after the block: any widget left without a parent would
// still be top-level at the end. Inside, the host's direct children are bounded by one per content
// plus one background per cell position.
void tst_grid_layout::no_widget_leak_after_many_reflows()
{
    QFETCH(int, script);
    const int before = QApplication::topLevelWidgets().size();
    {
        QWidget host;
        auto* grid_layout = new qt::layout(&host, 4, false);
        int contents = 0;
        auto add_content = [&](int column_span, int row_span) {
            qt::cell c(new QWidget);
            c.column_span = column_span;
            c.row_span = row_span;
            grid_layout->add(c);
            ++contents;
        };
        // Only direct children are counted: contents and backgrounds placed on the host.
        auto children = [&] { return int(host.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size()); };
        // A new parent size every pass, so no pass returns early and every one
        // lays out (and gives a background to) each cell.
        int pass = 0;
        auto lay_out = [&] {
            ++pass;
            host.resize(300 + pass % 2, 300);
            grid_layout->setGeometry(QRect());
        };
        // Each content widget, plus at most one background per position.
        auto verify_bounded = [&](int step) {
            const int limit = contents + int(grid_layout->cells.size());
            QVERIFY2(children() <= limit, qPrintable(QString("step %1: %2 children for %3 cells and %4 contents")
                                                         .arg(step).arg(children()).arg(grid_layout->cells.size())
                                                         .arg(contents)));
        };

        switch (leak_script(script)) {
        case leak_script::one_spanning_cell: {
            add_content(3, 2);
            lay_out();
            // The settled count expected is the content plus one background per entry in the cells
            // map, and 200 more reflows must keep it exactly.
            const int settled = children();
            QCOMPARE(settled, 1 + int(grid_layout->cells.size()));
            for (int i = 0; i < 200; ++i) {
                grid_layout->reflow();
                lay_out();
                QCOMPARE(children(), settled);
            }
            break;
        }
        case leak_script::adds_and_empty_cells:
            for (int i = 0; i < 200; ++i) {
                add_content(i % 7 == 0 ? 2 : 1, 1);
                // For example, i = 9 puts an empty cell at (4, 4).
                grid_layout->add_at(qt::cell(), i % 5, i / 4 + 2, false);
                grid_layout->reflow();
                lay_out();
                verify_bounded(i);
                // A QVERIFY inside a lambda returns only from the lambda, so the slot checks for
                // failure itself and stops at the first broken bound.
                if (QTest::currentTestFailed())
                    return;
            }
            break;
        case leak_script::random_adds: {
            // A fixed seed makes the same sequence of positions and spans on every run.
            std::mt19937 random(18);
            std::uniform_int_distribution<int> span(1, 3);
            std::uniform_int_distribution<int> column(0, 5);
            std::uniform_int_distribution<int> row(0, 30);
            for (int i = 0; i < 400; ++i) {
                if (i % 3 == 0) {
                    // Random positions can land on taken cells, so some of these calls replace
                    // cells already placed.
                    grid_layout->add_at(qt::cell(new QWidget), column(random), row(random), false);
                    ++contents;
                } else {
                    add_content(span(random), span(random));
                }
                lay_out();
                verify_bounded(i);
                if (QTest::currentTestFailed())
                    return;
            }
            break;
        }
        case leak_script::kept_copies_placed_again: {
            // The caller's own cells, each placed, replaced by a cell with a
            // background of its own, and placed again beside it.
            qt::background.value = "background-color:red;";
            // Four caller-owned styled cells, reused round-robin across the 200 steps.
            std::vector<qt::cell> kept(4);
            for (qt::cell& c : kept)
                c.set(qt::options(&qt::background));
            for (int i = 0; i < 200; ++i) {
                qt::cell& mine = kept[size_t(i) % kept.size()];
                const int column = i % 5;
                const int row = i % 7;
                grid_layout->add_at(mine, column, row, false);
                lay_out();
                qt::cell other_styled;
                other_styled.set(qt::options(&qt::background));
                grid_layout->add_at(other_styled, column, row, false);
                // Placed again one column to the right, beside the replacement that took its old
                // position.
                grid_layout->add_at(mine, (column + 1) % 5, row, false);
                lay_out();
                verify_bounded(i);
                if (QTest::currentTestFailed())
                    return;
            }
            break;
        }
        }

        // Backgrounds styled before a parentless layout ever had a parent.
        qt::layout loose(2, false);
        qt::background.value = "background-color:red;";
        for (int i = 0; i < 10; ++i) {
            qt::cell c;
            c.set(qt::options(&qt::background));
            loose.add(c);
        }
    }
    // Equal counts mean every widget made in the block, parentless backgrounds included, was
    // destroyed.
    QCOMPARE(QApplication::topLevelWidgets().size(), before);
}

// Creates the QApplication the widget tests need and runs every private slot of tst_grid_layout.
QTEST_MAIN(tst_grid_layout)
#include "tst_grid_layout.moc"
