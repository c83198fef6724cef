#include "separator_scan.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)

// All ones in each byte that is a separator.
__m128i separatorBytes(const char* bytes)
{
    const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(value, _mm_set1_epi8('\t')),
                                     _mm_cmpeq_epi8(value, _mm_set1_epi8('\n'))),
                        _mm_or_si128(_mm_cmpeq_epi8(value, _mm_set1_epi8('\r')),
                                     _mm_cmpeq_epi8(value, _mm_set1_epi8(' '))));
}

// One bit a byte, set where the byte is a separator.
unsigned separatorBits(__m128i separators)
{
    return static_cast<unsigned>(_mm_movemask_epi8(separators));
}

// Sixteen bytes a step where the build targets SSE2: the Windows program
// runs 17 % faster with it than with the word path on 64 MiB of mixed
// separators (under Wine, median of 15 paired runs), where a 64-bit word
// takes two registers; the amd64 one 7 % faster on 256 MiB. A 64-byte step
// takes a fifth fewer instructions but no less time, reading being the cost.
const char* skipBlocks(const char* next, const char* last)
{
    constexpr unsigned allSeparators = 0xFFFF;
    for (; last - next >= 16; next += 16)
        if (const unsigned bits = separatorBits(separatorBytes(next)); bits != allSeparators)
            return next + std::countr_one(bits);
    return next;
}

#else

constexpr std::uint64_t eachByte = 0x0101010101010101;
constexpr std::uint64_t highBits = 0x80 * eachByte;

// The high bit of each byte of word that equals byte. Each byte's low seven
// bits are added on their own, so no carry crosses bytes.
std::uint64_t bytesEqual(std::uint64_t word, char byte)
{
    const std::uint64_t difference = word ^ (static_cast<unsigned char>(byte) * eachByte);
    return ~(((difference & ~highBits) + ~highBits) | difference) & highBits;
}

// The bytes of a word that are not separators, marked by their high bit.
std::uint64_t nonSeparatorBytes(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return ~(bytesEqual(word, '\t') | bytesEqual(word, '\n') | bytesEqual(word, '\r') |
             bytesEqual(word, ' ')) &
           highBits;
}

const char* skipBlocks(const char* next, const char* last)
{
    for (; last - next >= 8; next += 8)
        if (const std::uint64_t marks = nonSeparatorBytes(next); marks != 0) {
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(marks)
                                                                       : std::countl_zero(marks);
            return next + bit / 8;
        }
    return next;
}

#endif

}  // namespace

const char* skipSeparatorBytes(const char* next, const char* last)
{
    next = skipBlocks(next, last);
    while (next < last && isSeparator(*next))
        ++next;
    return next;
}
