/*
 * Builds the console text and output.txt expected of both programs from slot values that the
 * caller supplies, doubling nothing itself. The stream builders join their strings with the
 * platform's line end. The text builders work on bare lines, to which crlfLines adds CR LF on
 * every platform.
 */
#include "expected.h"

#include "harness.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace e2e {
namespace {

// The line end that vecdouble-stream's text-mode streams store.
const std::string lineEnd = windowsPrograms ? "\r\n" : "\n";

std::string echoes(const Slots& slots)
{
    std::string text;
    // The array counts from 0 and the printed positions from 1: slots[2] holding 6 gives "3 - 6".
    for (std::size_t i = 0; i < slots.size(); ++i)
        text += std::to_string(i + 1) + " - " + std::to_string(slots[i]) + lineEnd;
    return text;
}

}  // namespace

std::string streamTranscript(const Slots& read, const Slots& doubled)
{
    // The doubled slots appear twice, after the doubling and again as they are stored. The space
    // before each heading's line end is part of the text.
    return "Programma C++ di Input/Output da/su file " + lineEnd +
           "*** a - lettura dei dati dal file di input " + lineEnd + echoes(read) +
           "*** b - elaborazione dei dati " + lineEnd + echoes(doubled) +
           "*** c - memorizzazione del risultato sul file di output " + lineEnd + echoes(doubled);
}

std::string streamOutput(const Slots& doubled)
{
    std::string text;
    for (const auto value : doubled)
        text += std::to_string(value) + lineEnd;
    return text;
}

std::vector<std::string> textLines(const Slots& read, const Slots& doubled)
{
    std::vector<std::string> lines = {"Programma Pascal di Input/Output da/su file",
                                      "*** a - lettura dei dati dal file di input"};
    for (const auto value : read)
        lines.push_back(std::to_string(value));
    lines.push_back("*** b - elaborazione dei dati");
    lines.push_back("raddoppio ogni elemento del vettore\"");
    lines.push_back("*** c - memorizzazione del risultato sul file di output");
    for (const auto value : doubled)
        lines.push_back(std::to_string(value));
    return lines;
}

std::string textOutput(const Slots& doubled)
{
    std::vector<std::string> lines;
    for (const auto value : doubled)
        lines.push_back(std::to_string(value));
    return crlfLines(lines, lines.size());
}

// A count of 0 gives an empty text, and one past the end gives all the lines.
std::string crlfLines(const std::vector<std::string>& lines, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i)
        text += lines[i] + "\r\n";
    return text;
}

std::string fixture(const std::string& name)
{
    // Binary mode keeps each CR LF as stored, where text mode on Windows would turn it into a bare
    // line feed.
    std::ifstream in(std::string(VECDOUBLE_FIXTURES) + "/" + name, std::ios::binary);
    if (!in)
        throw std::runtime_error("no fixture " + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace e2e
