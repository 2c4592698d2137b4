/*
 * Moves the INI settings store to the folder named by PUBLIC, but only when that folder already
 * holds an INI file for this organization and application.
 */
#include "qv/global_configuration.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

namespace qv {

void use_device_global_configuration()
{
    const QString folder = qEnvironmentVariable("PUBLIC");
    if (folder.isEmpty())
        return;

    const QString path = folder + QLatin1Char('/') + QCoreApplication::organizationName() + QLatin1Char('/')
                         + QCoreApplication::applicationName() + QLatin1String(".ini");
    if (!QFile::exists(path))
        return;

    qInfo("Using device global configuration from '%s'", path.toUtf8().constData());
    // QSettings then reads folder/organization/application.ini, the file checked above, for user
    // and system scope alike.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, folder);
    QSettings::setDefaultFormat(QSettings::IniFormat);
}

} // namespace qv
