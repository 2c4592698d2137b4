#pragma once

#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>

class QWidget;

namespace qv {

// The interface languages the application offers, each built from the
// language alone.
extern const QList<QLocale> supported_languages;

// Language codes known to the toolkit. Korean is "kr", not the ISO code "ko":
// translation files are named with these codes.
extern const QMap<QLocale::Language, QString> language_codes;

// The interface-language code stored under key, or the system language when
// nothing is stored and it is one of the supported ones, else "en".
QString ui_language(const QString& key);

// The code of the locale's language, empty when the toolkit knows none.
QString language_code(const QLocale& locale);

// Asks whether to quit now that the language differs from previous; true
// when the user chose to quit.
bool confirm_language_restart(QWidget* parent, const QString& previous);

} // namespace qv
