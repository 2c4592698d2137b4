// The info bar's three actions on a real main window: the settings dialog
// with its restart question, the help page handed to the desktop, and the
// about dialog with the application's library list. One case hands the page
// to a stand-in xdg-open under a real X server.
#include "modal_answer.h"
#include "widget_texts.h"

#include "MainWindow.h"
#include "dialog_settings.h"

#include "qv/clickable_label.h"
#include "qv/combobox.h"
#include "qv/dialog_3rd_part_lib_info.h"
#include "qv/dialog_about.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <cstring>

namespace {

// This switch makes main run the child path instead of the tests. The X case starts this same
// executable with it.
const char* const handover_mode = "--hand-over-help-page";

// The help button writes its page into this folder; the tests build the expected file path from
// it.
QString cache_folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

// Gives empty bytes when the resource is missing, so a language without a page compares equal to
// an empty written file.
QByteArray resource_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Picks items in the settings dialog, in order, then closes it; records the
// stored language after each pick.
struct settings_run
{
    // shown is set only if the dialog actually appeared. stored_after_pick gets one entry per
    // pick, in pick order.
    bool shown = false;
    QStringList stored_after_pick;
};

// The run is shared with the handler so its results outlive the modal loop. Callers read it after
// the settings slot has returned.
std::shared_ptr<settings_run> answer_settings(const QStringList& picks)
{
    auto run = std::make_shared<settings_run>();
    answer_next_modal<dialog_settings>([run, picks](dialog_settings* dialog) {
        run->shown = true;
        auto* box = dialog->findChild<qv::combobox*>();
        for (const QString& pick : picks) {
            box->setCurrentIndex(box->findText(pick));
            // Read straight after each pick, before the dialog closes, this shows whether storing
            // happens at once or only on close.
            run->stored_after_pick << QSettings().value("lang").toString();
        }
        // Closing hands control back to the settings slot, which may then ask the restart
        // question.
        dialog->close();
    });
    return run;
}

// The child process of the X test: hands the English help page over through
// the platform's own services, then waits a moment for the launcher.
int hand_over_help_page(int argc, char** argv)
{
    // The child needs its own application with the parent's organization and application names;
    // otherwise QSettings and the cache folder would not match the path the parent checks.
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Quorvane");
    QCoreApplication::setApplicationName("Horalto");
    // English is stored so the child writes horalto_help_en.html, the page the parent reads back.
    QSettings().setValue("lang", "en");
    MainWindow window;
    // No URL handler is registered in this process, so the page goes to the platform's desktop
    // services, which end at the xdg-open found on PATH.
    QMetaObject::invokeMethod(&window, "on_button_help_clicked");
    // Exit code 3 marks a run that did not use the xcb platform; the parent accepts only 0.
    return QGuiApplication::platformName() == "xcb" ? 0 : 3;
}

} // namespace

class tst_info_bar_actions : public QObject
{
    Q_OBJECT

public slots:
    // init registers this as the handler for file URLs, so the help button's URL lands in opened
    // instead of a browser. It has to be a slot because setUrlHandler calls it by name.
    void open_url(const QUrl& url) { opened << url; }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void settings_closed_unchanged_writes_and_asks_nothing();
    void english_on_german_system_asks_to_restart();
    void english_then_deutsch_asks_nothing();
    void quit_now_ends_the_running_loop_data();
    void quit_now_ends_the_running_loop();
    void restart_question_in_german();
    void help_page_data();
    void help_page();
    void help_page_language_with_folder_part();
    void help_page_hand_over_under_x();
    void about_dialog_lists_exiftool();

private:
    // One main window serves every case: it is built in initTestCase and deleted in
    // cleanupTestCase.
    MainWindow* window = nullptr;
    QList<QUrl> opened;
};

void tst_info_bar_actions::initTestCase()
{
    QCoreApplication::setOrganizationName("Quorvane");
    QCoreApplication::setApplicationName("Horalto");
    // This version string is expected again in the about dialog as "2.1.2 - 64 Bit".
    QCoreApplication::setApplicationVersion("2.1.2");
    QGuiApplication::setApplicationDisplayName("Horalto");
    // Without this, closing the last dialog could quit the application in the middle of the run.
    QApplication::setQuitOnLastWindowClosed(false);
    window = new MainWindow(nullptr);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void tst_info_bar_actions::cleanupTestCase()
{
    delete window;
    window = nullptr;
}

void tst_info_bar_actions::init()
{
    // Each case starts with no stored language and an empty list of opened URLs; cleanup removes
    // the language again.
    QSettings().remove("lang");
    opened.clear();
    QDesktopServices::setUrlHandler("file", this, "open_url");
}

void tst_info_bar_actions::cleanup()
{
    QDesktopServices::unsetUrlHandler("file");
    QSettings().remove("lang");
}

void tst_info_bar_actions::settings_closed_unchanged_writes_and_asks_nothing()
{
    QSettings().setValue("lang", "de");
    auto run = answer_settings({});
    // A Yes answer is queued in case a message box appears; the checks below expect none.
    auto box = answer_next_box(QMessageBox::Yes);
    QMetaObject::invokeMethod(window, "on_button_settings_clicked");
    QVERIFY(run->shown);
    // The wait gives a late message box time to show before the check that none was shown.
    QTest::qWait(100);
    box->cancelled = true;
    QVERIFY(!box->shown);
    QCOMPARE(QSettings().value("lang").toString(), QString("de"));
    // The settings dialog must not stay behind as a child of the main window once the slot
    // returns.
    QVERIFY(window->findChildren<dialog_settings*>().isEmpty());

    // Nothing stored and nothing picked: still nothing stored.
    QSettings().remove("lang");
    run = answer_settings({});
    box = answer_next_box(QMessageBox::Yes);
    QMetaObject::invokeMethod(window, "on_button_settings_clicked");
    QVERIFY(run->shown);
    QTest::qWait(100);
    box->cancelled = true;
    QVERIFY(!box->shown);
    QVERIFY(!QSettings().contains("lang"));
}

void tst_info_bar_actions::english_on_german_system_asks_to_restart()
{
    // Only on a German system does English differ from the unstored default, so only there is the
    // restart question expected.
    if (QLocale::system().language() != QLocale::German)
        QSKIP("needs a German system locale");
    auto run = answer_settings({"English"});
    auto box = answer_next_box(QMessageBox::Yes);
    QMetaObject::invokeMethod(window, "on_button_settings_clicked");
    QCOMPARE(run->stored_after_pick, QStringList{"en"});
    QVERIFY(box->shown);
    QCOMPARE(box->title, QString("Application language changed"));
    QCOMPARE(box->text, QString("The application language has been changed.\n"
                                "The application needs to be restarted to use the new language."));
    QCOMPARE(box->buttons.size(), 2);
    QVERIFY(box->buttons.contains("Continue working"));
    QVERIFY(box->buttons.contains("Quit now"));
    QCOMPARE(QSettings().value("lang").toString(), QString("en"));
}

void tst_info_bar_actions::english_then_deutsch_asks_nothing()
{
    QSettings().setValue("lang", "de");
    auto run = answer_settings({"English", "Deutsch"});
    auto box = answer_next_box(QMessageBox::Yes);
    QMetaObject::invokeMethod(window, "on_button_settings_clicked");
    QCOMPARE(run->stored_after_pick, (QStringList{"en", "de"}));
    QTest::qWait(100);
    box->cancelled = true;
    QVERIFY(!box->shown);
    QCOMPARE(QSettings().value("lang").toString(), QString("de"));
}

void tst_info_bar_actions::quit_now_ends_the_running_loop_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("quits");
    // QMessageBox::No carries "Quit now" and Yes carries "Continue working". The answers travel as
    // int because that is the column type.
    QTest::newRow("Quit now") << int(QMessageBox::No) << true;
    QTest::newRow("Continue working") << int(QMessageBox::Yes) << false;
}

void tst_info_bar_actions::quit_now_ends_the_running_loop()
{
    QFETCH(int, answer);
    QFETCH(bool, quits);

    // With "de" stored, picking English is a real change, so the restart question must come.
    QSettings().setValue("lang", "de");
    auto run = answer_settings({"English"});
    auto box = std::make_shared<seen_box>();
    bool default_is_continue = false;
    answer_next_modal<QMessageBox>([box, answer, &default_is_continue](QMessageBox* b) {
        box->shown = true;
        QAbstractButton* default_button = b->defaultButton();
        // The default button must be the Yes button labelled "Continue working", so pressing Enter
        // keeps the application running.
        default_is_continue = default_button && default_button == b->button(QMessageBox::Yes)
                              && default_button->text() == "Continue working";
        b->button(QMessageBox::StandardButton(answer))->click();
    });
    // The slot runs inside the application's loop, as a click would run it;
    // a probe then shows whether the loop still runs. The probe lives on this
    // stack, so it can never fire into a later case.
    bool slot_returned = false;
    bool loop_alive_after_slot = false;
    QTimer probe;
    probe.setSingleShot(true);
    probe.setInterval(300);
    // The probe fires only if the loop still runs 300 ms after the slot returned, and it ends that
    // loop with code 5.
    connect(&probe, &QTimer::timeout, [&loop_alive_after_slot] {
        loop_alive_after_slot = true;
        QCoreApplication::exit(5);
    });
    // A zero timer defers the slot into the exec below, so any quit it asks for ends a loop that
    // is really running; called directly, there would be no loop to end.
    QTimer::singleShot(0, window, [&] {
        QMetaObject::invokeMethod(window, "on_button_settings_clicked");
        slot_returned = true;
        probe.start();
    });
    QTimer give_up; // a case that goes wrong fails instead of hanging
    give_up.setSingleShot(true);
    // If neither the quit nor the probe ends the loop, it stops after 30 s with code 99 and the
    // comparisons fail.
    connect(&give_up, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    give_up.start(30000);
    const int result = QCoreApplication::exec();
    QVERIFY(run->shown);
    QVERIFY(box->shown);
    QVERIFY(default_is_continue);
    QVERIFY(slot_returned);
    // "Quit now" ends the loop with 0 before the probe fires; "Continue working" leaves the probe
    // to end it with 5.
    QCOMPARE(result, quits ? 0 : 5);
    QCOMPARE(loop_alive_after_slot, !quits);
    // No quit stands after the loop: a new loop runs until it is told to end.
    QEventLoop later;
    // A lingering quit would end this loop with another code, so getting 9 back shows none is
    // pending.
    QTimer::singleShot(0, &later, [&later] { later.exit(9); });
    QCOMPARE(later.exec(), 9);
}

void tst_info_bar_actions::restart_question_in_german()
{
    QTranslator german;
    QVERIFY(german.load(":/translations/de.qm"));
    // The translator is installed before the slot so the question is built in German. It is
    // removed right after, before any check can fail, so later cases stay in English.
    QCoreApplication::installTranslator(&german);
    // With "en" stored, picking Deutsch is a real change, which triggers the question.
    QSettings().setValue("lang", "en");
    auto run = answer_settings({"Deutsch"});
    auto box = answer_next_box(QMessageBox::Yes);
    QMetaObject::invokeMethod(window, "on_button_settings_clicked");
    QCoreApplication::removeTranslator(&german);
    QVERIFY(box->shown);
    QCOMPARE(box->title, QString("Sprache der Anwendung geändert"));
    QCOMPARE(box->text, QString("Die Sprache der Anwendung wurde geändert.\n"
                                "Die Anwendung muss neu gestartet werden, um die neue Sprache zu verwenden."));
    QVERIFY(box->buttons.contains("Weiterarbeiten"));
    QVERIFY(box->buttons.contains("Jetzt beenden"));
}

void tst_info_bar_actions::help_page_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("title");
    QTest::newRow("English") << "en" << "<title>Help - Horalto</title>";
    QTest::newRow("German") << "de" << "<title>Hilfe - Horalto</title>";
    // "fr" has no page in the resources. An empty file is still expected to be written and opened.
    QTest::newRow("language without a page") << "fr" << "";
}

void tst_info_bar_actions::help_page()
{
    QFETCH(QString, lang);
    QFETCH(QString, title);

    QSettings().setValue("lang", lang);
    QMetaObject::invokeMethod(window, "on_button_help_clicked");

    // The file name carries the stored code: "de" gives horalto_help_de.html inside the cache
    // folder.
    const QString written = cache_folder() + "/horalto_help_" + lang + ".html";
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first(), QUrl::fromLocalFile(written));
    // A URL built from an absolute local path has an empty host, which gives the three slashes.
    QVERIFY(opened.first().toString().startsWith("file:///"));
    QFile page(written);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray bytes = page.readAll();
    // The resource's UTF-8 bytes, unchanged; a language without a page gets
    // an empty one.
    QCOMPARE(bytes, resource_bytes(":/help/index_" + lang + ".html"));
    if (title.isEmpty()) {
        QVERIFY(bytes.isEmpty());
        return;
    }
    const QString text = QString::fromUtf8(bytes);
    QVERIFY(text.contains(title));
    QVERIFY(text.contains("background-color: #222222"));
    if (lang == "de") {
        QVERIFY(text.contains("Tastenk&uuml;rzel"));
        QVERIFY(text.contains("Alt + F4</td><td>Programm beenden"));
        QVERIFY(bytes.contains("f\xc3\xbcr")); // "für" in UTF-8
    } else {
        QVERIFY(text.contains("Keyboard Shortcuts"));
        QVERIFY(text.contains("Alt + F4</td><td>Quit the application"));
    }
    // Neither group nor others may write to the cache folder, so the masked permissions must be
    // empty.
    QCOMPARE(QFileInfo(cache_folder()).permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther),
             QFileDevice::Permissions());
}

void tst_info_bar_actions::help_page_language_with_folder_part()
{
    QSettings().setValue("lang", "../../outside");
    // The warning is required here: QTest fails the case if an ignored message never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Refusing to write a page"));
    QMetaObject::invokeMethod(window, "on_button_help_clicked");
    QVERIFY(opened.isEmpty());
    // Nothing may be opened, and nothing may be written at the path the code would reach by
    // leaving the cache folder.
    QVERIFY(!QFile::exists(cache_folder() + "/../../outside.html"));
}

void tst_info_bar_actions::help_page_hand_over_under_x()
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        QSKIP("Xvfb is not installed (scripts/install-deps.sh installs it); the hand-over under X is not checked");

    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString record = work.filePath("xdg-open.args");
    QVERIFY(QDir(work.path()).mkdir("bin"));
    {
        QFile stub(work.filePath("bin/xdg-open"));
        QVERIFY(stub.open(QIODevice::WriteOnly));
        // The script writes its arguments to a .part file and then renames it, so the record
        // appears only once complete; the parent waits for the final name.
        stub.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$HORALTO_XDG_OPEN_RECORD.part\"\n"
                   "mv \"$HORALTO_XDG_OPEN_RECORD.part\" \"$HORALTO_XDG_OPEN_RECORD\"\n");
        stub.close();
        // Owner execute permission lets the PATH lookup run the script.
        QVERIFY(stub.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    // -displayfd picks a free display and tells us its number once it is ready.
    QProcess server;
    // With -displayfd 1, the server prints its display number on standard output once it is ready.
    // -nolisten tcp keeps it off the network.
    server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
    QByteArray display;
    if (server.waitForStarted(10000)) {
        QElapsedTimer waited;
        waited.start();
        // Reading continues until a full line arrives, for at most 20 s and only while the server
        // runs.
        while (!display.endsWith('\n') && waited.elapsed() < 20000 && server.state() == QProcess::Running) {
            server.waitForReadyRead(500);
            display += server.readAllStandardOutput();
        }
    }
    if (!display.endsWith('\n')) {
        server.kill();
        server.waitForFinished(5000);
        // A server that never reports its display skips the case and passes on its error output.
        QSKIP(qPrintable("no X server could start: " + QString::fromLocal8Bit(server.readAllStandardError())));
    }
    // The server goes with the test, whichever check ends it.
    const auto stop_server = qScopeGuard([&server] {
        // terminate() comes first, then kill() if the server has not ended within 5 s.
        server.terminate();
        if (!server.waitForFinished(5000)) {
            server.kill();
            server.waitForFinished(5000);
        }
    });

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The reported line is trimmed into a display name: "99\n" becomes DISPLAY=:99.
    env.insert("DISPLAY", ":" + QString::fromLatin1(display.trimmed()));
    env.insert("QT_QPA_PLATFORM", "xcb");
    // The test's bin folder comes first on PATH, so xdg-open resolves to the script written above.
    env.insert("PATH", work.filePath("bin") + ":" + env.value("PATH"));
    env.insert("HORALTO_XDG_OPEN_RECORD", record);
    // Only our stand-in may answer; no desktop may pick another launcher.
    for (const char* name : {"BROWSER", "DEFAULT_BROWSER", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                             "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY"})
        env.remove(name);
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {handover_mode});
    const bool finished = child.waitForFinished(60000);
    // Standard error is read before any kill, so a failing child's messages reach the failure
    // text.
    const QByteArray child_err = child.readAllStandardError();
    if (!finished)
        child.kill();
    QVERIFY2(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, child_err.constData());

    // The launcher may finish after the child exits, so the record is polled for up to 20 s.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 20000);
    QFile args(record);
    QVERIFY(args.open(QIODevice::ReadOnly));
    const QString expected = cache_folder() + "/horalto_help_en.html";
    // The script receives exactly one argument: the fully encoded file URL of the written page.
    QCOMPARE(QString::fromUtf8(args.readAll()).trimmed(), QUrl::fromLocalFile(expected).toString(QUrl::FullyEncoded));
    QFile page(expected);
    QVERIFY(page.open(QIODevice::ReadOnly));
    QCOMPARE(page.readAll(), resource_bytes(":/help/index_en.html"));
}

void tst_info_bar_actions::about_dialog_lists_exiftool()
{
    // QPointer turns null when the dialog is deleted, which lets the check after the slot show
    // that the dialog was destroyed.
    QPointer<qv::dialog_about> about;
    bool centred_modal = false;
    QStringList about_labels;
    QSize logo_size;
    QString header_style;
    QList<QStringList> library_dialogs;
    answer_next_modal<qv::dialog_about>([&](qv::dialog_about* d) {
        about = d;
        // The dialog must belong to the main window and block the whole application.
        centred_modal = d->parentWidget() == window && d->windowModality() == Qt::ApplicationModal;
        about_labels = label_texts(d);
        if (QWidget* header = d->findChild<QWidget*>("logobg")) {
            header_style = header->styleSheet();
            if (QWidget* logo = header->findChild<QLabel*>("logo"))
                logo_size = logo->size();
        }
        auto* link = d->findChild<qv::clickable_label*>();
        // Each press opens a modal library dialog. That is why a new answer is queued before every
        // press, and each answer rejects its dialog.
        for (int click = 0; link && click < 2; ++click) {
            answer_next_modal<qv::dialog_3rd_part_lib_info>([&library_dialogs](qv::dialog_3rd_part_lib_info* l) {
                library_dialogs << label_texts(l);
                l->reject();
            });
            QTest::mousePress(link, Qt::LeftButton);
        }
        // Each click left its own dialog behind, owned by the about dialog.
        if (d->findChildren<qv::dialog_3rd_part_lib_info*>().size() == 2)
            d->accept();
        else
            d->reject();
    });
    QMetaObject::invokeMethod(window, "on_button_about_clicked");
    QVERIFY(centred_modal);
    // No library dialog may end up as a child of the main window either.
    QVERIFY(about.isNull()); // gone with the slot, library dialogs with it
    QVERIFY(window->findChildren<qv::dialog_3rd_part_lib_info*>().isEmpty());
    QCOMPARE(header_style, QString("#logobg{ background-image:url(:/images/Head.png);}"));
    QCOMPARE(logo_size.height(), 87);
    QVERIFY(logo_size.width() > 0);
    QVERIFY(about_labels.contains("2.1.2 - 64 Bit"));

    // Both clicks must show the same library dialog with the same texts.
    QCOMPARE(library_dialogs.size(), 2);
    for (const QStringList& labels : library_dialogs) {
        QCOMPARE(labels, (QStringList{"Horalto uses the following open source and/or 3rd party libraries:",
                                      "Qt " QT_VERSION_STR,
                                      "This software dynamically links to Qt which is licensed under the LGPL "
                                      "license.\nThe source code for Qt SDK can be found at https://www.qt.io/.",
                                      "Exiftool", "Horalto uses Exiftool by Phil Harvey\nhttps://exiftool.org/"}));
    }
}

int main(int argc, char** argv)
{
    // The switch is checked before any QApplication exists, because the child path builds its own.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], handover_mode) == 0)
            return hand_over_help_page(argc, argv);
    QApplication app(argc, argv);
    tst_info_bar_actions test;
    // argc and argv are passed on so test function names and QTest options on the command line
    // still apply.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_info_bar_actions.moc"
