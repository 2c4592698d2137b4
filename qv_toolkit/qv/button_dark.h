#pragma once

#include "qv/pixel_argb.h"

#include <QPushButton>
#include <QString>

#include <functional>

class QImage;
class QPainter;

namespace qv {

// Push button for dark windows. A style sheet stretches the border images
// ":/gui/button/<style name>_normal.png" (and "_pressed.png" while checked or
// down) around it; an icon is recoloured once per load into a normal, a
// highlighted and a disabled image, and the one matching the state is drawn
// over the frame. Owners may hook painting, release, move and drop.
class button_dark : public QPushButton
{
    Q_OBJECT

public:
    // One icon: its path, the two tint colours and the three tinted images.
    // Absolute mode paints every pixel in one colour and keeps the alpha;
    // relative mode shifts the highlighted image by the distance between the
    // icon's pixel closest to normal_color and highlight_color.
    class img_highlighter
    {
    public:
        img_highlighter();
        ~img_highlighter();
        // Owns its images: a copy would delete them twice.
        img_highlighter(const img_highlighter&) = delete;
        img_highlighter& operator=(const img_highlighter&) = delete;

        // Reads path into three new images, replaces the old ones and tints them.
        void load();
        void reload();
        void tint(QImage*& normal_image, QImage*& highlighted_image, QImage*& disabled_image);
        // Draws this slot's image for the button's state at (x, y); -1 centres
        // that axis. Holds this slot, which must outlive the function.
        std::function<void(QPainter&, QPushButton*)> get_custom_paint_ex(int x, int y);

        pixel_argb normal_color;
        pixel_argb highlight_color;
        QString path;
        QImage* normal = nullptr;
        QImage* highlighted = nullptr;
        QImage* disabled = nullptr;
        int width = 0;
        bool relative = false;
    };

    explicit button_dark(const QString& text, QWidget* parent = nullptr);
    explicit button_dark(QWidget* parent = nullptr);
    ~button_dark() override;

    void set_style_name(const QString& name);
    void set_text_alignment(const QString& alignment);
    void set_options(bool frame_when_checked, bool checked_border_image, bool highlight_when_checked,
                     bool pressed_border_image);
    void set_padding(int px);
    void set_text_color(const pixel_argb& color);
    void clear_text_color();
    int pressed_modifiers() const;
    void fit_width_to_icon(int left, int right);

    void set_icon(const QString& path, int x, int y, const pixel_argb& highlight_color, const pixel_argb& normal_color);
    void set_icon_relative(const QString& path, int x, int y, const pixel_argb& highlight_color,
                           const pixel_argb& normal_color);
    void set_checked_icon(const QString& path, int x, int y, const pixel_argb& highlight_color,
                          const pixel_argb& normal_color);
    void set_checked_icon_relative(const QString& path, int x, int y, const pixel_argb& highlight_color,
                                   const pixel_argb& normal_color);
    void set_pressed_icon(const QString& path, int x, int y, const pixel_argb& highlight_color,
                          const pixel_argb& normal_color);
    void set_pressed_icon_relative(const QString& path, int x, int y, const pixel_argb& highlight_color,
                                   const pixel_argb& normal_color);

    // Adds "padding: 0.25em 1em;" to the base sheet of every new button.
    static const bool default_padding;

    bool uncheck_exclusive = false;
    bool check_on_press = false;
    std::function<void(QPainter&)> custom_paint;
    std::function<void(QPainter&, QPushButton*)> custom_paint_ex;
    std::function<void(QDropEvent*)> custom_drop;
    std::function<void(QMouseEvent*)> custom_release;
    std::function<void(QMouseEvent*)> custom_move;
    bool scale_icon = false;
    int scaled_icon_width = 0;
    bool paint_base = true;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

    // Builds the whole sheet from the pieces and flags below and applies it.
    void update_style_sheet();

    QString base_sheet;
    QString disabled_sheet = "QPushButton::disabled{color:rgba(129,136,133,50%);}";
    QString disabled_color_sheet = "QPushButton::disabled{color:rgba(%1,%2,%3,50%);}";
    QString checked_sheet = "QPushButton::checked{border-style:none;border-width:3px;border-image:url(:/gui/button/"
                            "%1_pressed.png) 3 stretch;}";
    QString pressed_sheet = "QPushButton::pressed{border-style:none;border-width:3px;border-image:url(:/gui/button/"
                            "%1_pressed.png) 3 stretch;}";
    QString padding_rule = "padding-left: %1px; padding-right: %1px;";
    QString default_style_name = "dark";
    QString default_text_alignment = "center";
    QString style_name = "dark";
    QString text_alignment = "center";
    img_highlighter icon;
    img_highlighter checked_icon;
    img_highlighter pressed_icon;
    bool frame_when_checked = false;
    bool highlight_when_checked = true;
    bool checked_border_image = true;
    bool pressed_border_image = true;
    int padding = 0;
    pixel_argb text_color;
    bool text_color_set = false;
    int last_press_modifiers = 0;

private:
    // The colour, path and warning steps shared by the three icon setters.
    void set_slot_icon(img_highlighter& slot, const QString& path, const pixel_argb& highlight_color,
                       const pixel_argb& normal_color);
    // Installs a drawing of slot while in_state holds and of icon otherwise.
    void set_state_icon(img_highlighter& slot, const QString& path, int x, int y, const pixel_argb& highlight_color,
                        const pixel_argb& normal_color, bool (*in_state)(const QPushButton*));
};

} // namespace qv
