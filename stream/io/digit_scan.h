#pragma once

#include <cstdint>

// Takes the run of decimal digits that starts at next, before last, into
// magnitude as `magnitude = magnitude * 10 + digit` would, modulo 2^64, eight
// digits at a step where the run has them; returns the end of the run.
const char* takeDigitBytes(const char* next, const char* last, std::uint64_t& magnitude);
