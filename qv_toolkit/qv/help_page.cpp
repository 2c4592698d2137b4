#include "qv/help_page.h"

#include "qv/language.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace qv {

namespace {

QString page_path(QString path_template, const QString& lang)
{
    return path_template.replace(QLatin1String("%1"), lang);
}

// The page has a predictable name, so it must not go into a folder that other
// users can write: they could plant a link there or swap the page.
bool make_private_folder(const QString& folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

void open_help_page(const QString& path_template)
{
    QString lang = ui_language(QStringLiteral("lang"));
    QString path = page_path(path_template, lang);
    if (!QFile::exists(path)) {
        lang = QStringLiteral("en");
        path = page_path(path_template, lang);
    }

    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        qWarning() << "Could not open help file for language" << lang << "with template" << path_template
                   << "resulting in" << source.fileName();
        return;
    }
    QString page = QString::fromUtf8(source.readAll());
    page.replace(QLatin1String("StXrg"), QLatin1String("Strg"));
    page.replace(QLatin1String("CtXrl"), QLatin1String("Ctrl"));

    open_page_in_browser(QStringLiteral("%1_help_%2.html")
                             .arg(QCoreApplication::applicationName().toLower().remove(QLatin1Char(' ')), lang),
                         page);
}

bool open_page_in_browser(const QString& file_name, const QString& text)
{
    // The name may come from a setting the user can edit by hand: it must
    // not lead out of the folder.
    if (file_name.isEmpty() || file_name.contains(QLatin1Char('/')) || file_name.contains(QLatin1Char('\\'))
        || file_name == QLatin1String(".") || file_name == QLatin1String("..")) {
        qWarning() << "Refusing to write a page under the name" << file_name;
        return false;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString output = folder + QLatin1Char('/') + file_name;

    // A half-written page is worse than none: only open what was written whole.
    QSaveFile file(output);
    bool written = make_private_folder(folder) && file.open(QIODevice::WriteOnly);
    // The save file takes over the mode of a page already there, which may
    // be one an older version left readable by everyone.
    if (written)
        written = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (written) {
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        stream << text;
        stream.flush();
        written = stream.status() == QTextStream::Ok && file.commit();
    }
    if (!written) {
        qWarning() << "Could not write help file" << output;
        return false;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(output));
    return true;
}

} // namespace qv
