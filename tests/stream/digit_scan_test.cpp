/*
 * Compares takeDigitBytes, which walks a run of decimal digits and folds them into a magnitude,
 * with a plain loop that takes one digit at a time. Both give back a length and a magnitude, so
 * the tests check where the scan stopped as well as what it added up. Generated digit strings are
 * the input, and a shared check looks for reads beyond the run.
 */
#include "digit_scan.h"

#include "../scan_shapes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Taken {
    std::size_t length;
    std::uint64_t magnitude;
};

// The rule the scan must keep: one digit at a time, modulo 2^64.
Taken digitByDigit(const std::string& bytes, std::uint64_t magnitude)
{
    std::size_t length = 0;
    for (; length < bytes.size() && bytes[length] >= '0' && bytes[length] <= '9'; ++length)
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(bytes[length] - '0');
    return {length, magnitude};
}

Taken scanned(const std::string& bytes, std::uint64_t magnitude)
{
    // The call changes this function's own copy of the magnitude, so it has to come before the
    // result is built.
    const char* end = takeDigitBytes(bytes.data(), bytes.data() + bytes.size(), magnitude);
    return {static_cast<std::size_t>(end - bytes.data()), magnitude};
}

// Every digit at every place, so that each lane of a block weighs its own digit.
std::string digitsOfLength(std::size_t length)
{
    std::string digits(length, '0');
    // The first ten digits are 3074185296 and the next ten start with 4, since i / 10 shifts each
    // group by one.
    for (std::size_t i = 0; i < length; ++i)
        digits[i] = static_cast<char>('0' + (i * 7 + i / 10 + 3) % 10);
    return digits;
}

TEST(DigitScan, TakesRunsOfEveryLengthAsDigitByDigit)
{
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length <= 40; ++length)
        lengths.push_back(length);
    // Around 64, where the digits before the last 64 stop counting.
    for (std::size_t length = 56; length <= 72; ++length)
        lengths.push_back(length);
    lengths.push_back(127);
    lengths.push_back(128);
    lengths.push_back(129);
    // 2^20 is a multiple of 128, so one digit is left over after the whole blocks.
    lengths.push_back((std::size_t{1} << 20) + 1);
    for (const std::size_t length : lengths) {
        // '/' and ':' are the bytes just below '0' and just above '9', where a range check that is
        // off by one shows.
        for (const char* after : {"", " ", "x", "/", ":"}) {
            const std::string bytes = digitsOfLength(length) + after;
            // A magnitude brought in is multiplied by 10 for each digit: with no digits it stays
            // as it is, and from 64 digits on nothing of it is left.
            for (const std::uint64_t before :
                 {std::uint64_t{0}, std::uint64_t{0xFEDCBA9876543210}}) {
                const Taken expected = digitByDigit(bytes, before);
                const Taken taken = scanned(bytes, before);
                ASSERT_EQ(taken.length, expected.length)
                    << length << " digits, then '" << after << "'";
                ASSERT_EQ(taken.magnitude, expected.magnitude)
                    << length << " digits, then '" << after << "'";
            }
        }
    }
}

// Every byte value at every place of a run that reaches each step of the
// scan: 128 bytes a check, 64, sixteen or eight, and the last few alone.
TEST(DigitScan, StopsAtTheFirstByteThatIsNotADigit)
{
    const std::string run = digitsOfLength(150);
    for (int value = 0; value < 256; ++value) {
        for (std::size_t at = 0; at < run.size(); ++at) {
            std::string bytes = run;
            bytes[at] = static_cast<char>(value);
            const Taken expected = digitByDigit(bytes, 0);
            const Taken taken = scanned(bytes, 0);
            ASSERT_EQ(taken.length, expected.length) << "byte " << value << " at " << at;
            ASSERT_EQ(taken.magnitude, expected.magnitude) << "byte " << value << " at " << at;
        }
    }
}

TEST(DigitScan, NeverLooksPastTheEnd)
{
    const std::string bytes = digitsOfLength(40);
    // The bytes from end on are digits too, so a scan that ran over would return a later pointer.
    for (std::size_t end = 0; end <= bytes.size(); ++end) {
        std::uint64_t magnitude = 0;
        EXPECT_EQ(takeDigitBytes(bytes.data(), bytes.data() + end, magnitude), bytes.data() + end);
        EXPECT_EQ(magnitude, digitByDigit(bytes.substr(0, end), 0).magnitude) << "end " << end;
    }
    expectNeverLooksPastTheEnd(
        [](const char* next, const char* last) {
            std::uint64_t magnitude = 0;
            return takeDigitBytes(next, last, magnitude);
        },
        '7');
}

}  // namespace
