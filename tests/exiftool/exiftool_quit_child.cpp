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

#include "process_table.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const exif_tag_map tags = qv::exiftool::read_tags(QString::fromLocal8Bit(argv[1]), true, false);
    if (tags.isEmpty())
        return 2;
    for (const qint64 pid : process_table::running_children(qint64(getpid())))
        std::printf("exiftool %lld\n", pid);
    std::fflush(stdout);

    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();

    const QList<qint64> left = process_table::running_children(qint64(getpid()));
    for (const qint64 pid : left)
        std::printf("left %lld\n", pid);
    std::fflush(stdout);
    return left.isEmpty() ? 0 : 1;
}
