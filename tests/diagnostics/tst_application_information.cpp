// The application information report, its shortcut and the component
// revisions read when the program was built.
#include "cmake_run.h"
#include "modal_answer.h"

#include "component_revisions.h"
#include "qv/application_information.h"
#include "qv/component_versions.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A revision is seven lowercase hex digits, optionally followed by "-dirty", or the fallback text
// matched literally because it is escaped: "1a2b3c4-dirty" matches, "1A2B3C4" does not.
const QRegularExpression revision_form("^([0-9a-f]{7}(-dirty)?|" + QRegularExpression::escape(HORALTO_REVISION_FALLBACK)
                                       + ")$");

// The three component lines expected in both the report and component_version_report, in name
// order and tab-separated, each ending in a newline, filled from the revisions compiled into this
// test.
QString component_lines()
{
    return QString("Component: application\tVersion: %1\n"
                   "Component: qv_infrastructure\tVersion: %2\n"
                   "Component: qv_toolkit\tVersion: %3\n")
        .arg(HORALTO_REVISION_APPLICATION, HORALTO_REVISION_QV_INFRASTRUCTURE, HORALTO_REVISION_QV_TOOLKIT);
}

// Clang is tested first because it also defines __GNUC__; the line must match what the report
// shows for the compiler building this test.
QString this_compiler_line()
{
#if defined(__clang__)
    return QString("Clang Version: %1.%2.%3").arg(__clang_major__).arg(__clang_minor__).arg(__clang_patchlevel__);
#else
    return QString("GCC Version: %1.%2.%3").arg(__GNUC__).arg(__GNUC_MINOR__).arg(__GNUC_PATCHLEVEL__);
#endif
}

// What one shown box looked like.
struct seen_report
{
    // Set only once a box has actually appeared.
    bool shown = false;
    // A QPointer, so it reads null instead of dangling if that parent is deleted later.
    QPointer<QWidget> parent;
    QString title;
    QString text;
    // The number of buttons on the box; the report is expected to show exactly one.
    int buttons = 0;
    // Set by the test to end the wait: the predicate handed to answer_next_modal returns false
    // once this is true.
    bool stop = false;
};

// The record is shared with the lambdas, so it stays alive for as long as the box handler might
// still run, and the caller sees fields that are filled in after this returns.
std::shared_ptr<seen_report> answer_next_report()
{
    auto seen = std::make_shared<seen_report>();
    answer_next_modal<QMessageBox>(
        [seen](QMessageBox* box) {
            seen->shown = true;
            seen->parent = box->parentWidget();
            seen->title = box->windowTitle();
            seen->text = box->text();
            seen->buttons = box->buttons().size();
            box->button(QMessageBox::Ok)->click();
        },
        [seen] { return !seen->stop; });
    return seen;
}

// A scratch git repository laid out like the source tree.
class scratch_tree
{
public:
    explicit scratch_tree(const QString& root) : root(root) {}

    // Fixes the identity, commit signing and default branch on the command line, so results do not
    // depend on the user's git setup. A run that fails, or that does not finish within 60 seconds,
    // returns false and logs git's error output; output is set only on success, trimmed.
    bool git(const QStringList& args, QString* output = nullptr) const
    {
        QProcess p;
        p.setWorkingDirectory(root);
        p.start(HORALTO_GIT_COMMAND, QStringList{"-c", "user.name=Test", "-c", "user.email=test@example.invalid",
                                                 "-c", "commit.gpgsign=false", "-c", "init.defaultBranch=main"}
                                         + args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            qWarning() << "git" << args << "failed:" << p.readAllStandardError();
            return false;
        }
        if (output)
            *output = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        return true;
    }

    // The path is relative to root and its folders are created first; the result is true only if
    // every byte was written.
    bool write(const QString& path, const QByteArray& data) const
    {
        const QString full = root + "/" + path;
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
    }

    // Stages every change, deletions included, commits it and returns the short hash. The result
    // is empty if any step fails, for instance when there is nothing to commit.
    QString commit_all(const QString& message) const
    {
        QString hash;
        if (!git({"add", "-A"}) || !git({"commit", "-q", "-m", message}) || !git({"rev-parse", "HEAD"}, &hash))
            return {};
        // Seven characters, the same length revision_form expects from the revision script.
        return hash.left(7);
    }

    QString root;
};

// Runs the revision script on tree and returns the three revisions it wrote.
QMap<QString, QString> run_revision_script(const QString& tree, const QString& header)
{
    // Any failure, whether of cmake or of reading the header, gives an empty map, so every
    // revision then compares as empty.
    if (!run_cmake({"-DSOURCE_DIR=" + tree, "-DOUTPUT=" + header, QString("-DGIT=") + HORALTO_GIT_COMMAND, "-P",
                    QString(HORALTO_SOURCE_DIR) + "/scripts/component_revisions.cmake"}))
        return {};
    QFile f(header);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QString> revisions;
    // Each define becomes a lowercase name and its value: HORALTO_REVISION_QV_TOOLKIT "abc1234"
    // becomes qv_toolkit → abc1234.
    const QRegularExpression line("#define HORALTO_REVISION_(\\w+) \"([^\"]*)\"");
    for (auto it = line.globalMatch(QString::fromUtf8(f.readAll())); it.hasNext();) {
        const auto m = it.next();
        revisions.insert(m.captured(1).toLower(), m.captured(2));
    }
    return revisions;
}

// The values of this build's own generated build-time header; the tests read BUILD_TIME and
// BUILD_TIME_T from it.
QMap<QString, QString> build_time_values()
{
    return generated_values(HORALTO_BUILD_TIME_HEADER);
}

// Runs the build-time script at a fixed moment in a given zone.
bool run_build_time_script(const QString& header, qint64 epoch, const QString& zone)
{
    // SOURCE_DATE_EPOCH fixes the moment and TZ the zone, so the text the script writes is known
    // in advance.
    return run_cmake({"-DOUTPUT=" + header, "-P", QString(HORALTO_SOURCE_DIR) + "/scripts/build_time.cmake"},
                     {{"SOURCE_DATE_EPOCH", QString::number(epoch)}, {"TZ", zone}});
}

// The compilers on this machine, by their paths; the first two that differ.
QStringList two_compilers()
{
    // Paths already found are skipped, and at most two are returned; there may be fewer, or none.
    QStringList found;
    for (const char* name : {"c++", "clang++", "g++"}) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty() && !found.contains(path))
            found.append(path);
    }
    return found.mid(0, 2);
}

} // namespace

class tst_application_information : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void report_text_data();
    void report_text();
    void component_versions();
    void revision_script();
    void revision_script_outside_a_checkout();
    void build_time_follows_the_revisions();
    void build_time_follows_the_compiler_and_flags_data();
    void build_time_follows_the_compiler_and_flags();
    void build_time_script_data();
    void build_time_script();
    void shortcut_from_another_window();
    void shortcut_goes_with_its_window();
};

void tst_application_information::initTestCase()
{
    // These match the "Application: Horalto" and "Version: 2.1.2" lines that report_text expects.
    QCoreApplication::setApplicationName("Horalto");
    QCoreApplication::setApplicationVersion("2.1.2");
}

void tst_application_information::report_text_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("tail");

    // tail is the text expected after the component lines, with one "key:\t\tvalue" line per extra
    // entry.
    QTest::newRow("no extra lines") << QStringList() << QStringList() << QString();
    // Inserted b first: the lines still come in key order.
    QTest::newRow("two extra lines") << QStringList{"b", "a"} << QStringList{"2", "1"} << "\na:\t\t1\nb:\t\t2\n";
    // Markers such as %1 and %2 in keys and values must appear literally and must not be replaced
    // as argument placeholders.
    QTest::newRow("markers in values") << QStringList{"k%1"} << QStringList{"%2 v"} << "\nk%1:\t\t%2 v\n";
}

void tst_application_information::report_text()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, values);
    QFETCH(QString, tail);

    // QMap keeps its keys sorted, which is why "b", although inserted first, is printed after "a".
    QMap<QString, QString> extra;
    for (int i = 0; i < keys.size(); ++i)
        extra.insert(keys[i], values[i]);
    const QString text = qv::application_information_text(extra);
    const QStringList lines = text.split('\n');
    // More than seven lines guarantees that lines[2] and lines[6] exist before they are read.
    QVERIFY2(lines.size() > 7, qPrintable(text));

    QCOMPARE(lines[2], this_compiler_line());
    // The form of __DATE__ and __TIME__: "Jul  9 2025 12:25:11", a blank before a one-digit day.
    const QRegularExpression build_form("^Build: ([A-Z][a-z]{2}) ([ 1-3][0-9]) ([0-9]{4}) ([0-9]{2}:[0-9]{2}:[0-9]{2})$");
    const auto build = build_form.match(lines[6]);
    QVERIFY2(build.hasMatch(), qPrintable(lines[6]));
    // Parsed in the C locale, so English month names parse whatever the system locale is; the day
    // is trimmed so that " 9" becomes "9" for the "d" format.
    const QDateTime built = QLocale::c().toDateTime(
        build.captured(1) + " " + build.captured(2).trimmed() + " " + build.captured(3) + " " + build.captured(4),
        "MMM d yyyy hh:mm:ss");
    QVERIFY2(built.isValid(), qPrintable(lines[6]));
    // Allows a day of slack for time-zone differences between the stamp and the clock.
    QVERIFY(built < QDateTime::currentDateTime().addDays(1));
    const QString stamped = build_time_values().value("BUILD_TIME");
    QVERIFY(!stamped.isEmpty());
    // The build line must be the time stamped by the build-time script, not just any valid date.
    QCOMPARE(lines[6], "Build: " + stamped);

    // The full layout: OS, ABI and compiler, a blank line, application, version and build, another
    // blank line, then the components and the extra lines.
    const QString expected = "OS: " + QSysInfo::prettyProductName() + "\nABI: " + QSysInfo::buildAbi() + "\n"
                             + lines[2] + "\n\nApplication: Horalto\nVersion: 2.1.2\n" + lines[6] + "\n\n"
                             + component_lines() + tail;
    QCOMPARE(text, expected);
}

void tst_application_information::component_versions()
{
    // All views of the revisions (report text, function result, global map, application revision)
    // must agree with the compiled-in header.
    QCOMPARE(QString::fromStdString(qv::component_version_report()), component_lines());
    const std::map<std::string, std::string> expected = {
        {"application", HORALTO_REVISION_APPLICATION},
        {"qv_infrastructure", HORALTO_REVISION_QV_INFRASTRUCTURE},
        {"qv_toolkit", HORALTO_REVISION_QV_TOOLKIT},
    };
    QVERIFY(qv::get_component_versions() == expected);
    QVERIFY(qv::component_versions == expected);
    QCOMPARE(qv::application_revision(), std::string(HORALTO_REVISION_APPLICATION));
    for (const auto& [name, revision] : expected)
        QVERIFY2(revision_form.match(QString::fromStdString(revision)).hasMatch(), revision.c_str());
}

void tst_application_information::revision_script()
{
    // cmake leaves a path ending in NOTFOUND when it could not find git.
    if (QString(HORALTO_GIT_COMMAND).endsWith("NOTFOUND"))
        QSKIP("git is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const scratch_tree tree(dir.path() + "/tree");
    QVERIFY(QDir().mkpath(tree.root));
    const QString header = dir.path() + "/out/component_revisions.h";
    QVERIFY(QDir().mkpath(dir.path() + "/out"));
    QVERIFY(tree.git({"init", "-q"}));

    // One file in each area, so that every component has something in the first commit.
    for (const char* path : {"app/main.cpp", "resources/r.txt", "qv_toolkit/qv/a.cpp", "CMakeLists.txt",
                             "Makefile", "scripts/s.sh", ".ci/run", "tests/t.cpp", "tests/CMakeLists.txt"})
        QVERIFY(tree.write(path, "1\n"));
    const QString first = tree.commit_all("first");
    QCOMPARE(first.size(), 7);

    // After a single commit, all three components report that commit's hash.
    auto revisions = run_revision_script(tree.root, header);
    QCOMPARE(revisions.value("application"), first);
    QCOMPARE(revisions.value("qv_toolkit"), first);
    QCOMPARE(revisions.value("qv_infrastructure"), first);

    // An unchanged tree leaves the header alone, so nothing recompiles.
    const QDateTime old_time = QDateTime::currentDateTimeUtc().addDays(-2);
    {
        QFile f(header);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(old_time, QFileDevice::FileModificationTime));
    }
    run_revision_script(tree.root, header);
    QVERIFY(qAbs(QFileInfo(header).lastModified().secsTo(old_time)) < 2);

    // A commit touching only resources/ moves the application alone; an
    // uncommitted change marks only its own component.
    QVERIFY(tree.write("resources/r.txt", "2\n"));
    const QString second = tree.commit_all("second");
    QVERIFY(!second.isEmpty() && second != first);
    QVERIFY(tree.write("qv_toolkit/qv/new_file.h", "new\n"));
    // A changed file under tests/ leaves qv_infrastructure clean, while the new toolkit file marks
    // qv_toolkit as dirty.
    QVERIFY(tree.write("tests/t.cpp", "changed\n"));
    revisions = run_revision_script(tree.root, header);
    QCOMPARE(revisions.value("application"), second);
    QCOMPARE(revisions.value("qv_toolkit"), first + "-dirty");
    QCOMPARE(revisions.value("qv_infrastructure"), first);
    // The revisions changed, so this time the header must have been rewritten.
    QVERIFY(QFileInfo(header).lastModified() > old_time.addDays(1));

    // Editing Makefile makes infrastructure dirty and editing app/main.cpp makes application
    // dirty, on top of the earlier uncommitted changes.
    QVERIFY(tree.write("Makefile", "2\n"));
    QVERIFY(tree.write("app/main.cpp", "2\n"));
    revisions = run_revision_script(tree.root, header);
    QCOMPARE(revisions.value("application"), second + "-dirty");
    QCOMPARE(revisions.value("qv_infrastructure"), first + "-dirty");

    // Build files deeper in the tree count as infrastructure too.
    tree.commit_all("third");
    QVERIFY(tree.write("tests/CMakeLists.txt", "2\n"));
    const QString fourth = tree.commit_all("fourth");
    revisions = run_revision_script(tree.root, header);
    QCOMPARE(revisions.value("qv_infrastructure"), fourth);
    QVERIFY(revisions.value("qv_toolkit") != fourth);
}

void tst_application_information::revision_script_outside_a_checkout()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An empty fallback would also match what a failed run returns, so it must be non-empty.
    const QString fallback = HORALTO_REVISION_FALLBACK;
    QVERIFY(!fallback.isEmpty());

    // A plain folder, as unpacked from a source archive.
    const scratch_tree plain(dir.path() + "/plain");
    QVERIFY(plain.write("app/main.cpp", "1\n"));
    auto revisions = run_revision_script(plain.root, dir.path() + "/plain.h");
    QCOMPARE(revisions.value("application"), fallback);
    QCOMPARE(revisions.value("qv_toolkit"), fallback);
    QCOMPARE(revisions.value("qv_infrastructure"), fallback);

    // Without git, only the plain-folder case can be checked.
    if (QString(HORALTO_GIT_COMMAND).endsWith("NOTFOUND"))
        return;
    // The same archive unpacked inside some other repository.
    const scratch_tree outer(dir.path() + "/outer");
    QVERIFY(outer.write("readme", "1\n"));
    QVERIFY(outer.git({"init", "-q"}));
    QVERIFY(!outer.commit_all("outer").isEmpty());
    const scratch_tree inner(outer.root + "/unpacked");
    QVERIFY(inner.write("app/main.cpp", "1\n"));
    // The unpacked folder must get the fallback, not the hash of the repository that encloses it.
    revisions = run_revision_script(inner.root, dir.path() + "/inner.h");
    QCOMPARE(revisions.value("application"), fallback);
    QCOMPARE(revisions.value("qv_toolkit"), fallback);
}

void tst_application_information::build_time_follows_the_revisions()
{
    // A build that wrote new revisions stamped a new time as well, so the
    // report never shows a new revision beside the time of an older build.
    const QFileInfo revisions(QString(HORALTO_GENERATED_PATH) + "/component_revisions.h");
    QVERIFY(revisions.exists());
    // The comparison is in whole seconds, the same unit as BUILD_TIME_T.
    const qint64 written = revisions.lastModified().toSecsSinceEpoch();
    bool number = false;
    const qint64 stamped = build_time_values().value("BUILD_TIME_T").toLongLong(&number);
    QVERIFY(number);
    QVERIFY2(stamped >= written, qPrintable(QString("stamped %1, revisions written %2").arg(stamped).arg(written)));
}

void tst_application_information::build_time_follows_the_compiler_and_flags_data()
{
    // stamped_again says whether the second build must replace the first epoch with the second.
    QTest::addColumn<QStringList>("change"); // cache entries of the second configure
    QTest::addColumn<bool>("stamped_again");

    QTest::newRow("nothing changed") << QStringList() << false;
    QTest::newRow("compile flags") << QStringList{"-DCMAKE_CXX_FLAGS=-O1"} << true;
    QTest::newRow("build type") << QStringList{"-DCMAKE_BUILD_TYPE=Debug"} << true;
    QTest::newRow("compile options") << QStringList{"-DPROBE_OPTIONS=-fno-inline"} << true;
    QTest::newRow("link-time optimisation") << QStringList{"-DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON"} << true;
    QTest::newRow("linker flags") << QStringList{"-DCMAKE_SHARED_LINKER_FLAGS=-Wl,-O1"} << true;
    const QStringList compilers = two_compilers();
    // This row exists only when two different compiler paths were found.
    if (compilers.size() == 2)
        QTest::newRow("another compiler") << QStringList{"-DCMAKE_CXX_COMPILER=" + compilers[1]} << true;
}

void tst_application_information::build_time_follows_the_compiler_and_flags()
{
    QFETCH(QStringList, change);
    QFETCH(bool, stamped_again);

    const QStringList compilers = two_compilers();
    if (compilers.isEmpty())
        QSKIP("no C++ compiler found");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString build = dir.filePath("build");
    // Another compiler starts a new cache, which keeps no other entry: the
    // first configure sets none but the compiler, so that change is the
    // compiler's alone.
    const QStringList configure{"-S", QString(HORALTO_TEST_DATA_DIR) + "/build_time_probe", "-B", build,
                                "-DCMAKE_CXX_COMPILER=" + compilers[0]};
    // Two distinct epochs show which build wrote the header: 1000000000 means the stamp from the
    // first build was kept.
    const qint64 first = 1000000000;
    const qint64 second = 2000000000;
    QVERIFY(run_cmake(configure));
    // The epoch is passed to the build step, not to configure, so the stamp is written while
    // building.
    QVERIFY(run_cmake({"--build", build}, {{"SOURCE_DATE_EPOCH", QString::number(first)}}));
    const QString header = build + "/build_time.h";
    QCOMPARE(generated_values(header).value("BUILD_TIME_T"), QString::number(first));
    const QFileInfo library(build + "/libprobe.so");
    QVERIFY(library.exists());
    // The library's time is kept so that the row that changes nothing can show nothing was
    // relinked.
    const QDateTime linked = library.lastModified();

    QVERIFY(run_cmake(configure + change));
    QVERIFY(run_cmake({"--build", build}, {{"SOURCE_DATE_EPOCH", QString::number(second)}}));
    // The "compile flags" row, for instance, expects 2000000000, while "nothing changed" expects
    // 1000000000.
    QCOMPARE(generated_values(header).value("BUILD_TIME_T"), QString::number(stamped_again ? second : first));
    if (!stamped_again)
        QCOMPARE(QFileInfo(library.filePath()).lastModified(), linked); // nothing rebuilt
}

void tst_application_information::build_time_script_data()
{
    QTest::addColumn<qint64>("epoch");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("expected");

    // A one-digit day is padded with a blank, as __DATE__ pads it: "Jul  9".
    QTest::newRow("one-digit day") << qint64(1752063911) << "UTC" << "Jul  9 2025 12:25:11";
    QTest::newRow("two-digit day") << qint64(1735689599) << "UTC" << "Dec 31 2024 23:59:59";
    // Berlin is one hour ahead of UTC in winter, so the last second of 2024 in UTC becomes
    // 00:59:59 on 1 January 2025.
    QTest::newRow("local time, into the next year") << qint64(1735689599) << "Europe/Berlin"
                                                    << "Jan  1 2025 00:59:59";
}

void tst_application_information::build_time_script()
{
    QFETCH(qint64, epoch);
    QFETCH(QString, zone);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString header = dir.filePath("build_time.h");
    QVERIFY(run_build_time_script(header, epoch, zone));
    const QMap<QString, QString> values = generated_values(header);
    // BUILD_TIME is in local time in the __DATE__ __TIME__ form, while BUILD_TIME_T keeps the
    // epoch unchanged.
    QCOMPARE(values.value("BUILD_TIME"), expected);
    QCOMPARE(values.value("BUILD_TIME_T"), QString::number(epoch));
}

void tst_application_information::shortcut_from_another_window()
{
    QWidget main_window;
    main_window.setWindowTitle("main");
    QMap<QString, QString> extra{{"key", "value"}};
    // The shortcut belongs to main_window, but it must also work while another window is active.
    qv::install_application_information(&main_window, extra);
    extra.insert("later", "not shown"); // the shortcut holds its own copy
    main_window.show();

    QWidget log_window;
    log_window.setWindowTitle("log");
    log_window.show();

    // Twice: each press builds and shows a box of its own.
    for (int press = 0; press < 2; ++press) {
        // The offscreen platform activates no window after a box closes.
        log_window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&log_window));
        QCOMPARE(QApplication::activeWindow(), &log_window);
        // The answerer is registered before the key press, so it is in place when the box appears.
        auto seen = answer_next_report();
        QTest::keyClick(log_window.windowHandle(), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
        // The box appears through the event loop, so this polls for up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(seen->shown, 10000);
        // The box is parented to the main window even though the key was pressed in the log
        // window.
        QCOMPARE(seen->parent.data(), &main_window);
        QCOMPARE(seen->title, QString("Application Information"));
        QCOMPARE(seen->buttons, 1);
        QCOMPARE(seen->text, qv::application_information_text({{"key", "value"}}));
        // The extra lines come after the component lines and a blank line.
        QVERIFY(seen->text.endsWith(component_lines() + "\nkey:\t\tvalue\n"));
    }
}

void tst_application_information::shortcut_goes_with_its_window()
{
    auto* main_window = new QWidget;
    qv::install_application_information(main_window, {});
    main_window->show();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Deleting the window must take its shortcut with it, so the press below must show nothing.
    delete main_window;

    // Shortcuts are matched on the way in from the window system, so the
    // keys go to the window, not straight to the widget.
    auto seen = answer_next_report();
    QTest::keyClick(other.windowHandle(), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    // The 200 ms wait gives a box time to appear if the shortcut had wrongly survived.
    QTest::qWait(200);
    // stop releases the waiting answerer, so it cannot catch a box from a later test.
    seen->stop = true;
    QVERIFY(!seen->shown);
}

QTEST_MAIN(tst_application_information)
#include "tst_application_information.moc"
