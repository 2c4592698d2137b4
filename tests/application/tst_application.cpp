// Application object, message handler, interface language and the small
// start-up functions of the toolkit.
#include "modal_answer.h"

#include "qv/application.h"
#include "qv/global_configuration.h"
#include "qv/help_page.h"
#include "qv/language.h"
#include "qv/main_window.h"
#include "qv/message_handler.h"
#include "qv/proxy_style.h"

#include <QDesktopServices>
#include <QFileOpenEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>
#include <QUrl>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

// Message pattern used by the test process and by the fatal children, so every handler line has
// the form "Type: hh:mm:ss.zzz text", with "category: " only for a non-default category; the
// expected lines and regexes below assume it.
const char* const message_pattern = "%{time hh:mm:ss.zzz} %{if-category}%{category}: %{endif}%{message}";
// Below QEvent::User and unknown to Qt, so the application itself answers false.
const QEvent::Type probe_event = QEvent::Type(900);

// Records what the application object hands on to it.
class probe_window : public qv::main_window
{
public:
    // Types of every event that reached event(), in arrival order. forwarding() clears it after
    // show() so that the window's own show events do not count.
    QList<QEvent::Type> received;

protected:
    // Records each event, then claims probe_event by returning true. sendEvent(app, probe_event)
    // therefore returns true only when the application passed the event on to a window; all other
    // types go through main_window's usual handling.
    bool event(QEvent* e) override
    {
        received << e->type();
        if (e->type() == probe_event)
            return true;
        return qv::main_window::event(e);
    }
};

// Must run in the parent and in each child that uses settings or shows the fatal box. QSettings
// and the cache location are keyed on the organization and application names, and the expected
// fatal text and the ini path Quorvane/Horalto.ini rely on them.
void set_names()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Horalto"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.2"));
}

// --- child processes -------------------------------------------------------

int child_ui_language(int argc, char** argv)
{
    // argv is [program, "--child", "ui-language", stored]. The stored value "-" means nothing is
    // written, while an empty argument is written as an empty value. A QCoreApplication is needed
    // before QSettings can be used with the names.
    QCoreApplication app(argc, argv);
    set_names();
    const QString stored = QString::fromUtf8(argv[3]);
    if (stored != QLatin1String("-"))
        QSettings().setValue(QStringLiteral("lang"), stored);
    // The answer goes to standard output as one line, which the parent trims and compares.
    std::printf("%s\n", qv::ui_language(QStringLiteral("lang")).toUtf8().constData());
    return 0;
}

// Reports a shown fatal dialog on standard error, then closes it.
void report_fatal_dialog()
{
    // Line breaks in the box text are turned into a literal backslash-n so that the report stays
    // on one stderr line; the parent splits stderr by line. The last field is 1 only for a
    // Critical icon. Clicking Ok closes the box so the fatal path can go on.
    answer_next_modal<QMessageBox>([](QMessageBox* box) {
        QString text = box->text();
        text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        std::fprintf(stderr, "DIALOG|%s|%s|%d\n", qPrintable(box->windowTitle()), qPrintable(text),
                     box->icon() == QMessageBox::Critical ? 1 : 0);
        // Flushed at once, because the process is about to end abnormally and the parent reads
        // only what reached the pipe.
        std::fflush(stderr);
        box->button(QMessageBox::Ok)->click();
    });
}

// Child for the three fatal modes; the parent expects it to crash and reads its stderr.
int child_fatal(int argc, char** argv)
{
    // The pattern is set before the handler is installed, so that even the no-application case
    // prints the "Fatal: TIME text" form the parent's regex expects.
    qSetMessagePattern(QString::fromLatin1(message_pattern));
    qv::install_message_handler(true, false);
    const QByteArray mode = argv[2];
    // Here qFatal runs before any QApplication exists, so no dialog can appear and only the Fatal
    // line is expected.
    if (mode == "fatal-noapp") {
        qFatal("boom before the application");
        return 0;
    }
    // The application and the box answer are set up before anything fatal is triggered, so a
    // dialog shown in either remaining mode would be reported.
    QApplication app(argc, argv);
    set_names();
    report_fatal_dialog();
    if (mode == "fatal-gui") {
        // A zero timer delays qFatal until the event loop runs, so it fires on the GUI thread,
        // which is the only case where the parent expects a DIALOG line.
        QTimer::singleShot(0, [] { qFatal("boom on the GUI thread"); });
        return app.exec();
    }
    // The fatal message comes from a worker thread; the parent checks that no DIALOG line appears.
    QThread* worker = QThread::create([] { qFatal("boom on a worker"); });
    worker->start();
    // Keep the GUI thread responsive so a wrongly shown dialog would be seen.
    QTimer::singleShot(0, [worker] {
        // wait(10) returns false while the worker still runs. Events are processed in between so
        // that the answer timer could still see and report a box.
        while (!worker->wait(10))
            QCoreApplication::processEvents();
    });
    return app.exec();
}

// Runs in a child because it destroys the application object, which the test process needs for
// every other test. The parent expects "window alive": deleting the application must not delete
// the window it forwards to.
int child_deferred_delete(int argc, char** argv)
{
    auto* app = new qv::application<probe_window>(argc, argv);
    QPointer<probe_window> window = new probe_window;
    app->window = window;
    window->show();
    app->deleteLater();
    // Delivers the pending deferred delete at once, with no event loop, so the application is gone
    // before the window pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::printf("%s\n", window ? "window alive" : "window gone");
    std::fflush(stdout);
    // _exit skips the normal teardown after the application object has been destroyed. stdio is
    // not flushed by _exit, which is why stdout is flushed just before.
    _exit(0);
}

// argv[2] selects the child mode. An unknown mode returns 99 with no output, which the parent sees
// as a normal exit with empty output.
int run_child(int argc, char** argv)
{
    const QByteArray mode = argv[2];
    if (mode == "ui-language")
        return child_ui_language(argc, argv);
    if (mode.startsWith("fatal-"))
        return child_fatal(argc, argv);
    if (mode == "deferred-delete")
        return child_deferred_delete(argc, argv);
    return 99;
}

// Both output streams of a child, and whether it ended abnormally.
struct child_result
{
    QByteArray out;
    QByteArray err;
    bool crashed = false;
};

// Reruns this test binary with "--child" followed by the arguments, so main() dispatches to
// run_child. It waits up to 30 s; on timeout the child is killed and whatever it wrote is still
// read. A kill counts as CrashExit, so a hung child also reports crashed = true.
child_result run_self(const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + arguments);
    child_result result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    return result;
}

// Captures what the handler writes to the two standard streams.
struct stream_capture
{
    // The handler's output lands in these two buffers while a capture object lives. Only writes
    // through std::cout and std::cerr are caught; printf-style output bypasses them.
    std::stringstream out;
    std::stringstream err;
    // Declared after out and err, so those streams are already constructed when the initializers
    // below swap their buffers into cout and cerr.
    std::streambuf* saved_out;
    std::streambuf* saved_err;

    stream_capture()
        : saved_out(std::cout.rdbuf(out.rdbuf()))
        , saved_err(std::cerr.rdbuf(err.rdbuf()))
    {
    }
    // Puts the original buffers back. A capture must therefore end before anything else expects to
    // write to the real streams.
    ~stream_capture()
    {
        std::cout.rdbuf(saved_out);
        std::cerr.rdbuf(saved_err);
    }
};

} // namespace

// Most cases change shared settings, environment or message globals, and each restores them before
// its checks, so that later cases start clean.
class tst_application : public QObject
{
    Q_OBJECT

public slots:
    // Installed as the "file" URL handler by name, so opened pages are recorded here instead of
    // launching a browser. The name and signature must stay as they are for setUrlHandler to find
    // it.
    void open_url(const QUrl& url) { opened << url; }

private:
    QList<QUrl> opened;

private slots:
    void initTestCase()
    {
        // The same pattern as the children, so that message_handler rows can spell out the time
        // stamp as TIME.
        qSetMessagePattern(QString::fromLatin1(message_pattern));
    }

    void message_handler_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("category");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("verbose");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("function");
        QTest::addColumn<int>("stream"); // 0 nothing, 1 standard output, 2 standard error
        QTest::addColumn<QString>("line"); // TIME stands for the time stamp

        const QByteArray file("src/photo.cpp");
        const QByteArray function("void load(const QString &)");
        const QByteArray none;
        const QString libpng = QStringLiteral("libpng warning: iCCP: known incorrect sRGB profile");

        QTest::newRow("debug, default category") << int(QtDebugMsg) << QByteArray("default") << "hello" << false << none
                                                 << none << 1 << "Debug: TIME hello";
        QTest::newRow("warning, own category") << int(QtWarningMsg) << QByteArray("exiftool") << "slow answer" << false
                                               << none << none << 1 << "Warning: TIME exiftool: slow answer";
        QTest::newRow("info") << int(QtInfoMsg) << QByteArray("default") << "note" << false << none << none << 1
                              << "Info: TIME note";
        QTest::newRow("critical to standard error") << int(QtCriticalMsg) << QByteArray("exiftool") << "bad" << false
                                                    << none << none << 2 << "Critical: TIME exiftool: bad";
        QTest::newRow("fatal carries its location") << int(QtFatalMsg) << QByteArray("default") << "dead" << false << file
                                                    << function << 2
                                                    << "Fatal: TIME dead (src/photo.cpp:42, void load(const QString &))";
        QTest::newRow("fatal without location") << int(QtFatalMsg) << QByteArray("default") << "dead" << false << none
                                                << none << 2 << "Fatal: TIME dead";
        QTest::newRow("fatal with file only") << int(QtFatalMsg) << QByteArray("default") << "dead" << false << file
                                              << none << 2 << "Fatal: TIME dead";
        QTest::newRow("verbose warning with location")
            << int(QtWarningMsg) << QByteArray("default") << "w" << true << file << function << 1
            << "Warning: TIME w (src/photo.cpp:42, void load(const QString &))";
        QTest::newRow("quiet warning with location") << int(QtWarningMsg) << QByteArray("default") << "w" << false
                                                     << file << function << 1 << "Warning: TIME w";
        QTest::newRow("verbose, function only") << int(QtDebugMsg) << QByteArray("default") << "d" << true << none
                                                << function << 1 << "Debug: TIME d";
        QTest::newRow("non-ASCII text") << int(QtDebugMsg) << QByteArray("default") << QStringLiteral("Zeit für Fotos ✓")
                                        << false << none << none << 1 << QStringLiteral("Debug: TIME Zeit für Fotos ✓");
        QTest::newRow("libpng warning dropped") << int(QtWarningMsg) << QByteArray("default") << libpng << false << none
                                                << none << 0 << QString();
        QTest::newRow("libpng text dropped whatever the type") << int(QtCriticalMsg) << QByteArray("default") << libpng
                                                               << true << file << function << 0 << QString();
        QTest::newRow("libpng near miss: trailing blank")
            << int(QtWarningMsg) << QByteArray("default") << libpng + QLatin1Char(' ') << false << none << none << 1
            << "Warning: TIME " + libpng + QLatin1Char(' ');
        QTest::newRow("libpng near miss: other case")
            << int(QtWarningMsg) << QByteArray("default") << libpng.toUpper() << false << none << none << 1
            << "Warning: TIME " + libpng.toUpper();
        QTest::newRow("unknown type leaves no trace") << 77 << QByteArray("default") << "x" << true << file << function
                                                      << 0 << QString();
    }

    // Fatal and critical rows must go to standard error and the rest to standard output, each as
    // exactly one matching line. The hook must receive the same message without time stamp,
    // category or location.
    void message_handler()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, category);
        QFETCH(QString, text);
        QFETCH(bool, verbose);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, function);
        QFETCH(int, stream);
        QFETCH(QString, line);

        QStringList hooked;
        qv::message_hook = [&hooked](const QString& s) { hooked << s; };
        // Globals read by the handler; they are reset right after the call so that no other test
        // sees the hook or verbose mode.
        qv::verbose_messages = verbose;
        stream_capture capture;
        {
            const QMessageLogContext context(file.isEmpty() ? nullptr : file.constData(), 42,
                                             function.isEmpty() ? nullptr : function.constData(), category.constData());
            // Off the GUI thread, so a fatal message shows no dialog here.
            std::thread logger([&] { qv::message_handler(QtMsgType(type), context, text); });
            // Joined before the capture is read, so all output is complete.
            logger.join();
        }
        qv::verbose_messages = false;
        qv::message_hook = nullptr;

        const QString out = QString::fromStdString(capture.out.str());
        const QString err = QString::fromStdString(capture.err.str());
        if (stream == 0) {
            QVERIFY(out.isEmpty());
            QVERIFY(err.isEmpty());
            QVERIFY(hooked.isEmpty());
            return;
        }
        const QString written = stream == 1 ? out : err;
        QVERIFY2((stream == 1 ? err : out).isEmpty(), "the other stream stays empty");
        // escape() leaves the letters of TIME untouched, so the replace that follows still finds
        // them. The trailing newline plus ^ and $ demand a single full line.
        QString pattern = QRegularExpression::escape(line + QLatin1Char('\n'));
        pattern.replace(QLatin1String("TIME"), QLatin1String("\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d"));
        const QRegularExpression expected(QLatin1Char('^') + pattern + QLatin1Char('$'));
        QVERIFY2(expected.match(written).hasMatch(), qPrintable(written));

        // The type word with its colon and space, e.g. "Warning: " for "Warning: TIME exiftool:
        // slow answer". The hook then must get "Warning: slow answer\n", without the category.
        const QString prefix = line.left(line.indexOf(QLatin1Char(' ')) + 1);
        QCOMPARE(hooked, QStringList{prefix + text + QLatin1Char('\n')});
    }

    void install_message_handler()
    {
        // Takes out QtTest's own handler, which ignoreMessage depends on, and reinstalls it at the
        // end so that later tests keep working.
        const QtMessageHandler test_handler = qInstallMessageHandler(nullptr);
        // Installing with true, true turns verbose mode on; the call with false, false below turns
        // it off again.
        qv::install_message_handler(true, true);
        QVERIFY(qv::verbose_messages);
        stream_capture capture;
        // Written while the capture is active, so it shows that the installed handler sent "Info:
        // " to standard output.
        qInfo("through the installed handler");
        qv::install_message_handler(false, false);
        qInstallMessageHandler(test_handler);
        QVERIFY(!qv::verbose_messages);
        QVERIFY(QString::fromStdString(capture.out.str()).contains(QLatin1String("Info: ")));
    }

    // Only the GUI thread case may show the fatal dialog.
    void fatal_message_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("GUI thread") << "fatal-gui" << "boom on the GUI thread" << true;
        QTest::newRow("worker thread") << "fatal-worker" << "boom on a worker" << false;
        QTest::newRow("no application object") << "fatal-noapp" << "boom before the application" << false;
    }

    // Each mode runs in its own child, since qFatal ends the process.
    void fatal_message()
    {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(bool, dialog);

        const child_result result = run_self({mode});
        QVERIFY(result.crashed);
        const QStringList lines = QString::fromUtf8(result.err).split(QLatin1Char('\n'));
        // The location in parentheses is optional, because which context the child's qFatal
        // carries is not fixed here.
        const int line_at = lines.indexOf(QRegularExpression(
            QStringLiteral("^Fatal: \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d %1( \\(.*\\))?$").arg(QRegularExpression::escape(text))));
        QVERIFY2(line_at >= 0, result.err.constData());
        const int dialog_at = lines.indexOf(QRegularExpression(QStringLiteral("^DIALOG\\|.*")));
        if (!dialog) {
            QCOMPARE(dialog_at, -1);
            return;
        }
        // The DIALOG line must come after the Fatal line, so the message is written before the box
        // is shown. The "\\n" in the expected text is the literal backslash-n written by
        // report_fatal_dialog, and the final 1 means a Critical icon.
        QVERIFY2(dialog_at > line_at, result.err.constData());
        QCOMPARE(lines.at(dialog_at),
                 QStringLiteral("DIALOG|Fatal error|Horalto encountered a fatal error and must be terminated:\\n%1|1").arg(text));
    }

    // With nothing stored, the system locale picks German for any German variant and English for
    // everything else, French and Korean included. A stored value is returned as it is, even an
    // unknown one, while an empty stored value falls back to the locale.
    void ui_language_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing stored, German system") << "-" << "de_DE.UTF-8" << "de";
        QTest::newRow("nothing stored, Austrian German") << "-" << "de_AT.UTF-8" << "de";
        QTest::newRow("nothing stored, English system") << "-" << "en_US.UTF-8" << "en";
        QTest::newRow("nothing stored, French system") << "-" << "fr_FR.UTF-8" << "en";
        QTest::newRow("nothing stored, Korean system") << "-" << "ko_KR.UTF-8" << "en";
        QTest::newRow("nothing stored, Spanish system") << "-" << "es_ES.UTF-8" << "en";
        QTest::newRow("nothing stored, C locale") << "-" << "C" << "en";
        QTest::newRow("stored German on English system") << "de" << "en_US.UTF-8" << "de";
        QTest::newRow("stored English on German system") << "en" << "de_DE.UTF-8" << "en";
        QTest::newRow("stored unknown code kept") << "xx" << "de_DE.UTF-8" << "xx";
        QTest::newRow("stored empty falls back") << "" << "de_DE.UTF-8" << "de";
    }

    void ui_language()
    {
        QFETCH(QString, stored);
        QFETCH(QString, locale);
        QFETCH(QString, expected);

        // Each case runs in a fresh process with its own empty config folder and its own locale
        // variables, so neither the real settings nor this process's locale leak in.
        QTemporaryDir config;
        QVERIFY(config.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        environment.insert(QStringLiteral("LC_ALL"), locale);
        environment.insert(QStringLiteral("LANG"), locale);
        const child_result result = run_self({QStringLiteral("ui-language"), stored}, environment);
        QVERIFY2(!result.crashed, result.err.constData());
        QCOMPARE(QString::fromUtf8(result.out).trimmed(), expected);
    }

    // Korean maps to "kr", and a language with no entry, such as Spanish, gives an empty string.
    void language_code_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("code");
        QTest::newRow("English") << int(QLocale::English) << "en";
        QTest::newRow("French") << int(QLocale::French) << "fr";
        QTest::newRow("German") << int(QLocale::German) << "de";
        QTest::newRow("Korean") << int(QLocale::Korean) << "kr";
        QTest::newRow("Spanish") << int(QLocale::Spanish) << "";
    }

    void language_code()
    {
        QFETCH(int, language);
        QFETCH(QString, code);
        QCOMPARE(qv::language_code(QLocale(QLocale::Language(language))), code);
    }

    void language_tables()
    {
        // Only German and English count as supported; language_codes also knows French and Korean.
        QCOMPARE(qv::supported_languages, (QList<QLocale>{QLocale(QLocale::German), QLocale(QLocale::English)}));
        QCOMPARE(qv::language_codes.keys(),
                 (QList<QLocale::Language>{QLocale::English, QLocale::French, QLocale::German, QLocale::Korean}));
    }

    void confirm_language_restart()
    {
        // The stored value "de" is what the new language is compared with.
        QSettings().setValue(QStringLiteral("lang"), QStringLiteral("de"));
        // Unchanged: no question at all.
        auto seen = answer_next_box(QMessageBox::Yes);
        // The same language asks nothing and returns false. After 100 ms without a box, the answer
        // timer is cancelled so that it does not answer the next box in its place.
        QVERIFY(!qv::confirm_language_restart(nullptr, QStringLiteral("de")));
        QTest::qWait(100);
        QVERIFY(!seen->shown);
        seen->cancelled = true;

        // Answering No keeps working and returns false; the box must offer exactly the two buttons
        // checked here.
        seen = answer_next_box(QMessageBox::No);
        QVERIFY(!qv::confirm_language_restart(nullptr, QStringLiteral("en")));
        QVERIFY(seen->shown);
        QCOMPARE(seen->title, QStringLiteral("Application language changed"));
        QCOMPARE(seen->text, QStringLiteral("The application language has been changed.\n"
                                            "The application needs to be restarted to use the new language."));
        QCOMPARE(seen->buttons.size(), 2);
        QVERIFY(seen->buttons.contains(QStringLiteral("Quit now")));
        QVERIFY(seen->buttons.contains(QStringLiteral("Continue working")));

        seen = answer_next_box(QMessageBox::Yes);
        // Answering Yes returns true and leaves a quit request pending.
        QVERIFY(qv::confirm_language_restart(nullptr, QStringLiteral("en")));
        QVERIFY(seen->shown);
        QSettings().remove(QStringLiteral("lang"));
        // The quit request stands: a new event loop ends at once.
        QEventLoop loop;
        QCOMPARE(loop.exec(), -1);
        // A full application loop clears the request again for the tests that follow.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    void restart_question_in_german()
    {
        QTranslator german;
        // The German catalogue comes from the program's resources and must be installed before the
        // box is built, so that the box's texts are translated.
        QVERIFY(german.load(QStringLiteral(":/translations/toolkit_de.qm")));
        QCoreApplication::installTranslator(&german);
        QSettings().setValue(QStringLiteral("lang"), QStringLiteral("de"));
        auto seen = answer_next_box(QMessageBox::No);
        QVERIFY(!qv::confirm_language_restart(nullptr, QStringLiteral("en")));
        // The translator and the setting are removed before the checks, so that a failing QVERIFY,
        // which returns early, does not leave them for later tests.
        QCoreApplication::removeTranslator(&german);
        QSettings().remove(QStringLiteral("lang"));
        QVERIFY(seen->shown);
        QCOMPARE(seen->title, QStringLiteral("Sprache der Anwendung geändert"));
        QVERIFY(seen->buttons.contains(QStringLiteral("Jetzt beenden")));
        QVERIFY(seen->buttons.contains(QStringLiteral("Weiterarbeiten")));
    }

    void forwarding()
    {
        // The cast holds because main() creates exactly this application type.
        auto* app = static_cast<qv::application<probe_window>*>(QCoreApplication::instance());
        QVERIFY(app->window.isNull());
        QEvent nobody(probe_event);
        QVERIFY(!QCoreApplication::sendEvent(app, &nobody)); // QApplication's own answer

        auto* window = new probe_window;
        app->window = window;
        QEvent hidden(probe_event);
        // A window that exists but is not shown receives nothing, and the application gives its
        // own false.
        QVERIFY(!QCoreApplication::sendEvent(app, &hidden));
        QVERIFY(window->received.isEmpty());

        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->received.clear();
        QEvent shown(probe_event);
        // Once the window is shown, probe_event reaches it and the true comes from
        // probe_window::event. A file-open event follows it, in that order.
        QVERIFY(QCoreApplication::sendEvent(app, &shown)); // the window's answer
        QFileOpenEvent open(QStringLiteral("/photos/a.jpg"));
        QCoreApplication::sendEvent(app, &open);
        QCOMPARE(window->received, (QList<QEvent::Type>{probe_event, QEvent::FileOpen}));

        // A queued call on the application runs once and stays with it.
        int runs = 0;
        // A queued call on the application must run once and must not be forwarded to the window
        // as a MetaCall event.
        QMetaObject::invokeMethod(app, [&runs] { ++runs; }, Qt::QueuedConnection);
        QTRY_COMPARE(runs, 1);
        QTest::qWait(50);
        QCOMPARE(runs, 1);
        QVERIFY(!window->received.contains(QEvent::MetaCall));

        // Deleting the window clears the application's pointer, and events are answered by the
        // application alone again.
        delete window;
        QVERIFY(app->window.isNull());
        QEvent after(probe_event);
        QVERIFY(!QCoreApplication::sendEvent(app, &after));
    }

    void deferred_delete_of_application_spares_window()
    {
        // The child prints whether the window outlived the application object.
        const child_result result = run_self({QStringLiteral("deferred-delete")});
        QVERIFY2(!result.crashed, result.err.constData());
        QCOMPARE(QString::fromUtf8(result.out).trimmed(), QStringLiteral("window alive"));
    }

    void proxy_style()
    {
        // The platform values are read first; a new proxy_style must start from them.
        const int platform_delay = QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
        const int platform_cooldown = QApplication::style()->styleHint(QStyle::SH_ToolTip_FallAsleepDelay);
        qv::proxy_style style;
        QCOMPARE(style.tooltip_delay, platform_delay);
        QCOMPARE(style.tooltip_cooldown, platform_cooldown);
        style.set_tooltip_delay(2000);
        style.set_tooltip_cooldown(123);
        QCOMPARE(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay), 2000);
        QCOMPARE(style.styleHint(QStyle::SH_ToolTip_FallAsleepDelay), 123);
        // Sliders jump to the click position on the left button. Hints that are not overridden,
        // such as middle-click on scroll bars, come from the base style.
        QCOMPARE(style.styleHint(QStyle::SH_Slider_AbsoluteSetButtons), int(Qt::LeftButton));
        QCOMPARE(style.styleHint(QStyle::SH_ScrollBar_MiddleClickAbsolutePosition),
                 style.baseStyle()->styleHint(QStyle::SH_ScrollBar_MiddleClickAbsolutePosition));
        // Depends on proxy_style carrying its own meta-object with the namespaced class name.
        QCOMPARE(QString::fromLatin1(style.metaObject()->className()), QStringLiteral("qv::proxy_style"));
    }

    // The stored language is German. Its page is used if present, English otherwise; with neither,
    // nothing is opened and a warning names the English file.
    void open_help_page_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QString>("opened_lang");
        QTest::newRow("page of the language") << "de" << QStringList{"de", "en"} << "de";
        QTest::newRow("falls back to English") << "de" << QStringList{"en"} << "en";
        QTest::newRow("no page at all") << "de" << QStringList{} << "";
    }

    void open_help_page()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, pages);
        QFETCH(QString, opened_lang);

        QTemporaryDir source;
        QVERIFY(source.isValid());
        for (const QString& lang : pages) {
            QFile page(source.filePath(QStringLiteral("help_%1.html").arg(lang)));
            QVERIFY(page.open(QIODevice::WriteOnly));
            // The source text contains StXrg and CtXrl. The copy must read Strg and Ctrl, with the
            // ä kept as UTF-8.
            page.write(QStringLiteral("<p>%1: StXrg+L / CtXrl+L / Zeitzone ä</p>").arg(lang).toUtf8());
        }
        // The %1 in the template is replaced by the language code to find the source page.
        const QString path_template = source.filePath(QStringLiteral("help_%1.html"));
        QSettings().setValue(QStringLiteral("lang"), stored);
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open_url");
        opened.clear();
        if (opened_lang.isEmpty()) {
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral(
                "Could not open help file for language \"en\" with template \"%1\" resulting in \"%2\"")
                .arg(path_template, source.filePath(QStringLiteral("help_en.html")))));
        }
        qv::open_help_page(path_template);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QSettings().remove(QStringLiteral("lang"));

        if (opened_lang.isEmpty()) {
            QVERIFY(opened.isEmpty());
            return;
        }
        QCOMPARE(opened.size(), 1);
        // The copy goes to the cache folder as horalto_help_<lang>.html, and that file URL is
        // opened exactly once.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        const QString expected = folder + QStringLiteral("/horalto_help_%1.html").arg(opened_lang);
        QCOMPARE(opened.first(), QUrl::fromLocalFile(expected));
        QFile written(expected);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()),
                 QStringLiteral("<p>%1: Strg+L / Ctrl+L / Zeitzone ä</p>").arg(opened_lang));
        // Only this user may write the folder that holds the predictable name.
        QCOMPARE(QFileInfo(folder).permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
    }

    // When the copy cannot be written, a warning starting with "Could not write help file" is
    // expected and no URL is opened.
    void open_help_page_unwritable_folder()
    {
        QTemporaryDir source;
        QFile page(source.filePath(QStringLiteral("help_en.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<p>en</p>");
        page.close();
        QSettings().setValue(QStringLiteral("lang"), QStringLiteral("en"));
        const QByteArray saved_cache = qgetenv("XDG_CACHE_HOME");
        // No process, not even one of root, can create files below /proc.
        qputenv("XDG_CACHE_HOME", "/proc/self/horalto-cache");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open_url");
        opened.clear();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Could not write help file")));
        qv::open_help_page(source.filePath(QStringLiteral("help_%1.html")));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        qputenv("XDG_CACHE_HOME", saved_cache);
        QSettings().remove(QStringLiteral("lang"));
        QVERIFY(opened.isEmpty());
    }

    // Names with a folder part, an absolute path, a backslash, ".." or an empty name are refused
    // with a warning. Plain names are written even over an existing file that anyone may write.
    void page_names_stay_in_the_folder_data()
    {
        QTest::addColumn<QString>("file_name");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("shared_page_there");
        QTest::newRow("plain name") << "horalto_help_fr.html" << true << false;
        QTest::newRow("over a page readable by all") << "horalto_help_it.html" << true << true;
        QTest::newRow("folder above") << "../horalto_help_en.html" << false << false;
        QTest::newRow("absolute") << "/tmp/horalto_help_en.html" << false << false;
        QTest::newRow("backslash") << "..\\horalto_help_en.html" << false << false;
        QTest::newRow("parent itself") << ".." << false << false;
        QTest::newRow("empty") << "" << false << false;
    }

    void page_names_stay_in_the_folder()
    {
        QFETCH(QString, file_name);
        QFETCH(bool, written);
        QFETCH(bool, shared_page_there);
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        // Creates the old page readable and writable by all, so the test shows that writing resets
        // its permissions.
        if (shared_page_there) {
            QVERIFY(QDir().mkpath(folder));
            QFile old(folder + QLatin1Char('/') + file_name);
            QVERIFY(old.open(QIODevice::WriteOnly));
            QVERIFY(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                       | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
        }
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open_url");
        opened.clear();
        if (!written)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Refusing to write a page")));
        // The return value tells whether the page was written and opened.
        QCOMPARE(qv::open_page_in_browser(file_name, QStringLiteral("<p>\u00e4</p>")), written);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        if (!written) {
            QVERIFY(opened.isEmpty());
            return;
        }
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(folder + QLatin1Char('/') + file_name)});
        QFile page(folder + QLatin1Char('/') + file_name);
        QVERIFY(page.open(QIODevice::ReadOnly));
        // The UTF-8 bytes of the ä passed in, so the text is written as UTF-8.
        QCOMPARE(page.readAll(), QByteArray("<p>\xc3\xa4</p>"));
        // Readable and writable by this user only, whatever was there before.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(page.permissions() & (others | QFileDevice::ExeOwner),
                 QFileDevice::Permissions());
        QCOMPARE(page.permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // A hand-edited language that names a page elsewhere must not make the
    // writer put its copy outside the cache folder.
    void open_help_page_language_with_folder_part()
    {
        QTemporaryDir source;
        QVERIFY(source.isValid());
        // Makes the template resolve to an existing file for the language "x/y", so the only
        // reason to refuse is the slash that the cache copy's name would carry.
        QVERIFY(QDir(source.path()).mkpath(QStringLiteral("help_x")));
        QFile page(source.filePath(QStringLiteral("help_x/y.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<p>x</p>");
        page.close();
        QSettings().setValue(QStringLiteral("lang"), QStringLiteral("x/y"));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open_url");
        opened.clear();
        // The expected refusal comes from the page writer's name check, the same warning as in
        // page_names_stay_in_the_folder.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Refusing to write a page")));
        qv::open_help_page(source.filePath(QStringLiteral("help_%1.html")));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QSettings().remove(QStringLiteral("lang"));
        QVERIFY(opened.isEmpty());
    }

    void device_global_configuration()
    {
        QTemporaryDir public_folder;
        QVERIFY(public_folder.isValid());
        // The original value is kept so the end of the test can tell an unset variable (null) from
        // an empty one.
        const QByteArray saved = qgetenv("PUBLIC");

        qunsetenv("PUBLIC");
        qv::use_device_global_configuration();
        QCOMPARE(QSettings::defaultFormat(), QSettings::NativeFormat);

        qputenv("PUBLIC", public_folder.path().toUtf8());
        qv::use_device_global_configuration(); // no file yet
        QCOMPARE(QSettings::defaultFormat(), QSettings::NativeFormat);

        QVERIFY(QDir(public_folder.path()).mkpath(QStringLiteral("Quorvane")));
        const QString ini = public_folder.filePath(QStringLiteral("Quorvane/Horalto.ini"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nlang=de\n");
        file.close();
        QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Using device global configuration from '%1'").arg(ini)));
        qv::use_device_global_configuration();
        // With the file present, settings switch to INI format on that exact file, and ui_language
        // reads lang=de from it.
        QCOMPARE(QSettings::defaultFormat(), QSettings::IniFormat);
        QCOMPARE(QSettings().fileName(), ini);
        QCOMPARE(qv::ui_language(QStringLiteral("lang")), QStringLiteral("de"));

        // The default format is process-wide, so it is reset for the tests that follow.
        QSettings::setDefaultFormat(QSettings::NativeFormat);
        if (saved.isNull())
            qunsetenv("PUBLIC");
        else
            qputenv("PUBLIC", saved);
    }
};

// With "--child" and a mode, the process runs one child job and never starts the test runner.
int main(int argc, char** argv)
{
    // The dispatch comes before any application object is built, since each child creates its own
    // and fatal-noapp needs none.
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return run_child(argc, argv);
    // An application with a probe_window type, so that forwarding() can cast the instance, and
    // with the names set before any test reads settings.
    qv::application<probe_window> app(argc, argv);
    set_names();
    tst_application test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
