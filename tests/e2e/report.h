#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Report {
    int number = 0;
    std::uint32_t location = 0;
    std::vector<std::uint32_t> chain;
};

// Reads a run-time error report that makes up all of text, CR LF and the
// closing empty line included; nothing when text is anything else.
std::optional<Report> parseReport(const std::string& text);

}  // namespace e2e
