#pragma once

// What the programs print and store, given the five slots after reading and
// after doubling, both written out in the tests' tables.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

using Slots = std::array<std::int32_t, 5>;

inline constexpr Slots standardRead = {1, 2, 3, 4, 5};
inline constexpr Slots standardDoubled = {2, 4, 6, 8, 10};

// vecdouble-stream: the whole console transcript, and output.txt.
std::string streamTranscript(const Slots& read, const Slots& doubled);
std::string streamOutput(const Slots& doubled);

// vecdouble-text: the console lines without their CR LF, and output.txt.
std::vector<std::string> textLines(const Slots& read, const Slots& doubled);
std::string textOutput(const Slots& doubled);
// The first count lines, each with its CR LF.
std::string crlfLines(const std::vector<std::string>& lines, std::size_t count);

// The bytes of a file in tests/e2e/fixtures.
std::string fixture(const std::string& name);

}  // namespace e2e
