// Command texts, the parse of answers and the write verdict, against a fake
// ExifTool that records the bytes it receives and answers what the test
// puts beside the file.

#include "qv/exiftool.h"
#include "qv/exiftool_seam.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <malloc.h>

namespace {

// Bytes the process has taken from the heap, large blocks of their own
// included.
double heap_mb()
{
    // mallinfo2 reports `uordblks` as bytes in use from the heap arenas and `hblkhd` as bytes in
    // separately mapped blocks. Dividing by 1e6 means a result of 2.5 stands for 2,500,000 bytes;
    // only the difference between two calls is used.
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1e6;
}

} // namespace

// `kind` selects which call the commands and split-argument tests make. `dir` holds the command
// log, the reply files and the working folder.
class tst_exiftool_commands : public QObject
{
    Q_OBJECT

    enum kind { read_groups, read_plain, read_specific, write };

    QTemporaryDir dir;
    QString log_path;
    QString previous_cwd;
    // Numbers the reply files answer_0.jpg, answer_1.jpg and so on, so no reply overwrites an
    // earlier one, even when the same text is used twice.
    int replies = 0;

    // One logged line per command received by the fake. A missing log means no command has arrived
    // yet and gives an empty list, so a count of 0. SkipEmptyParts drops the empty piece after the
    // final newline.
    QStringList logged_commands() const
    {
        QFile log(log_path);
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QByteArray last_command() const
    {
        const QStringList commands = logged_commands();
        return commands.isEmpty() ? QByteArray("<none>") : QByteArray::fromHex(commands.last().toLatin1());
    }

    // A file path whose answer from the fake is `reply`.
    QString file_answering(const QByteArray& reply)
    {
        // The reply goes into a sibling file named after the path plus ".reply". The image file
        // itself is never created. A short write stops the whole run.
        const QString path = dir.filePath(QStringLiteral("answer_%1.jpg").arg(replies++));
        QFile f(path + QStringLiteral(".reply"));
        if (!f.open(QIODevice::WriteOnly) || f.write(reply) != reply.size())
            qFatal("cannot write reply file");
        return path;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void commands_data();
    void commands();
    void parse_data();
    void parse();
    void verbose_read_logs_the_map();
    void answers_are_released_during_a_long_load();
    void write_verdict_data();
    void write_verdict();
    void write_without_answer_has_unknown_outcome();
    void split_arguments_never_sent_data();
    void split_arguments_never_sent();
    void software_tags();
    void filter_tags_data();
    void filter_tags();
};

// FAKE_TAGS_LOG is set before any command starts the process, since a child process takes the
// environment it is started with. The organization and application names feed the text expected in
// software_tags. The working folder becomes the test folder, so relative paths resolve there and
// "folder" exists for the split-argument rows.
void tst_exiftool_commands::initTestCase()
{
    QVERIFY(dir.isValid());
    log_path = dir.filePath(QStringLiteral("commands.log"));
    qputenv("FAKE_TAGS_LOG", QFile::encodeName(log_path));
    qv::exiftool_seam::set_program(QStringLiteral(FAKE_TAGS_EXIFTOOL));
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Horalto"));
    previous_cwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder")));
}

void tst_exiftool_commands::cleanupTestCase()
{
    // The process is shut down before the seam is reset, and the old working folder is restored
    // last.
    qv::exiftool::shutdown(false);
    qv::exiftool_seam::reset();
    QDir::setCurrent(previous_cwd);
}

void tst_exiftool_commands::commands_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<exif_tag_map>("map");
    QTest::addColumn<QByteArray>("expected");

    // `here` is the working folder with a trailing slash; it is the prefix that relative paths are
    // expected to gain.
    const QString abs = dir.filePath(QStringLiteral("photo.jpg"));
    const QByteArray a = abs.toUtf8();
    const QByteArray here = dir.path().toUtf8() + '/';

    // Expected bytes are whole commands, one argument per line and each ending in a newline. A
    // grouped read adds "-G1" before the path.
    QTest::newRow("read with groups") << int(read_groups) << abs << QStringList() << exif_tag_map()
                                      << QByteArray("-G1\n" + a + "\n");
    QTest::newRow("read without groups") << int(read_plain) << abs << QStringList() << exif_tag_map()
                                         << QByteArray("" + a + "\n");
    QTest::newRow("read specific tags")
        << int(read_specific) << abs << QStringList{QStringLiteral("DateTimeOriginal"), QStringLiteral("IPTC:TimeCreated")}
        << exif_tag_map() << QByteArray("-DateTimeOriginal\n-IPTC:TimeCreated\n" + a + "\n");

    exif_tag_map three;
    // Inserted out of order on purpose: the command lists them in key order.
    three.insert(QStringLiteral("XMP-photoshop:DateCreated"), QStringLiteral("2021:02:03 04:05:06"));
    three.insert(QStringLiteral("IPTC:TimeCreated"), QStringLiteral("04:05:06+02:00"));
    three.insert(QStringLiteral("ExifIFD:DateTimeOriginal"), QStringLiteral("2021:02:03 04:05:06"));
    // Assignments go out in the map's key order, not insertion order: ExifIFD, then IPTC, then
    // XMP-photoshop.
    QTest::newRow("write in key order")
        << int(write) << abs << QStringList() << three
        << QByteArray("\n" + a + "\n-overwrite_original_in_place\n-m\n"
                      "-ExifIFD:DateTimeOriginal=2021:02:03 04:05:06\n"
                      "-IPTC:TimeCreated=04:05:06+02:00\n"
                      "-XMP-photoshop:DateCreated=2021:02:03 04:05:06\n");
    // Even with no assignment, a write still sends the empty first line, the path and both
    // options.
    QTest::newRow("write of an empty map") << int(write) << abs << QStringList() << exif_tag_map()
                                           << QByteArray("\n" + a + "\n-overwrite_original_in_place\n-m\n");

    exif_tag_map odd;
    odd.insert(QStringLiteral("IPTC:DateCreated"), QString());
    odd.insert(QStringLiteral("XMP-dc:Description"), QStringLiteral("100% %1 %2 a=b"));
    // Values go out verbatim: "%1" is not substituted, a second "=" is not escaped, and an empty
    // value still sends "-IPTC:DateCreated=".
    QTest::newRow("write keeps percent, equals and empty values")
        << int(write) << abs << QStringList() << odd
        << QByteArray("\n" + a + "\n-overwrite_original_in_place\n-m\n-IPTC:DateCreated=\n"
                      "-XMP-dc:Description=100% %1 %2 a=b\n");

    // ExifTool takes one space after the "=" away.
    QTest::newRow("write of a value beginning with spaces")
        << int(write) << abs << QStringList() << exif_tag_map{{"ExifIFD:CreateDate#", "    :  :     :  :"}}
        << QByteArray("\n" + a + "\n-overwrite_original_in_place\n-m\n-ExifIFD:CreateDate#=     :  :     :  :\n");

    // A relative path is made absolute against the working folder. This is also what keeps "-ver"
    // and "-if" from starting with a hyphen in the rows below.
    QTest::newRow("relative path goes out absolute")
        << int(read_groups) << QStringLiteral("photo.jpg") << QStringList() << exif_tag_map()
        << QByteArray("-G1\n" + here + "photo.jpg\n");
    QTest::newRow("leading hyphen is no option")
        << int(read_plain) << QStringLiteral("-ver") << QStringList() << exif_tag_map()
        << QByteArray("" + here + "-ver\n");
    QTest::newRow("leading hyphen in a write")
        << int(write) << QStringLiteral("-if") << QStringList() << exif_tag_map()
        << QByteArray("\n" + here + "-if\n-overwrite_original_in_place\n-m\n");
    // Leading spaces of a relative name are kept after the folder prefix.
    QTest::newRow("relative path with leading spaces")
        << int(read_plain) << QStringLiteral("  spaced.jpg") << QStringList() << exif_tag_map()
        << QByteArray("" + here + "  spaced.jpg\n");

    const QString unicode = dir.filePath(QStringLiteral("Fotó Grüße 日本.jpg"));
    // The path is sent as its UTF-8 bytes.
    QTest::newRow("non-ASCII path in UTF-8") << int(read_groups) << unicode << QStringList() << exif_tag_map()
                                             << QByteArray("-G1\n" + unicode.toUtf8() + "\n");
}

// Comparing the log size before and after proves that exactly one command went out. The write is
// expected to fail with a warning; only the bytes it sent are checked here.
void tst_exiftool_commands::commands()
{
    QFETCH(int, operation);
    QFETCH(QString, file);
    QFETCH(QStringList, tags);
    QFETCH(exif_tag_map, map);
    QFETCH(QByteArray, expected);

    const int before = logged_commands().size();
    switch (operation) {
    case read_groups: qv::exiftool::read_tags(file, true, false); break;
    case read_plain: qv::exiftool::read_tags(file, false, false); break;
    case read_specific: qv::exiftool::read_specific_tags(file, tags); break;
    case write:
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Failed to execute command on")));
        QVERIFY(!qv::exiftool::write_tags(file, map));
        break;
    }
    // Exactly one more logged command, so the check below sees the bytes of this row's call and
    // not an earlier one.
    QCOMPARE(logged_commands().size(), before + 1);
    QCOMPARE(last_command(), expected);
}

void tst_exiftool_commands::parse_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<exif_tag_map>("expected");
    // Keys that came more than once with different values.
    QTest::addColumn<QStringList>("doubled");
    // Keys that came more than once, each as "key count".
    QTest::addColumn<QStringList>("copies");

    // Builds a map from UTF-8 keys, keeping the last value given for a repeated key.
    const auto map = [](std::initializer_list<std::pair<const char*, QString>> entries) {
        exif_tag_map m;
        for (const auto& e : entries)
            m.insert(QString::fromUtf8(e.first), e.second);
        return m;
    };

    // A trailing carriage return is not part of the value.
    QTest::newRow("carriage return")
        << QByteArray("-ExifIFD:DateTimeOriginal=2019:05:04 13:12:11\r\n")
        << map({{"ExifIFD:DateTimeOriginal", QStringLiteral("2019:05:04 13:12:11")}}) << QStringList() << QStringList();
    QTest::newRow("empty value") << QByteArray("-IPTC:DateCreated=\n-IFD0:Make=Canon\n")
                                 << map({{"IPTC:DateCreated", QString()}, {"IFD0:Make", QStringLiteral("Canon")}})
                                 << QStringList() << QStringList();
    // Lines without "=" are dropped, including "-IFD0:Make" with no value.
    QTest::newRow("line without equals") << QByteArray("-IFD0:Make\nnot argument form\n-IFD0:Model=X100\n")
                                         << map({{"IFD0:Model", QStringLiteral("X100")}}) << QStringList() << QStringList();
    // The later value replaces the earlier one. The key is listed once in `differing`, and
    // `copies` counts 2.
    QTest::newRow("duplicate key, later wins") << QByteArray("-IFD0:Make=First\n-IFD0:Make=Second\n")
                                               << map({{"IFD0:Make", QStringLiteral("Second")}})
                                               << QStringList{"IFD0:Make"} << QStringList{"IFD0:Make 2"};
    // Repeats with the same value appear only in `copies`, not in `differing`.
    QTest::newRow("duplicate key, same value")
        << QByteArray("-IFD0:Make=Canon\n-ExifIFD:CreateDate=2019:05:04 13:12:11\n-IFD0:Make=Canon\n")
        << map({{"IFD0:Make", QStringLiteral("Canon")}, {"ExifIFD:CreateDate", QStringLiteral("2019:05:04 13:12:11")}})
        << QStringList() << QStringList{"IFD0:Make 2"};
    // Three values of "A:B" put it once in `differing` with a count of 3, beside "C:D" with 2.
    QTest::newRow("three values of two keys")
        << QByteArray("-A:B=1\n-C:D=x\n-A:B=2\n-C:D=y\n-A:B=3\n")
        << map({{"A:B", QStringLiteral("3")}, {"C:D", QStringLiteral("y")}}) << QStringList{"A:B", "C:D"} << (QStringList{"A:B 3", "C:D 2"});
    // The line is split at its first "=", and every later "=" stays in the value.
    QTest::newRow("value with equals") << QByteArray("-XMP-dc:Description=a=b==c=\n")
                                       << map({{"XMP-dc:Description", QStringLiteral("a=b==c=")}}) << QStringList() << QStringList();
    // A value is kept as printed: a blank date placeholder begins with
    // spaces of its own.
    QTest::newRow("blank lines and padding") << QByteArray("\n\n-  IFD0:Make  =  Canon  \n\n")
                                             << map({{"IFD0:Make", QStringLiteral("  Canon  ")}}) << QStringList() << QStringList();
    QTest::newRow("blank date placeholder")
        << QByteArray("-ExifIFD:CreateDate=    :  :     :  :\r\n")
        << map({{"ExifIFD:CreateDate", QStringLiteral("    :  :     :  :")}}) << QStringList() << QStringList();
    // The explicit size of 32 keeps the NUL and the bytes after it in the array. Parsing stops at
    // the NUL, so Model is never read.
    QTest::newRow("NUL ends the output") << QByteArray("-IFD0:Make=Canon\n\0-IFD0:Model=X\n", 32)
                                         << map({{"IFD0:Make", QStringLiteral("Canon")}}) << QStringList() << QStringList();
    QTest::newRow("UTF-8 value") << QByteArray("-XMP-dc:Title=Gr\xc3\xbc\xc3\x9f" "e \xe6\x97\xa5\n")
                                 << map({{"XMP-dc:Title", QStringLiteral("Grüße 日")}}) << QStringList() << QStringList();
    // A line starting with "=" yields an empty key.
    QTest::newRow("line starting with equals")
        << QByteArray("=x=y\n-IFD0:Make=Canon\n")
        << map({{"", QStringLiteral("x=y")}, {"IFD0:Make", QStringLiteral("Canon")}}) << QStringList() << QStringList();
    // A byte that starts or continues no UTF-8 sequence is kept as
    // ExifTool's escape of it, which a write turns back into the byte; a
    // real U+FFFD stays one.
    QTest::newRow("Latin-1 byte") << QByteArray("-ExifIFD:CreateDate=2019:05:01 14:30:0\xe9\n")
                                  << map({{"ExifIFD:CreateDate", QStringLiteral("2019:05:01 14:30:0\\xe9")}})
                                  << QStringList() << QStringList();
    // The expected text shows, byte by byte, which bytes decode and which are escaped one at a
    // time as "\x" plus two hex digits.
    QTest::newRow("broken sequences")
        << QByteArray("-XMP-dc:Title=\xc3(\xed\xa0\x80|\xf4\x90\x80\x80|\xc0\xaf|\xef\xbf\xbd\xe2\x82\n")
        << map({{"XMP-dc:Title",
                 QStringLiteral("\\xc3(\\xed\\xa0\\x80|\\xf4\\x90\\x80\\x80|\\xc0\\xaf|\uFFFD\\xe2\\x82")}})
        << QStringList() << QStringList();
    // A byte-order mark is text of the value, wherever it stands.
    QTest::newRow("byte-order mark after a Latin-1 byte")
        << QByteArray("-XMP-dc:Title=a\xe9\xef\xbb\xbfX\n")
        << map({{"XMP-dc:Title", QStringLiteral("a\\xe9\uFEFFX")}}) << QStringList() << QStringList();
    QTest::newRow("byte-order mark in valid UTF-8")
        << QByteArray("-XMP-dc:Title=\xef\xbb\xbfX\n")
        << map({{"XMP-dc:Title", QStringLiteral("\uFEFFX")}}) << QStringList() << QStringList();
    // An empty answer gives an empty map.
    QTest::newRow("nothing") << QByteArray() << exif_tag_map() << QStringList() << QStringList();
}

// The same answer is parsed through three entry points, each with a fresh reply file. This shows
// that tracking repeats does not change the map, and that a specific read parses answers the same
// way.
void tst_exiftool_commands::parse()
{
    QFETCH(QByteArray, reply);
    QFETCH(exif_tag_map, expected);
    QFETCH(QStringList, doubled);
    QFETCH(QStringList, copies);
    qv::exif_repeats seen;
    // `seen` is filled only when its address is passed; the later calls pass none.
    QCOMPARE(qv::exiftool::read_tags(file_answering(reply), true, false, &seen), expected);
    QCOMPARE(seen.differing, doubled);
    QStringList counted;
    for (auto it = seen.copies.cbegin(); it != seen.copies.cend(); ++it)
        counted << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    QCOMPARE(counted, copies);
    QCOMPARE(qv::exiftool::read_tags(file_answering(reply), true, false), expected);
    QCOMPARE(qv::exiftool::read_specific_tags(file_answering(reply), {QStringLiteral("Make")}), expected);
}

// The debug line is the quoted path followed by the map's debug form. The pattern is anchored at
// both ends, so any extra text fails the match.
void tst_exiftool_commands::verbose_read_logs_the_map()
{
    const QString file = file_answering("-IFD0:Make=Canon\n");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^\"%1\" QMap\\(\\(\"IFD0:Make\", \"Canon\"\\)\\)$")
                                                            .arg(QRegularExpression::escape(file))));
    QCOMPARE(qv::exiftool::read_tags(file, true, true).value(QStringLiteral("IFD0:Make")), QStringLiteral("Canon"));
}

void tst_exiftool_commands::answers_are_released_during_a_long_load()
{
    // A load reads file after file without returning to the event loop.
    // Each request holds its whole answer; were the requests only released
    // once the loop runs again, a long load would hold every answer at once.
    QByteArray big;
    // About one megabyte of answer whose keys are all distinct, so the map size equals the line
    // count checked below.
    for (int i = 0; big.size() < 1000000; ++i)
        big += "-Canon:Setting" + QByteArray::number(i) + "=a value of a typical length\n";
    const QString file = file_answering(big);
    QCOMPARE(qv::exiftool::read_tags(file, true, false).size(), big.count('\n'));

    // Thirty rounds, each reading about 1 MB of answer. If the answers were held until the event
    // loop ran, the heap would grow by tens of megabytes, well above the 10 MB allowed.
    const double before = heap_mb();
    for (int i = 0; i < 30; ++i) {
        qv::exiftool::read_tags(file, true, false);
        QVERIFY(qv::exiftool::write_tags(file_answering("    1 image files updated\n"), {{"IFD0:Make", "X"}}));
    }
    const double grown_mb = heap_mb() - before;
    QVERIFY2(grown_mb < 10, qPrintable(QStringLiteral("%1 MB still held").arg(grown_mb)));
}

void tst_exiftool_commands::write_verdict_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("done");

    // The verdict is true only when the summary counts an updated or unchanged file and has no
    // errors line.
    QTest::newRow("updated") << QByteArray("    1 image files updated\n") << true;
    QTest::newRow("unchanged") << QByteArray("    0 image files updated\n    1 image files unchanged\n") << true;
    QTest::newRow("errors") << QByteArray("    0 image files updated\n    1 files weren't updated due to errors\n")
                            << false;
    QTest::newRow("updated but errors")
        << QByteArray("    1 image files updated\n    1 files weren't updated due to errors\n") << false;
    // Every assignment rejected: ExifTool says "Nothing to do." on standard
    // error and nothing at all on standard output.
    QTest::newRow("nothing to do") << QByteArray() << false;
    // Zero updated with no "unchanged" line counts as not written.
    QTest::newRow("zero updated") << QByteArray("    0 image files updated\n") << false;
    // Tag output in place of a summary is not taken as success.
    QTest::newRow("tags instead of a summary") << QByteArray("-FileName=x.jpg\n-ImageWidth=8\n") << false;
}

void tst_exiftool_commands::write_verdict()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, done);

    exif_tag_map tags;
    tags.insert(QStringLiteral("ExifIFD:DateTimeOriginal"), QStringLiteral("2020:01:01 00:00:00"));
    const QString file = file_answering(reply);
    // The failure warning is matched whole: the function signature, the file and the reply text,
    // with both escaped for the pattern.
    if (!done)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^static bool qv::exiftool::write_tags\\(const QString&, "
                                                               "const exif_tag_map&\\): Failed to execute command on "
                                                               "'%1': '%2'\\.$")
                                                    .arg(QRegularExpression::escape(file),
                                                         QRegularExpression::escape(QString::fromUtf8(reply)))));
    QCOMPARE(qv::exiftool::write_tags(file, tags), done);
    if (!done)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Failed to execute command on")));
    // write_tags_outcome reads the same reply and maps true and false to written and not_written;
    // its warning is matched loosely.
    QCOMPARE(qv::exiftool::write_tags_outcome(file, tags),
             done ? qv::exif_write_outcome::written : qv::exif_write_outcome::not_written);
}

void tst_exiftool_commands::write_without_answer_has_unknown_outcome()
{
    // ExifTool ends in the middle of the write: it may have written the file.
    const QString file = file_answering("<exit>");
    // "<exit>" makes the fake end in the middle of the command, so the warning and the unknown
    // outcome are expected.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Giving up write task")));
    QCOMPARE(qv::exiftool::write_tags_outcome(file, {{QStringLiteral("IFD0:Make"), QStringLiteral("X")}}),
             qv::exif_write_outcome::unknown);
    // The next command gets a fresh process and its own verdict.
    QVERIFY(qv::exiftool::write_tags(file_answering("    1 image files updated\n"), {{"IFD0:Make", "X"}}));
}

void tst_exiftool_commands::split_arguments_never_sent_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("escaped");

    const QString ok_file = dir.filePath(QStringLiteral("photo.jpg"));
    // Split at its line feeds, this path would become separate arguments: an assignment line and,
    // last, a real file path.
    const QString lf_file = dir.filePath(QStringLiteral("x.jpg\n-Artist=pwned\n")) + ok_file;
    // `escaped` is how the refusal warning prints the value: line feed as "\n", carriage return as
    // "\r" and NUL as "\0".
    const QString lf_escaped = dir.filePath(QStringLiteral("x.jpg\\n-Artist=pwned\\n")) + ok_file;
    const QString ok_tag = QStringLiteral("ExifIFD:DateTimeOriginal");
    const QString ok_value = QStringLiteral("2020:01:01 00:00:00");
    const QString nul(QChar(0));

    QTest::newRow("read, line feed in path") << int(read_groups) << lf_file << QString() << QString() << lf_escaped;
    QTest::newRow("read, carriage return in path")
        << int(read_plain) << ok_file + QStringLiteral("\r") << QString() << QString() << ok_file + QStringLiteral("\\r");
    QTest::newRow("read, NUL in path") << int(read_groups) << ok_file + nul + QStringLiteral("x") << QString()
                                       << QString() << ok_file + QStringLiteral("\\0x");
    QTest::newRow("specific, line feed in tag")
        << int(read_specific) << ok_file << QStringLiteral("Make\n-if\n1") << QString() << QStringLiteral("Make\\n-if\\n1");
    QTest::newRow("write, line feed in path") << int(write) << lf_file << ok_tag << ok_value << lf_escaped;
    QTest::newRow("write, line feed in key") << int(write) << ok_file << QStringLiteral("Artist\n-o\n/tmp/x")
                                             << ok_value << QStringLiteral("Artist\\n-o\\n/tmp/x");
    QTest::newRow("write, carriage return in value") << int(write) << ok_file << ok_tag
                                                     << ok_value + QStringLiteral("\r") << ok_value + QStringLiteral("\\r");
    QTest::newRow("write, NUL in value") << int(write) << ok_file << ok_tag << ok_value + nul
                                         << ok_value + QStringLiteral("\\0");
    // An empty `escaped` selects the other warning, about a command without a file.
    QTest::newRow("write, empty path") << int(write) << QString() << ok_tag << ok_value << QString();

    // ExifTool would act on every file of a folder.
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QTest::newRow("read, folder") << int(read_groups) << folder << QString() << QString() << folder;
    QTest::newRow("specific, folder") << int(read_specific) << folder + QStringLiteral("/") << QStringLiteral("Make")
                                      << QString() << folder + QStringLiteral("/");
    QTest::newRow("write, folder") << int(write) << folder << ok_tag << ok_value << folder;
    // Relative to the working folder, which is the test's folder.
    QTest::newRow("write, relative folder") << int(write) << QStringLiteral("folder") << ok_tag << ok_value
                                            << QStringLiteral("folder");
    // "folder" and "." resolve against the working folder set in initTestCase, and both name a
    // folder there.
    QTest::newRow("write, working folder") << int(write) << QStringLiteral(".") << ok_tag << ok_value
                                           << QStringLiteral(".");
}

void tst_exiftool_commands::split_arguments_never_sent()
{
    QFETCH(int, operation);
    QFETCH(QString, file);
    QFETCH(QString, tag);
    QFETCH(QString, value);
    QFETCH(QString, escaped);

    // Start the process first, so that "nothing sent" is measured against a
    // running ExifTool.
    qv::exiftool::read_tags(file_answering("-IFD0:Make=Canon\n"), true, false);
    // Baseline taken after the warm-up read, so that read's own command is not counted.
    const int before = logged_commands().size();

    // The expected warning is chosen by `escaped`: the "without a file" text when it is empty,
    // otherwise "Not sending" followed by the quoted escaped text.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(escaped.isEmpty()
                                                              ? QStringLiteral("Not sending a command without a file")
                                                              : QStringLiteral("Not sending .*'%1'")
                                                                    .arg(QRegularExpression::escape(escaped))));
    QElapsedTimer timer;
    timer.start();
    switch (operation) {
    case read_groups: QCOMPARE(qv::exiftool::read_tags(file, true, false), exif_tag_map()); break;
    case read_plain: QCOMPARE(qv::exiftool::read_tags(file, false, false), exif_tag_map()); break;
    case read_specific: QCOMPARE(qv::exiftool::read_specific_tags(file, {tag}), exif_tag_map()); break;
    case write: {
        exif_tag_map tags;
        tags.insert(tag, value);
        QCOMPARE(qv::exiftool::write_tags_outcome(file, tags), qv::exif_write_outcome::not_written);
        break;
    }
    }
    // Refused at once rather than after the request's time-out.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    // An unchanged log size proves that no byte reached the process.
    QCOMPARE(logged_commands().size(), before);
}

void tst_exiftool_commands::software_tags()
{
    // Software already holds a different value, to show that it is overwritten and not kept.
    exif_tag_map tags;
    tags.insert(QStringLiteral("Software"), QStringLiteral("Other 1.0"));
    tags.insert(QStringLiteral("Make"), QStringLiteral("Canon"));
    // Sets Software and adds CreatorTool, both built as "organization - application" from the
    // names set in initTestCase. Other keys such as Make are left alone.
    qv::exiftool::add_software_tags(tags);
    exif_tag_map expected;
    expected.insert(QStringLiteral("Software"), QStringLiteral("Quorvane - Horalto"));
    expected.insert(QStringLiteral("CreatorTool"), QStringLiteral("Quorvane - Horalto"));
    expected.insert(QStringLiteral("Make"), QStringLiteral("Canon"));
    QCOMPARE(tags, expected);

    const QString file = file_answering("    1 image files updated\n");
    // The two tags go out in key order, so CreatorTool comes before Software.
    QVERIFY(qv::exiftool::write_software_tags(file));
    QCOMPARE(last_command(), QByteArray("\n" + file.toUtf8()
                                        + "\n-overwrite_original_in_place\n-m\n"
                                          "-CreatorTool=Quorvane - Horalto\n-Software=Quorvane - Horalto\n"));
}

void tst_exiftool_commands::filter_tags_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("kept_with_file_tags");
    QTest::addColumn<bool>("kept_without_file_tags");

    // The second column keeps file tags and the third drops them. Only FileName and Directory
    // differ between the two modes.
    QTest::newRow("date stays") << QStringLiteral("DateTimeOriginal") << true << true;
    QTest::newRow("Make stays") << QStringLiteral("Make") << true << true;
    QTest::newRow("file name") << QStringLiteral("FileName") << true << false;
    QTest::newRow("directory") << QStringLiteral("Directory") << true << false;
    QTest::newRow("excluded name") << QStringLiteral("FileSize") << false << false;
    QTest::newRow("excluded composite") << QStringLiteral("Megapixels") << false << false;
    QTest::newRow("look tag") << QStringLiteral("LookParametersToneCurvePV2012Blue") << false << false;
    QTest::newRow("image structure") << QStringLiteral("ImageWidth") << false << false;
    QTest::newRow("thumbnail") << QStringLiteral("ThumbnailImage") << false << false;
    // Keys with a group prefix are not matched against the bare excluded names, so they stay even
    // when their bare name is excluded.
    QTest::newRow("grouped key stays") << QStringLiteral("File:ImageWidth") << true << true;
    QTest::newRow("grouped excluded stays") << QStringLiteral("File:FileSize") << true << true;
    // Matching is case-sensitive, so a lower-case spelling of an excluded name passes.
    QTest::newRow("case matters") << QStringLiteral("imagewidth") << true << true;
}

void tst_exiftool_commands::filter_tags()
{
    QFETCH(QString, key);
    QFETCH(bool, kept_with_file_tags);
    QFETCH(bool, kept_without_file_tags);

    exif_tag_map tags;
    tags.insert(key, QStringLiteral("v"));
    // CreateDate is a control entry that must survive every call.
    tags.insert(QStringLiteral("CreateDate"), QStringLiteral("2020:01:01 00:00:00"));
    const exif_tag_map original = tags;

    const exif_tag_map with = qv::exiftool::filter_tags(tags, true);
    const exif_tag_map without = qv::exiftool::filter_tags(tags, false);
    QCOMPARE(with.contains(key), kept_with_file_tags);
    QCOMPARE(without.contains(key), kept_without_file_tags);
    QVERIFY(with.contains(QStringLiteral("CreateDate")));
    QVERIFY(without.contains(QStringLiteral("CreateDate")));
    // filter_tags returns a new map and leaves its argument unchanged.
    QCOMPARE(tags, original);
}

// Unlike the table test, this one creates a core application object for the process calls, but no
// GUI.
QTEST_GUILESS_MAIN(tst_exiftool_commands)
#include "tst_exiftool_commands.moc"
