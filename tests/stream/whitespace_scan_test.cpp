#include "whitespace_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char blanks[] = {' ', '\t', '\n', '\v', '\f', '\r'};

bool isCWhitespace(unsigned char byte)
{
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// Every byte value at every place of the blocks, the words and the tail,
// within runs that mix all six blanks.
TEST(WhitespaceScan, StopsAtTheFirstByteThatIsNotWhitespace)
{
    constexpr std::size_t length = 150;
    std::string run(length, ' ');
    for (std::size_t i = 0; i < length; ++i)
        run[i] = blanks[(i * 7 + i / 5) % sizeof blanks];
    EXPECT_EQ(skipWhitespaceBytes(run.data(), run.data() + length), run.data() + length);

    for (int value = 0; value < 256; ++value) {
        for (std::size_t at = 0; at < length; ++at) {
            std::string bytes = run;
            bytes[at] = static_cast<char>(value);
            const std::size_t expected =
                isCWhitespace(static_cast<unsigned char>(value)) ? length : at;
            const char* end = skipWhitespaceBytes(bytes.data(), bytes.data() + length);
            ASSERT_EQ(static_cast<std::size_t>(end - bytes.data()), expected)
                << "byte " << value << " at " << at;
        }
    }
}

TEST(WhitespaceScan, NeverLooksPastTheEnd)
{
    const std::string bytes(40, ' ');
    for (std::size_t end = 0; end < bytes.size(); ++end)
        EXPECT_EQ(skipWhitespaceBytes(bytes.data(), bytes.data() + end), bytes.data() + end);
    EXPECT_EQ(skipWhitespaceBytes(bytes.data(), bytes.data()), bytes.data());
}

}  // namespace
