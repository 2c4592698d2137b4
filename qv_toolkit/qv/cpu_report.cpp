/*
 * Queries the processor with cpuid, and the register state the operating system saves with xgetbv,
 * then keeps each feature as a bool member. The constructor runs detect, which on non-x86 builds
 * does nothing, so every flag stays false there. report_text walks a static table of member
 * pointers to lay the flags out in a fixed order, and print writes that text under the console
 * lock. The checks of operating-system support read xgetbv only after cpuid reports OSXSAVE.
 */
#include "qv/cpu_report.h"

#include "qv/console_lock.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
// QV_CPU_X86 chooses between the real cpuid and xgetbv and stubs that return zeros.
#define QV_CPU_X86 1
#include <cpuid.h>
#else
#define QV_CPU_X86 0
#endif

namespace qv {

namespace {

bool bit(std::int32_t value, int index)
{
    // The value is cast to unsigned before shifting so bit 31 of a negative register reads
    // correctly; -2147483648 at index 31 gives true.
    return (static_cast<std::uint32_t>(value) >> index) & 1u;
}

// Leaf 1 ECX: bit 27 OSXSAVE (xgetbv is available), bit 28 AVX.
bool cpu_supports_xsave_and_avx()
{
    std::array<std::int32_t, 4> info{};
    // Leaf 0 returns the highest standard leaf in EAX, and leaf 1 is read only if it exists.
    cpu_report::cpuid(info, 0);
    if (info[0] < 1)
        return false;
    cpu_report::cpuid(info, 1);
    return bit(info[2], 27) && bit(info[2], 28);
}

std::string flag_line(const char* label, bool value)
{
    return std::string(label) + (value ? "Yes" : "No") + "\n";
}

// The feature name is padded to 12 characters, so the "= " columns line up.
void append_flag(std::string& text, const char* feature, bool value)
{
    char label[64];
    // The label is four spaces, the name left-justified in 12 columns, then "= ": "SSE" gives 4
    // spaces, "SSE", 9 spaces and "= ", 18 characters in all.
    std::snprintf(label, sizeof label, "    %-12s= ", feature);
    text += flag_line(label, value);
}

} // namespace

cpu_report::cpu_report()
{
    detect();
}

void cpu_report::cpuid(std::array<std::int32_t, 4>& registers, int leaf)
{
#if QV_CPU_X86
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Subleaf 0 is passed explicitly; leaf 7's feature bits read in detect are in subleaf 0. The
    // results are stored as EAX, EBX, ECX, EDX at indexes 0 to 3.
    __cpuid_count(static_cast<unsigned>(leaf), 0, a, b, c, d);
    registers = {static_cast<std::int32_t>(a), static_cast<std::int32_t>(b), static_cast<std::int32_t>(c),
                 static_cast<std::int32_t>(d)};
#else
    (void)leaf;
    // With all zeros, leaf 0 reports a highest leaf of 0, so no leaf-dependent check passes.
    registers = {0, 0, 0, 0};
#endif
}

std::uint64_t cpu_report::xgetbv(unsigned index)
{
#if QV_CPU_X86
    // Callers check OSXSAVE first: on a processor without it the instruction faults.
    std::uint32_t low = 0, high = 0;
    __asm__ __volatile__("xgetbv" : "=a"(low), "=d"(high) : "c"(index));
    // xgetbv returns the register's high half in EDX and its low half in EAX.
    return (static_cast<std::uint64_t>(high) << 32) | low;
#else
    (void)index;
    return 0;
#endif
}

bool cpu_report::detect_os_x64()
{
    return true;
}

bool cpu_report::detect_os_avx()
{
    if (!cpu_supports_xsave_and_avx())
        return false;
    // The system saves the SSE (bit 1) and AVX (bit 2) register state.
    return (xgetbv(0) & 0x6) == 0x6;
}

bool cpu_report::detect_os_avx512()
{
    if (!detect_os_avx())
        return false;
    // 0xE6 needs XCR0 bits 1 and 2 (SSE and AVX state) plus bits 5, 6 and 7 (opmask and the upper
    // and high ZMM registers), all of which AVX-512 needs.
    return (xgetbv(0) & 0xE6) == 0xE6;
}

std::string cpu_report::vendor_string()
{
    std::array<std::int32_t, 4> info{};
    cpuid(info, 0);
    // The 12 vendor characters come in EBX, EDX, ECX order (indexes 1, 3, 2), so the copies follow
    // that order rather than the array order.
    char name[13] = {};
    std::memcpy(name + 0, &info[1], 4);
    std::memcpy(name + 4, &info[3], 4);
    std::memcpy(name + 8, &info[2], 4);
    return std::string(name, 12);
}

void cpu_report::detect()
{
#if QV_CPU_X86
    os_64bit = detect_os_x64();
    os_avx = detect_os_avx();
    os_avx512 = detect_os_avx512();

    const std::string vendor = vendor_string();
    // Only these two vendor strings set a flag; any other vendor leaves both amd and intel false.
    if (vendor == "GenuineIntel")
        intel = true;
    else if (vendor == "AuthenticAMD")
        amd = true;

    std::array<std::int32_t, 4> info{};
    cpuid(info, 0);
    const std::int32_t highest = info[0];
    // The leaf is cast to a negative int here and back to unsigned inside cpuid, so 0x80000000
    // reaches the instruction unchanged.
    cpuid(info, static_cast<int>(0x80000000u));
    const std::uint32_t highest_extended = static_cast<std::uint32_t>(info[0]);

    // Each leaf is read only if leaf 0 reports it; otherwise its flags keep their false defaults.
    if (highest >= 1) {
        cpuid(info, 1);
        mmx = bit(info[3], 23);
        sse = bit(info[3], 25);
        sse2 = bit(info[3], 26);
        sse3 = bit(info[2], 0);
        ssse3 = bit(info[2], 9);
        fma3 = bit(info[2], 12);
        sse4_1 = bit(info[2], 19);
        sse4_2 = bit(info[2], 20);
        aes_ni = bit(info[2], 25);
        avx = bit(info[2], 28);
        rdrand = bit(info[2], 30);
    }
    if (highest >= 7) {
        cpuid(info, 7);
        bmi1 = bit(info[1], 3);
        avx2 = bit(info[1], 5);
        bmi2 = bit(info[1], 8);
        mpx = bit(info[1], 14);
        avx512_f = bit(info[1], 16);
        avx512_dq = bit(info[1], 17);
        adx = bit(info[1], 19);
        avx512_ifma = bit(info[1], 21);
        avx512_pf = bit(info[1], 26);
        avx512_er = bit(info[1], 27);
        avx512_cd = bit(info[1], 28);
        sha = bit(info[1], 29);
        avx512_bw = bit(info[1], 30);
        avx512_vl = bit(info[1], 31);
        prefetchwt1 = bit(info[2], 0);
        avx512_vbmi = bit(info[2], 1);
    }
    // Leaf 0x80000001 exists only if the highest extended leaf is above 0x80000000, for example
    // 0x80000008.
    if (highest_extended > 0x80000000u) {
        cpuid(info, static_cast<int>(0x80000001u));
        // This is the processor's long-mode bit, separate from os_64bit.
        x64 = bit(info[3], 29);
        abm = bit(info[2], 5);
        sse4a = bit(info[2], 6);
        xop = bit(info[2], 11);
        fma4 = bit(info[2], 16);
    }
#endif
}

std::string cpu_report::report_text() const
{
    // Member pointers let one loop print any flag by its label.
    struct feature
    {
        const char* label;
        bool cpu_report::*flag;
    };
    struct section
    {
        const char* title;
        std::vector<feature> features;
    };
    // The printed order, which is not the order of the members.
    static const section sections[] = {
        {"CPU Vendor:", {{"AMD", &cpu_report::amd}, {"Intel", &cpu_report::intel}}},
        {"OS Features:",
         {{"64-bit", &cpu_report::os_64bit}, {"OS AVX", &cpu_report::os_avx}, {"OS AVX512", &cpu_report::os_avx512}}},
        {"Hardware Features:",
         {{"MMX", &cpu_report::mmx},
          {"x64", &cpu_report::x64},
          {"ABM", &cpu_report::abm},
          {"RDRAND", &cpu_report::rdrand},
          {"BMI1", &cpu_report::bmi1},
          {"BMI2", &cpu_report::bmi2},
          {"ADX", &cpu_report::adx},
          {"MPX", &cpu_report::mpx},
          {"PREFETCHWT1", &cpu_report::prefetchwt1}}},
        {"SIMD: 128-bit",
         {{"SSE", &cpu_report::sse},
          {"SSE2", &cpu_report::sse2},
          {"SSE3", &cpu_report::sse3},
          {"SSSE3", &cpu_report::ssse3},
          {"SSE4a", &cpu_report::sse4a},
          {"SSE4.1", &cpu_report::sse4_1},
          {"SSE4.2", &cpu_report::sse4_2},
          {"AES-NI", &cpu_report::aes_ni},
          {"SHA", &cpu_report::sha}}},
        {"SIMD: 256-bit",
         {{"AVX", &cpu_report::avx},
          {"XOP", &cpu_report::xop},
          {"FMA3", &cpu_report::fma3},
          {"FMA4", &cpu_report::fma4},
          {"AVX2", &cpu_report::avx2}}},
        {"SIMD: 512-bit",
         {{"AVX512-F", &cpu_report::avx512_f},
          {"AVX512-CD", &cpu_report::avx512_cd},
          {"AVX512-PF", &cpu_report::avx512_pf},
          {"AVX512-ER", &cpu_report::avx512_er},
          {"AVX512-VL", &cpu_report::avx512_vl},
          {"AVX512-BW", &cpu_report::avx512_bw},
          {"AVX512-DQ", &cpu_report::avx512_dq},
          {"AVX512-IFMA", &cpu_report::avx512_ifma},
          {"AVX512-VBMI", &cpu_report::avx512_vbmi}}},
    };

    std::string text;
    // Each section is a title line, then one line per feature, then a blank line.
    for (const section& s : sections) {
        text += s.title;
        text += '\n';
        for (const feature& f : s.features)
            append_flag(text, f.label, this->*f.flag);
        text += '\n';
    }
    text += "Summary:\n";
    // Both summary lines need the processor flag and the operating system's register support
    // together: with avx true and os_avx false the AVX line reads No. The AVX512 line looks only
    // at AVX512-F.
    text += flag_line("    Safe to use AVX:     ", avx && os_avx);
    text += flag_line("    Safe to use AVX512:  ", avx512_f && os_avx512);
    text += "\n";
    return text;
}

void cpu_report::print() const
{
    // Built first and written under the lock in one go: the lock is not
    // recursive, so print_flag (which takes it itself) cannot be used here.
    const std::string text = report_text();
    console_lock lock;
    std::cout << text;
    std::cout.flush();
}

void cpu_report::print_host()
{
    static const cpu_report host;
    host.print();
}

void cpu_report::print_flag(const char* label, bool value)
{
    console_lock lock;
    // Each line is written and flushed under its own lock, so it is not mixed with output from
    // other writers that hold the console lock.
    std::cout << flag_line(label, value);
    std::cout.flush();
}

} // namespace qv
