/*
 * Builds and applies a whole style sheet in one call. The base rule sets the text spacing, the
 * text colour and a dark tooltip, and one indicator block is then appended according to the
 * arguments. Without a checked_image, an indicator_color other than transparent black gives a
 * filled square, and otherwise the toolkit's resource images are used. A checked_image alone is
 * paired with the toolkit's unchecked images, while both images together replace all four states.
 * Each call replaces any sheet that was set before.
 */
#include "qv/checkbox.h"

namespace qv {

checkbox::checkbox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

checkbox::~checkbox() = default;

void checkbox::set_style(int spacing, const QColor& indicator_color, const QString& checked_image,
                         const QString& unchecked_image, const QColor& text_color)
{
    // Only the red, green and blue of text_color are used; QColor(200,210,220,128) gives
    // color:rgb(200,210,220).
    QString sheet = QStringLiteral("QCheckBox{spacing:%1px;color:rgb(%2,%3,%4);background:transparent;}"
                                   "QToolTip{border:1px solid rgb(99,99,99);background-image:none;background-color:rgb("
                                   "47,47,47);}")
                        .arg(spacing)
                        .arg(text_color.red())
                        .arg(text_color.green())
                        .arg(text_color.blue());

    if (checked_image.isEmpty()) {
        // Only a colour equal to QColor(0,0,0,0) selects the toolkit images; any other colour,
        // even another fully transparent one, selects the square.
        if (indicator_color != QColor(0, 0, 0, 0)) {
            // QString::arg fills the lowest placeholder first, so %2 to %5 take red, green, blue
            // and alpha in turn, each in both rules. The same fill is used for both states. The
            // checked box is 10 pixels inside a 3-pixel white border (16 in all), and the
            // unchecked box is 14 pixels inside a 1-pixel border (also 16), so the indicator keeps
            // its size when toggled.
            sheet += QStringLiteral("QCheckBox::indicator:unchecked{background-color:rgba(%2,%3,%4,%5);border:1px "
                                    "solid rgb(99,99,99);width:14px;height:14px;}"
                                    "QCheckBox::indicator:checked{background-color:rgba(%2,%3,%4,%5);border:3px solid "
                                    "rgb(255,255,255);width:10px;height:10px;}")
                         .arg(indicator_color.red())
                         .arg(indicator_color.green())
                         .arg(indicator_color.blue())
                         .arg(indicator_color.alpha());
        } else {
            sheet += QStringLiteral(
                "QCheckBox::indicator:enabled:unchecked{image:url(:/gui/checkbox/unchecked.png);}"
                "QCheckBox::indicator:enabled:checked{image:url(:/gui/checkbox/checked.png);}"
                "QCheckBox::indicator:!enabled:unchecked{image:url(:/gui/checkbox/disabled_unchecked.png);}"
                "QCheckBox::indicator:!enabled:checked{image:url(:/gui/checkbox/disabled_checked.png);}");
        }
    } else if (unchecked_image.isEmpty()) {
        // The one arg fills every %2, so both the enabled and the disabled checked state show the
        // given image, and the unchecked states keep the toolkit images.
        sheet += QStringLiteral("QCheckBox::indicator:enabled:unchecked{image:url(:/gui/checkbox/unchecked.png);}"
                                "QCheckBox::indicator:enabled:checked{image:url(%2);border:3px solid "
                                "rgb(255,255,255);width:10px;height:10px;}"
                                "QCheckBox::indicator:!enabled:unchecked{image:url(:/gui/checkbox/"
                                "disabled_unchecked.png);}"
                                "QCheckBox::indicator:!enabled:checked{image:url(%2);border:3px solid "
                                "rgb(255,255,255);width:10px;height:10px;}")
                     .arg(checked_image);
    } else {
        // Both paths in one substitution, so a path holding "%3" stays as given.
        sheet += QStringLiteral("QCheckBox::indicator:enabled:unchecked{image:url(%3);border:1px solid "
                                "rgb(99,99,99);width:14px;height:14px;}"
                                "QCheckBox::indicator:enabled:checked{image:url(%2);border:3px solid "
                                "rgb(255,255,255);width:10px;height:10px;}"
                                "QCheckBox::indicator:!enabled:unchecked{image:url(%3);border:1px solid "
                                "rgb(99,99,99);width:14px;height:14px;}"
                                "QCheckBox::indicator:!enabled:checked{image:url(%2);border:3px solid "
                                "rgb(255,255,255);width:10px;height:10px;}")
                     .arg(checked_image, unchecked_image);
    }
    setStyleSheet(sheet);
}

} // namespace qv
