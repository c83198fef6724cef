#include "token_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

struct Case {
    const char* token;
    std::optional<std::int32_t> value;  // nothing: not a number
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << '"' << c.token << '"';
}

// clang-format off
const Case cases[] = {
    {"7", 7}, {"+7", 7}, {"007", 7}, {"-7", -7}, {"-0", 0}, {"0", 0},
    {"$1F", 31}, {"$1f", 31}, {"-$1F", -31}, {"+$a", 10}, {"%101", 5}, {"-%1", -1},
    {"$00000000FFFFFFFF", -1}, {"%0000000000000000000000000000000000000001", 1},
    {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
    {"$FFFFFFFF", -1}, {"$7FFFFFFF", 2147483647}, {"$80000000", -2147483647 - 1},
    {"-$FFFFFFFF", 1}, {"-$80000000", -2147483647 - 1},
    {"%11111111111111111111111111111111", -1},
    {"", std::nullopt}, {"2147483648", std::nullopt}, {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt}, {"$100000000", std::nullopt},
    // Past 2^64, where a magnitude checked only at the end would wrap back into range.
    {"18446744073709551616", std::nullopt}, {"18446744073709551617", std::nullopt},
    {"$10000000000000000", std::nullopt}, {"$10000000000000001", std::nullopt},
    {"%10000000000000000000000000000000000000000000000000000000000000000", std::nullopt},
    {"%111111111111111111111111111111111", std::nullopt},
    {"0x1F", std::nullopt}, {"&17", std::nullopt}, {"1e3", std::nullopt}, {"1.0", std::nullopt},
    {"12abc", std::nullopt}, {"x", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt},
    {"$", std::nullopt}, {"%", std::nullopt}, {"-$", std::nullopt}, {"+%", std::nullopt},
    {"%2", std::nullopt}, {"$G", std::nullopt}, {"--5", std::nullopt}, {"+-5", std::nullopt},
    {"$-5", std::nullopt}, {"1,2", std::nullopt}, {"5\x1A", std::nullopt},
    {"\xEF\xBB\xBF" "1", std::nullopt}, {"1-", std::nullopt},
};
// clang-format on

class TokenToInteger : public testing::TestWithParam<Case> {};

// The token alone, and again as the first bytes of a longer buffer, whose
// bytes after the token's length the conversion must not look at: digits
// that would change the value, a letter that would refuse it.
TEST_P(TokenToInteger, ConvertsOrRefuses)
{
    const Case& c = GetParam();
    const std::string token = c.token;
    for (const char* after : {"", "9", "x"}) {
        const std::string buffer = token + after;
        std::int32_t value = 12345;
        const bool converted =
            tokenToInteger(std::string_view(buffer).substr(0, token.size()), value);
        ASSERT_EQ(converted, c.value.has_value()) << "followed by \"" << after << '"';
        if (converted) {
            EXPECT_EQ(value, *c.value) << "followed by \"" << after << '"';
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tokens, TokenToInteger, testing::ValuesIn(cases));

TEST(TokenToInteger, NulIsAnOrdinaryByte)
{
    std::int32_t value = 0;
    EXPECT_FALSE(tokenToInteger(std::string_view("5\0", 2), value));
}

}  // namespace
