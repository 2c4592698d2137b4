// The shutdown the application relies on: the bridge's about-to-quit handler
// with its deferred deletion, in a process of its own that runs the event
// loop and quits as the application does; and what is left of the bridge's
// ExifTool processes when that process is killed instead.

#include "process_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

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
    auto seen = QRegularExpression(QStringLiteral("^exiftool (\\d+)$"), QRegularExpression::MultilineOption)
                    .globalMatch(out);
    while (seen.hasNext()) {
        const qint64 pid = seen.next().captured(1).toLongLong();
        if (!run.pids.contains(pid))
            run.pids << pid;
    }
    return run;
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
        QList<qint64> pids;
        auto seen = QRegularExpression(QStringLiteral("^exiftool (\\d+)$"), QRegularExpression::MultilineOption)
                        .globalMatch(out);
        while (seen.hasNext())
            pids << seen.next().captured(1).toLongLong();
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
        reaper left;
        auto seen = QRegularExpression(QStringLiteral("^exiftool (\\d+)$"), QRegularExpression::MultilineOption)
                        .globalMatch(QString::fromLocal8Bit(out));
        while (seen.hasNext())
            left.pids << seen.next().captured(1).toLongLong();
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
        const QString photo = dir.filePath(QStringLiteral("large.jpg"));
        const QByteArray end_mark("-- end of the large photo --");
        {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            QVERIFY(image.save(photo, "JPEG"));
            // A trailer after the image, which ExifTool keeps, makes the
            // photo large enough for the copy back to take a while.
            QFile file(photo);
            QVERIFY(file.open(QIODevice::Append));
            const QByteArray block(1 << 20, '\0');
            for (int i = 0; i < 300; ++i)
                QCOMPARE(file.write(block), qint64(block.size()));
            QCOMPARE(file.write(end_mark), qint64(end_mark.size()));
        }
        const qint64 original_size = QFileInfo(photo).size();

        const child_run run = run_child(mode, photo);
        reaper left{run.pids};
        QVERIFY2(mode.startsWith(QLatin1String("kill")) ? run.status == QProcess::CrashExit
                                                        : run.status == QProcess::NormalExit && run.exit_code == 0,
                 qPrintable(run.output));
        // The retired writer and its replacement.
        QVERIFY2(run.pids.size() == 2, qPrintable(run.output));
        QTRY_VERIFY2_WITH_TIMEOUT(!any_alive(run.pids), qPrintable(run.output), 120000);

        QVERIFY2(!QFile::exists(photo + QStringLiteral("_exiftool_tmp")), qPrintable(run.output));
        // Whole: the new, longer file to its last byte, with the new date.
        QFile file(photo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.size() > original_size, qPrintable(run.output));
        QVERIFY(file.seek(file.size() - end_mark.size()));
        QCOMPARE(file.readAll(), end_mark);
        file.close();
        QProcess tool;
        tool.start(QStringLiteral("exiftool"), {QStringLiteral("-s3"), QStringLiteral("-EXIF:DateTimeOriginal"), photo});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.readAllStandardOutput().trimmed(), QByteArray("2022:03:04 05:06:07"));
    }
};

QTEST_GUILESS_MAIN(test_exiftool_shutdown)
#include "test_exiftool_shutdown.moc"
