// Draws the application's own images (button icons, header, logos, drop-zone
// hints) and writes them, together with the resource collection file that
// lists them, into the folder given on the command line.
//
//   draw_app_images <resources/app/images>
//
// The PNGs are committed; run this again (target regenerate_app_images) after
// changing a drawing. Everything is drawn from paths, lettering included (a
// small stroke alphabet below), never from fonts, so the output does not
// depend on what is installed.

#include "image_writer.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;

// Icons carry their shape in the alpha channel only: the dark buttons tint
// every pixel, so the colour here is just a light placeholder.
const QColor glyph_color(240, 240, 240);
const QColor text_color(198, 213, 210);
const QColor border_color(99, 99, 99);
const QColor accent_color(129, 136, 133);

// --- lettering ------------------------------------------------------------------

// Capital letters as strokes on a grid six units high. Only the letters the
// images use are defined.
struct glyph {
    double width;
    std::vector<std::vector<QPointF>> strokes;
    bool round = false; // the letter O: an ellipse over the whole cell
};

const QHash<QChar, glyph>& alphabet()
{
    static const QHash<QChar, glyph> letters = {
        {'A', {4.4, {{{0, 6}, {2.2, 0}, {4.4, 6}}, {{0.75, 4}, {3.65, 4}}}}},
        {'B', {4, {{{0, 0}, {0, 6}}, {{0, 0}, {2.9, 0}, {3.8, 0.8}, {3.8, 2.2}, {2.9, 3}, {0, 3}},
                   {{2.9, 3}, {4, 3.8}, {4, 5.2}, {3.1, 6}, {0, 6}}}}},
        {'D', {4, {{{0, 0}, {0, 6}, {2.4, 6}, {4, 4.5}, {4, 1.5}, {2.4, 0}, {0, 0}}}}},
        {'E', {3.6, {{{3.6, 0}, {0, 0}, {0, 6}, {3.6, 6}}, {{0, 3}, {3, 3}}}}},
        {'G', {4.2, {{{4.2, 1.1}, {3.2, 0}, {1.1, 0}, {0, 1.1}, {0, 4.9}, {1.1, 6}, {3.1, 6}, {4.2, 4.9}, {4.2, 3.3},
                     {2.5, 3.3}}}}},
        {'H', {4, {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}}}},
        {'I', {0, {{{0, 0}, {0, 6}}}}},
        {'L', {3.4, {{{0, 0}, {0, 6}, {3.4, 6}}}}},
        {'M', {5, {{{0, 6}, {0, 0}, {2.5, 3.6}, {5, 0}, {5, 6}}}}},
        {'N', {4, {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}}},
        {'O', {4.4, {}, true}},
        {'P', {3.9, {{{0, 6}, {0, 0}, {2.9, 0}, {3.9, 0.9}, {3.9, 2.3}, {2.9, 3.2}, {0, 3.2}}}}},
        {'R', {3.9, {{{0, 6}, {0, 0}, {2.9, 0}, {3.9, 0.9}, {3.9, 2.3}, {2.9, 3.2}, {0, 3.2}}, {{2.1, 3.2}, {3.9, 6}}}}},
        {'S', {3.9, {{{3.9, 1}, {2.9, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 3}, {2.9, 3}, {3.9, 4}, {3.9, 5}, {2.9, 6}, {1, 6},
                     {0, 5}}}}},
        {'T', {4, {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}}},
    };
    return letters;
}

constexpr double letter_gap = 1.6;
constexpr double word_gap = 3.2;

double text_width(const QString& text)
{
    double width = 0;
    for (int i = 0; i < text.size(); ++i) {
        width += text[i] == ' ' ? word_gap : alphabet().value(text[i]).width;
        if (i + 1 < text.size())
            width += letter_gap;
    }
    return width;
}

// The text as one path, its cell `unit` pixels per grid step, top left at
// origin.
QPainterPath text_path(const QString& text, const QPointF& origin, double unit)
{
    QPainterPath path;
    double x = 0;
    for (const QChar c : text) {
        if (c == ' ') {
            x += word_gap + letter_gap;
            continue;
        }
        const glyph& g = alphabet()[c];
        if (g.round)
            path.addEllipse(QRectF(origin + QPointF(x * unit, 0), QSizeF(g.width * unit, 6 * unit)));
        for (const auto& stroke : g.strokes) {
            path.moveTo(origin + QPointF((x + stroke.front().x()) * unit, stroke.front().y() * unit));
            for (size_t i = 1; i < stroke.size(); ++i)
                path.lineTo(origin + QPointF((x + stroke[i].x()) * unit, stroke[i].y() * unit));
        }
        x += g.width + letter_gap;
    }
    return path;
}

// Draws the text centred on centre_x with its top at y.
void draw_text(QPainter& p, const QString& text, double centre_x, double y, double unit, const QColor& color,
               double pen_width)
{
    const double width = text_width(text) * unit;
    p.setPen(QPen(color, pen_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(text_path(text, QPointF(centre_x - width / 2.0, y), unit));
}

// --- icons -----------------------------------------------------------------------

QImage icon(int size, qreal pen_width, const std::function<void(QPainter&)>& draw)
{
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(glyph_color, pen_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p);
    return image;
}

QImage settings_icon()
{
    return icon(16, 1.5, [](QPainter& p) {
        // Three sliders.
        for (int i = 0; i < 3; ++i) {
            const double y = 3.5 + i * 4.5;
            p.drawLine(QPointF(2.0, y), QPointF(14.0, y));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(glyph_color);
        p.drawEllipse(QPointF(10.5, 3.5), 2.0, 2.0);
        p.drawEllipse(QPointF(5.0, 8.0), 2.0, 2.0);
        p.drawEllipse(QPointF(9.0, 12.5), 2.0, 2.0);
    });
}

QImage about_icon()
{
    return icon(16, 1.5, [](QPainter& p) {
        p.drawEllipse(QPointF(8.0, 8.0), 6.5, 6.5);
        p.setPen(QPen(glyph_color, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8.0, 7.5), QPointF(8.0, 11.5));
        p.drawPoint(QPointF(8.0, 4.7));
    });
}

QImage help_icon()
{
    return icon(16, 1.6, [](QPainter& p) {
        QPainterPath hook;
        hook.moveTo(4.6, 5.4);
        hook.cubicTo(4.6, 1.4, 11.6, 1.4, 11.6, 5.2);
        hook.cubicTo(11.6, 7.6, 8.0, 7.9, 8.0, 10.4);
        p.drawPath(hook);
        p.setPen(QPen(glyph_color, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPoint(QPointF(8.0, 13.6));
    });
}

// A clock face with its hands, the shape of the fix button.
void clock(QPainter& p, const QPointF& centre, double radius, double pen_width)
{
    p.setPen(QPen(glyph_color, pen_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawEllipse(centre, radius, radius);
    for (int i = 0; i < 12; i += 3) {
        const double a = i * pi / 6.0;
        const QPointF dir(std::sin(a), -std::cos(a));
        p.drawLine(centre + dir * (radius * 0.72), centre + dir * (radius * 0.86));
    }
    p.drawLine(centre, centre + QPointF(0, -radius * 0.6));
    p.drawLine(centre, centre + QPointF(radius * 0.42, radius * 0.2));
}

QImage fix_time_icon()
{
    QImage image = blank(36, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    clock(p, QPointF(15.0, 16.0), 12.0, 2.2);
    // A tick over the lower right of the face: the times get written.
    p.setPen(QPen(glyph_color, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(22.5, 22.0), QPointF(26.5, 27.0), QPointF(34.0, 16.5)}));
    return image;
}

QImage undo_arrow(int size, double scale, double pen_width)
{
    return icon(size, pen_width * scale, [scale](QPainter& p) {
        QPainterPath bend;
        bend.moveTo(QPointF(4.0, 6.5) * scale);
        bend.lineTo(QPointF(10.0, 6.5) * scale);
        bend.cubicTo(QPointF(14.2, 6.5) * scale, QPointF(14.2, 13.5) * scale, QPointF(10.0, 13.5) * scale);
        bend.lineTo(QPointF(6.0, 13.5) * scale);
        p.drawPath(bend);
        p.setPen(Qt::NoPen);
        p.setBrush(glyph_color);
        p.drawPolygon(QPolygonF({QPointF(1.2, 6.5) * scale, QPointF(6.0, 2.4) * scale, QPointF(6.0, 10.6) * scale}));
    });
}

QImage open_icon()
{
    return icon(16, 1.5, draw_open_folder);
}

QImage dropdown_arrow()
{
    QImage image = blank(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(text_color);
    p.drawPolygon(QPolygonF({QPointF(4.0, 6.0), QPointF(12.0, 6.0), QPointF(8.0, 11.0)}));
    return image;
}

QImage dropdown()
{
    QImage image = blank(9, 9);
    QPainter p(&image);
    p.setPen(border_color);
    p.setBrush(QColor(36, 36, 36));
    p.drawRect(QRectF(0.5, 0.5, 8.0, 8.0));
    return image;
}

// --- header and logos ------------------------------------------------------------

// A strip that repeats sideways: a dark gradient with a thin light edge on
// top and a black one at the bottom.
QImage header_strip(int height, const QColor& top, const QColor& bottom)
{
    QImage image(16, height, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0.0, top);
    fill.setColorAt(1.0, bottom);
    p.fillRect(image.rect(), fill);
    p.fillRect(QRect(0, 0, 16, 1), QColor(80, 80, 80));
    p.fillRect(QRect(0, height - 1, 16, 1), QColor(0, 0, 0));
    return image;
}

QImage logo(int width, int height)
{
    QImage image = blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = height * 0.36;
    const QPointF centre(height * 0.5, height * 0.5);
    // A dial with a quarter of it lit: time being moved on.
    QRadialGradient face(centre, radius);
    face.setColorAt(0.0, QColor(70, 78, 76));
    face.setColorAt(1.0, QColor(40, 44, 43));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawEllipse(centre, radius, radius);
    QPainterPath sweep;
    sweep.moveTo(centre);
    sweep.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 90, -90);
    sweep.closeSubpath();
    p.setBrush(QColor(91, 110, 104));
    p.drawPath(sweep);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(text_color, height / 24.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawEllipse(centre, radius, radius);
    p.drawLine(centre, centre + QPointF(0, -radius * 0.7));
    p.drawLine(centre, centre + QPointF(radius * 0.55, 0));

    const double unit = height / 14.0;
    const double text_left = height * 1.05;
    const double text_right = width - height * 0.15;
    draw_text(p, QStringLiteral("HORALTO"), (text_left + text_right) / 2.0, (height - 6 * unit) / 2.0, unit,
              text_color, height / 16.0);
    return image;
}

// The drop-zone hint: a dashed tray with an arrow dropping into it and the
// caption below, in the language of the interface.
QImage drop_hint(const QString& caption)
{
    const int width = 280;
    const int height = 120;
    QImage image = blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QPen dashed(border_color, 2.0, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin);
    dashed.setDashPattern({3.0, 2.5});
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 1.5, width - 3.0, height - 3.0), 10, 10);

    const double cx = width / 2.0;
    p.setPen(QPen(accent_color, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(cx - 26, 50), QPointF(cx - 26, 64), QPointF(cx + 26, 64), QPointF(cx + 26, 50)}));
    p.drawLine(QPointF(cx, 16), QPointF(cx, 52));
    p.drawPolyline(QPolygonF({QPointF(cx - 10, 42), QPointF(cx, 53), QPointF(cx + 10, 42)}));

    draw_text(p, caption, cx, 84, 2.6, text_color, 1.8);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    image_writer out(QString::fromLocal8Bit(argv[1]), QStringLiteral("/images"));

    out.write("icon_settings.png", settings_icon());
    out.write("icon_about.png", about_icon());
    out.write("icon_help.png", help_icon());
    out.write("icon_fix_time.png", fix_time_icon());
    out.write("icon_undo.png", undo_arrow(32, 2.0, 1.6));
    out.write("icon_open.png", open_icon());
    out.write("icon_undo_small.png", undo_arrow(16, 1.0, 1.6));

    out.write("head_medium_dark_without_shadow.png", header_strip(66, QColor(52, 52, 52), QColor(28, 28, 28)));
    out.write("Head.png", header_strip(97, QColor(56, 56, 56), QColor(24, 24, 24)));
    out.write("logo_small.png", logo(216, 48));
    out.write("logo.png", logo(392, 87));

    out.write("drop_images_here_en.png", drop_hint(QStringLiteral("DROP IMAGES HERE")));
    out.write("drop_images_here_de.png", drop_hint(QStringLiteral("BILDER HIER ABLEGEN")));

    out.write("dropdown.png", dropdown());
    out.write("dropdown_arrow.png", dropdown_arrow());

    if (!out.write_collection("app_images.qrc") || !out.ok())
        return 1;
    return 0;
}
