#include "qv/exiftool_process.h"

#include <QCoreApplication>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace qv {

exiftool_process::exiftool_process(QObject* parent)
    : QProcess(parent)
    , parent_pid(QCoreApplication::applicationPid())
{
}

void exiftool_process::interrupt()
{
#ifdef Q_OS_UNIX
    const qint64 pid = processId();
    if (state() != QProcess::NotRunning && pid > 0)
        ::kill(pid_t(pid), SIGINT);
#else
    // Elsewhere there is no signal that waits for the copy-back.
#endif
}

void exiftool_process::let_go()
{
    setProcessState(QProcess::NotRunning);
}

void exiftool_process::setupChildProcess()
{
    // Runs in the child between fork and exec: async-signal-safe calls only.
#ifdef Q_OS_UNIX
    // Whatever the program's own start left in place: SIGINT must reach
    // ExifTool, the program's own handlers are not for this copy of it, and
    // a write to a closed pipe (the program gone) must fail rather than kill
    // ExifTool in the middle of rewriting a photo.
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = SIG_DFL;
    ::sigaction(SIGINT, &action, nullptr);
    action.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &action, nullptr);
    // ExifTool shares the program's process group, so whatever signals the
    // whole group reaches it too: a shell's `kill %1` or a logout (SIGTERM),
    // a closed terminal (SIGHUP), Ctrl-\ (SIGQUIT). At their defaults they
    // end it at once, also halfway through copying a rewritten file back
    // over a photo. Ignored they stay so across exec, and ExifTool does not
    // take them back: it then ends only by its end command, SIGINT (held
    // back until such a copy is done) or a kill from the program.
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    ::sigaction(SIGQUIT, &action, nullptr);
    sigset_t interrupt_only;
    sigemptyset(&interrupt_only);
    sigaddset(&interrupt_only, SIGINT);
    ::sigprocmask(SIG_UNBLOCK, &interrupt_only, nullptr);
#endif
#ifdef Q_OS_LINUX
    ::prctl(PR_SET_PDEATHSIG, SIGINT);
    // The program may have ended before the request above was made; then
    // nobody is left to send the signal.
    if (qint64(::getppid()) != parent_pid)
        ::_exit(127);
#endif
}

} // namespace qv
