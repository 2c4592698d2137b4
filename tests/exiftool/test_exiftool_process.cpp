// The worker against the real ExifTool, on images the test makes itself.

#include "qv/exiftool.h"

#include "process_table.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

class test_exiftool_process : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QStringList files;

    static QByteArray read_command(const QString& path) { return "-G1\n" + path.toUtf8() + "\n"; }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Four images of different sizes, so each answer says whose it is.
        for (int i = 0; i < 4; ++i) {
            QImage image(8 + i, 4 + i, QImage::Format_RGB32);
            image.fill(QColor(10 * i, 20, 30));
            const QString path = dir.filePath(QStringLiteral("photo_%1.jpg").arg(i));
            QVERIFY(image.save(path, "JPEG"));
            files << path;
        }
    }

    void cleanupTestCase() { qv::exiftool::shutdown(false); }

    void read_returns_tags()
    {
        qv::exiftool::init();
        std::unique_ptr<qv::exif_response> r(
            qv::exiftool::start_task(files[0], QStringLiteral("read"), read_command(files[0])));
        QVERIFY(r->wait(60000));
        const QByteArray out = r->result_bytes;
        QVERIFY2(out.contains("-System:FileName=photo_0.jpg\n"), out.constData());
        QVERIFY2(out.contains("-File:ImageWidth=8\n"), out.constData());
        QVERIFY(!out.contains("{ready"));
    }

    void tags_with_the_same_name_in_two_groups()
    {
        // Both dates must come out, or the fix would shift only one of them.
        const QString path = dir.filePath(QStringLiteral("both.jpg"));
        QVERIFY(QFile::copy(files[0], path));
        QProcess tool;
        tool.start(QStringLiteral("exiftool"),
                   {QStringLiteral("-overwrite_original"), QStringLiteral("-IPTC:DateCreated=2020:01:02"),
                    QStringLiteral("-XMP-photoshop:DateCreated=2021:03:04"), path});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);

        qv::exiftool::init();
        std::unique_ptr<qv::exif_response> r(
            qv::exiftool::start_task(path, QStringLiteral("read"), read_command(path)));
        QVERIFY(r->wait(60000));
        QVERIFY2(r->result_bytes.contains("-IPTC:DateCreated=2020:01:02\n"), r->result_bytes.constData());
        QVERIFY2(r->result_bytes.contains("-XMP-photoshop:DateCreated=2021:03:04\n"), r->result_bytes.constData());
    }

    void repeated_tag_reads_the_same_from_every_process()
    {
        // Two comment segments give File:Comment twice in one group. Their
        // order in ExifTool's sorted output follows Perl's hash order, which
        // differs between processes unless it is fixed; the map keeps the
        // last one, so an unfixed order reads different values from run to
        // run.
        QFile source(files[0]);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray jpeg = source.readAll();
        const auto comment = [](const QByteArray& text) {
            const int length = text.size() + 2;
            return QByteArray("\xFF\xFE") + char(length >> 8) + char(length & 0xFF) + text;
        };
        const QString path = dir.filePath(QStringLiteral("two_comments.jpg"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(jpeg.left(2) + comment("first comment") + comment("second comment") + jpeg.mid(2));
        out.close();

        QStringList seen;
        for (int run = 0; run < 12; ++run) {
            qv::exiftool::shutdown(false); // a fresh ExifTool process each time
            seen << qv::exiftool::read_tags(path, true, false).value(QStringLiteral("File:Comment"));
        }
        QVERIFY2(seen.first() == QLatin1String("first comment") || seen.first() == QLatin1String("second comment"),
                 qPrintable(seen.first()));
        QCOMPARE(seen.filter(seen.first()).size(), seen.size());
    }

    void read_as_exiftool_has_just_ended()
    {
        // Killed while idle, then a read at once: the read may go into the
        // dead process before the bridge has seen it end. Several rounds, so
        // that both orders come up.
        qv::exiftool::init();
        for (int round = 0; round < 8; ++round) {
            const int i = round % files.size();
            QVERIFY(!qv::exiftool::read_tags(files[i], true, false).isEmpty());
            const QList<qint64> running = process_table::running_children(QCoreApplication::applicationPid());
            QCOMPARE(running.size(), 1);
            QCOMPARE(::kill(pid_t(running.first()), SIGKILL), 0);

            const int next = (round + 1) % files.size();
            const exif_tag_map tags = qv::exiftool::read_tags(files[next], true, false);
            QCOMPARE(tags.value(QStringLiteral("System:FileName")), QStringLiteral("photo_%1.jpg").arg(next));
            QCOMPARE(tags.value(QStringLiteral("File:ImageWidth")), QString::number(8 + next));
        }
    }

    void many_requests_in_order()
    {
        qv::exiftool::init();
        for (int n = 0; n < 200; ++n) {
            const int i = n % files.size();
            std::unique_ptr<qv::exif_response> r(
                qv::exiftool::start_task(files[i], QStringLiteral("read"), read_command(files[i])));
            QVERIFY2(r->wait(60000), qPrintable(QStringLiteral("request %1").arg(n)));
            const QByteArray out = r->result_bytes;
            QVERIFY2(out.contains(QStringLiteral("-System:FileName=photo_%1.jpg\n").arg(i).toUtf8()),
                     qPrintable(QStringLiteral("request %1: %2").arg(n).arg(QString::fromUtf8(out))));
            QVERIFY(out.contains(QStringLiteral("-File:ImageWidth=%1\n").arg(8 + i).toUtf8()));
        }
    }
};

QTEST_GUILESS_MAIN(test_exiftool_process)
#include "test_exiftool_process.moc"
