/*
 * Routes Qt messages to the console. message_handler drops one libpng warning and formats the line
 * with Qt's log pattern, adding file, line and function in verbose mode or for fatal messages. It
 * then passes the prefixed bare text to message_hook and writes prefix and line under console_lock
 * to standard output or standard error. A fatal message on the GUI thread of a widget application
 * also opens a critical message_box.
 */
#include "qv/message_handler.h"

#include "qv/console_lock.h"
#include "qv/message_box.h"

#include <QApplication>
#include <QThread>

#include <iostream>

namespace qv {

bool verbose_messages = false;
std::function<void(const QString&)> message_hook;

namespace {

// Some PNG files carry a colour profile that libpng complains about on every
// load; the warning is harmless and would flood the log.
const QLatin1String ignored_libpng_warning("libpng warning: iCCP: known incorrect sRGB profile");

struct message_kind
{
    const char* prefix;
    std::ostream* stream;
};

// Fills kind for the five known message types and returns false for any other value, which
// message_handler then drops without printing or calling the hook.
bool kind_of(QtMsgType type, message_kind& kind)
{
    switch (type) {
    case QtDebugMsg:
        kind = {"Debug: ", &std::cout};
        return true;
    case QtWarningMsg:
        kind = {"Warning: ", &std::cout};
        return true;
    case QtCriticalMsg:
        kind = {"Critical: ", &std::cerr};
        return true;
    case QtFatalMsg:
        kind = {"Fatal: ", &std::cerr};
        return true;
    case QtInfoMsg:
        kind = {"Info: ", &std::cout};
        return true;
    }
    return false;
}

} // namespace

void message_handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == ignored_libpng_warning)
        return;

    QByteArray line = qFormatLogMessage(type, context, message).toUtf8();
    // The location is added only when both file and function are non-null.
    if ((verbose_messages || type == QtFatalMsg) && context.file && context.function) {
        line += " (";
        line += context.file;
        line += ':';
        line += QByteArray::number(context.line);
        line += ", ";
        line += context.function;
        line += ')';
    }

    message_kind kind;
    if (!kind_of(type, kind))
        return;

    // The hook gets the unformatted message, not the qFormatLogMessage line, and runs outside the
    // console lock.
    if (message_hook)
        message_hook(QLatin1String(kind.prefix) + message + QLatin1Char('\n'));

    {
        // The lock is held over prefix, line and break, so one message's pieces are written
        // together.
        console_lock lock;
        std::ostream& out = *kind.stream;
        out << kind.prefix;
        out.write(line.constData(), line.size());
        out << '\n';
        out.flush();
        out.flush();
    }

    // Widgets may only be touched on the GUI thread, and only when there is a
    // widget application at all.
    if (type == QtFatalMsg && qobject_cast<QApplication*>(QCoreApplication::instance())
        && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        // The box blocks until it is answered, and Qt aborts a fatal message only after the
        // handler returns.
        message_box::critical(
            nullptr, QCoreApplication::translate("QObject", "Fatal error"),
            QCoreApplication::translate("QObject", "%1 encountered a fatal error and must be terminated:\n%2")
                .arg(QGuiApplication::applicationDisplayName(), message),
            QMessageBox::Ok, QMessageBox::NoButton);
    }
}

void install_message_handler(bool install, bool verbose)
{
    verbose_messages = verbose;
    // Passing nullptr restores Qt's default handler.
    qInstallMessageHandler(install ? message_handler : nullptr);
}

} // namespace qv
