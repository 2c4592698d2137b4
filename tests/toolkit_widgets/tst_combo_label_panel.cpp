// The six small dark widgets: which mouse actions emit clicked, the wheel
// lock, the hover underline, paint hooks, the panel frame and the popup of
// the button combo box.
#include "qv/button_combobox.h"
#include "qv/clickable_label.h"
#include "qv/combobox.h"
#include "qv/combobox_lineedit.h"
#include "qv/label.h"
#include "qv/panel.h"

#include <QPainter>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The tooltip rule as the combo box sheet must carry it, with no spaces inside the braces;
// combobox_sheet looks for it between the arrow rule and the scroll bar rule, so changing its
// spacing in the widget breaks that check.
const QString tooltip_rule =
    "QToolTip{border:1px solid rgb(99,99,99);background-image:none;background-color:rgb(47,47,47);}";

// Builds the whole sheet a clickable_label is expected to hold, where only the text-decoration
// value changes, "none" at rest or "underline" while hovered; the tests compare it as an exact
// string, spaces included.
QString label_sheet(const QString& decoration)
{
    return "QLabel { text-decoration: " + decoration
           + "; }QToolTip { border:1px solid rgb(99,99,99);background-image:none;background-color:rgb(47,47,47); }";
}

// Whether the box took the wheel; one it leaves unaccepted goes on to the
// parent when it comes from the window system.
bool send_wheel(QWidget* target, int delta)
{
    // The wheel is aimed at the middle of the widget, given both in its own coordinates and in
    // global ones.
    const QPoint at(target->width() / 2, target->height() / 2);
    // Only the vertical angle delta is set; a negative value such as -120 is one notch turned
    // toward the user, which moves a combo box on to the next item.
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
    // An event from sendEvent does not come from the window system, so the flag is the box's own
    // decision and no parent gets a chance to accept it.
    return wheel.isAccepted();
}

// Compares the three colour channels with a tolerance of 3 and ignores alpha, so a grabbed pixel
// of (2,253,1) still counts as Qt::green.
bool near(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

} // namespace

// Each private slot is one test; a slot ending in _data fills rows that QtTest feeds, one run per
// row, to the slot of the same name without the suffix.
class tst_combo_label_panel : public QObject
{
    Q_OBJECT

private slots:
    void clicked_by_mouse_data();
    void clicked_by_mouse();
    void press_modifiers_last_until_release();
    void combobox_sheet();
    void ignore_wheel_data();
    void ignore_wheel();
    void underline_follows_pointer_data();
    void underline_follows_pointer();
    void label_paint_hook();
    void panel_frame_data();
    void panel_frame();
    void combobox_lineedit_selects_all_on_focus();
    void button_combobox_paints_only_hook();
    void button_combobox_popup_toggles();
};

// The table pins down the two click rules: qv::combobox emits clicked on the release of either
// button, qv::clickable_label only on a left press. Each row sends a single event, so clicks is 0
// or 1.
void tst_combo_label_panel::clicked_by_mouse_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("clicks");
    QTest::newRow("combobox left press") << "combobox" << "left press" << 0;
    QTest::newRow("combobox left release") << "combobox" << "left release" << 1;
    QTest::newRow("combobox right press") << "combobox" << "right press" << 0;
    QTest::newRow("combobox right release") << "combobox" << "right release" << 1;
    QTest::newRow("label left press") << "clickable_label" << "left press" << 1;
    QTest::newRow("label left release") << "clickable_label" << "left release" << 0;
    QTest::newRow("label right press") << "clickable_label" << "right press" << 0;
    QTest::newRow("label right release") << "clickable_label" << "right release" << 0;
}

void tst_combo_label_panel::clicked_by_mouse()
{
    QFETCH(QString, widget);
    QFETCH(QString, action);
    QFETCH(int, clicks);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QWidget* target = nullptr;
    // Held through a pointer because the watched widget, and so the signal, differs between the
    // two branches.
    std::unique_ptr<QSignalSpy> spy;
    if (widget == "combobox") {
        auto* box = new qv::combobox;
        spy = std::make_unique<QSignalSpy>(box, &qv::combobox::clicked);
        target = box;
    } else {
        auto* link = new qv::clickable_label("link");
        spy = std::make_unique<QSignalSpy>(link, &qv::clickable_label::clicked);
        target = link;
    }
    // The widget sits in a shown, exposed window so the synthetic mouse events reach a visible
    // widget.
    layout->addWidget(target);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const Qt::MouseButton button = action.startsWith("left") ? Qt::LeftButton : Qt::RightButton;
    // A release is sent with no press before it, so the combo box rows show that the release alone
    // is enough for clicked.
    if (action.endsWith("press"))
        QTest::mousePress(target, button);
    else
        QTest::mouseRelease(target, button);
    QCOMPARE(spy->count(), clicks);
}

// On a left press the label emits clicked and stores the pressed modifiers; the release sets them
// back to 0 and emits nothing more. With Ctrl held, the field reads int(Qt::ControlModifier)
// between the two events.
void tst_combo_label_panel::press_modifiers_last_until_release()
{
    qv::clickable_label link("link");
    QSignalSpy clicked(&link, &qv::clickable_label::clicked);
    QCOMPARE(link.last_press_modifiers, 0);
    QTest::mousePress(&link, Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(link.last_press_modifiers, int(Qt::ControlModifier));
    QTest::mouseRelease(&link, Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(link.last_press_modifiers, 0);
    QCOMPARE(clicked.count(), 1);
}

void tst_combo_label_panel::combobox_sheet()
{
    qv::combobox box;
    QVERIFY(!box.ignore_wheel);
    // The reported class name carries the namespace, which holds only when the class has its own
    // meta-object.
    QCOMPARE(QString(box.metaObject()->className()), QString("qv::combobox"));
    const QString sheet = box.styleSheet();
    // Only the start, one middle run and the end of the sheet are fixed; anything between them may
    // change without failing this test.
    QVERIFY(sheet.startsWith("QComboBox{padding-left:0.2em;margin-top:0px;margin-bottom:0px;outline:0px;"
                             "selection-background-color:rgb(200,210,200);font-size:12px;"
                             "background-color:rgb(36,36,36);border: 1px solid rgb(99,99,99);selection-color:#000;}"));
    QVERIFY(sheet.contains("QComboBox::down-arrow{image:url(:/gui/combobox/arrow.png);width:20;}" + tooltip_rule
                           + "QScrollBar:vertical{border: none; background-color:rgb(47,47,47); width:11px; "
                             "margin: 0px 0px 0px 0px; }"));
    QVERIFY(sheet.endsWith("QScrollBar::sub-line:vertical{background: black; height: 0px; subcontrol-position: top; "
                           "subcontrol-origin: margin;}"));
    // The arrow image named in the sheet must be built into the resources.
    QVERIFY(QFile::exists(":/gui/combobox/arrow.png"));
}

void tst_combo_label_panel::ignore_wheel_data()
{
    QTest::addColumn<bool>("ignore");
    QTest::newRow("wheel changes the item") << false;
    QTest::newRow("wheel passed to the parent") << true;
}

// Starting at index 1 of three items leaves room to move: one notch down, -120, takes an accepting
// box to index 2, while a box with ignore_wheel set neither accepts the event nor changes its
// index.
void tst_combo_label_panel::ignore_wheel()
{
    QFETCH(bool, ignore);
    qv::combobox box;
    box.addItems({"a", "b", "c"});
    box.setCurrentIndex(1);
    box.ignore_wheel = ignore;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    const bool accepted = send_wheel(&box, -120);
    QCOMPARE(accepted, !ignore);
    QCOMPARE(box.currentIndex(), ignore ? 1 : 2);
}

void tst_combo_label_panel::underline_follows_pointer_data()
{
    QTest::addColumn<bool>("underline_on_hover");
    QTest::addColumn<QString>("while_over");
    QTest::newRow("underlined on hover") << true << "underline";
    QTest::newRow("hover underline off") << false << "none";
}

// The defaults are checked first and the flag is changed only after construction, so the label
// must read underline_on_hover when the pointer enters, not when it is built.
void tst_combo_label_panel::underline_follows_pointer()
{
    QFETCH(bool, underline_on_hover);
    QFETCH(QString, while_over);

    qv::clickable_label link("link");
    QVERIFY(link.underline_on_hover);
    QVERIFY(link.hasMouseTracking());
    QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(link.styleSheet(), label_sheet("none"));
    link.underline_on_hover = underline_on_hover;

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&link, &enter);
    // Enter rewrites the sheet with "underline" only when the flag is set; Leave puts "none" back
    // either way.
    QCOMPARE(link.styleSheet(), label_sheet(while_over));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    QCOMPARE(link.styleSheet(), label_sheet("none"));
}

// Without a hook the label paints its pixmap, so its centre is green; once custom_paint is set,
// the hook alone draws the label.
void tst_combo_label_panel::label_paint_hook()
{
    QPixmap green(40, 20);
    green.fill(Qt::green);
    qv::label label("text");
    label.setPixmap(green);
    label.setStyleSheet("background-color: black;");
    label.resize(40, 20);
    QVERIFY(!label.custom_paint);
    QImage plain = label.grab().toImage();
    QVERIFY(near(plain.pixelColor(20, 10), Qt::green));

    int calls = 0;
    // Blue is drawn only when the painter targets the label itself with neither antialiasing nor
    // smooth pixmap transform on, so blue at 5,5 proves all three; the button combo box test
    // expects the opposite hints.
    label.custom_paint = [&calls, &label](QPainter& painter) {
        ++calls;
        if (painter.device() == &label && !painter.testRenderHint(QPainter::Antialiasing)
            && !painter.testRenderHint(QPainter::SmoothPixmapTransform))
            painter.fillRect(0, 0, 10, 10, Qt::blue);
    };
    const QImage hooked = label.grab().toImage();
    QVERIFY(calls > 0);
    QVERIFY(near(hooked.pixelColor(5, 5), Qt::blue));
    // Neither the pixmap nor the text: the hook drew the whole label.
    for (int y = 0; y < hooked.height(); ++y)
        for (int x = 0; x < hooked.width(); ++x)
            QVERIFY2(!near(hooked.pixelColor(x, y), Qt::green), qPrintable(QString("green at %1,%2").arg(x).arg(y)));
}

void tst_combo_label_panel::panel_frame_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("plain") << "";
    QTest::newRow("topless") << "_topless";
}

// qv::panel is expected to put the caller's layout inside a frame child named "qv--panel" plus the
// suffix, whose sheet draws a 3 pixel border image chosen by the suffix, and to hold that child in
// its own zero-margin layout.
void tst_combo_label_panel::panel_frame()
{
    QFETCH(QString, suffix);

    auto* content_layout = new QVBoxLayout;
    content_layout->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget;
    inner->setObjectName("inner");
    inner->setAttribute(Qt::WA_StyledBackground);
    inner->setStyleSheet("background-color: rgb(0,255,0);");
    content_layout->addWidget(inner);

    qv::panel panel(content_layout, suffix);
    QCOMPARE(panel.styleSheet(), QString("#qv--panel%1 {border-style:solid; border-width:3px; "
                                         "border-image:url(:/gui/panel/border%1.png) 3 stretch;}")
                                     .arg(suffix));
    auto* frame = panel.findChild<QWidget*>("qv--panel" + suffix);
    QVERIFY(frame);
    QCOMPARE(frame->parentWidget(), &panel);
    // The caller's widget is reparented into the panel, so it ends up in the panel's window.
    QCOMPARE(inner->window(), &panel);
    QCOMPARE(panel.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    // The 3 pixel margins of the frame match the 3 pixel border width in the sheet, so the content
    // starts where the border ends.
    QCOMPARE(frame->layout()->contentsMargins(), QMargins(3, 3, 3, 3));

    panel.resize(60, 40);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The caller's widgets sit 3 pixels inside the frame on every side.
    QCOMPARE(QRect(inner->mapTo(&panel, QPoint(0, 0)), inner->size()), QRect(3, 3, 54, 34));

    // The 3 x 3 corners of the border image are drawn unscaled; compare
    // them over black, since the image is partly transparent.
    QImage border(":/gui/panel/border" + suffix + ".png");
    QVERIFY(!border.isNull());
    QImage expected(border.size(), QImage::Format_ARGB32);
    expected.fill(Qt::black);
    QPainter(&expected).drawImage(0, 0, border);
    QImage shot(panel.size(), QImage::Format_ARGB32);
    shot.fill(Qt::black);
    // Rendering without DrawWindowBackground keeps the black fill wherever the panel draws
    // nothing, which matches the expected image composed over black.
    panel.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    const int bw = border.width(), bh = border.height();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Each pair maps a panel pixel to its image pixel for one of the four corners: in a 60
            // x 40 panel the last column is 59 and the last row 39, so for x=0, y=0 the bottom
            // right pair is (59,39) against (bw-1,bh-1).
            const QList<QPair<QPoint, QPoint>> corners{{{x, y}, {x, y}},
                                                      {{59 - x, y}, {bw - 1 - x, y}},
                                                      {{x, 39 - y}, {x, bh - 1 - y}},
                                                      {{59 - x, 39 - y}, {bw - 1 - x, bh - 1 - y}}};
            for (const auto& c : corners)
                QVERIFY2(near(shot.pixelColor(c.first), expected.pixelColor(c.second)),
                         qPrintable(QString("at %1,%2: %3, image %4")
                                        .arg(c.first.x())
                                        .arg(c.first.y())
                                        .arg(shot.pixelColor(c.first).name(), expected.pixelColor(c.second).name())));
        }
    }
    // The middle of the panel, at 30,20, lies inside the 54 x 34 content and must show the inner
    // widget's green.
    QVERIFY(near(shot.pixelColor(30, 20), QColor(0, 255, 0)));
}

void tst_combo_label_panel::combobox_lineedit_selects_all_on_focus()
{
    qv::combobox_lineedit edit("2024-01-02");
    edit.setCursorPosition(3);
    QVERIFY(!edit.hasSelectedText());
    // The focus-in event is delivered directly, so no window has to be shown for the edit to
    // react.
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(&edit, &focus);
    // Selected only once the event that gave the focus has been handled.
    QVERIFY(!edit.hasSelectedText());
    // QTRY_COMPARE runs the event loop until the whole text is selected or the timeout passes.
    QTRY_COMPARE(edit.selectedText(), QString("2024-01-02"));
}

void tst_combo_label_panel::button_combobox_paints_only_hook()
{
    qv::button_combobox box;
    box.addItem("an item that QComboBox would draw");
    box.resize(120, 30);
    // The box must not take focus and, by default, must not skip its popup.
    QCOMPARE(box.focusPolicy(), Qt::NoFocus);
    QVERIFY(!box.skip_popup);

    const QImage bare = box.grab().toImage();
    // Every pixel of row 15 equals the one at x 60, so the box draws no item text and nothing else
    // across its width.
    const QColor first = bare.pixelColor(60, 15);
    for (int x = 0; x < bare.width(); ++x)
        QCOMPARE(bare.pixelColor(x, 15), first);

    bool antialiased = false;
    // Unlike the label hook, this one is expected to get a painter with both antialiasing and
    // smooth pixmap transform on.
    box.custom_paint = [&antialiased](QPainter& painter) {
        antialiased = painter.testRenderHint(QPainter::Antialiasing)
                      && painter.testRenderHint(QPainter::SmoothPixmapTransform);
        painter.fillRect(0, 0, 10, 10, Qt::red);
    };
    const QImage hooked = box.grab().toImage();
    QVERIFY(antialiased);
    QVERIFY(near(hooked.pixelColor(5, 5), Qt::red));
    // Outside the hook's 10 x 10 square the picture is unchanged, so the hook draws over the same
    // background.
    QCOMPARE(hooked.pixelColor(60, 15), first);

    QSignalSpy clicked(&box, &qv::button_combobox::clicked);
    box.skip_popup = true; // the press opens the item list; keep popup out of it
    QTest::mousePress(&box, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // Closes whatever the press may have opened, so nothing is left visible after the test.
    box.hidePopup();
}

// The popup is a member widget that showPopup toggles: a call opens it when hidden and hides it
// when shown, except a call made while skip_popup is set.
void tst_combo_label_panel::button_combobox_popup_toggles()
{
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(20, 30, 20, 30);
    auto* box = new qv::button_combobox;
    layout->addWidget(box);
    layout->addStretch(1);
    box->popup.resize(80, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QVERIFY(!box->popup.isVisible());
    box->showPopup();
    QVERIFY(box->popup.isVisible());
    // The popup opens with its top left at the box's bottom left, one pixel up so the two overlap
    // by a row; for a box 30 high that is local point (0,29) taken to global coordinates.
    QCOMPARE(box->popup.pos(), box->mapToGlobal(QPoint(0, box->height() - 1)));
    box->showPopup();
    QVERIFY(!box->popup.isVisible());

    // A skipped call only clears the flag.
    box->skip_popup = true;
    // The skipped call neither opens nor closes, so the next call opens and the one after hides
    // again.
    box->showPopup();
    QVERIFY(!box->skip_popup);
    QVERIFY(!box->popup.isVisible());
    box->showPopup();
    QVERIFY(box->popup.isVisible());
    box->showPopup();
    QVERIFY(!box->popup.isVisible());
}

// QTEST_MAIN builds the QApplication these widgets need and runs every private slot in turn.
QTEST_MAIN(tst_combo_label_panel)
#include "tst_combo_label_panel.moc"
