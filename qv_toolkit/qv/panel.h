#pragma once

#include <QWidget>

class QLayout;

namespace qv {

// Puts a caller's layout inside a 3-pixel frame drawn by stretching one of
// the toolkit's panel border images (":/gui/panel/border<suffix>.png").
class panel : public QWidget
{
    Q_OBJECT

public:
    panel(QLayout* layout, const QString& suffix = QString(), QWidget* parent = nullptr);
    ~panel() override;
};

} // namespace qv
