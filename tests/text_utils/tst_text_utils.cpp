/*
 * Qt Test suite for the qv toolkit's text and system helpers: assertion text and exception echo,
 * sleeping, UTF-8 and UTF-16 encoding and decoding, MurmurHash3, printf-style formatting, time
 * formatting, the current directory, directory listing and date parsing. Each data-driven check
 * pairs a name_data slot that adds QTest rows with a name slot that fetches one row and compares
 * it against one toolkit call. Expected times depend on the TZ environment variable:
 * standard_offset selects the Berlin or the UTC expectations. A static late_writer checks writing
 * after the console mutex is destroyed, and initTestCase fixes the construction order that check
 * relies on. All filesystem checks work inside one QTemporaryDir owned by the test object.
 */
#include "console_capture.h"

#include "qv/assert.h"
#include "qv/console_mutex.h"
#include "qv/exception.h"
#include "qv/misc.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <cmath>
#include <future>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// The zone's standard-time offset east of UTC in seconds, for the zones this
// test is registered under.
qint64 standard_offset()
{
    // Only the exact value "Europe/Berlin" gives the one-hour offset; an unset or different TZ is
    // treated as UTC, so in any other zone the expected times would not match.
    const QByteArray zone = qgetenv("TZ");
    if (zone == "Europe/Berlin")
        return 3600;
    return 0;
}

// 01:00 local standard time on the given day, as seconds since 1970 UTC.
qint64 one_o_clock_standard(const QDate& date)
{
    // The wall time is built as if it were UTC and the zone offset is then subtracted: in Berlin,
    // 01:00 local standard time is 00:00 UTC, so the result is midnight UTC of that day; under UTC
    // it is 01:00 UTC. The standard offset applies even on summer days, which the "summer,
    // standard time" row of parse_date relies on.
    return QDateTime(date, QTime(1, 0), Qt::UTC).toSecsSinceEpoch() - standard_offset();
}

// An independent, byte-at-a-time rendering of MurmurHash3 x86_32 used to
// check the toolkit's block-wise version on many lengths and alignments.
uint32_t reference_murmur(const uint8_t* data, size_t length, uint32_t seed)
{
    // r is only 13 or 15 here, never 0, so the right shift by 32 - r stays within the defined
    // range.
    auto rotl = [](uint32_t x, unsigned r) { return (x << r) | (x >> (32 - r)); };
    auto scramble = [&](uint32_t k) { return rotl(k * 0xcc9e2d51u, 15) * 0x1b873593u; };
    uint32_t h = seed;
    uint32_t k = 0;
    for (size_t i = 0; i < length; ++i) {
        // Bytes are packed little-endian into k: byte i lands at bit 8 * (i % 4), so the bytes 01
        // 02 03 04 give k = 0x04030201.
        k |= uint32_t(data[i]) << (8 * (i % 4));
        // Each fourth byte completes a block, which is mixed into h; k is then cleared so that the
        // next block starts from zero.
        if (i % 4 == 3) {
            h = rotl(h ^ scramble(k), 13) * 5 + 0xe6546b64u;
            k = 0;
        }
    }
    // A tail of one to three bytes is scrambled and xored in without the rotate, multiply and add
    // that full blocks get; when the length is a multiple of four there is no tail and nothing is
    // added.
    if (length % 4)
        h ^= scramble(k);
    // Finalisation folds in the length, then the shift-and-multiply steps spread each bit over the
    // whole result.
    h ^= uint32_t(length);
    h = (h ^ (h >> 16)) * 0x85ebca6bu;
    h = (h ^ (h >> 13)) * 0xc2b2ae35u;
    return h ^ (h >> 16);
}

// A handler that does nothing, so SIGALRM interrupts a blocking call instead of ending the
// process.
void ignore_signal(int) {}

// Built before main, so destroyed after the console mutex (which is created
// later, on first use): by then the mutex must report itself gone, and a
// toolkit write must still go through without it. A failure ends the
// process with a code of its own, which fails the test run.
struct late_writer
{
    ~late_writer()
    {
        // _exit skips the remaining static destructors and stdio flushing, so the codes 3 and 4
        // reach the test runner unchanged.
        if (qv::console_mutex() != nullptr)
            _exit(3);
        // Constructing the exception echoes its text to stderr; here the check is only that
        // construction still works and keeps its text once the mutex is gone.
        const qv::exception echoed("written after the console mutex is gone");
        if (std::string(echoed.what()) != "written after the console mutex is gone")
            _exit(4);
    }
} late_writer_instance;

// Lets rows write bytes above 0x7F as plain numbers; each value is truncated to char.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

// Widens ints to uint so that UTF-16 units can be written as literal lists and compared as
// QVector<uint> by QCOMPARE.
QVector<uint> units(std::initializer_list<int> list)
{
    QVector<uint> u;
    for (int v : list)
        u.append(uint(v));
    return u;
}

} // namespace

// Qt Test runs the private slots in declaration order, running each name slot once per row that
// its name_data slot adds.
class tst_text_utils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void assert_text();
    void exception_echo();

    void sleep_data();
    void sleep();
    void sleep_survives_signal();

    void code_point_to_utf16_data();
    void code_point_to_utf16();
    void code_point_to_utf8_data();
    void code_point_to_utf8();
    void every_code_point_round_trip();
    void utf8_decode_data();
    void utf8_decode();
    void utf16_decode_data();
    void utf16_decode();
    void utf16_decode_unpaired_high_surrogate();

    void murmur_published_vectors_data();
    void murmur_published_vectors();
    void murmur_verification_value();
    void murmur_against_reference();

    void string_printf();

    void time_to_string_data();
    void time_to_string();
    void time_to_string_now();

    void current_directory();
    void current_directory_removed();

    void list_directory_data();
    void list_directory();
    void list_directory_special();

    void parse_date_data();
    void parse_date();
    void parse_date_field_errors_data();
    void parse_date_field_errors();

private:
    // Created with the test object and removed with it, so the directories that several checks
    // make share one temporary root for the whole run.
    QTemporaryDir scratch;
};

void tst_text_utils::initTestCase()
{
    // Create the console mutex now, after late_writer_instance, whatever
    // functions this run selects.
    QVERIFY(qv::console_mutex() != nullptr);
}

void tst_text_utils::assert_text()
{
    // The condition must be evaluated exactly once; evaluating it twice would leave the counter at
    // 2.
    int evaluations = 0;
    QV_ASSERT(++evaluations == 1);
    QCOMPARE(evaluations, 1);

    int line = 0;
    try {
        // __LINE__ is taken on the same line as the assertion, so the expected text carries the
        // line number the macro reports.
        line = __LINE__; QV_ASSERT(1 + 1 == 3);
        QFAIL("a false condition must throw");
    } catch (const std::string& text) {
        // A false assertion throws a std::string, not an exception object, holding the quoted
        // condition, the source path without its extension, the line, the Q_FUNC_INFO signature
        // and a newline.
        const std::string expected = "assert \"1 + 1 == 3\" failed at tests/text_utils/tst_text_utils:"
            + std::to_string(line) + " in " + Q_FUNC_INFO + "\n";
        QCOMPARE(QString::fromStdString(text), QString::fromStdString(expected));
    }
}

void tst_text_utils::exception_echo()
{
    {
        // The capture collects what reaches std::cerr while it lives, so each block sees only its
        // own exception's echo.
        stream_capture capture(std::cerr);
        const qv::exception e("grid misuse: ä");
        // Non-ASCII text passes through both what() and the echo byte for byte as UTF-8.
        QCOMPARE(QString::fromUtf8(e.what()), QString::fromUtf8("grid misuse: ä"));
        QCOMPARE(capture.str(), std::string("grid misuse: ä\n"));
    }
    {
        stream_capture capture(std::cerr);
        try {
            // The echo happens on construction, and throwing and catching add no second line: the
            // capture holds exactly one.
            throw qv::exception("caught as std::exception");
        } catch (const std::exception& e) {
            QCOMPARE(e.what(), "caught as std::exception");
        }
        QCOMPARE(capture.str(), std::string("caught as std::exception\n"));
    }
    // The echo must hold the console lock, or it could interleave with log
    // lines written by other threads.
    lock_probe_buffer probe;
    // The probe replaces cerr's buffer directly and the original is put back before the checks, so
    // later output goes to the real stream.
    std::streambuf* saved = std::cerr.rdbuf(&probe);
    { const qv::exception e("locked"); }
    std::cerr.rdbuf(saved);
    QCOMPARE(probe.str(), std::string("locked\n"));
    // At least one write must reach the probe and none may be counted while the lock was free,
    // which is what the echo holding the console lock requires.
    QVERIFY(probe.writes > 0);
    QCOMPARE(probe.writes_while_free.load(), 0);
}

void tst_text_utils::sleep_data()
{
    // Each row gives a requested duration and a half-open window [at_least, below) for the
    // measured time.
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("at_least");
    QTest::addColumn<double>("below");
    QTest::newRow("zero") << 0.0 << 0.0 << 0.5;
    // 0.9 must finish under half a second, so the request is truncated to whole seconds rather
    // than rounded.
    QTest::newRow("fraction is dropped") << 0.9 << 0.0 << 0.5;
    // Negative and NaN requests behave like zero: the call returns within half a second.
    QTest::newRow("negative") << -3.0 << 0.0 << 0.5;
    QTest::newRow("not a number") << std::nan("") << 0.0 << 0.5;
    // 1.7 is truncated to 1, so the time must be at least one second and under 1.6.
    QTest::newRow("whole second of 1.7") << 1.7 << 1.0 << 1.6;
}

void tst_text_utils::sleep()
{
    QFETCH(double, seconds);
    QFETCH(double, at_least);
    QFETCH(double, below);
    // steady_clock is used so that wall-clock adjustments cannot shift the measured time.
    const auto start = std::chrono::steady_clock::now();
    qv::sleep(seconds);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    QVERIFY2(elapsed >= at_least && elapsed < below, qPrintable(QString::number(elapsed)));
}

void tst_text_utils::sleep_survives_signal()
{
    struct sigaction action {};
    action.sa_handler = ignore_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no restart: the sleep really is interrupted
    struct sigaction previous {};
    QCOMPARE(sigaction(SIGALRM, &action, &previous), 0);
    itimerval timer{};
    // it_interval stays zero, so the timer fires SIGALRM only once, 0.2 s into the one-second
    // sleep.
    timer.it_value.tv_usec = 200000;
    QCOMPARE(setitimer(ITIMER_REAL, &timer, nullptr), 0);

    const auto start = std::chrono::steady_clock::now();
    qv::sleep(1.0);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The previous handler goes back before the check, because a failing QVERIFY2 returns from the
    // function and would otherwise leave this one installed.
    sigaction(SIGALRM, &previous, nullptr);
    // A full second despite the interruption at 0.2 s shows that the sleep continues for the
    // remaining time after a signal.
    QVERIFY2(elapsed >= 1.0, qPrintable(QString::number(elapsed)));
}

void tst_text_utils::code_point_to_utf16_data()
{
    // Results have three units and unused ones are zero: a BMP value gives one unit and two zeros,
    // a supplementary value gives a pair and one zero.
    QTest::addColumn<uint>("code_point");
    QTest::addColumn<QVector<uint>>("expected");
    QTest::newRow("U+0000") << 0x0u << units({0, 0, 0});
    QTest::newRow("U+0041") << 0x41u << units({0x41, 0, 0});
    QTest::newRow("U+D7FF") << 0xD7FFu << units({0xD7FF, 0, 0});
    // Surrogate values and anything above 0x10FFFF give all zeros, the same output as U+0000.
    QTest::newRow("U+D800 high surrogate") << 0xD800u << units({0, 0, 0});
    QTest::newRow("U+DFFF low surrogate") << 0xDFFFu << units({0, 0, 0});
    QTest::newRow("U+E000") << 0xE000u << units({0xE000, 0, 0});
    QTest::newRow("U+FFFF") << 0xFFFFu << units({0xFFFF, 0, 0});
    QTest::newRow("U+10000") << 0x10000u << units({0xD800, 0xDC00, 0});
    // 0x1F600 - 0x10000 = 0xF600; its top ten bits, 0x3D, give the high unit 0xD800 + 0x3D =
    // 0xD83D, and its low ten bits, 0x200, give 0xDC00 + 0x200 = 0xDE00.
    QTest::newRow("U+1F600") << 0x1F600u << units({0xD83D, 0xDE00, 0});
    QTest::newRow("U+10FFFF") << 0x10FFFFu << units({0xDBFF, 0xDFFF, 0});
    QTest::newRow("above U+10FFFF") << 0x110000u << units({0, 0, 0});
    QTest::newRow("far above") << 0xFFFFFFFFu << units({0, 0, 0});
}

void tst_text_utils::code_point_to_utf16()
{
    QFETCH(uint, code_point);
    QFETCH(QVector<uint>, expected);
    const auto result = qv::code_point_to_utf16(code_point);
    // Only the three elements are compared, copied into a QVector<uint> to match the column type.
    QCOMPARE(QVector<uint>({result[0], result[1], result[2]}), expected);
}

void tst_text_utils::code_point_to_utf8_data()
{
    QTest::addColumn<uint>("code_point");
    // The UTF-8 bytes come packed in one uint32_t with the first byte lowest, so U+00E4, bytes C3
    // A4, reads as 0xA4C3; unused high bytes are zero.
    QTest::addColumn<uint>("expected");
    QTest::newRow("U+0000") << 0x0u << 0x0u;
    QTest::newRow("U+007F") << 0x7Fu << 0x7Fu;
    QTest::newRow("U+0080") << 0x80u << 0x80C2u;
    QTest::newRow("U+00E4") << 0xE4u << 0xA4C3u;
    QTest::newRow("U+07FF") << 0x7FFu << 0xBFDFu;
    QTest::newRow("U+0800") << 0x800u << 0x80A0E0u;
    QTest::newRow("U+20AC euro") << 0x20ACu << 0xAC82E2u;
    // Unlike the UTF-16 encoder, this one does not reject surrogates: 0xD800 encodes as ED A0 80.
    QTest::newRow("U+D800 surrogate encoded anyway") << 0xD800u << 0x80A0EDu;
    QTest::newRow("U+FFFF") << 0xFFFFu << 0xBFBFEFu;
    QTest::newRow("U+10000") << 0x10000u << 0x808090F0u;
    QTest::newRow("U+10FFFF") << 0x10FFFFu << 0xBFBF8FF4u;
    // Above U+10FFFF the result is 0, which is also the encoding of U+0000.
    QTest::newRow("above U+10FFFF") << 0x110000u << 0x0u;
}

void tst_text_utils::code_point_to_utf8()
{
    QFETCH(uint, code_point);
    QFETCH(uint, expected);
    QCOMPARE(qv::code_point_to_utf8(code_point), uint32_t(expected));
}

// Every scalar value against Qt's own codecs, and back through the decoders.
void tst_text_utils::every_code_point_round_trip()
{
    // Surrogates are skipped because they are not scalar values and the UTF-16 encoder gives zeros
    // for them.
    for (uint32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        // Built unit by unit: QString::fromUcs4 would drop a byte order mark.
        QString reference;
        if (QChar::requiresSurrogates(c))
            reference = QString(QChar(QChar::highSurrogate(c))) + QChar(QChar::lowSurrogate(c));
        else
            reference = QString(QChar(char16_t(c)));

        const auto utf16 = qv::code_point_to_utf16(c);
        // A non-zero second unit marks a surrogate pair; for U+0000 all units are zero, so it
        // counts as one unit and is checked apart.
        const int unit_count = utf16[1] ? 2 : 1;
        if (c == 0) {
            QCOMPARE(utf16[0], char16_t(0));
        } else if (reference.size() != unit_count || utf16[2] != 0
                   || !std::equal(reference.utf16(), reference.utf16() + unit_count, utf16.begin())) {
            QFAIL(qPrintable(QStringLiteral("UTF-16 of U+%1").arg(c, 0, 16)));
        }
        // The decoder takes a non-const pointer by reference and moves it past what it consumed,
        // so it works on a copy and the end position is checked.
        auto units16 = utf16;
        char16_t* cursor16 = units16.data();
        if (qv::utf16_to_unicode_character(cursor16, unit_count) != c || cursor16 != units16.data() + unit_count)
            QFAIL(qPrintable(QStringLiteral("UTF-16 decode of U+%1").arg(c, 0, 16)));

        const uint32_t packed = qv::code_point_to_utf8(c);
        // U+0000 is given its single zero byte explicitly as the reference.
        const QByteArray reference8 = c == 0 ? QByteArray(1, '\0') : reference.toUtf8();
        uint8_t bytes8[4];
        // Unpacking is little-endian, matching the packing checked by code_point_to_utf8.
        for (int i = 0; i < 4; ++i)
            bytes8[i] = uint8_t(packed >> (8 * i));
        // When the encoding is shorter than four bytes, the packed byte after it must be zero and
        // acts as a terminator; for U+0000 the first byte is already zero.
        if (c != 0 && (reference8.size() < 4 && bytes8[reference8.size()] != 0))
            QFAIL(qPrintable(QStringLiteral("UTF-8 terminator of U+%1").arg(c, 0, 16)));
        if (memcmp(bytes8, reference8.constData(), size_t(reference8.size())) != 0)
            QFAIL(qPrintable(QStringLiteral("UTF-8 of U+%1").arg(c, 0, 16)));
        const uint8_t* cursor8 = bytes8;
        // The decoder is given exactly the encoding's length and must consume all of it.
        if (qv::utf8_to_unicode_character(cursor8, size_t(reference8.size())) != c
            || cursor8 != bytes8 + reference8.size())
            QFAIL(qPrintable(QStringLiteral("UTF-8 decode of U+%1").arg(c, 0, 16)));
    }
}

void tst_text_utils::utf8_decode_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("available");
    QTest::addColumn<uint>("expected");
    QTest::addColumn<int>("advance");
    // Rows hold the bytes, how many the decoder may read, the expected code point and how far the
    // cursor must move; each rejected input gives 0 and leaves the cursor in place.
    QTest::newRow("ASCII") << bytes({'A', 'B'}) << 2 << uint('A') << 1;
    QTest::newRow("two bytes") << bytes({0xC3, 0xA4}) << 2 << 0xE4u << 2;
    QTest::newRow("three bytes") << bytes({0xE2, 0x82, 0xAC}) << 3 << 0x20ACu << 3;
    QTest::newRow("four bytes") << bytes({0xF0, 0x9F, 0x98, 0x80}) << 4 << 0x1F600u << 4;
    QTest::newRow("lead E2 alone") << bytes({0xE2}) << 1 << 0u << 0;
    // A sequence cut short by available gives 0 even though the buffer holds the remaining bytes,
    // so available is the only bound the decoder uses.
    QTest::newRow("two of three bytes") << bytes({0xE2, 0x82, 0xAC}) << 2 << 0u << 0;
    QTest::newRow("one of two bytes") << bytes({0xC3, 0xA4}) << 1 << 0u << 0;
    QTest::newRow("three of four bytes") << bytes({0xF0, 0x9F, 0x98, 0x80}) << 3 << 0u << 0;
    // Continuation bytes cannot start a sequence, and leads from 0xF8 up have no valid length.
    QTest::newRow("stray continuation") << bytes({0x80, 'A'}) << 2 << 0u << 0;
    QTest::newRow("continuation BF") << bytes({0xBF}) << 1 << 0u << 0;
    QTest::newRow("lead F8") << bytes({0xF8, 0x80, 0x80, 0x80, 0x80}) << 5 << 0u << 0;
    QTest::newRow("lead FF") << bytes({0xFF}) << 1 << 0u << 0;
    QTest::newRow("nothing available") << bytes({'A'}) << 0 << 0u << 0;
    // Continuation bytes are not checked; each gives its low seven bits.
    QTest::newRow("unchecked continuation") << bytes({0xC3, 0x41}) << 2 << 0x101u << 2;
}

void tst_text_utils::utf8_decode()
{
    QFETCH(QByteArray, input);
    QFETCH(int, available);
    QFETCH(uint, expected);
    QFETCH(int, advance);
    // The cursor starts at the array's data; its distance from start after the call is the
    // advance.
    const auto* start = reinterpret_cast<const uint8_t*>(input.constData());
    const uint8_t* cursor = start;
    QCOMPARE(qv::utf8_to_unicode_character(cursor, size_t(available)), uint32_t(expected));
    QCOMPARE(int(cursor - start), advance);
}

void tst_text_utils::utf16_decode_data()
{
    QTest::addColumn<QVector<uint>>("input");
    QTest::addColumn<int>("available");
    QTest::addColumn<uint>("expected");
    QTest::addColumn<int>("advance");
    // A lone low surrogate is returned as its own value and consumes one unit; a high surrogate
    // with no room for its partner gives 0 without moving.
    QTest::newRow("BMP") << units({0x20AC, 0x41}) << 2 << 0x20ACu << 1;
    QTest::newRow("surrogate pair") << units({0xD83D, 0xDE00}) << 2 << 0x1F600u << 2;
    QTest::newRow("highest pair") << units({0xDBFF, 0xDFFF}) << 2 << 0x10FFFFu << 2;
    QTest::newRow("lone low surrogate") << units({0xDC00, 0x41}) << 2 << 0xDC00u << 1;
    QTest::newRow("high surrogate at the end") << units({0xD800, 0xDC00}) << 1 << 0u << 0;
    QTest::newRow("nothing available") << units({0x41}) << 0 << 0u << 0;
}

void tst_text_utils::utf16_decode()
{
    QFETCH(QVector<uint>, input);
    QFETCH(int, available);
    QFETCH(uint, expected);
    QFETCH(int, advance);
    // Copied into char16_t storage because the decoder needs a mutable pointer to char16_t units.
    std::vector<char16_t> text(input.begin(), input.end());
    char16_t* start = text.data();
    char16_t* cursor = start;
    QCOMPARE(qv::utf16_to_unicode_character(cursor, size_t(available)), uint32_t(expected));
    QCOMPARE(int(cursor - start), advance);
}

void tst_text_utils::utf16_decode_unpaired_high_surrogate()
{
    // The expected line is the one in the source that holds the check.
    QFile source(QStringLiteral(HORALTO_SOURCE_DIR "/qv_toolkit/qv/misc.cpp"));
    // Reading the source at run time keeps the expected line number in step with edits to
    // misc.cpp; HORALTO_SOURCE_DIR has to be a string literal macro for the concatenation to
    // compile.
    QVERIFY(source.open(QIODevice::ReadOnly | QIODevice::Text));
    int line = 0;
    int check_line = 0;
    while (!source.atEnd()) {
        ++line;
        // The match is on the exact assertion text, spacing included; if several lines matched,
        // the last one wins.
        if (source.readLine().contains("QV_ASSERT(0xDC00<=ptr[1]&&ptr[1]<=0xDFFF)"))
            check_line = line;
    }
    QVERIFY(check_line > 0);

    // With two units available, a high surrogate followed by a letter reaches the pair check,
    // which throws the assertion text.
    char16_t text[] = {0xD800, u'A', 0};
    char16_t* cursor = text;
    try {
        qv::utf16_to_unicode_character(cursor, 2);
        QFAIL("a high surrogate before a letter must fail the assertion");
    } catch (const std::string& failure) {
        const std::string expected = "assert \"0xDC00<=ptr[1]&&ptr[1]<=0xDFFF\" failed at qv_toolkit/qv/misc:"
            + std::to_string(check_line)
            + " in uint32_t qv::utf16_to_unicode_character(char16_t*&, size_t)\n";
        QCOMPARE(QString::fromStdString(failure), QString::fromStdString(expected));
    }
    // The assertion throws before the cursor moves, so it still points at the start.
    QCOMPARE(cursor, text);
}

void tst_text_utils::murmur_published_vectors_data()
{
    // Rows give input, seed and expected hash; the empty input with seed 0 gives 0, because each
    // finalisation step maps 0 to 0.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<uint>("seed");
    QTest::addColumn<uint>("expected");
    QTest::newRow("empty, seed 0") << QByteArray() << 0u << 0u;
    QTest::newRow("empty, seed 1") << QByteArray() << 1u << 0x514E28B7u;
    QTest::newRow("empty, seed ffffffff") << QByteArray() << 0xFFFFFFFFu << 0x81F16F39u;
    QTest::newRow("ffffffff") << bytes({0xFF, 0xFF, 0xFF, 0xFF}) << 0u << 0x76293B50u;
    QTest::newRow("21436587") << bytes({0x21, 0x43, 0x65, 0x87}) << 0u << 0xF55B516Bu;
    QTest::newRow("21436587, seed") << bytes({0x21, 0x43, 0x65, 0x87}) << 0x5082EDEEu << 0x2362F9DEu;
    QTest::newRow("214365") << bytes({0x21, 0x43, 0x65}) << 0u << 0x7E4A8634u;
    QTest::newRow("2143") << bytes({0x21, 0x43}) << 0u << 0xA0F7B07Au;
    QTest::newRow("21") << bytes({0x21}) << 0u << 0x72661CF4u;
    QTest::newRow("four zeros") << QByteArray(4, '\0') << 0u << 0x2362F9DEu;
    QTest::newRow("three zeros") << QByteArray(3, '\0') << 0u << 0x85F0B427u;
    QTest::newRow("two zeros") << QByteArray(2, '\0') << 0u << 0x30F4C306u;
    QTest::newRow("one zero") << QByteArray(1, '\0') << 0u << 0x514E28B7u;
    QTest::newRow("a") << QByteArray("a") << 0x9747B28Cu << 0x7FA09EA6u;
    QTest::newRow("ab") << QByteArray("ab") << 0x9747B28Cu << 0x74875592u;
    QTest::newRow("abc") << QByteArray("abc") << 0x9747B28Cu << 0xC84A62DDu;
    QTest::newRow("abcd") << QByteArray("abcd") << 0x9747B28Cu << 0xF0478627u;
    QTest::newRow("aaaa") << QByteArray("aaaa") << 0x9747B28Cu << 0x5A97808Au;
    QTest::newRow("abc, seed 0") << QByteArray("abc") << 0u << 0xB3DD93FAu;
    QTest::newRow("Hello, world!") << QByteArray("Hello, world!") << 0x9747B28Cu << 0x24884CBAu;
    QTest::newRow("quick brown fox") << QByteArray("The quick brown fox jumps over the lazy dog") << 0x9747B28Cu
                                     << 0x2FA826CDu;
}

void tst_text_utils::murmur_published_vectors()
{
    QFETCH(QByteArray, input);
    QFETCH(uint, seed);
    QFETCH(uint, expected);
    // The size is passed explicitly, so the zero bytes in the "zeros" rows are hashed too.
    QCOMPARE(qv::murmur_hash3_32(input.constData(), size_t(input.size()), seed), uint32_t(expected));
}

// The verification value of the reference hash test suite: hash the keys
// {}, {0}, {0,1}, ... {0..254} with seeds 256 down to 1, then hash the 256
// results (little-endian) with seed 0.
void tst_text_utils::murmur_verification_value()
{
    // key grows by one byte per round: round i hashes its first i bytes, so key[i], written just
    // before the call, is not yet included.
    uint8_t key[256];
    uint8_t hashes[256 * 4];
    for (int i = 0; i < 256; ++i) {
        key[i] = uint8_t(i);
        const uint32_t h = qv::murmur_hash3_32(key, size_t(i), uint32_t(256 - i));
        for (int b = 0; b < 4; ++b)
            hashes[i * 4 + b] = uint8_t(h >> (8 * b));
    }
    QCOMPARE(qv::murmur_hash3_32(hashes, sizeof hashes, 0), 0xB0F57EE3u);
}

void tst_text_utils::murmur_against_reference()
{
    // 80 bytes of a repeating pattern; the step of 37 keeps neighbouring bytes different.
    QByteArray data;
    for (int i = 0; i < 80; ++i)
        data.append(char((i * 37 + 11) & 0xFF));
    const auto* raw = reinterpret_cast<const uint8_t*>(data.constData());
    // Offsets 0 to 3 start the data at each alignment modulo 4, and lengths run up to the end of
    // the array, covering each tail length with and without full blocks.
    for (size_t offset = 0; offset < 4; ++offset) {
        for (size_t length = 0; length + offset <= size_t(data.size()); ++length) {
            for (uint32_t seed : {0u, 1u, 0x9747B28Cu, 0xFFFFFFFFu}) {
                if (qv::murmur_hash3_32(raw + offset, length, seed) != reference_murmur(raw + offset, length, seed))
                    QFAIL(qPrintable(QStringLiteral("offset %1 length %2 seed %3").arg(offset).arg(length).arg(seed)));
            }
        }
    }
}

void tst_text_utils::string_printf()
{
    QCOMPARE(qv::string_printf(64, "%s has %d files, %.2f%%", "album", 42, 99.5),
             std::string("album has 42 files, 99.50%"));
    QCOMPARE(qv::string_printf(16, "%05d|%-4s|%x", 42, "ab", 255u), std::string("00042|ab  |ff"));
    // An empty argument gives an empty result.
    QCOMPARE(qv::string_printf(8, "%s", ""), std::string());
    // A text that fills the buffer exactly is returned whole.
    QCOMPARE(qv::string_printf(4, "%s", "abcd"), std::string("abcd"));
    // A longer one is cut at the buffer size, never read or written past it.
    QCOMPARE(qv::string_printf(3, "%s", "abcdefghijklmnopqrstuvwxyz"), std::string("abc"));
    // A size of 0 gives an empty string whatever the format expands to.
    QCOMPARE(qv::string_printf(0, "%d", 12345), std::string());
    // Zero bytes formatted into the text stay part of it.
    QCOMPARE(qv::string_printf(8, "a%cb", 0), std::string("a\0b", 3));
    // A conversion error gives the empty string.
    const wchar_t unpaired[] = {wchar_t(0xD800), 0};
    QCOMPARE(qv::string_printf(16, "x%lsy", unpaired), std::string());
}

void tst_text_utils::time_to_string_data()
{
    // Each row holds the UTC result and the Berlin result; the slot picks one by standard_offset.
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("utc");
    QTest::addColumn<QString>("berlin");
    const QString full = QStringLiteral("%Y-%m-%d %H:%M:%S");
    QTest::newRow("one day in") << 86400 << full << "1970-01-02 00:00:00" << "1970-01-02 01:00:00";
    QTest::newRow("summer") << 1719792000 << QStringLiteral("%d.%m.%Y %H:%M %Z") << "01.07.2024 00:00 UTC"
                            << "01.07.2024 02:00 CEST";
    QTest::newRow("winter") << 1703980800 << QStringLiteral("%H:%M %Z") << "00:00 UTC" << "01:00 CET";
    // The largest value an int32_t holds, the last second a 32-bit time can express.
    QTest::newRow("last 32-bit second") << std::numeric_limits<int32_t>::max() << full << "2038-01-19 03:14:07"
                                        << "2038-01-19 04:14:07";
    // -1 is one second before the epoch, so the input is read as signed.
    QTest::newRow("before 1970") << -1 << full << "1969-12-31 23:59:59" << "1970-01-01 00:59:59";
    QTest::newRow("plain text") << 86400 << QStringLiteral("Log of %d") << "Log of 02" << "Log of 02";
    QTest::newRow("empty format") << 86400 << QString() << "" << "";
    // 99 bytes still fit beside the terminating zero, 100 do not.
    QTest::newRow("99 bytes") << 86400 << QString(97, 'x') + "%d" << QString(97, 'x') + "02"
                              << QString(97, 'x') + "02";
    // 98 x's and the two-digit day make 100 bytes, one too many, so the result is empty rather
    // than cut.
    QTest::newRow("100 bytes") << 86400 << QString(98, 'x') + "%d" << "" << "";
}

void tst_text_utils::time_to_string()
{
    QFETCH(int, seconds);
    QFETCH(QString, format);
    QFETCH(QString, utc);
    QFETCH(QString, berlin);
    // The row value is passed as int32_t, the time type the toolkit call is given.
    const int32_t when = seconds;
    const std::string result = qv::time_to_string(when, format.toStdString());
    // A non-zero offset means TZ is Berlin; otherwise the UTC column applies.
    QCOMPARE(QString::fromStdString(result), standard_offset() ? berlin : utc);
}

void tst_text_utils::time_to_string_now()
{
    // A time of 0 asks for the current time, and %s prints it as seconds since the epoch.
    const int32_t now = 0;
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const qint64 reported = QString::fromStdString(qv::time_to_string(now, "%s")).toLongLong();
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    // std::time may trail Qt's clock by up to one tick, so "now" can read one
    // second before `before`.
    QVERIFY2(reported >= before - 1 && reported <= after,
             qPrintable(QStringLiteral("%1 not in [%2, %3]").arg(reported).arg(before - 1).arg(after)));
}

void tst_text_utils::current_directory()
{
    const QString start = QDir::currentPath();
    // For the starting directory the result matches QDir::currentPath.
    QCOMPARE(QString::fromStdString(qv::current_directory()), start);

    // A name with non-ASCII characters, deep enough to be far over 260 bytes.
    QString deep = scratch.path() + QStringLiteral("/Fotos – Größe € 😀");
    for (int i = 0; i < 8; ++i)
        deep += QStringLiteral("/ordner_mit_einem_recht_langen_namen_%1").arg(i);
    QVERIFY(QDir().mkpath(deep));
    // Over 300 UTF-8 bytes, so a fixed path buffer of 260 or 256 bytes could not hold it.
    QVERIFY(deep.toUtf8().size() > 300);
    QVERIFY(QDir::setCurrent(deep));
    const std::string result = qv::current_directory();
    // The starting directory is restored before comparing, so a failure does not leave later
    // checks inside the deep folder.
    QDir::setCurrent(start);
    // Compared with the canonical path, since the reported directory has any symlinks in the
    // temporary path resolved.
    QCOMPARE(QString::fromStdString(result), QDir(deep).canonicalPath());
}

void tst_text_utils::current_directory_removed()
{
    const QString start = QDir::currentPath();
    const QString doomed = scratch.path() + QStringLiteral("/gone");
    QVERIFY(QDir().mkpath(doomed));
    QVERIFY(QDir::setCurrent(doomed));
    // On POSIX the current directory can be removed while the process still sits in it.
    QVERIFY(QDir().rmdir(doomed));
    const std::string result = qv::current_directory();
    QDir::setCurrent(start);
    // A current directory that no longer exists gives the empty string.
    QCOMPARE(result, std::string());
}

void tst_text_utils::list_directory_data()
{
    QTest::addColumn<QString>("suffix");
    // With and without a trailing slash, the listing must give the same entries and the same
    // paths.
    QTest::newRow("as it is") << QString();
    QTest::newRow("trailing slash") << QStringLiteral("/");
}

void tst_text_utils::list_directory()
{
    QFETCH(QString, suffix);
    // The folder's own name holds a backslash: a legal character here, kept.
    const QString dir = scratch.path() + QStringLiteral("/back\\slash ä");
    QVERIFY(QDir().mkpath(dir + "/sub"));
    for (const QString& name : {QStringLiteral("a.jpg"), QStringLiteral("x\\y.jpg"), QStringLiteral("Größe.png")}) {
        QFile file(dir + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Links left by the previous data row are removed first because QFile::link does not overwrite
    // an existing name; the plain files are simply reopened.
    QFile::remove(dir + "/link_to_sub");
    QFile::remove(dir + "/dangling");
    QVERIFY(QFile::link(dir + "/sub", dir + "/link_to_sub"));
    QVERIFY(QFile::link(dir + "/nowhere", dir + "/dangling"));

    const std::string base = dir.toStdString();
    const auto items = qv::list_directory(base + suffix.toStdString());

    std::map<std::string, bool> seen;
    for (const qv::dir_item& item : items) {
        // emplace fails on a repeated name, so each entry must appear once; "." or ".." would show
        // up as unexpected keys.
        QVERIFY2(seen.emplace(item.name, item.is_directory).second, item.name.c_str());
        // Paths join the directory given without its trailing slash, so the "trailing slash" row
        // must not produce a double slash.
        QCOMPARE(item.path, base + "/" + item.name);
    }
    // A link to a directory counts as a directory, a dangling link does not, and "." and ".." are
    // absent.
    const std::map<std::string, bool> expected = {
        {"a.jpg", false},      {"x\\y.jpg", false},      {"Größe.png", false},
        {"sub", true},         {"link_to_sub", true},    {"dangling", false},
    };
    QCOMPARE(seen, expected);
}

void tst_text_utils::list_directory_special()
{
    // A nonexistent path and the empty string both give an empty list rather than throwing.
    QVERIFY(qv::list_directory(scratch.path().toStdString() + "/does-not-exist").empty());
    QVERIFY(qv::list_directory("").empty());

    const QString empty_dir = scratch.path() + QStringLiteral("/empty");
    QVERIFY(QDir().mkpath(empty_dir));
    QVERIFY(qv::list_directory(empty_dir.toStdString()).empty());

    // The root keeps its slash: its entries are "/name", not "//name".
    const auto root = qv::list_directory("/");
    QVERIFY(!root.empty());
    bool has_tmp = false;
    for (const qv::dir_item& item : root) {
        QCOMPARE(item.path, "/" + item.name);
        // The root listing is expected to hold a tmp directory on the systems this test runs on.
        has_tmp = has_tmp || (item.name == "tmp" && item.is_directory);
    }
    QVERIFY(has_tmp);
}

void tst_text_utils::parse_date_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: the result is -1
    // Texts are 8 or 10 characters and the separator chooses the field order; two-digit years 70
    // to 99 mean 19xx and 00 to 69 mean 20xx.
    QTest::newRow("yy-mm-dd") << "24-12-31" << QDate(2024, 12, 31);
    QTest::newRow("dd.mm.yy 37") << "31.12.37" << QDate(2037, 12, 31);
    QTest::newRow("dd.mm.yy 71") << "01.01.71" << QDate(1971, 1, 1);
    QTest::newRow("mm/dd/yy 99") << "12/31/99" << QDate(1999, 12, 31);
    QTest::newRow("mm/dd/yyyy") << "12/31/1999" << QDate(1999, 12, 31);
    // Day 30 of a February with 29 days is carried into the next month, giving the first of March.
    QTest::newRow("yyyy-mm-dd normalised") << "2024-02-30" << QDate(2024, 3, 1);
    QTest::newRow("dd.mm.yyyy") << "31.12.2024" << QDate(2024, 12, 31);
    // With dashes the order is always year, month, day, so 31 is read as the year even though it
    // looks like a day.
    QTest::newRow("year-month-day read from 31-12-24") << "31-12-24" << QDate(2031, 12, 24);
    QTest::newRow("69 means 2069, past 32 bits") << "01.01.69" << QDate();
    QTest::newRow("70 is 1970") << "02.01.70" << QDate(1970, 1, 2);
    QTest::newRow("summer, standard time") << "2024-07-01" << QDate(2024, 7, 1);
    // Fields are read as integers from fixed positions, so a leading blank or a trailing letter in
    // a field is tolerated.
    QTest::newRow("blank before a digit") << " 1.02.2020" << QDate(2020, 2, 1);
    QTest::newRow("letter after a digit") << "1a.02.2020" << QDate(2020, 2, 1);
    // A field of letters counts as 0: month 0 becomes December of the year before, and day 0
    // becomes the last day of the month before.
    QTest::newRow("letters in the month") << "24-xx-31" << QDate(2023, 12, 31);
    // All three fields read as 0: year 00 is 2000, month 0 moves back to December 1999 and day 0
    // back to the 30th of November; the unrecognised 8-character rows give this same result.
    QTest::newRow("all letters") << "xx.xx.xx" << QDate(1999, 11, 30);
    QTest::newRow("negative two-digit year") << "-1-01-01" << QDate(1999, 1, 1);
    QTest::newRow("unrecognised, 8 characters") << "20240101" << QDate(1999, 11, 30);
    QTest::newRow("unrecognised, 8, dot then dash") << "01.01-24" << QDate(1999, 11, 30);
    // An unrecognised 10-character text, a 9-character text and the empty text give -1 instead.
    QTest::newRow("unrecognised, 10 characters") << "2024/01/01" << QDate();
    QTest::newRow("9 characters") << "2024-1-01" << QDate();
    QTest::newRow("empty") << "" << QDate();
    // Results must fit 32 signed bits from the epoch, so days before 1970 or after the last
    // fitting day give -1.
    QTest::newRow("before 1970") << "31.12.1969" << QDate();
    QTest::newRow("last day that fits") << "2038-01-18" << QDate(2038, 1, 18);
    QTest::newRow("past 32 bits") << "2038-01-20" << QDate();
}

void tst_text_utils::parse_date()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // The toolkit result is compared with 01:00 local standard time of the expected day, or -1 for
    // an invalid QDate.
    const qint64 expected = date.isValid() ? one_o_clock_standard(date) : -1;
    QCOMPARE(qint64(qv::parse_date(text.toStdString())), expected);
}

void tst_text_utils::parse_date_field_errors_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("lone minus as month") << "01.-x.2020";
    QTest::newRow("two minus signs as day") << "--.01.2020";
    QTest::newRow("minus as yy") << "01/01/x-";
}

void tst_text_utils::parse_date_field_errors()
{
    QFETCH(QString, text);
    try {
        qv::parse_date(text.toStdString());
        QFAIL("an unreadable field must throw");
    } catch (const std::invalid_argument& e) {
        // The message must be "stoi", so the exception comes from that library call unchanged.
        QCOMPARE(e.what(), "stoi");
    }
}

// QTEST_GUILESS_MAIN runs the suite under a QCoreApplication with no GUI; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_text_utils)
#include "tst_text_utils.moc"
