/*
 * Picks the interface-language code from the settings or the system locale, maps locales to the
 * toolkit's codes, and offers to quit when the chosen language has changed, so that it takes
 * effect on restart.
 */
#include "qv/language.h"

#include "qv/message_box.h"

#include <QCoreApplication>
#include <QSettings>

namespace qv {

// Built from the language alone, as ui_language builds the locale it looks up here.
const QList<QLocale> supported_languages{QLocale(QLocale::German), QLocale(QLocale::English)};

const QMap<QLocale::Language, QString> language_codes{
    {QLocale::English, QStringLiteral("en")},
    {QLocale::French, QStringLiteral("fr")},
    {QLocale::German, QStringLiteral("de")},
    {QLocale::Korean, QStringLiteral("kr")},
};

QString ui_language(const QString& key)
{
    const QString stored = QSettings().value(key).toString();
    if (!stored.isEmpty())
        return stored;

    const QLocale::Language system_language = QLocale::system().language();
    const auto code = language_codes.constFind(system_language);
    // A known code is not enough: French and Korean have codes but are not supported, so a French
    // system yields "en".
    if (code != language_codes.constEnd() && supported_languages.contains(QLocale(system_language)))
        return *code;
    return language_codes.value(QLocale::English);
}

QString language_code(const QLocale& locale)
{
    return language_codes.value(locale.language());
}

bool confirm_language_restart(QWidget* parent, const QString& previous)
{
    // Reads the same "lang" key as open_help_page; an unchanged code means there is nothing to
    // ask.
    if (ui_language(QStringLiteral("lang")) == previous)
        return false;

    const auto answer = message_box::question_yes_no(
        parent, QCoreApplication::translate("QObject", "Application language changed"),
        QCoreApplication::translate("QObject", "The application language has been changed.\n"
                                               "The application needs to be restarted to use the new language."),
        QCoreApplication::translate("QObject", "Quit now"),
        QCoreApplication::translate("QObject", "Continue working"), QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    QCoreApplication::quit();
    return true;
}

} // namespace qv
