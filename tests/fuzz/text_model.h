#pragma once

// vecdouble-text's reading of input.txt as the README states its syntax, a
// byte at a time, written apart from the program's own code: up to five
// tokens, runs of at most 255 bytes between tab, LF, CR and space, each an
// optional sign, an optional "$" (base 16) or "%" (base 2), and digits of
// the base; decimal in the signed 32-bit range, the other bases 32-bit
// patterns. The first token that is not a number, or the end of the bytes
// before a token, ends the reading with 106.

#include <cstddef>
#include <cstdint>
#include <string_view>

struct TextRead {
    std::int32_t values[5] = {};
    int count = 0;             // the values read before the reading ended
    std::uint16_t number = 0;  // 106 when it ended before five, else 0
    std::size_t consumed = 0;  // bytes taken; the separator after a token is not
};

inline bool modelToken(std::string_view token, std::int32_t& value)
{
    std::size_t at = 0;
    bool negative = false;
    if (at < token.size() && (token[at] == '+' || token[at] == '-'))
        negative = token[at++] == '-';
    unsigned base = 10;
    if (at < token.size() && (token[at] == '$' || token[at] == '%'))
        base = token[at++] == '$' ? 16 : 2;
    if (at == token.size())
        return false;
    const std::uint64_t largest = base != 10 ? 4294967295U : negative ? 2147483648U : 2147483647U;
    std::uint64_t magnitude = 0;
    for (; at < token.size(); ++at) {
        const char c = token[at];
        unsigned digit = 99;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        if (digit >= base)
            return false;
        magnitude = magnitude * base + digit;
        if (magnitude > largest)
            return false;
    }
    const auto pattern = static_cast<std::uint32_t>(magnitude);
    value = static_cast<std::int32_t>(negative ? 0U - pattern : pattern);
    return true;
}

inline TextRead modelTextRead(std::string_view bytes)
{
    TextRead read;
    std::size_t at = 0;
    const auto isSeparator = [&] {
        const char c = bytes[at];
        return c == '\t' || c == '\n' || c == '\r' || c == ' ';
    };
    for (; read.count < 5; ++read.count) {
        while (at < bytes.size() && isSeparator())
            ++at;
        const std::size_t start = at;
        while (at < bytes.size() && at - start < 255 && !isSeparator())
            ++at;
        if (!modelToken(bytes.substr(start, at - start), read.values[read.count])) {
            read.values[read.count] = 0;
            read.number = 106;
            break;
        }
    }
    read.consumed = at;
    return read;
}
