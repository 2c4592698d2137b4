// The application log: capture of the standard streams, window, channels,
// filter, clear, commands, saving and the network report.
#include "modal_answer.h"

#include "qv/application_log.h"
#include "qv/console_lock.h"
#include "qv/message_handler.h"

#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

namespace {

// The application name set in initTestCase; channel_for looks up the main channel by it, the
// single tab is titled with it, and saved file names must start with it followed by " Log ".
const QString application_name = QStringLiteral("Horalto");

// Finds the log window among the top-level widgets by its exact title, or returns null if none
// exists yet; filter_box and button dereference the result unchecked, so they need the window to
// have been opened first.
QWidget* log_window()
{
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget* w : widgets) {
        if (w->windowTitle() == QLatin1String("Application Log"))
            return w;
    }
    return nullptr;
}

QLineEdit* filter_box()
{
    // Takes the first QLineEdit under the log window as the filter box.
    return log_window()->findChild<QLineEdit*>();
}

QPushButton* button(const QString& text)
{
    // Matches the exact button text and returns null when no button carries it; callers click the
    // result directly.
    const auto buttons = log_window()->findChildren<QPushButton*>();
    for (QPushButton* b : buttons) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

qv::application_log::channel& app_channel()
{
    // Reference to the main channel: its text holds everything captured so far and its view is the
    // widget that displays it, possibly filtered.
    return qv::application_log::instance()->channel_for(application_name);
}

// Writes as every toolkit writer does: whole, under the console lock.
void write_console(std::ostream& stream, const QByteArray& bytes)
{
    // The lock is held until flush returns, so the whole buffer reaches the stream before it is
    // released.
    qv::console_lock lock;
    stream.write(bytes.constData(), bytes.size());
    stream.flush();
}

// Waits until the poll has moved everything captured so far into the channel.
void wait_for_poll(const QString& marker)
{
    // The poll moves captured bytes in order, so once the marker shows up in the channel, all
    // output written before it is there too; this needs the window open, since nothing is polled
    // while it is hidden.
    write_console(std::cout, marker.toUtf8() + '\n');
    QTRY_VERIFY_WITH_TIMEOUT(app_channel().text.contains(marker), 3000);
}

void clear_log()
{
    // Yes is arranged as the answer before the click that asks for confirmation; seen->shown then
    // proves the question was really asked.
    auto seen = answer_next_box(QMessageBox::Yes);
    button(QStringLiteral("Clear log"))->click();
    QVERIFY(seen->shown);
}

// Points the desktop location at folder through the user-dirs file.
void set_desktop(const QString& folder)
{
    // The user-dirs file is written under the generic config location; an empty folder removes it
    // instead, so the desktop location no longer comes from it, and Truncate drops whatever an
    // earlier call wrote.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(config);
    QFile dirs(config + QLatin1String("/user-dirs.dirs"));
    if (folder.isEmpty()) {
        dirs.remove();
        return;
    }
    QVERIFY(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dirs.write("XDG_DESKTOP_DIR=\"" + folder.toUtf8() + "\"\n");
}

// The offscreen platform warns each time a dialog opens; those lines land in
// the log like any other and are not what the tests look at.
QString without_noise(const QString& text)
{
    // Lines are rejoined with a newline only between them, so a trailing newline survives:
    // "x\nWARN\ny\n" splits into x, WARN, y and an empty last part, giving "x\n" + "y\n" + "" =
    // "x\ny\n".
    QString kept;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(QLatin1String("This plugin does not support propagateSizeHints()")))
            continue;
        kept += lines.at(i);
        if (i + 1 < lines.size())
            kept += QLatin1Char('\n');
    }
    return kept;
}

QString separator()
{
    // Eighty dashes, the line the saved report puts between its sections.
    return QString(80, QLatin1Char('-'));
}

} // namespace

// Slots run in declaration order and all share one log instance, one window and its channels, so
// each test depends on the state the earlier ones leave behind.
class tst_application_log : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
        QCoreApplication::setApplicationName(application_name);
        QCoreApplication::setApplicationVersion(QStringLiteral("2.1.2"));
        // The pattern puts an hh:mm:ss.zzz time before each message, which
        // captured_before_window_opens matches line by line.
        qSetMessagePattern(QStringLiteral("%{time hh:mm:ss.zzz} %{if-category}%{category}: %{endif}%{message}"));
        qv::install_message_handler(true, false);
        // No log exists until create is called, and afterwards instance returns it.
        QVERIFY(!qv::application_log::instance());
        qv::application_log::create(qApp);
        QVERIFY(qv::application_log::instance());
    }

    // Must run first: nothing may have opened the window yet.
    void captured_before_window_opens()
    {
        // Two messages through the handler and one raw write to standard error, all made before
        // the window has ever been opened.
        qDebug("first line");
        qWarning("second line");
        write_console(std::cerr, "third line on standard error\n");
        QTest::qWait(250);
        // After a 250 ms wait the channel is still empty, showing that capture is not polled while
        // the window is hidden.
        QVERIFY(app_channel().text.isEmpty()); // no poll while the window is hidden

        // Opening the window starts the poll, which then brings in everything written so far.
        qv::application_log::instance()->open_log_window();
        QVERIFY(QTest::qWaitForWindowExposed(log_window()));
        QTRY_VERIFY(!app_channel().text.isEmpty());
        const QString text = app_channel().text;
        // MultilineOption lets ^ and $ match at each line, so each message must fill a whole line:
        // a "Debug: " prefix, the time from the message pattern, then the text.
        const int first = text.indexOf(QRegularExpression(QStringLiteral("^Debug: \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d first line$"),
                                                          QRegularExpression::MultilineOption));
        const int second = text.indexOf(QRegularExpression(QStringLiteral("^Warning: \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d second line$"),
                                                           QRegularExpression::MultilineOption));
        const int third = text.indexOf(QStringLiteral("third line on standard error\n"));
        // All three lines must be present, in the order they were written; the whole text is
        // printed on failure.
        QVERIFY2(first >= 0 && second > first && third > second, qPrintable(text));
        QVERIFY(app_channel().view->toPlainText().contains(QStringLiteral("third line on standard error")));
    }

    void window()
    {
        QWidget* w = log_window();
        QVERIFY(w);
        // The window opens at 800 by 300 and does not quit the application when closed.
        QCOMPARE(w->size(), QSize(800, 300));
        QVERIFY(!w->testAttribute(Qt::WA_QuitOnClose));
        QCOMPARE(filter_box()->placeholderText(), QStringLiteral("Filter..."));
        QVERIFY(button(QStringLiteral("Save to disk")));
        QVERIFY(button(QStringLiteral("Clear log")));
        QVERIFY(button(QStringLiteral("Network report")));
        auto* tabs = w->findChild<QTabWidget*>();
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), application_name);
        // With one channel the tab bar stays hidden; it shows once a second channel appears.
        QVERIFY(!tabs->tabBar()->isVisible()); // hidden with a single tab

        // Opening again keeps the window and the text it showed, and shows
        // what was captured while it was closed.
        wait_for_poll(QStringLiteral("shown before closing"));
        QTRY_VERIFY(app_channel().view->toPlainText().contains(QStringLiteral("shown before closing")));
        w->close();
        QVERIFY(!w->isVisible());
        // Written while the window is closed; the 250 ms wait and the check after it show the poll
        // stops with the window.
        write_console(std::cout, "captured while closed\n");
        QTest::qWait(250);
        QVERIFY(!app_channel().text.contains(QStringLiteral("captured while closed")));
        // Reopening must return the same widget and keep the earlier text above the newly polled
        // output.
        qv::application_log::instance()->open_log_window();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(log_window(), w);
        QTRY_VERIFY(app_channel().view->toPlainText().contains(QStringLiteral("captured while closed")));
        const QString shown = app_channel().view->toPlainText();
        QVERIFY(shown.contains(QStringLiteral("shown before closing")));
        QVERIFY(shown.indexOf(QStringLiteral("shown before closing")) < shown.indexOf(QStringLiteral("captured while closed")));
    }

    void chunk_arrives_whole_data()
    {
        QTest::addColumn<int>("fd");
        // Each row redirects one descriptor: 1 for standard output, 2 for standard error.
        QTest::newRow("standard output") << 1;
        QTest::newRow("standard error") << 2;
    }

    void chunk_arrives_whole()
    {
        QFETCH(int, fd);
        clear_log();
        // Over 1023 bytes, a NUL, and multi-byte characters across the points
        // where the tee hands a full chunk on.
        QByteArray chunk = "start:" + QByteArray(1010, 'a');
        chunk += "\xF0\x9F\x98\x80"; // U+1F600 across byte 1022
        chunk += QByteArray(5, 'b');
        chunk += '\0';
        chunk += "Zeitzone \xC3\xA4\xE2\x82\xAC ";
        chunk += QByteArray(1000, 'c');
        chunk += "\xC3\xBC:end\n";
        // The chunk totals 2048 bytes: 6 + 1010 + 4 + 5 + 1 + 15 + 1000 + 7.
        QVERIFY(chunk.size() > 2046);

        QTemporaryFile console;
        QVERIFY(console.open());
        // Buffered output is flushed before the redirect, so nothing written earlier ends up in
        // the temporary file.
        std::fflush(nullptr);
        // A copy of the real descriptor is kept so it can be put back after the write.
        const int saved = ::dup(fd);
        ::dup2(console.handle(), fd);
        write_console(fd == 1 ? std::cout : std::cerr, chunk);
        // Flushing before the restore makes sure the whole chunk goes to the temporary file and
        // not to the restored descriptor.
        std::fflush(nullptr);
        ::dup2(saved, fd);
        ::close(saved);

        console.seek(0);
        // The file must hold exactly the bytes written, showing the tee passed them through
        // unchanged while also capturing them.
        QCOMPARE(console.readAll(), chunk);
        // Passing the size keeps the NUL byte, which would end a conversion that stops at the
        // first zero byte.
        const QString expected = QString::fromUtf8(chunk.constData(), chunk.size());
        QVERIFY(expected.contains(QChar(0)));
        QTRY_VERIFY(app_channel().text.contains(expected));
        // The channel was cleared first, so apart from platform noise it must hold exactly the
        // chunk: decoded whole, with no characters split at chunk borders.
        QCOMPARE(without_noise(app_channel().text), expected);
    }

    void filter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("shown");
        // Filtering ignores case and shows only the matching lines, each with its newline; the
        // empty line of the input appears in no expected result.
        QTest::newRow("word in any case") << "exif" << "ExifTool started\nEXIF read done\nother exif\n";
        QTest::newRow("upper-case filter") << "JPG" << "loading a.jpg\n";
        QTest::newRow("no line matches") << "nothing" << "";
        QTest::newRow("blank inside a line") << "a.j" << "loading a.jpg\n";
    }

    void filter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, shown);

        clear_log();
        write_console(std::cout, "ExifTool started\nloading a.jpg\n\nEXIF read done\nother exif\n");
        QTRY_VERIFY(app_channel().text.contains(QLatin1String("other exif")));
        // The unfiltered text is checked first, so any difference later comes from the filter
        // alone.
        QCOMPARE(without_noise(app_channel().text), QStringLiteral("ExifTool started\nloading a.jpg\n\nEXIF read done\nother exif\n"));

        filter_box()->setText(filter);
        QCOMPARE(without_noise(app_channel().view->toPlainText()), shown);

        // Emptying the box shows the whole text again.
        filter_box()->clear();
        // With the box empty the view shows the channel text exactly, noise lines included.
        QCOMPARE(app_channel().view->toPlainText(), app_channel().text);
    }

    void filter_follows_new_text()
    {
        clear_log();
        // The filter is set before the text arrives, so newly polled lines must also pass through
        // it.
        filter_box()->setText(QStringLiteral("exif"));
        write_console(std::cout, "one\nnew EXIF line\nunrelated\n");
        QTRY_COMPARE(without_noise(app_channel().view->toPlainText()), QStringLiteral("new EXIF line\n"));
        filter_box()->clear();
        QCOMPARE(without_noise(app_channel().view->toPlainText()), QStringLiteral("one\nnew EXIF line\nunrelated\n"));
    }

    void clear()
    {
        auto* log = qv::application_log::instance();
        // A second channel named Worker is filled through add_data, which gives the window a
        // second tab.
        log->add_data(QStringLiteral("Worker"), QStringLiteral("worker text\n"));
        wait_for_poll(QStringLiteral("kept after No"));

        // Answering No must leave the text untouched; the box title and wording are checked too.
        auto seen = answer_next_box(QMessageBox::No);
        button(QStringLiteral("Clear log"))->click();
        QVERIFY(seen->shown);
        QCOMPARE(seen->title, QStringLiteral("Clear application logs"));
        QCOMPARE(seen->text, QStringLiteral("Do you really want to clear the application logs?"));
        QVERIFY(app_channel().text.contains(QLatin1String("kept after No")));

        seen = answer_next_box(QMessageBox::Yes);
        button(QStringLiteral("Clear log"))->click();
        QVERIFY(seen->shown);
        // Yes empties both the text and the view of every channel, the Worker channel included.
        QVERIFY(app_channel().text.isEmpty());
        QVERIFY(app_channel().view->toPlainText().isEmpty());
        QVERIFY(log->channel_for(QStringLiteral("Worker")).text.isEmpty());
        QVERIFY(log->channel_for(QStringLiteral("Worker")).view->toPlainText().isEmpty());
        auto* tabs = log_window()->findChild<QTabWidget*>();
        // Clearing keeps both tabs and the visible tab bar.
        QCOMPARE(tabs->count(), 2); // tabs stay
        QVERIFY(tabs->tabBar()->isVisible());
        // Switches back to the main tab for the tests that follow.
        tabs->setCurrentIndex(0);
    }

    void markup_stays_literal()
    {
        clear_log();
        write_console(std::cout, "loaded <b>x</b>.jpg\n<i>next</i> &amp; more\n");
        QTRY_VERIFY(app_channel().text.contains(QLatin1String("more")));
        // Tags and entities in polled text must show up literally in the view, not be rendered as
        // markup.
        QCOMPARE(without_noise(app_channel().view->toPlainText()), QStringLiteral("loaded <b>x</b>.jpg\n<i>next</i> &amp; more\n"));

        // The same holds for text added through add_data to another channel.
        qv::application_log::instance()->add_data(QStringLiteral("Worker"), QStringLiteral("<h1>file</h1>\nline\n"));
        QVERIFY(qv::application_log::instance()
                    ->channel_for(QStringLiteral("Worker"))
                    .view->toPlainText()
                    .endsWith(QStringLiteral("<h1>file</h1>\nline\n")));
    }

    void commands_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("ran");      // name of the command that ran, empty for none
        QTest::addColumn<QString>("argument");
        // Names match a prefix of the line regardless of case, and the rest of the line is passed
        // on unchanged, spaces included: "help me" runs help with " me", while "hel" is shorter
        // than any name and runs nothing.
        QTest::newRow("help") << "help" << "help" << "";
        QTest::newRow("HELP") << "HELP" << "help" << "";
        QTest::newRow("Help") << "Help" << "help" << "";
        QTest::newRow("help me") << "help me" << "help" << " me";
        QTest::newRow("hel") << "hel" << "" << "";
        QTest::newRow("argument keeps its case") << "Echo Hi There" << "echo" << " Hi There";
        QTest::newRow("prefix without word boundary") << "echoes" << "echo" << "es";
        // "echo x" starts with both "ec" and "echo"; the longer name wins, leaving " x" as the
        // argument.
        QTest::newRow("longest name wins") << "echo x" << "echo" << " x";
        // "ecx" starts only with "ec", so the hidden command runs with "x".
        QTest::newRow("hidden command runs") << "ecx" << "ec" << "x";
    }

    void commands()
    {
        QFETCH(QString, line);
        QFETCH(QString, ran);
        QFETCH(QString, argument);

        auto* log = qv::application_log::instance();
        // The lambdas capture nothing, so they record the command that ran and its argument in
        // these statics.
        static QString last_name;
        static QString last_argument;
        // Registration is repeated for every data row; by the rule checked below, later
        // registrations of an existing name leave the first one in place.
        log->register_command(QStringLiteral("Echo"), [](const QString& a) { last_name = QStringLiteral("echo"); last_argument = a; });
        log->register_command(QStringLiteral("ec"), [](const QString& a) { last_name = QStringLiteral("ec"); last_argument = a; }, true);
        // An existing command is not replaced.
        log->register_command(QStringLiteral("help"), [](const QString&) { last_name = QStringLiteral("impostor"); });
        last_name.clear();
        last_argument.clear();
        clear_log();

        filter_box()->setText(line);
        // Return in the filter box runs a command whose name the line starts with.
        QTest::keyClick(filter_box(), Qt::Key_Return);

        if (ran.isEmpty()) {
            QVERIFY(last_name.isEmpty());
            // Without a matching command the line stays in the box and acts as a filter; it is
            // cleared before returning so later tests start unfiltered.
            QCOMPARE(filter_box()->text(), line); // stays, and filters
            QTest::qWait(250);
            QVERIFY(!app_channel().text.contains(QLatin1String("List of commands:")));
            filter_box()->clear();
            return;
        }
        // A command that ran empties the box.
        QVERIFY(filter_box()->text().isEmpty());
        if (ran == QLatin1String("help")) {
            QVERIFY(last_name.isEmpty());
            // Help prints its list into the main channel and does not call the impostor registered
            // under its name.
            QTRY_VERIFY(app_channel().text.contains(QLatin1String("List of commands:")));
            // The hidden command is left out.
            QCOMPARE(without_noise(app_channel().text), QStringLiteral("List of commands:\n    echo\n    help\n"));
        } else {
            QCOMPARE(last_name, ran);
            QCOMPARE(last_argument, argument);
        }
    }

    void save_data()
    {
        QTest::addColumn<bool>("desktop_exists");
        QTest::newRow("desktop folder") << true;
        QTest::newRow("no desktop folder: home") << false;
    }

    void save()
    {
        QFETCH(bool, desktop_exists);

        // Each row points the desktop at a fresh folder or removes the setting; in the second case
        // the save must fall back to the home folder, which has no Desktop folder.
        QTemporaryDir desktop;
        QVERIFY(desktop.isValid());
        set_desktop(desktop_exists ? desktop.path() : QString());
        QVERIFY(!QDir(QDir::homePath() + QLatin1String("/Desktop")).exists());
        const QString folder = desktop_exists ? desktop.path() : QDir::homePath();

        auto* log = qv::application_log::instance();
        clear_log();
        wait_for_poll(QStringLiteral("Zeile mit Umlaut ä"));
        log->add_data(QStringLiteral("Worker"), QStringLiteral("worker text\n"));

        // The file name carries the save time in seconds since the epoch, so it must lie between
        // the times taken on either side of the call.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const QString path = log->save_log();
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        const QString app_text = app_channel().text;
        const QString worker_text = log->channel_for(QStringLiteral("Worker")).text;

        QVERIFY(!path.isEmpty());
        const QFileInfo info(path);
        QCOMPARE(info.absolutePath(), folder);
        const QRegularExpressionMatch name =
            QRegularExpression(QStringLiteral("^Horalto Log (\\d+)\\.log$")).match(info.fileName());
        QVERIFY2(name.hasMatch(), qPrintable(info.fileName()));
        QVERIFY(name.captured(1).toLongLong() >= before && name.captured(1).toLongLong() <= after);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The file must start with the header bytes directly, with no byte-order mark in front of
        // them.
        QVERIFY(bytes.startsWith("Application: Horalto (2.1.2)\n")); // UTF-8 without byte-order mark
        const QString report = QString::fromUtf8(bytes);
        QStringList lines = report.split(QLatin1Char('\n'));
        QCOMPARE(lines.at(1), QStringLiteral("Installed at: ") + QCoreApplication::applicationDirPath());
        QVERIFY(lines.at(2).startsWith(QLatin1String("Date: ")));
        // The date line is read back in Qt::TextDate format and must be within five seconds of
        // now.
        const QDateTime date = QDateTime::fromString(lines.at(2).mid(6), Qt::TextDate);
        QVERIFY2(date.isValid(), qPrintable(lines.at(2)));
        QVERIFY(qAbs(date.secsTo(QDateTime::currentDateTime())) < 5);
        QCOMPARE(lines.at(3), separator());

        // After the four header lines come the network report, a separator, a blank line, the main
        // channel text, and then for each further channel a separator and an "Application: <name>"
        // line followed by its text.
        const QString expected_tail = log->network_report_text() + separator() + QLatin1String("\n\n") + app_text
                                      + QLatin1String("\n\n") + separator() + QLatin1String("\nApplication: Worker\n")
                                      + worker_text;
        // The four header lines plus their four newlines are skipped to reach the tail.
        QCOMPARE(report.mid(lines.at(0).size() + lines.at(1).size() + lines.at(2).size() + lines.at(3).size() + 4),
                 expected_tail);
        QVERIFY(report.contains(QStringLiteral("Zeile mit Umlaut ä\n")));

        // The button reports where the file went.
        auto seen = answer_next_box(QMessageBox::Ok);
        button(QStringLiteral("Save to disk"))->click();
        QVERIFY(seen->shown);
        QCOMPARE(seen->title, QStringLiteral("Application logs saved"));
        QVERIFY(seen->text.startsWith(QStringLiteral("The application logs were saved to\n") + folder + QLatin1String("/Horalto Log ")));
        set_desktop(QString());
    }

    void save_to_unwritable_folder()
    {
        QTemporaryDir desktop;
        QString folder = desktop.path();
        // Root can write to a folder even without write permission, so it is given /proc/self
        // instead, where no process may create files; anyone else gets a temporary folder stripped
        // of its write bit.
        if (::geteuid() == 0)
            folder = QStringLiteral("/proc/self"); // no process may create files here, not even root's
        else
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        set_desktop(folder);

        auto seen = answer_next_box(QMessageBox::Ok);
        // A failed save returns an empty path and shows a warning box.
        QCOMPARE(qv::application_log::instance()->save_log(), QString());
        QVERIFY(seen->shown);
        QCOMPARE(seen->title, QStringLiteral("Failed to save application logs"));
        QVERIFY(seen->text.startsWith(QStringLiteral("Can't save the application logs to\n") + folder
                                      + QLatin1String("/Horalto Log ")));
        QVERIFY(seen->text.endsWith(
            QStringLiteral(".log\n\nYou might not have write permission or the disk might be full.")));
        QCOMPARE(seen->icon, QMessageBox::Warning);

        // The button gives the warning and no success message.
        seen = answer_next_box(QMessageBox::Ok);
        button(QStringLiteral("Save to disk"))->click();
        QVERIFY(seen->shown);
        QCOMPARE(seen->title, QStringLiteral("Failed to save application logs"));
        // One more answer is arranged to check that no second box, such as a success message,
        // follows within 200 ms; it is then marked cancelled since it went unused.
        auto none = answer_next_box(QMessageBox::Ok);
        QTest::qWait(200);
        QVERIFY(!none->shown);
        none->cancelled = true;

        // Write permission is restored so the temporary folder can be removed.
        QFile::setPermissions(desktop.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        set_desktop(QString());
    }

    // A full disk: the partial file stays and is still reported as saved, after
    // a warning with the counts. The folder name holds place markers of its own,
    // which must come out literally.
    void save_short_write()
    {
        // Skipped where the full device is missing or cannot be written to.
        if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
            QSKIP("no /dev/full");
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // The folder name contains "%2" and "%3", which the warning text must show literally
        // instead of filling them with its counts.
        const QString folder = root.path() + QStringLiteral("/disk %2 of %3");
        QVERIFY(QDir().mkpath(folder));
        set_desktop(folder);
        // The file name carries the second of the save; every name the next
        // seconds can give leads to the full device.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // Links for every second over the next 30 seconds, so whichever second the save falls on,
        // the file it opens is the full device.
        for (qint64 second = now; second < now + 30; ++second)
            QVERIFY(QFile::link(QStringLiteral("/dev/full"),
                                folder + QStringLiteral("/Horalto Log %1.log").arg(second)));

        // Larger than the file's write buffer, so the write itself meets the full disk.
        auto* log = qv::application_log::instance();
        clear_log();
        log->add_data(application_name, QString(20000, QLatin1Char('x')) + QLatin1Char('\n'));
        // The report is measured before saving; the count in the warning may only be larger.
        const QByteArray report = log->full_report().toUtf8();

        auto warning = answer_next_box(QMessageBox::Ok);
        // Even after the short write the path of the partial file is returned.
        const QString path = log->save_log();
        QVERIFY(warning->shown);
        QVERIFY2(path.startsWith(folder + QLatin1String("/Horalto Log ")), qPrintable(path));
        QCOMPARE(warning->title, QStringLiteral("Failed to save application logs"));
        QCOMPARE(warning->icon, QMessageBox::Warning);
        // The report may have grown by a poll since it was measured above.
        const QRegularExpressionMatch text =
            QRegularExpression(QStringLiteral("^Failed to write the complete application logs to\n(.*)\n\n"
                                              "Could only write 0/(\\d+) bytes\\. The disk might be full\\.$"))
                .match(warning->text);
        QVERIFY2(text.hasMatch(), qPrintable(warning->text));
        QCOMPARE(text.captured(1), path);
        // The total in the warning must cover at least the report measured above, with 0 bytes
        // written.
        QVERIFY(text.captured(2).toLongLong() >= report.size());

        set_desktop(QString());
    }

    void network_report_of_loopback()
    {
        QNetworkInterface loopback;
        const auto interfaces = QNetworkInterface::allInterfaces();
        // The last loopback interface found is kept; the test is skipped when there is none.
        for (const QNetworkInterface& i : interfaces) {
            if (i.flags().testFlag(QNetworkInterface::IsLoopBack))
                loopback = i;
        }
        if (!loopback.isValid())
            QSKIP("no loopback interface");

        const QString report = qv::application_log::instance()->network_report_text();
        // Each interface starts with a header line of its name, readable name and hardware
        // address.
        const QString header = QStringLiteral("Interface: %1 (%2) HW: %3\n")
                                   .arg(loopback.name(), loopback.humanReadableName(), loopback.hardwareAddress());
        const int at = report.indexOf(header);
        QVERIFY2(at >= 0, qPrintable(report));
        const int next = report.indexOf(QLatin1String("Interface: "), at + 1);
        // The block runs from the end of the header to the next header, or to the end when there
        // is none: with at = 100, a 40-character header and next = 300, it is mid(140, 160).
        const QString block = report.mid(at + header.size(), next < 0 ? -1 : next - at - header.size());
        QVERIFY2(block.startsWith(QLatin1String("\tIsUp|IsRunning|IsLoopBack\n")), qPrintable(block));
        QVERIFY2(block.contains(QLatin1String("\tAddress: 127.0.0.1/8\n")), qPrintable(block));
        // The IPv6 loopback address is only expected where the kernel exposes IPv6.
        const bool has_ipv6 = QFile(QStringLiteral("/proc/net/if_inet6")).exists();
        if (has_ipv6)
            QVERIFY2(block.contains(QLatin1String("\tAddress: ::1/128\n")), qPrintable(block));
    }

    void network_report_window()
    {
        const auto before = QApplication::topLevelWidgets();
        button(QStringLiteral("Network report"))->click();
        QTextEdit* report = nullptr;
        const auto after = QApplication::topLevelWidgets();
        for (QWidget* w : after) {
            // The report window is the one new top-level widget that is a QTextEdit.
            if (!before.contains(w) && qobject_cast<QTextEdit*>(w))
                report = qobject_cast<QTextEdit*>(w);
        }
        QVERIFY(report);
        QPointer<QTextEdit> guard(report);
        QVERIFY(report->isVisible());
        QCOMPARE(report->windowTitle(), QStringLiteral("Network report"));
        // It is application-modal, read-only, unwrapped and monospace, and shows the same text
        // network_report_text returns.
        QCOMPARE(report->windowModality(), Qt::ApplicationModal);
        QVERIFY(report->isReadOnly());
        QCOMPARE(report->lineWrapMode(), QTextEdit::NoWrap);
        QCOMPARE(report->font().family(), QStringLiteral("monospace"));
        QCOMPARE(report->toPlainText() + QLatin1Char('\n'),
                 qv::application_log::instance()->network_report_text() + QLatin1Char('\n'));
        report->close();
        // QPointer turns null once the widget is destroyed, and QTRY_VERIFY keeps processing
        // events until that happens.
        QTRY_VERIFY(guard.isNull()); // deleted when closed
    }

    void create_twice_keeps_instance()
    {
        auto* log = qv::application_log::instance();
        // A second create must keep the existing instance.
        qv::application_log::create(qApp);
        QCOMPARE(qv::application_log::instance(), log);
        log->install(); // a second install changes nothing
        wait_for_poll(QStringLiteral("still captured once"));
        // The marker must appear once, so a second install does not capture output twice.
        QCOMPARE(app_channel().text.count(QLatin1String("still captured once")), 1);
    }
};

// Runs the slots in declaration order within one application object, so the state each test leaves
// behind carries over to the next.
QTEST_MAIN(tst_application_log)

#include "tst_application_log.moc"
