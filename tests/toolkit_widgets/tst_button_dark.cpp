// Dark buttons: the style sheet built from the setters, icon tinting, where
// and in which state the icon is drawn, and the mouse, drag and drop hooks.
#include "qv/button_dark.h"
#include "qv/button_dark_flat.h"
#include "qv/button_dark_round.h"

#include <QButtonGroup>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <type_traits>

// Checked at compile time, so this test file stops building if img_highlighter can be copy
// constructed; the slot holds its images by pointer, as pixels_of(slot.normal) shows.
static_assert(!std::is_copy_constructible_v<qv::button_dark::img_highlighter>,
              "a copy would delete the images twice");
// Assignment is checked on its own, since a type can forbid copy construction and still allow copy
// assignment.
static_assert(!std::is_copy_assignable_v<qv::button_dark::img_highlighter>, "a copy would delete the images twice");

namespace {

using setup = std::function<void(qv::button_dark&)>;

// The expected fragments are compared character for character with styleSheet(), so every space,
// colon and semicolon here is part of the check. The checked and pressed rules differ only in
// their pseudo-state.
const QString checked_dark = "QPushButton::checked{border-style:none;border-width:3px;border-image:url(:/gui/button/"
                             "dark_pressed.png) 3 stretch;}";
const QString pressed_dark = "QPushButton::pressed{border-style:none;border-width:3px;border-image:url(:/gui/button/"
                             "dark_pressed.png) 3 stretch;}";
// This is the rule expected when no text colour is set. Rows that set a colour expect the same
// rule with that colour's RGB at 50%.
const QString disabled_default = "QPushButton::disabled{color:rgba(129,136,133,50%);}";

// The dark base sheet with its three markers filled.
QString dark_base(const QString& style, const QString& alignment, const QString& extra)
{
    // style picks the border image file, so "header" gives header_normal.png. extra goes right
    // after text-align's semicolon, which puts padding and colour rules inside the main
    // QPushButton block.
    return "QPushButton{color:rgb(198,213,210);border-style:none;border-width:3px;border-image:url(:/gui/button/"
           + style + "_normal.png) 3 stretch;text-align:" + alignment + ";" + extra
           + ";background:transparent;padding: 0.25em 1em;}QPushButton::hover{color:#f0f0f0;}QToolTip{border:1px "
             "solid rgb(99,99,99);background-image:none;background-color:rgb(47,47,47);}";
}

// The flat base has no alignment, padding or colour marker and uses fixed font sizes. That is why
// drag_and_drop expects it unchanged after set_text_color and set_style_name.
const QString flat_base =
    "QPushButton{color:rgb(146,152,148);border-style:none;border-width:3px;border-image:url(:/gui/button/"
    "blank_normal.png) 3 stretch;font-size:12px;background:transparent;}QPushButton::hover{color:#d0d0d0;}QToolTip{"
    "border:1px solid rgb(99,99,99);background-image:none;background-color:rgb(47,47,47);color:rgb(228,228,228);"
    "font-size:10px;}";
// Flat and round buttons expect checked rules that only change the text colour, while the dark
// checked rule swaps the border image.
const QString flat_checked =
    "QPushButton::checked      {color:rgb(228,228,228);}QPushButton::checked:hover{color:rgb(255,255,255);}";
const QString flat_pressed = "QPushButton::checked      {color:rgb(228,228,228);}";

// Writes a w x h PNG whose pixels are given row by row (or one colour for all).
QString write_icon(const QTemporaryDir& dir, const QString& name, int w, int h, const QVector<QRgb>& pixels,
                   bool indexed = false)
{
    // Pixels are written row by row: index i goes to column i % w and row i / w, so with w = 14
    // index 15 lands at (1, 1). A vector with one entry fills the whole image with that colour.
    QImage image(w, h, QImage::Format_ARGB32);
    for (int i = 0; i < w * h; ++i)
        image.setPixel(i % w, i / w, pixels.size() == 1 ? pixels[0] : pixels[i]);
    // Converting to Indexed8 makes the saved PNG a palette file, which loads back as an indexed
    // image and so exercises tinting of non-ARGB input.
    if (indexed)
        image = image.convertToFormat(QImage::Format_Indexed8);
    const QString path = dir.filePath(name);
    // An empty string means the save failed, and every caller QVERIFYs against it.
    return image.save(path, "PNG") ? path : QString();
}

// A null image gives an empty vector, so a slot that was never built fails the comparison instead
// of crashing. Pixels are read in the same row order write_icon uses.
QVector<QRgb> pixels_of(const QImage* image)
{
    QVector<QRgb> pixels;
    if (image)
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x)
                pixels << image->pixel(x, y);
    return pixels;
}

// Used as the QVERIFY2 failure message, so a mismatch prints each pixel as (r,g,b,a).
QString describe(const QVector<QRgb>& pixels)
{
    QStringList parts;
    for (QRgb p : pixels)
        parts << QString("(%1,%2,%3,%4)").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p)).arg(qAlpha(p));
    return parts.join(' ');
}

// Alpha is ignored. A slack of 3 per channel absorbs rounding from blending and grabbing, and
// callers widen it where a border image is sampled.
bool near(QRgb a, QRgb b, int slack = 3)
{
    return qAbs(qRed(a) - qRed(b)) <= slack && qAbs(qGreen(a) - qGreen(b)) <= slack
           && qAbs(qBlue(a) - qBlue(b)) <= slack;
}

// a at the given alpha over b.
QRgb blend(QRgb a, int alpha, QRgb b)
{
    // Integer division truncates: red at alpha 127 over a black frame gives (255*127 + 0)/255 =
    // 127 red.
    auto mix = [alpha](int x, int y) { return (x * alpha + y * (255 - alpha)) / 255; };
    return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

QImage shot(QWidget& widget)
{
    // grab renders the widget even though the tests never show it. Converting to RGB32 drops
    // alpha, so pixels compare as opaque colours.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Reaches the three icon slots the setters fill.
class slot_button : public qv::button_dark
{
public:
    using button_dark::checked_icon;
    using button_dark::icon;
    using button_dark::pressed_icon;
};

// These opaque tints tell which image was drawn from one sampled pixel. In set_icon the highlight
// colour comes before the normal one, so set_icon(..., green, red) means red normally and green
// when highlighted.
const QRgb red = 0xFFFF0000;
const QRgb green = 0xFF00FF00;
const QRgb blue = 0xFF0000FF;

} // namespace

// Lets a std::function travel through a QTest data column; a default-constructed setup means the
// row changes nothing.
Q_DECLARE_METATYPE(setup)

class tst_button_dark : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void style_sheet_data();
    void style_sheet();
    void tint_data();
    void tint();
    void icon_placement_data();
    void icon_placement();
    void icon_state_data();
    void icon_state();
    void missing_icon_keeps_previous_images();
    void checked_and_pressed_icons();
    void scaled_icon();
    void paint_hooks_and_assertion();
    void mouse_handling();
    void drag_and_drop();

private:
    // The directory lives as long as the test object, so the icon files stay readable across all
    // test functions and are removed at the end.
    QTemporaryDir dir;
    // Holds the path of a 14x13 icon. Its size fixes the corner offsets and widths checked in
    // icon_placement and the other drawing tests.
    QString icon_14x13;
};

void tst_button_dark::initTestCase()
{
    QVERIFY(dir.isValid());
    // The source colour does not matter to the drawing tests, because the tints used there replace
    // every pixel's colour and keep its alpha.
    icon_14x13 = write_icon(dir, "icon.png", 14, 13, {0xFF202020});
    QVERIFY(!icon_14x13.isEmpty());
}

void tst_button_dark::style_sheet_data()
{
    QTest::addColumn<setup>("change");
    QTest::addColumn<QString>("expected");

    // A fresh button's sheet: dark images, centred text and no extra, followed by the checked,
    // pressed and disabled rules in that order.
    const QString plain = dark_base("dark", "center", "") + checked_dark + pressed_dark + disabled_default;
    QTest::newRow("new button") << setup() << plain;
    // Padding 0 adds nothing, so this row equals the fresh sheet, while 6 adds left and right
    // padding of 6px.
    QTest::newRow("padding 0") << setup([](qv::button_dark& b) { b.set_padding(0); }) << plain;
    QTest::newRow("padding 6") << setup([](qv::button_dark& b) { b.set_padding(6); })
                               << dark_base("dark", "center", "padding-left: 6px; padding-right: 6px;")
                                      + checked_dark + pressed_dark + disabled_default;
    // The value is ARGB: alpha 0x80 = 128, red 0x10 = 16, green 0x20 = 32, blue 0x30 = 48. The
    // disabled rule keeps that RGB and forces 50%.
    QTest::newRow("text colour") << setup([](qv::button_dark& b) { b.set_text_color(0x80102030u); })
                                 << dark_base("dark", "center", "color:rgba(16,32,48,128);") + checked_dark
                                        + pressed_dark + "QPushButton::disabled{color:rgba(16,32,48,50%);}";
    // With both set, the padding text comes before the colour inside the extra marker.
    QTest::newRow("padding and text colour")
        << setup([](qv::button_dark& b) {
               b.set_padding(6);
               b.set_text_color(0xFF010203u);
           })
        << dark_base("dark", "center", "padding-left: 6px; padding-right: 6px;color:rgba(1,2,3,255);")
               + checked_dark + pressed_dark + "QPushButton::disabled{color:rgba(1,2,3,50%);}";
    // Clearing the colour brings back the fresh sheet, including the default disabled colour.
    QTest::newRow("text colour cleared") << setup([](qv::button_dark& b) {
        b.set_text_color(0x80102030u);
        b.clear_text_color();
    }) << plain;
    // Dropping both frame rules leaves the base and disabled rules exactly as on a fresh button.
    QTest::newRow("options drop both border pieces")
        << setup([](qv::button_dark& b) { b.set_options(false, false, true, false); })
        << dark_base("dark", "center", "") + disabled_default;
    QTest::newRow("options keep the pressed piece")
        << setup([](qv::button_dark& b) { b.set_options(true, false, false, true); })
        << dark_base("dark", "center", "") + pressed_dark + disabled_default;
    // The style name replaces both the normal image prefix and the pressed image used by the
    // checked and pressed rules.
    QTest::newRow("style header") << setup([](qv::button_dark& b) { b.set_style_name("header"); })
                                  << dark_base("header", "center", "")
                                         + QString(checked_dark).replace("dark_pressed", "header_pressed")
                                         + QString(pressed_dark).replace("dark_pressed", "header_pressed")
                                         + disabled_default;
    QTest::newRow("alignment left") << setup([](qv::button_dark& b) { b.set_text_alignment("left"); })
                                    << dark_base("dark", "left", "") + checked_dark + pressed_dark
                                           + disabled_default;
    // The checked icon turns the checked frame off, but only from the next rebuild on.
    QTest::newRow("checked icon, no rebuild")
        << setup([this](qv::button_dark& b) { b.set_checked_icon(icon_14x13, -1, -1, green, red); }) << plain;
    // set_padding(0) rebuilds the sheet without adding anything. The rebuild shows that the
    // checked rule is now gone while the pressed rule stays.
    QTest::newRow("checked icon, then rebuild") << setup([this](qv::button_dark& b) {
        b.set_checked_icon(icon_14x13, -1, -1, green, red);
        b.set_padding(0);
    }) << dark_base("dark", "center", "") + pressed_dark + disabled_default;
}

void tst_button_dark::style_sheet()
{
    QFETCH(setup, change);
    QFETCH(QString, expected);
    qv::button_dark button;
    // The "new button" row carries an empty setup and is left unchanged.
    if (change)
        change(button);
    QCOMPARE(button.styleSheet(), expected);
    // Every variant also keeps the button out of keyboard focus.
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
}

void tst_button_dark::tint_data()
{
    // pixels is the source icon as a single row. normal, highlighted and disabled are the images
    // expected in the slot, pixel for pixel in the same order.
    QTest::addColumn<QVector<QRgb>>("pixels");
    QTest::addColumn<bool>("indexed");
    QTest::addColumn<bool>("relative");
    // The colours are ARGB. In relative rows the reference pixel moves to the highlight colour and
    // every pixel shifts by the same amount. For example, (100,100,100) to 0xFF96785A =
    // (150,120,90) is +50,+20,-10, so (250,10,5) becomes (255,30,0) after clamping.
    QTest::addColumn<uint>("normal_color");
    QTest::addColumn<uint>("highlight_color");
    QTest::addColumn<QVector<QRgb>>("normal");
    QTest::addColumn<QVector<QRgb>>("highlighted");
    // The disabled image keeps the normal colours and halves the alpha by integer division: 255
    // becomes 127, 200 becomes 100 and 128 becomes 64.
    QTest::addColumn<QVector<QRgb>>("disabled");
    // Empty: the slot is loaded directly. Otherwise the button's relative
    // setter of that name loads it in other colours, and the plain setter of
    // the same slot then changes only the colours.
    QTest::addColumn<QString>("setter");

    // Absolute: one flat colour each, the shape (alpha) kept, halved when disabled.
    QTest::newRow("absolute") << QVector<QRgb>{qRgba(10, 20, 30, 200), qRgba(200, 100, 0, 255)} << false << false
                              << 0xFF818885u << 0xFFF0F0F0u
                              << QVector<QRgb>{qRgba(129, 136, 133, 200), qRgba(129, 136, 133, 255)}
                              << QVector<QRgb>{qRgba(240, 240, 240, 200), qRgba(240, 240, 240, 255)}
                              << QVector<QRgb>{qRgba(129, 136, 133, 100), qRgba(129, 136, 133, 127)} << QString();
    // A palette file loads as an indexed image; it is tinted all the same.
    QTest::newRow("absolute, indexed file")
        << QVector<QRgb>{qRgb(10, 20, 30), qRgb(200, 100, 0)} << true << false << 0xFF818885u << 0xFFF0F0F0u
        << QVector<QRgb>{qRgb(129, 136, 133), qRgb(129, 136, 133)}
        << QVector<QRgb>{qRgb(240, 240, 240), qRgb(240, 240, 240)}
        << QVector<QRgb>{qRgba(129, 136, 133, 127), qRgba(129, 136, 133, 127)} << QString();
    // Relative: the pixel closest to the normal colour is (100,100,100); the
    // highlighted image moves by highlight - that, clamped to 0..255.
    QTest::newRow("relative, clamped")
        << QVector<QRgb>{qRgba(250, 10, 5, 255), qRgba(100, 100, 100, 255), qRgba(0, 200, 100, 128)} << false
        << true << 0xFF6A6A6Au << 0xFF96785Au
        << QVector<QRgb>{qRgba(250, 10, 5, 255), qRgba(100, 100, 100, 255), qRgba(0, 200, 100, 128)}
        << QVector<QRgb>{qRgba(255, 30, 0, 255), qRgba(150, 120, 90, 255), qRgba(50, 220, 90, 128)}
        << QVector<QRgb>{qRgba(250, 10, 5, 127), qRgba(100, 100, 100, 127), qRgba(0, 200, 100, 64)} << QString();
    // Equally close pixels: the first in memory order is the reference.
    QTest::newRow("relative, first of a tie")
        << QVector<QRgb>{qRgb(90, 100, 100), qRgb(110, 100, 100)} << false << true << 0xFF646464u << 0xFF646464u
        << QVector<QRgb>{qRgb(90, 100, 100), qRgb(110, 100, 100)}
        << QVector<QRgb>{qRgb(100, 100, 100), qRgb(120, 100, 100)}
        << QVector<QRgb>{qRgba(90, 100, 100, 127), qRgba(110, 100, 100, 127)} << QString();
    // Nothing closer than the largest distance: the reference is black.
    QTest::newRow("relative, no reference") << QVector<QRgb>{qRgb(255, 255, 255)} << false << true << 0xFF000000u
                                            << 0xFF000000u << QVector<QRgb>{qRgb(255, 255, 255)}
                                            << QVector<QRgb>{qRgb(255, 255, 255)}
                                            << QVector<QRgb>{qRgba(255, 255, 255, 127)} << QString();
    // Through the button: a colour change must not turn a relative slot absolute.
    for (const char* setter : {"set_icon_relative", "set_checked_icon_relative", "set_pressed_icon_relative"})
        QTest::newRow(qPrintable(QString("%1, colours changed").arg(setter)))
            << QVector<QRgb>{qRgba(250, 10, 5, 255), qRgba(100, 100, 100, 255), qRgba(0, 200, 100, 128)} << false
            << true << 0xFF6A6A6Au << 0xFF96785Au
            << QVector<QRgb>{qRgba(250, 10, 5, 255), qRgba(100, 100, 100, 255), qRgba(0, 200, 100, 128)}
            << QVector<QRgb>{qRgba(255, 30, 0, 255), qRgba(150, 120, 90, 255), qRgba(50, 220, 90, 128)}
            << QVector<QRgb>{qRgba(250, 10, 5, 127), qRgba(100, 100, 100, 127), qRgba(0, 200, 100, 64)}
            << QString(setter);
}

void tst_button_dark::tint()
{
    QFETCH(QVector<QRgb>, pixels);
    QFETCH(bool, indexed);
    QFETCH(bool, relative);
    QFETCH(uint, normal_color);
    QFETCH(uint, highlight_color);
    QFETCH(QVector<QRgb>, normal);
    QFETCH(QVector<QRgb>, highlighted);
    QFETCH(QVector<QRgb>, disabled);
    QFETCH(QString, setter);

    // The data tag names the file so that rows do not overwrite each other's icons, with spaces
    // and commas turned into underscores. The icon is one row of pixels.size() pixels.
    const QString path = write_icon(
        dir, QString("tint_%1.png").arg(QTest::currentDataTag()).replace(' ', '_').replace(',', '_'), pixels.size(), 1,
        pixels, indexed);
    QVERIFY(!path.isEmpty());
    qv::button_dark::img_highlighter own_slot;
    slot_button button;
    qv::button_dark::img_highlighter* chosen = &own_slot;
    // With no setter, the slot's fields are filled by hand and load() builds all three images from
    // them.
    if (setter.isEmpty()) {
        own_slot.path = path;
        own_slot.relative = relative;
        own_slot.normal_color = normal_color;
        own_slot.highlight_color = highlight_color;
        own_slot.load();
    } else if (setter == "set_icon_relative") {
        // The relative setter first loads with white and black. The plain setter then passes the
        // row's colours, highlight first and normal second, and the slot is expected to stay
        // relative with the new colours.
        button.set_icon_relative(path, -1, -1, 0xFFFFFFFFu, 0xFF000000u);
        button.set_icon(path, -1, -1, highlight_color, normal_color);
        chosen = &button.icon;
    } else if (setter == "set_checked_icon_relative") {
        button.set_checked_icon_relative(path, -1, -1, 0xFFFFFFFFu, 0xFF000000u);
        button.set_checked_icon(path, -1, -1, highlight_color, normal_color);
        chosen = &button.checked_icon;
    } else {
        // Any other setter name fails here instead of quietly testing the wrong slot.
        QCOMPARE(setter, QString("set_pressed_icon_relative"));
        button.set_pressed_icon_relative(path, -1, -1, 0xFFFFFFFFu, 0xFF000000u);
        button.set_pressed_icon(path, -1, -1, highlight_color, normal_color);
        chosen = &button.pressed_icon;
    }
    const qv::button_dark::img_highlighter& slot = *chosen;
    // The relative flag must survive the plain setter's colour change.
    QCOMPARE(slot.relative, relative);

    // The width is that of the loaded image, a single row of pixels.size() pixels.
    QCOMPARE(slot.width, pixels.size());
    // Even indexed input must come out as ARGB32.
    QCOMPARE(slot.normal->format(), QImage::Format_ARGB32);
    QVERIFY2(pixels_of(slot.normal) == normal, qPrintable(describe(pixels_of(slot.normal))));
    QVERIFY2(pixels_of(slot.highlighted) == highlighted, qPrintable(describe(pixels_of(slot.highlighted))));
    QVERIFY2(pixels_of(slot.disabled) == disabled, qPrintable(describe(pixels_of(slot.disabled))));
}

void tst_button_dark::icon_placement_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QPoint>("at");

    // The button is 23x22 and the icon 14x13, so centring gives x = (23-14)/2 = 4 and y =
    // (22-13)/2 = 4, each truncated from 4.5. -1 on one axis centres only that axis.
    QTest::newRow("centred") << -1 << -1 << QPoint(4, 4);
    QTest::newRow("x given") << 2 << -1 << QPoint(2, 4);
    QTest::newRow("both given") << 6 << 1 << QPoint(6, 1);
}

void tst_button_dark::icon_placement()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QPoint, at);

    qv::button_dark button;
    button.setFixedSize(23, 22);
    // The icon is drawn in red, its normal colour.
    button.set_icon(icon_14x13, x, y, green, red);
    const QImage image = shot(button);
    QCOMPARE(image.size(), QSize(23, 22));
    // The icon's four corners sit at offsets 0 and 13 across and 0 and 12 down from its top-left
    // pixel.
    for (const QPoint corner : {at, at + QPoint(13, 0), at + QPoint(0, 12), at + QPoint(13, 12)})
        QVERIFY2(near(image.pixel(corner), red), qPrintable(QString("corner %1,%2").arg(corner.x()).arg(corner.y())));
    // One pixel past the left, right and bottom edges must not be red; points outside the widget
    // are skipped.
    for (const QPoint outside : {at - QPoint(1, 0), at + QPoint(14, 0), at + QPoint(0, 13)})
        if (image.rect().contains(outside))
            QVERIFY2(!near(image.pixel(outside), red), qPrintable(QString("%1,%2").arg(outside.x()).arg(outside.y())));

    // The width becomes the icon width plus both margins: 14 + 3 + 5 = 22.
    button.fit_width_to_icon(3, 5);
    QCOMPARE(button.width(), 22);
}

void tst_button_dark::icon_state_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("under_mouse");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("highlight_when_checked");
    QTest::addColumn<QString>("drawn");

    QTest::newRow("normal") << true << false << false << true << "normal";
    QTest::newRow("under the pointer") << true << true << false << true << "highlighted";
    // Disabled wins over hover and over checked. A checked button shows the highlighted image only
    // when highlight_when_checked is set.
    QTest::newRow("disabled under the pointer") << false << true << false << true << "disabled";
    QTest::newRow("checked, highlight when checked") << true << false << true << true << "highlighted";
    QTest::newRow("checked, no highlight when checked") << true << false << true << false << "normal";
    QTest::newRow("disabled and checked") << false << false << true << true << "disabled";
}

void tst_button_dark::icon_state()
{
    QFETCH(bool, enabled);
    QFETCH(bool, under_mouse);
    QFETCH(bool, checkable);
    QFETCH(bool, highlight_when_checked);
    QFETCH(QString, drawn);

    qv::button_dark button;
    button.setFixedSize(23, 22);
    // Only the third flag changes between rows; the other three stay fixed.
    button.set_options(false, true, highlight_when_checked, true);
    button.setEnabled(enabled);
    button.setCheckable(checkable);
    // setChecked has no effect on a button that is not checkable, so the rows where checkable is
    // false stay unchecked.
    button.setChecked(checkable);
    // Setting WA_UnderMouse directly simulates hover without a shown window or a real pointer.
    button.setAttribute(Qt::WA_UnderMouse, under_mouse);
    button.set_icon(icon_14x13, -1, -1, green, red);
    const QRgb pixel = shot(button).pixel(10, 10);

    // Briefly removing the icon painter gives the bare frame pixel under the icon, which the
    // disabled expectation needs.
    auto draw_icon = std::move(button.custom_paint_ex);
    button.custom_paint_ex = nullptr;
    const QRgb frame = shot(button).pixel(10, 10);
    button.custom_paint_ex = std::move(draw_icon);

    // The disabled icon is red at alpha 127 blended over that frame, matching the halved alpha
    // checked in tint.
    const QRgb expected = drawn == "normal" ? red : drawn == "highlighted" ? green : blend(red, 127, frame);
    QVERIFY2(near(pixel, expected), qPrintable(describe({pixel}) + " expected " + describe({expected})));
}

void tst_button_dark::missing_icon_keeps_previous_images()
{
    qv::button_dark button;
    button.setFixedSize(23, 22);
    button.set_icon(icon_14x13, -1, -1, green, red);
    QVERIFY(near(shot(button).pixel(10, 10), red));

    // The previous icon stays, in the new colours.
    const QString missing = dir.filePath("missing – icon.png");
    // ignoreMessage also fails the test if the warning never comes. Since the name holds a space
    // and a non-ASCII dash, the warning must carry the path unchanged.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QString("Can't open icon: '%1'.").arg(missing)));
    button.set_icon(missing, -1, -1, green, blue);
    // The kept image takes the new colours: both the centre and the icon's top-left pixel at (4,4)
    // turn blue.
    QVERIFY(near(shot(button).pixel(10, 10), blue));
    QVERIFY(near(shot(button).pixel(4, 4), blue));

    QTest::ignoreMessage(QtWarningMsg, "Can't open icon: ''.");
    // With an empty path and an explicit position, the old 14x13 image moves to (2,2) and spans to
    // (15,14); (16,14) is just past it.
    button.set_icon(QString(), 2, 2, green, red);
    const QImage image = shot(button);
    QVERIFY(near(image.pixel(2, 2), red));
    QVERIFY(near(image.pixel(15, 14), red));
    QVERIFY(!near(image.pixel(16, 14), red));

    // A slot that never loaded draws nothing.
    qv::button_dark empty;
    empty.setFixedSize(23, 22);
    const QImage before = shot(empty);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QString("Can't open icon: '%1'.").arg(missing)));
    empty.set_icon(missing, -1, -1, green, red);
    // The paint hook is installed even though nothing loaded, yet the grab still equals the
    // untouched button.
    QVERIFY(empty.custom_paint_ex);
    QCOMPARE(shot(empty), before);

    // A file that is no image gives empty images: nothing drawn, width 0.
    const QString garbage = dir.filePath("garbage.png");
    {
        QFile f(garbage);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not an image");
    }
    qv::button_dark broken;
    broken.setFixedSize(23, 22);
    broken.set_icon(garbage, -1, -1, green, red);
    // A fresh empty button of the same size serves as the reference picture.
    QCOMPARE(shot(broken), before);
    broken.fit_width_to_icon(3, 5);
    // An empty image counts as width 0, so the button becomes 0 + 3 + 5 = 8 wide.
    QCOMPARE(broken.width(), 8);
}

void tst_button_dark::checked_and_pressed_icons()
{
    const QString other = write_icon(dir, "other.png", 14, 13, {0xFF202020});
    qv::button_dark button;
    button.setFixedSize(23, 22);
    button.setCheckable(true);
    button.set_icon(icon_14x13, -1, -1, green, red);
    // After set_options, the checked icon replaces the normal one only while the button is
    // checked.
    button.set_options(false, true, false, true);
    button.set_checked_icon(other, -1, -1, green, blue);
    QVERIFY(near(shot(button).pixel(10, 10), red));
    button.setChecked(true);
    QVERIFY(near(shot(button).pixel(10, 10), blue));

    qv::button_dark pressable;
    pressable.setFixedSize(23, 22);
    pressable.set_icon(icon_14x13, -1, -1, green, red);
    pressable.set_pressed_icon(other, -1, -1, green, blue);
    QVERIFY(near(shot(pressable).pixel(10, 10), red));
    // setDown gives the pressed look without a mouse event, and the pressed icon is drawn instead
    // of the normal one.
    pressable.setDown(true);
    QVERIFY(near(shot(pressable).pixel(10, 10), blue));
    // The pressed icon leaves the frame options alone.
    QVERIFY(pressable.styleSheet().contains("QPushButton::checked{"));
}

void tst_button_dark::scaled_icon()
{
    qv::button_dark button;
    button.setFixedSize(40, 20);
    // With the base off and scaling on and no width given, the icon fills the whole 40x20 button,
    // so both extreme corners are red.
    button.paint_base = false;
    button.scale_icon = true;
    button.set_icon(icon_14x13, -1, -1, green, red);
    QImage image = shot(button);
    QVERIFY(near(image.pixel(0, 0), red));
    QVERIFY(near(image.pixel(39, 19), red));

    // 20 wide: height 20 / 40 * 20 = 10, centred at (10, 5).
    button.scaled_icon_width = 20;
    image = shot(button);
    // The scaled icon covers the box from (10,5) to (29,14): (15,10) and (11,6) fall inside it,
    // while (8,10) lies left of it, (20,2) above and (20,17) below.
    QVERIFY(near(image.pixel(15, 10), red));
    QVERIFY(near(image.pixel(11, 6), red));
    QVERIFY(!near(image.pixel(8, 10), red));
    QVERIFY(!near(image.pixel(20, 2), red));
    QVERIFY(!near(image.pixel(20, 17), red));
}

void tst_button_dark::paint_hooks_and_assertion()
{
    qv::button_dark button;
    button.setFixedSize(23, 22);
    button.setCheckable(true);
    button.setChecked(true);
    button.set_options(true, true, true, true);
    button.set_icon(icon_14x13, -1, -1, green, red);
    QStringList order;
    // custom_paint runs once per grab and after the frame and icon, so its blue square at (0,0)
    // lies on top of them.
    button.custom_paint = [&order](QPainter& painter) {
        order << "custom";
        painter.fillRect(0, 0, 2, 2, Qt::blue);
    };
    const QImage image = shot(button);
    QCOMPARE(order, QStringList{"custom"});
    QVERIFY(near(image.pixel(0, 0), blue));                  // after the icon and frame
    // (11,0) lies on the top border outside the icon, so it shows the checked border image; the
    // slack of 40 allows for that image's shading.
    QVERIFY(near(image.pixel(11, 0), qRgb(129, 136, 133), 40)); // the checked frame
    // Checked with highlight_when_checked on, the button draws the highlighted image in green.
    QVERIFY(near(image.pixel(10, 10), green));

    // The icon drawing only serves dark buttons.
    qv::button_dark::img_highlighter slot;
    slot.path = icon_14x13;
    slot.load();
    QPushButton plain;
    QImage target(23, 22, QImage::Format_ARGB32);
    QPainter painter(&target);
    const auto draw = slot.get_custom_paint_ex(0, 0);
    // The painter callback is given a plain QPushButton instead of a dark button. The toolkit's
    // assertion is expected to throw a std::string naming the condition, the file and the
    // enclosing lambda.
    try {
        draw(painter, &plain);
        QFAIL("no assertion");
    } catch (const std::string& failure) {
        QVERIFY2(QString::fromStdString(failure).startsWith("assert \"bd\" failed at qv_toolkit/qv/button_dark:"),
                 failure.c_str());
        QVERIFY2(failure.find(" in qv::button_dark::img_highlighter::get_custom_paint_ex(int, int)::<lambda("
                              "QPainter&, QPushButton*)>")
                     != std::string::npos,
                 failure.c_str());
    }
}

void tst_button_dark::mouse_handling()
{
    qv::button_dark button("B");
    button.resize(40, 20);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QStringList releases;
    int moves = 0;
    // The release hook reads pressed_modifiers while the release is still running, which is when
    // the press's Shift must still be visible.
    button.custom_release = [&releases, &button](QMouseEvent*) {
        releases << QString::number(button.pressed_modifiers());
    };
    button.custom_move = [&moves](QMouseEvent*) { ++moves; };

    // Modifiers of the press are readable until the release has run.
    QTest::mousePress(&button, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(button.pressed_modifiers(), int(Qt::ShiftModifier));
    QVERIFY(button.isDown());
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(releases, QStringList{QString::number(int(Qt::ShiftModifier))});
    // Once the release has finished, the stored modifiers read 0.
    QCOMPARE(button.pressed_modifiers(), 0);
    QTest::mouseMove(&button, QPoint(5, 5));
    // A move event with the left button held is also sent directly, and at least one move must
    // reach custom_move.
    QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &move);
    QVERIFY(moves >= 1);

    // check_on_press: checked on press without going down, unchecked on release.
    button.setCheckable(true);
    button.check_on_press = true;
    QTest::mousePress(&button, Qt::LeftButton);
    QVERIFY(button.isChecked());
    QVERIFY(!button.isDown());
    QTest::mouseRelease(&button, Qt::LeftButton);
    QVERIFY(!button.isChecked());
    // The left button checks on press and unchecks on release. The right button toggles on press
    // and its release changes nothing, so two right presses check and then uncheck.
    QTest::mousePress(&button, Qt::RightButton);
    QVERIFY(button.isChecked());
    QTest::mouseRelease(&button, Qt::RightButton);
    QVERIFY(button.isChecked());
    QTest::mousePress(&button, Qt::RightButton);
    QVERIFY(!button.isChecked());
    QTest::mouseRelease(&button, Qt::RightButton);
    button.check_on_press = false;

    // uncheck_exclusive: a click on the checked button of an exclusive
    // group leaves the group with none checked, and exclusive again.
    QWidget holder;
    auto* first = new qv::button_dark("1", &holder);
    auto* second = new qv::button_dark("2", &holder);
    second->move(50, 0);
    first->setCheckable(true);
    second->setCheckable(true);
    QButtonGroup group;
    group.addButton(first);
    group.addButton(second);
    first->setChecked(true);
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    int first_releases = 0;
    first->custom_release = [&first_releases](QMouseEvent*) { ++first_releases; };
    QTest::mouseClick(first, Qt::LeftButton);
    QVERIFY(first->isChecked()); // without the flag the group keeps it
    // With the flag set, a click on the checked button of the exclusive group unchecks it.
    first->uncheck_exclusive = true;
    QTest::mouseClick(first, Qt::LeftButton);
    QVERIFY(!first->isChecked());
    QCOMPARE(group.checkedButton(), nullptr);
    QVERIFY(group.exclusive());
    // Each click also ran custom_release, which gives two releases for the two clicks.
    QCOMPARE(first_releases, 2);
    // The group still works afterwards: clicking the other button checks it.
    QTest::mouseClick(second, Qt::LeftButton);
    QVERIFY(second->isChecked());
}

void tst_button_dark::drag_and_drop()
{
    qv::button_dark button;
    QVERIFY(!button.acceptDrops()); // the owner turns drops on
    button.setAcceptDrops(true);
    QMimeData data;
    data.setText("x");

    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drop action is moved away from the proposed one and acceptance is cleared, so the checks
    // show that the button both accepts the enter and resets the action to the proposed one.
    enter.setDropAction(Qt::MoveAction);
    enter.setAccepted(false);
    QApplication::sendEvent(&button, &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), enter.proposedAction());

    QString dropped;
    // The drop is handed to custom_drop, which here records the text and accepts the proposed
    // action.
    button.custom_drop = [&dropped](QDropEvent* e) {
        dropped = e->mimeData()->text();
        e->acceptProposedAction();
    };
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &drop);
    QCOMPARE(dropped, QString("x"));

    // The subclasses keep every behaviour and change only the sheet.
    qv::button_dark_flat flat("F");
    // A new flat button uses the flat base, the flat checked and pressed rules, and the default
    // disabled rule.
    QCOMPARE(flat.styleSheet(), flat_base + flat_checked + flat_pressed + disabled_default);
    flat.set_text_color(0xFF0A0B0Cu);
    flat.set_style_name("header");
    // Neither the style name nor the colour changes the flat base; only the disabled rule takes
    // the colour, as RGB 10,11,12 at 50%.
    QCOMPARE(flat.styleSheet(),
             flat_base + flat_checked + flat_pressed + "QPushButton::disabled{color:rgba(10,11,12,50%);}");
    // Flat buttons have no contents margins.
    QCOMPARE(flat.contentsMargins(), QMargins(0, 0, 0, 0));
    qv::button_dark_round round("R");
    // The round base starts with a 1px solid border, while its checked, pressed and disabled rules
    // match the flat ones.
    QVERIFY(round.styleSheet().startsWith("QPushButton{color:rgb(146,152,148);border:1px solid rgb(75,75,75);"));
    QVERIFY(round.styleSheet().endsWith(flat_checked + flat_pressed + disabled_default));
    QCOMPARE(round.focusPolicy(), Qt::NoFocus);
}

// Builds a main that creates the application object these widget tests need and runs each private
// slot in declaration order.
QTEST_MAIN(tst_button_dark)
#include "tst_button_dark.moc"
