// Tag operations against the real ExifTool, on images the test makes.

#include "qv/exiftool.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The argument that makes main run lock_then_die instead of the tests; the crash case passes it to
// a second run of this same executable.
const char* const lock_then_die_mode = "--lock-then-die";

// Makes a folder unwritable for this process, even when it runs as root
// (where only the immutable flag stops a write), and gives it back however
// the case ends. Returning, failing or skipping runs the destructor. A crash,
// or the kill at a time-out, runs nothing here: for those a helper started
// apart from this process (so a kill of its process tree misses it) waits on
// a pipe whose only writer is this process, and gives the folder back once
// that end closes, which the system does when this process dies. Left
// immutable, the folder could be deleted by nobody until someone knew to
// clear the flag.
class read_only_folder
{
public:
    // Works in a set order: build the undo command, open the pipe, start the helper, and only then
    // lock. If the pipe or the helper cannot be made, it returns early with locked still false, so
    // the folder is never locked without something able to give it back.
    explicit read_only_folder(const QString& folder) : folder(folder)
    {
        const bool root = geteuid() == 0;
        // Root ignores mode bits, so root clears the immutable flag and others restore the owner's
        // write bit. "--" keeps a folder name beginning with a hyphen from being read as an
        // option. The destructor and the helper run this same command.
        undo = root ? QStringList{QStringLiteral("chattr"), QStringLiteral("-i"), QStringLiteral("--"), folder}
                    : QStringList{QStringLiteral("chmod"), QStringLiteral("u+w"), QStringLiteral("--"), folder};
        int ends[2];
        // Both ends start close-on-exec, so no later child such as exiftool or chattr inherits the
        // writer. A child holding the writer would keep the pipe open after this process dies and
        // delay the helper.
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;
        writer = ends[1];
        // Only the helper may keep the reading end across its start.
        ::fcntl(ends[0], F_SETFD, 0);
        // The perl helper reopens that descriptor and reads until sysread returns 0, which happens
        // once every writer is closed. It then drops its output streams and execs the undo command
        // left in @ARGV after shift removes the number. startDetached puts it outside this
        // process's tree.
        const bool helper = QProcess::startDetached(
            QStringLiteral("perl"),
            QStringList{QStringLiteral("-e"),
                        QStringLiteral("open(my $in, '<&=', shift) or exit 1; 1 while sysread($in, my $b, 1); "
                                       "close(STDOUT); close(STDERR); exec @ARGV"),
                        QString::number(ends[0])}
                + undo);
        ::close(ends[0]);
        // With no helper, nothing locks the folder; the destructor still closes the writer.
        if (!helper)
            return;
        // Success needs chattr to end within 10 s, exit normally and return 0.
        if (root) {
            QProcess chattr;
            chattr.start(QStringLiteral("chattr"), {QStringLiteral("+i"), folder});
            locked = chattr.waitForFinished(10000) && chattr.exitStatus() == QProcess::NormalExit
                     && chattr.exitCode() == 0;
        } else {
            // 0555 keeps read and search for everyone but removes write, so creating, renaming or
            // removing entries in the folder fails.
            locked = ::chmod(QFile::encodeName(folder).constData(), 0555) == 0;
        }
    }

    // QProcess::execute blocks until the undo finishes. Closing the writer afterwards ends the
    // helper's read, so the helper runs the same undo again on a folder already given back.
    ~read_only_folder()
    {
        if (locked)
            QProcess::execute(undo.first(), undo.mid(1));
        if (writer >= 0)
            ::close(writer);
    }

    read_only_folder(const read_only_folder&) = delete;
    read_only_folder& operator=(const read_only_folder&) = delete;

    // True only when the folder really was made unwritable; callers skip the case when it is
    // false.
    bool locked = false;

private:
    QString folder;
    QStringList undo;
    // -1 means no pipe was made, so the destructor has nothing to close.
    int writer = -1;
};

// The child of the crash case: locks the folder, says so, and dies the way
// a time-out kill ends a test, with nothing run on the way out.
int lock_then_die(const char* folder)
{
    // Exit code 2 tells the parent that locking failed, and the parent skips. The output is
    // flushed before the kill because SIGKILL throws away anything still buffered in stdio. Return
    // 3 is reached only if the kill itself fails.
    read_only_folder lock{QFile::decodeName(folder)};
    if (!lock.locked)
        return 2;
    std::fputs("locked\n", stdout);
    std::fflush(stdout);
    ::kill(::getpid(), SIGKILL);
    return 3;
}

// Whether this process may create a file in folder.
bool writable(const QString& folder)
{
    // Opening for writing creates the probe file, which fails in a read-only folder; on success
    // the probe is removed again so the folder's contents are unchanged.
    QFile probe(folder + QStringLiteral("/probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.remove();
    return true;
}

// Name, size and content hash of every file under a folder.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // Keys are full paths from the iterator, including hidden files, special files and files in
    // subfolders. A file that cannot be opened still gets an entry, marked "unreadable", so
    // comparing two snapshots catches any file created, removed or altered anywhere under the
    // folder.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        QByteArray digest = "unreadable";
        if (f.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
        files.insert(path, digest);
    }
    return files;
}

// Runs exiftool directly, not through qv::exiftool, to prepare a file. It succeeds only if the
// tool ends within 30 s, exits normally and returns 0.
bool run_exiftool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("exiftool"), arguments);
    return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

} // namespace

class tst_exiftool_tags_real : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // The working folder before initTestCase changed it; cleanupTestCase restores it.
    QString previous_cwd;

    // Makes a small solid-colour JPEG. It returns an empty string when saving fails, which is why
    // callers check isEmpty.
    QString make_jpeg(const QString& path)
    {
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 160));
        if (!image.save(path, "JPEG"))
            return QString();
        return path;
    }

    // Puts the same time into three date tags, each named with its group prefix.
    static exif_tag_map fix_tags(const QString& when)
    {
        exif_tag_map tags;
        tags.insert(QStringLiteral("ExifIFD:DateTimeOriginal"), when);
        tags.insert(QStringLiteral("ExifIFD:CreateDate"), when);
        tags.insert(QStringLiteral("IFD0:ModifyDate"), when);
        return tags;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void write_then_read_back();
    void write_verdicts_data();
    void write_verdicts();
    void write_fails_data();
    void write_fails();
    void read_only_folder_given_back_when_the_case_dies();
    void line_feed_in_name_reaches_no_file();
    void leading_hyphen_is_a_file();
    void non_ascii_name();
    void iptc_and_xmp_dates_both_reported();
};

void tst_exiftool_tags_real::initTestCase()
{
    QVERIFY(dir.isValid());
    previous_cwd = QDir::currentPath();
    // Relative names resolve here, so a leaking relative argument would hit
    // the test's own files, where the snapshots see it.
    QVERIFY(QDir::setCurrent(dir.path()));
}

// Stops qv::exiftool first, while the temporary folder it may have used is still current.
void tst_exiftool_tags_real::cleanupTestCase()
{
    qv::exiftool::shutdown(false);
    QDir::setCurrent(previous_cwd);
}

// Compares inode numbers from before and after the write. The same inode means the file was
// rewritten in place and not replaced by a new file renamed over it.
void tst_exiftool_tags_real::write_then_read_back()
{
    const QString file = make_jpeg(dir.filePath(QStringLiteral("round_trip.jpg")));
    QVERIFY(!file.isEmpty());
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);

    exif_tag_map tags = fix_tags(QStringLiteral("2021:02:03 04:05:06"));
    // A value full of '=' checks that the first '=' alone separates tag from value.
    tags.insert(QStringLiteral("XMP-dc:Description"), QStringLiteral("a=b==c"));
    tags.insert(QStringLiteral("IPTC:TimeCreated"), QStringLiteral("04:05:06+02:00"));
    QVERIFY(qv::exiftool::write_tags(file, tags));

    const exif_tag_map read = qv::exiftool::read_tags(file, true, false);
    for (auto it = tags.cbegin(); it != tags.cend(); ++it)
        QCOMPARE(read.value(it.key(), QStringLiteral("<missing>")), it.value());
    QCOMPARE(read.value(QStringLiteral("System:FileName")), QStringLiteral("round_trip.jpg"));

    // Written in place: same file, no backup copy beside it.
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    // "_original" is the suffix ExifTool gives its backup copies.
    QVERIFY(!QFileInfo::exists(file + QStringLiteral("_original")));

    // What a read gives can be written back as it is.
    exif_tag_map back;
    back.insert(QStringLiteral("XMP-dc:Description"), read.value(QStringLiteral("XMP-dc:Description")));
    back.insert(QStringLiteral("ExifIFD:DateTimeOriginal"), read.value(QStringLiteral("ExifIFD:DateTimeOriginal")));
    QVERIFY(qv::exiftool::write_tags(file, back));
    const exif_tag_map again = qv::exiftool::read_tags(file, true, false);
    QCOMPARE(again.value(QStringLiteral("XMP-dc:Description")), QStringLiteral("a=b==c"));

    // With false as the second argument, keys come back without their group prefix.
    const exif_tag_map bare = qv::exiftool::read_tags(file, false, false);
    QCOMPARE(bare.value(QStringLiteral("DateTimeOriginal")), QStringLiteral("2021:02:03 04:05:06"));
    QVERIFY(!bare.contains(QStringLiteral("ExifIFD:DateTimeOriginal")));
}

// done is what write_tags must return. file_changes says whether the file's content hash must
// differ afterwards.
void tst_exiftool_tags_real::write_verdicts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("done");
    QTest::addColumn<bool>("file_changes");

    QTest::newRow("date written") << QStringLiteral("ExifIFD:DateTimeOriginal") << QStringLiteral("2020:01:01 10:00:00")
                                  << true << true;
    // Removing a tag the file does not hold: "1 image files unchanged".
    QTest::newRow("unchanged") << QStringLiteral("IFD0:DateTimeOriginal") << QString() << true << false;
    // Every assignment rejected: only "Nothing to do." on standard error.
    QTest::newRow("invalid date") << QStringLiteral("ExifIFD:DateTimeOriginal") << QStringLiteral("not a date")
                                  << false << false;
    QTest::newRow("unknown tag") << QStringLiteral("NoSuchTagAtAll") << QStringLiteral("1") << false << false;
    // No assignment at all: ExifTool reads the file instead and reports no
    // update, so nothing was written and the write is not counted as done.
    QTest::newRow("empty map") << QString() << QString() << false << false;
}

void tst_exiftool_tags_real::write_verdicts()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, done);
    QFETCH(bool, file_changes);

    // The data tag goes into the name, so each row writes a fresh file, for example
    // "verdict_unknown tag.jpg".
    const QString file = make_jpeg(dir.filePath(QStringLiteral("verdict_%1.jpg").arg(QTest::currentDataTag())));
    QVERIFY(!file.isEmpty());
    const auto before = snapshot(dir.path());
    exif_tag_map tags;
    // An empty key leaves the map empty, which gives the "empty map" row.
    if (!key.isEmpty())
        tags.insert(key, value);
    // A failed write must log this warning. If the warning does not come, QTest fails the case.
    if (!done)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Failed to execute command on")));
    QCOMPARE(qv::exiftool::write_tags(file, tags), done);
    const auto after = snapshot(dir.path());
    // QMap::value gives an empty array for an absent path, so a file missing in either snapshot
    // also counts as a change.
    QCOMPARE(after.value(file) != before.value(file), file_changes);
    // All other files must match exactly: no backup and no leftover temporary file.
    auto others_before = before, others_after = after;
    others_before.remove(file);
    others_after.remove(file);
    QCOMPARE(others_after, others_before);
}

void tst_exiftool_tags_real::write_fails_data()
{
    QTest::addColumn<QString>("setup");
    QTest::newRow("missing file") << QStringLiteral("missing");
    QTest::newRow("not an image") << QStringLiteral("text");
    QTest::newRow("empty file") << QStringLiteral("empty");
    QTest::newRow("read-only folder") << QStringLiteral("read-only");
}

void tst_exiftool_tags_real::write_fails()
{
    QFETCH(QString, setup);

    // Each row gets its own folder, so the read-only lock touches only its own photo.
    const QString folder = dir.filePath(QStringLiteral("fails_") + setup);
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/photo.jpg");
    if (setup == QLatin1String("text")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is not a picture\n");
    } else if (setup == QLatin1String("empty")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The unique_ptr gives the folder back whenever the function returns, including at QSKIP or a
    // failing QVERIFY.
    std::unique_ptr<read_only_folder> lock;
    if (setup == QLatin1String("read-only")) {
        QVERIFY(!make_jpeg(file).isEmpty());
        lock = std::make_unique<read_only_folder>(folder);
        if (!lock->locked)
            QSKIP("cannot make a folder read-only here");
    }
    const auto before = snapshot(dir.path());

    // The pattern wants the escaped path and then ExifTool's summary. [\s\S]* matches across line
    // breaks, which "." would not.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "Failed to execute command on '%1': '[\\s\\S]*files weren't updated due to errors")
                                                              .arg(QRegularExpression::escape(file))));
    QVERIFY(!qv::exiftool::write_tags(file, fix_tags(QStringLiteral("2020:05:06 07:08:09"))));
    // The failed write must leave every file under the temporary folder as it was.
    QCOMPARE(snapshot(dir.path()), before);
}

// The child locks the folder and kills itself with nothing run on the way out. Exit code 2 means
// locking is impossible here. Otherwise it must have printed "locked" and crashed. The folder is
// then polled for up to 30 s, because the helper acts only after the child dies. Removing the
// folder shows it can be deleted again.
void tst_exiftool_tags_real::read_only_folder_given_back_when_the_case_dies()
{
    const QString folder = dir.filePath(QStringLiteral("locked_then_killed"));
    QVERIFY(QDir().mkpath(folder));
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(lock_then_die_mode), folder});
    QVERIFY(child.waitForFinished(60000));
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 2)
        QSKIP("cannot make a folder read-only here");
    QCOMPARE(child.readAllStandardOutput(), QByteArray("locked\n"));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QTRY_VERIFY_WITH_TIMEOUT(writable(folder), 30000);
    QVERIFY(QDir(folder).removeRecursively());
}

void tst_exiftool_tags_real::line_feed_in_name_reaches_no_file()
{
    // Sent as lines, this path would turn the command into a write of
    // victim.jpg: "<folder>/x.jpg", "-Artist=pwned", "<folder>/victim.jpg".
    const QString folder = dir.filePath(QStringLiteral("line_feed"));
    // The folder is absolute, so the name below holds slashes after the line feeds.
    const QString victim = folder + QStringLiteral("/victim.jpg");
    const QString evil = folder + QStringLiteral("/x.jpg\n-Artist=pwned\n") + victim;
    // The parent of evil is a chain of folders; its first folder's name is "x.jpg", a line feed,
    // "-Artist=pwned" and another line feed. mkpath creates that chain and the line_feed folder
    // itself.
    QVERIFY(QDir().mkpath(QFileInfo(evil).path()));
    QVERIFY(!make_jpeg(victim).isEmpty());
    QVERIFY(!make_jpeg(evil).isEmpty());
    const auto before = snapshot(dir.path());

    // The warning prints each line feed as backslash and n. escape makes those characters, and the
    // path's dots, match literally.
    const QString shown = folder + QStringLiteral("/x.jpg\\n-Artist=pwned\\n") + victim;
    const QRegularExpression warning(QStringLiteral("Not sending file '%1'").arg(QRegularExpression::escape(shown)));
    QTest::ignoreMessage(QtWarningMsg, warning);
    // Both a read and a write of the odd name are refused, and each logs the warning once.
    QCOMPARE(qv::exiftool::read_tags(evil, true, false), exif_tag_map());
    QTest::ignoreMessage(QtWarningMsg, warning);
    QVERIFY(!qv::exiftool::write_tags(evil, fix_tags(QStringLiteral("2020:05:06 07:08:09"))));

    QCOMPARE(snapshot(dir.path()), before);
    // The victim must not have gained an Artist tag.
    QVERIFY(!qv::exiftool::read_tags(victim, true, false).contains(QStringLiteral("IFD0:Artist")));
}

void tst_exiftool_tags_real::leading_hyphen_is_a_file()
{
    // "-ver" as an argument would print ExifTool's version instead.
    const QString folder = dir.filePath(QStringLiteral("hyphen"));
    QVERIFY(QDir().mkpath(folder));
    // Switches to the new folder so the relative name "-ver" resolves to the file made there.
    QVERIFY(QDir::setCurrent(folder));
    QVERIFY(!make_jpeg(folder + QStringLiteral("/-ver")).isEmpty());
    QVERIFY(!make_jpeg(folder + QStringLiteral("/other.jpg")).isEmpty());
    const auto before = snapshot(dir.path());

    const exif_tag_map read = qv::exiftool::read_tags(QStringLiteral("-ver"), true, false);
    QCOMPARE(read.value(QStringLiteral("System:FileName")), QStringLiteral("-ver"));
    QVERIFY(qv::exiftool::write_tags(QStringLiteral("-ver"), fix_tags(QStringLiteral("2019:09:09 09:09:09"))));
    QCOMPARE(qv::exiftool::read_tags(QStringLiteral("-ver"), true, false).value(QStringLiteral("ExifIFD:CreateDate")),
             QStringLiteral("2019:09:09 09:09:09"));

    const auto after = snapshot(dir.path());
    const QString target = folder + QStringLiteral("/-ver");
    // Only the "-ver" file may change; every other file must match its earlier snapshot.
    QVERIFY(after.value(target) != before.value(target));
    auto others_before = before, others_after = after;
    others_before.remove(target);
    others_after.remove(target);
    QCOMPARE(others_after, others_before);
    // Restores the working folder set in initTestCase.
    QVERIFY(QDir::setCurrent(dir.path()));
}

void tst_exiftool_tags_real::non_ascii_name()
{
    // Accented Latin letters, a space and Japanese characters check that the name reaches ExifTool
    // and comes back whole.
    const QString file = make_jpeg(dir.filePath(QStringLiteral("Fotó Grüße 日本 ñ.jpg")));
    QVERIFY(!file.isEmpty());
    const auto before = snapshot(dir.path());

    QVERIFY(qv::exiftool::write_tags(file, fix_tags(QStringLiteral("2018:08:08 08:08:08"))));
    const exif_tag_map read = qv::exiftool::read_tags(file, true, false);
    QCOMPARE(read.value(QStringLiteral("System:FileName")), QStringLiteral("Fotó Grüße 日本 ñ.jpg"));
    QCOMPARE(read.value(QStringLiteral("ExifIFD:DateTimeOriginal")), QStringLiteral("2018:08:08 08:08:08"));

    auto others_before = before, others_after = snapshot(dir.path());
    others_before.remove(file);
    others_after.remove(file);
    QCOMPARE(others_after, others_before);
}

void tst_exiftool_tags_real::iptc_and_xmp_dates_both_reported()
{
    const QString file = make_jpeg(dir.filePath(QStringLiteral("both_dates.jpg")));
    QVERIFY(!file.isEmpty());
    // -overwrite_original stops ExifTool from leaving a backup. Four groups get four different
    // dates, so a read that kept one value per bare tag name would fail at least one comparison
    // below.
    QVERIFY(run_exiftool({QStringLiteral("-overwrite_original"), QStringLiteral("-IPTC:DateCreated=2020:01:02"),
                          QStringLiteral("-XMP-photoshop:DateCreated=2021:03:04 05:06:07"),
                          QStringLiteral("-IFD0:DateTimeOriginal=2017:01:01 00:00:00"),
                          QStringLiteral("-ExifIFD:DateTimeOriginal=2016:01:01 00:00:00"), file}));

    const exif_tag_map read = qv::exiftool::read_tags(file, true, false);
    QCOMPARE(read.value(QStringLiteral("IPTC:DateCreated")), QStringLiteral("2020:01:02"));
    QCOMPARE(read.value(QStringLiteral("XMP-photoshop:DateCreated")), QStringLiteral("2021:03:04 05:06:07"));
    QCOMPARE(read.value(QStringLiteral("IFD0:DateTimeOriginal")), QStringLiteral("2017:01:01 00:00:00"));
    QCOMPARE(read.value(QStringLiteral("ExifIFD:DateTimeOriginal")), QStringLiteral("2016:01:01 00:00:00"));
}

int main(int argc, char** argv)
{
    // The child mode is checked before QCoreApplication exists, so the child runs no test
    // machinery; it needs exactly the mode argument and a folder.
    if (argc == 3 && std::strcmp(argv[1], lock_then_die_mode) == 0)
        return lock_then_die(argv[2]);
    QCoreApplication app(argc, argv);
    tst_exiftool_tags_real test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_exiftool_tags_real.moc"
