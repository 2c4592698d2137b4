#pragma once

#include <QMargins>
#include <QMessageBox>
#include <QPointer>

class QLabel;
class QScrollArea;
class QWindow;

namespace qv {

class frame_watch;

// Dark modal message box. The static functions build a box, run it and return
// the standard button clicked (Cancel when the box was left without one);
// boxes with custom button texts still answer with the standard button.
//
// QMessageBox grows as tall as its text. A box that would reach past the
// screen shows its text in a scroll area instead, sized so that the box and
// its buttons stay on the screen; a box that fits is left as QMessageBox
// makes it.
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

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Sizes the box as QMessageBox does and lets the text scroll when the
    // box would not fit on the screen.
    void fit_to_screen();
    // Fits the box again once the events pending now have been handled.
    void queue_fit();
    // QMessageBox takes its size from its layout on a layout request, and
    // fixes it.
    void size_as_message_box();
    // Puts the text label back into the grid cell the scroll area took.
    void text_in_grid();
    // Moves the text label into a scroll area in its grid cell, as high as
    // the room allows.
    void scroll_text(const QRect& room);

    QPointer<QLabel> text_label;
    QPointer<QScrollArea> text_area;
    QPointer<QWindow> watched_window;
    // The frame the box was last fitted for, and the wait for its own when
    // that was only expected.
    QMargins fitted_frame;
    frame_watch* framing = nullptr;
    bool fitting = false;
    bool fit_queued = false;
};

} // namespace qv
