// Offscreen grabs of the dark widgets against the palette: a missing image, a
// dropped resource collection or a broken sheet shows up as a wrong colour.
#include "qv/checkbox.h"
#include "qv/input_dialog.h"
#include "qv/lineedit.h"
#include "qv/message_box.h"
#include "qv/progress_dialog.h"
#include "qv/radio.h"

#include <QFile>
#include <QImageReader>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QtTest>

namespace {

// These are the palette colours the grabs are compared against: the window background, text,
// line-edit interior and border grey.
const QColor background(47, 47, 47);
const QColor text_colour(198, 213, 210);
const QColor edit_background(38, 38, 38);
const QColor border_grey(99, 99, 99);

// Builds the failure text for COMPARE_PIXEL: the probed point, the image size and the colour
// actually found, so a failing check shows what was drawn.
QString describe(const QImage& image, QPoint at)
{
    const QColor c = image.pixelColor(at);
    return QString("pixel (%1,%2) of %3x%4 is rgb(%5,%6,%7)")
        .arg(at.x())
        .arg(at.y())
        .arg(image.width())
        .arg(image.height())
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue());
}

// Scaled border images blend neighbouring pixels a little; allow a small step.
bool near(const QColor& a, const QColor& b)
{
    // Each channel may differ by at most 3, so rgb(99,99,99) accepts 96 to 102 in each channel.
    // Alpha is not compared.
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

// This is a macro rather than a function so that QVERIFY2 reports the file and line of the calling
// check.
#define COMPARE_PIXEL(image, point, colour) \
    QVERIFY2(near((image).pixelColor(point), (colour)), qPrintable(describe((image), (point))))

// Collects every url(...) argument that starts with ':', that is each Qt resource path. For
// example, "image:url(:/gui/radio/checked.png)" yields ":/gui/radio/checked.png", and urls that do
// not start with ':' are skipped.
QStringList resource_urls(const QString& sheet)
{
    QStringList urls;
    QRegularExpression url("url\\((:[^)]*)\\)");
    for (auto it = url.globalMatch(sheet); it.hasNext();)
        urls << it.next().captured(1);
    return urls;
}

} // namespace

class tst_widget_look : public QObject
{
    Q_OBJECT

private slots:
    void sheet_resources_exist();
    void radio_indicators_data();
    void radio_indicators();
    void lineedit_colours_data();
    void lineedit_colours();
    void message_box_look();
    void progress_dialog_look();
};

// Builds each dark widget, gathers the resource paths its sheet names, merges duplicates, and
// checks that each path exists and decodes as an image.
void tst_widget_look::sheet_resources_exist()
{
    qv::radio radio;
    qv::checkbox checkbox;
    // A fully transparent colour and no images select the default check-box images, as the
    // "default images" row in tst_widgets shows.
    checkbox.set_style(4, QColor(0, 0, 0, 0), QString(), QString(), text_colour);
    qv::message_box box(QMessageBox::Information, "T", "X");
    QInputDialog framed;
    qv::style_input_dialog(&framed);
    QInputDialog flat;
    qv::style_input_dialog_flat(&flat);

    QStringList urls;
    for (const QWidget* w : {static_cast<QWidget*>(&radio), static_cast<QWidget*>(&checkbox),
                             static_cast<QWidget*>(&box), static_cast<QWidget*>(&framed),
                             static_cast<QWidget*>(&flat)})
        urls << resource_urls(w->styleSheet());
    urls.removeDuplicates();
    QCOMPARE(urls.size(), 11);  // four radio, four check-box images, two button frames, one arrow
    for (const QString& path : urls) {
        QVERIFY2(QFile::exists(path), qPrintable(path));
        // Existence alone would pass an unreadable file, so each image is also read and must not
        // come back null.
        QVERIFY2(!QImageReader(path).read().isNull(), qPrintable(path));
    }
}

void tst_widget_look::radio_indicators_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QColor>("centre");
    QTest::newRow("unchecked") << false << edit_background;
    QTest::newRow("checked") << true << text_colour;
}

// The radio sits at 0,0 in a window sized to fit it, so coordinates in its own grab line up with
// the indicator rectangle the style reports.
void tst_widget_look::radio_indicators()
{
    QFETCH(bool, checked);
    QFETCH(QColor, centre);
    QWidget window;
    window.setStyleSheet("background-color: rgb(47,47,47);");
    auto* radio = new qv::radio(&window);
    radio->setText("Label");
    radio->setChecked(checked);
    radio->move(0, 0);
    radio->adjustSize();
    window.resize(radio->size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QStyleOptionButton option;
    option.initFrom(radio);
    // Asking the radio's own style for the indicator rectangle, with the option taken from the
    // radio, keeps the probes on the indicator wherever the style places it.
    const QRect indicator = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
    const QImage shot = radio->grab().toImage();
    COMPARE_PIXEL(shot, indicator.center(), centre);
    COMPARE_PIXEL(shot, indicator.topLeft() + QPoint(6, 2), edit_background);  // inside the ring
}

void tst_widget_look::lineedit_colours_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("border");
    QTest::addColumn<QColor>("inside");
    QTest::newRow("enabled") << true << border_grey << edit_background;
    QTest::newRow("disabled") << false << QColor(75, 75, 75) << background;
}

// On an 80x22 grab, points (0,11), (40,0) and (79,11) lie on the left, top and right edges of the
// 1px border, and (60,11) lies inside. A disabled edit is expected to show the disabled colours: a
// lighter border and the window background.
void tst_widget_look::lineedit_colours()
{
    QFETCH(bool, enabled);
    QFETCH(QColor, border);
    QFETCH(QColor, inside);
    qv::lineedit edit;
    edit.resize(80, 22);
    edit.setEnabled(enabled);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const QImage shot = edit.grab().toImage();
    COMPARE_PIXEL(shot, QPoint(0, 11), border);
    COMPARE_PIXEL(shot, QPoint(40, 0), border);
    COMPARE_PIXEL(shot, QPoint(79, 11), border);
    COMPARE_PIXEL(shot, QPoint(60, 11), inside);
}

void tst_widget_look::message_box_look()
{
    qv::message_box box(QMessageBox::Information, "Title", "Some text");
    box.set_buttons(QMessageBox::Ok);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QImage shot = box.grab().toImage();
    // The probes are one pixel in from opposite corners, so the whole dialog face is expected to
    // show the background colour.
    COMPARE_PIXEL(shot, QPoint(1, 1), background);
    COMPARE_PIXEL(shot, QPoint(shot.width() - 2, shot.height() - 2), background);

    // The button is framed by the dark border image: grey rim, darker body.
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    QVERIFY(ok);
    const QImage button = ok->grab().toImage();
    // At half height, columns 0 and width-1 lie on the button's frame and column 4 lies inside its
    // body.
    const int middle = button.height() / 2;
    COMPARE_PIXEL(button, QPoint(0, middle), border_grey);
    COMPARE_PIXEL(button, QPoint(button.width() - 1, middle), border_grey);
    COMPARE_PIXEL(button, QPoint(4, middle), QColor(56, 56, 56));
}

void tst_widget_look::progress_dialog_look()
{
    qv::progress_dialog dialog(nullptr);
    dialog.setWindowTitle("Loading");
    dialog.setLabelText("Files");
    dialog.setRange(0, 100);
    // A zero minimum duration stops QProgressDialog from holding the dialog back behind its
    // default delay once setValue is called.
    dialog.setMinimumDuration(0);
    dialog.setValue(50);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage shot = dialog.grab().toImage();
    COMPARE_PIXEL(shot, QPoint(1, 1), background);

    auto* bar = dialog.findChild<QProgressBar*>();
    QVERIFY(bar);
    const QImage image = bar->grab().toImage();
    // A value of 50 in 0..100 fills the left half, so x = 4 falls in the chunk and 5 px from the
    // right edge falls in the unfilled part.
    const int middle = image.height() / 2;
    COMPARE_PIXEL(image, QPoint(0, middle), QColor(55, 63, 61));           // frame
    COMPARE_PIXEL(image, QPoint(4, middle), QColor(91, 91, 91));           // chunk, left half
    COMPARE_PIXEL(image, QPoint(image.width() - 5, middle), background);  // not yet filled
}

QTEST_MAIN(tst_widget_look)
#include "tst_widget_look.moc"
