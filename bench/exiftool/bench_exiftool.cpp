// Measures what the bridge adds on top of ExifTool itself: N reads and N
// writes through qv::exiftool, and the same commands through a bare driver
// that talks to its own stay-open ExifTool and waits for each ready line.
// The bare driver is the floor the bridge cannot beat.
//
// Usage: bench_exiftool [N] [--keep DIR]

#include "stay_open_floor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

using bench::exiftool_program;
using bench::floor_driver;
using bench::make_files;

constexpr int block_size = 50;
constexpr double ratio_target = 1.10;
constexpr double cpu_target = 0.10;
const QString fix_date = QStringLiteral("2022:06:07 08:09:10");

double cpu_seconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

exif_tag_map fix_tags()
{
    exif_tag_map tags;
    tags.insert(QStringLiteral("ExifIFD:DateTimeOriginal"), fix_date);
    tags.insert(QStringLiteral("ExifIFD:CreateDate"), fix_date);
    tags.insert(QStringLiteral("IFD0:ModifyDate"), fix_date);
    return tags;
}

struct totals
{
    qint64 bridge_ns = 0;
    qint64 floor_ns = 0;
    double bridge_cpu = 0;
    int failures = 0;
};

// Runs one operation over all files in blocks, alternating which side goes
// first in each block, so drift on a busy machine hits both sides alike.
template <typename Bridge, typename Floor>
totals measure(const QStringList& files, Bridge bridge, Floor floor)
{
    totals t;
    QElapsedTimer timer;
    for (int start = 0, block = 0; start < files.size(); start += block_size, ++block) {
        const int end = std::min<int>(start + block_size, files.size());
        for (int side = 0; side < 2; ++side) {
            const bool bridge_turn = (side == 0) == (block % 2 == 0);
            const double cpu_before = cpu_seconds();
            timer.start();
            for (int i = start; i < end; ++i)
                t.failures += (bridge_turn ? bridge(files[i]) : floor(files[i])) ? 0 : 1;
            const qint64 ns = timer.nsecsElapsed();
            if (bridge_turn) {
                t.bridge_ns += ns;
                t.bridge_cpu += cpu_seconds() - cpu_before;
            } else {
                t.floor_ns += ns;
            }
        }
    }
    return t;
}

bool report(const char* what, const totals& t, int n)
{
    const double bridge_s = double(t.bridge_ns) / 1e9;
    const double floor_s = double(t.floor_ns) / 1e9;
    const double ratio = bridge_s / floor_s;
    const double cpu_share = t.bridge_cpu / bridge_s;
    const bool ok = ratio <= ratio_target && cpu_share <= cpu_target && t.failures == 0;
    std::printf("%-6s bridge %7.3f s (%6.1f files/s)  floor %7.3f s (%6.1f files/s)  ratio %.3f  "
                "cpu %.3f ms/file (%4.1f%% of elapsed)  failures %d  %s\n",
                what, bridge_s, n / bridge_s, floor_s, n / floor_s, ratio, 1000.0 * t.bridge_cpu / n,
                100.0 * cpu_share, t.failures, ok ? "ok" : "MISSED");
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Horalto"));

    int n = 500;
    QString keep;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--keep") && i + 1 < args.size()) {
            keep = args[++i];
        } else {
            bool ok = false;
            n = args[i].toInt(&ok);
            if (!ok || n <= 0) {
                std::fprintf(stderr, "usage: bench_exiftool [N] [--keep DIR]\n");
                return 2;
            }
        }
    }
    // Only the bridge's own warnings matter here; its debug lines would cost
    // time in the measured loop.
    QLoggingCategory::setFilterRules(QStringLiteral("exiftool.debug=false\nexiftool.info=false"));

    QTemporaryDir temp;
    const QString folder = keep.isEmpty() ? temp.path() : keep;
    if (!keep.isEmpty())
        QDir().mkpath(folder);
    QStringList files;
    if (!make_files(folder, n + 1, files)) {
        std::fprintf(stderr, "could not make the test files in %s\n", qPrintable(folder));
        return 1;
    }
    // One file warms both processes up (ExifTool loads its writer modules on
    // the first write), the rest are measured.
    const QString warm = files.takeFirst();

    floor_driver floor;
    if (!floor.start()) {
        std::fprintf(stderr, "could not start %s\n", qPrintable(exiftool_program()));
        return 1;
    }
    qv::exiftool::init();
    qv::exiftool::read_tags(warm, true, false);
    qv::exiftool::write_tags(warm, fix_tags());
    floor.run(floor_driver::read_command(warm));
    floor.run(floor_driver::write_command(warm, fix_tags()));

    std::printf("ExifTool %s, %d files of %lld bytes\n",
                qPrintable(qv::exiftool::read_specific_tags(warm, {QStringLiteral("ExifToolVersion")})
                               .value(QStringLiteral("ExifToolVersion"))),
                n, static_cast<long long>(QFile(warm).size()));

    const totals reads = measure(
        files,
        [](const QString& f) {
            return qv::exiftool::read_tags(f, true, false).value(QStringLiteral("ExifIFD:DateTimeOriginal"))
                   .size() == 19;
        },
        [&floor](const QString& f) { return floor.run(floor_driver::read_command(f)).contains("-ExifIFD:DateTimeOriginal="); });
    const exif_tag_map tags = fix_tags();
    const totals writes = measure(
        files, [&tags](const QString& f) { return qv::exiftool::write_tags(f, tags); },
        [&floor, &tags](const QString& f) { return floor.run(floor_driver::write_command(f, tags)).contains("1 image files updated"); });

    const bool reads_ok = report("read", reads, n);
    const bool writes_ok = report("write", writes, n);
    std::printf("targets: ratio <= %.2f, cpu <= %.0f%% of elapsed: %s\n", ratio_target, 100 * cpu_target,
                reads_ok && writes_ok ? "met" : "MISSED");

    floor.stop();
    qv::exiftool::shutdown(false);
    return reads_ok && writes_ok ? 0 : 1;
}
