#pragma once

// vecdouble-stream's reading of input.txt as the README states its syntax,
// a byte at a time, written apart from the program's own code: up to five
// extractions, each of optional whitespace (space, tab, LF, VT, FF, CR), at
// most one sign, optional whitespace after it, and decimal digits whose
// value, accumulated modulo 2^64, keeps its low 32 bits; the first that
// stores nothing ends the reading.

#include <cstddef>
#include <cstdint>
#include <string_view>

struct StreamRead {
    std::int32_t slots[5] = {};
    std::size_t consumed = 0;  // bytes taken; the one that ended the reading is not
    bool endReached = false;   // an extraction met the end of the bytes
};

inline StreamRead modelStreamRead(std::string_view bytes)
{
    StreamRead read;
    std::size_t at = 0;
    const auto isBlank = [&] {
        const char c = bytes[at];
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    const auto skipBlanks = [&] {
        while (at < bytes.size() && isBlank())
            ++at;
    };
    for (auto& slot : read.slots) {
        skipBlanks();
        bool negative = false;
        if (at < bytes.size() && (bytes[at] == '+' || bytes[at] == '-')) {
            negative = bytes[at] == '-';
            ++at;
            skipBlanks();
        }
        if (at == bytes.size()) {
            read.endReached = true;
            break;
        }
        if (bytes[at] < '0' || bytes[at] > '9')
            break;
        std::uint64_t magnitude = 0;
        while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9')
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(bytes[at++] - '0');
        if (negative)
            magnitude = 0 - magnitude;
        slot = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    }
    read.consumed = at;
    return read;
}
