// Runs each program once for every call it makes on its files, with exactly
// that call failing, and checks that the run still ends as a run may: no
// signal, no hang, an honest exit status, and no data other than what the
// program meant to store.

#include "expected.h"
#include "harness.h"
#include "report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

namespace {

using e2e::Entry;
using e2e::Outcome;
using e2e::Slots;

// These are the system calls that `ownCalls` is asked to list, as comma-separated names in
// strace's form. Only calls listed here are failed. Both `newfstatat` and `fstat` are named
// because C libraries differ in which one they use for the same request.
constexpr const char* fileCalls =
    "openat,read,write,close,newfstatat,fstat,flock,ftruncate,ioctl,lseek";

// One run's failure: the call of this name with this occurrence number gets `outcome`, written as
// strace's inject option takes it. `error=EIO` makes the call fail, while `retval=1` makes it
// return 1 without being carried out.
struct Injection {
    std::string call;
    int occurrence;
    std::string outcome;
    int consoleWrite = 0;  // for a write to standard output, which one it is, from 1
};

// `injectionsFor` gives a `retval=` outcome to writes alone, so the prefix is enough to tell.
bool isShortWrite(const Injection& injection)
{
    return injection.outcome.starts_with("retval=");
}

// Each call yields one plain error. A write yields ENOSPC as well and, if it asked for more than
// one byte, a short write: a write of 7 bytes gives three injections, a write of 1 byte gives two,
// a read gives one.
std::vector<Injection> injectionsFor(const std::vector<e2e::Call>& calls)
{
    // The byte count is a write's last argument. The pattern is tied to the end because the quoted
    // text before it may itself hold a comma and digits.
    static const std::regex lastCount(R"(, (\d+)$)");
    std::vector<Injection> injections;
    int consoleWrites = 0;
    for (const auto& call : calls) {
        const int occurrence = call.occurrence;
        // The comma in the prefix keeps descriptors such as 10 out. The counter advances once per
        // call, not once per injection, so all the injections of one write carry the same line
        // number.
        const int consoleWrite =
            call.name == "write" && call.arguments.starts_with("1, ") ? ++consoleWrites : 0;
        injections.push_back({call.name, occurrence,
                              call.name == "openat" ? "error=EACCES" : "error=EIO", consoleWrite});
        std::smatch count;
        if (call.name != "write")
            continue;
        injections.push_back({call.name, occurrence, "error=ENOSPC", consoleWrite});
        // Returning 1 for a one-byte write would look like full success, not a short write. The
        // count is converted only after the pattern has matched.
        if (std::regex_search(call.arguments, count, lastCount) && std::stoul(count[1].str()) > 1)
            injections.push_back({call.name, occurrence, "retval=1", consoleWrite});
    }
    return injections;
}

// An empty text is a prefix of everything, so a run that printed or stored nothing passes this
// test.
bool isPrefix(const std::string& text, const std::string& of)
{
    return of.starts_with(text);
}

// What a write that claims one byte it never wrote leaves: one byte missing.
bool isOneByteShort(const std::string& text, const std::string& of)
{
    // Besides settling the length, this keeps `same + 1` within `of` below, so `compare` cannot
    // throw for a position past the end.
    if (text.size() + 1 != of.size())
        return false;
    // Skip the common start, then the rest must match with one byte of `of` left out. For "ab"
    // against "aab", `same` stops at 1 and "b" is compared with what follows index 1, also "b"; a
    // byte lost from a run of equal ones is thus found too.
    std::size_t same = 0;
    while (same < text.size() && text[same] == of[same])
        ++same;
    return text.compare(same, std::string::npos, of, same + 1, std::string::npos) == 0;
}

// As in the other checks, an empty string means no problem. The signal comes first because the
// exit status says nothing about a run that a signal ended.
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

// The run passes if one count of numbers read, from 0 to 5, explains both the console and
// output.txt. No baseline is needed, since the expected texts are built from the slots; the
// parameter is there to fit `Oracle`.
std::string streamProblems(const Outcome& outcome, const Injection& injection,
                           const Outcome& /*baseline*/)
{
    if (auto problem = commonProblems(outcome); !problem.empty())
        return problem;
    if (outcome.exitStatus != 0)
        return "exit status " + std::to_string(outcome.exitStatus);
    const bool lost = isShortWrite(injection);
    // A failure may end the reading early, and slots not reached stay 0: with `read` at 2 the
    // slots are 1 2 0 0 0 and the doubled ones 2 4 0 0 0.
    for (std::size_t read = 0; read <= 5; ++read) {
        Slots slots{};
        Slots doubled{};
        for (std::size_t i = 0; i < read; ++i) {
            slots[i] = e2e::standardRead[i];
            doubled[i] = e2e::standardDoubled[i];
        }
        const auto transcript = e2e::streamTranscript(slots, doubled);
        const auto stored = e2e::streamOutput(doubled);
        const bool consoleHolds = isPrefix(outcome.console, transcript) ||
                                  (lost && isOneByteShort(outcome.console, transcript));
        const bool outputHolds = outcome.output == Entry::Missing ||
                                 (outcome.output == Entry::File &&
                                  (isPrefix(outcome.outputBytes, stored) ||
                                   (lost && isOneByteShort(outcome.outputBytes, stored))));
        // Both must hold for the same count; a console that fits one count and a file that fits
        // only another do not pass.
        if (consoleHolds && outputHolds)
            return "";
    }
    return "console or output.txt is no transcript of the input:\n" +
           e2e::visible(outcome.console) + "\noutput.txt:\n" + e2e::visible(outcome.outputBytes);
}

// The console's lines, each with its CR LF, as the program writes them: one write a line.
std::vector<std::string> linesOf(const std::string& console)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < console.size();) {
        // Without a further CR LF, `find` gives `npos`, and the minimum makes `end` the size of
        // the text, so an unfinished last line is kept whole and the loop ends.
        const auto end = std::min(console.find("\r\n", at), console.size() - 2) + 2;
        lines.push_back(console.substr(at, end - at));
        at = end;
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i)
        text += lines[i];
    return text;
}

// The lines before the report, or all of them after a complete run.
std::size_t narrationLines(const std::vector<std::string>& lines)
{
    std::size_t count = 0;
    while (count < lines.size() && !lines[count].starts_with("Runtime error "))
        ++count;
    return count;
}

std::string wholeReportProblem(const std::string& text, int exitStatus)
{
    const auto report = e2e::parseReport(text);
    if (!report)
        return "no whole report after the narration:\n" + e2e::visible(text);
    // An exit status keeps only the low eight bits of the number: 258 would appear as 2.
    if ((report->number & 0xFF) != exitStatus)
        return "report of " + std::to_string(report->number) + " with exit status " +
               std::to_string(exitStatus);
    return "";
}

// A failed console write loses its own line and stops the run with 101, or,
// within the report, loses the rest of the report; the exit status is then
// the stop's.
std::string consoleWriteProblem(const Outcome& outcome, int line, const Outcome& baseline)
{
    // The lines come from the baseline, and `line` counts from 1: for a failed third write,
    // `before` is the first two lines. This relies on the program making one write for each line.
    const auto lines = linesOf(baseline.console);
    const auto before = joined(lines, static_cast<std::size_t>(line - 1));
    if (!outcome.console.starts_with(before))
        return "the lines before the failed write are not the run's own:\n" +
               e2e::visible(outcome.console);
    // With four narration lines, write 4 is still narration and write 5 is the first line of the
    // report.
    if (static_cast<std::size_t>(line) > narrationLines(lines)) {
        if (outcome.console != before)
            return "the report went on after its failed line:\n" + e2e::visible(outcome.console);
        return outcome.exitStatus == baseline.exitStatus
                   ? ""
                   : "exit status " + std::to_string(outcome.exitStatus);
    }
    if (outcome.exitStatus != 101)
        return "a failed console line ended with " + std::to_string(outcome.exitStatus);
    return wholeReportProblem(outcome.console.substr(before.size()), outcome.exitStatus);
}

// The order of the checks matters: output.txt is judged for every injection, then short writes are
// settled, so that only real errors reach the console and report checks below.
std::string textProblems(const Outcome& outcome, const Injection& injection,
                         const Outcome& baseline)
{
    if (auto problem = commonProblems(outcome); !problem.empty())
        return problem;
    const auto stored = e2e::textOutput(e2e::standardDoubled);
    const bool lost = isShortWrite(injection);
    // Unlike the stream program's file, a partly written one is refused: it is missing, empty or
    // whole, or lacks one byte after a short write.
    const bool outputHolds = outcome.output == Entry::Missing ||
                             (outcome.output == Entry::File &&
                              (outcome.outputBytes.empty() || outcome.outputBytes == stored ||
                               (lost && isOneByteShort(outcome.outputBytes, stored))));
    if (!outputHolds)
        return "output.txt was left as:\n" + e2e::visible(outcome.outputBytes);

    // The program believes the byte was written and goes on, so all else must equal the baseline.
    // A byte may be missing from the console only if the short write was to the console.
    if (lost) {
        const bool consoleHolds =
            outcome.console == baseline.console ||
            (injection.consoleWrite > 0 && isOneByteShort(outcome.console, baseline.console));
        if (!consoleHolds || outcome.exitStatus != baseline.exitStatus)
            return "a short write changed more than one byte, or the exit status";
        return "";
    }
    if (injection.consoleWrite > 0)
        return consoleWriteProblem(outcome, injection.consoleWrite, baseline);

    // Standard output stays writable: the run completes, or stops with a whole report.
    const auto lines = linesOf(baseline.console);
    const auto narration = narrationLines(lines);
    // Exit status 0 claims that the failed call did no harm, so the run must match a successful
    // baseline byte for byte and leave the whole file.
    if (outcome.exitStatus == 0) {
        if (baseline.exitStatus != 0 || outcome.console != baseline.console)
            return "a complete run with other bytes than a complete run's";
        return outcome.output == Entry::File && outcome.outputBytes == stored
                   ? ""
                   : "a complete run without its output.txt";
    }
    // With no report, the minimum turns `npos` into the console's size, so that `substr` below
    // gets a valid position and yields an empty report.
    const auto reportAt = std::min(outcome.console.find("Runtime error "), outcome.console.size());
    const auto shown = outcome.console.substr(0, reportAt);
    bool wholeLines = false;
    // Both ends count: the run may stop before its first line or after its last one, but not
    // within a line.
    for (std::size_t count = 0; count <= narration; ++count)
        wholeLines = wholeLines || shown == joined(lines, count);
    if (!wholeLines)
        return "the console before the report is no prefix of the narration:\n" +
               e2e::visible(shown);
    return wholeReportProblem(outcome.console.substr(reportAt), outcome.exitStatus);
}

using Oracle = std::string (*)(const Outcome&, const Injection&, const Outcome& baseline);

// The baseline and the list of calls come from the same setup as the injected runs, so occurrence
// numbers and console lines correspond. The function returns `void` because the skip, assert and
// fail macros leave it with a plain `return`.
void sweep(const char* name, const std::string& program, const e2e::Setup& base, Oracle problems)
{
    if (!e2e::isInstalled("strace"))
        GTEST_SKIP() << "strace is not installed";
    const auto baseline = e2e::run(program, base);
    const auto calls = e2e::ownCalls(program, base, fileCalls);
    // With no calls listed, the loop would do nothing and the test would pass without a check.
    ASSERT_FALSE(calls.empty());
    int count = 0;
    for (const auto& injection : injectionsFor(calls)) {
        // A fresh copy of the setup for each run keeps it to one failure at a time.
        e2e::Setup setup = base;
        setup.failedCall = {injection.call, injection.occurrence, injection.outcome};
        const auto outcome = e2e::run(program, setup);
        ++count;
        std::cout << name << ": " << injection.call << " #" << injection.occurrence << " "
                  << injection.outcome << ": exit " << outcome.exitStatus << "\n";
        // The first problem ends the sweep; later injections are not run.
        if (const auto problem = problems(outcome, injection, baseline); !problem.empty()) {
            FAIL() << problem << "\nreproduce in a directory holding input.txt with:\n"
                   << e2e::commandLine(program, setup);
        }
    }
    std::cout << name << ": " << count << " injections, every run ended as it may\n";
}

TEST(CallFailureSweep, StreamProgram)
{
    sweep("vecdouble-stream", VECDOUBLE_STREAM, {}, streamProblems);
}

TEST(CallFailureSweep, TextProgram)
{
    sweep("vecdouble-text", VECDOUBLE_TEXT, {}, textProblems);
}

// The baseline lacks input.txt too, so the runs are held against what the program does without it,
// and not against a complete run.
TEST(CallFailureSweep, TextProgramWithoutInput)
{
    sweep("vecdouble-text, no input.txt", VECDOUBLE_TEXT, {.input = Entry::Missing}, textProblems);
}

// The third token is not a number, so the input goes wrong after two good ones; the baseline is
// taken with the same bytes.
TEST(CallFailureSweep, TextProgramWithABadToken)
{
    sweep("vecdouble-text, bad token", VECDOUBLE_TEXT, {.inputBytes = "1 2 x 4 5"}, textProblems);
}

}  // namespace
