// Runs each program once for every call it makes on its files, with exactly
// that call failing, and checks that the run still ends as a run may: no
// signal, no hang, an honest exit status, and no data other than what the
// program meant to store.

#include "expected.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <iostream>
#include <regex>
#include <string>
#include <vector>

namespace {

using e2e::Entry;
using e2e::Outcome;
using e2e::Slots;

// The calls to list and then fail, one in each run; a call not named here is left alone throughout
// the sweep.
constexpr const char* fileCalls = "openat,read,write,close,newfstatat,fstat,flock,ftruncate,ioctl,lseek";

// Name and occurrence together pick a single call of the run, and `outcome` says what strace makes
// of it: an error, or a return value without the call being carried out.
struct Injection {
    std::string call;
    int occurrence;
    std::string outcome;
};

bool isShortWrite(const Injection& injection)
{
    return injection.outcome.starts_with("retval=");
}

// The order of the calls is kept, and a write's injections stand together: EIO, ENOSPC, then the
// short write where there is more than one byte to write.
std::vector<Injection> injectionsFor(const std::vector<e2e::Call>& calls)
{
    // Matches the count at the end of a write's arguments: from `1, "2\r\n", 3` it captures 3.
    static const std::regex lastCount(R"(, (\d+)$)");
    std::vector<Injection> injections;
    for (const auto& call : calls) {
        const int occurrence = call.occurrence;
        injections.push_back({call.name, occurrence, call.name == "openat" ? "error=EACCES" : "error=EIO"});
        std::smatch count;
        if (call.name != "write")
            continue;
        injections.push_back({call.name, occurrence, "error=ENOSPC"});
        // A return of 1 is short only if more was asked for. The caller then goes on from the
        // second byte, which leaves the first one missing.
        if (std::regex_search(call.arguments, count, lastCount) && std::stoul(count[1].str()) > 1)
            injections.push_back({call.name, occurrence, "retval=1"});
    }
    return injections;
}

bool isPrefix(const std::string& text, const std::string& of)
{
    return of.starts_with(text);
}

// What a write that claims one byte it never wrote leaves: one byte missing.
bool isOneByteShort(const std::string& text, const std::string& of)
{
    if (text.size() + 1 != of.size())
        return false;
    // Find the first difference, then compare the rest with one byte of `of` passed over. For "1
    // 3" against "1 23", `same` is 2 and both rests are "3". If there is no difference, the
    // missing byte is the last one and both rests are empty.
    std::size_t same = 0;
    while (same < text.size() && text[same] == of[same])
        ++same;
    return text.compare(same, std::string::npos, of, same + 1, std::string::npos) == 0;
}

// What holds for both programs under every injection; the callers go on to their own checks only
// when this returns an empty string.
std::string commonProblems(const Outcome& outcome)
{
    if (outcome.signal != 0)
        return "ended by signal " + std::to_string(outcome.signal);
    if (!outcome.leftovers.empty())
        return "left " + outcome.leftovers.front() + " in the directory";
    if (!outcome.errors.empty())
        return "wrote to standard error: " + outcome.errors;
    return "";
}

// Exit status 0 is required even though a call failed. The bytes are then accepted if some number
// of values read, from none to five, accounts for console and file together.
std::string streamProblems(const Outcome& outcome, const Injection& injection)
{
    if (auto problem = commonProblems(outcome); !problem.empty())
        return problem;
    if (outcome.exitStatus != 0)
        return "exit status " + std::to_string(outcome.exitStatus);
    const bool lost = isShortWrite(injection);
    for (int read = 0; read <= 5; ++read) {
        Slots slots{};
        // Values not read stay 0: a `read` of 3 gives 1 2 3 0 0.
        for (int i = 0; i < read; ++i)
            slots[static_cast<std::size_t>(i)] = i + 1;
        const auto transcript = e2e::streamTranscript(slots);
        const auto stored = e2e::streamOutput(slots);
        // An error may cut the text off anywhere, hence the prefix; a short write loses one byte
        // while the rest still follows, which a prefix test would refuse.
        const bool consoleHolds = isPrefix(outcome.console, transcript) ||
                                  (lost && isOneByteShort(outcome.console, transcript));
        const bool outputHolds = outcome.output == Entry::Missing ||
                                 (outcome.output == Entry::File &&
                                  (isPrefix(outcome.outputBytes, stored) ||
                                   (lost && isOneByteShort(outcome.outputBytes, stored))));
        if (consoleHolds && outputHolds)
            return "";
    }
    return "console or output.txt is no transcript of the input:\n" + e2e::visible(outcome.console) +
           "\noutput.txt:\n" + e2e::visible(outcome.outputBytes);
}

// A report as it stands after its first lines were written: whole lines, each in its place.
bool isReportPrefix(const std::string& text, int exitStatus)
{
    // Both groups are used below: the number is held against the exit status, and the address
    // against the first chain line.
    static const std::regex first(R"(Runtime error ([1-9][0-9]*) at 0x([0-9A-F]{8}))");
    static const std::regex chain(R"(  0x[0-9A-F]{8})");
    // Nothing at all is accepted, as the report's first line may be the very write that failed.
    if (text.empty())
        return true;
    // A report cut within a line is refused here. It also means that `find` below always meets a
    // CR LF, so `end` is never `npos`.
    if (!text.ends_with("\r\n"))
        return false;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const auto end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    std::smatch match;
    if (!std::regex_match(lines[0], match, first) || (std::stoi(match[1].str()) & 0xFF) != exitStatus)
        return false;
    // The chain starts with the address of the first line: after "Runtime error 101 at 0x00001234"
    // comes "  0x00001234".
    if (lines.size() > 1 && lines[1] != "  0x" + match[2].str())
        return false;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        // An empty line is allowed only as the last one, where it closes the report; in between,
        // each line must be a chain address.
        const bool closing = i + 1 == lines.size() && lines[i].empty();
        if (!closing && !std::regex_match(lines[i], chain))
            return false;
    }
    return true;
}

// The exit status chooses the rule: 0 must mean a complete run with its whole file, while another
// status must come with whole transcript lines followed by the report or its beginning. Only the
// complete run makes allowance for a byte lost to a short write.
std::string textProblems(const Outcome& outcome, const Injection& injection)
{
    if (auto problem = commonProblems(outcome); !problem.empty())
        return problem;
    const Slots read = {1, 2, 3, 4, 5};
    const auto lines = e2e::textLines(read);
    const auto transcript = e2e::crlfLines(lines, lines.size());
    const auto stored = e2e::textOutput(read);
    const bool lost = isShortWrite(injection);

    if (outcome.exitStatus == 0) {
        const bool consoleHolds = outcome.console == transcript ||
                                  (lost && isOneByteShort(outcome.console, transcript));
        const bool outputHolds = outcome.output == Entry::File &&
                                 (outcome.outputBytes == stored ||
                                  (lost && isOneByteShort(outcome.outputBytes, stored)));
        return consoleHolds && outputHolds ? "" : "a complete run with other bytes than a complete run's";
    }

    // If there is no report, the position becomes the console's size: all of the text counts as
    // shown, and the report part is empty.
    const auto reportAt = std::min(outcome.console.find("Runtime error "), outcome.console.size());
    const auto shown = outcome.console.substr(0, reportAt);
    bool wholeLines = false;
    // Zero lines and all lines are both tried, as the stop may come before the first or after the
    // last.
    for (std::size_t count = 0; count <= lines.size(); ++count)
        wholeLines = wholeLines || shown == e2e::crlfLines(lines, count);
    if (!wholeLines)
        return "the console before the report is no prefix of the transcript:\n" + e2e::visible(shown);
    if (!isReportPrefix(outcome.console.substr(reportAt), outcome.exitStatus))
        return "the report is not one for exit status " + std::to_string(outcome.exitStatus) + ":\n" +
               e2e::visible(outcome.console.substr(reportAt));
    // A stopped run may leave no file, an empty one or the whole one, but not part of the data.
    const bool outputHolds = outcome.output == Entry::Missing ||
                             (outcome.output == Entry::File &&
                              (outcome.outputBytes.empty() || outcome.outputBytes == stored));
    return outputHolds ? "" : "a stopped run left output.txt as:\n" + e2e::visible(outcome.outputBytes);
}

// Lists the calls of an undisturbed run, then repeats the run once for each injection and hands
// the result to `problems`. It ends at the first problem, with a command line to repeat that run.
void sweep(const char* name, const std::string& program,
           std::string (*problems)(const Outcome&, const Injection&))
{
    const e2e::Setup standard{};
    if (!e2e::isInstalled("strace"))
        GTEST_SKIP() << "strace is not installed";
    const auto calls = e2e::ownCalls(program, standard, fileCalls);
    // An empty list would let the sweep pass without having failed a single call.
    ASSERT_FALSE(calls.empty());
    int count = 0;
    for (const auto& injection : injectionsFor(calls)) {
        // Each run starts from the standard setup again, so no earlier injection carries over.
        e2e::Setup setup = standard;
        setup.fault = {injection.call, injection.occurrence, injection.outcome};
        const auto outcome = e2e::run(program, setup);
        ++count;
        std::cout << name << ": " << injection.call << " #" << injection.occurrence << " "
                  << injection.outcome << ": exit " << outcome.exitStatus << "\n";
        if (const auto problem = problems(outcome, injection); !problem.empty()) {
            FAIL() << problem << "\nreproduce in a directory holding input.txt with:\n"
                   << e2e::commandLine(program, setup);
        }
    }
    std::cout << name << ": " << count << " injections, every run ended as it may\n";
}

TEST(FaultSweep, StreamProgram)
{
    sweep("vecdouble-stream", VECDOUBLE_STREAM, streamProblems);
}

TEST(FaultSweep, TextProgram)
{
    sweep("vecdouble-text", VECDOUBLE_TEXT, textProblems);
}

}  // namespace
