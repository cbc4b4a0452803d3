// Numbers for people: digits in groups of three.
#ifndef QUORVEX_GROUPDIGITS_H
#define QUORVEX_GROUPDIGITS_H

#include <cstdint>
#include <string>

// 1234567 as "1,234,567".
inline std::string GroupDigits(uint64_t n)
{
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

#endif
