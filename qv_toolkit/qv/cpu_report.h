#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qv {

// Processor vendor, operating-system support and instruction-set features of
// an x86-64 processor, printed as a report to standard output. On other
// processors detection finds nothing and every flag stays false.
class cpu_report
{
public:
    cpu_report();

    // Fills the flags from the processor this runs on.
    void detect();
    // Writes the report of these flags to standard output in one piece.
    void print() const;

    // Detects the host processor once per process (thread-safe) and prints it.
    static void print_host();
    // Writes "<label>Yes" or "<label>No" and a line end, and flushes.
    static void print_flag(const char* label, bool value);

    static void cpuid(std::array<std::int32_t, 4>& registers, int leaf);
    static std::uint64_t xgetbv(unsigned index);
    static bool detect_os_x64();
    static bool detect_os_avx();
    static bool detect_os_avx512();
    static std::string vendor_string();

    bool amd = false;
    bool intel = false;

    bool os_64bit = false;
    bool os_avx = false;
    bool os_avx512 = false;

    bool mmx = false;
    bool x64 = false;
    bool abm = false;
    bool rdrand = false;
    bool bmi1 = false;
    bool bmi2 = false;
    bool adx = false;
    bool prefetchwt1 = false;
    bool mpx = false;

    bool sse = false;
    bool sse2 = false;
    bool sse3 = false;
    bool ssse3 = false;
    bool sse4_1 = false;
    bool sse4_2 = false;
    bool sse4a = false;
    bool aes_ni = false;
    bool sha = false;

    bool avx = false;
    bool xop = false;
    bool fma3 = false;
    bool fma4 = false;
    bool avx2 = false;

    bool avx512_f = false;
    bool avx512_pf = false;
    bool avx512_er = false;
    bool avx512_cd = false;
    bool avx512_vl = false;
    bool avx512_bw = false;
    bool avx512_dq = false;
    bool avx512_ifma = false;
    bool avx512_vbmi = false;

private:
    std::string report_text() const;
};

} // namespace qv
