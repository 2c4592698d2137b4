#include "qv/exiftool.h"
#include "qv/exiftool_process.h"
#include "qv/exiftool_seam.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <memory>

namespace qv {

Q_LOGGING_CATEGORY(exiftool_category, "exiftool")

// Shared between a request and the worker's task for it. The request clears
// `response` in its destructor under the mutex, and the worker touches the
// request only while holding the same mutex, so the caller may release a
// timed-out request at any moment without racing a late delivery.
struct exif_response_link
{
    QMutex mutex;
    exif_response* response = nullptr;
};

namespace {

// Registered before main runs, so a blocking queued call can carry the
// request pointer from the first request on.
const int exif_response_type_id = qRegisterMetaType<qv::exif_response*>("qv::exif_response*");
const int exif_error_type_id = qRegisterMetaType<qv::exif_error>("qv::exif_error");

QAtomicInt exif_response_counter{0};

// Tells the worker that the caller gave up waiting for request `id`.
void exiftool_request_timed_out(int id);

struct seam_state
{
    QMutex mutex;
    QString program;
    QStringList arguments;
    int idle_wait_ms = 0;
    int busy_wait_ms = 0;
    int request_timeout_ms = 0;
};
Q_GLOBAL_STATIC(seam_state, seam)

} // namespace

// ---------------------------------------------------------------------------
// Test seam

void exiftool_seam::set_program(const QString& program, const QStringList& arguments)
{
    QMutexLocker lock(&seam->mutex);
    seam->program = program;
    seam->arguments = arguments;
}

void exiftool_seam::set_shutdown_waits(int idle_ms, int busy_ms)
{
    QMutexLocker lock(&seam->mutex);
    seam->idle_wait_ms = idle_ms;
    seam->busy_wait_ms = busy_ms;
}

void exiftool_seam::set_request_timeout(int ms)
{
    QMutexLocker lock(&seam->mutex);
    seam->request_timeout_ms = ms;
}

void exiftool_seam::reset()
{
    set_program(QString());
    set_shutdown_waits(0, 0);
    set_request_timeout(0);
}

QString exiftool_seam::program()
{
    QMutexLocker lock(&seam->mutex);
    return seam->program;
}

QStringList exiftool_seam::arguments()
{
    QMutexLocker lock(&seam->mutex);
    return seam->arguments;
}

int exiftool_seam::shutdown_wait_ms(bool busy)
{
    QMutexLocker lock(&seam->mutex);
    const int ms = busy ? seam->busy_wait_ms : seam->idle_wait_ms;
    return ms > 0 ? ms : (busy ? 1000 : 200);
}

int exiftool_seam::request_timeout_ms()
{
    QMutexLocker lock(&seam->mutex);
    return seam->request_timeout_ms > 0 ? seam->request_timeout_ms : 60000;
}

// ---------------------------------------------------------------------------
// exif_response

exif_response::exif_response(int request_id, const QString& request_file)
    : id(request_id)
    , file(request_file)
    , created_ms(QDateTime::currentMSecsSinceEpoch())
    , link(std::make_shared<exif_response_link>())
{
    link->response = this;
}

exif_response::~exif_response()
{
    QMutexLocker lock(&link->mutex);
    link->response = nullptr;
}

bool exif_response::wait(int ms)
{
    start_timeout(ms);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    auto* dispatcher = QAbstractEventDispatcher::instance();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        if (success.load(std::memory_order_acquire) && !cancelled.load(std::memory_order_acquire))
            return true;
        if (cancelled.load(std::memory_order_acquire)) {
            set_error(exif_error::failed);
            return false;
        }
        // Sleep until something arrives: the worker's delivery posts the
        // timer stop to this thread, and the time-out is a timer of its own,
        // so one of them always wakes us.
        if (dispatcher)
            dispatcher->processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
        else
            QThread::msleep(1);
    }
}

void exif_response::start_timeout(int ms)
{
    if (timer)
        return;
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &exif_response::on_timeout);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    timer->start(ms);
}

void exif_response::stop_timer()
{
    if (QThread::currentThread() == thread()) {
        if (timer)
            timer->stop();
        return;
    }
    // The timer belongs to the request's thread; the queued call also wakes
    // that thread if it sleeps in wait().
    QMetaObject::invokeMethod(this, [this] { stop_timer(); }, Qt::QueuedConnection);
}

void exif_response::set_ready()
{
    const bool deliver = !cancelled.load(std::memory_order_acquire);
    // The flag goes up before the wake-up is posted, so the waiter cannot
    // wake, miss it and go back to sleep with its timer stopped.
    if (deliver)
        success.store(true, std::memory_order_release);
    stop_timer();
    if (deliver) {
        emit ready(this);
        emit finished();
    }
}

void exif_response::set_error(exif_error e)
{
    const bool record = !cancelled.load(std::memory_order_acquire);
    if (record) {
        success.store(false, std::memory_order_release);
        code = e;
    }
    stop_timer();
    if (record) {
        emit error(e);
        emit finished();
    }
}

void exif_response::on_timeout()
{
    if (!success.load(std::memory_order_acquire) || cancelled.load(std::memory_order_acquire)) {
        const bool first = !cancelled.load(std::memory_order_acquire);
        set_error(exif_error::timeout);
        cancelled.store(true, std::memory_order_release);
        if (first && id >= 0)
            exiftool_request_timed_out(id);
    }
}

bool exif_response::ok() const
{
    return success.load(std::memory_order_acquire) && !cancelled.load(std::memory_order_acquire);
}

exif_error exif_response::error_code() const
{
    return code;
}

QByteArray exif_response::result() const
{
    return result_bytes;
}

void exif_response::give_up()
{
    if (QThread::currentThread() != thread()) {
        // Recorded on the request's own thread, like the time-out: were both
        // to run at once on two threads, each could record its own code and
        // emit its own error and finish for the same request.
        QMetaObject::invokeMethod(this, [this] { give_up(); }, Qt::QueuedConnection);
        return;
    }
    if (cancelled.load(std::memory_order_acquire))
        return;
    success.store(false, std::memory_order_release);
    code = exif_error::failed;
    cancelled.store(true, std::memory_order_release);
    emit error(exif_error::failed);
    emit finished();
    stop_timer();
}

void exif_response::fail(exif_error e)
{
    set_error(e == exif_error::none ? exif_error::failed : e);
}

// ---------------------------------------------------------------------------
// exiftool_worker

class exiftool_worker : public QObject
{
    Q_OBJECT

public:
    enum WriteResult { ok = 0, not_running = 1, incomplete = 2 };

    struct task
    {
        QString operation;
        std::shared_ptr<exif_response_link> response;
        int id = -1;
        QByteArray data;
        // A read goes to a second process when the first ended without
        // answering it; it is not sent a third time.
        bool resent = false;
    };

    exiftool_worker();
    ~exiftool_worker() override;

    std::atomic<bool> verbose_enabled{false};
    std::atomic<bool> ping_enabled{false};

private slots:
    bool send_restart();
    void read_output();
    void execute_task();

public slots:
    bool start();
    bool shutdown();
    void add_task(qv::exif_response* response, QString operation, QByteArray data);
    void verbose(bool value) { verbose_enabled = value; }
    void verbose() { verbose_enabled = true; }
    void do_ping(bool value) { ping_enabled = value; }
    void do_ping() { ping_enabled = true; }

public:
    // The caller of request `id` stopped waiting for it. Called on the
    // worker's thread.
    void on_request_timeout(int id);

private:
    WriteResult write(const QString& text);
    WriteResult write_to(QProcess* target, const QString& text);
    exiftool_process* make_process(const QString& program, const QStringList& arguments,
                                   const QProcessEnvironment& environment);
    void retire_process(bool kill_now);
    bool end_process(exiftool_process* target, bool in_flight);
    bool end_writers(const QList<exiftool_process*>& writers);
    void let_go(exiftool_process* writer);
    static QByteArray execute_line(int id);
    static QByteArray ready_marker(int id);
    int find_marker(int& marker_end) const;
    void fail_current_task(const char* signature, const char* why);
    void on_state_changed(QProcess::ProcessState state);
    void on_stderr();
    void on_finished(int exit_code, QProcess::ExitStatus status);

    exiftool_process* process;
    // Processes taken out of service after a command timed out, each left
    // to end on its own; the shutdown interrupts those that never do.
    QList<exiftool_process*> retiring;
    QList<task> queue;
    bool busy = false;
    // Set once the shutdown has begun: a read that a process ending now did
    // not answer is given up, not sent again.
    bool shutting_down = false;
    QByteArray marker;
    QByteArray output;
    int scan_from = 0;
};

QThread* exiftool_worker_thread = nullptr;
exiftool_worker* exiftool_worker_instance = nullptr;
Q_GLOBAL_STATIC(QMutex, exiftool_mutex)

void exiftool_on_about_to_quit()
{
    exiftool::shutdown(true);
}

namespace {

// Holds the bridge's lock unless it has already been destroyed at exit.
class bridge_lock
{
public:
    bridge_lock()
        : mutex(exiftool_mutex.isDestroyed() ? nullptr : exiftool_mutex())
    {
        if (mutex)
            mutex->lock();
    }
    ~bridge_lock()
    {
        if (mutex)
            mutex->unlock();
    }
    bridge_lock(const bridge_lock&) = delete;
    bridge_lock& operator=(const bridge_lock&) = delete;

private:
    QMutex* mutex;
};

void exiftool_request_timed_out(int id)
{
    bridge_lock lock;
    if (exiftool_worker* worker = exiftool_worker_instance)
        QMetaObject::invokeMethod(worker, [worker, id] { worker->on_request_timeout(id); }, Qt::QueuedConnection);
}

QString exiftool_program()
{
    const QString seam_program = exiftool_seam::program();
    if (!seam_program.isEmpty())
        return seam_program;

#ifdef Q_OS_WIN
    const QString beside = QCoreApplication::applicationDirPath() + QDir::separator() + QStringLiteral("exiftool.exe");
#else
    const QString beside = QCoreApplication::applicationDirPath() + QDir::separator() + QStringLiteral("exiftool");
#endif
    if (QFileInfo::exists(beside))
        return beside;
#ifndef Q_OS_WIN
    const QString on_path = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (!on_path.isEmpty())
        return on_path;
#endif
    qCCritical(exiftool_category, "Executable '%s' does not exist...", beside.toUtf8().constData());
    return beside;
}

QStringList exiftool_arguments()
{
    const QStringList seam_arguments = exiftool_seam::arguments();
    if (!seam_arguments.isEmpty())
        return seam_arguments;
    // "-a" keeps tags whose names repeat in other groups (IPTC and XMP
    // DateCreated, IFD0 and ExifIFD DateTimeOriginal); without it ExifTool
    // reports only one of them and the others would never be shifted.
    // "-ec" makes values travel C-escaped both ways: read in that form and
    // written back, a value comes back exactly, trailing spaces and control
    // characters included, which plain argument output drops or blurs.
    // No "-fast", for reads or writes: it stops a read before a JPEG's
    // trailers and past a GIF's first comment, and makes every write copy a
    // PNG's text chunks that follow the image data once more.
    return {QStringLiteral("-stay_open"), QStringLiteral("1"), QStringLiteral("-@"), QStringLiteral("-"),
            QStringLiteral("-common_args"), QStringLiteral("-charset"), QStringLiteral("filename=utf8"),
            QStringLiteral("-args"), QStringLiteral("-ec"), QStringLiteral("-a"), QStringLiteral("-sort"),
            QStringLiteral("-userParam"),
            QStringLiteral("processOwner=%1").arg(QCoreApplication::applicationName())};
}

} // namespace

exiftool_worker::exiftool_worker()
    : process(nullptr)
{
    // With "-a" a tag can occur twice in one group (some maker notes repeat
    // one), and "-sort" leaves such ties in Perl's hash order, which differs
    // from one process to the next; the map keeps the last of them, so the
    // same file would read differently from run to run. A fixed hash seed
    // makes the order, and so the read, the same every time.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PERL_HASH_SEED"), QStringLiteral("0"));
    environment.insert(QStringLiteral("PERL_PERTURB_KEYS"), QStringLiteral("0"));
    process = make_process(exiftool_program(), exiftool_arguments(), environment);
}

exiftool_process* exiftool_worker::make_process(const QString& program, const QStringList& arguments,
                                                const QProcessEnvironment& environment)
{
    auto* p = new exiftool_process(this);
    p->setReadChannel(QProcess::StandardOutput);
    connect(p, &QProcess::readyReadStandardOutput, this, &exiftool_worker::read_output);

    p->setProgram(program);
    p->setArguments(arguments);
    p->setProcessEnvironment(environment);

    connect(p, &QProcess::readyReadStandardError, this, &exiftool_worker::on_stderr);
    connect(p, &QProcess::stateChanged, this, &exiftool_worker::on_state_changed);
    connect(p, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this, &exiftool_worker::on_finished);
    return p;
}

exiftool_worker::~exiftool_worker()
{
    shutdown();
    output.clear();
    marker.clear();
    queue.clear();
}

QByteArray exiftool_worker::execute_line(int id)
{
    return QStringLiteral("\n-execute%1\n").arg(id).toUtf8();
}

QByteArray exiftool_worker::ready_marker(int id)
{
    return QStringLiteral("{ready%1}\r\n").arg(id).toUtf8();
}

// Every ExifTool starts on the worker's thread (here, in the restart and in
// the replacement after a time-out), which lives as long as the bridge: the
// process's death signal follows the thread that started it.
bool exiftool_worker::start()
{
    process->start(QIODevice::ReadWrite);
    const bool started = process->waitForStarted(2000);
    if (!started)
        qCWarning(exiftool_category, "%s: Could not start exiftool: %s (%d).", "bool qv::exiftool_worker::start()",
                  process->errorString().toUtf8().constData(), int(process->error()));
    return started;
}

bool exiftool_worker::shutdown()
{
    shutting_down = true;
    // A retired process may still be finishing a write that timed out, and
    // the current one may have a write in flight: either may be copying a
    // rewritten file back over a photo, which a kill cuts short.
    const bool writing = busy && !queue.isEmpty() && queue.first().operation == QLatin1String("write");
    QList<exiftool_process*> writers = retiring;
    if (writing)
        writers.append(process);
    const bool writers_ended = writers.isEmpty() || end_writers(writers);
    return end_process(process, busy) && writers_ended;
}

// SIGINT is the one signal ExifTool holds back until its copy-back is done;
// it then removes its temporary file and exits. A writer that is still busy
// after that is left to finish on its own rather than waited for: the photo
// may be large and the drive slow. The writers share one grace, so several
// of them keep the quit no longer than one.
bool exiftool_worker::end_writers(const QList<exiftool_process*>& writers)
{
    static const char* const sig = "bool qv::exiftool_worker::shutdown()";
    const int wait_ms = exiftool_seam::shutdown_wait_ms(true);
    const QDeadlineTimer grace(5 * wait_ms);
    for (exiftool_process* writer : writers) {
        // Retired processes were told to end when they were retired.
        if (writer == process && write_to(writer, QStringLiteral("-stay_open\n0\n")) != ok)
            qCDebug(exiftool_category, "%s: Failed to write close command.", sig);
        if (writer->state() != QProcess::NotRunning)
            writer->waitForFinished(int(qMax<qint64>(0, grace.remainingTime())));
    }

    QList<exiftool_process*> running;
    for (exiftool_process* writer : writers) {
        if (writer->state() == QProcess::NotRunning)
            continue;
        qCDebug(exiftool_category, "%s: Sending interrupt signal to process %lld.", sig,
                qlonglong(writer->processId()));
        writer->interrupt();
        running << writer;
    }
    const QDeadlineTimer after(wait_ms);
    for (exiftool_process* writer : running)
        if (writer->state() != QProcess::NotRunning)
            writer->waitForFinished(int(qMax<qint64>(0, after.remainingTime())));

    bool all_ended = true;
    for (exiftool_process* writer : running) {
        if (writer->state() == QProcess::NotRunning)
            continue;
        all_ended = false;
        qCWarning(exiftool_category, "%s: Leaving exiftool process %lld to finish its write on its own.", sig,
                  qlonglong(writer->processId()));
        let_go(writer);
    }
    return all_ended;
}

// The object goes, the process stays: destroying the object while the
// process runs would kill it.
void exiftool_worker::let_go(exiftool_process* writer)
{
    writer->disconnect(this);
    retiring.removeAll(writer);
    if (writer == process) {
        fail_current_task("bool qv::exiftool_worker::shutdown()", "exiftool left to finish it");
        process = make_process(writer->program(), writer->arguments(), writer->processEnvironment());
    }
    writer->let_go();
    delete writer;
}

bool exiftool_worker::end_process(exiftool_process* target, bool in_flight)
{
    static const char* const sig = "bool qv::exiftool_worker::shutdown()";
    const int limit = in_flight ? 5 : 25;
    const int wait_ms = exiftool_seam::shutdown_wait_ms(in_flight);
    // A command in flight first gets the whole grace time of the ladder,
    // and only then do SIGINT and kill follow. A process that was writing
    // comes here only once it has ended or been let go (its replacement has
    // not started), so the ladder never signals a writer. SIGTERM would not
    // do: the process ignores it. SIGINT ends a process that is not writing
    // at once.
    const int grace_attempts = in_flight ? limit : 0;
    const int last = grace_attempts + (in_flight ? 2 : limit);
    int attempt = 0;
    for (;;) {
        if (target->state() == QProcess::NotRunning || attempt >= last) {
            qCDebug(exiftool_category, "%s: Did %d iterations, state: %d", sig, attempt, int(target->state()));
            return target->state() == QProcess::NotRunning;
        }
        if (write_to(target, QStringLiteral("-stay_open\n0\n")) != ok)
            qCDebug(exiftool_category, "%s: Failed to write close command.", sig);
        if (target->waitForFinished(wait_ms)) {
            qCDebug(exiftool_category, "%s: Process finished on iteration %d", sig, attempt);
            continue;
        }
        if (attempt < grace_attempts) {
            // still within the grace time of a command in flight: no signal yet
        } else if (attempt < last - 1) {
            qCDebug(exiftool_category, "%s: Sending interrupt signal to process.", sig);
            target->interrupt();
        } else {
            qCDebug(exiftool_category, "%s: Sending kill signal to process.", sig);
            target->kill();
            // A killed process cannot refuse to end, but on a busy machine
            // its end may be seen later than one wait of the ladder: the
            // shutdown would call it still running.
            target->waitForFinished(qMax(wait_ms, 5000));
        }
        ++attempt;
    }
}

void exiftool_worker::on_request_timeout(int id)
{
    static const char* const sig = "void qv::exiftool_worker::on_request_timeout(int)";
    // A request that timed out while still queued is dropped at its turn.
    if (!busy || queue.isEmpty() || queue.first().id != id)
        return;
    // ExifTool is alive but silent on this command; every later command
    // would wait behind it for its whole time-out too. Take the process out
    // of service and serve the rest from a fresh one.
    const bool read = queue.first().operation != QLatin1String("write");
    qCWarning(exiftool_category, "%s: %s task %d timed out; retiring exiftool process %lld.", sig,
              queue.first().operation.toUtf8().constData(), id, qlonglong(process->processId()));
    retire_process(read);
    fail_current_task(sig, "timed out");
    if (!start())
        qCWarning(exiftool_category, "%s: The replacement exiftool process did not start.", sig);
    execute_task();
}

// A read may be cut short at once. A write may not: with
// -overwrite_original_in_place ExifTool copies the new file back over the
// photo, and a process killed during that copy leaves it truncated. So a
// writer is only told to end after its command.
void exiftool_worker::retire_process(bool kill_now)
{
    exiftool_process* old = process;
    process = make_process(old->program(), old->arguments(), old->processEnvironment());
    old->disconnect(this);
    retiring.append(old);
    // Its output answers nobody any more, but must still be drained.
    connect(old, &QProcess::readyReadStandardOutput, this, [old] { old->readAllStandardOutput(); });
    connect(old, &QProcess::readyReadStandardError, this, [old] { old->readAllStandardError(); });
    connect(old, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this, old](int exit_code, QProcess::ExitStatus status) {
                qCDebug(exiftool_category, "Retired exiftool process finished with code %d (%d).", exit_code,
                        int(status));
                retiring.removeAll(old);
                old->deleteLater();
            });
    if (kill_now)
        old->kill();
    else if (write_to(old, QStringLiteral("-stay_open\n0\n")) != ok)
        qCWarning(exiftool_category, "Could not ask the retired exiftool process to end.");
}

void exiftool_worker::add_task(exif_response* response, QString operation, QByteArray data)
{
    task t;
    t.operation = operation;
    if (response) {
        // The caller is blocked in this queued call, so the request is alive.
        t.response = response->link;
        t.id = response->id;
    }
    t.data = data;
    queue.append(std::move(t));
    execute_task();
}

void exiftool_worker::execute_task()
{
    static const char* const sig = "void qv::exiftool_worker::execute_task()";
    while (!busy && !queue.isEmpty()) {
        busy = true;
        const task& current = queue.first();
        bool alive = false;
        bool abandoned = false;
        if (current.response) {
            QMutexLocker lock(&current.response->mutex);
            alive = current.response->response != nullptr;
            abandoned = alive && current.response->response->cancelled.load(std::memory_order_acquire);
        }
        if (abandoned) {
            // Its caller stopped waiting before it was sent: nobody would
            // look at the answer.
            qCWarning(exiftool_category, "%s: Dropping %s task %d: its request was given up before it was sent.",
                      sig, current.operation.toUtf8().constData(), current.id);
            queue.removeFirst();
            busy = false;
            continue;
        }
        if (!alive) {
            qCCritical(exiftool_category, "%s: Current %s task response object was unset!", sig,
                       current.operation.toUtf8().constData());
            queue.removeFirst();
            busy = false;
            continue;
        }

        marker = ready_marker(current.id);
        output.clear();
        scan_from = 0;
        QByteArray command = current.data + execute_line(current.id);
        const int nul = command.indexOf('\0');
        if (nul >= 0)
            command.truncate(nul);
        const WriteResult result = write(QString::fromUtf8(command));
        if (result != ok)
            qCCritical(exiftool_category, "%s: Failed to write data to exiftool process. result=%d.", sig,
                       int(result));

        if (result == not_running) {
            busy = false;
            if (send_restart()) {
                QTimer::singleShot(250, this, &exiftool_worker::execute_task);
                return;
            }
            // ExifTool cannot be started at all: waiting out the caller's
            // time-out would only freeze it, so the command fails now.
            fail_current_task(sig, "could not start exiftool");
            continue;
        }
        if (result == incomplete) {
            // Half a command is in ExifTool's input; nothing sensible can
            // follow it, so give the command up and start a clean process.
            fail_current_task(sig, "incomplete write");
            process->kill();
            process->waitForFinished(1000);
            continue;
        }
        return;
    }
}

void exiftool_worker::fail_current_task(const char* signature, const char* why)
{
    if (queue.isEmpty())
        return;
    const task current = queue.takeFirst();
    busy = false;
    output.clear();
    scan_from = 0;
    marker.clear();
    qCWarning(exiftool_category, "%s: Giving up %s task %d: %s.", signature, current.operation.toUtf8().constData(),
              current.id, why);
    if (current.response) {
        QMutexLocker lock(&current.response->mutex);
        if (current.response->response)
            current.response->response->give_up();
    }
}

exiftool_worker::WriteResult exiftool_worker::write(const QString& text)
{
    return write_to(process, text);
}

exiftool_worker::WriteResult exiftool_worker::write_to(QProcess* target, const QString& text)
{
    static const char* const sig = "qv::exiftool_worker::WriteResult qv::exiftool_worker::write(const QString&)";
    if (target->state() != QProcess::Running) {
        qCWarning(exiftool_category, "%s: Not writing: Process is not running.", sig);
        return not_running;
    }
    const QByteArray bytes = text.toUtf8();
    if (verbose_enabled)
        qCDebug(exiftool_category, "%s: Writing '%s' to process.", sig, bytes.constData());

    qint64 position = 0;
    int attempts = 0;
    while (position < bytes.size() && attempts < 11) {
        ++attempts;
        const qint64 taken = target->write(bytes.constData() + position, bytes.size() - position);
        if (taken < 0) {
            qCWarning(exiftool_category, "%s: Failed to write to process: %s (%d).", sig,
                      target->errorString().toUtf8().constData(), int(target->error()));
            continue;
        }
        position += taken;
    }
    if (position < bytes.size()) {
        qCCritical(exiftool_category, "%s: Couldn't write all data. Wrote %d/%d bytes after %d attempts.", sig,
                   int(position), int(bytes.size()), attempts);
        return incomplete;
    }
    return ok;
}

// Finds the ready marker of the command in flight. It counts only at the start
// of a line: a tag value may hold the same text. Both "\r\n" (Windows) and
// "\n" end it. Returns the marker's offset and sets marker_end past its line
// ending, or returns -1.
int exiftool_worker::find_marker(int& marker_end) const
{
    if (marker.isEmpty())
        return -1;
    // The marker text without its line ending.
    const QByteArray head = marker.left(marker.size() - 2);
    int from = scan_from;
    for (;;) {
        const int at = output.indexOf(head, from);
        if (at < 0)
            return -1;
        from = at + 1;
        if (at > 0 && output.at(at - 1) != '\n')
            continue;
        const int after = at + head.size();
        if (after < output.size() && output.at(after) == '\n') {
            marker_end = after + 1;
            return at;
        }
        if (after + 1 < output.size() && output.at(after) == '\r' && output.at(after + 1) == '\n') {
            marker_end = after + 2;
            return at;
        }
        // A lone '\r' or nothing yet after the marker: the rest of the line
        // has not arrived.
        if (after >= output.size() || (after + 1 == output.size() && output.at(after) == '\r'))
            return -1;
    }
}

void exiftool_worker::read_output()
{
    static const char* const sig = "void qv::exiftool_worker::read_output()";
    char buffer[2048];
    while (process->bytesAvailable() > 0) {
        const qint64 got = process->read(buffer, sizeof buffer);
        if (got < 0) {
            qCWarning(exiftool_category, "%s: Reading process output failed: %s (%d).", sig,
                      process->errorString().toUtf8().constData(), int(process->error()));
            return;
        }
        output.append(buffer, int(got));

        for (;;) {
            int marker_end = 0;
            const int at = find_marker(marker_end);
            if (at < 0) {
                // Only the tail can still turn into a marker once more bytes come.
                scan_from = qMax(0, output.size() - marker.size() - 1);
                break;
            }
            if (queue.isEmpty()) {
                qCCritical(exiftool_category, "%s: Got expected output marker but the command queue is empty?", sig);
                return;
            }
            const task current = queue.first();
            bool delivered = false;
            if (current.response) {
                QMutexLocker lock(&current.response->mutex);
                if (exif_response* response = current.response->response) {
                    response->result_bytes = output.left(at);
                    response->set_ready();
                    delivered = true;
                }
            }
            if (!delivered)
                qCCritical(exiftool_category, "%s: Current task response object was unset!", sig);

            output.remove(0, marker_end);
            scan_from = 0;
            marker.clear();
            busy = false;
            queue.removeFirst();
            execute_task();
        }
    }
}

bool exiftool_worker::send_restart()
{
    static const char* const sig = "bool qv::exiftool_worker::send_restart()";
    for (;;) {
        if (process->state() == QProcess::NotRunning) {
            process->start(QIODevice::ReadWrite);
            qCDebug(exiftool_category, "%s: Waiting for exiftool to start.", sig);
            if (!process->waitForStarted(5000))
                qCWarning(exiftool_category, "%s: Could not start exiftool: %s (%d).", sig,
                          process->errorString().toUtf8().constData(), int(process->error()));
            return process->state() == QProcess::Running;
        }
        write(QStringLiteral("-stay_open\n0\n"));
        if (!process->waitForFinished(500)) {
            process->kill();
            process->waitForFinished(1000);
        }
    }
}

void exiftool_worker::on_state_changed(QProcess::ProcessState state)
{
    if (verbose_enabled)
        qCDebug(exiftool_category, "Process changed state to %d.", int(state));
}

void exiftool_worker::on_stderr()
{
    // Always read, so the buffer cannot grow without bound; the text is only
    // logged when debug output of the category is on.
    const QByteArray text = process->readAllStandardError().trimmed();
    if (!text.isEmpty())
        qCDebug(exiftool_category, "cerr: '%s'", text.constData());
}

void exiftool_worker::on_finished(int exit_code, QProcess::ExitStatus status)
{
    // Answers the process completed before it ended still count.
    read_output();
    if (verbose_enabled) {
        qCDebug(exiftool_category, "Process finshed with code %d (%d).", exit_code, int(status));
        const QByteArray err = process->readAllStandardError().trimmed();
        // read_output has already taken everything the process printed; what
        // answered no command is what is left in `output`.
        const QByteArray out = (output + process->readAllStandardOutput()).trimmed();
        qCDebug(exiftool_category, "In stdout: '%s'.", out.constData());
        qCDebug(exiftool_category, "In stderr: '%s'.", err.constData());
    } else {
        // Output of a process that is gone answers no command any more.
        process->readAllStandardOutput();
        process->readAllStandardError();
    }
    // No marker can arrive for a command in flight now. A read goes once
    // more to the restarted process: it may have been sent just as the
    // process died, unseen yet by this worker. A write is never repeated,
    // since the first one may have changed the file; it fails at once, so
    // its caller is not left waiting for the time-out.
    static const char* const sig = "void qv::exiftool_worker::on_finished(int, QProcess::ExitStatus)";
    if (busy && !shutting_down && !queue.first().resent && queue.first().operation != QLatin1String("write")) {
        task& current = queue.first();
        current.resent = true;
        busy = false;
        marker.clear();
        qCWarning(exiftool_category, "%s: Sending %s task %d again: exiftool ended.", sig,
                  current.operation.toUtf8().constData(), current.id);
    } else if (busy) {
        fail_current_task(sig, "exiftool ended");
    }
    output.clear();
    scan_from = 0;
    if (!queue.isEmpty())
        QTimer::singleShot(0, this, &exiftool_worker::execute_task);
}

// ---------------------------------------------------------------------------
// Creation and shutdown

void exiftool_worker_init()
{
    bridge_lock lock;
    if (exiftool_worker_instance)
        return;

    exiftool_worker_thread = new QThread;
    exiftool_worker_thread->setObjectName(QStringLiteral("Exiftol IO Worker"));
    exiftool_worker_thread->start(QThread::InheritPriority);

    exiftool_worker_instance = new exiftool_worker;
    exiftool_worker_instance->moveToThread(exiftool_worker_thread);

    bool result = false;
    if (!QMetaObject::invokeMethod(exiftool_worker_instance, "start", Qt::BlockingQueuedConnection,
                                   Q_RETURN_ARG(bool, result)))
        qCWarning(exiftool_category, "Failed to call start method on exiftool worker");
    qCInfo(exiftool_category, "%s: Worker started: %s (thread=%p).", "void qv::exiftool_worker_init()",
           result ? "Ok" : "Failed", static_cast<void*>(exiftool_worker_thread));

    if (auto* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, exiftool_worker_thread, &exiftool_on_about_to_quit,
                         Qt::DirectConnection);
}

void exiftool::shutdown(bool deferred)
{
    bridge_lock lock;
    if (!exiftool_worker_thread)
        return;

    bool result = false;
    if (!exiftool_worker_instance
        || !QMetaObject::invokeMethod(exiftool_worker_instance, "shutdown", Qt::BlockingQueuedConnection,
                                      Q_RETURN_ARG(bool, result)))
        qCWarning(exiftool_category, "Failed to call shutdown method on exiftool worker");
    qCInfo(exiftool_category, "%s: Worker shutdown: %s", "static void qv::exiftool::shutdown(bool)",
           result ? "Ok" : "Failed");

    exiftool_worker* worker = exiftool_worker_instance;
    if (deferred && worker)
        worker->deleteLater();
    exiftool_worker_instance = nullptr;

    exiftool_worker_thread->quit();
    exiftool_worker_thread->wait(10000);

    if (deferred) {
        exiftool_worker_thread->deleteLater();
    } else {
        delete worker;
        delete exiftool_worker_thread;
    }
    exiftool_worker_thread = nullptr;
}

exif_response* exiftool::start_task(const QString& file, const QString& operation, const QByteArray& data)
{
    auto* response = new exif_response(exif_response_counter.fetchAndAddOrdered(1), file);
    if (!exiftool_worker_instance
        || !QMetaObject::invokeMethod(exiftool_worker_instance, "add_task", Qt::BlockingQueuedConnection,
                                      Q_ARG(qv::exif_response*, response), Q_ARG(QString, operation),
                                      Q_ARG(QByteArray, data)))
        qCWarning(exiftool_category, "%s: Failed to invoke add_task method in exiftool worker.",
                  "static qv::exif_response* qv::exiftool::start_task(const QString&, const QString&, const "
                  "QByteArray&)");
    return response;
}

void exiftool::init()
{
    exiftool_worker_init();
}

void exiftool::verbose(bool value)
{
    if (exiftool_worker_instance)
        exiftool_worker_instance->verbose_enabled = value;
}

void exiftool::do_ping(bool value)
{
    if (exiftool_worker_instance)
        exiftool_worker_instance->ping_enabled = value;
}

} // namespace qv

#include "exiftool.moc"
