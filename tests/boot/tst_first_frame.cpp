// The real program's first frame under a window manager: on an X server of
// its own with openbox, the whole frame, title bar included, lies within the
// screen's available area, on a small screen, on a large one scaled to a
// small one and on one with room to spare.
#include "program_probe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An X server of its own, with openbox on it, for one test row; both end
// with this object. The server picks a free display number itself.
class x_session
{
public:
    ~x_session()
    {
        end(window_manager);
        end(server);
    }

    // Empty when both run; otherwise what went wrong.
    QString start(const QSize& screen)
    {
        if (!folder.isValid())
            return QStringLiteral("no temporary folder");
        server.setProcessChannelMode(QProcess::SeparateChannels);
        server.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp")});
        // The server writes its display number once it accepts clients.
        QByteArray number;
        QElapsedTimer waited;
        waited.start();
        while (!number.contains('\n') && server.state() != QProcess::NotRunning && !waited.hasExpired(30000)) {
            server.waitForReadyRead(100);
            number += server.readAllStandardOutput();
        }
        if (!number.contains('\n'))
            return QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(server.readAllStandardError());
        display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

        // Openbox runs its start-up command once it manages the screen.
        const QString ready = folder.filePath(QStringLiteral("openbox-ready"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        window_manager.setProcessEnvironment(env);
        window_manager.setProcessChannelMode(QProcess::MergedChannels);
        window_manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                                                         QStringLiteral("touch '%1'").arg(ready)});
        waited.restart();
        while (!QFileInfo::exists(ready) && window_manager.state() != QProcess::NotRunning
               && !waited.hasExpired(30000))
            window_manager.waitForFinished(50);
        if (!QFileInfo::exists(ready))
            return QStringLiteral("openbox did not start: ") + QString::fromLocal8Bit(window_manager.readAll());
        return {};
    }

    QString display;

private:
    QTemporaryDir folder;
    QProcess server;
    QProcess window_manager;

    static void end(QProcess& process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
};

QRect rect_of(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 4)
        return {};
    return QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
}

QString rect_text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class tst_first_frame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void frame_on_the_screen_data();
    void frame_on_the_screen();
};

void tst_first_frame::initTestCase()
{
    for (const char* program : {"Xvfb", "openbox"})
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(program))));
}

void tst_first_frame::frame_on_the_screen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<bool>("shrunk");
    QTest::newRow("small screen") << QSize(1024, 600) << QString() << true;
    QTest::newRow("scaled to a small one") << QSize(1920, 1080) << QStringLiteral("2") << true;
    // Frames of whole screen pixels are no whole number of scaled ones.
    QTest::newRow("scaled by a fraction") << QSize(1024, 768) << QStringLiteral("1.5") << true;
    QTest::newRow("room to spare") << QSize(1366, 768) << QString() << false;
}

void tst_first_frame::frame_on_the_screen()
{
    QFETCH(QSize, screen);
    QFETCH(QString, scale);
    QFETCH(bool, shrunk);

    x_session session;
    const QString error = session.start(screen);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QMap<QString, QString> env{{QStringLiteral("DISPLAY"), session.display},
                               {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                               {QStringLiteral("HORALTO_PROBE_FRAME"), QStringLiteral("1")}};
    if (!scale.isEmpty())
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    const run_result run = run_program(env);
    QVERIFY2(run.finished, qPrintable(run.output));
    QCOMPARE(run.exit_code, 0);

    // In the X server's pixels.
    const QRect frame = rect_of(run.value(QStringLiteral("frame")));
    const QRect client = rect_of(run.value(QStringLiteral("client")));
    const QRect room = rect_of(run.value(QStringLiteral("room")));
    QVERIFY2(frame.isValid() && client.isValid() && room.isValid(), qPrintable(run.output));
    const QString seen = QStringLiteral("frame %1, window %2, available %3")
                             .arg(rect_text(frame), rect_text(client), rect_text(room));
    // Framed by the window manager, with a title bar above the window.
    QVERIFY2(frame.contains(client) && frame.top() < client.top(), qPrintable(seen));
    QVERIFY2(room.contains(frame), qPrintable(seen));

    const qreal ratio = scale.isEmpty() ? 1 : scale.toDouble();
    if (shrunk) {
        // As high as the screen allows, up to the rounding of scaled pixels.
        QVERIFY2(room.height() - frame.height() < 3 * ratio, qPrintable(seen));
    } else {
        QCOMPARE(client.size(), QSize(800, 700));
    }
}

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    tst_first_frame test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_first_frame.moc"
