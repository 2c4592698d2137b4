/*
 * Reads a benchmark's command line and makes the JPEG copies it works on. parse sets count and the
 * optional kept folder, and folder() then picks that folder or, without one, the temporary
 * directory. make builds one source.jpg per folder by drawing a small gradient and having exiftool
 * stamp its EXIF, IPTC and XMP dates, then copies it to numbered files. Call parse before make,
 * since it settles the folder the copies go to.
 */
#pragma once

#include "stay_open_floor.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

// What the benchmarks share: their command line ([N] [--keep DIR]) and the
// photos they work on, copies of one small JPEG that carries EXIF, IPTC and
// XMP dates.
class bench_photos
{
public:
    // False (after printing the usage) when the arguments make no sense.
    bool parse(const QStringList& args, int default_count, const char* name)
    {
        count = default_count;
        // Starts at 1 to skip the program name; a later number overrides an earlier one, so "5 9"
        // gives 9.
        for (int i = 1; i < args.size(); ++i) {
            // A trailing "--keep" with no folder falls through to the number branch, fails to
            // parse and prints the usage.
            if (args[i] == QLatin1String("--keep") && i + 1 < args.size()) {
                keep = args[++i];
            } else {
                bool ok = false;
                count = args[i].toInt(&ok);
                if (!ok || count <= 0) {
                    std::fprintf(stderr, "usage: %s [N] [--keep DIR]\n", name);
                    return false;
                }
            }
        }
        if (!keep.isEmpty())
            QDir().mkpath(keep);
        return true;
    }

    // Without --keep the files live in the QTemporaryDir and go away with this object; a kept
    // folder outlives the run.
    QString folder() const { return keep.isEmpty() ? temp.path() : keep; }

    // `number` copies named "<prefix>_00000.jpg" onwards; false (after
    // printing why) when they cannot be made.
    bool make(int number, const QString& prefix, QStringList& files) const
    {
        return make_in(folder(), number, prefix, files);
    }

    static bool make_in(const QString& folder, int number, const QString& prefix, QStringList& files)
    {
        if (!make_source(folder) || !copy(folder, number, prefix, files)) {
            std::fprintf(stderr, "could not make the test files in %s\n", qPrintable(folder));
            return false;
        }
        return true;
    }

    int count = 0;

private:
    static QString source(const QString& folder) { return folder + QStringLiteral("/source.jpg"); }

    static bool make_source(const QString& folder)
    {
        const QString source = bench_photos::source(folder);
        // An existing source is reused, so exiftool runs only once per folder across runs.
        if (QFile::exists(source))
            return true;
        QImage image(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
        if (!image.save(source, "JPEG", 85))
            return false;

        QProcess tool;
        tool.start(stay_open_floor::exiftool_program(),
                   {QStringLiteral("-overwrite_original"),
                    QStringLiteral("-ExifIFD:DateTimeOriginal=2019:05:04 13:12:11"),
                    QStringLiteral("-ExifIFD:CreateDate=2019:05:04 13:12:11"),
                    QStringLiteral("-IFD0:ModifyDate=2019:05:04 13:12:11"),
                    QStringLiteral("-IPTC:DateCreated=2019:05:04"), QStringLiteral("-IPTC:TimeCreated=13:12:11+02:00"),
                    QStringLiteral("-XMP-photoshop:DateCreated=2019:05:04 13:12:11"), source});
        // Gives exiftool up to 30 seconds; a failure here makes make_in report the folder and
        // return false.
        return tool.waitForFinished(30000) && tool.exitCode() == 0;
    }

    static bool copy(const QString& folder, int number, const QString& prefix, QStringList& files)
    {
        for (int i = 0; i < number; ++i) {
            // Prefix "read" and i = 7 give "read_00007.jpg": five digits, zero-padded.
            const QString file = folder + QStringLiteral("/%1_%2.jpg").arg(prefix).arg(i, 5, 10, QLatin1Char('0'));
            // QFile::copy does not overwrite, so a copy left by an earlier run in a kept folder is
            // removed first.
            QFile::remove(file);
            if (!QFile::copy(source(folder), file))
                return false;
            files << file;
        }
        return true;
    }

    QString keep;
    QTemporaryDir temp;
};
