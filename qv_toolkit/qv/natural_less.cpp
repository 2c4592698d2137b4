/*
 * Walks both strings with separate cursors, because leading zeros in a digit run can be skipped on
 * one side and not the other, so the two positions drift apart.
 */
#include "qv/natural_less.h"

namespace qv {

namespace {

bool is_digit(QChar c)
{
    const ushort unit = c.unicode();
    if (unit >= '0' && unit <= '9')
        return true;
    // ASCII digits are accepted without a category lookup; other code points count only when
    // Unicode marks them as decimal digits, so such runs compare by value too.
    return unit > 0x7f && c.category() == QChar::Number_DecimalDigit;
}

} // namespace

bool natural_less(const QString& a, const QString& b)
{
    int i = 0;
    int j = 0;
    const int a_length = a.size();
    const int b_length = b.size();
    for (;;) {
        // Checking b first makes equal strings return false, and a string is never less than its
        // own prefix.
        if (j >= b_length)
            return false;
        if (i >= a_length)
            return true;
        const bool a_digit = is_digit(a[i]);
        const bool b_digit = is_digit(b[j]);
        if (a_digit && b_digit) {
            // Runs are compared as digit strings, not as machine integers:
            // file names with millisecond time stamps carry runs longer than
            // any integer type holds.
            while (i < a_length && is_digit(a[i]) && a[i].digitValue() == 0)
                ++i;
            while (j < b_length && is_digit(b[j]) && b[j].digitValue() == 0)
                ++j;
            int a_end = i;
            while (a_end < a_length && is_digit(a[a_end]))
                ++a_end;
            int b_end = j;
            while (b_end < b_length && is_digit(b[b_end]))
                ++b_end;
            // A longer run without its leading zeros is the larger number: "10" against "9" is
            // length 2 against 1.
            if (a_end - i != b_end - j)
                return a_end - i < b_end - j;
            for (; i < a_end; ++i, ++j) {
                const int a_value = a[i].digitValue();
                const int b_value = b[j].digitValue();
                if (a_value != b_value)
                    return a_value < b_value;
            }
            continue;
        }
        // At a run against any other character, the digit sorts first.
        if (a_digit)
            return true;
        if (b_digit)
            return false;
        if (a[i] != b[j])
            return a[i].unicode() < b[j].unicode();
        ++i;
        ++j;
    }
}

} // namespace qv
