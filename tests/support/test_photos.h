#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Small image files with chosen tags, made by the tests and benchmarks
// themselves, and their dates read back the way ExifTool reports them.
namespace test_photos {

inline QString exiftool_program()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/exiftool");
    return QFile::exists(beside) ? beside : QStandardPaths::findExecutable(QStringLiteral("exiftool"));
}

// Runs a separate ExifTool with the arguments; empty on failure.
inline QByteArray run_exiftool(const QStringList& arguments)
{
    QProcess exiftool;
    exiftool.setStandardErrorFile(QProcess::nullDevice());
    exiftool.start(exiftool_program(), arguments);
    if (!exiftool.waitForFinished(60000) || exiftool.exitStatus() != QProcess::NormalExit)
        return {};
    return exiftool.readAllStandardOutput();
}

// A 24 x 16 image whose pixels depend on `seed`, so every file differs.
inline QImage pattern(int seed)
{
    QImage image(24, 16, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 10 + seed * 7) % 256, (y * 15 + seed * 3) % 256, (x + y + seed) % 256));
    return image;
}

// Writes the assignments ("-ExifIFD:DateTimeOriginal=...") into the file.
inline bool tag(const QString& path, const QStringList& assignments)
{
    if (assignments.isEmpty())
        return true;
    return run_exiftool(QStringList{QStringLiteral("-overwrite_original")} + assignments + QStringList{path})
        .contains("1 image files updated");
}

// Saves an image in the format of the path's suffix and tags it.
inline bool make(const QString& path, const QStringList& assignments, int seed = 0)
{
    return pattern(seed).save(path) && tag(path, assignments);
}

// Makes many files with one ExifTool run: path to its assignments.
inline bool make_all(const QMap<QString, QStringList>& files, const QString& argument_file)
{
    QFile args(argument_file);
    if (!args.open(QIODevice::WriteOnly))
        return false;
    int tagged = 0;
    int seed = 0;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!pattern(seed++).save(it.key()))
            return false;
        if (it.value().isEmpty())
            continue;
        ++tagged;
        args.write("-overwrite_original\n");
        for (const QString& a : it.value())
            args.write(a.toUtf8() + '\n');
        args.write(it.key().toUtf8() + "\n-execute\n");
    }
    args.close();
    if (tagged == 0)
        return true;
    return run_exiftool({QStringLiteral("-@"), argument_file}).count("1 image files updated") == tagged;
}

using date_map = QMap<QString, QString>;

// Every date and time tag of each file as `exiftool -a -G1` reports it,
// without the access and inode-change dates (reading and writing move them)
// and without composite tags (derived from the others). One ExifTool run.
inline QMap<QString, date_map> read_dates_all(const QStringList& paths)
{
    QMap<QString, date_map> all;
    if (paths.isEmpty())
        return all;
    const QByteArray out = run_exiftool(QStringList{QStringLiteral("-a"), QStringLiteral("-G1"),
                                                    QStringLiteral("-args"), QStringLiteral("-time:all")}
                                        + paths);
    QString current = paths.size() == 1 ? paths.first() : QString();
    for (const QByteArray& raw : out.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1String("======== "))) {
            current = line.mid(9);
            all[current];
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (!line.startsWith(QLatin1Char('-')) || eq < 0 || current.isEmpty())
            continue;
        const QString key = line.mid(1, eq - 1);
        if (key.startsWith(QLatin1String("Composite:")) || key == QLatin1String("System:FileAccessDate")
            || key == QLatin1String("System:FileInodeChangeDate"))
            continue;
        all[current].insert(key, line.mid(eq + 1));
    }
    return all;
}

inline date_map read_dates(const QString& path)
{
    return read_dates_all({path}).value(path);
}

// How ExifTool prints a file-system date: the instant in this machine's zone.
inline QString local_file_date(const QDateTime& instant)
{
    const QDateTime local = instant.toLocalTime();
    const int offset = local.offsetFromUtc() / 60;
    const int magnitude = offset < 0 ? -offset : offset;
    return local.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"))
           + QStringLiteral("%1%2:%3")
                 .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                 .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
                 .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

} // namespace test_photos
