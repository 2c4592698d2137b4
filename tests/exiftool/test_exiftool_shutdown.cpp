// The shutdown the application relies on: the bridge's about-to-quit handler
// with its deferred deletion, in a process of its own that runs the event
// loop and quits as the application does.

#include "process_table.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class test_exiftool_shutdown : public QObject
{
    Q_OBJECT

private slots:
    void no_exiftool_outlives_the_event_loop()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QVERIFY(image.save(photo, "JPEG"));

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("exiftool.debug=true"));
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(QUIT_CHILD), {photo});
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(child.readAllStandardError());
        const QString both = out + QLatin1Char('\n') + err;
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, qPrintable(both));

        // The child had an ExifTool, and it is gone, not orphaned.
        QList<qint64> pids;
        auto seen = QRegularExpression(QStringLiteral("^exiftool (\\d+)$"), QRegularExpression::MultilineOption)
                        .globalMatch(out);
        while (seen.hasNext())
            pids << seen.next().captured(1).toLongLong();
        QCOMPARE(pids.size(), 1);
        QVERIFY2(!process_table::alive(pids.first()), qPrintable(both));

        // The shutdown ran once from the about-to-quit handler, and the
        // worker was really deleted afterwards: its destructor runs the end
        // of the process once more and finds it already ended.
        QCOMPARE(err.count(QStringLiteral("static void qv::exiftool::shutdown(bool): Worker shutdown: Ok")), 1);
        const int shutdown_at = err.indexOf(QStringLiteral("Worker shutdown: Ok"));
        QVERIFY2(err.indexOf(QStringLiteral("bool qv::exiftool_worker::shutdown(): Did 0 iterations, state: 0"),
                             shutdown_at)
                     > shutdown_at,
                 qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(test_exiftool_shutdown)
#include "test_exiftool_shutdown.moc"
