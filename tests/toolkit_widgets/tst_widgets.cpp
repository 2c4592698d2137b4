/*
 * Qt Test cases for the dark widget set. They check the exact style sheets the radio, line edit
 * and check box build, the release highlight of qv::button and its HTML and custom variants, how
 * checkbox_flat draws its images, and the Fusion scroll-bar styling. The button tests send mouse
 * releases and wait on timers, checking that the highlight flag and the sheet switch between the
 * resting and highlighted strings and fall back after about 200 ms. The pixel tests grab widgets
 * offscreen and read colours at chosen points.
 */
#include "qv/button.h"
#include "qv/button_custom.h"
#include "qv/button_html.h"
#include "qv/checkbox.h"
#include "qv/checkbox_flat.h"
#include "qv/dark_scroll_bars.h"
#include "qv/lineedit.h"
#include "qv/radio.h"
#include "qv/textedit.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTextDocument>
#include <QtTest>

namespace {

// The radio and line-edit sheets are expected to end with this tooltip rule, and in the check box
// it follows the base QCheckBox rule.
const QString tooltip_rule =
    "QToolTip{border:1px solid rgb(99,99,99);background-image:none;background-color:rgb(47,47,47);}";
// The highlighted string swaps the 2px margin for a 2px border, so the button's outer size is the
// same in both states.
const QString resting = "border:none;margin:2px 2px 2px 2px;";
const QString highlighted = "border:2px solid rgb(222,222,222);margin:0px 0px 0px 0px;";

} // namespace

class tst_widgets : public QObject
{
    Q_OBJECT

private slots:
    void radio_sheet();
    void lineedit_sheet();
    void checkbox_set_style_data();
    void checkbox_set_style();

    void button_construction();
    void button_release_highlight();
    void button_second_release_does_not_extend();
    void button_painted_highlight();
    void button_html_icon();
    void button_custom();
    void checkbox_flat_without_images_draws_nothing();
    void checkbox_flat_images_data();
    void checkbox_flat_images();
    void dark_scroll_bars();
    void textedit_class_name();
};

// The public spacing field of 4 appears as spacing:4px, followed by four indicator images chosen
// by the enabled and checked states.
void tst_widgets::radio_sheet()
{
    qv::radio radio;
    QCOMPARE(radio.spacing, 4);
    QVERIFY(radio.text().isEmpty());
    QCOMPARE(radio.styleSheet(),
             "QRadioButton{spacing:4px;}"
             "QRadioButton::indicator:enabled:unchecked{image:url(:/gui/radio/unchecked.png);}"
             "QRadioButton::indicator:enabled:checked{image:url(:/gui/radio/checked.png);}"
             "QRadioButton::indicator:!enabled:unchecked{image:url(:/gui/radio/disabled_unchecked.png);}"
             "QRadioButton::indicator:!enabled:checked{image:url(:/gui/radio/disabled_checked.png);}"
                 + tooltip_rule);
}

void tst_widgets::lineedit_sheet()
{
    qv::lineedit edit;
    QCOMPARE(edit.default_border_color, QColor(99, 99, 99));
    QCOMPARE(edit.border_color, QColor(99, 99, 99));
    QVERIFY(!edit.testAttribute(Qt::WA_MacShowFocusRect));
    // Style-sheet type selectors write a namespaced class such as qv::lineedit with "--" in place
    // of "::", which is why the sheet uses qv--lineedit.
    QCOMPARE(QString(edit.metaObject()->className()), QString("qv::lineedit"));
    QCOMPARE(edit.styleSheet(),
             "qv--lineedit{    background:rgb(38,38,38);    color:rgb(198,213,210);    border: 1px solid "
             "rgb(99,99,99);    selection-background-color:rgb(198,213,210);    selection-color: #000;}"
             "qv--lineedit:disabled{    border: 1px solid rgb(75,75,75);    background: rgb(47,47,47);    color: "
             "rgb(100,100,100);}"
                 + tooltip_rule);
}

// Rows for set_style. An indicator colour of rgba(0,0,0,0) with no checked image gives the default
// image rules, while any other colour, even transparent white, gives drawn squares: 14px with a
// grey border when unchecked and 10px with a 3px white border when checked. A checked image alone
// replaces only the two checked states, and an unchecked image without a checked one is ignored.
void tst_widgets::checkbox_set_style_data()
{
    QTest::addColumn<QColor>("indicator");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("unchecked");
    QTest::addColumn<QString>("indicator_rules");

    QTest::newRow("default images") << QColor(0, 0, 0, 0) << QString() << QString()
                                    << "QCheckBox::indicator:enabled:unchecked{image:url(:/gui/checkbox/"
                                       "unchecked.png);}QCheckBox::indicator:enabled:checked{image:url(:/gui/"
                                       "checkbox/checked.png);}QCheckBox::indicator:!enabled:unchecked{image:url(:/"
                                       "gui/checkbox/disabled_unchecked.png);}QCheckBox::indicator:!enabled:checked{"
                                       "image:url(:/gui/checkbox/disabled_checked.png);}";
    QTest::newRow("opaque red square") << QColor(255, 0, 0) << QString() << QString()
                                       << "QCheckBox::indicator:unchecked{background-color:rgba(255,0,0,255);border:"
                                          "1px solid rgb(99,99,99);width:14px;height:14px;}QCheckBox::indicator:"
                                          "checked{background-color:rgba(255,0,0,255);border:3px solid "
                                          "rgb(255,255,255);width:10px;height:10px;}";
    QTest::newRow("transparent white is a colour") << QColor(255, 255, 255, 0) << QString() << QString()
                                                   << "QCheckBox::indicator:unchecked{background-color:rgba(255,255,"
                                                      "255,0);border:1px solid rgb(99,99,99);width:14px;height:14px;}"
                                                      "QCheckBox::indicator:checked{background-color:rgba(255,255,255,"
                                                      "0);border:3px solid rgb(255,255,255);width:10px;height:10px;}";
    QTest::newRow("checked image only") << QColor(255, 0, 0) << ":/x/on.png" << QString()
                                        << "QCheckBox::indicator:enabled:unchecked{image:url(:/gui/checkbox/"
                                           "unchecked.png);}QCheckBox::indicator:enabled:checked{image:url(:/x/"
                                           "on.png);border:3px solid rgb(255,255,255);width:10px;height:10px;}"
                                           "QCheckBox::indicator:!enabled:unchecked{image:url(:/gui/checkbox/"
                                           "disabled_unchecked.png);}QCheckBox::indicator:!enabled:checked{image:url(:"
                                           "/x/on.png);border:3px solid rgb(255,255,255);width:10px;height:10px;}";
    // The %3 in the path must reach the sheet literally, so the path is not passed through
    // QString::arg substitution.
    QTest::newRow("both images") << QColor(0, 0, 0, 0) << ":/x/on%3.png" << ":/x/off.png"
                                 << "QCheckBox::indicator:enabled:unchecked{image:url(:/x/off.png);border:1px solid "
                                    "rgb(99,99,99);width:14px;height:14px;}QCheckBox::indicator:enabled:checked{image:"
                                    "url(:/x/on%3.png);border:3px solid rgb(255,255,255);width:10px;height:10px;}"
                                    "QCheckBox::indicator:!enabled:unchecked{image:url(:/x/off.png);border:1px solid "
                                    "rgb(99,99,99);width:14px;height:14px;}QCheckBox::indicator:!enabled:checked{"
                                    "image:url(:/x/on%3.png);border:3px solid rgb(255,255,255);width:10px;height:"
                                    "10px;}";
    QTest::newRow("unchecked image alone is ignored") << QColor(0, 0, 0, 0) << QString() << ":/x/off.png"
                                                      << "QCheckBox::indicator:enabled:unchecked{image:url(:/gui/"
                                                         "checkbox/unchecked.png);}QCheckBox::indicator:enabled:"
                                                         "checked{image:url(:/gui/checkbox/checked.png);}QCheckBox::"
                                                         "indicator:!enabled:unchecked{image:url(:/gui/checkbox/"
                                                         "disabled_unchecked.png);}QCheckBox::indicator:!enabled:"
                                                         "checked{image:url(:/gui/checkbox/disabled_checked.png);}";
}

void tst_widgets::checkbox_set_style()
{
    QFETCH(QColor, indicator);
    QFETCH(QString, checked);
    QFETCH(QString, unchecked);
    QFETCH(QString, indicator_rules);
    qv::checkbox box("Label");
    box.set_style(4, indicator, checked, unchecked, QColor(198, 213, 210));
    // The expected sheet is the base QCheckBox rule with spacing and text colour, then the tooltip
    // rule, then the indicator rules from the row.
    QCOMPARE(box.styleSheet(),
             "QCheckBox{spacing:4px;color:rgb(198,213,210);background:transparent;}" + tooltip_rule + indicator_rules);
}

// A new button has the resting sheet, takes no focus, has no highlight and, without a frame rect,
// has an invalid highlight_rect.
void tst_widgets::button_construction()
{
    qv::button button("Go");
    QCOMPARE(button.text(), QString("Go"));
    QCOMPARE(button.styleSheet(), resting);
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QVERIFY(!button.highlight);
    QVERIFY(!button.highlight_rect.isValid());

    qv::button framed(nullptr, QRect(0, 0, 20, 10));
    QVERIFY(framed.text().isEmpty());
    // Corners (0,0)-(19,9) become (4,4)-(20,10).
    QCOMPARE(framed.highlight_rect, QRect(QPoint(4, 4), QPoint(20, 10)));
    // With no frame rect the highlight goes through the style sheet instead, as button_html_icon
    // shows.
    qv::button unframed(nullptr, QRect());
    QVERIFY(!unframed.highlight_rect.isValid());
}

void tst_widgets::button_release_highlight()
{
    qv::button button("Go");
    button.resize(80, 30);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    QStringList order;
    connect(&button, &QAbstractButton::clicked, [&](bool checked) { order << QString("clicked(%1)").arg(checked); });
    connect(&button, &QAbstractButton::released, [&] { order << "released"; });
    connect(&button, &QAbstractButton::toggled, [&](bool checked) { order << QString("toggled(%1)").arg(checked); });
    connect(&button, &QAbstractButton::pressed, [&] { order << "pressed"; });

    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(button.isDown());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
    // The expected order has clicked before released, and toggled(false) arrives even though the
    // button is not checkable.
    QCOMPARE(order, QStringList({"pressed", "clicked(0)", "released", "toggled(0)"}));
    QVERIFY(button.highlight);
    QCOMPARE(button.styleSheet(), highlighted);
    QVERIFY(!button.isDown());

    // QTRY_VERIFY_WITH_TIMEOUT keeps processing events for up to 2000 ms, which lets the highlight
    // timer fire and restore the resting sheet.
    QTRY_VERIFY_WITH_TIMEOUT(!button.highlight, 2000);
    QCOMPARE(button.styleSheet(), resting);

    // Any mouse button, anywhere: the signals follow every release that reaches it.
    order.clear();
    // A right-button release at 500,500 with no press before it still emits clicked, released and
    // toggled, but not pressed.
    QTest::mouseRelease(&button, Qt::RightButton, {}, QPoint(500, 500));
    QCOMPARE(order, QStringList({"clicked(0)", "released", "toggled(0)"}));
    QTRY_VERIFY_WITH_TIMEOUT(!button.highlight, 2000);
}

// A second release arrives while the highlight is still on. The test requires the highlight to end
// on the first release's timer and not to be pushed back by the second.
void tst_widgets::button_second_release_does_not_extend()
{
    qv::button button("Go");
    QStringList sheets;
    QElapsedTimer clock;
    clock.start();
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    sheets << button.styleSheet();
    // A 120 ms gap puts the second release's timer at about 320 ms, clear of the first one's end
    // at about 200 ms.
    QTest::qWait(120);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(button.highlight);
    qint64 dropped = -1;
    // Polls every 5 ms and records when the highlight drops. If it never drops within 2 s, dropped
    // stays -1 and fails the range check below.
    while (clock.elapsed() < 2000) {
        QTest::qWait(5);
        if (!button.highlight) {
            dropped = clock.elapsed();
            break;
        }
    }
    sheets << button.styleSheet();
    // The first timer ends it at about 200 ms; the second one (about 320 ms)
    // must not be what ends it.
    QVERIFY2(dropped >= 180 && dropped < 300, qPrintable(QString::number(dropped)));
    QCOMPARE(sheets, QStringList({highlighted, resting}));
    // Waiting past the second timer's end checks that it neither brings the highlight back nor
    // changes the sheet.
    QTest::qWait(250);
    QVERIFY(!button.highlight);
    QCOMPARE(button.styleSheet(), resting);
}

void tst_widgets::button_painted_highlight()
{
    QWidget window;
    window.setStyleSheet("background-color: rgb(0,0,0);");
    // By the corner rule in button_construction, QRect(0,0,30,20) becomes (4,4)-(30,20). Pixel
    // (4,15) lies on that frame's left edge and (18,4) on its top edge.
    auto* button = new qv::button(&window, QRect(0, 0, 30, 20));
    button->setGeometry(0, 0, 40, 30);
    window.resize(40, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(button->highlight);
    QCOMPARE(button->styleSheet(), resting);  // the painted highlight leaves the sheet alone
    const QImage lit = button->grab().toImage();
    QCOMPARE(QColor(lit.pixel(4, 15)), QColor(222, 222, 222));
    QCOMPARE(QColor(lit.pixel(18, 4)), QColor(222, 222, 222));

    QTRY_VERIFY_WITH_TIMEOUT(!button->highlight, 2000);
    const QImage dark = button->grab().toImage();
    // Once the timer has run, the same left-edge pixel must no longer show the highlight colour.
    QVERIFY(QColor(dark.pixel(4, 15)) != QColor(222, 222, 222));
}

void tst_widgets::button_html_icon()
{
    const QString html = "<b>Bold</b> text";
    QTextDocument document;
    document.setHtml(html);
    // The expected icon size is the document's own layout size truncated to whole pixels, which
    // the button's icon is expected to match exactly.
    const QSize expected(int(document.size().width()), int(document.size().height()));

    qv::button_html button(html);
    // The HTML is drawn into the icon rather than set as button text, which is why text() is
    // empty.
    QVERIFY(button.text().isEmpty());
    QVERIFY(!button.icon().isNull());
    QCOMPARE(button.iconSize(), expected);
    QCOMPARE(button.icon().availableSizes().value(0), expected);
    QCOMPARE(button.styleSheet(), resting);
    QVERIFY(!button.highlight_rect.isValid());

    // highlight_rect is invalid for an HTML button, so a release switches the sheet rather than
    // painting a frame.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(button.styleSheet(), highlighted);
}

void tst_widgets::button_custom()
{
    QWidget window;
    window.setStyleSheet("background-color: rgb(0,0,255);");
    // Auto-fill combined with the sheet makes the window paint solid blue behind the button.
    window.setAutoFillBackground(true);
    auto* button = new qv::button_custom("Hidden", &window);
    button->setGeometry(0, 0, 40, 20);
    window.resize(40, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);

    // Without a painter hook nothing of the button shows: the window shines through.
    const QImage bare = window.grab().toImage();
    QCOMPARE(QColor(bare.pixel(20, 10)), QColor(0, 0, 255));
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(clicks.count(), 1);

    int painted = 0;
    // The hook receives the button's QPainter. Setting it after show is enough, because grab
    // repaints the window, and painted counts how many times the hook was called.
    button->custom_paint = [&painted, button](QPainter& painter) {
        ++painted;
        painter.fillRect(button->rect(), QColor(255, 0, 0));
    };
    const QImage red = window.grab().toImage();
    QVERIFY(painted > 0);
    QCOMPARE(QColor(red.pixel(20, 10)), QColor(255, 0, 0));
}

// With no images set, checkbox_flat must render pixel for pixel like qv::checkbox in both checked
// states.
void tst_widgets::checkbox_flat_without_images_draws_nothing()
{
    qv::checkbox plain("Label");
    qv::checkbox_flat flat("Label");
    plain.resize(80, 20);
    flat.resize(80, 20);
    for (bool checked : {false, true}) {
        plain.setChecked(checked);
        flat.setChecked(checked);
        QCOMPARE(flat.grab().toImage(), plain.grab().toImage());
    }
    // Only the aspect source is missing: still nothing over the box.
    flat.unchecked_image = QImage(14, 14, QImage::Format_RGB32);
    flat.unchecked_image.fill(Qt::red);
    flat.setChecked(false);
    plain.setChecked(false);
    QCOMPARE(flat.grab().toImage(), plain.grab().toImage());
}

void tst_widgets::checkbox_flat_images_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("unchecked") << true << false << QColor(0, 255, 0);
    QTest::newRow("checked") << true << true << QColor(255, 0, 0);
    QTest::newRow("disabled checked") << false << true << QColor(0, 0, 255);
    QTest::newRow("disabled unchecked") << false << false << QColor(0, 0, 255);
}

void tst_widgets::checkbox_flat_images()
{
    QFETCH(bool, enabled);
    QFETCH(bool, checked);
    QFETCH(QColor, expected);
    auto solid = [](int w, int h, QColor c) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(c);
        return image;
    };
    QWidget window;
    window.setStyleSheet("background-color: rgb(0,0,0);");
    // The disabled image is expected in both disabled rows, whatever the checked state.
    auto* flat = new qv::checkbox_flat(QString(), &window);
    // A 2:1 checked image gives a 28 x 14 drawing, centred vertically.
    flat->checked_image = solid(40, 20, QColor(255, 0, 0));
    // The unchecked and disabled images are square, yet the unchecked row expects colour at x =
    // 26, so every state is drawn at the checked image's 28 x 14 size.
    flat->unchecked_image = solid(10, 10, QColor(0, 255, 0));
    flat->disabled_image = solid(10, 10, QColor(0, 0, 255));
    flat->setGeometry(0, 0, 60, 30);
    flat->setEnabled(enabled);
    flat->setChecked(checked);
    window.resize(60, 30);

    const QImage shot = flat->grab().toImage();
    // Points (1,9) and (26,20) lie inside the 28-pixel width and inside the band from y = 8 to 21.
    QCOMPARE(QColor(shot.pixel(1, 9)), expected);
    QCOMPARE(QColor(shot.pixel(26, 20)), expected);
    QVERIFY(QColor(shot.pixel(31, 15)) != expected);  // beyond the 28-pixel width
    QVERIFY(QColor(shot.pixel(14, 5)) != expected);   // above the 14-pixel band at y = 8..21
}

void tst_widgets::dark_scroll_bars()
{
    // QPointer clears itself when its QStyle is deleted, so after the table leaves scope it shows
    // whether the style died with the table.
    QPointer<QStyle> style;
    {
        QTableWidget table(50, 50);
        // Counting the direct QStyle children beforehand lets the check require exactly one new
        // style, whatever the table already held.
        const int styles_before = table.findChildren<QStyle*>(QString(), Qt::FindDirectChildrenOnly).size();
        qv::dark_scroll_bars(&table);
        const auto styles = table.findChildren<QStyle*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(styles.size(), styles_before + 1);
        style = styles.last();
        QCOMPARE(style->objectName().toLower(), QString("fusion"));
        QVERIFY(table.verticalScrollBar()->styleSheet().startsWith(
            "QScrollBar:vertical {    border: none;    background-color:rgb(47,47,47);    width:11px;"));
        QVERIFY(table.horizontalScrollBar()->styleSheet().startsWith(
            "QScrollBar:horizontal {    border: none;    background-color:rgb(47,47,47);    height:11px;"));
        QVERIFY(table.horizontalScrollBar()->styleSheet().endsWith(
            "QScrollBar::sub-line:horizontal {    background: black;    width: 0px;    subcontrol-position: right;    "
            "subcontrol-origin: margin;}"));
        table.resize(200, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // The 11px width and height in the sheets must become the actual scroll-bar thickness once
        // the table is shown.
        QCOMPARE(table.verticalScrollBar()->width(), 11);
        QCOMPARE(table.horizontalScrollBar()->height(), 11);
    }
    QVERIFY(style.isNull());  // the table owned it
}

void tst_widgets::textedit_class_name()
{
    // The constructor text becomes the document's plain text, and the class name keeps its
    // namespace for qv--textedit style selectors.
    qv::textedit edit("hello");
    QCOMPARE(edit.toPlainText(), QString("hello"));
    QCOMPARE(QString(edit.metaObject()->className()), QString("qv::textedit"));
}

QTEST_MAIN(tst_widgets)
#include "tst_widgets.moc"
