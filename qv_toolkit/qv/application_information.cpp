#include "qv/application_information.h"

#include "build_time.h"
#include "qv/component_versions.h"
#include "qv/message_box.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QSysInfo>
#include <QWidget>

namespace qv {

namespace {

#define QV_STRINGIFY_(x) #x
#define QV_STRINGIFY(x) QV_STRINGIFY_(x)

#if defined(__clang__)
const char compiler_line[] = "Clang Version: " QV_STRINGIFY(__clang_major__) "." QV_STRINGIFY(
    __clang_minor__) "." QV_STRINGIFY(__clang_patchlevel__) "\n";
#elif defined(__GNUC__)
const char compiler_line[] = "GCC Version: " QV_STRINGIFY(__GNUC__) "." QV_STRINGIFY(
    __GNUC_MINOR__) "." QV_STRINGIFY(__GNUC_PATCHLEVEL__) "\n";
#else
const char compiler_line[] = "Unknown compiler Version: 0.0.0\n";
#endif

// Stamped by the build whenever anything of the program changed, not only
// this unit, so the time never lags behind the revisions shown below it.
const char build_line[] = "Build: " HORALTO_BUILD_TIME "\n";

} // namespace

QString application_information_text(const QMap<QString, QString>& extra)
{
    QString text;
    text += QString("OS: %1\n").arg(QSysInfo::prettyProductName());
    text += QString("ABI: %1\n").arg(QSysInfo::buildAbi());
    text += QLatin1String(compiler_line);
    text += QString("\nApplication: %1\nVersion: %2\n")
                .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
    text += QLatin1String(build_line);
    text += "\n" + QString::fromStdString(component_version_report());
    if (!extra.isEmpty()) {
        text += "\n";
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            text += QString("%1:\t\t%2\n").arg(it.key(), it.value());
    }
    return text;
}

void show_application_information(QWidget* window, const QMap<QString, QString>& extra)
{
    message_box::information(window, "Application Information", application_information_text(extra),
                             QMessageBox::Ok, QMessageBox::NoButton);
}

void install_application_information(QWidget* window, QMap<QString, QString> extra)
{
    // Parented to the window, the shortcut goes with it; the application-wide
    // context lets it fire from the log window or any other one.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), window);
    shortcut->setContext(Qt::ApplicationShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window,
                     [window, extra] { show_application_information(window, extra); });
}

} // namespace qv
