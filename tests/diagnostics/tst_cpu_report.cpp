// Processor-feature report and the text forms of 128-bit and 256-bit vectors.
#include "console_capture.h"

#include "qv/console_mutex.h"
#include "qv/cpu_report.h"
#include "qv/simd_text.h"

#include <QtTest>

#include <atomic>
#include <cstring>
#include <type_traits>
#include <iostream>
#include <sstream>
#include <thread>

namespace {

// The record holds nothing but its flags, so zero bytes clear every one.
static_assert(std::is_trivially_copyable_v<qv::cpu_report>);
// Zeroing after default construction overwrites whatever the constructor put in the flags, so a
// test sets only the flags it checks and the printed text does not depend on the host processor.
qv::cpu_report preset_record()
{
    qv::cpu_report r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    return r;
}

// Filled in place: a 256-bit vector returned by value would change the ABI
// of the function without AVX enabled.
template<typename V>
void fill_vector(V& v, const QByteArray& bytes)
{
    // Zeroing first means an array shorter than the vector leaves the remaining lanes at zero. The
    // copy takes at most sizeof v bytes, so a longer array is cut off.
    std::memset(&v, 0, sizeof v);
    std::memcpy(&v, bytes.constData(), std::min<std::size_t>(sizeof v, std::size_t(bytes.size())));
}

// Appends each value's four bytes in host byte order. On a little-endian host, lanes({1}) gives
// the bytes 01 00 00 00, which the vector text shows as 0x01000000 in hex and 1 in decimal.
QByteArray lanes(std::initializer_list<quint32> values)
{
    QByteArray bytes;
    for (quint32 v : values)
        bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    return bytes;
}

} // namespace

class tst_cpu_report : public QObject
{
    Q_OBJECT

private slots:
    void print_layout();
    void print_flag_and_summary_data();
    void print_flag_and_summary();
    void detection_is_consistent();
    void print_does_not_block_on_the_console_lock();
    void writes_hold_the_console_lock();
    void vector_text_data();
    void vector_text();
    void print_vector_text();
};

// The set flags are spread over vendor, system, hardware, 128-bit and 512-bit sections. A label
// moved between sections, or a flag printed under the wrong name, then breaks the comparison
// against the full text.
void tst_cpu_report::print_layout()
{
    qv::cpu_report r = preset_record();
    r.intel = true;
    r.os_64bit = true;
    r.mpx = true;
    r.sse4a = true;
    r.avx512_cd = true;
    r.avx512_vbmi = true;

    // The report goes to std::cout, which the capture collects until it leaves scope.
    stream_capture capture(std::cout);
    r.print();
    const std::string expected =
        "CPU Vendor:\n"
        "    AMD         = No\n"
        "    Intel       = Yes\n"
        "\n"
        "OS Features:\n"
        "    64-bit      = Yes\n"
        "    OS AVX      = No\n"
        "    OS AVX512   = No\n"
        "\n"
        "Hardware Features:\n"
        "    MMX         = No\n"
        "    x64         = No\n"
        "    ABM         = No\n"
        "    RDRAND      = No\n"
        "    BMI1        = No\n"
        "    BMI2        = No\n"
        "    ADX         = No\n"
        "    MPX         = Yes\n"
        "    PREFETCHWT1 = No\n"
        "\n"
        "SIMD: 128-bit\n"
        "    SSE         = No\n"
        "    SSE2        = No\n"
        "    SSE3        = No\n"
        "    SSSE3       = No\n"
        "    SSE4a       = Yes\n"
        "    SSE4.1      = No\n"
        "    SSE4.2      = No\n"
        "    AES-NI      = No\n"
        "    SHA         = No\n"
        "\n"
        "SIMD: 256-bit\n"
        "    AVX         = No\n"
        "    XOP         = No\n"
        "    FMA3        = No\n"
        "    FMA4        = No\n"
        "    AVX2        = No\n"
        "\n"
        "SIMD: 512-bit\n"
        "    AVX512-F    = No\n"
        "    AVX512-CD   = Yes\n"
        "    AVX512-PF   = No\n"
        "    AVX512-ER   = No\n"
        "    AVX512-VL   = No\n"
        "    AVX512-BW   = No\n"
        "    AVX512-DQ   = No\n"
        "    AVX512-IFMA = No\n"
        "    AVX512-VBMI = Yes\n"
        "\n"
        "Summary:\n"
        "    Safe to use AVX:     No\n"
        "    Safe to use AVX512:  No\n"
        "\n";
    QCOMPARE(QString::fromStdString(capture.str()), QString::fromStdString(expected));
}

// Each row sets the AVX and AVX-512 hardware flags with their system flags and gives the Summary
// lines expected. A Yes appears only where both the hardware flag and its system flag are set.
void tst_cpu_report::print_flag_and_summary_data()
{
    QTest::addColumn<bool>("avx");
    QTest::addColumn<bool>("os_avx");
    QTest::addColumn<bool>("avx512_f");
    QTest::addColumn<bool>("os_avx512");
    QTest::addColumn<QString>("summary");

    QTest::newRow("none") << false << false << false << false
                          << "    Safe to use AVX:     No\n    Safe to use AVX512:  No\n";
    QTest::newRow("avx without the system") << true << false << true << false
                                            << "    Safe to use AVX:     No\n    Safe to use AVX512:  No\n";
    // os_avx512 is set without avx512_f, so AVX512 stays No.
    QTest::newRow("avx only") << true << true << false << true
                              << "    Safe to use AVX:     Yes\n    Safe to use AVX512:  No\n";
    QTest::newRow("both") << true << true << true << true
                          << "    Safe to use AVX:     Yes\n    Safe to use AVX512:  Yes\n";
}

void tst_cpu_report::print_flag_and_summary()
{
    QFETCH(bool, avx);
    QFETCH(bool, os_avx);
    QFETCH(bool, avx512_f);
    QFETCH(bool, os_avx512);
    QFETCH(QString, summary);

    qv::cpu_report r = preset_record();
    r.avx = avx;
    r.os_avx = os_avx;
    r.avx512_f = avx512_f;
    r.os_avx512 = os_avx512;

    stream_capture capture(std::cout);
    r.print();
    // These static calls come after the report, so endsWith checks the summary and also that
    // print_flag writes the label, Yes or No, and a newline.
    qv::cpu_report::print_flag("label: ", true);
    qv::cpu_report::print_flag("other: ", false);
    const QString text = QString::fromStdString(capture.str());
    QVERIFY2(text.endsWith("Summary:\n" + summary + "\nlabel: Yes\nother: No\n"), qPrintable(text));
}

// The record is default-constructed here, so its flags come from the real processor. On x86-64 the
// checks only relate flags to each other, to the vendor string and to fresh detection; on other
// hosts every checked flag must be false.
void tst_cpu_report::detection_is_consistent()
{
    const qv::cpu_report r;
#if defined(__x86_64__)
    QVERIFY(r.os_64bit);
    // Every x86-64 processor has these.
    QVERIFY(r.sse);
    QVERIFY(r.sse2);
    QVERIFY(r.x64);
    const std::string vendor = qv::cpu_report::vendor_string();
    QCOMPARE(vendor.size(), std::size_t(12));
    // Each vendor flag must match its vendor string exactly, so at most one can be set.
    QCOMPARE(r.intel, vendor == "GenuineIntel");
    QCOMPARE(r.amd, vendor == "AuthenticAMD");
    QVERIFY(!(r.intel && r.amd));
    // The system cannot save AVX-512 state without saving AVX state.
    QVERIFY(!r.os_avx512 || r.os_avx);
    // The stored os_avx must equal a fresh detection. When it is set, both bits of 0x6 must be set
    // in xgetbv(0).
    QCOMPARE(r.os_avx, qv::cpu_report::detect_os_avx());
    QVERIFY(!r.os_avx || (qv::cpu_report::xgetbv(0) & 0x6) == 0x6);
#else
    QVERIFY(!r.intel && !r.amd && !r.sse && !r.avx);
#endif
}

void tst_cpu_report::print_does_not_block_on_the_console_lock()
{
    // Both writers take the console lock themselves; run them on a thread so
    // a second lock of the same mutex would fail the test instead of hanging it.
    stream_capture capture(std::cout);
    std::atomic<bool> finished{false};
    std::thread writer([&finished] {
        qv::cpu_report::print_host();
        qv::cpu_report::print_host();
        qv::cpu_report::print_flag("flag = ", true);
        qv::print_simd_text(qv::simd128{});
        finished = true;
    });
    // This polls for up to 30 seconds while the event loop runs; the join follows only once
    // finished is seen.
    QTRY_VERIFY_WITH_TIMEOUT(finished.load(), 30000);
    writer.join();
    const std::string text = capture.str();
    // Two print_host calls must give two reports, so the second search starts after the first
    // match.
    const std::size_t first = text.find("CPU Vendor:\n");
    QVERIFY(first != std::string::npos);
    QVERIFY(text.find("CPU Vendor:\n", first + 1) != std::string::npos);
    QVERIFY(text.find("flag = Yes\n") != std::string::npos);
    // The console lock is free again afterwards.
    QVERIFY(qv::console_mutex()->try_lock());
    qv::console_mutex()->unlock();
}

void tst_cpu_report::writes_hold_the_console_lock()
{
    // Held for every write, or the report could interleave with log lines
    // written by other threads.
    lock_probe_buffer probe;
    // The probe replaces cout's buffer and counts writes, including those made while the console
    // mutex is free. It is put back before any check, so a failing check cannot leave cout
    // pointing at the destroyed local probe.
    std::streambuf* saved = std::cout.rdbuf(&probe);
    preset_record().print();
    qv::cpu_report::print_flag("flag = ", false);
    qv::print_simd_text(qv::simd128{});
    qv::print_simd_text(qv::simd256{});
    std::cout.rdbuf(saved);
    QVERIFY(probe.writes > 0);
    QCOMPARE(probe.writes_while_free.load(), 0);
    // The report's text must reach the probe starting at its first character.
    QVERIFY(probe.str().find("CPU Vendor:\n    AMD         = No\n") == 0);
}

// A null label selects simd_text; a label selects labeled_simd_text, which adds "label: " in front
// and a trailing space. Lanes are shown in hex with bytes in memory order, then in decimal. For
// example, on a little-endian host 0x12345678 shows as 0x78563412 and 305419896.
void tst_cpu_report::vector_text_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");

    QTest::newRow("lanes 1 2 3 4") << lanes({1, 2, 3, 4}) << QString()
                                   << "0x01000000,0x02000000,0x03000000,0x04000000 1,2,3,4";
    QTest::newRow("all-ones lane") << lanes({0xFFFFFFFFu, 0, 0x12345678u, 255}) << QString()
                                   << "0xFFFFFFFF,0x00000000,0x78563412,0xFF000000 4294967295,0,305419896,255";
    QTest::newRow("32 bytes") << lanes({1, 2, 3, 4, 5, 6, 7, 0xFFFFFFFFu}) << QString()
                              << "0x01000000,0x02000000,0x03000000,0x04000000,0x05000000,0x06000000,0x07000000,"
                                 "0xFFFFFFFF 1,2,3,4,5,6,7,4294967295";
    QTest::newRow("labelled 16") << lanes({1, 2, 3, 4}) << "xmm0"
                                 << "xmm0: 0x01000000,0x02000000,0x03000000,0x04000000 1,2,3,4 ";
    QTest::newRow("labelled 32") << lanes({0, 0, 0, 0, 0, 0, 0, 10}) << "ymm1"
                                 << "ymm1: 0x00000000,0x00000000,0x00000000,0x00000000,0x00000000,0x00000000,"
                                    "0x00000000,0x0A000000 0,0,0,0,0,0,0,10 ";
}

void tst_cpu_report::vector_text()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, label);
    QFETCH(QString, expected);

    std::string text;
    // The byte count picks the type: 16 bytes fill a simd128, anything else a simd256. The rows
    // give four or eight lanes.
    if (bytes.size() == 16) {
        qv::simd128 v;
        fill_vector(v, bytes);
        // isNull separates the rows with no label, built from QString(), from labelled ones.
        text = label.isNull() ? qv::simd_text(v) : qv::labeled_simd_text(label.toUtf8().constData(), v);
    } else {
        qv::simd256 v;
        fill_vector(v, bytes);
        text = label.isNull() ? qv::simd_text(v) : qv::labeled_simd_text(label.toUtf8().constData(), v);
    }
    QCOMPARE(QString::fromStdString(text), expected);
}

// print_simd_text writes each vector's unlabelled text followed by a newline, so two calls give
// two lines in call order.
void tst_cpu_report::print_vector_text()
{
    stream_capture capture(std::cout);
    qv::simd128 narrow;
    fill_vector(narrow, lanes({1, 2, 3, 4}));
    qv::simd256 wide;
    fill_vector(wide, lanes({9, 0, 0, 0, 0, 0, 0, 1}));
    qv::print_simd_text(narrow);
    qv::print_simd_text(wide);
    QCOMPARE(QString::fromStdString(capture.str()),
             QString("0x01000000,0x02000000,0x03000000,0x04000000 1,2,3,4\n"
                     "0x09000000,0x00000000,0x00000000,0x00000000,0x00000000,0x00000000,0x00000000,0x01000000 "
                     "9,0,0,0,0,0,0,1\n"));
}

QTEST_GUILESS_MAIN(tst_cpu_report)
#include "tst_cpu_report.moc"
