// The shutdown the application relies on: the bridge's about-to-quit handler
// with its deferred deletion, in a process of its own that runs the event
// loop and quits as the application does; and what is left of the bridge's
// ExifTool processes when that process is killed instead.

#include "process_table.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct child_run
{
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exit_code = -1;
    QList<qint64> pids; // the ExifTool processes the child reported
    QString output;
};

// A tiny JPEG for the child to read; empty when it could not be saved.
QString small_photo(const QTemporaryDir& dir)
{
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image.save(photo, "JPEG") ? photo : QString();
}

// Starts the child program in `mode` on the photo, with the bridge's debug
// lines on, which the checks read.
void start_child(QProcess& child, const QString& mode, const QString& photo)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("exiftool.debug=true"));
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(QUIT_CHILD), {mode, photo});
}

// The ExifTool processes the child reported, each once.
QList<qint64> reported_pids(const QString& output)
{
    QList<qint64> pids;
    auto seen = QRegularExpression(QStringLiteral("^exiftool (\\d+)$"), QRegularExpression::MultilineOption)
                    .globalMatch(output);
    while (seen.hasNext()) {
        const qint64 pid = seen.next().captured(1).toLongLong();
        if (!pids.contains(pid))
            pids << pid;
    }
    return pids;
}

// Started as a shell starts a job: in a process group of its own, which a
// signal to the job reaches as a whole. SIGQUIT leaves no core file.
class job_process : public QProcess
{
protected:
    void setupChildProcess() override
    {
        ::setpgid(0, 0);
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
    }
};

child_run run_child(const QString& mode, const QString& photo)
{
    child_run run;
    QProcess child;
    start_child(child, mode, photo);
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
    }
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    run.output = out + QLatin1Char('\n') + QString::fromLocal8Bit(child.readAllStandardError());
    run.status = child.exitStatus();
    run.exit_code = child.exitCode();
    run.pids = reported_pids(out);
    return run;
}

QDateTime modified(const QString& file)
{
    QFileInfo info(file);
    info.setCaching(false);
    return info.lastModified();
}

const QByteArray end_mark("-- end of the large photo --");

// A JPEG followed by a trailer of 300 MB, which ExifTool keeps, so that
// copying a rewritten photo back takes a while. It ends in `end_mark`.
// Empty when it could not be made.
QString large_photo(const QTemporaryDir& dir)
{
    const QString photo = dir.filePath(QStringLiteral("large.jpg"));
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    if (!image.save(photo, "JPEG"))
        return QString();
    QFile file(photo);
    if (!file.open(QIODevice::Append))
        return QString();
    const QByteArray block(1 << 20, '\0');
    for (int i = 0; i < 300; ++i)
        if (file.write(block) != block.size())
            return QString();
    return file.write(end_mark) == end_mark.size() ? photo : QString();
}

// Whole: the new, longer file to its last byte, with the new date, and no
// temporary file beside it.
void verify_whole(const QString& photo, qint64 original_size, const QString& output)
{
    QVERIFY2(!QFile::exists(photo + QStringLiteral("_exiftool_tmp")), qPrintable(output));
    QFile file(photo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(file.size() > original_size, qPrintable(output));
    QVERIFY(file.seek(file.size() - end_mark.size()));
    QCOMPARE(file.readAll(), end_mark);
    file.close();
    QProcess tool;
    tool.start(QStringLiteral("exiftool"), {QStringLiteral("-s3"), QStringLiteral("-EXIF:DateTimeOriginal"), photo});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.readAllStandardOutput().trimmed(), QByteArray("2022:03:04 05:06:07"));
}

bool any_alive(const QList<qint64>& pids)
{
    for (const qint64 pid : pids)
        if (process_table::alive(pid))
            return true;
    return false;
}

// An ExifTool the test could not see end is ended by the test, so that a
// failing run leaves nothing behind on the machine.
struct reaper
{
    QList<qint64> pids;
    ~reaper()
    {
        for (const qint64 pid : pids)
            if (process_table::alive(pid))
                ::kill(pid_t(pid), SIGKILL);
    }
};

} // namespace

class test_exiftool_shutdown : public QObject
{
    Q_OBJECT

private slots:
    void no_exiftool_outlives_the_event_loop()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString photo = small_photo(dir);
        QVERIFY(!photo.isEmpty());

        QProcess child;
        start_child(child, QStringLiteral("quit"), photo);
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(child.readAllStandardError());
        const QString both = out + QLatin1Char('\n') + err;
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, qPrintable(both));

        // The child had an ExifTool, and it is gone, not orphaned.
        const QList<qint64> pids = reported_pids(out);
        QCOMPARE(pids.size(), 1);
        QVERIFY2(!process_table::alive(pids.first()), qPrintable(both));

        // The shutdown ran once from the about-to-quit handler, and the
        // worker was really deleted afterwards: its destructor runs the end
        // of the process once more and finds it already ended.
        QCOMPARE(err.count(QStringLiteral("static void qv::exiftool::shutdown(bool): Worker shutdown: Ok")), 1);
        const int shutdown_at = err.indexOf(QStringLiteral("Worker shutdown: Ok"));
        QVERIFY2(err.indexOf(QStringLiteral("bool qv::exiftool_worker::shutdown(): Did 0 iterations, state: 0"),
                             shutdown_at)
                     > shutdown_at,
                 qPrintable(err));
    }

    void termination_signal_quits_in_order()
    {
        // A logout or a plain `kill` ends the application through its event
        // loop, so the bridge's shutdown runs as it does when the window is
        // closed.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString photo = small_photo(dir);
        QVERIFY(!photo.isEmpty());

        QProcess child;
        start_child(child, QStringLiteral("term"), photo);
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += child.readAllStandardOutput()).contains("ready\n")
                                     || child.state() == QProcess::NotRunning,
                                 60000);
        QVERIFY2(out.contains("ready\n"), out.constData());
        reaper left{reported_pids(QString::fromLocal8Bit(out))};
        QCOMPARE(left.pids.size(), 1);

        child.terminate();
        QVERIFY(child.waitForFinished(60000));
        out += child.readAllStandardOutput();
        const QString err = QString::fromLocal8Bit(child.readAllStandardError());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, qPrintable(QString::fromLocal8Bit(out) + err));
        QVERIFY2(err.contains(QStringLiteral("static void qv::exiftool::shutdown(bool): Worker shutdown: Ok")),
                 qPrintable(err));
        QVERIFY(!process_table::alive(left.pids.first()));
    }

    void no_exiftool_outlives_a_killed_program_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("after a read") << "kill-after-read";
        QTest::newRow("during a read") << "kill-during-read";
        QTest::newRow("restarted after it ended") << "kill-after-restart";
        QTest::newRow("started after a time-out") << "kill-after-timeout";
    }

    void no_exiftool_outlives_a_killed_program()
    {
        // Nothing runs in a program that is killed: its ExifTool, which
        // would poll its closed input for ever, must end by itself, whichever
        // way it was started.
        QFETCH(QString, mode);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString photo = small_photo(dir);
        QVERIFY(!photo.isEmpty());

        const child_run run = run_child(mode, photo);
        reaper left{run.pids};
        QVERIFY2(run.status == QProcess::CrashExit, qPrintable(run.output));
        QVERIFY2(!run.pids.isEmpty(), qPrintable(run.output));
        QTRY_VERIFY2_WITH_TIMEOUT(!any_alive(run.pids), qPrintable(run.output), 30000);
    }

    void writer_in_its_copy_back_finishes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("program quits") << "quit-while-copying";
        QTest::newRow("program is killed") << "kill-while-copying";
    }

    void writer_in_its_copy_back_finishes()
    {
        // A write that timed out on a large photo: its ExifTool is still
        // copying the rewritten file back over the photo when the program
        // ends. Cut off, it would leave the photo truncated and its
        // temporary file beside it.
        QFETCH(QString, mode);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString photo = large_photo(dir);
        QVERIFY(!photo.isEmpty());
        const qint64 original_size = QFileInfo(photo).size();

        const child_run run = run_child(mode, photo);
        reaper left{run.pids};
        QVERIFY2(mode.startsWith(QLatin1String("kill")) ? run.status == QProcess::CrashExit
                                                        : run.status == QProcess::NormalExit && run.exit_code == 0,
                 qPrintable(run.output));
        // The retired writer and its replacement.
        QVERIFY2(run.pids.size() == 2, qPrintable(run.output));
        QTRY_VERIFY2_WITH_TIMEOUT(!any_alive(run.pids), qPrintable(run.output), 120000);
        verify_whole(photo, original_size, run.output);
    }

    void signal_to_the_job_in_a_copy_back_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGQUIT") << int(SIGQUIT);
    }

    void signal_to_the_job_in_a_copy_back()
    {
        // A shell's `kill %1` or a logout (SIGTERM), a closed terminal
        // (SIGHUP) and Ctrl-\ (SIGQUIT) reach every process of the job, the
        // program's ExifTool too, which may be copying a rewritten photo
        // back. SIGTERM quits the program in order; the other two end it, and
        // its ExifTool then gets SIGINT. Either way the photo stays whole.
        QFETCH(int, signal);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString photo = large_photo(dir);
        QVERIFY(!photo.isEmpty());
        const qint64 original_size = QFileInfo(photo).size();
        const QDateTime before = modified(photo);

        job_process child;
        start_child(child, QStringLiteral("write-until-signal"), photo);
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += child.readAllStandardOutput()).contains("exiftool ")
                                     || child.state() == QProcess::NotRunning,
                                 60000);
        reaper left{reported_pids(QString::fromLocal8Bit(out))};
        QVERIFY2(left.pids.size() == 1, out.constData());
        const qint64 exiftool = left.pids.first();

        // ExifTool writes the new photo into a temporary file first; the
        // photo itself changes once the copy back has begun. Stopped there,
        // it is held in the copy back for as long as the test needs.
        QElapsedTimer clock;
        clock.start();
        while (modified(photo) == before && clock.elapsed() < 120000)
            QThread::usleep(200);
        QCOMPARE(::kill(pid_t(exiftool), SIGSTOP), 0);
        const bool copying = QFile::exists(photo + QStringLiteral("_exiftool_tmp")) && modified(photo) != before;
        QCOMPARE(::kill(-pid_t(child.processId()), signal), 0);
        QCOMPARE(::kill(pid_t(exiftool), SIGCONT), 0);
        QVERIFY2(copying, "ExifTool was not held in its copy back");

        QVERIFY(child.waitForFinished(120000));
        out += child.readAllStandardOutput();
        const QString output = QString::fromLocal8Bit(out) + QLatin1Char('\n')
                               + QString::fromLocal8Bit(child.readAllStandardError());
        if (signal == SIGTERM) {
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
            QVERIFY2(output.contains(QStringLiteral("written 0\n")), qPrintable(output));
            QVERIFY2(output.contains(QStringLiteral("static void qv::exiftool::shutdown(bool): Worker shutdown: Ok")),
                     qPrintable(output));
        } else {
            QVERIFY2(child.exitStatus() == QProcess::CrashExit, qPrintable(output));
        }
        QTRY_VERIFY2_WITH_TIMEOUT(!any_alive(left.pids), qPrintable(output), 120000);
        verify_whole(photo, original_size, output);
    }
};

QTEST_GUILESS_MAIN(test_exiftool_shutdown)
#include "test_exiftool_shutdown.moc"
