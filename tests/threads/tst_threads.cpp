/*
 * Qt Test suite for the qv threading helpers and three small utilities, run without a window
 * system. It covers the lifecycle and callback order of qv::thread and thread_wait, the way
 * threaded_process cuts a rectangle into pieces and runs them off the calling thread, the
 * behaviour of thread_pool (construction errors, busy(), draining, waking, exit), and
 * natural_less, map_rect_orientation and largest_rotated_rect. Most checks are pairs of a _data
 * function that builds rows and a function that fetches one row at a time. Results that worker
 * threads produce are collected in a mutex-guarded vector and sorted with rect_less, because
 * completion order is arbitrary. Pool tests that could hang or crash run helper programs in their
 * own process.
 */
#include "qv/int_options.h"
#include "qv/natural_less.h"
#include "qv/rect_orientation.h"
#include "qv/thread.h"
#include "qv/thread_pool.h"
#include "qv/thread_wait.h"
#include "qv/threaded_process.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

// The task receives a reference to its own thread object, so that object must keep one address for
// its whole life; copying or moving it is ruled out at compile time.
static_assert(!std::is_copy_constructible_v<qv::thread> && !std::is_move_constructible_v<qv::thread>
                  && !std::is_copy_assignable_v<qv::thread> && !std::is_move_assignable_v<qv::thread>,
              "a thread object is the identity its task sees");

using piece_list = std::vector<QRect>;
// Registering the vector type lets QTest::addColumn and QFETCH carry a list of expected rectangles
// per row.
Q_DECLARE_METATYPE(piece_list)

namespace {

// Orders by top, then left, so row pieces and column pieces both sort into one fixed order; for
// example, (top 0, left 2) comes before (top 2, left 0).
bool rect_less(const QRect& a, const QRect& b)
{
    return std::make_pair(a.top(), a.left()) < std::make_pair(b.top(), b.left());
}

// Writes or removes the shared "custom_core_count" option while holding the options mutex that
// guards its values; present=false erases the key instead of storing a value.
void set_custom_core_count(int count, bool present)
{
    auto& options = qv::int_options();
    std::lock_guard<std::mutex> lock(options.mutex);
    if (present)
        options.values["custom_core_count"] = count;
    else
        options.values.erase("custom_core_count");
}

// The steady clock of this machine in microseconds, as the helper prints it.
long long steady_micros()
{
    // Subtracting the helper's printed reading from this one gives the time between that reading
    // and the moment the test saw the helper end.
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Where threaded_process is called from.
enum class strip_caller
{
    piece_of_outer_run, // fn of another threaded_process call
    pool_task,          // a task queued on the default pool
    beside_long_task,   // another thread, while the pool runs an unrelated task
};

} // namespace

class tst_threads : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after every test function, so a custom core count set by one row never
    // reaches later rows or tests.
    void cleanup() { set_custom_core_count(0, false); }

    void thread_runs_task_then_callbacks();
    void thread_without_task_is_finished();
    void thread_wait_waits_for_its_task();

    void threaded_process_pieces_data();
    void threaded_process_pieces();
    void threaded_process_hardware_count();
    void threaded_process_waits_for_its_own_pieces_data();
    void threaded_process_waits_for_its_own_pieces();

    void pool_negative_count_throws();
    void pool_worker_that_cannot_start_data();
    void pool_worker_that_cannot_start();
    void pool_busy_never_idle_with_work_pending();
    void pool_runs_tasks_queued_before_destruction();
    void pool_destruction_wakes_idle_workers();
    void program_exit_does_not_wait_for_pool();
    void task_queued_at_exit_runs_and_logs();

    void natural_less_data();
    void natural_less();
    void map_rect_orientation_data();
    void map_rect_orientation();
    void largest_rotated_rect_data();
    void largest_rotated_rect();
};

// The expected order is: task, then on_finish, then on_finish_thread with finished and stop both
// set, then the wait callbacks with the task already cleared. The finish callbacks fire once,
// while the wait callbacks fire again in the destructor.
void tst_threads::thread_runs_task_then_callbacks()
{
    std::mutex mutex;
    std::vector<QString> order;
    auto note = [&](const QString& what) {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(what);
    };
    std::atomic<bool> release{false};
    int seen_id = 0;
    {
        // The task spins on the release latch, so the check that the worker is not yet finished
        // cannot race with the task completing.
        qv::thread_wait worker([&](qv::thread& self) {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Written on the worker and read only after wait(), which joins the thread, so the
            // value is visible to the test.
            seen_id = self.id;
            note("task");
        });
        worker.on_finish.push_back([&] { note("finish"); });
        worker.on_finish_thread.push_back([&](qv::thread& self) {
            note(QString("finish_thread %1 %2").arg(int(self.finished.load())).arg(int(self.stop.load())));
        });
        worker.on_wait.push_back([&] { note("wait"); });
        // Records whether the task is still set when the wait callbacks run; the expected 0 means
        // it has been cleared by then.
        worker.on_wait_thread.push_back([&](qv::thread& self) { note(QString("wait_thread %1").arg(self.task ? 1 : 0)); });
        QVERIFY(!worker.finished);
        release = true;
        worker.wait();
        QVERIFY(worker.finished);
        QVERIFY(worker.stop);
        QCOMPARE(seen_id, worker.id);
    }
    // The destructor of a thread_wait waits once more, callbacks included.
    const QStringList expected{"task", "finish", "finish_thread 1 1", "wait", "wait_thread 0", "wait", "wait_thread 0"};
    QCOMPARE(QStringList(order.begin(), order.end()), expected);
}

void tst_threads::thread_without_task_is_finished()
{
    // A thread built with no task starts out finished, not stopped and with no system thread, and
    // ids grow in construction order.
    qv::thread first;
    qv::thread second;
    QVERIFY(first.finished);
    QVERIFY(!first.stop);
    QVERIFY(!first.system_thread);
    QVERIFY(second.id > first.id);
    first.wait(); // nothing to join
}

// The 50 ms sleep makes the task outlast the block, so a destructor that did not wait would leave
// done false at the check.
void tst_threads::thread_wait_waits_for_its_task()
{
    std::atomic<bool> done{false};
    {
        qv::thread_wait worker([&](qv::thread&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            done = true;
        });
    }
    QVERIFY(done);
}

void tst_threads::threaded_process_pieces_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("by_columns");
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("custom_count"); // stored under "custom_core_count" unless INT_MIN
    QTest::addColumn<piece_list>("expected");

    const QRect wide(5, 2, 10, 3); // left differs from top
    // Ten columns in three pieces: each piece gets the floor width of 3 and the last takes the
    // remainder, giving left edges 5, 8 and 11 and widths 3, 3 and 4.
    QTest::newRow("10x3 by columns, 3 pieces")
        << wide << true << 3 << INT_MIN
        << piece_list{QRect(QPoint(5, 2), QPoint(7, 4)), QRect(QPoint(8, 2), QPoint(10, 4)),
                      QRect(QPoint(11, 2), QPoint(14, 4))};
    // Asking for more pieces (4) than there are rows (3) gives back the whole rectangle as one
    // piece.
    QTest::newRow("4 pieces over 3 rows") << wide << false << 4 << INT_MIN << piece_list{wide};
    // Five rows in two pieces give rows 0 to 1 and rows 2 to 4, so the last piece takes the extra
    // row.
    QTest::newRow("rows, 2 pieces")
        << QRect(0, 0, 4, 5) << false << 2 << INT_MIN
        << piece_list{QRect(QPoint(0, 0), QPoint(3, 1)), QRect(QPoint(0, 2), QPoint(3, 4))};
    // A thread count of 0 makes the call take its count from the custom_core_count option, here 2.
    QTest::newRow("custom count 2") << QRect(0, 0, 4, 1) << true << 0 << 2
                                    << piece_list{QRect(0, 0, 2, 1), QRect(2, 0, 2, 1)};
    QTest::newRow("custom count 0 is one piece") << wide << true << 0 << 0 << piece_list{wide};
    QTest::newRow("negative custom count is one piece") << wide << true << -3 << -3 << piece_list{wide};
    // The width is 4000000001, which does not fit in an int, so the split must not overflow; the
    // cut falls at column 0.
    QTest::newRow("wider than INT_MAX, 2 pieces")
        << QRect(QPoint(-2000000000, 0), QPoint(2000000000, 1)) << true << 2 << INT_MIN
        << piece_list{QRect(QPoint(-2000000000, 0), QPoint(-1, 1)), QRect(QPoint(0, 0), QPoint(2000000000, 1))};
    QTest::newRow("taller than INT_MAX, 2 pieces")
        << QRect(QPoint(0, -2000000000), QPoint(3, 2000000000)) << false << 2 << INT_MIN
        << piece_list{QRect(QPoint(0, -2000000000), QPoint(3, -1)), QRect(QPoint(0, 0), QPoint(3, 2000000000))};
    // Three columns asked for as four pieces collapse to one whole piece, even at the lowest int
    // coordinate.
    QTest::newRow("empty pieces at INT_MIN")
        << QRect(QPoint(INT_MIN, 0), QPoint(INT_MIN + 2, 0)) << true << 4 << INT_MIN
        << piece_list{QRect(QPoint(INT_MIN, 0), QPoint(INT_MIN + 2, 0))};
    // When the rectangle has no extent along the other axis, no pieces are made and fn is never
    // called.
    QTest::newRow("no rows, by columns") << QRect(0, 0, 100, 0) << true << 4 << INT_MIN << piece_list{};
    QTest::newRow("no columns, by rows") << QRect(0, 0, 0, 100) << false << 4 << INT_MIN << piece_list{};
    QTest::newRow("negative height, by columns") << QRect(0, 0, 100, -5) << true << 4 << INT_MIN << piece_list{};
    // Each of the six columns becomes its own one-column piece.
    QTest::newRow("more pieces than pool workers")
        << QRect(0, 0, 6, 1) << true << 6 << INT_MIN
        << piece_list{QRect(0, 0, 1, 1), QRect(1, 0, 1, 1), QRect(2, 0, 1, 1),
                      QRect(3, 0, 1, 1), QRect(4, 0, 1, 1), QRect(5, 0, 1, 1)};
}

// INT_MIN in custom_count means the option stays absent. The atomic flag is cleared if any piece
// runs on the calling thread, and the test requires that none does.
void tst_threads::threaded_process_pieces()
{
    QFETCH(QRect, rect);
    QFETCH(bool, by_columns);
    QFETCH(int, threads);
    QFETCH(int, custom_count);
    QFETCH(piece_list, expected);
    if (custom_count != INT_MIN)
        set_custom_core_count(custom_count, true);

    std::mutex mutex;
    piece_list seen;
    std::atomic<bool> off_caller_thread{true};
    const auto caller = std::this_thread::get_id();
    qv::threaded_process(rect, [&](QRect piece) {
        if (std::this_thread::get_id() == caller)
            off_caller_thread = false;
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(piece);
    }, by_columns, threads);

    // Every piece has run by the time the call returns.
    std::lock_guard<std::mutex> lock(mutex);
    // Pieces finish in any order, so they are sorted before the comparison.
    std::sort(seen.begin(), seen.end(), rect_less);
    QCOMPARE(seen, expected);
    QVERIFY(off_caller_thread);
}

void tst_threads::threaded_process_hardware_count()
{
    // hardware_concurrency may return 0, so the expected count is clamped to at least 1, which
    // matches one piece per core when the thread count is 0 and no custom option is set.
    const int hardware = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const QRect rect(0, 0, 1000, 2);
    std::mutex mutex;
    piece_list seen;
    qv::threaded_process(rect, [&](QRect piece) {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(piece);
    }, true, 0);
    QCOMPARE(int(seen.size()), hardware);
    std::sort(seen.begin(), seen.end(), rect_less);
    // Holds the left edge the next sorted piece must start at, so any gap or overlap between
    // pieces fails the comparison.
    int next = 0;
    for (const QRect& piece : seen) {
        QCOMPARE(piece.left(), next);
        QCOMPARE(piece.top(), 0);
        QCOMPARE(piece.bottom(), 1);
        next = piece.right() + 1;
    }
    QCOMPARE(next, 1000);
}

void tst_threads::threaded_process_waits_for_its_own_pieces_data()
{
    // The caller kind is passed as an int, so the enum needs no registered metatype.
    QTest::addColumn<int>("caller");
    QTest::addColumn<piece_list>("expected");

    // Four 2-column strips of an 8 x 4 rectangle, each cut again into two
    // row pieces by the inner call.
    piece_list nested;
    // The expected list is built column by column: each 2-column strip gives a top piece and a
    // bottom piece, 8 rectangles in all.
    for (int column = 0; column < 8; column += 2) {
        nested.push_back(QRect(column, 0, 2, 2));
        nested.push_back(QRect(column, 2, 2, 2));
    }
    const piece_list strips{QRect(0, 0, 2, 4), QRect(2, 0, 2, 4), QRect(4, 0, 2, 4), QRect(6, 0, 2, 4)};
    QTest::newRow("from a piece of an outer run") << int(strip_caller::piece_of_outer_run) << nested;
    QTest::newRow("from a pool task") << int(strip_caller::pool_task) << strips;
    QTest::newRow("beside a long pool task") << int(strip_caller::beside_long_task) << strips;
}

// A threaded_process call must finish with only its own pieces, whether it is nested in an outer
// run, made from a pool task, or made while a pool worker is held by an unrelated task. A deadlock
// shows up as the 30 s poll failing rather than a hung run.
void tst_threads::threaded_process_waits_for_its_own_pieces()
{
    QFETCH(int, caller);
    QFETCH(piece_list, expected);

    // Shared with the threads, which a failing run may leave stuck for good.
    struct shared_state
    {
        std::mutex mutex;
        piece_list seen;
        std::atomic<bool> returned{false};
        std::atomic<bool> release{false};
    };
    // The shared_ptr keeps the state alive for a thread that is detached while stuck, even after
    // this function returns.
    auto state = std::make_shared<shared_state>();
    const std::function<void(QRect)> note = [state](QRect piece) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->seen.push_back(piece);
    };
    const QRect rect(0, 0, 8, 4);

    std::thread runner;
    // Runs on every exit, including a failed check. It frees the long task's latch, joins a runner
    // that returned, and detaches one that did not, because joining a stuck thread would hang the
    // test run.
    auto finish = qScopeGuard([&] {
        state->release = true;
        if (!runner.joinable())
            return;
        if (state->returned)
            runner.join();
        else
            runner.detach();
    });
    switch (strip_caller(caller)) {
    case strip_caller::piece_of_outer_run:
        runner = std::thread([state, note, rect] {
            // The outer call cuts 8 columns into 4 strips, and each strip, while running as a
            // piece, is cut again into 2 row pieces.
            qv::threaded_process(rect, [note](QRect strip) { qv::threaded_process(strip, note, false, 2); }, true, 4);
            state->returned = true;
        });
        break;
    case strip_caller::pool_task:
        qv::default_thread_pool.add_task([state, note, rect](qv::thread&) {
            qv::threaded_process(rect, note, true, 4);
            state->returned = true;
        });
        break;
    case strip_caller::beside_long_task:
        // This task holds one pool worker until release is set, which happens only in the scope
        // guard after the result has been checked.
        qv::default_thread_pool.add_task([state](qv::thread&) {
            while (!state->release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        runner = std::thread([state, note, rect] {
            qv::threaded_process(rect, note, true, 4);
            state->returned = true;
        });
        break;
    }

    // QTRY polls while processing events, for up to 30 s.
    QTRY_VERIFY_WITH_TIMEOUT(state->returned.load(), 30000);
    std::lock_guard<std::mutex> lock(state->mutex);
    std::sort(state->seen.begin(), state->seen.end(), rect_less);
    // The data rows are listed column by column, so the expected list is also sorted with
    // rect_less before the comparison.
    std::sort(expected.begin(), expected.end(), rect_less);
    QCOMPARE(state->seen, expected);
}

void tst_threads::pool_negative_count_throws()
{
    // A negative worker count throws length_error, while a count of zero builds a pool with no
    // workers that reports not busy.
    QVERIFY_EXCEPTION_THROWN(qv::thread_pool<void>(-1), std::length_error);
    qv::thread_pool<void> empty(0);
    QVERIFY(empty.workers.empty());
    QVERIFY(!empty.busy());
}

void tst_threads::pool_worker_that_cannot_start_data()
{
    QTest::addColumn<int>("count");
    // The failing index is 1-based, but the helper reports a 0-based index, so failing worker 3
    // gives "system_error 2".
    QTest::addColumn<int>("failing"); // worker whose thread fails to start, 0 for none
    QTest::addColumn<QString>("expected");

    QTest::newRow("all start") << 4 << 0 << "started 4";
    QTest::newRow("first fails") << 4 << 1 << "system_error 0";
    QTest::newRow("third of four fails") << 4 << 3 << "system_error 2";
    QTest::newRow("last of eight fails") << 8 << 8 << "system_error 7";
}

void tst_threads::pool_worker_that_cannot_start()
{
    QFETCH(int, count);
    QFETCH(int, failing);
    QFETCH(QString, expected);
    // In a program of its own: a pool that hangs or crashes here must not
    // take this test run with it.
    QProcess helper;
    helper.start(POOL_START_HELPER, QStringList{QString::number(count), QString::number(failing)});
    // The helper is killed if it overruns 30 s, then given up to 10 s to end, before the hang is
    // reported.
    const bool finished = helper.waitForFinished(30000);
    if (!finished) {
        helper.kill();
        helper.waitForFinished(10000);
    }
    QVERIFY2(finished, "the pool constructor never returned");
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), 0);
    // Trimming drops the helper's trailing newline.
    QCOMPARE(QString::fromLatin1(helper.readAllStandardOutput()).trimmed(), expected);
}

void tst_threads::pool_busy_never_idle_with_work_pending()
{
    // A task that no worker has taken keeps the pool busy.
    {
        // With no workers, a queued task is never taken, so busy() must turn true once add_task
        // returns.
        qv::thread_pool<void> no_workers(0);
        QVERIFY(!no_workers.busy());
        no_workers.add_task([](qv::thread&) {});
        QVERIFY(no_workers.busy());
    }
    // So does a task that runs with the queue empty, held there on a latch.
    {
        std::atomic<bool> started{false};
        std::atomic<bool> release{false};
        qv::thread_pool<void> one(1);
        // The guard frees the latch if a check returns early, so the spinning task can end.
        auto let_go = qScopeGuard([&] { release = true; });
        one.add_task([&](qv::thread&) {
            started = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        QTRY_VERIFY_WITH_TIMEOUT(started.load(), 30000);
        {
            // Reading tasks under the pool's mutex shows the task has been dequeued, so busy()
            // must still count a task that is running.
            std::lock_guard<std::mutex> lock(one.mutex);
            QVERIFY(one.tasks.empty());
        }
        QVERIFY(one.busy());
        release = true;
        QTRY_VERIFY_WITH_TIMEOUT(!one.busy(), 30000);
    }

    // In total 3 x 4000 = 12000 tasks are queued; each producer pauses at i = 1000, 2000 and 3000.
    constexpr int producers = 3;
    constexpr int per_producer = 4000;
    constexpr int pause_every = 1000;
    constexpr int total = producers * per_producer;
    std::atomic<int> counter{0};
    std::atomic<int> queued{0};
    std::atomic<int> idle_seen{0};
    std::atomic<bool> abandon{false};
    qv::thread_pool<void> pool(4);
    QCOMPARE(int(pool.workers.size()), 4);

    // Left to themselves the producers may keep the pool busy until the end,
    // and the check below would never run. So each one now and then waits
    // until the pool has been seen idle: once all of them wait, it drains
    // with more work still to come.
    std::vector<std::thread> threads;
    // If the main loop leaves through a failed check, abandon ends any pause, and every producer
    // is joined, because destroying a joinable std::thread terminates the program.
    auto join_all = qScopeGuard([&] {
        abandon = true;
        for (auto& t : threads)
            t.join();
    });
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&] {
            for (int i = 0; i < per_producer; ++i) {
                if (i > 0 && i % pause_every == 0) {
                    const int seen = idle_seen.load();
                    // Waits until the main loop has recorded a new idle sighting, or until the
                    // test gives up.
                    while (idle_seen.load() == seen && !abandon)
                        std::this_thread::sleep_for(std::chrono::microseconds(50));
                }
                pool.add_task([&counter](qv::thread&) { counter.fetch_add(1); });
                queued.fetch_add(1);
            }
        });
    }
    // busy() read first: when it says idle, every task queued before that
    // moment must have run.
    int idle_with_work_to_come = 0;
    // Reads happen in this order: queued, then busy(), then counter. Because queued is raised only
    // after add_task returns, queued_before never exceeds the tasks already in the pool, so a pool
    // that reports idle must have run at least that many.
    while (counter.load() < total) {
        const int queued_before = queued.load();
        const bool busy = pool.busy();
        const int done = counter.load();
        if (!busy) {
            QVERIFY2(done >= queued_before, qPrintable(QString("idle with %1 of %2 done").arg(done).arg(queued_before)));
            // Counts idle sightings taken while producers still had tasks to add; the pauses make
            // at least one such sighting happen.
            if (queued_before < total)
                ++idle_with_work_to_come;
            ++idle_seen;
        }
    }
    QVERIFY(idle_with_work_to_come > 0);
    join_all.dismiss();
    for (auto& t : threads)
        t.join();
    // The last counter increment happens inside a task, so the worker may still count as busy for
    // a moment afterwards.
    QTRY_VERIFY_WITH_TIMEOUT(!pool.busy(), 10000);
    QCOMPARE(counter.load(), total);
}

void tst_threads::pool_runs_tasks_queued_before_destruction()
{
    // The pool's destructor must run all 21 queued tasks before it returns; the first task's 50 ms
    // sleep keeps the other 20 waiting in the queue.
    std::atomic<int> ran{0};
    {
        qv::thread_pool<void> pool(2);
        pool.add_task([&](qv::thread&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ran.fetch_add(1);
        });
        for (int i = 0; i < 20; ++i)
            pool.add_task([&](qv::thread&) { ran.fetch_add(1); });
    }
    QCOMPARE(ran.load(), 21);
}

void tst_threads::pool_destruction_wakes_idle_workers()
{
    // Idle workers wait up to a second for work. Stopping the pool must wake
    // them rather than sit out that wait; a busy machine gets three tries.
    qint64 best = std::numeric_limits<qint64>::max();
    for (int attempt = 0; attempt < 3 && best >= 500; ++attempt) {
        // The pool lives in a unique_ptr, so reset() times its destruction alone.
        auto pool = std::make_unique<qv::thread_pool<void>>(4);
        pool->add_task([](qv::thread&) {});
        QTRY_VERIFY_WITH_TIMEOUT(!pool->busy(), 10000);
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // all back in their wait
        QElapsedTimer timer;
        timer.start();
        pool.reset();
        // Keeps the fastest of up to three tries; the loop stops at the first try under 500 ms.
        best = std::min(best, timer.elapsed());
    }
    QVERIFY2(best < 500, qPrintable(QString("stopping took %1 ms").arg(best)));
}

void tst_threads::program_exit_does_not_wait_for_pool()
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int attempt = 0; attempt < 3 && best >= 500; ++attempt) {
        // The helper prints two space-separated fields: the default pool's state and its steady
        // clock in microseconds, read just before it exits.
        QProcess helper;
        helper.start(POOL_EXIT_HELPER, QStringList());
        QVERIFY(helper.waitForFinished(30000));
        // Read immediately after the helper ends, so the measured gap holds as little of the
        // test's own work as possible.
        const long long ended = steady_micros();
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), 0);
        const QStringList fields = QString::fromLatin1(helper.readAllStandardOutput()).split(' ');
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields[0], QString("0")); // the default pool exists and is idle
        // The difference is in microseconds, and dividing by 1000 gives milliseconds; trim()
        // removes the trailing newline.
        best = std::min<qint64>(best, (ended - fields[1].trimmed().toLongLong()) / 1000);
    }
    QVERIFY2(best < 500, qPrintable(QString("exit took %1 ms").arg(best)));
}

void tst_threads::task_queued_at_exit_runs_and_logs()
{
    QProcess helper;
    // With "log", the helper must print exactly two non-empty lines, and the second must come from
    // a task queued as the program exits.
    helper.start(POOL_EXIT_HELPER, QStringList{"log"});
    QVERIFY(helper.waitForFinished(30000));
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), 0);
    const QStringList lines = QString::fromLatin1(helper.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[1], QString("late task"));
}

void tst_threads::natural_less_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("less");
    QTest::addColumn<bool>("greater");

    // The rows show that runs of digits compare by value, leading zeros do not count, a digit
    // sorts before a letter, and an uppercase letter sorts before a lowercase one.
    QTest::newRow("file2 < file10") << "file2" << "file10" << true << false;
    QTest::newRow("a < a1") << "a" << "a1" << true << false;
    QTest::newRow("ab < abc") << "ab" << "abc" << true << false;
    QTest::newRow("A < a") << "A" << "a" << true << false;
    QTest::newRow("1x < x") << "1x" << "x" << true << false;
    QTest::newRow("a007 == a7") << "a007" << "a7" << false << false;
    QTest::newRow("equal") << "same" << "same" << false << false;
    QTest::newRow("empty") << "" << "" << false << false;
    QTest::newRow("empty < any") << "" << "x" << true << false;
    QTest::newRow("digits before letters") << "a1" << "ab" << true << false;
    QTest::newRow("20-digit runs")
        << "IMG_20261214190426123456.jpg" << "IMG_20261214190426123457.jpg" << true << false;
    // A 20-digit run is greater than a 19-digit run whatever their first digits are, and both runs
    // are too long for a 64-bit integer.
    QTest::newRow("20 digits > 19 digits") << "x12345678901234567890" << "x9999999999999999999" << false << true;
    QTest::newRow("long runs with leading zeros") << "000000000000000000001" << "2" << true << false;
    QTest::newRow("past 32 bits") << "4294967296" << "4294967297" << true << false;
    QTest::newRow("after an equal run") << "v10b" << "v10a" << false << true;
    // Arabic-Indic digits count as digits, so 2 sorts before 10 here as well.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("p\u0662") << QString::fromUtf8("p\u0661\u0660") << true << false;
}

// Both argument orders are checked, so an equal pair must give false both ways.
void tst_threads::natural_less()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, less);
    QFETCH(bool, greater);
    QCOMPARE(qv::natural_less(a, b), less);
    QCOMPARE(qv::natural_less(b, a), greater);
}

void tst_threads::map_rect_orientation_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    QTest::addColumn<QRect>("expected");

    const QRect r(0, 0, 10, 20);
    const QSize from(100, 200);
    // Orientation 0 returns the rectangle unchanged.
    QTest::newRow("0 keeps") << QRect(5, 6, 10, 20) << 0 << from << QSize() << QRect(5, 6, 10, 20);
    // With an invalid to, the target is the rotated from size, 200 x 100; the rectangle at x 0,
    // width 10 inside 100 x 200 maps to x = 200 - 0 - 20 = 180, with width and height swapped to
    // 20 x 10.
    QTest::newRow("1, to invalid") << r << 1 << from << QSize() << QRect(180, 0, 20, 10);
    QTest::newRow("5 is 1") << r << 5 << from << QSize() << QRect(180, 0, 20, 10);
    // The target 400 x 200 is twice the rotated 200 x 100, so the traced (180, 0, 20, 10) doubles
    // to (360, 0, 40, 20).
    QTest::newRow("1, explicit to") << r << 1 << from << QSize(400, 200) << QRect(360, 0, 40, 20);
    // A half turn mirrors both axes: x = 100 - 10 = 90 and y = 200 - 20 = 180.
    QTest::newRow("2") << r << 2 << from << QSize() << QRect(90, 180, 10, 20);
    // A quarter turn the other way: x takes the old y of 0, y = 100 - 0 - 10 = 90, and the size
    // swaps.
    QTest::newRow("3") << r << 3 << from << QSize() << QRect(0, 90, 20, 10);
    QTest::newRow("-1 is 3") << r << -1 << from << QSize() << QRect(0, 90, 20, 10);
    QTest::newRow("halves go up") << QRect(1, 0, 1, 1) << 0 << QSize(2, 2) << QSize(5, 5) << QRect(1, 0, 1, 1);
    // In 2 x 2 the rotated cell sits at x = 2 - 0 - 1 = 1; scaling by 1.5 gives 1.5, which rounds
    // up to 2, for both the position and the size.
    QTest::newRow("half rounds up") << QRect(0, 0, 1, 1) << 1 << QSize(2, 2) << QSize(3, 3) << QRect(2, 0, 2, 2);
    // A from size of zero width gives a null rectangle.
    QTest::newRow("empty from") << r << 1 << QSize(0, 200) << QSize() << QRect();
}

void tst_threads::map_rect_orientation()
{
    QFETCH(QRect, rect);
    QFETCH(int, orientation);
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    QFETCH(QRect, expected);
    QCOMPARE(qv::map_rect_orientation(rect, orientation, from, to), expected);
}

void tst_threads::largest_rotated_rect_data()
{
    QTest::addColumn<QRect>("source");
    QTest::addColumn<float>("degrees");
    QTest::addColumn<QRect>("expected");

    // The rows show a result centred on the source's centre that keeps the source's aspect ratio;
    // rotating 200 x 100 by 90 degrees leaves room for 100 x 50.
    QTest::newRow("0 degrees") << QRect(0, 0, 200, 100) << 0.0f << QRect(0, 0, 200, 100);
    QTest::newRow("90 degrees") << QRect(0, 0, 200, 100) << 90.0f << QRect(50, 25, 100, 50);
    QTest::newRow("-90 degrees") << QRect(0, 0, 200, 100) << -90.0f << QRect(50, 25, 100, 50);
    QTest::newRow("180 degrees") << QRect(0, 0, 200, 100) << 180.0f << QRect(0, 0, 200, 100);
    // A square turned 45 degrees fits a square of side 100 / (cos 45 + sin 45), about 70.7, which
    // rounds to 71, with its edge at 50 - 35.4, about 14.6, which rounds to 15.
    QTest::newRow("45 degrees square") << QRect(0, 0, 100, 100) << 45.0f << QRect(15, 15, 71, 71);
    // The centre (110, 70) of the offset source stays the centre: 110 - 50 = 60 and 70 - 25 = 45.
    QTest::newRow("centred on an offset source") << QRect(10, 20, 200, 100) << 90.0f << QRect(60, 45, 100, 50);
    QTest::newRow("empty source") << QRect(0, 0, 0, 10) << 30.0f << QRect();
}

void tst_threads::largest_rotated_rect()
{
    QFETCH(QRect, source);
    QFETCH(float, degrees);
    QFETCH(QRect, expected);
    QCOMPARE(qv::largest_rotated_rect(source, degrees), expected);
}

QTEST_GUILESS_MAIN(tst_threads)
#include "tst_threads.moc"
