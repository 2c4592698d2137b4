/*
 * Answers three style hints itself and passes every other one to the base style. The two tool-tip
 * delays start from the application style's values and can be changed through the slots.
 */
#include "qv/proxy_style.h"

#include <QApplication>

namespace qv {

proxy_style::proxy_style()
    : QProxyStyle()
{
    // Start from the platform's delays.
    tooltip_delay = QApplication::style()->styleHint(SH_ToolTip_WakeUpDelay);
    tooltip_cooldown = QApplication::style()->styleHint(SH_ToolTip_FallAsleepDelay);
}

proxy_style::~proxy_style() = default;

int proxy_style::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* return_data) const
{
    switch (hint) {
    case SH_Slider_AbsoluteSetButtons:
        // Naming the left button here makes a left click on the groove move the slider straight to
        // that point.
        return Qt::LeftButton;
    case SH_ToolTip_WakeUpDelay:
        return tooltip_delay;
    case SH_ToolTip_FallAsleepDelay:
        return tooltip_cooldown;
    default:
        return QProxyStyle::styleHint(hint, option, widget, return_data);
    }
}

void proxy_style::set_tooltip_delay(int delay)
{
    tooltip_delay = delay;
}

void proxy_style::set_tooltip_cooldown(int delay)
{
    tooltip_cooldown = delay;
}

} // namespace qv
