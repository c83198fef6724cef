#include "separator_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char separators[] = {' ', '\t', '\n', '\r'};

bool isSeparator(unsigned char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

// Every byte value at every place of the blocks, the words and the tail,
// within runs that mix all four separators.
TEST(SeparatorScan, StopsAtTheFirstByteThatIsNotASeparator)
{
    constexpr std::size_t length = 150;
    std::string run(length, ' ');
    for (std::size_t i = 0; i < length; ++i)
        run[i] = separators[(i * 7 + i / 5) % sizeof separators];
    EXPECT_EQ(skipSeparatorBytes(run.data(), run.data() + length), run.data() + length);

    for (int value = 0; value < 256; ++value) {
        for (std::size_t at = 0; at < length; ++at) {
            std::string bytes = run;
            bytes[at] = static_cast<char>(value);
            const std::size_t expected =
                isSeparator(static_cast<unsigned char>(value)) ? length : at;
            const char* end = skipSeparatorBytes(bytes.data(), bytes.data() + length);
            ASSERT_EQ(static_cast<std::size_t>(end - bytes.data()), expected)
                << "byte " << value << " at " << at;
        }
    }
}

TEST(SeparatorScan, NeverLooksPastTheEnd)
{
    const std::string bytes(140, '\t');
    for (std::size_t end = 0; end <= bytes.size(); ++end)
        EXPECT_EQ(skipSeparatorBytes(bytes.data(), bytes.data() + end), bytes.data() + end);
}

}  // namespace
