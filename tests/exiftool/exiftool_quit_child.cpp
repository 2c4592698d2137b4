// Runs the bridge the way the application does, in a process of its own, and
// ends it in one of the ways a program ends: through the event loop, relying
// on the about-to-quit shutdown that the bridge wires up, or killed outright.
//
// Usage: exiftool_quit_child <mode> <photo>
//   quit                 read the photo, let the event loop end
//   kill-after-read      read the photo, then SIGKILL itself
//   kill-during-read     send a read of the photo, SIGKILL itself at once
//   kill-after-restart   read, kill the ExifTool, read again (a restarted
//                        ExifTool), then SIGKILL itself
//   kill-after-timeout   a read that times out (its ExifTool is replaced),
//                        a read from the replacement, then SIGKILL itself
//   quit-while-copying   a write that times out, so its ExifTool is retired
//                        while it still works; once it has begun to copy the
//                        rewritten photo back, let the event loop end
//   kill-while-copying   the same, but SIGKILL itself instead
//   term                 as the application: read the photo, print "ready"
//                        and run the event loop until SIGTERM ends it
//   write-until-signal   as the application: from the event loop, write a
//                        date into the photo, print "written <outcome>", and
//                        run on until a signal ends the program; the test
//                        sends it while ExifTool copies the photo back
// Standard output: "exiftool <pid>" per child seen before the end, then, for
// the modes that quit, "left <pid>" per child still running after exec()
// returned. Exit code: 0 when no child is left (or, while copying, when the
// only one left is the writer), 1 when one is, 2 when a step failed.

#include "qv/application.h"
#include "qv/exiftool.h"
#include "qv/exiftool_seam.h"

#include "process_table.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

QList<qint64> report_children()
{
    const QList<qint64> children = process_table::running_children(qint64(getpid()));
    for (const qint64 pid : children)
        std::printf("exiftool %lld\n", pid);
    std::fflush(stdout);
    return children;
}

[[noreturn]] void die()
{
    ::kill(getpid(), SIGKILL);
    for (;;)
        ::pause();
}

QDateTime modified(const QString& file)
{
    QFileInfo info(file);
    info.setCaching(false);
    return info.lastModified();
}

exif_tag_map new_date()
{
    exif_tag_map tags;
    tags.insert(QStringLiteral("EXIF:DateTimeOriginal"), QStringLiteral("2022:03:04 05:06:07"));
    return tags;
}

// Starts a write that times out while ExifTool is still at it, and returns
// once ExifTool has begun to copy the rewritten file back over the photo.
bool write_until_copying(const QString& photo)
{
    qv::exiftool_seam::set_request_timeout(100);
    qv::exiftool_seam::set_shutdown_waits(0, 1);
    const QDateTime before = modified(photo);
    if (qv::exiftool::write_tags_outcome(photo, new_date()) != qv::exif_write_outcome::unknown)
        return false;
    qv::exiftool_seam::set_request_timeout(0);
    // The temporary file is written first; the photo itself changes only
    // when the copy back begins.
    QElapsedTimer clock;
    clock.start();
    while (modified(photo) == before) {
        if (clock.elapsed() > 120000)
            return false;
        QThread::usleep(200);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString photo = QString::fromLocal8Bit(argv[2]);
    std::unique_ptr<QCoreApplication> app;
    if (mode == QLatin1String("term") || mode == QLatin1String("write-until-signal"))
        app = std::make_unique<qv::application<QWidget>>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    const auto read = [&photo] { return !qv::exiftool::read_tags(photo, true, false).isEmpty(); };

    if (mode == QLatin1String("kill-during-read")) {
        qv::exiftool::init();
        qv::exiftool::start_task(photo, QStringLiteral("read"), "-G1\n" + photo.toUtf8() + "\n");
        report_children();
        die();
    }
    if (mode == QLatin1String("kill-after-read")) {
        if (!read())
            return 2;
        report_children();
        die();
    }
    if (mode == QLatin1String("kill-after-restart")) {
        if (!read())
            return 2;
        for (const qint64 pid : report_children()) {
            ::kill(pid_t(pid), SIGKILL);
            // Ended, whether or not the bridge has seen it yet: a read that
            // goes into the dead process is sent again to a new one.
            while (process_table::alive(pid))
                QThread::msleep(5);
        }
        if (!read())
            return 2;
        report_children();
        die();
    }
    if (mode == QLatin1String("kill-after-timeout")) {
        // A fresh ExifTool needs far longer than this for its first answer.
        qv::exiftool_seam::set_request_timeout(1);
        if (read())
            return 2;
        qv::exiftool_seam::set_request_timeout(0);
        if (!read())
            return 2;
        report_children();
        die();
    }
    if (mode == QLatin1String("kill-while-copying")) {
        if (!write_until_copying(photo))
            return 2;
        report_children();
        die();
    }

    const bool copying = mode == QLatin1String("quit-while-copying");
    const bool term = mode == QLatin1String("term");
    const bool write = mode == QLatin1String("write-until-signal");
    if (copying) {
        if (!write_until_copying(photo))
            return 2;
    } else if (write) {
        qv::exiftool::init();
    } else if ((mode != QLatin1String("quit") && !term) || !read()) {
        return 2;
    }
    report_children();

    if (write) {
        QTimer::singleShot(0, app.get(), [&photo] {
            const qv::exif_write_outcome outcome = qv::exiftool::write_tags_outcome(photo, new_date());
            std::printf("written %d\n", int(outcome));
            std::fflush(stdout);
        });
    } else if (term) {
        std::printf("ready\n");
        std::fflush(stdout);
    } else {
        QTimer::singleShot(0, app.get(), &QCoreApplication::quit);
    }
    app->exec();

    const QList<qint64> left = process_table::running_children(qint64(getpid()));
    for (const qint64 pid : left)
        std::printf("left %lld\n", pid);
    std::fflush(stdout);
    if (copying)
        return left.size() <= 1 ? 0 : 1;
    return left.isEmpty() ? 0 : 1;
}
