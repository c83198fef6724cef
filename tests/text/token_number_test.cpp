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

TEST_P(TokenToInteger, ConvertsOrRefuses)
{
    const Case& c = GetParam();
    std::int32_t value = 12345;
    const bool converted = tokenToInteger(c.token, value);
    ASSERT_EQ(converted, c.value.has_value());
    if (converted) {
        EXPECT_EQ(value, *c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Tokens, TokenToInteger, testing::ValuesIn(cases));

TEST(TokenToInteger, NulIsAnOrdinaryByte)
{
    std::int32_t value = 0;
    EXPECT_FALSE(tokenToInteger(std::string_view("5\0", 2), value));
}

}  // namespace
