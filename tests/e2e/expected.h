#pragma once

// What the programs print and store for the five values they read.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

using Slots = std::array<std::int32_t, 5>;

Slots doubled(const Slots& read);

// vecdouble-stream: the whole console transcript, and output.txt.
std::string streamTranscript(const Slots& read);
std::string streamOutput(const Slots& read);

// vecdouble-text: the console lines without their CR LF, and output.txt.
std::vector<std::string> textLines(const Slots& read);
std::string textOutput(const Slots& read);
// The first count lines, each with its CR LF.
std::string crlfLines(const std::vector<std::string>& lines, std::size_t count);

}  // namespace e2e
