/*
 * Parses a token in one pass: sign, base prefix, then digits, with the magnitude checked against
 * its limit after each digit. value is written only on success.
 */
#include "token_number.h"

namespace {

// Above every base: what digitValue gives a byte that is no digit at all.
constexpr int notADigit = 16;

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return notADigit;
}

}  // namespace

bool tokenToInteger(std::string_view token, std::int32_t& value)
{
    bool negative = false;
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    std::uint64_t base = 10;
    if (!token.empty() && (token.front() == '$' || token.front() == '%')) {
        base = token.front() == '$' ? 16 : 2;
        token.remove_prefix(1);
    }
    // Rejects an empty token and a bare sign or prefix, such as "-" or "+$".
    if (token.empty())
        return false;

    const std::uint64_t limit = base != 10 ? 0xFFFFFFFFU : negative ? 0x80000000U : 0x7FFFFFFFU;
    std::uint64_t magnitude = 0;
    for (const char c : token) {
        const auto digit = static_cast<std::uint64_t>(digitValue(c));
        if (digit >= base)
            return false;
        // Cannot wrap: magnitude is at most 0xFFFFFFFF here, and 16 times that fits 64 bits.
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return false;
    }

    // Negation is modulo 2^32: "$FFFFFFFF" gives -1, "-$FFFFFFFF" gives 1.
    auto pattern = static_cast<std::uint32_t>(magnitude);
    if (negative)
        pattern = 0U - pattern;
    value = static_cast<std::int32_t>(pattern);
    return true;
}
