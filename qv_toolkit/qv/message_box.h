#pragma once

#include <QMessageBox>

namespace qv {

// Dark modal message box. The static functions build a box, run it and return
// the standard button clicked (Cancel when the box was left without one);
// boxes with custom button texts still answer with the standard button.
class message_box : public QMessageBox
{
public:
    message_box(QMessageBox::Icon icon, const QString& title, const QString& text,
                QMessageBox::StandardButtons buttons = QMessageBox::NoButton, QWidget* parent = nullptr);
    ~message_box() override;

    // Adds the buttons in standard-button order. With NoButton as default the
    // first button with the accept role becomes the default.
    void set_buttons(QMessageBox::StandardButtons buttons,
                     QMessageBox::StandardButton default_button = QMessageBox::NoButton);
    QMessageBox::StandardButton exec_button();

    static QMessageBox::StandardButton show_message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                    const QString& text,
                                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                    QMessageBox::StandardButton default_button = QMessageBox::NoButton);
    static QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                   QMessageBox::StandardButton default_button = QMessageBox::NoButton);
    static QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::StandardButtons(
                                                    QMessageBox::Yes | QMessageBox::No),
                                                QMessageBox::StandardButton default_button = QMessageBox::NoButton);
    static QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton default_button = QMessageBox::NoButton);
    static QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QMessageBox::StandardButton default_button = QMessageBox::NoButton);
    // Escape and the window's close button answer with escape_button; with
    // NoButton they answer No, Qt's choice.
    static QMessageBox::StandardButton question_yes_no(QWidget* parent, const QString& title, const QString& text,
                                                       const QString& yes_text, const QString& no_text,
                                                       QMessageBox::StandardButton default_button = QMessageBox::NoButton,
                                                       QMessageBox::StandardButton escape_button = QMessageBox::NoButton);
    static QMessageBox::StandardButton question_yes_no_cancel(QWidget* parent, const QString& title,
                                                              const QString& text, const QString& yes_text,
                                                              const QString& no_text, const QString& cancel_text,
                                                              QMessageBox::StandardButton default_button = QMessageBox::NoButton);
    static QMessageBox::StandardButton question_yes_no_all(QWidget* parent, const QString& title, const QString& text,
                                                           const QString& yes_text, const QString& no_text,
                                                           const QString& yes_to_all_text, const QString& no_to_all_text,
                                                           QMessageBox::StandardButton default_button = QMessageBox::NoButton);
    static QMessageBox::StandardButton critical_yes_no(QWidget* parent, const QString& title, const QString& text,
                                                       const QString& yes_text, const QString& no_text,
                                                       QMessageBox::StandardButton default_button = QMessageBox::NoButton);

    // When true every answer is written to the debug log.
    static bool log_results;
};

} // namespace qv
