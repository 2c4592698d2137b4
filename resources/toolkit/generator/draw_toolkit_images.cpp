// Draws the toolkit's interface images (frames, indicators, arrows, LEDs,
// small icons) and writes them, together with the resource collection file
// that lists them, into the folder given on the command line.
//
//   draw_toolkit_images <resources/toolkit/images>
//
// The PNGs are committed; run this again (target regenerate_toolkit_images)
// after changing a drawing. Everything is drawn from paths, never from fonts,
// so the output does not depend on what is installed.

#include "image_writer.h"

#include <QColor>
#include <QConicalGradient>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Used to turn degrees into radians for the scale ticks in poti_scale and to step the gear teeth
// in settings_icon by a quarter of pi.
constexpr double pi = 3.14159265358979323846;

// The dark palette.
const QColor window_color(47, 47, 47);
// Beyond label text, this colour fills the radio dot, the check marks, chevrons, arrows, fold
// markers, the combobox arrow, the fader and knob pointers and the ball's middle tone, so changing
// it recolours all of them.
const QColor text_color(198, 213, 210);
const QColor border_color(99, 99, 99);
const QColor edit_color(38, 38, 38);
const QColor disabled_border_color(75, 75, 75);
const QColor disabled_text_color(100, 100, 100);
// Read only by icon() and by the icon lambdas, which build a new pen with it whenever they change
// the stroke width.
const QColor icon_color(240, 240, 240);

// The colour is taken by value, so a palette constant such as border_color passed in keeps its own
// alpha; only the returned copy changes.
QColor with_alpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

// Frames are stretched by border-image with a 3-pixel border, so everything
// that must keep its shape lives in the outer three rows and columns and the
// middle is a flat fill.
struct frame_colors {
    // Pixel rows and columns each colour covers: outline is the whole outer ring (index 0 and 8),
    // top_bevel is row 1 and bottom_bevel row 7 across columns 1 to 7, and fill is what is left
    // inside.
    QColor outline;
    QColor top_bevel;
    QColor bottom_bevel;
    QColor fill;
};

QImage button_frame(const frame_colors& c)
{
    // Nine pixels is the 3-pixel border on each side plus a 3-pixel middle. Later loops overwrite
    // earlier ones: fill, then bevels, then outline, then corners. So pixel (1,1) ends as
    // top_bevel and (0,0) as the faded corner.
    QImage image = blank(9, 9).convertToFormat(QImage::Format_ARGB32);
    for (int y = 1; y < 8; ++y)
        for (int x = 1; x < 8; ++x)
            image.setPixelColor(x, y, c.fill);
    for (int i = 1; i < 8; ++i) {
        image.setPixelColor(i, 1, c.top_bevel);
        image.setPixelColor(i, 7, c.bottom_bevel);
    }
    // The image is square, so one index draws all four edges; each corner is written twice with
    // the same colour before being replaced below.
    for (int i = 0; i < 9; ++i) {
        image.setPixelColor(i, 0, c.outline);
        image.setPixelColor(i, 8, c.outline);
        image.setPixelColor(0, i, c.outline);
        image.setPixelColor(8, i, c.outline);
    }
    // Softened corners give the frame a slight rounding at any size.
    const QColor corner = with_alpha(c.outline, c.outline.alpha() / 3);
    // With the opaque border_color (alpha 255) the corners get alpha 85. With the transparent
    // outline of blank_pressed they get alpha 0.
    for (const auto& p : {QPoint(0, 0), QPoint(8, 0), QPoint(0, 8), QPoint(8, 8)})
        image.setPixelColor(p, corner);
    return image;
}

// When with_top is false, row 0 is never written, so the panel has side and bottom lines only. Its
// top corners keep whatever blank() gave.
QImage panel_frame(bool with_top)
{
    QImage image = blank(9, 9).convertToFormat(QImage::Format_ARGB32);
    for (int i = 0; i < 9; ++i) {
        if (with_top)
            image.setPixelColor(i, 0, border_color);
        image.setPixelColor(i, 8, border_color);
        image.setPixelColor(0, i, border_color);
        image.setPixelColor(8, i, border_color);
    }
    // The corner alpha is a fixed 110 here, not a third of the border's alpha as in button_frame.
    const QColor corner = with_alpha(border_color, 110);
    if (with_top) {
        image.setPixelColor(0, 0, corner);
        image.setPixelColor(8, 0, corner);
    }
    image.setPixelColor(0, 8, corner);
    image.setPixelColor(8, 8, corner);
    return image;
}

QImage radio_indicator(bool enabled, bool checked)
{
    QImage image = blank(13, 13);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(enabled ? border_color : disabled_border_color, 1.0));
    p.setBrush(enabled ? edit_color : window_color);
    // The 0.5 offset centres the 1-pixel antialiased outline on pixel rows, spanning 0.5 to 12.5
    // inside the 13-pixel image.
    p.drawEllipse(QRectF(0.5, 0.5, 12.0, 12.0));
    if (checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(enabled ? text_color : disabled_text_color);
        // (6.5, 6.5) is the middle of the 13x13 image, so the radius-3 dot sits centred in the
        // ring.
        p.drawEllipse(QPointF(6.5, 6.5), 3.0, 3.0);
    }
    return image;
}

QImage checkbox_indicator(bool enabled, bool checked)
{
    QImage image = blank(16, 16);
    QPainter p(&image);
    // Antialiasing is off while the box is drawn, so with the 0.5 offset the 1-pixel outline falls
    // exactly on pixel rows and columns 0 and 15 and stays crisp. The hint is turned on only for
    // the check stroke.
    p.setPen(QPen(enabled ? border_color : disabled_border_color, 1.0));
    p.setBrush(enabled ? edit_color : window_color);
    p.drawRect(QRectF(0.5, 0.5, 15.0, 15.0));
    if (checked) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(enabled ? text_color : disabled_text_color, 2.0, Qt::SolidLine,
                      Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(3.5, 8.0), QPointF(6.5, 11.0), QPointF(12.5, 4.5)}));
    }
    return image;
}

// There is no pen, so the polygon covers exactly the given corners, softened only by antialiasing.
// Used for the combobox arrow and both fold markers.
QImage filled_triangle(int width, int height, const QPolygonF& corners, const QColor& color)
{
    QImage image = blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(corners);
    return image;
}

QImage chevron(int size, bool up, const QColor& color, qreal pen_width)
{
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, pen_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal s = size;
    // All points are fractions of size. For size 16 pointing up, the ends lie at (4, 9.92) and
    // (12, 9.92) and the tip at (8, 5.44). Pointing down, the ends move to y 6.08 and the tip to
    // 10.56.
    const qreal top = up ? s * 0.62 : s * 0.38;
    const qreal tip = up ? s * 0.34 : s * 0.66;
    p.drawPolyline(QPolygonF({QPointF(s * 0.25, top), QPointF(s * 0.5, tip), QPointF(s * 0.75, top)}));
    return image;
}

QImage arrow(int size, bool up, const QColor& color)
{
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // For size 16 pointing up: head y 3.2, base y 8.8, tail y 13.6. The head triangle spans x 2.88
    // to 13.12, and the shaft is 3.2 wide starting at x 6.4.
    const qreal head = up ? s * 0.2 : s * 0.8;
    const qreal base = up ? s * 0.55 : s * 0.45;
    const qreal tail = up ? s * 0.85 : s * 0.15;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(QPolygonF({QPointF(s * 0.5, head), QPointF(s * 0.82, base), QPointF(s * 0.18, base)}));
    // min and abs let the same rectangle serve both directions: pointing up the tail lies below
    // the base, pointing down above it. Either way the shaft height is 4.8 at size 16.
    p.fillRect(QRectF(s * 0.4, std::min(base, tail), s * 0.2, std::abs(tail - base)), color);
    return image;
}

QImage check_mark(int size, const QColor& color)
{
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke width scales with the image: size 16 gives a 2-pixel line.
    p.setPen(QPen(color, size / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal s = size;
    p.drawPolyline(QPolygonF({QPointF(s * 0.18, s * 0.52), QPointF(s * 0.42, s * 0.76), QPointF(s * 0.84, s * 0.24)}));
    return image;
}

QImage led(const QColor& color, bool lit)
{
    QImage image = blank(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(8.0, 8.0);
    // Bezel.
    p.setPen(QPen(QColor(20, 20, 20), 1.0));
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(centre, 7.5, 7.5);
    // Lens: lit LEDs glow from the middle, an unlit one is a dull grey.
    QRadialGradient lens(QPointF(7.0, 6.5), 7.0);
    if (lit) {
        lens.setColorAt(0.0, color.lighter(170));
        lens.setColorAt(0.55, color);
        lens.setColorAt(1.0, color.darker(220));
    } else {
        lens.setColorAt(0.0, QColor(90, 90, 90));
        lens.setColorAt(1.0, QColor(45, 45, 45));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(lens);
    p.drawEllipse(centre, 6.0, 6.0);
    // Glint.
    p.setBrush(QColor(255, 255, 255, lit ? 170 : 60));
    p.drawEllipse(QPointF(6.0, 5.5), 2.0, 1.4);
    return image;
}

QImage ball()
{
    QImage image = blank(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The focal point (5.5, 5) differs from the gradient centre (6, 5.5). The radius of 9 reaches
    // past the radius-7 disc centred at (8, 8), so the dark stop falls mostly beyond the lower
    // right edge.
    QRadialGradient shade(QPointF(6.0, 5.5), 9.0, QPointF(5.5, 5.0));
    shade.setColorAt(0.0, QColor(235, 240, 238));
    shade.setColorAt(0.45, text_color);
    shade.setColorAt(1.0, QColor(60, 66, 64));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(QPointF(8.0, 8.0), 7.0, 7.0);
    return image;
}

QImage fader_groove(bool horizontal)
{
    const int length = 64, thickness = 6;
    // 64 by 6 or 6 by 64, depending on direction.
    QImage image = horizontal ? blank(length, thickness) : blank(thickness, length);
    QPainter p(&image);
    p.setPen(QPen(border_color, 1.0));
    p.setBrush(QColor(20, 20, 20));
    // The rectangle is inset by half a pixel so the 1-pixel border lands on the outermost pixels
    // of either shape.
    p.drawRect(QRectF(0.5, 0.5, image.width() - 1.0, image.height() - 1.0));
    // Inner shadow along the upper or left edge.
    p.setPen(QColor(10, 10, 10));
    // The shadow runs one pixel inside the border, along the full inner length.
    if (horizontal)
        p.drawLine(QPointF(1.5, 1.5), QPointF(length - 1.5, 1.5));
    else
        p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, length - 1.5));
    return image;
}

QImage fader_handle(bool horizontal)
{
    // A horizontal fader moves sideways, so its handle is tall and narrow.
    QImage image = horizontal ? blank(11, 20) : blank(20, 11);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient spans only the short side (11 pixels), so the shading runs across the handle,
    // not along it.
    QLinearGradient body(0, 0, horizontal ? 11 : 0, horizontal ? 0 : 11);
    body.setColorAt(0.0, QColor(110, 110, 110));
    body.setColorAt(0.5, QColor(80, 80, 80));
    body.setColorAt(1.0, QColor(55, 55, 55));
    p.setPen(QPen(QColor(25, 25, 25), 1.0));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(0.5, 0.5, image.width() - 1.0, image.height() - 1.0), 2.0, 2.0);
    // Centre line that marks the value.
    p.setPen(QPen(text_color, 1.0));
    // 5.5 is the middle of the 11-pixel side. The line runs from 3 to 17, leaving 3 pixels at each
    // end of the 20-pixel side.
    if (horizontal)
        p.drawLine(QPointF(5.5, 3.0), QPointF(5.5, 17.0));
    else
        p.drawLine(QPointF(3.0, 5.5), QPointF(17.0, 5.5));
    return image;
}

QImage poti_knob()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(16.0, 16.0);
    QRadialGradient body(QPointF(13.0, 12.0), 16.0);
    body.setColorAt(0.0, QColor(100, 100, 100));
    body.setColorAt(0.7, QColor(62, 62, 62));
    body.setColorAt(1.0, QColor(35, 35, 35));
    p.setPen(QPen(QColor(20, 20, 20), 1.0));
    p.setBrush(body);
    p.drawEllipse(centre, 14.5, 14.5);
    // Pointer at twelve o'clock; the control rotates the whole image.
    p.setPen(QPen(text_color, 2.0, Qt::SolidLine, Qt::RoundCap));
    // The pointer runs from y 4.5 to 11, inside the body's top edge at y 1.5 (16 minus 14.5).
    p.drawLine(QPointF(16.0, 4.5), QPointF(16.0, 11.0));
    return image;
}

QImage poti_scale()
{
    QImage image = blank(40, 40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(border_color, 1.2, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre(20.0, 20.0);
    // Eleven ticks over 270 degrees, open at the bottom.
    for (int i = 0; i <= 10; ++i) {
        // Tick i sits at 225 minus 27i degrees: i=0 is at 225 (lower left), i=5 at 90 (straight
        // up), i=10 at -45 (lower right). Ten steps of 27 degrees make the 270-degree sweep.
        const double angle = (225.0 - 27.0 * i) * pi / 180.0;
        // The sine is negated because image y grows downward, so positive angles point up as on a
        // dial.
        const QPointF dir(std::cos(angle), -std::sin(angle));
        // Ticks 0, 5 and 10 start at radius 14.5 instead of 16, so the ends and the middle are
        // longer. All ticks end at radius 19, inside the 20-pixel half-width.
        const double inner = (i % 5 == 0) ? 14.5 : 16.0;
        p.drawLine(centre + dir * inner, centre + dir * 19.0);
    }
    return image;
}

QImage colour_cone()
{
    QImage image = blank(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF top(6.0, 4.0, 52.0, 18.0);
    const QPointF apex(32.0, 60.0);
    // Body: the cone darkens toward its apex (value falls to black).
    QPainterPath body;
    // The outline runs from the ellipse's left middle to the apex and on to its right middle.
    body.moveTo(top.left(), top.center().y());
    body.lineTo(apex);
    body.lineTo(top.right(), top.center().y());
    // It then sweeps -180 degrees from the 3 o'clock point, clockwise on screen through the bottom
    // to the left. That gives the body the lid's lower curve instead of a straight top edge.
    body.arcTo(top, 0.0, -180.0);
    // The shade runs from the lid's centre line (y 13) down to the apex (y 60).
    QLinearGradient shade(0, top.center().y(), 0, apex.y());
    shade.setColorAt(0.0, QColor(150, 150, 150));
    shade.setColorAt(1.0, QColor(0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(body);
    // Lid: hue around the rim, fading to white at the centre.
    QConicalGradient hues(top.center(), 0.0);
    // Seven stops at sixths of the circle. (i * 60) % 360 makes the last stop repeat hue 0, so the
    // ring closes without a seam.
    for (int i = 0; i <= 6; ++i)
        hues.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 255, 255));
    p.setBrush(hues);
    p.drawEllipse(top);
    // The radius is half the lid's width (26). Its left and right rim fade fully to clear, while
    // the top and bottom rim, only 9 pixels from the centre, are still largely white.
    QRadialGradient white(top.center(), top.width() / 2.0);
    white.setColorAt(0.0, QColor(255, 255, 255, 255));
    white.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(white);
    p.drawEllipse(top);
    return image;
}

QImage view_background_dark()
{
    QImage image = blank(16, 16);
    QPainter p(&image);
    p.fillRect(image.rect(), edit_color);
    p.setPen(QColor(44, 44, 44));
    // The lines lie on the last row and column, so tiling the 16-pixel image gives a grid with one
    // line every 16 pixels.
    p.drawLine(0, 15, 15, 15);
    p.drawLine(15, 0, 15, 15);
    return image;
}

QImage view_background_checker()
{
    QImage image = blank(16, 16);
    QPainter p(&image);
    p.fillRect(0, 0, 16, 16, QColor(40, 40, 40));
    // The two lighter 8x8 squares on the diagonal make a checkerboard of 8-pixel cells when the
    // 16-pixel tile repeats.
    p.fillRect(0, 0, 8, 8, QColor(54, 54, 54));
    p.fillRect(8, 8, 8, 8, QColor(54, 54, 54));
    return image;
}

QImage histogram_background()
{
    QImage image = blank(256, 100);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(30, 30, 30));
    p.setPen(QPen(QColor(55, 55, 55), 1.0, Qt::DotLine));
    // Dotted lines at x 64, 128 and 192 and at y 25, 50 and 75 divide the 256x100 area into
    // quarters each way.
    for (int i = 1; i < 4; ++i) {
        p.drawLine(i * 64, 0, i * 64, 99);
        p.drawLine(0, i * 25, 255, i * 25);
    }
    p.setPen(border_color);
    p.setBrush(Qt::NoBrush);
    // With a 1-pixel pen, this integer rectangle outlines pixel columns 0 to 255 and rows 0 to 99,
    // the image's outermost pixels.
    p.drawRect(0, 0, 255, 99);
    return image;
}

QImage fold_marker(bool open)
{
    // Open points down, closed points right, as in a tree view.
    const QPolygonF corners = open
        ? QPolygonF({QPointF(2.0, 4.0), QPointF(10.0, 4.0), QPointF(6.0, 9.0)})
        : QPolygonF({QPointF(4.0, 2.0), QPointF(9.0, 6.0), QPointF(4.0, 10.0)});
    // Both triangles stay within the 12x12 image.
    return filled_triangle(12, 12, corners, text_color);
}

QImage warning_sign()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath sign;
    // The apex is at the top and the base at y 29. The 1.5 round-joined stroke keeps the corners
    // within the 32-pixel image.
    sign.moveTo(16.0, 2.0);
    sign.lineTo(30.5, 29.0);
    sign.lineTo(1.5, 29.0);
    sign.closeSubpath();
    p.setPen(QPen(QColor(120, 90, 0), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(250, 200, 30));
    p.drawPath(sign);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    QPainterPath bar;
    // The bar narrows from 3.4 pixels at y 11 to 1.8 at y 21, and the dot sits below it at y 24.8.
    bar.moveTo(14.3, 11.0);
    bar.lineTo(17.7, 11.0);
    bar.lineTo(16.9, 21.0);
    bar.lineTo(15.1, 21.0);
    bar.closeSubpath();
    p.drawPath(bar);
    p.drawEllipse(QPointF(16.0, 24.8), 1.7, 1.7);
    return image;
}

// Small icons: light glyphs on transparent ground, so the dark buttons can
// tint them through their alpha.
QImage icon(const std::function<void(QPainter&)>& draw)
{
    // Every icon lambda starts from this canvas, a 1.5 round pen and no brush. A lambda that
    // changes the pen affects only its own later strokes.
    QImage image = blank(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(icon_color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p);
    return image;
}

QImage trash_icon()
{
    return icon([](QPainter& p) {
        p.drawLine(QPointF(2.5, 4.0), QPointF(13.5, 4.0));
        // The short polyline above the lid line forms the handle, and the longer one the tapering
        // body.
        p.drawPolyline(QPolygonF({QPointF(6.0, 4.0), QPointF(6.5, 2.0), QPointF(9.5, 2.0), QPointF(10.0, 4.0)}));
        p.drawPolyline(QPolygonF({QPointF(4.0, 4.0), QPointF(5.0, 14.0), QPointF(11.0, 14.0), QPointF(12.0, 4.0)}));
        // The two inner slats use a thinner 1-pixel pen.
        p.setPen(QPen(icon_color, 1.0));
        p.drawLine(QPointF(7.0, 6.5), QPointF(7.0, 12.0));
        p.drawLine(QPointF(9.0, 6.5), QPointF(9.0, 12.0));
    });
}

QImage plus_icon()
{
    return icon([](QPainter& p) {
        p.setPen(QPen(icon_color, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8.0, 3.0), QPointF(8.0, 13.0));
        p.drawLine(QPointF(3.0, 8.0), QPointF(13.0, 8.0));
    });
}

QImage minus_icon()
{
    return icon([](QPainter& p) {
        p.setPen(QPen(icon_color, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.0, 8.0), QPointF(13.0, 8.0));
    });
}

QImage close_icon()
{
    return icon([](QPainter& p) {
        p.setPen(QPen(icon_color, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4.0, 4.0), QPointF(12.0, 12.0));
        p.drawLine(QPointF(12.0, 4.0), QPointF(4.0, 12.0));
    });
}

QImage open_icon()
{
    // draw_open_folder is passed as the drawing callback, so it gets the same canvas and default
    // pen as the lambdas.
    return icon(draw_open_folder);
}

QImage save_icon()
{
    return icon([](QPainter& p) {
        // Floppy disk: body, shutter and label.
        p.drawPolygon(QPolygonF({QPointF(2.5, 2.5), QPointF(11.5, 2.5), QPointF(13.5, 4.5),
                                 QPointF(13.5, 13.5), QPointF(2.5, 13.5)}));
        p.drawRect(QRectF(5.0, 2.5, 5.0, 3.5));
        p.drawRect(QRectF(4.5, 9.0, 7.0, 4.5));
    });
}

QImage settings_icon()
{
    return icon([](QPainter& p) {
        // Gear: eight teeth round a ring.
        const QPointF centre(8.0, 8.0);
        // Flat caps end each tooth square at exactly radius 4.5 and 7. The eight teeth are 45
        // degrees apart.
        p.setPen(QPen(icon_color, 2.0, Qt::SolidLine, Qt::FlatCap));
        for (int i = 0; i < 8; ++i) {
            const double a = i * pi / 4.0;
            const QPointF dir(std::cos(a), std::sin(a));
            p.drawLine(centre + dir * 4.5, centre + dir * 7.0);
        }
        p.setPen(QPen(icon_color, 1.5));
        p.drawEllipse(centre, 4.0, 4.0);
        p.drawEllipse(centre, 1.2, 1.2);
    });
}

QImage info_icon()
{
    return icon([](QPainter& p) {
        p.drawEllipse(QPointF(8.0, 8.0), 6.5, 6.5);
        p.setPen(QPen(icon_color, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8.0, 7.5), QPointF(8.0, 11.5));
        // Under the 2-pixel round-cap pen, a single point renders as a round dot.
        p.drawPoint(QPointF(8.0, 4.8));
    });
}

QImage help_icon()
{
    return icon([](QPainter& p) {
        p.drawEllipse(QPointF(8.0, 8.0), 6.5, 6.5);
        QPainterPath hook;
        hook.moveTo(5.8, 6.3);
        hook.cubicTo(5.8, 3.6, 10.4, 3.6, 10.4, 6.1);
        hook.cubicTo(10.4, 7.6, 8.0, 7.8, 8.0, 9.6);
        p.drawPath(hook);
        p.setPen(QPen(icon_color, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawPoint(QPointF(8.0, 11.8));
    });
}

QImage refresh_icon()
{
    return icon([](QPainter& p) {
        // QPainter arc angles are in sixteenths of a degree. The arc starts at 100 degrees and
        // sweeps 290, leaving a 70-degree gap where the arrowhead goes.
        p.drawArc(QRectF(2.5, 2.5, 11.0, 11.0), 100 * 16, 290 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(icon_color);
        p.drawPolygon(QPolygonF({QPointF(7.2, 0.6), QPointF(10.4, 2.8), QPointF(7.2, 5.0)}));
    });
}

QImage search_icon()
{
    return icon([](QPainter& p) {
        p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
        p.setPen(QPen(icon_color, 2.2, Qt::SolidLine, Qt::RoundCap));
        // The handle starts at (10, 10), near the lens's lower right rim, and uses a thicker 2.2
        // pen.
        p.drawLine(QPointF(10.0, 10.0), QPointF(13.8, 13.8));
    });
}

} // namespace

int main(int argc, char** argv)
{
    // A wrong argument count exits with 2, kept apart from 1, which main returns when writing
    // fails.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // The relative names passed to write below are placed under the folder given on the command
    // line.
    image_writer out(QString::fromLocal8Bit(argv[1]), QStringLiteral("/"));

    // Push-button frames by style name.
    out.write("gui/button/dark_normal.png",
              button_frame({border_color, QColor(74, 74, 74), QColor(40, 40, 40), QColor(56, 56, 56)}));
    out.write("gui/button/dark_pressed.png",
              button_frame({border_color, QColor(26, 26, 26), QColor(58, 58, 58), QColor(40, 40, 40)}));
    out.write("gui/button/header_normal.png",
              button_frame({QColor(72, 72, 72), QColor(60, 60, 60), QColor(30, 30, 30), QColor(44, 44, 44)}));
    out.write("gui/button/header_pressed.png",
              button_frame({border_color, QColor(18, 18, 18), QColor(48, 48, 48), QColor(30, 30, 30)}));
    // A blank button shows no frame at all; pressed, it only darkens a little.
    out.write("gui/button/blank_normal.png", blank(9, 9));
    // The outline is transparent and the other parts are translucent black, so the pressed frame
    // only darkens what lies beneath it.
    out.write("gui/button/blank_pressed.png",
              button_frame({Qt::transparent, QColor(0, 0, 0, 50), QColor(0, 0, 0, 30), QColor(0, 0, 0, 40)}));

    out.write("gui/panel/border.png", panel_frame(true));
    out.write("gui/panel/border_topless.png", panel_frame(false));

    out.write("gui/radio/unchecked.png", radio_indicator(true, false));
    out.write("gui/radio/checked.png", radio_indicator(true, true));
    out.write("gui/radio/disabled_unchecked.png", radio_indicator(false, false));
    out.write("gui/radio/disabled_checked.png", radio_indicator(false, true));

    out.write("gui/checkbox/unchecked.png", checkbox_indicator(true, false));
    out.write("gui/checkbox/checked.png", checkbox_indicator(true, true));
    out.write("gui/checkbox/disabled_unchecked.png", checkbox_indicator(false, false));
    out.write("gui/checkbox/disabled_checked.png", checkbox_indicator(false, true));
    out.write("gui/checkbox/icon_arrow_up_2.png", chevron(16, true, text_color, 2.0));
    out.write("gui/checkbox/icon_arrow_down_2.png", chevron(16, false, text_color, 2.0));
    out.write("gui/checkbox/icon_check.png", check_mark(16, text_color));

    out.write("gui/combobox/arrow.png",
              filled_triangle(24, 24, QPolygonF({QPointF(6.5, 9.0), QPointF(17.5, 9.0), QPointF(12.0, 15.5)}),
                              text_color));

    out.write("gui/fader/groove_horizontal.png", fader_groove(true));
    out.write("gui/fader/groove_vertical.png", fader_groove(false));
    out.write("gui/fader/handle_horizontal.png", fader_handle(true));
    out.write("gui/fader/handle_vertical.png", fader_handle(false));
    out.write("gui/poti/knob.png", poti_knob());
    out.write("gui/poti/scale.png", poti_scale());
    out.write("gui/color_cone.png", colour_cone());
    out.write("gui/graphicsview/background_dark.png", view_background_dark());
    out.write("gui/graphicsview/background_checker.png", view_background_checker());
    out.write("gui/fold_open.png", fold_marker(true));
    out.write("gui/fold_closed.png", fold_marker(false));
    out.write("gui/icon_arrow_up.png", arrow(16, true, text_color));
    out.write("gui/icon_arrow_down.png", arrow(16, false, text_color));
    out.write("gui/ball.png", ball());
    out.write("gui/histogram_background.png", histogram_background());
    out.write("gui/warning_yellow.png", warning_sign());
    out.write("gui/icon_trash.png", trash_icon());

    out.write("led/led_green.png", led(QColor(40, 200, 60), true));
    out.write("led/led_orange.png", led(QColor(240, 140, 20), true));
    out.write("led/led_red.png", led(QColor(220, 40, 30), true));
    // Any colour would do here, since an unlit led ignores it.
    out.write("led/led_off.png", led(QColor(), false));

    const QString small = QStringLiteral("icons_for_small_Buttons_23x22or27x27/");
    out.write(small + "add.png", plus_icon());
    out.write(small + "remove.png", minus_icon());
    out.write(small + "close.png", close_icon());
    out.write(small + "open.png", open_icon());
    out.write(small + "save.png", save_icon());
    out.write(small + "settings.png", settings_icon());
    out.write(small + "info.png", info_icon());
    out.write(small + "help.png", help_icon());
    out.write(small + "refresh.png", refresh_icon());
    out.write(small + "search.png", search_icon());

    // The process fails if the collection file cannot be written or if out.ok() returns false.
    // Because of short-circuiting, ok() is only asked after write_collection succeeds.
    if (!out.write_collection("toolkit_images.qrc") || !out.ok())
        return 1;
    return 0;
}
