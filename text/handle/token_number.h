#pragma once

#include <cstdint>
#include <string_view>

// Converts a token of input.txt: an optional sign, an optional base prefix
// ("$" base 16, "%" base 2), then digits of the base. Decimal values must fit
// 32 signed bits; hexadecimal and binary ones are 32-bit patterns.
bool tokenToInteger(std::string_view token, std::int32_t& value);
