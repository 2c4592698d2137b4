// Loads N tagged JPEGs into the main window through its own load path
// (progress dialog, event processing between files, row insertion, the final
// sort), offscreen, in blocks of 50, and reads the same block through a bare
// stay-open ExifTool; the two alternate which goes first. Reports the median
// of the per-block time ratios and the longest time the window went without
// repainting while a load ran.
//
// Usage: bench_load [N]      (default 1000)

#include "MainWindow.h"
#include "table_data_model.h"
#include "bench_setup.h"
#include "stay_open_floor.h"

#include "qv/application.h"
#include "qv/exiftool.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int block_size = 50;
constexpr double ratio_target = 1.10;
constexpr qint64 repaint_target_ms = 100;

// Times every paint of the window or its dialogs while armed.
class paint_watch : public QObject
{
public:
    explicit paint_watch(QWidget* window) : window(window) { clock.start(); }

    void arm()
    {
        armed = true;
        last = clock.elapsed();
    }

    // Longest stretch without a paint since arm(), up to now.
    qint64 disarm()
    {
        armed = false;
        longest = std::max(longest, clock.elapsed() - last);
        return longest;
    }

    qint64 longest = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (armed && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window()->parentWidget() == nullptr
            && (static_cast<QWidget*>(watched)->window() == window
                || static_cast<QWidget*>(watched)->window()->parent() == window)) {
            ++paints;
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last);
            last = now;
        }
        return false;
    }

private:
    QWidget* window;
    QElapsedTimer clock;
    qint64 last = 0;
    bool armed = false;
};

} // namespace

int main(int argc, char* argv[])
{
    bench::prepare_application();
    qv::application<MainWindow> app(argc, argv);
    const int n = bench::file_count(argc, argv, 1000, "bench_load");
    if (n == 0)
        return 2;

    QTemporaryDir temp;
    QStringList files;
    if (!bench::make_files(temp.path(), n + 1, files)) {
        std::fprintf(stderr, "could not make the test files in %s\n", qPrintable(temp.path()));
        return 1;
    }
    const QString warm = files.takeFirst();

    bench::floor_driver floor;
    if (!floor.start()) {
        std::fprintf(stderr, "could not start %s\n", qPrintable(bench::exiftool_program()));
        return 1;
    }

    auto* window = new MainWindow(nullptr);
    app.window = window;
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    paint_watch watch(window);
    app.installEventFilter(&watch);

    const auto load = [window](const QStringList& names) {
        QMetaObject::invokeMethod(window, "load_files", Q_ARG(QStringList, names));
    };
    // Starts the bridge's ExifTool and warms both sides up.
    load({warm});
    floor.run(bench::floor_driver::read_command(warm));

    std::vector<double> ratios;
    qint64 window_ns = 0;
    qint64 floor_ns = 0;
    int failures = 0;
    QElapsedTimer timer;
    for (int start = 0, block = 0; start < files.size(); start += block_size, ++block) {
        const QStringList names = files.mid(start, block_size);
        qint64 block_window = 0;
        qint64 block_floor = 0;
        for (int side = 0; side < 2; ++side) {
            const bool window_turn = (side == 0) == (block % 2 == 0);
            timer.start();
            if (window_turn) {
                watch.arm();
                load(names);
                block_window = timer.nsecsElapsed();
                watch.disarm();
            } else {
                for (const QString& name : names)
                    failures += floor.run(bench::floor_driver::read_command(name)).contains("-ExifIFD:DateTimeOriginal=")
                                    ? 0
                                    : 1;
                block_floor = timer.nsecsElapsed();
            }
        }
        window_ns += block_window;
        floor_ns += block_floor;
        ratios.push_back(double(block_window) / double(block_floor));
    }
    const int rows = window->model->rowCount();

    const double median = bench::median(ratios);
    const bool ratio_ok = median <= ratio_target;
    const bool paint_ok = watch.longest <= repaint_target_ms;
    const bool rows_ok = rows == n + 1 && failures == 0;
    std::printf("load   window %7.3f s (%6.1f files/s)  floor %7.3f s (%6.1f files/s)  median block ratio %.3f %s\n",
                window_ns / 1e9, n / (window_ns / 1e9), floor_ns / 1e9, n / (floor_ns / 1e9), median,
                ratio_ok ? "ok" : "MISSED");
    std::printf("paint  longest gap while loading %lld ms %s\n", static_cast<long long>(watch.longest),
                paint_ok ? "ok" : "MISSED");
    std::printf("paint  %d widget paints during the loads\n", watch.paints);
    std::printf("rows   %d of %d, floor failures %d %s\n", rows, n + 1, failures, rows_ok ? "ok" : "MISSED");
    std::printf("targets: ratio <= %.2f, repaint every %lld ms: %s\n", ratio_target,
                static_cast<long long>(repaint_target_ms), ratio_ok && paint_ok && rows_ok ? "met" : "MISSED");

    floor.stop();
    delete window;
    // No event loop ran, so the shutdown tied to quitting never comes.
    qv::exiftool::shutdown(false);
    return ratio_ok && paint_ok && rows_ok ? 0 : 1;
}
