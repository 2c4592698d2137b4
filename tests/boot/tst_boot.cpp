// Boot and exit of the real program: identity, style, the three translators
// in either language, the resources of both libraries, and that closing the
// main window ends the process and the ExifTool it started.
#include "program_probe.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// Gone, or a zombie nobody has reaped yet: either way no longer running.
bool process_gone(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    return close > 0 && text.size() > close + 2 && text.at(close + 2) == 'Z';
}

} // namespace

class tst_boot : public QObject
{
    Q_OBJECT

private slots:
    void boot_data();
    void boot();
    void closing_ends_process_and_exiftool();
};

void tst_boot::boot_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("app_text");
    QTest::addColumn<QString>("toolkit_text");
    QTest::addColumn<QString>("qt_text");
    QTest::newRow("en") << "en" << "Load images" << "Application Log" << "Cancel";
    QTest::newRow("de") << "de" << "Bilder laden" << "Anwendungsprotokoll" << "Abbrechen";
}

void tst_boot::boot()
{
    QFETCH(QString, lang);
    QSettings().setValue(QStringLiteral("lang"), lang);
    QSettings().sync();

    const run_result run = run_program();
    QVERIFY2(run.finished, qPrintable(run.output));
    QCOMPARE(run.exit_code, 0);
    QVERIFY2(run.lines.contains(QStringLiteral("closing")), qPrintable(run.output));

    // Both libraries are loaded with their resources.
    for (const char* path : {":/gui/button/dark_normal.png", ":/translations/toolkit_de.qm", ":/images/icon_open.png",
                             ":/images/FreeSans.ttf", ":/translations/de.qm"})
        QVERIFY2(run.value(QStringLiteral("resource ") + QLatin1String(path)) == QLatin1String("1"), path);

    QFETCH(QString, app_text);
    QFETCH(QString, toolkit_text);
    QFETCH(QString, qt_text);
    QCOMPARE(run.value(QStringLiteral("text app")), app_text);
    QCOMPARE(run.value(QStringLiteral("text toolkit")), toolkit_text);
    QCOMPARE(run.value(QStringLiteral("text qt")), qt_text);

    QCOMPARE(run.value(QStringLiteral("title")), QStringLiteral("Horalto"));
    QCOMPARE(run.value(QStringLiteral("tooltip")), QStringLiteral("2000"));
    QCOMPARE(run.value(QStringLiteral("font")), QStringLiteral("FreeSans 9"));
    QCOMPARE(run.value(QStringLiteral("bold")), QStringLiteral("Bold"));
    QCOMPARE(run.value(QStringLiteral("identity")), QStringLiteral("Quorvane quorvane.example Horalto 2.1.2"));
    QCOMPARE(run.value(QStringLiteral("arguments")), QStringLiteral("--not-an-option"));
}

void tst_boot::closing_ends_process_and_exiftool()
{
    if (QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty())
        QSKIP("ExifTool is not installed");
    QSettings().setValue(QStringLiteral("lang"), QStringLiteral("en"));
    QSettings().sync();
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(photo, "JPG"));

    const run_result run = run_program({{QStringLiteral("HORALTO_PROBE_OPEN"), photo},
                                        {QStringLiteral("HORALTO_PROBE_LOG"), QStringLiteral("1")}});
    QVERIFY2(run.finished, qPrintable(run.output));
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.value(QStringLiteral("rows")), QStringLiteral("1"));
    // The log window stays open when the main window closes; it does not
    // keep the program running.
    QCOMPARE(run.value(QStringLiteral("log")), QStringLiteral("1"));

    QStringList exiftool;
    for (const QString& line : run.lines)
        if (line.startsWith(QLatin1String("child ")) && line.contains(QLatin1String("exiftool")))
            exiftool << line.section(QLatin1Char(' '), 1, 1);
    QVERIFY2(!exiftool.isEmpty(), qPrintable(run.output));
    for (const QString& pid : exiftool)
        QVERIFY2(process_gone(pid), qPrintable(QStringLiteral("ExifTool %1 still runs").arg(pid)));

    // The deferred ExifTool shutdown and the idle thread pool take well
    // under a second; the limit leaves room for a busy machine.
    qInfo("closing to end of process: %lld ms", run.close_to_end_ms);
    QVERIFY(run.close_to_end_ms >= 0);
    QVERIFY2(run.close_to_end_ms < 10000, qPrintable(QString::number(run.close_to_end_ms)));
}

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Horalto"));
    tst_boot test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_boot.moc"
