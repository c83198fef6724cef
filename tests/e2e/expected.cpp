#include "expected.h"

namespace e2e {
namespace {

std::string echoes(const Slots& slots)
{
    std::string text;
    for (std::size_t i = 0; i < slots.size(); ++i)
        text += std::to_string(i + 1) + " - " + std::to_string(slots[i]) + "\n";
    return text;
}

}  // namespace

Slots doubled(const Slots& read)
{
    Slots result{};
    for (std::size_t i = 0; i < read.size(); ++i)
        result[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(read[i]) * 2U);
    return result;
}

std::string streamTranscript(const Slots& read)
{
    return "Programma C++ di Input/Output da/su file \n"
           "*** a - lettura dei dati dal file di input \n" + echoes(read) +
           "*** b - elaborazione dei dati \n" + echoes(doubled(read)) +
           "*** c - memorizzazione del risultato sul file di output \n" + echoes(doubled(read));
}

std::string streamOutput(const Slots& read)
{
    std::string text;
    for (const auto value : doubled(read))
        text += std::to_string(value) + "\n";
    return text;
}

std::vector<std::string> textLines(const Slots& read)
{
    std::vector<std::string> lines = {"Programma Pascal di Input/Output da/su file",
                                      "*** a - lettura dei dati dal file di input"};
    for (const auto value : read)
        lines.push_back(std::to_string(value));
    lines.push_back("*** b - elaborazione dei dati");
    lines.push_back("raddoppio ogni elemento del vettore\"");
    lines.push_back("*** c - memorizzazione del risultato sul file di output");
    for (const auto value : doubled(read))
        lines.push_back(std::to_string(value));
    return lines;
}

std::string textOutput(const Slots& read)
{
    std::vector<std::string> lines;
    for (const auto value : doubled(read))
        lines.push_back(std::to_string(value));
    return crlfLines(lines, lines.size());
}

std::string crlfLines(const std::vector<std::string>& lines, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i)
        text += lines[i] + "\r\n";
    return text;
}

}  // namespace e2e
