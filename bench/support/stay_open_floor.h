#pragma once

// What the benchmarks measure the application against: a bare stay-open
// ExifTool driven without thread, queue or parse, the tagged test photos both
// sides read, and the median the block ratios are judged by.

#include "qv/exiftool.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace bench {

inline QString exiftool_program()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/exiftool");
    return QFile::exists(beside) ? beside : QStandardPaths::findExecutable(QStringLiteral("exiftool"));
}

// The same stay-open protocol with nothing around it: write the command,
// block on the pipe until the ready line, no thread, no queue, no parse.
class floor_driver
{
public:
    bool start()
    {
        process.setProgram(exiftool_program());
        process.setArguments({QStringLiteral("-stay_open"), QStringLiteral("1"), QStringLiteral("-@"),
                              QStringLiteral("-"), QStringLiteral("-common_args"), QStringLiteral("-charset"),
                              QStringLiteral("filename=utf8"), QStringLiteral("-args"), QStringLiteral("-ec"),
                              QStringLiteral("-a"), QStringLiteral("-sort"), QStringLiteral("-userParam"),
                              QStringLiteral("processOwner=%1").arg(QCoreApplication::applicationName())});
        process.setStandardErrorFile(QProcess::nullDevice());
        // The same Perl hash settings as the bridge's process, so both run
        // the same ExifTool.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PERL_HASH_SEED"), QStringLiteral("0"));
        environment.insert(QStringLiteral("PERL_PERTURB_KEYS"), QStringLiteral("0"));
        process.setProcessEnvironment(environment);
        process.start(QIODevice::ReadWrite);
        return process.waitForStarted(5000);
    }

    void stop()
    {
        process.write("-stay_open\n0\n");
        if (!process.waitForFinished(2000))
            process.kill();
    }

    QByteArray run(const QByteArray& command)
    {
        const int id = next_id++;
        const QByteArray ready = "{ready" + QByteArray::number(id) + "}\n";
        process.write(command + "\n-execute" + QByteArray::number(id) + "\n");
        QByteArray out;
        for (;;) {
            if (out.endsWith(ready) && (out.size() == ready.size() || out.at(out.size() - ready.size() - 1) == '\n'))
                return out.left(out.size() - ready.size());
            if (!process.waitForReadyRead(60000))
                return QByteArray();
            out += process.readAllStandardOutput();
        }
    }

    // Reads go to the file's end, as in the bridge.
    static QByteArray read_command(const QString& file) { return "-G1\n" + file.toUtf8() + "\n"; }

    static QByteArray write_command(const QString& file, const exif_tag_map& tags)
    {
        QByteArray command = "\n" + file.toUtf8() + "\n-overwrite_original_in_place\n-m\n";
        for (auto it = tags.cbegin(); it != tags.cend(); ++it) {
            // ExifTool drops one space after the "=".
            const QByteArray space = it.value().startsWith(QLatin1Char(' ')) ? " " : "";
            command += "-" + it.key().toUtf8() + "=" + space + it.value().toUtf8() + "\n";
        }
        return command;
    }

    // A write followed, in the same round trip, by a read of the tags it
    // wrote, as the application checks every write.
    static QByteArray checked_write_command(const QString& file, const exif_tag_map& tags)
    {
        QByteArray command = write_command(file, tags) + "-execute\n-G1\n";
        for (auto it = tags.cbegin(); it != tags.cend(); ++it)
            command += "-" + it.key().toUtf8() + "\n";
        return command + file.toUtf8() + "\n";
    }

private:
    QProcess process;
    int next_id = 1;
};

// Writes `count` copies of a small JPEG carrying every date tag the
// application reads into the folder and lists them in `files`.
inline bool make_files(const QString& folder, int count, QStringList& files)
{
    const QString source = folder + QStringLiteral("/source.jpg");
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
    if (!image.save(source, "JPEG", 85))
        return false;

    QProcess tool;
    tool.start(exiftool_program(),
               {QStringLiteral("-overwrite_original"), QStringLiteral("-ExifIFD:DateTimeOriginal=2019:05:04 13:12:11"),
                QStringLiteral("-ExifIFD:CreateDate=2019:05:04 13:12:11"),
                QStringLiteral("-IFD0:ModifyDate=2019:05:04 13:12:11"), QStringLiteral("-IPTC:DateCreated=2019:05:04"),
                QStringLiteral("-IPTC:TimeCreated=13:12:11+02:00"),
                QStringLiteral("-XMP-photoshop:DateCreated=2019:05:04 13:12:11"), source});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return false;

    for (int i = 0; i < count; ++i) {
        const QString file = folder + QStringLiteral("/photo_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        if (!QFile::copy(source, file))
            return false;
        files << file;
    }
    return true;
}

// The middle of the block ratios: a block slowed down by a burst of load on
// the machine moves the whole-run ratio, but not the median.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace bench
