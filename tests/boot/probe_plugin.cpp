// A Qt plugin that the boot test and the screenshot script load into the
// real program with "-plugin horalto_probe". Once the event loop runs and the
// main window is shown, it reports on standard error, each line starting with
// "probe: ", what the program holds (resources, translations, fonts, style),
// optionally opens a file or folder through a file-open request
// (HORALTO_PROBE_OPEN) and lists the program's child processes, optionally
// types an hour offset (HORALTO_PROBE_HOURS), opens the log window through its
// shortcut (HORALTO_PROBE_LOG) and saves a picture of the window
// (HORALTO_PROBE_GRAB), then closes the main window. On an X server
// (HORALTO_PROBE_FRAME) it first waits until the window manager has framed
// the window and the frame lies within the screen's available area, 20
// seconds at most, and reports the frame, the window and that area as the X
// server has them, in its pixels.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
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

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <xcb/xcb.h>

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

QString rect_text(const QRect& r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Where the X server has a top-level window, its frame and the screen's
// available area, in the server's pixels. The frame is the window's ancestor
// that is a child of the root window, border included; it is the window
// itself while no window manager framed it.
struct x_frame
{
    bool known = false;
    QRect client;
    QRect frame;
    QRect room;
};

x_frame frame_of(xcb_connection_t* connection, xcb_window_t window)
{
    x_frame result;
    xcb_window_t top = window;
    xcb_window_t root = XCB_NONE;
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, top), nullptr);
        if (!tree)
            return result;
        root = tree->root;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == root || parent == XCB_NONE)
            break;
        top = parent;
    }
    const auto area = [connection, root](xcb_window_t w, QRect& out) {
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, w), nullptr);
        xcb_translate_coordinates_reply_t* corner =
            xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, w, root, 0, 0), nullptr);
        const bool ok = geometry && corner;
        if (ok) {
            const int border = geometry->border_width;
            out = QRect(corner->dst_x - border, corner->dst_y - border, geometry->width + 2 * border,
                        geometry->height + 2 * border);
        }
        std::free(geometry);
        std::free(corner);
        return ok;
    };
    if (!area(window, result.client) || !area(top, result.frame) || !area(root, result.room))
        return result;
    // The window manager's work area of the first desktop, where it sets one.
    const char name[] = "_NET_WORKAREA";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    if (atom && atom->atom != XCB_NONE) {
        xcb_get_property_reply_t* property = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        if (property && property->format == 32 && xcb_get_property_value_length(property) >= 16) {
            const auto* v = static_cast<const quint32*>(xcb_get_property_value(property));
            result.room = QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
        }
        std::free(property);
    }
    std::free(atom);
    result.known = true;
    return result;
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
    xcb_connection_t* x_connection = nullptr;
    QElapsedTimer frame_wait;
    bool frame_reported = false;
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
        if (qEnvironmentVariableIsSet("HORALTO_PROBE_FRAME") && !frame_reported && !report_frame())
            return;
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

    // True once the frame is reported: when the window manager has framed
    // the window, the server has the size the program gave the window, and
    // the frame lies within the available area; or as things are after 20
    // seconds of waiting for that.
    bool report_frame()
    {
        if (!frame_wait.isValid()) {
            frame_wait.start();
            x_connection = xcb_connect(nullptr, nullptr);
        }
        if (xcb_connection_has_error(x_connection)) {
            report(QStringLiteral("frame none"));
            xcb_disconnect(x_connection);
            x_connection = nullptr;
            return frame_reported = true;
        }
        const x_frame now = frame_of(x_connection, xcb_window_t(window->winId()));
        // With a title bar above the window, not a frame still being made.
        const bool framed = now.known && now.frame.contains(now.client) && now.frame.top() < now.client.top();
        const QSizeF wanted = QSizeF(window->size()) * window->devicePixelRatioF();
        const bool settled = std::abs(now.client.width() - wanted.width()) < 1.5
                             && std::abs(now.client.height() - wanted.height()) < 1.5;
        if (!(framed && settled && now.room.contains(now.frame)) && !frame_wait.hasExpired(20000))
            return false;
        report(QStringLiteral("frame ") + rect_text(now.frame));
        report(QStringLiteral("client ") + rect_text(now.client));
        report(QStringLiteral("room ") + rect_text(now.room));
        xcb_disconnect(x_connection);
        x_connection = nullptr;
        return frame_reported = true;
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
