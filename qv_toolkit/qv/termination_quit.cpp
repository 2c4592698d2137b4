/*
 * Turns SIGTERM into a Qt quit through a non-blocking pipe: the handler only writes a byte, and a
 * notifier on the read end drains it and calls quit. install creates the pipe and notifier before
 * setting the handler; destroying the application restores the default action and closes the pipe.
 */
#include "qv/termination_quit.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qv {

#ifdef Q_OS_UNIX
namespace {

// The handler may only write to a pipe; the application's thread reads it.
int signal_pipe[2] = {-1, -1};

void on_termination(int)
{
    // write may change errno, which the interrupted code expects kept.
    const int saved = errno;
    const char byte = 1;
    const ssize_t written = ::write(signal_pipe[1], &byte, 1);
    (void)written; // a full pipe already holds a pending quit
    errno = saved;
}

void set_handler(void (*handler)(int))
{
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

void uninstall()
{
    set_handler(SIG_DFL);
    ::close(signal_pipe[0]);
    ::close(signal_pipe[1]);
    signal_pipe[0] = signal_pipe[1] = -1;
}

} // namespace
#endif

void termination_quit::install()
{
#ifdef Q_OS_UNIX
    QCoreApplication* app = QCoreApplication::instance();
    // An open read end means install already ran.
    if (!app || signal_pipe[0] >= 0)
        return;
    if (::pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        signal_pipe[0] = signal_pipe[1] = -1;
        return;
    }
    auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
        char bytes[64];
        while (::read(signal_pipe[0], bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::quit();
    });
    QObject::connect(app, &QObject::destroyed, [] { uninstall(); });
    // Set last, so any signal finds the pipe and notifier ready.
    set_handler(on_termination);
#endif
}

} // namespace qv
