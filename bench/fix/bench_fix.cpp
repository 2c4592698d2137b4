// Measures what the fix and the undo cost on top of ExifTool itself: N photos
// fixed through the main window (offscreen), then undone, in blocks; after or
// before each block a bare stay-open driver does per copy of the same photos
// what the window does per photo: the same write with its read-back, the
// file's stamp taken after a fix, and compared before an undo. The ratio of
// the two is taken per block and the median of the blocks is held against
// the target, so a burst of load from elsewhere on the machine spoils one
// block, not the result.
//
// Usage: bench_fix [N]      (default 1000)

#include "MainWindow.h"
#include "exif_cache.h"
#include "file_stamp.h"
#include "fix_tags.h"
#include "bench_setup.h"
#include "stay_open_floor.h"
#include "table_data_model.h"

#include "qv/application.h"
#include "qv/exiftool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int block_size = 50;
constexpr double ratio_target = 1.10;

using tag_maps = QMap<QString, exif_tag_map>;

// The main window, driven through the slots its buttons are connected to.
class window_under_test
{
public:
    window_under_test()
    {
        window->show();
    }

    ~window_under_test() { delete window; }

    bool exposed() { return QTest::qWaitForWindowExposed(window); }

    void load(const QStringList& files) { QMetaObject::invokeMethod(window, "load_files", Q_ARG(QStringList, files)); }
    void fix() { QMetaObject::invokeMethod(window, "on_button_fix_time_clicked"); }
    void undo() { QMetaObject::invokeMethod(window, "on_button_undo_clicked"); }
    void set_offset(int days) { window->model->datetime_offset_changed(0, 0, days, 0, 0, 0, false, 0.0); }
    int undo_entries() const { return window->undo_map.size(); }

private:
    MainWindow* window = new MainWindow(nullptr);
};

struct side_times
{
    qint64 window_ns = 0;
    qint64 floor_ns = 0;
    std::vector<double> ratios;

    void add(qint64 window, qint64 floor)
    {
        window_ns += window;
        floor_ns += floor;
        ratios.push_back(double(window) / double(floor));
    }
};

bool report(const char* what, const side_times& t, int n, int failures)
{
    const double window_s = double(t.window_ns) / 1e9;
    const double floor_s = double(t.floor_ns) / 1e9;
    const double ratio = bench::median(t.ratios);
    const bool ok = ratio <= ratio_target && failures == 0;
    std::printf("%-5s window %7.3f s (%6.1f files/s)  floor %7.3f s (%6.1f files/s)  median block ratio %.3f "
                "(blocks %zu, min %.3f, max %.3f)  failures %d  %s\n",
                what, window_s, n / window_s, floor_s, n / floor_s, ratio, t.ratios.size(),
                *std::min_element(t.ratios.begin(), t.ratios.end()),
                *std::max_element(t.ratios.begin(), t.ratios.end()), failures, ok ? "ok" : "MISSED");
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    bench::prepare_application();
    qv::application<MainWindow> app(argc, argv);
    const int n = bench::file_count(argc, argv, 1000, "bench_fix");
    if (n == 0)
        return 2;

    // The window's photos and the floor's copies of them, in two folders.
    QTemporaryDir temp;
    const QString window_folder = temp.filePath(QStringLiteral("window"));
    const QString floor_folder = temp.filePath(QStringLiteral("floor"));
    QStringList window_files;
    QStringList floor_files;
    if (!QDir().mkpath(window_folder) || !QDir().mkpath(floor_folder)
        || !bench::make_files(window_folder, n + 1, window_files)
        || !bench::make_files(floor_folder, n + 1, floor_files)) {
        std::fprintf(stderr, "could not make the test files in %s\n", qPrintable(temp.path()));
        return 1;
    }

    bench::floor_driver floor;
    if (!floor.start()) {
        std::fprintf(stderr, "could not start %s\n", qPrintable(bench::exiftool_program()));
        return 1;
    }

    window_under_test window;
    if (!window.exposed()) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    // One file warms both sides up (ExifTool loads its writer modules on the
    // first write); the rest are measured.
    {
        const QString warm = window_files.takeFirst();
        const QString warm_floor = floor_files.takeFirst();
        window.set_offset(1);
        window.load({warm});
        window.fix();
        window.undo();
        floor.run(bench::floor_driver::checked_write_command(
            warm_floor, {{QStringLiteral("ExifIFD:CreateDate"), QStringLiteral("2019:05:05 13:12:11")}}));
    }

    side_times fixes;
    side_times undos;
    int fix_failures = 0;
    int undo_failures = 0;
    QElapsedTimer timer;
    for (int start = 0, block = 0; start < n; start += block_size, ++block) {
        const QStringList files = window_files.mid(start, block_size);
        const QStringList copies = floor_files.mid(start, block_size);
        window.set_offset(1 + block % 7);
        window.load(files);

        // The same maps the window is about to write and to write back.
        tag_maps fix_values;
        tag_maps undo_values;
        {
            const auto cache = exif_cache::instance();
            const QDateTime shifted = QDateTime(QDate(2019, 5, 4), QTime(13, 12, 11), Qt::UTC).addDays(1 + block % 7);
            for (int i = 0; i < files.size(); ++i) {
                const exif_tag_map tags = cache->tags.value(files[i]);
                const auto info = cache->info.value(files[i]);
                fix_values.insert(copies[i], fix_tags::new_values(tags, info, shifted, false, 0.0));
                undo_values.insert(copies[i], fix_tags::restore_values(fix_tags::backup(tags, info, false)));
            }
        }

        // A fix keeps each file's stamp once its write is read back; an
        // undo writes only a file that still stands so.
        QMap<QString, file_stamp> stamps;
        const auto floor_write = [&floor](const QString& copy, const exif_tag_map& values) {
            return floor.run(bench::floor_driver::checked_write_command(copy, values))
                .contains("1 image files updated");
        };
        const auto floor_fix = [&](int& failures) {
            for (const QString& copy : copies) {
                failures += floor_write(copy, fix_values.value(copy)) ? 0 : 1;
                stamps.insert(copy, file_stamp::of(copy));
            }
        };
        const auto floor_undo = [&](int& failures) {
            for (const QString& copy : copies) {
                const bool unchanged = file_stamp::of(copy) == stamps.value(copy);
                failures += unchanged && floor_write(copy, undo_values.value(copy)) ? 0 : 1;
            }
        };

        const bool window_first = block % 2 == 0;
        qint64 window_ns = 0;
        qint64 floor_ns = 0;
        for (int side = 0; side < 2; ++side) {
            timer.start();
            if ((side == 0) == window_first) {
                window.fix();
                window_ns = timer.nsecsElapsed();
                fix_failures += files.size() - window.undo_entries();
            } else {
                floor_fix(fix_failures);
                floor_ns = timer.nsecsElapsed();
            }
        }
        fixes.add(window_ns, floor_ns);

        for (int side = 0; side < 2; ++side) {
            timer.start();
            if ((side == 0) == window_first) {
                window.undo();
                window_ns = timer.nsecsElapsed();
                undo_failures += window.undo_entries();
            } else {
                floor_undo(undo_failures);
                floor_ns = timer.nsecsElapsed();
            }
        }
        undos.add(window_ns, floor_ns);
    }

    std::printf("fix and undo of %d files in blocks of %d\n", n, block_size);
    const bool fix_ok = report("fix", fixes, n, fix_failures);
    const bool undo_ok = report("undo", undos, n, undo_failures);
    std::printf("target: median block ratio <= %.2f: %s\n", ratio_target, fix_ok && undo_ok ? "met" : "MISSED");

    floor.stop();
    qv::exiftool::shutdown(false);
    return fix_ok && undo_ok ? 0 : 1;
}
