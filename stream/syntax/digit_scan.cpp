#include "digit_scan.h"

#include "scan_word.h"

#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)

// Each byte less '0', wrapping: a digit becomes 0 to 9, any other byte 10
// or more, as a byte below '0' wraps to 0xD0 or more.
__m128i fromZero(const char* bytes)
{
    return _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)),
                        _mm_set1_epi8('0'));
}

// All ones in each byte that is a digit.
__m128i digitBytes(const char* bytes)
{
    const __m128i nine = _mm_set1_epi8(9);
    return _mm_cmpeq_epi8(_mm_max_epu8(fromZero(bytes), nine), nine);
}

// Sixteen digits at a step. The digits become 16-bit lanes, and each
// multiply-add joins neighbours: into pairs, fours, then eights, the first
// digit always in the lowest lane. No sum leaves its lane: 9,999 * 10,000 +
// 9,999 fits in 32 bits.
const char* takeBlocks(const char* next, const char* last, std::uint64_t& magnitude)
{
    const __m128i zero = _mm_setzero_si128();
    std::uint64_t value = magnitude;
    for (; last - next >= 16; next += 16) {
        if (_mm_movemask_epi8(digitBytes(next)) != 0xFFFF)
            break;
        const __m128i digits = fromZero(next);
        const __m128i pairs = _mm_packs_epi32(
            _mm_madd_epi16(_mm_unpacklo_epi8(digits, zero), _mm_set1_epi32(0x1000A)),
            _mm_madd_epi16(_mm_unpackhi_epi8(digits, zero), _mm_set1_epi32(0x1000A)));
        const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(0x10064));
        const __m128i eights =
            _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(0x12710));
        const auto first = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights));
        const auto second =
            static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
        value = value * 10000000000000000 + std::uint64_t{first} * 100000000 + second;
    }
    magnitude = value;
    return next;
}

__m128i greatestOf64(const char* bytes)
{
    return _mm_max_epu8(_mm_max_epu8(fromZero(bytes), fromZero(bytes + 16)),
                        _mm_max_epu8(fromZero(bytes + 32), fromZero(bytes + 48)));
}

bool noneAboveNine(__m128i greatest)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(greatest, _mm_set1_epi8(9)),
                                            _mm_setzero_si128())) == 0xFFFF;
}

// The end of the run of digits at next; or, where the run goes on into the
// last fifteen bytes before last, the place where those begin. Where the run
// is long, 128 and then 64 bytes a check, whose greatest byte tells them all
// digits: three instructions for sixteen bytes, against five for a mask of
// the digits.
const char* runEnd(const char* next, const char* last)
{
    while (last - next >= 128 &&
           noneAboveNine(_mm_max_epu8(greatestOf64(next), greatestOf64(next + 64))))
        next += 128;
    while (last - next >= 64 && noneAboveNine(greatestOf64(next)))
        next += 64;
    for (; last - next >= 16; next += 16)
        if (const int bits = _mm_movemask_epi8(digitBytes(next)); bits != 0xFFFF)
            return next + std::countr_one(static_cast<unsigned>(bits));
    return next;
}

#else

constexpr ScanWord highNibbles = 0xF0 * eachByte;
constexpr ScanWord zeros = 0x30 * eachByte;

// Every byte from 0x30 to 0x39. Six more carries no byte past 0x3F into the
// next once the first test holds.
bool allDigits(ScanWord word)
{
    return (word & highNibbles) == zeros && ((word + 6 * eachByte) & highNibbles) == zeros;
}

// The value of a word of digits, the first in the lowest byte: neighbours
// are joined into pairs, pairs into fours, and so on to the whole word, no
// lane ever carrying into the next.
std::uint64_t valueOfDigits(ScanWord word)
{
    word -= zeros;
    ScanWord scale = 10;
    for (unsigned width = 8; width < 8 * sizeof word; width *= 2, scale *= scale)
        word = (word * scale + (word >> width)) & (~ScanWord{0} / ((ScanWord{1} << width) + 1));
    return word;
}

// Ten to the number of digits a word holds.
constexpr std::uint64_t wordScale = [] {
    std::uint64_t scale = 1;
    for (std::size_t digit = 0; digit < sizeof(ScanWord); ++digit)
        scale *= 10;
    return scale;
}();

// A word of digits at a step.
const char* takeBlocks(const char* next, const char* last, std::uint64_t& magnitude)
{
    constexpr std::ptrdiff_t step = sizeof(ScanWord);
    std::uint64_t value = magnitude;
    ScanWord word;
    while (last - next >= step && (word = loadScanWord(next), allDigits(word))) {
        value = value * wordScale + valueOfDigits(word);
        next += step;
    }
    magnitude = value;
    return next;
}

// The end of the run of digits at next, a word a check; or, where the run
// goes on into the last bytes before last that fill no word, the place
// where those begin.
const char* runEnd(const char* next, const char* last)
{
    constexpr std::ptrdiff_t step = sizeof(ScanWord);
    while (last - next >= step && allDigits(loadScanWord(next)))
        next += step;
    return next;
}

#endif

// 10^64 is a multiple of 2^64: a digit 64 places or more before the end of
// the run adds a multiple of 2^64 to the magnitude, which leaves it as it
// is. So a long run is only scanned for its end and its last 64 digits are
// taken: on the SSE2 path 0.26 instructions a byte of a long run, against
// 1.88 when every digit was taken.
constexpr std::ptrdiff_t digitsThatCount = 64;

}  // namespace

const char* takeDigitBytes(const char* next, const char* last, std::uint64_t& magnitude)
{
    const char* end = runEnd(next, last);
    while (end < last && *end >= '0' && *end <= '9')
        ++end;
    if (end - next > digitsThatCount) {
        next = end - digitsThatCount;
        magnitude = 0;
    }
    next = takeBlocks(next, end, magnitude);
    std::uint64_t value = magnitude;
    for (; next < end; ++next)
        value = digitAfter(value, *next);
    magnitude = value;
    return next;
}
