/*
 * A single pattern vets the whole text first, so the conversions after it can slice by fixed
 * positions.
 */
#include "report.h"

#include <regex>

namespace e2e {

std::optional<Report> parseReport(const std::string& text)
{
    // \2 makes the second line repeat the first line's address; the outer group captures the
    // entire chain, since a repeated group keeps only its last match.
    static const std::regex whole("Runtime error ([1-9][0-9]*) at 0x([0-9A-F]{8})\r\n"
                                  "  0x\\2\r\n"
                                  "((?:  0x[0-9A-F]{8}\r\n)*)"
                                  "\r\n");
    std::smatch match;
    if (!std::regex_match(text, match, whole))
        return std::nullopt;
    Report report;
    report.number = std::stoi(match[1].str());
    report.location = static_cast<std::uint32_t>(std::stoul(match[2].str(), nullptr, 16));
    const std::string chain = match[3].str();
    constexpr std::size_t lineLength = 14;  // "  0x", eight digits, CR LF
    // A 28-character chain gives two entries, their digits starting at 4 and 18; an empty one
    // gives none.
    for (std::size_t at = 0; at < chain.size(); at += lineLength)
        report.chain.push_back(
            static_cast<std::uint32_t>(std::stoul(chain.substr(at + 4, 8), nullptr, 16)));
    return report;
}

}  // namespace e2e
