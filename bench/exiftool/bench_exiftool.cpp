// Measures what the bridge adds on top of ExifTool itself: N reads and N
// writes through qv::exiftool, and the same commands through a bare driver
// that talks to its own stay-open ExifTool and waits for each ready line.
// The bare driver is the floor the bridge cannot beat.
//
// Usage: bench_exiftool [N] [--keep DIR] [--photos DIR]

#include "stay_open_floor.h"

#include "qv/exif_tag_tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::exiftool_program;
using bench::floor_driver;
using bench::make_files;
using bench::median;

constexpr int max_block_size = 50;
constexpr double ratio_target = 1.05;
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
    // bridge time / floor time of each block of the same files
    std::vector<double> block_ratios;
};

// Block size: 50 files, fewer for small sets so that the median still has
// several blocks to choose from.
int block_size_for(int files)
{
    return std::clamp(files / 10, 5, max_block_size);
}

// Copies the photos of `source` (by extension, not recursive) into
// `folder`, so the benchmark never writes the originals. The first photo is
// copied twice: once to warm up, once to be measured. At most `limit`
// photos are measured when limit > 0.
bool copy_photos(const QString& source, const QString& folder, int limit, QStringList& files)
{
    const QFileInfoList entries = QDir(source).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    QFileInfoList photos;
    for (const QFileInfo& entry : entries) {
        const std::string extension = entry.suffix().toLower().toStdString();
        if (qv::exif_supported_extensions.count(extension) > 0)
            photos << entry;
    }
    if (photos.isEmpty())
        return false;
    if (limit > 0 && photos.size() > limit)
        photos = photos.mid(0, limit);
    photos.prepend(photos.first());
    for (int i = 0; i < photos.size(); ++i) {
        const QString file = folder + QStringLiteral("/photo_%1.%2").arg(i, 5, 10, QLatin1Char('0')).arg(photos[i].suffix());
        if (!QFile::copy(photos[i].filePath(), file))
            return false;
        QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner);
        files << file;
    }
    return true;
}

// Runs one operation over all files in blocks, alternating which side goes
// first in each block, so drift on a busy machine hits both sides alike.
template <typename Bridge, typename Floor>
totals measure(const QStringList& files, Bridge bridge, Floor floor)
{
    totals t;
    QElapsedTimer timer;
    const int block_size = block_size_for(files.size());
    for (int start = 0, block = 0; start < files.size(); start += block_size, ++block) {
        const int end = std::min<int>(start + block_size, files.size());
        qint64 block_ns[2] = {0, 0};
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
            block_ns[bridge_turn ? 0 : 1] = ns;
        }
        if (block_ns[1] > 0)
            t.block_ratios.push_back(double(block_ns[0]) / double(block_ns[1]));
    }
    return t;
}

bool report(const char* what, const totals& t, int n)
{
    const double bridge_s = double(t.bridge_ns) / 1e9;
    const double floor_s = double(t.floor_ns) / 1e9;
    const double ratio = median(t.block_ratios);
    const auto [lowest, highest] = std::minmax_element(t.block_ratios.begin(), t.block_ratios.end());
    const double cpu_share = t.bridge_cpu / bridge_s;
    const bool ok = !t.block_ratios.empty() && ratio <= ratio_target && cpu_share <= cpu_target && t.failures == 0;
    std::printf("%-6s bridge %7.3f s (%6.1f files/s)  floor %7.3f s (%6.1f files/s)  "
                "ratio median %.3f over %d blocks (%.3f..%.3f)  cpu %.3f ms/file (%4.1f%% of elapsed)  "
                "failures %d  %s\n",
                what, bridge_s, n / bridge_s, floor_s, n / floor_s, ratio, int(t.block_ratios.size()),
                t.block_ratios.empty() ? 0.0 : *lowest, t.block_ratios.empty() ? 0.0 : *highest,
                1000.0 * t.bridge_cpu / n, 100.0 * cpu_share, t.failures, ok ? "ok" : "MISSED");
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Horalto"));

    int n = 0;
    QString keep;
    QString photos;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--keep") && i + 1 < args.size()) {
            keep = args[++i];
        } else if (args[i] == QLatin1String("--photos") && i + 1 < args.size()) {
            photos = args[++i];
        } else {
            bool ok = false;
            n = args[i].toInt(&ok);
            if (!ok || n <= 0) {
                std::fprintf(stderr, "usage: bench_exiftool [N] [--keep DIR] [--photos DIR]\n");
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
    if (!photos.isEmpty()) {
        if (!copy_photos(photos, folder, n, files)) {
            std::fprintf(stderr, "could not copy photos from %s into %s\n", qPrintable(photos), qPrintable(folder));
            return 1;
        }
        n = files.size() - 1;
    } else {
        if (n == 0)
            n = 500;
        if (!make_files(folder, n + 1, files)) {
            std::fprintf(stderr, "could not make the test files in %s\n", qPrintable(folder));
            return 1;
        }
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

    qint64 bytes = 0;
    for (const QString& f : qAsConst(files))
        bytes += QFile(f).size();
    std::printf("ExifTool %s, %d %s, %lld bytes on average, blocks of %d\n",
                qPrintable(qv::exiftool::read_specific_tags(warm, {QStringLiteral("ExifToolVersion")})
                               .value(QStringLiteral("ExifToolVersion"))),
                n, photos.isEmpty() ? "generated files" : "copied photos",
                static_cast<long long>(bytes / std::max(1, n)), block_size_for(n));

    // Generated files all carry the date; photos only need to give tags.
    const bool need_date = photos.isEmpty();
    const totals reads = measure(
        files,
        [need_date](const QString& f) {
            const exif_tag_map tags = qv::exiftool::read_tags(f, true, false);
            return need_date ? tags.value(QStringLiteral("ExifIFD:DateTimeOriginal")).size() == 19 : !tags.isEmpty();
        },
        [&floor, need_date](const QString& f) {
            const QByteArray out = floor.run(floor_driver::read_command(f));
            return need_date ? out.contains("-ExifIFD:DateTimeOriginal=") : out.contains("-System:FileName=");
        });
    const exif_tag_map tags = fix_tags();
    const totals writes = measure(
        files, [&tags](const QString& f) { return qv::exiftool::write_tags(f, tags); },
        [&floor, &tags](const QString& f) { return floor.run(floor_driver::write_command(f, tags)).contains("1 image files updated"); });

    const bool reads_ok = report("read", reads, n);
    const bool writes_ok = report("write", writes, n);
    std::printf("targets: median ratio <= %.2f, cpu <= %.0f%% of elapsed: %s\n", ratio_target, 100 * cpu_target,
                reads_ok && writes_ok ? "met" : "MISSED");

    floor.stop();
    qv::exiftool::shutdown(false);
    return reads_ok && writes_ok ? 0 : 1;
}
