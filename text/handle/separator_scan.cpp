#include "separator_scan.h"

#include "scan_word.h"

#include <bit>
#include <cstddef>
#include <cstdint>

// Sixteen bytes a step where the build targets SSE2 and the processor's
// word is 32 bits, as the Windows program's is: there it takes 0.90 times
// the CPU time of the word path on 64 MiB of mixed separators (under Wine,
// median of 21 paired runs, from 0.88 to 0.90). Where the word is 64 bits
// the amd64 program took 0.96 times the word path's, too little to keep.
#if defined(__SSE2__) && UINTPTR_MAX <= 0xFFFFFFFF
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__) && UINTPTR_MAX <= 0xFFFFFFFF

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

// A 64-byte step takes a fifth fewer instructions but no less time, reading
// being the cost.
const char* skipBlocks(const char* next, const char* last)
{
    constexpr unsigned allSeparators = 0xFFFF;
    for (; last - next >= 16; next += 16)
        if (const unsigned bits = separatorBits(separatorBytes(next)); bits != allSeparators)
            return next + std::countr_one(bits);
    return next;
}

#else

constexpr ScanWord highBits = 0x80 * eachByte;

// The high bit of each byte of word that equals byte. Each byte's low seven
// bits are added on their own, so no carry crosses bytes.
ScanWord bytesEqual(ScanWord word, char byte)
{
    const ScanWord difference = word ^ (static_cast<unsigned char>(byte) * eachByte);
    return ~(((difference & ~highBits) + ~highBits) | difference) & highBits;
}

// The bytes of a word that are not separators, marked by their high bit.
ScanWord nonSeparatorBytes(const char* bytes)
{
    const ScanWord word = loadScanWord(bytes);
    return ~(bytesEqual(word, '\t') | bytesEqual(word, '\n') | bytesEqual(word, '\r') |
             bytesEqual(word, ' ')) &
           highBits;
}

const char* skipBlocks(const char* next, const char* last)
{
    constexpr std::ptrdiff_t step = sizeof(ScanWord);
    for (; last - next >= step; next += step)
        if (const ScanWord marks = nonSeparatorBytes(next); marks != 0)
            return next + firstMarkedByte(marks);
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
