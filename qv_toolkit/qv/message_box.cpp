#include "qv/message_box.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QtDebug>

#include <utility>

namespace qv {

bool message_box::log_results = false;

namespace {

const char* const message_box_sheet =
    "* {background-color: rgb(47,47,47);color: rgb(198,213,210); }"
    "QAbstractButton{padding-left:0.5em; padding-top: 0.5ex; padding-right: 0.5em; padding-bottom: 0.25ex; "
    "border-style:none;border-width:3px;border-image:url(:/gui/button/dark_normal.png) 3 stretch;}"
    "QAbstractButton::pressed{border-style:none;border-width:3px;border-image:url(:/gui/button/dark_pressed.png) 3 "
    "stretch;}"
    "QAbstractButton::hover{color:#f0f0f0;}"
    "QAbstractButton::disabled{color:rgba(129,136,133,50%);}";

// Every button a box can carry, in the order they are added; the order decides
// which accept-role button becomes the default when none is named.
const QMessageBox::StandardButton button_order[] = {
    QMessageBox::Ok,     QMessageBox::Save,     QMessageBox::SaveAll,  QMessageBox::Open,   QMessageBox::Yes,
    QMessageBox::YesToAll, QMessageBox::No,     QMessageBox::NoToAll,  QMessageBox::Abort,  QMessageBox::Retry,
    QMessageBox::Ignore, QMessageBox::Close,    QMessageBox::Cancel,   QMessageBox::Discard, QMessageBox::Help,
    QMessageBox::Apply,  QMessageBox::Reset,    QMessageBox::RestoreDefaults,
};

using text_for_button = std::pair<QMessageBox::StandardButton, const QString*>;

QMessageBox::StandardButton run(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button,
                                std::initializer_list<text_for_button> texts = {},
                                QMessageBox::StandardButton escape_button = QMessageBox::NoButton)
{
    message_box box(icon, title, text, QMessageBox::NoButton, parent);
    box.set_buttons(buttons, default_button);
    if (escape_button != QMessageBox::NoButton)
        box.setEscapeButton(escape_button);
    // Texts change only after the buttons exist, so default_button always names
    // a standard button and the answer is never a text.
    for (const auto& [button, button_text] : texts)
        box.setButtonText(button, *button_text);
    return box.exec_button();
}

} // namespace

message_box::message_box(QMessageBox::Icon icon, const QString& title, const QString& text,
                         QMessageBox::StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, title, text, buttons, parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setStyleSheet(QString::fromLatin1(message_box_sheet));
}

message_box::~message_box() = default;

void message_box::set_buttons(QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button)
{
    if (auto* icon_label = findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        icon_label->setStyleSheet(
            QStringLiteral("background: none; background-color: rgb(47,47,47); color: rgb(184,196,191);"));

    const auto* button_box = findChild<QDialogButtonBox*>();
    for (const QMessageBox::StandardButton flag : button_order) {
        if (!buttons.testFlag(flag))
            continue;
        QPushButton* added = addButton(flag);
        if (defaultButton() || !added)
            continue;
        if (default_button == QMessageBox::NoButton) {
            if (button_box && button_box->buttonRole(added) == QDialogButtonBox::AcceptRole)
                setDefaultButton(added);
        } else if (flag == default_button) {
            setDefaultButton(added);
        }
    }
}

QMessageBox::StandardButton message_box::exec_button()
{
    const int result = QDialog::exec();
    QAbstractButton* clicked = clickedButton();
    if (log_results) {
        const QByteArray answer = result == -1 ? QByteArray("Cancel")
                                  : clicked    ? clicked->text().toUtf8()
                                               : QByteArray();
        qDebug("MessageBox \"%s\" \"%s\": %s", windowTitle().toUtf8().constData(), this->text().toUtf8().constData(),
               answer.constData());
    }
    if (result == -1)
        return QMessageBox::Cancel;
    return standardButton(clicked);
}

QMessageBox::StandardButton message_box::show_message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                      const QString& text, QMessageBox::StandardButtons buttons,
                                                      QMessageBox::StandardButton default_button)
{
    return run(parent, icon, title, text, buttons, default_button);
}

QMessageBox::StandardButton message_box::information(QWidget* parent, const QString& title, const QString& text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton default_button)
{
    return run(parent, QMessageBox::Information, title, text, buttons, default_button);
}

QMessageBox::StandardButton message_box::question(QWidget* parent, const QString& title, const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton default_button)
{
    return run(parent, QMessageBox::Question, title, text, buttons, default_button);
}

QMessageBox::StandardButton message_box::warning(QWidget* parent, const QString& title, const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton default_button)
{
    return run(parent, QMessageBox::Warning, title, text, buttons, default_button);
}

QMessageBox::StandardButton message_box::critical(QWidget* parent, const QString& title, const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton default_button)
{
    return run(parent, QMessageBox::Critical, title, text, buttons, default_button);
}

QMessageBox::StandardButton message_box::question_yes_no(QWidget* parent, const QString& title, const QString& text,
                                                         const QString& yes_text, const QString& no_text,
                                                         QMessageBox::StandardButton default_button,
                                                         QMessageBox::StandardButton escape_button)
{
    return run(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, default_button,
               {{QMessageBox::Yes, &yes_text}, {QMessageBox::No, &no_text}}, escape_button);
}

QMessageBox::StandardButton message_box::question_yes_no_cancel(QWidget* parent, const QString& title,
                                                                const QString& text, const QString& yes_text,
                                                                const QString& no_text, const QString& cancel_text,
                                                                QMessageBox::StandardButton default_button)
{
    return run(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
               default_button,
               {{QMessageBox::Yes, &yes_text}, {QMessageBox::No, &no_text}, {QMessageBox::Cancel, &cancel_text}});
}

QMessageBox::StandardButton message_box::question_yes_no_all(QWidget* parent, const QString& title,
                                                             const QString& text, const QString& yes_text,
                                                             const QString& no_text, const QString& yes_to_all_text,
                                                             const QString& no_to_all_text,
                                                             QMessageBox::StandardButton default_button)
{
    return run(parent, QMessageBox::Question, title, text,
               QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll, default_button,
               {{QMessageBox::Yes, &yes_text},
                {QMessageBox::No, &no_text},
                {QMessageBox::YesToAll, &yes_to_all_text},
                {QMessageBox::NoToAll, &no_to_all_text}});
}

QMessageBox::StandardButton message_box::critical_yes_no(QWidget* parent, const QString& title, const QString& text,
                                                         const QString& yes_text, const QString& no_text,
                                                         QMessageBox::StandardButton default_button)
{
    return run(parent, QMessageBox::Critical, title, text, QMessageBox::Yes | QMessageBox::No, default_button,
               {{QMessageBox::Yes, &yes_text}, {QMessageBox::No, &no_text}});
}

} // namespace qv
