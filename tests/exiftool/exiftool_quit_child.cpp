// Runs the bridge the way the application does, in a process of its own: it
// reads one file, lets the event loop end, and relies on the about-to-quit
// shutdown that the bridge wires up. Afterwards it reports the ExifTool
// processes it had and whether any child of it is still running.
//
// Usage: exiftool_quit_child <photo>
// Standard output: "exiftool <pid>" per child seen before quitting, then
// "left <pid>" per child still running after exec() returned.
// Exit code: 0 when no child is left, 1 when one is, 2 when the read failed.

#include "qv/exiftool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

// Live (not yet ended) child processes of this process.
QList<qint64> running_children()
{
    QList<qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const int close = text.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (fields.size() < 2 || fields.at(0) == "Z")
            continue;
        if (fields.at(1).toLongLong() == qint64(getpid()))
            children << pid;
    }
    return children;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const exif_tag_map tags = qv::exiftool::read_tags(QString::fromLocal8Bit(argv[1]), true, false);
    if (tags.isEmpty())
        return 2;
    for (const qint64 pid : running_children())
        std::printf("exiftool %lld\n", pid);
    std::fflush(stdout);

    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();

    const QList<qint64> left = running_children();
    for (const qint64 pid : left)
        std::printf("left %lld\n", pid);
    std::fflush(stdout);
    return left.isEmpty() ? 0 : 1;
}
