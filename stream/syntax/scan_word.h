#pragma once

// The word that the scans take where the build does not target SSE2: the
// processor's own, as wide as a pointer, so that a 32-bit processor holds
// it in one register.

#include <bit>
#include <cstdint>
#include <cstring>

using ScanWord = std::uintptr_t;

// Times a byte value, that value in every byte of a word.
inline constexpr ScanWord eachByte = ~ScanWord{0} / 0xFF;

// The bytes at bytes as one word whose lowest byte is the first, whatever
// the processor's byte order, so that the first marked byte is the one
// that std::countr_zero reaches.
inline ScanWord loadScanWord(const char* bytes)
{
    ScanWord word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        if constexpr (sizeof word == 8)
            word = static_cast<ScanWord>(__builtin_bswap64(word));
        else
            word = static_cast<ScanWord>(__builtin_bswap32(static_cast<std::uint32_t>(word)));
    }
    return word;
}

// The place of the first byte whose high bit marks holds, marks not 0.
inline int firstMarkedByte(ScanWord marks)
{
    return std::countr_zero(marks) / 8;
}
