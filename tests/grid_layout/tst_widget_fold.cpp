/*
 * Tests qt::widget_fold, a widget whose header button collapses and expands it inside the row of
 * an enclosing qt::layout grid. Each test reaches into the fold's own main_layout through two
 * helpers: one for the header button and one for the content cell below it. The fold's sizing runs
 * in deferred syncs, so a test must let the event loop run before it checks content heights.
 * Folding writes the grid row's height, sets qt::current_cell and emits folded. With no enclosing
 * cell, a click changes nothing.
 */
#include "qv/qt/cell.h"
#include "qv/qt/cell_registry.h"
#include "qv/qt/layout.h"
#include "qv/qt/options.h"
#include "qv/qt/widget_fold.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace qv;

namespace {

// The fold's header button: the content of its first cell.
QPushButton* button_of(qt::widget_fold& fold)
{
    // Position {0, 0} holds the header button. qobject_cast yields null if that cell's content is
    // not a QPushButton.
    return qobject_cast<QPushButton*>(fold.main_layout->cells.at(qt::cell_position{0, 0}).content);
}

// The content cell spans two columns (see construction), which is why {1, 1} counts as occupied.
// So the first coordinate of cell_position is the column and this cell is the first column of the
// second row.
const qt::cell& content_cell_of(qt::widget_fold& fold)
{
    return fold.main_layout->cells.at(qt::cell_position{0, 1});
}

// Places a widget in a new row of `grid` with the given row height.
void add_row(qt::layout* grid, QWidget* widget, int height)
{
    // qt::row_height is shared: each call overwrites its value, and the options below refer to it
    // by address. So the value must be set before the cell takes the options.
    qt::row_height.value = height;
    qt::cell c(widget);
    c.set(qt::options(&qt::row_height));
    grid->add(c);
}

} // namespace

class tst_widget_fold : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void fold_and_unfold_data();
    void fold_and_unfold();
    void without_enclosing_cell();
    void two_folds_keep_to_their_own_rows();
};

void tst_widget_fold::construction()
{
    QPushButton* mine = new QPushButton("mine");
    // The last argument becomes closed_height, as the next check shows. The button is passed in,
    // so the fold does not own it.
    qt::widget_fold fold("Title", mine, 0.0, 30);
    QCOMPARE(fold.closed_height, 30);
    QCOMPARE(fold.open_height, 25);
    QVERIFY(!fold.closed);
    QVERIFY(!fold.owns_button);
    QCOMPARE(button_of(fold), mine);
    QCOMPARE(mine->parentWidget(), &fold);
    QCOMPARE(fold.main_layout->row_heights.at(0), 30);
    // The first column is 20 pixels narrower than the button's size hint.
    QCOMPARE(fold.main_layout->column_widths.at(0), mine->sizeHint().width() - 20);
    const qt::cell& content = content_cell_of(fold);
    QCOMPARE(content.column_span, 2);
    // Before any sync finds an enclosing row, the content keeps a fixed height of 400.
    QCOMPARE(content.fixed_height, 400.0f);
    QCOMPARE(content.margin_top, 0.0f);
    QVERIFY(fold.main_layout->cells.at(qt::cell_position{1, 1}).occupied);
    QCOMPARE(content.content->layout(), fold.content_layout);
    QCOMPARE(fold.main_layout->cells.at(qt::cell_position{1, 0}).content->layout(), fold.title_layout);
    // A non-empty title puts one item in the title layout. The test without an enclosing cell
    // shows that an empty title leaves it with none.
    QCOMPARE(fold.title_layout->count(), 1);
}

void tst_widget_fold::fold_and_unfold_data()
{
    QTest::addColumn<bool>("own_button");
    QTest::newRow("own button") << true;
    QTest::newRow("caller's button") << false;
}

void tst_widget_fold::fold_and_unfold()
{
    QFETCH(bool, own_button);

    QWidget window;
    window.resize(300, 400);
    auto* grid = new qt::layout(&window, 1, false);
    // With nullptr the fold makes its own button, which is labelled "fold" and "unfold". A
    // caller's button keeps its own text in both states.
    auto* fold = new qt::widget_fold("Fold", own_button ? nullptr : new QPushButton("keep"), 0.08, 30);
    add_row(grid, fold, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The deferred syncs give the content the height of the fold's row.
    QTRY_COMPARE(content_cell_of(*fold).fixed_height, 200.0f);

    QPushButton* button = button_of(*fold);
    const QString first_text = button->text();
    QCOMPARE(first_text, own_button ? QString("fold") : QString("keep"));
    QSignalSpy spy(fold, &qt::widget_fold::folded);

    // Folding shrinks the grid's row to closed_height (30), keeps the row's former height (200) in
    // open_height, and emits folded with false.
    button->click();
    QVERIFY(fold->closed);
    QCOMPARE(grid->row_heights[0], 30);
    QCOMPARE(fold->height(), 30);
    QCOMPARE(fold->open_height, 200);
    QCOMPARE(button->text(), own_button ? QString("unfold") : QString("keep"));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    // A click leaves qt::current_cell on the fold's header cell. The two-folds test checks that
    // later folds do not mistake this for their own row.
    QCOMPARE(qt::current_cell, &fold->main_layout->cells.at(qt::cell_position{0, 0}));

    // Unfolding restores the 200 kept in open_height and emits folded with true.
    button->click();
    QVERIFY(!fold->closed);
    QCOMPARE(grid->row_heights[0], 200);
    QCOMPARE(fold->height(), 200);
    QCOMPARE(button->text(), first_text);
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), true);
}

void tst_widget_fold::without_enclosing_cell()
{
    // Not placed in any grid: no row to fold, so the click below is ignored.
    qt::widget_fold fold("", nullptr, 0.05, 30);
    QSignalSpy spy(&fold, &qt::widget_fold::folded);
    QTest::qWait(20); // let the deferred syncs run
    QCOMPARE(content_cell_of(fold).fixed_height, 400.0f);
    QCOMPARE(fold.title_layout->count(), 0);
    button_of(fold)->click();
    QVERIFY(!fold.closed);
    QCOMPARE(button_of(fold)->text(), QString("fold"));
    QCOMPARE(spy.size(), 0);
}

void tst_widget_fold::two_folds_keep_to_their_own_rows()
{
    QWidget window;
    window.resize(300, 600);
    auto* grid = new qt::layout(&window, 1, false);
    auto* first = new qt::widget_fold("first", nullptr, 0.04, 30);
    add_row(grid, first, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(content_cell_of(*first).fixed_height, 200.0f);
    // After this click qt::current_cell points into the first fold. A second fold's syncs must not
    // use it to find their row.
    button_of(*first)->click(); // the current cell is now the first fold's
    QCOMPARE(grid->row_heights[0], 30);

    auto* second = new qt::widget_fold("second", nullptr, 0.04, 20);
    add_row(grid, second, 300);
    // The second fold's syncs find its own row, not the one clicked last.
    QTRY_COMPARE(content_cell_of(*second).fixed_height, 300.0f);
    QCOMPARE(content_cell_of(*first).fixed_height, 200.0f);

    button_of(*second)->click();
    // The second fold closes to its own closed_height (20) in row 1, and the first fold's row
    // keeps 30.
    QCOMPARE(grid->row_heights[1], 20);
    QCOMPARE(grid->row_heights[0], 30);
    QVERIFY(first->closed);
    QVERIFY(second->closed);
    // Reopening the first fold brings back only row 0's 200. Row 1 stays folded.
    button_of(*first)->click();
    QCOMPARE(grid->row_heights[0], 200);
    QCOMPARE(grid->row_heights[1], 20);
}

QTEST_MAIN(tst_widget_fold)
#include "tst_widget_fold.moc"
