#pragma once

#include <QRadioButton>

namespace qv {

// Radio button with the toolkit's indicator images and dark tool tips.
class radio : public QRadioButton
{
    Q_OBJECT

public:
    explicit radio(QWidget* parent = nullptr);
    ~radio() override;

    int spacing = 4;
};

} // namespace qv
