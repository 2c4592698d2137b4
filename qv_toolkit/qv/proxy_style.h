#pragma once

#include <QProxyStyle>

namespace qv {

// Application style: configurable tool-tip delays, and a left click on a
// slider groove jumps straight to the click position.
class proxy_style : public QProxyStyle
{
    Q_OBJECT

public:
    proxy_style();
    ~proxy_style() override;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* return_data = nullptr) const override;

    int tooltip_delay = 0;
    int tooltip_cooldown = 0;

public slots:
    void set_tooltip_delay(int delay);
    void set_tooltip_cooldown(int delay);
};

} // namespace qv
