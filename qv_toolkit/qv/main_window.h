#pragma once

#include <QMainWindow>

namespace qv {

// Base of the application's main window.
class main_window : public QMainWindow
{
    Q_OBJECT

public:
    explicit main_window(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~main_window() override;
};

} // namespace qv
