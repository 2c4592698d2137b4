/*
 * Builds the dark button's style sheet from text pieces with numbered place markers, recolours
 * each icon once per load into three images, and draws the one matching the button's state over
 * the style-sheet frame. Every setter stores its value and then either rebuilds the sheet through
 * update_style_sheet or swaps custom_paint_ex, the icon drawing that paintEvent runs after the
 * base painting and before custom_paint. The checked and pressed icons fall back to the plain icon
 * outside their state. Mouse handlers add check-on-press, unchecking inside an exclusive group and
 * hooks for release, move and drop.
 */
#include "qv/button_dark.h"

#include "qv/assert.h"

#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qv {

namespace {

// The block stays open so the constructor can append padding before the tail closes it; %1 takes
// the style name, %2 the alignment and %3 the extra rules of update_style_sheet.
const QString dark_base_sheet_head =
    "QPushButton{color:rgb(198,213,210);border-style:none;border-width:3px;border-image:url(:/gui/button/"
    "%1_normal.png) 3 stretch;text-align:%2;%3;background:transparent;";
const QString dark_base_sheet_tail =
    "}QPushButton::hover{color:#f0f0f0;}QToolTip{border:1px solid rgb(99,99,99);background-image:none;"
    "background-color:rgb(47,47,47);}";

// Counts distinct marker numbers, not occurrences: a sheet with %1 twice and %2 and %3 once yields
// 3.
int marker_count(const QString& text)
{
    static const QRegularExpression marker("%([0-9]{1,2})");
    QSet<QString> seen;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        seen.insert(it.next().captured(1));
    return seen.size();
}

// QString::arg() warns about every missing place marker; the sheets of the
// subclasses have none, and there the values are simply not used.
QString fill_style_and_alignment(const QString& sheet, const QString& style, const QString& alignment)
{
    switch (marker_count(sheet)) {
    case 0:
        return sheet;
    case 1:
        return sheet.arg(style);
    default:
        return sheet.arg(style, alignment);
    }
}

// Fills the lowest marker left after the style and alignment pass, which in the base sheet is %3.
QString fill_lowest(const QString& sheet, const QString& value)
{
    return marker_count(sheet) == 0 ? sheet : sheet.arg(value);
}

std::uint8_t clamp_channel(int value)
{
    // Keeps shifted channels in range, e.g. 250 + 20 gives 255 and 10 - 30 gives 0.
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

const bool button_dark::default_padding = true;

// --- img_highlighter --------------------------------------------------------

button_dark::img_highlighter::img_highlighter() = default;

// Each pointer is null or owned by this slot.
button_dark::img_highlighter::~img_highlighter()
{
    delete normal;
    delete highlighted;
    delete disabled;
}

void button_dark::img_highlighter::load()
{
    // Tinting walks the data as 32-bit ARGB; indexed, grey or 16-bit files
    // are converted first so every file is read the same way.
    const QImage loaded = QImage(path).convertToFormat(QImage::Format_ARGB32);
    // An unreadable path gives null images; they still replace the old ones and width becomes 0.
    delete normal;
    delete highlighted;
    delete disabled;
    // The copies share their data until tint() writes to one of them.
    normal = new QImage(loaded);
    highlighted = new QImage(loaded);
    disabled = new QImage(loaded);
    tint(normal, highlighted, disabled);
    // fit_width_to_icon reads this width.
    width = normal->width();
}

// Tints the current path again with the colours and mode now set; without a path nothing changes.
void button_dark::img_highlighter::reload()
{
    if (!path.isEmpty())
        load();
}

void button_dark::img_highlighter::tint(QImage*& normal_image, QImage*& highlighted_image, QImage*& disabled_image)
{
    // Rewrites every pixel in place through its 32-bit ARGB scanlines; a missing or null image is
    // skipped.
    auto for_each_pixel = [](QImage* image, auto&& change) {
        if (!image || image->isNull())
            return;
        for (int y = 0; y < image->height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
            for (int x = 0; x < image->width(); ++x)
                line[x] = change(line[x]);
        }
    };
    // Alpha 255 becomes 127.
    auto halve_alpha = [](QRgb p) { return qRgba(qRed(p), qGreen(p), qBlue(p), qAlpha(p) >> 1); };

    // Absolute mode recolours the normal image too; relative mode leaves it as loaded.
    if (!relative) {
        const pixel_argb n = normal_color;
        const pixel_argb h = highlight_color;
        for_each_pixel(normal_image, [n](QRgb p) { return qRgba(n.r, n.g, n.b, qAlpha(p)); });
        for_each_pixel(highlighted_image, [h](QRgb p) { return qRgba(h.r, h.g, h.b, qAlpha(p)); });
        for_each_pixel(disabled_image, [n](QRgb p) { return qRgba(n.r, n.g, n.b, qAlpha(p) >> 1); });
        return;
    }

    // The reference is the icon's pixel closest to normal_color; the first
    // of equally close pixels wins, and an exact match ends the search.
    int ref_r = 0, ref_g = 0, ref_b = 0;
    if (normal_image && !normal_image->isNull()) {
        // 765 is three channels times 255, the largest possible distance; a pixel must be strictly
        // closer, so if none is, the reference stays black, as it does for an empty image. Alpha
        // is ignored, so transparent pixels compete too.
        int best = 765;
        // The break below ends only the row, so this check stops the rows once an exact match was
        // found.
        for (int y = 0; y < normal_image->height() && best > 0; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(normal_image->constScanLine(y));
            for (int x = 0; x < normal_image->width(); ++x) {
                const QRgb p = line[x];
                const int distance = std::abs(qRed(p) - normal_color.r) + std::abs(qGreen(p) - normal_color.g)
                                     + std::abs(qBlue(p) - normal_color.b);
                if (distance < best) {
                    best = distance;
                    ref_r = qRed(p);
                    ref_g = qGreen(p);
                    ref_b = qBlue(p);
                    if (best == 0)
                        break;
                }
            }
        }
    }
    // E.g. normal_color (100,100,100), closest pixel (90,100,110), highlight_color (200,200,200):
    // the shift is (110,100,90), so that pixel becomes (200,200,200) and brighter ones clamp at
    // 255.
    const int dr = highlight_color.r - ref_r;
    const int dg = highlight_color.g - ref_g;
    const int db = highlight_color.b - ref_b;
    for_each_pixel(highlighted_image, [dr, dg, db](QRgb p) {
        return qRgba(clamp_channel(qRed(p) + dr), clamp_channel(qGreen(p) + dg), clamp_channel(qBlue(p) + db),
                     qAlpha(p));
    });
    // The disabled image keeps the icon's own colours at half opacity.
    for_each_pixel(disabled_image, halve_alpha);
}

std::function<void(QPainter&, QPushButton*)> button_dark::img_highlighter::get_custom_paint_ex(int x, int y)
{
    return [this, x, y](QPainter& painter, QPushButton* button) {
        // Until load() has run, nothing is drawn.
        if (!normal || !highlighted || !disabled)
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);

        // QV_ASSERT throws its text if the button is not a button_dark.
        auto* bd = qobject_cast<button_dark*>(button);
        QV_ASSERT(bd);

        const bool checked = bd->isCheckable() && bd->isChecked();
        const QImage* image = normal;
        // Disabled wins over hover and the checked highlight; otherwise the normal image is drawn.
        if (bd->testAttribute(Qt::WA_Disabled))
            image = disabled;
        else if (bd->testAttribute(Qt::WA_UnderMouse) || (bd->highlight_when_checked && checked))
            image = highlighted;

        const int w = bd->width();
        const int h = bd->height();
        if (!bd->scale_icon) {
            // Centring uses the normal image's size for every state, e.g. button width 40 and icon
            // width 24 give x = 8.
            const int px = x == -1 ? (w - normal->width()) / 2 : x;
            const int py = y == -1 ? (h - normal->height()) / 2 : y;
            painter.drawImage(QPoint(px, py), *image);
        } else {
            QRect target(0, 0, w, h);
            // The height follows the button's proportions, not the icon's: w 40, h 20 and width 16
            // give height round(16 / 40 * 20) = 8 and the rect (12, 6, 16, 8).
            if (bd->scaled_icon_width > 0 && w > 0) {
                const int target_width = bd->scaled_icon_width;
                const int target_height =
                    static_cast<int>(std::lround(float(target_width) / float(w) * float(h)));
                target = QRect(w / 2 - target_width / 2, h / 2 - target_height / 2, target_width, target_height);
            }
            painter.drawImage(target, *image);
        }

        // Drawn after the image, so the frame lies over it.
        if (bd->frame_when_checked && checked) {
            painter.setPen(QPen(QColor(129, 136, 133), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRect(0, 0, w, h));
        }
    };
}

// --- button_dark ------------------------------------------------------------

button_dark::button_dark(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    base_sheet = dark_base_sheet_head;
    // Lands inside the still open QPushButton block.
    if (default_padding)
        base_sheet += "padding: 0.25em 1em;";
    base_sheet += dark_base_sheet_tail;
    setFocusPolicy(Qt::NoFocus);
    // Builds and applies the first sheet at once.
    set_style_name(default_style_name);
}

button_dark::button_dark(QWidget* parent) : button_dark(QString(), parent) {}

button_dark::~button_dark() = default;

void button_dark::update_style_sheet()
{
    QString sheet = base_sheet;
    // Both extra blocks carry %1, so the style name reaches their border images as well.
    if (checked_border_image)
        sheet += checked_sheet;
    if (pressed_border_image)
        sheet += pressed_sheet;
    sheet = fill_style_and_alignment(sheet, style_name, text_alignment);

    QString extra;
    // Both markers take the same value: 6 gives "padding-left: 6px; padding-right: 6px;".
    if (padding != 0)
        extra += padding_rule.arg(padding);
    if (text_color_set) {
        extra += QString("color:rgba(%1,%2,%3,%4);")
                     .arg(text_color.r)
                     .arg(text_color.g)
                     .arg(text_color.b)
                     .arg(text_color.a);
        // The disabled text keeps the chosen colour at half opacity.
        sheet += disabled_color_sheet.arg(text_color.r).arg(text_color.g).arg(text_color.b);
    } else {
        sheet += disabled_sheet;
    }
    // Only sheets with a marker left take the extra rules; sheets without markers drop padding and
    // text colour.
    setStyleSheet(fill_lowest(sheet, extra));
}

void button_dark::set_style_name(const QString& name)
{
    style_name = name;
    update_style_sheet();
}

void button_dark::set_text_alignment(const QString& alignment)
{
    text_alignment = alignment;
    update_style_sheet();
}

// All four flags are replaced; the two border-image flags act through the rebuilt sheet, the other
// two at paint time.
void button_dark::set_options(bool frame_when_checked, bool checked_border_image, bool highlight_when_checked,
                              bool pressed_border_image)
{
    this->frame_when_checked = frame_when_checked;
    this->checked_border_image = checked_border_image;
    this->highlight_when_checked = highlight_when_checked;
    this->pressed_border_image = pressed_border_image;
    update_style_sheet();
}

void button_dark::set_padding(int px)
{
    padding = px;
    update_style_sheet();
}

void button_dark::set_text_color(const pixel_argb& color)
{
    text_color = color;
    text_color_set = true;
    update_style_sheet();
}

void button_dark::clear_text_color()
{
    text_color_set = false;
    update_style_sheet();
}

// The ordinary release path resets it only after custom_release and the base release ran, so their
// handlers can still read the press's modifiers.
int button_dark::pressed_modifiers() const
{
    return last_press_modifiers;
}

void button_dark::fit_width_to_icon(int left, int right)
{
    // Uses only the plain icon's width, 0 before it loads: margins 4 and 4 around a 24 pixel icon
    // give 32.
    setFixedWidth(left + icon.width + right);
}

void button_dark::set_slot_icon(img_highlighter& slot, const QString& path, const pixel_argb& highlight_color,
                                const pixel_argb& normal_color)
{
    // Set first so that load or reload below tint with the new colours.
    slot.normal_color = normal_color;
    slot.highlight_color = highlight_color;
    if (!path.isEmpty() && QFile::exists(path)) {
        slot.path = path;
        slot.load();
    } else {
        // An icon loaded before still takes the new colours.
        slot.reload();
        // The warning also appears for an empty path; the slot keeps its old path.
        qWarning("Can't open icon: '%s'.", path.toUtf8().constData());
    }
}

void button_dark::set_state_icon(img_highlighter& slot, const QString& path, int x, int y,
                                 const pixel_argb& highlight_color, const pixel_argb& normal_color,
                                 bool (*in_state)(const QPushButton*))
{
    set_slot_icon(slot, path, highlight_color, normal_color);
    // Both drawings capture slots that are members of this button, so they live as long as it
    // does.
    auto own = slot.get_custom_paint_ex(x, y);
    auto plain = icon.get_custom_paint_ex(x, y);
    // Replaces custom_paint_ex, so only the state icon set last is drawn; the plain icon uses the
    // same x and y.
    custom_paint_ex = [own, plain, in_state](QPainter& painter, QPushButton* button) {
        if (in_state(button))
            own(painter, button);
        else
            plain(painter, button);
    };
    update();
}

void button_dark::set_icon(const QString& path, int x, int y, const pixel_argb& highlight_color,
                           const pixel_argb& normal_color)
{
    set_slot_icon(icon, path, highlight_color, normal_color);
    // Drops any checked or pressed icon drawing installed before.
    custom_paint_ex = icon.get_custom_paint_ex(x, y);
    update();
}

void button_dark::set_icon_relative(const QString& path, int x, int y, const pixel_argb& highlight_color,
                                    const pixel_argb& normal_color)
{
    // Nothing in these setters clears relative, so later calls on this slot stay relative.
    icon.relative = true;
    icon.reload();
    set_icon(path, x, y, highlight_color, normal_color);
}

void button_dark::set_checked_icon(const QString& path, int x, int y, const pixel_argb& highlight_color,
                                   const pixel_argb& normal_color)
{
    // The checked icon marks the state, so the checked frame image goes
    // with the next rebuild of the sheet.
    checked_border_image = false;
    // The captureless lambda converts to the plain function pointer set_state_icon takes.
    set_state_icon(checked_icon, path, x, y, highlight_color, normal_color,
                   [](const QPushButton* button) { return button->isChecked(); });
}

void button_dark::set_checked_icon_relative(const QString& path, int x, int y, const pixel_argb& highlight_color,
                                            const pixel_argb& normal_color)
{
    checked_icon.relative = true;
    checked_icon.reload();
    set_checked_icon(path, x, y, highlight_color, normal_color);
}

void button_dark::set_pressed_icon(const QString& path, int x, int y, const pixel_argb& highlight_color,
                                   const pixel_argb& normal_color)
{
    // Tests the down state instead of checked.
    set_state_icon(pressed_icon, path, x, y, highlight_color, normal_color,
                   [](const QPushButton* button) { return button->isDown(); });
}

void button_dark::set_pressed_icon_relative(const QString& path, int x, int y, const pixel_argb& highlight_color,
                                            const pixel_argb& normal_color)
{
    pressed_icon.relative = true;
    pressed_icon.reload();
    set_pressed_icon(path, x, y, highlight_color, normal_color);
}

void button_dark::mousePressEvent(QMouseEvent* e)
{
    // Recorded before the check-on-press branch, so that path keeps the modifiers too.
    last_press_modifiers = int(e->modifiers());
    if (isCheckable() && check_on_press && (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)) {
        // Checked at once, without the button going down.
        if (e->button() == Qt::LeftButton)
            setChecked(true);
        else
            setChecked(!isChecked());
        // Skipping the base press means no pressed signal and no down state.
        return;
    }
    QPushButton::mousePressEvent(e);
}

void button_dark::mouseReleaseEvent(QMouseEvent* e)
{
    QButtonGroup* g = group();
    // The checked test also requires the group to report this button, so a button checked outside
    // the group's view takes the ordinary path.
    if (g && g->exclusive() && uncheck_exclusive && g->checkedButton() == this && isChecked()) {
        // An exclusive group never lets its checked button go; lift that for
        // this one release so a click can leave the group with none checked.
        g->setExclusive(false);
        QPushButton::mouseReleaseEvent(e);
        // Follows the base release, so the button ends unchecked whatever that release did.
        setChecked(false);
        g->setExclusive(true);
        // Here the hook runs after the base release and the modifiers are not reset.
        if (custom_release)
            custom_release(e);
        return;
    }
    // With check_on_press a left release clears the check the left press set, so the left button
    // checks only while held; a right toggle survives its release.
    if (isCheckable() && isChecked() && check_on_press && e->button() == Qt::LeftButton)
        setChecked(false);
    if (custom_release)
        custom_release(e);
    QPushButton::mouseReleaseEvent(e);
    last_press_modifiers = 0;
}

void button_dark::mouseMoveEvent(QMouseEvent* e)
{
    // The hook sees the move before the base handling.
    if (custom_move)
        custom_move(e);
    QPushButton::mouseMoveEvent(e);
}

void button_dark::paintEvent(QPaintEvent* e)
{
    // With paint_base false the style-sheet frame and text are not drawn, only the hooks below.
    if (paint_base)
        QPushButton::paintEvent(e);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The icon drawing comes first so custom_paint can draw over it.
    if (custom_paint_ex)
        custom_paint_ex(painter, this);
    if (custom_paint)
        custom_paint(painter);
}

void button_dark::dragEnterEvent(QDragEnterEvent* e)
{
    // Drops still need to be enabled by the owner.
    e->acceptProposedAction();
}

void button_dark::dropEvent(QDropEvent* e)
{
    if (custom_drop)
        custom_drop(e);
    else
        QWidget::dropEvent(e);
}

} // namespace qv
