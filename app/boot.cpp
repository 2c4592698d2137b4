/*
 * Program entry. It sets the message format, application identity and the high-DPI attribute. Then
 * it builds the application object, installs the style and the three translators for the saved
 * language, and creates the log. Last it creates and shows the main window, which deletes itself
 * on close, and runs the event loop.
 */
#include "boot.h"

#include "MainWindow.h"

#include "qv/application.h"
#include "qv/application_log.h"
#include "qv/language.h"
#include "qv/message_handler.h"
#include "qv/proxy_style.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace {

using horalto_application = qv::application<MainWindow>;

void install_translator(const QString& file, const QString& directory = QString())
{
    // Installed whether or not it loaded: a missing translation leaves the
    // texts in English.
    auto* translator = new QTranslator;
    translator->load(file, directory);
    QCoreApplication::installTranslator(translator);
}

} // namespace

MainWindow* create_main_window()
{
    auto* window = new MainWindow(nullptr);
    // If the application object is of another type, the window is still returned, but it receives
    // no application events.
    if (auto* app = dynamic_cast<horalto_application*>(QCoreApplication::instance()))
        app->window = window;
    return window;
}

int qMain(int argc, char* argv[])
{
    qSetMessagePattern(QStringLiteral("%{time hh:mm:ss.zzz} %{if-category}%{category}: %{endif}%{message}"));
    qv::install_message_handler(true, false);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("quorvane.example"));
    QCoreApplication::setApplicationName(QStringLiteral("Horalto"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.2"));
    // This attribute only takes effect if it is set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);

    horalto_application app(argc, argv);

    auto* style = new qv::proxy_style;
    style->tooltip_delay = 2000;
    QApplication::setStyle(style);

    const QString lang = qv::ui_language(QStringLiteral("lang"));
    install_translator(QStringLiteral("qt_") + lang, QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    install_translator(QStringLiteral(":/translations/") + lang);
    install_translator(QStringLiteral(":/translations/toolkit_") + lang);

    // The log must exist before the window is built: the window's constructor takes its instance
    // and connects the log shortcuts only when there is one.
    qv::application_log::create(&app);

    MainWindow* window = create_main_window();
    QGuiApplication::setQuitOnLastWindowClosed(true);
    // Closing therefore destroys the window; the window itself holds a close back while a load or
    // fix is running.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return QApplication::exec();
}
