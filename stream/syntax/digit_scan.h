#pragma once

#include <cstdint>

// One digit more: the magnitude times ten plus the digit, modulo 2^64.
inline std::uint64_t digitAfter(std::uint64_t magnitude, char digit)
{
    return magnitude * 10 + static_cast<std::uint64_t>(digit - '0');
}

// Takes the run of decimal digits that starts at next, before last, into
// magnitude as digitAfter would, digit by digit: several digits at a step,
// and of a long run only the last 64, the only ones that change a magnitude
// kept modulo 2^64. Returns the end of the run.
const char* takeDigitBytes(const char* next, const char* last, std::uint64_t& magnitude);
