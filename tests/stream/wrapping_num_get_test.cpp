/*
 * Extracts 32-bit integers from string streams imbued with inputLocale() and checks the values,
 * the unread bytes and the stream's flags. Each case of the first table makes five extractions,
 * once with the stream skipping leading whitespace and once without, and both runs must agree. A
 * smaller table checks eof and fail after a single extraction.
 */
#include "wrapping_num_get.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>

namespace {

using Slots = std::array<std::int32_t, 5>;

struct Case {
    const char* name;
    // A std::string rather than a C string, since one case holds a NUL byte that has to count as
    // content.
    std::string content;
    // Values wrap into the signed range: 4294967301 gives 4294967301 - 4294967296 = 5, and
    // -2147483649 gives -2147483649 + 4294967296 = 2147483647.
    Slots slots;
    std::string unread;  // what five extractions leave in the stream
};

// clang-format off
const Case cases[] = {
    {"Empty", "", {0, 0, 0, 0, 0}, ""},
    {"OnlyWhitespace", " \t\n\v\f\r", {0, 0, 0, 0, 0}, ""},
    {"OnePerLine", "1\n2\n3\n4\n5\n", {1, 2, 3, 4, 5}, "\n"},
    {"MixedSeparatorsNoFinalLineEnd", "1  2\t3\r\n4\v\f5", {1, 2, 3, 4, 5}, ""},
    {"FewerThanFive", "1 2 3", {1, 2, 3, 0, 0}, ""},
    {"LetterStopsAllReading", "1 2 x 4 5", {1, 2, 0, 0, 0}, "x 4 5"},
    {"Signs", "+7 -7 007 -0 +0", {7, -7, 7, 0, 0}, ""},
    {"WhitespaceAfterSign", "- 7 -\n7 + 7 -\r\n\t8 9", {-7, -7, 7, -8, 9}, ""},
    {"SecondSignIsNoDigit", "--5", {0, 0, 0, 0, 0}, "-5"},
    {"PlusMinusIsNoDigit", "+-5", {0, 0, 0, 0, 0}, "-5"},
    {"SignsSplitNumbers", "1-2-3-4-5", {1, -2, -3, -4, -5}, ""},
    {"PlusSignsSplitNumbers", "1+2+3+4+5", {1, 2, 3, 4, 5}, ""},
    {"TrailingLetters", "12abc", {12, 0, 0, 0, 0}, "abc"},
    {"DecimalPoint", "3.5 4 5 6 7", {3, 0, 0, 0, 0}, ".5 4 5 6 7"},
    {"Commas", "1,2,3,4,5", {1, 0, 0, 0, 0}, ",2,3,4,5"},
    {"NoHexPrefix", "0x1A", {0, 0, 0, 0, 0}, "x1A"},
    {"RestIsNeverRead", "1 2 3 4 5 and more", {1, 2, 3, 4, 5}, " and more"},
    {"SignAtEnd", "1 2 3 4 -", {1, 2, 3, 4, 0}, ""},
    {"ByteOrderMark", "\xEF\xBB\xBF" "1 2 3 4 5", {0, 0, 0, 0, 0}, "\xEF\xBB\xBF" "1 2 3 4 5"},
    {"HighBytesAreNoWhitespace", "\xA0" "1", {0, 0, 0, 0, 0}, "\xA0" "1"},
    {"NulIsNoWhitespace", std::string("1\0" "2", 3), {1, 0, 0, 0, 0}, std::string("\0" "2", 2)},
    {"WrapsModulo2To32", "2147483648 4294967295 4294967296 4294967301 -2147483649",
     {-2147483647 - 1, -1, 0, 5, 2147483647}, ""},
    {"Extremes", "2147483647 -2147483648 1073741824 -1073741824 0",
     {2147483647, -2147483647 - 1, 1073741824, -1073741824, 0}, ""},
    // 2^64 + 7 and 10^20 + 3: accumulated modulo 2^64, then cut to 32 bits.
    {"TwentyDigitsWrap", "18446744073709551623 100000000000000000003 1 2 3",
     {7, 1661992963, 1, 2, 3},
     ""},
};
// clang-format on

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class WrappingExtraction : public testing::TestWithParam<Case> {};

// With the stream's own skipping of leading whitespace, and without it, as
// readStep reads.
TEST_P(WrappingExtraction, StoresTheSlotsAndLeavesTheRest)
{
    const Case& c = GetParam();
    for (const bool streamSkips : {true, false}) {
        std::istringstream input(c.content);
        input.imbue(inputLocale());
        // Without skipws the stream leaves leading whitespace in place, so the facet has to pass
        // over it itself.
        if (!streamSkips)
            input.unsetf(std::ios_base::skipws);

        // For "1 2 x 4 5" the third extraction fails at x and the stream refuses the last two,
        // whose slots keep this 0.
        Slots slots{};
        for (auto& slot : slots)
            input >> slot;

        EXPECT_EQ(slots, c.slots) << "stream skips: " << streamSkips;
        input.clear();
        // The iterator reads the stream buffer directly, so whitespace left behind counts too, as
        // the line feed after 5 in OnePerLine.
        const std::string unread{std::istreambuf_iterator<char>(input), {}};
        EXPECT_EQ(unread, c.unread) << "stream skips: " << streamSkips;
    }
}

// The name of a case becomes part of its test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, WrappingExtraction, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The flags one extraction leaves, by what follows the number or stands in its place.
struct FlagCase {
    const char* name;
    const char* content;
    std::int32_t value;
    // A sign with only whitespace after it meets the end in search of a digit, so eof comes with
    // fail; x is refused without meeting the end.
    bool eof;
    bool fail;
};

// clang-format off
const FlagCase flagCases[] = {
    // The end after digits is met only by the next read.
    {"LastDigitAtEnd", "5", 5, false, false},
    {"SignAtEnd", "- ", 0, true, true},
    {"NotADigit", "x", 0, false, true},
};
// clang-format on

TEST(WrappingExtraction, FlagsFollowTheEndOfInput)
{
    for (const auto& c : flagCases) {
        std::istringstream input(c.content);
        input.imbue(inputLocale());
        // No case expects -1, so the 0 of a failed extraction is seen to be stored.
        std::int32_t value = -1;
        input >> value;
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(input.eof(), c.eof) << c.name;
        EXPECT_EQ(input.fail(), c.fail) << c.name;
    }
}

}  // namespace
