// A Qt plugin that the boot test and the screenshot script load into the
// real program with "-plugin horalto_probe". Once the event loop runs and the
// main window is shown, it reports on standard error, each line starting with
// "probe: ", what the program holds (resources, translations, fonts, style),
// optionally opens a file or folder through a file-open request
// (HORALTO_PROBE_OPEN) and lists the program's child processes, optionally
// types an hour offset (HORALTO_PROBE_HOURS), opens the log window through its
// shortcut (HORALTO_PROBE_LOG) and saves a picture of the window
// (HORALTO_PROBE_GRAB), then closes the main window.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileOpenEvent>
#include <QFontInfo>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QProgressDialog>
#include <QShortcut>
#include <QTableView>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

void report(const QString& line)
{
    std::fprintf(stderr, "probe: %s\n", qUtf8Printable(line));
    std::fflush(stderr);
}

// Processes whose parent is this one, as "pid name".
QStringList child_processes()
{
    QStringList found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLocal8Bit(stat.readAll());
        // "pid (name) state ppid ...": the name may hold blanks.
        const int close = text.lastIndexOf(QLatin1Char(')'));
        const QStringList rest = text.mid(close + 2).split(QLatin1Char(' '));
        if (rest.size() > 1 && rest.at(1).toLongLong() == getpid())
            found << entry + QLatin1Char(' ') + text.mid(text.indexOf(QLatin1Char('(')) + 1, close - text.indexOf(QLatin1Char('(')) - 1);
    }
    return found;
}

class probe : public QObject
{
public:
    probe()
    {
        connect(&timer, &QTimer::timeout, this, &probe::poll);
        timer.start(20);
    }

private:
    QTimer timer;
    QWidget* window = nullptr;
    bool opened = false;
    int last_rows = 0;
    int steady_polls = 0;

    void poll()
    {
        if (QThread::currentThread()->loopLevel() == 0)
            return;
        if (!window) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String("MainWindow") && top->isVisible())
                    window = top;
            if (!window)
                return;
            report_state();
        }
        const QString open = qEnvironmentVariable("HORALTO_PROBE_OPEN");
        if (!open.isEmpty()) {
            auto* table = window->findChild<QTableView*>(QStringLiteral("tableView"));
            if (!opened) {
                opened = true;
                QCoreApplication::postEvent(qApp, new QFileOpenEvent(open));
                return;
            }
            // Reads process events, so this runs during the load too: wait
            // until the load's progress box has gone and the row count has
            // settled. A row is counted before its file has been read, and
            // the table is not painted while files load.
            bool loading = false;
            for (QProgressDialog* progress : window->findChildren<QProgressDialog*>())
                loading = loading || progress->isVisible();
            const int rows = table && table->model() ? table->model()->rowCount() : 0;
            if (loading || rows == 0 || rows != last_rows || ++steady_polls < 10) {
                if (loading || rows != last_rows)
                    steady_polls = 0;
                last_rows = rows;
                return;
            }
            report(QStringLiteral("rows %1").arg(table->model()->rowCount()));
            for (const QString& child : child_processes())
                report(QStringLiteral("child ") + child);
        }
        const QString hours = qEnvironmentVariable("HORALTO_PROBE_HOURS");
        if (auto* field = window->findChild<QLineEdit*>(QStringLiteral("lineedit_hour")); field && !hours.isEmpty())
            field->setText(hours);
        if (qEnvironmentVariableIsSet("HORALTO_PROBE_LOG")) {
            for (QShortcut* shortcut : window->findChildren<QShortcut*>())
                if (shortcut->key() == QKeySequence(QStringLiteral("Ctrl+Shift+L")))
                    emit shortcut->activated();
            bool shown = false;
            for (QWidget* top : QApplication::topLevelWidgets())
                shown = shown || (top != window && top->isVisible() && top->windowTitle() == QLatin1String("Application Log"));
            report(QStringLiteral("log %1").arg(shown));
        }
        const QString grab = qEnvironmentVariable("HORALTO_PROBE_GRAB");
        if (!grab.isEmpty())
            report(QStringLiteral("grab %1").arg(window->grab().save(grab)));
        timer.stop();
        report(QStringLiteral("closing"));
        window->close();
    }

    void report_state()
    {
        for (const char* path : {":/gui/button/dark_normal.png", ":/translations/toolkit_de.qm", ":/images/icon_open.png",
                                 ":/images/FreeSans.ttf", ":/translations/de.qm"})
            report(QStringLiteral("resource %1 %2").arg(QLatin1String(path)).arg(QFile::exists(QLatin1String(path))));
        report(QStringLiteral("text app ") + QCoreApplication::translate("MainWindow", "Load images"));
        report(QStringLiteral("text toolkit ") + QCoreApplication::translate("qv::application_log", "Application Log"));
        report(QStringLiteral("text qt ") + QCoreApplication::translate("QPlatformTheme", "Cancel"));
        report(QStringLiteral("title ") + window->windowTitle());
        report(QStringLiteral("tooltip %1").arg(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay)));
        report(QStringLiteral("font %1 %2").arg(QApplication::font().family()).arg(QApplication::font().pointSize()));
        report(QStringLiteral("bold ") + QFontInfo(QFont(QStringLiteral("FreeSansBold"))).styleName());
        report(QStringLiteral("identity %1 %2 %3 %4")
                   .arg(QCoreApplication::organizationName(), QCoreApplication::organizationDomain(),
                        QCoreApplication::applicationName(), QCoreApplication::applicationVersion()));
        report(QStringLiteral("arguments ") + QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')));
    }
};

} // namespace

class probe_plugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")

public:
    QObject* create(const QString& key, const QString& specification) override
    {
        Q_UNUSED(specification)
        return key == QLatin1String("horalto_probe") ? new probe : nullptr;
    }
};

#include "probe_plugin.moc"
