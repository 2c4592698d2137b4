// The ExifTool worker and its requests, driven against a fake ExifTool so
// that framing faults, dying processes and stubborn shutdowns can be shown
// on demand.

#include "qv/exiftool.h"
#include "qv/exiftool_seam.h"

#include "process_table.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMetaType>
#include <QMutex>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <ctime>
#include <memory>

namespace {

QMutex captured_mutex;
QStringList captured;
QtMessageHandler previous_handler = nullptr;

void capture_handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (context.category && qstrcmp(context.category, "exiftool") == 0) {
        QMutexLocker lock(&captured_mutex);
        captured << text;
    }
    if (type != QtDebugMsg && previous_handler)
        previous_handler(type, context, text);
}

QStringList take_captured()
{
    QMutexLocker lock(&captured_mutex);
    QStringList lines = captured;
    captured.clear();
    return lines;
}

double thread_cpu_seconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct answer
{
    bool ok = false;
    qv::exif_error code = qv::exif_error::none;
    QByteArray bytes;
    int id = -1;
};

answer run(const QByteArray& data, int wait_ms = 10000)
{
    std::unique_ptr<qv::exif_response> r(qv::exiftool::start_task(QStringLiteral("/photos/a.jpg"),
                                                                  QStringLiteral("read"), data));
    answer a;
    a.id = r->id;
    a.ok = r->wait(wait_ms);
    a.code = r->error_code();
    a.bytes = r->result_bytes;
    return a;
}

} // namespace

class test_exiftool_worker : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString log_path;

    QStringList fake_log() const
    {
        QFile f(log_path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    qint64 fake_pid() const
    {
        for (const QString& line : fake_log())
            if (line.startsWith(QLatin1String("start ")))
                return line.mid(6).toLongLong();
        return -1;
    }

private slots:
    void initTestCase()
    {
        // Registered by a static initialiser of the shared library: proves
        // the library's static objects are built before main's first call.
        QVERIFY(QMetaType::type("qv::exif_response*") != QMetaType::UnknownType);
        QVERIFY(dir.isValid());
        previous_handler = qInstallMessageHandler(capture_handler);
        QLoggingCategory::setFilterRules(QStringLiteral("exiftool.debug=true"));
    }

    void init()
    {
        log_path = dir.filePath(
            QStringLiteral("%1 %2.log").arg(QTest::currentTestFunction(), QTest::currentDataTag()));
        qputenv("FAKE_EXIFTOOL_LOG", log_path.toUtf8());
        qunsetenv("FAKE_EXIFTOOL_STUBBORN");
        qv::exiftool_seam::set_program(QStringLiteral(FAKE_EXIFTOOL));
        take_captured();
    }

    void cleanup()
    {
        qunsetenv("FAKE_EXIFTOOL_STUBBORN");
        qv::exiftool_seam::set_shutdown_waits(0, 0);
        qv::exiftool_seam::set_request_timeout(0);
        qv::exiftool::verbose(false);
        qv::exiftool::shutdown(false);
        qv::exiftool_seam::reset();
    }

    // Must stay the first test that sends a request: the first id of the
    // process is 0.
    void ids_in_execute_line_and_marker()
    {
        qv::exiftool::init();
        const answer first = run("-G1\n/photos/a.jpg\n");
        QCOMPARE(first.id, 0);
        QVERIFY(first.ok);
        QCOMPARE(first.bytes, QByteArray("-Arg:0=-G1\n-Arg:1=/photos/a.jpg\n"));

        for (int i = 1; i < 12; ++i)
            QVERIFY(run("-x\n").ok);
        // Windows ends the ready line with "\r\n"; both forms are accepted.
        const answer twelfth = run("-fake-crlf\n");
        QCOMPARE(twelfth.id, 12);
        QVERIFY(twelfth.ok);
        QCOMPARE(twelfth.bytes, QByteArray("-Arg:0=-fake-crlf\n"));

        const QStringList log = fake_log();
        QVERIFY(log.contains(QStringLiteral("command 0")));
        QVERIFY(log.contains(QStringLiteral("command 12")));
    }

    void marker_split_across_reads()
    {
        qv::exiftool::init();
        const answer a = run("-fake-split\n");
        QVERIFY(a.ok);
        QCOMPARE(a.bytes, QByteArray("-Arg:0=-fake-split\n"));
        QVERIFY(run("-after\n").bytes == "-Arg:0=-after\n");
    }

    void marker_text_inside_a_value()
    {
        qv::exiftool::init();
        const answer a = run("-fake-value-marker\n");
        QVERIFY(a.ok);
        // The whole answer, the value with the ready text included.
        QCOMPARE(a.bytes, QStringLiteral("-Arg:0=-fake-value-marker\n-XMP:Title={ready%1}\n").arg(a.id).toUtf8());
        // And nothing of it leaks into the next command's answer.
        QCOMPARE(run("-next\n").bytes, QByteArray("-Arg:0=-next\n"));
    }

    void second_command_waits_for_first_marker()
    {
        qv::exiftool::init();
        std::unique_ptr<qv::exif_response> slow(
            qv::exiftool::start_task(QString(), QStringLiteral("read"), "-fake-sleep=300\n"));
        std::unique_ptr<qv::exif_response> quick(
            qv::exiftool::start_task(QString(), QStringLiteral("read"), "-quick\n"));
        QVERIFY(quick->wait(10000));
        QVERIFY(slow->ok());
        QCOMPARE(quick->result_bytes, QByteArray("-Arg:0=-quick\n"));
        QCOMPARE(slow->result_bytes, QByteArray("-Arg:0=-fake-sleep=300\n"));
        QVERIFY2(!fake_log().contains(QStringLiteral("early input %1").arg(slow->id)),
                 "the second command was sent while the first was in flight");
    }

    void restart_after_kill()
    {
        qv::exiftool::init();
        QVERIFY(run("-one\n").ok);
        const qint64 pid = fake_pid();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        // Reaped: the worker has seen the process end, so the next command
        // restarts it instead of going into the dead pipe.
        char state = 0;
        qint64 parent = 0;
        QTRY_VERIFY_WITH_TIMEOUT(!process_table::status(pid, state, parent), 10000);

        const answer a = run("-two\n");
        QVERIFY(a.ok);
        QCOMPARE(a.bytes, QByteArray("-Arg:0=-two\n"));
        QCOMPARE(fake_log().filter(QStringLiteral("start ")).size(), 2);
    }

    void process_ends_with_command_in_flight()
    {
        // Every process this read reaches dies on it: it goes to a second
        // one, and then fails without waiting for its time-out.
        qv::exiftool::init();
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<qv::exif_response> r(
            qv::exiftool::start_task(QString(), QStringLiteral("read"), "-fake-die\n"));
        // The failure is recorded on the request's own thread, where its
        // time-out would be recorded too, and ends the request once.
        QList<QThread*> finished_on;
        connect(r.get(), &qv::exif_response::finished, r.get(),
                [&finished_on] { finished_on << QThread::currentThread(); }, Qt::DirectConnection);
        answer dead;
        dead.ok = r->wait(60000);
        dead.code = r->error_code();
        QVERIFY(!dead.ok);
        QCOMPARE(dead.code, qv::exif_error::failed);
        QVERIFY2(clock.elapsed() < 5000, "the request waited for its time-out");
        QCOMPARE(finished_on, QList<QThread*>{QThread::currentThread()});
        const QStringList lines = take_captured();
        QVERIFY(lines.contains(QStringLiteral("void qv::exiftool_worker::on_finished(int, QProcess::ExitStatus): "
                                              "Sending read task %1 again: exiftool ended.")
                                   .arg(r->id)));
        QVERIFY(lines.contains(QStringLiteral("void qv::exiftool_worker::on_finished(int, "
                                              "QProcess::ExitStatus): Giving up read task %1: exiftool "
                                              "ended.")
                                   .arg(r->id)));
        QCOMPARE(fake_log().filter(QStringLiteral("die %1").arg(r->id)).size(), 2);

        // The next command restarts the process and completes.
        const answer next = run("-next\n");
        QVERIFY(next.ok);
        QCOMPARE(next.bytes, QByteArray("-Arg:0=-next\n"));
    }

    void finished_process_logs_what_it_printed()
    {
        qv::exiftool::init();
        qv::exiftool::verbose(true);
        QVERIFY(!run("-fake-partial-die\n").ok);
        const QString expected = QStringLiteral("In stdout: '-Arg:0=-fake-partial-die'.");
        QStringList lines;
        QTRY_VERIFY((lines += take_captured()).contains(expected));
    }

    void command_unanswered_as_exiftool_ends_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("read") << "read";
        QTest::newRow("write") << "write";
    }

    void command_unanswered_as_exiftool_ends()
    {
        // The process ends on the command without answering it, as one that
        // died just before the command was sent: a read goes once more, to
        // a new process; a write may have changed the file and is not
        // repeated.
        QFETCH(QString, operation);
        const bool read = operation == QLatin1String("read");
        qv::exiftool::init();
        const QByteArray data =
            "-fake-die-once=" + dir.filePath(QStringLiteral("died %1").arg(operation)).toUtf8() + "\n";
        std::unique_ptr<qv::exif_response> r(qv::exiftool::start_task(QString(), operation, data));
        QCOMPARE(r->wait(60000), read);
        const QString sent = QStringLiteral("command %1").arg(r->id);
        QCOMPARE(fake_log().filter(sent).size(), read ? 2 : 1);
        QCOMPARE(fake_log().filter(QStringLiteral("start ")).size(), read ? 2 : 1);
        const QStringList lines = take_captured();
        if (read) {
            QCOMPARE(r->result_bytes, "-Arg:0=" + data.trimmed() + "\n");
        } else {
            QCOMPARE(r->error_code(), qv::exif_error::failed);
            QVERIFY(lines.contains(QStringLiteral("void qv::exiftool_worker::on_finished(int, QProcess::ExitStatus): "
                                                  "Giving up write task %1: exiftool ended.")
                                       .arg(r->id)));
        }
        QCOMPARE(lines.filter(QStringLiteral("again")).size(), read ? 1 : 0);
    }

    void hung_read_is_retired()
    {
        // ExifTool alive but silent on a read: the read ends by its
        // time-out, and the commands after it are served at once by a fresh
        // process instead of each waiting out a time-out of its own.
        const int timeout_ms = 3000;
        qv::exiftool_seam::set_request_timeout(timeout_ms);
        const QString file = dir.filePath(QStringLiteral("a.jpg"));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(qv::exiftool::read_specific_tags(file, {QStringLiteral("fake-hang")}), exif_tag_map());
        QVERIFY(clock.elapsed() >= timeout_ms - 50);
        const qint64 hung = fake_pid();
        QVERIFY(hung > 0);

        for (int i = 0; i < 3; ++i) {
            const exif_tag_map tags = qv::exiftool::read_tags(file, true, false);
            QCOMPARE(tags.value(QStringLiteral("Arg:0")), QStringLiteral("-G1"));
            QCOMPARE(tags.value(QStringLiteral("Arg:1")), file);
        }
        // A read may be cut short: the silent process is killed.
        QTRY_VERIFY_WITH_TIMEOUT(!process_table::alive(hung), 10000);
        const QStringList log = fake_log();
        QCOMPARE(log.filter(QStringLiteral("start ")).size(), 2);
        QVERIFY(!log.contains(QStringLiteral("exit")));
        QVERIFY(take_captured().filter(QRegularExpression(
                    QStringLiteral("read specific tags task \\d+ timed out; retiring exiftool process %1\\.$").arg(hung))).size()
                == 1);
    }

    void timed_out_write_is_left_to_finish()
    {
        // A write that outlives its time-out may be copying the new file over
        // the photo: its process finishes the command and then ends by
        // itself, while the next commands go to a fresh process.
        qv::exiftool_seam::set_request_timeout(500);
        const QString file = dir.filePath(QStringLiteral("a.jpg"));
        exif_tag_map tags;
        tags.insert(QStringLiteral("fake-sleep"), QStringLiteral("4000"));
        QCOMPARE(qv::exiftool::write_tags_outcome(file, tags), qv::exif_write_outcome::unknown);
        const qint64 writer = fake_pid();
        QVERIFY(writer > 0);
        QVERIFY(process_table::alive(writer));
        const QString write_id =
            fake_log().filter(QRegularExpression(QStringLiteral("^command \\d+$"))).value(0).mid(8);
        QVERIFY(!write_id.isEmpty());

        // Served by a fresh process while the old one is still writing.
        qv::exiftool_seam::set_request_timeout(0);
        QCOMPARE(qv::exiftool::read_tags(file, false, false).value(QStringLiteral("Arg:0")), file);
        QVERIFY(!fake_log().contains(QStringLiteral("done ") + write_id));

        QTRY_VERIFY_WITH_TIMEOUT(!process_table::alive(writer), 20000);
        const QStringList log = fake_log();
        const int done = log.indexOf(QStringLiteral("done ") + write_id);
        QVERIFY2(done >= 0, qPrintable(log.join(QLatin1Char('|'))));
        QVERIFY(log.indexOf(QStringLiteral("end requested"), done) > done);
        QVERIFY(log.indexOf(QStringLiteral("exit"), done) > done);
        QVERIFY(!log.contains(QStringLiteral("term")));
        QCOMPARE(log.filter(QStringLiteral("start ")).size(), 2);
    }

    void writer_is_interrupted_not_cut_off_data()
    {
        QTest::addColumn<bool>("retired");
        QTest::newRow("retired writer") << true;
        QTest::newRow("write in flight") << false;
    }

    void writer_is_interrupted_not_cut_off()
    {
        // A writer still copying a rewritten file back over a photo when the
        // bridge shuts down gets SIGINT, which ExifTool holds back until the
        // copy is done. Terminate or kill would cut the copy short, and the
        // shutdown does not wait for the copy either.
        QFETCH(bool, retired);
        // The writer's grace is short; the idle replacement has all the time
        // it needs to end on its end command.
        qv::exiftool_seam::set_shutdown_waits(60000, 30);
        qv::exiftool::init();
        QVERIFY(run("-warm\n").ok);
        std::unique_ptr<qv::exif_response> r(
            qv::exiftool::start_task(QString(), QStringLiteral("write"), "-fake-critical=6000\n"));
        QTRY_VERIFY_WITH_TIMEOUT(fake_log().contains(QStringLiteral("critical %1").arg(r->id)), 10000);
        const qint64 writer = fake_pid();
        QVERIFY(writer > 0);
        QStringList lines;
        if (retired) {
            QVERIFY(!r->wait(10));
            QTRY_VERIFY_WITH_TIMEOUT(
                !(lines += take_captured()).filter(QStringLiteral("retiring exiftool process %1.").arg(writer)).isEmpty(),
                10000);
            QTRY_COMPARE_WITH_TIMEOUT(fake_log().filter(QStringLiteral("start ")).size(), 2, 10000);
        }
        take_captured();

        qv::exiftool::shutdown(false);
        lines = take_captured();
        QVERIFY2(process_table::alive(writer), "the writer was ended or waited for");
        // SIGINT to the writer is the one signal sent.
        QCOMPARE(lines.filter(QStringLiteral("Sending ")),
                 QStringList{QStringLiteral(
                     "bool qv::exiftool_worker::shutdown(): Sending interrupt signal to process %1.").arg(writer)});
        QVERIFY(lines.contains(QStringLiteral(
            "bool qv::exiftool_worker::shutdown(): Leaving exiftool process %1 to finish its write on its own.")
                                   .arg(writer)));

        // The copy runs to its end; then the held-back SIGINT ends the process.
        QTRY_VERIFY_WITH_TIMEOUT(!process_table::alive(writer), 30000);
        const QStringList log = fake_log();
        const int done = log.indexOf(QStringLiteral("critical done %1").arg(r->id));
        QVERIFY2(done >= 0, qPrintable(log.join(QLatin1Char('|'))));
        QVERIFY(log.indexOf(QStringLiteral("int deferred")) >= 0);
        QVERIFY(log.indexOf(QStringLiteral("int deferred")) < done);
        QVERIFY(log.indexOf(QStringLiteral("int"), done) > done);
        QVERIFY(!log.contains(QStringLiteral("term")));
        // No second process is left either.
        for (const QString& line : log.filter(QStringLiteral("start ")))
            QVERIFY2(!process_table::alive(line.mid(6).toLongLong()), qPrintable(line));
    }

    void retired_writer_that_never_ends_is_left_running()
    {
        // The end command, SIGTERM and SIGINT are all ignored. The writer may
        // still be copying a photo, so the shutdown gives it up rather than
        // kill it, and returns.
        qputenv("FAKE_EXIFTOOL_STUBBORN", "1");
        qv::exiftool_seam::set_shutdown_waits(10, 30);
        qv::exiftool_seam::set_request_timeout(300);
        exif_tag_map tags;
        tags.insert(QStringLiteral("fake-sleep"), QStringLiteral("600"));
        QCOMPARE(qv::exiftool::write_tags_outcome(dir.filePath(QStringLiteral("a.jpg")), tags),
                 qv::exif_write_outcome::unknown);
        const qint64 writer = fake_pid();
        QVERIFY(writer > 0);
        // Whatever the checks below say, the stubborn process goes with the test.
        const std::unique_ptr<const qint64, void (*)(const qint64*)> reaper(
            &writer, [](const qint64* pid) { ::kill(pid_t(*pid), SIGKILL); });
        QTRY_VERIFY_WITH_TIMEOUT(fake_log().contains(QStringLiteral("end requested")), 10000);
        QVERIFY(process_table::alive(writer));
        take_captured();

        qv::exiftool::shutdown(false);
        const QStringList lines = take_captured();
        QVERIFY(process_table::alive(writer));
        QVERIFY(fake_log().contains(QStringLiteral("int ignored %1").arg(writer)));
        QVERIFY(!fake_log().contains(QStringLiteral("term ignored %1").arg(writer)));
        QVERIFY(lines.contains(QStringLiteral(
            "bool qv::exiftool_worker::shutdown(): Leaving exiftool process %1 to finish its write on its own.")
                                   .arg(writer)));
        QVERIFY(lines.contains(QStringLiteral("static void qv::exiftool::shutdown(bool): Worker shutdown: Failed")));
        // The current process, which was not writing, is ended as before.
        for (const QString& line : fake_log().filter(QStringLiteral("start "))) {
            const qint64 pid = line.mid(6).toLongLong();
            QVERIFY2(pid == writer || !process_table::alive(pid), qPrintable(line));
        }
    }

    void request_given_up_in_the_queue_is_not_sent()
    {
        qv::exiftool::init();
        std::unique_ptr<qv::exif_response> slow(
            qv::exiftool::start_task(QString(), QStringLiteral("write"), "-fake-sleep=800\n"));
        std::unique_ptr<qv::exif_response> queued(
            qv::exiftool::start_task(QString(), QStringLiteral("read"), "-queued\n"));
        QVERIFY(!queued->wait(100));
        QVERIFY(slow->wait(10000));
        QVERIFY(run("-after\n").ok);
        QVERIFY(!fake_log().contains(QStringLiteral("command %1").arg(queued->id)));
        QVERIFY(take_captured().contains(
            QStringLiteral("void qv::exiftool_worker::execute_task(): Dropping read task %1: its request was "
                           "given up before it was sent.")
                .arg(queued->id)));
    }

    void fixed_perl_hash_order()
    {
        qv::exiftool::init();
        QVERIFY(run("-x\n").ok);
        QVERIFY(fake_log().contains(QStringLiteral("hash seed 0 perturb 0")));
    }

    void missing_program_fails_promptly()
    {
        qv::exiftool_seam::set_program(dir.filePath(QStringLiteral("no-such-exiftool")));
        qv::exiftool::init();
        QCOMPARE(take_captured().filter(QStringLiteral("void qv::exiftool_worker_init(): Worker started: Failed")).size(),
                 1);
        QElapsedTimer clock;
        clock.start();
        const answer a = run("-x\n", 60000);
        QVERIFY(!a.ok);
        QCOMPARE(a.code, qv::exif_error::failed);
        QVERIFY2(clock.elapsed() < 10000, "the request waited for its time-out");
        const QStringList lines = take_captured();
        QVERIFY(lines.contains(QStringLiteral("void qv::exiftool_worker::execute_task(): Failed to write data to "
                                              "exiftool process. result=1.")));
    }

    void no_program_anywhere()
    {
        // Nothing beside the application and nothing on PATH.
        qv::exiftool_seam::reset();
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", dir.path().toUtf8());
        qv::exiftool::init();
        qputenv("PATH", path);
        const QString expected = QStringLiteral("Executable '%1/exiftool' does not exist...")
                                     .arg(QCoreApplication::applicationDirPath());
        QVERIFY(take_captured().contains(expected));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!run("-x\n", 60000).ok);
        QVERIFY(clock.elapsed() < 10000);
    }

    void timeout_then_late_result_changes_nothing()
    {
        qv::exiftool::init();
        auto* r = qv::exiftool::start_task(QString(), QStringLiteral("read"), "-fake-sleep=400\n");
        QSignalSpy errors(r, &qv::exif_response::error);
        QSignalSpy finished(r, &qv::exif_response::finished);
        QSignalSpy ready(r, &qv::exif_response::ready);

        QVERIFY(!r->wait(100));
        QCOMPARE(r->error_code(), qv::exif_error::timeout);
        QVERIFY(r->cancelled);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).value<qv::exif_error>(), qv::exif_error::timeout);
        QCOMPARE(finished.count(), 1);

        // The worker retires the process of a timed-out read, so its answer
        // never comes; an answer that beats that retirement is delivered as
        // the worker would deliver it.
        r->set_ready();
        QVERIFY(!r->success);
        QVERIFY(!r->ok());
        QCOMPARE(ready.count(), 0);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(r->error_code(), qv::exif_error::timeout);
        // A second wait gives the same answer at once.
        QVERIFY(!r->wait(100));
        delete r;

        // A request released before its answer arrives (without a time-out,
        // which would retire the process): the answer is dropped, and the
        // worker goes on with the next command.
        auto* gone = qv::exiftool::start_task(QString(), QStringLiteral("read"), "-fake-sleep=200\n");
        delete gone;
        const answer next = run("-next\n");
        QVERIFY(next.ok);
        QCOMPARE(next.bytes, QByteArray("-Arg:0=-next\n"));
        QVERIFY(take_captured().contains(
            QStringLiteral("void qv::exiftool_worker::read_output(): Current task response object was unset!")));
    }

    void result_before_wait_and_second_wait()
    {
        qv::exiftool::init();
        std::unique_ptr<qv::exif_response> r(qv::exiftool::start_task(QString(), QStringLiteral("read"), "-x\n"));
        // The answer is in before anyone waits.
        QTRY_VERIFY_WITH_TIMEOUT(r->success.load(), 10000);
        QVERIFY(!r->timer);
        QVERIFY(r->wait(1000));
        QVERIFY(r->ok());
        QTimer* timer = r->timer;
        QVERIFY(r->wait(1000));
        QCOMPARE(r->timer, timer);
    }

    void fail_codes()
    {
        qv::exif_response a(-1, QString());
        a.fail();
        QCOMPARE(a.error_code(), qv::exif_error::failed);
        qv::exif_response b(-1, QString());
        b.fail(qv::exif_error::timeout);
        QCOMPARE(b.error_code(), qv::exif_error::timeout);
    }

    void wait_sleeps_instead_of_spinning()
    {
        qv::exiftool::init();
        QVERIFY(run("-warm\n").ok);
        std::unique_ptr<qv::exif_response> r(
            qv::exiftool::start_task(QString(), QStringLiteral("read"), "-fake-sleep=1000\n"));
        QElapsedTimer clock;
        clock.start();
        const double before = thread_cpu_seconds();
        QVERIFY(r->wait(10000));
        const double used = thread_cpu_seconds() - before;
        QVERIFY(clock.elapsed() >= 900);
        QVERIFY2(used < 0.2, qPrintable(QStringLiteral("waiting used %1 s of CPU").arg(used)));
    }

    void shutdown_ladder_idle()
    {
        qputenv("FAKE_EXIFTOOL_STUBBORN", "1");
        qv::exiftool_seam::set_shutdown_waits(10, 10);
        qv::exiftool::init();
        QVERIFY(run("-x\n").ok);
        take_captured();

        qv::exiftool::shutdown(false);
        const QStringList lines = take_captured();
        // SIGTERM would not end ExifTool, which ignores it; SIGINT does.
        QCOMPARE(lines.filter(QStringLiteral("Sending interrupt signal to process.")).size(), 24);
        QCOMPARE(lines.filter(QStringLiteral("Sending kill signal to process.")).size(), 1);
        QVERIFY(lines.contains(QStringLiteral("bool qv::exiftool_worker::shutdown(): Did 25 iterations, state: 0")));
        QVERIFY(lines.contains(QStringLiteral("static void qv::exiftool::shutdown(bool): Worker shutdown: Ok")));
        QVERIFY(fake_log().filter(QStringLiteral("int ignored")).size() >= 1);
        QVERIFY(fake_log().filter(QStringLiteral("term ignored")).isEmpty());
    }

    void shutdown_ladder_with_command_in_flight()
    {
        qputenv("FAKE_EXIFTOOL_STUBBORN", "1");
        qv::exiftool_seam::set_shutdown_waits(10, 30);
        qv::exiftool::init();
        std::unique_ptr<qv::exif_response> r(
            qv::exiftool::start_task(QString(), QStringLiteral("read"), "-fake-hang\n"));
        QTRY_VERIFY_WITH_TIMEOUT(fake_log().contains(QStringLiteral("hang %1").arg(r->id)), 10000);
        take_captured();

        QElapsedTimer clock;
        clock.start();
        qv::exiftool::shutdown(false);
        const QStringList lines = take_captured();
        // The whole grace time (5 waits) passes before the first signal.
        QVERIFY(clock.elapsed() >= 5 * 30);
        QCOMPARE(lines.filter(QStringLiteral("Sending interrupt signal to process.")).size(), 1);
        QCOMPARE(lines.filter(QStringLiteral("Sending kill signal to process.")).size(), 1);
        // Ended by the shutdown, the read is not sent again.
        QVERIFY(lines.contains(QStringLiteral("void qv::exiftool_worker::on_finished(int, QProcess::ExitStatus): "
                                              "Giving up read task %1: exiftool ended.")
                                   .arg(r->id)));
        const int first_signal = lines.indexOf(QStringLiteral(
            "bool qv::exiftool_worker::shutdown(): Sending interrupt signal to process."));
        QVERIFY(first_signal >= 0);
        QVERIFY(lines.contains(QStringLiteral("static void qv::exiftool::shutdown(bool): Worker shutdown: Ok")));
    }

    void shutdown_lets_command_in_flight_finish()
    {
        // A command in flight may be rewriting a photo: it must finish, not
        // be cut short by a termination signal.
        qv::exiftool_seam::set_shutdown_waits(10, 100);
        qv::exiftool::init();
        QVERIFY(run("-warm\n").ok);
        std::unique_ptr<qv::exif_response> r(
            qv::exiftool::start_task(QString(), QStringLiteral("write"), "-fake-sleep=300\n"));
        QTRY_VERIFY_WITH_TIMEOUT(fake_log().contains(QStringLiteral("command %1").arg(r->id)), 10000);
        take_captured();
        qv::exiftool::shutdown(false);
        const QStringList lines = take_captured();
        QCOMPARE(lines.filter(QStringLiteral("Sending termination signal")).size(), 0);
        QCOMPARE(lines.filter(QStringLiteral("Sending kill signal")).size(), 0);
        const QStringList log = fake_log();
        QVERIFY(log.contains(QStringLiteral("done %1").arg(r->id)));
        QVERIFY(log.contains(QStringLiteral("exit")));
        QVERIFY(!log.contains(QStringLiteral("term")));
    }

    void init_creates_one_worker_and_restarts_after_shutdown()
    {
        qv::exiftool::init();
        qv::exiftool::init();
        QCOMPARE(take_captured().filter(QStringLiteral("Worker started: Ok")).size(), 1);
        QVERIFY(run("-x\n").ok);
        qv::exiftool::shutdown(false);
        qv::exiftool::init();
        QVERIFY(run("-y\n").ok);
        QCOMPARE(fake_log().filter(QStringLiteral("start ")).size(), 2);
    }
};

QTEST_GUILESS_MAIN(test_exiftool_worker)
#include "test_exiftool_worker.moc"
