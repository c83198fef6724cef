// Runs started together in one directory: each holds output.txt while it
// has it open, so output.txt always ends as one run's complete result; and
// a run whose console is one of its own files keeps out of it.

#include "expected.h"
#include "harness.h"
#include "report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

namespace {

using e2e::Console;
using e2e::Entry;
using testing::AnyOf;
using testing::Eq;

struct Together {
    int firstStatus = -1;
    int secondStatus = -1;
    std::string firstConsole;
    std::string secondConsole;
};

constexpr const char* separator = "\n=====\n";

std::string quoted(const std::string& program)
{
    std::string words;
    for (const auto& word : e2e::startCommand(program))
        words += "'" + word + "' ";
    return words;
}

// The first program in the background, the second in the foreground, then
// their exit statuses and consoles.
e2e::Setup together(const char* first, const char* second)
{
    return {.wrapper = {"sh", "-c",
                        quoted(first) + ">first & pid=$!; " + quoted(second) +
                            ">second; second=$?; wait $pid; echo $? $second; cat first; "
                            "printf '\\n=====\\n'; cat second; rm first second"}};
}

Together split(const std::string& console)
{
    Together runs;
    std::istringstream(console) >> runs.firstStatus >> runs.secondStatus;
    const auto start = console.find('\n') + 1;
    const auto middle = console.find(separator, start);
    runs.firstConsole = console.substr(start, middle - start);
    runs.secondConsole = console.substr(middle + std::string(separator).size());
    return runs;
}

// A text run that met a file held by the other run: the narration up to the
// open that was refused, then the report of number 5.
std::string textRunProblem(int status, const std::string& console)
{
    const auto lines = e2e::textLines(e2e::standardRead, e2e::standardDoubled);
    const std::string whole = e2e::crlfLines(lines, lines.size());
    if (status == 0)
        return console == whole ? "" : "a complete text run printed:\n" + e2e::visible(console);
    if (status != 5)
        return "a text run ended with " + std::to_string(status);
    for (const std::size_t shown : {2, 10}) {
        const std::string before = e2e::crlfLines(lines, shown);
        if (!console.starts_with(before))
            continue;
        const auto report = e2e::parseReport(console.substr(before.size()));
        if (report && report->number == 5 && report->chain.size() == 2)
            return "";
    }
    return "a refused text run printed:\n" + e2e::visible(console);
}

TEST(SharingTest, TwoTextRunsNeverMixTheirResults)
{
    const auto setup = together(VECDOUBLE_TEXT, VECDOUBLE_TEXT);
    if (const auto tool = e2e::missingTool(setup))
        GTEST_SKIP() << *tool << " is not installed";
    for (int attempt = 0; attempt < 50; ++attempt) {
        const auto outcome = e2e::run(VECDOUBLE_TEXT, setup);
        const auto runs = split(outcome.console);
        EXPECT_EQ(textRunProblem(runs.firstStatus, runs.firstConsole), "") << attempt;
        EXPECT_EQ(textRunProblem(runs.secondStatus, runs.secondConsole), "") << attempt;
        EXPECT_TRUE(runs.firstStatus == 0 || runs.secondStatus == 0) << attempt;
        ASSERT_EQ(outcome.output, Entry::File) << attempt;
        EXPECT_EQ(e2e::visible(outcome.outputBytes),
                  e2e::visible(e2e::textOutput(e2e::standardDoubled)))
            << attempt;
    }
}

TEST(SharingTest, TextAndStreamRunsNeverMixTheirResults)
{
    const auto setup = together(VECDOUBLE_TEXT, VECDOUBLE_STREAM);
    if (const auto tool = e2e::missingTool(setup))
        GTEST_SKIP() << *tool << " is not installed";
    const std::string textResult = e2e::textOutput(e2e::standardDoubled);
    const std::string streamResult = e2e::streamOutput(e2e::standardDoubled);
    // Only on Windows does the text run's hold keep input.txt from the stream
    // run, which then stores zeros; a lock there decides nothing.
    const std::string streamZeros =
        e2e::windowsPrograms ? e2e::streamOutput({0, 0, 0, 0, 0}) : streamResult;
    int textRunsMet = 0;
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto outcome = e2e::run(VECDOUBLE_TEXT, setup);
        const auto runs = split(outcome.console);
        EXPECT_EQ(textRunProblem(runs.firstStatus, runs.firstConsole), "") << attempt;
        EXPECT_EQ(runs.secondStatus, 0) << attempt;
        textRunsMet += runs.firstStatus == 5 ? 1 : 0;
        ASSERT_EQ(outcome.output, Entry::File) << attempt;
        EXPECT_THAT(outcome.outputBytes, AnyOf(Eq(textResult), Eq(streamResult), Eq(streamZeros)))
            << attempt << ": " << e2e::visible(outcome.outputBytes);
    }
    std::cout << textRunsMet << " of 200 text runs met the stream run's hold\n";
}

#if !defined(VECDOUBLE_WINDOWS_PROGRAMS)
// The first run is held in its writing step, with output.txt cut, until the
// second has run on other numbers; the second must keep out of the file.
// On Windows the create's share mode does the same, which
// StreamProgram's OutputHeldSharedKept shows.
TEST(SharingTest, AStreamRunKeepsOutOfTheFileAnotherIsWriting)
{
    if (!e2e::isInstalled("strace"))
        GTEST_SKIP() << "strace is not installed";
    // No leak check under strace, which a sanitized build's cannot work under;
    // ftruncate64 on a 32-bit processor.
    const std::string held = "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null "
                             "-P \"$(pwd -P)/output.txt\" "
                             "-e trace=/ftruncate -e inject=/ftruncate:delay_exit=3000000 -- ";
    const e2e::Setup setup = {
        .output = Entry::File,
        .outputBytes = "old\n",
        .wrapper = {"sh", "-c",
                    held + "\"$@\" >first & pid=$!; tries=0; "
                           "while [ -s output.txt ] && [ $tries -lt 600 ]; do "
                           "sleep 0.05; tries=$((tries + 1)); done; "
                           "printf '1073741823 1073741823 1073741823 1073741823 1073741823' "
                           ">input.txt; \"$@\" >second; second=$?; wait $pid; "
                           "echo $? $second; rm first second",
                    "sh"}};
    const auto outcome = e2e::run(VECDOUBLE_STREAM, setup);
    EXPECT_EQ(outcome.console, "0 0\n");
    ASSERT_EQ(outcome.output, Entry::File);
    EXPECT_EQ(e2e::visible(outcome.outputBytes),
              e2e::visible(e2e::streamOutput(e2e::standardDoubled)));
}
#endif

struct OwnConsole {
    const char* name;
    const char* program;
    Console console;
    int number;  // 0 for a complete run
};

// clang-format off
const OwnConsole ownConsoles[] = {
    {"TextOnOutput", VECDOUBLE_TEXT, Console::OutputFile, 5},
    {"TextOnInput", VECDOUBLE_TEXT, Console::InputFile, 5},
    {"StreamOnOutput", VECDOUBLE_STREAM, Console::OutputFile, 0},
    {"StreamOnInput", VECDOUBLE_STREAM, Console::InputFile, 0},
};
// clang-format on

// A file that the console writes is refused as one that another process
// holds: vecdouble-text stops with 5 at its open, vecdouble-stream goes on
// without output.txt, and reads an input.txt it only reads.
TEST(SharingTest, AConsoleThatIsARunsOwnFileKeepsTheRunOut)
{
    const std::string oldOutput = e2e::windowsPrograms ? "old\r\n" : "old\n";
    for (const auto& c : ownConsoles) {
        SCOPED_TRACE(c.name);
        const bool isText = std::string(c.program) == VECDOUBLE_TEXT;
        const e2e::Setup setup = {
            .output = Entry::File, .outputBytes = oldOutput, .console = c.console};
        const auto outcome = e2e::run(c.program, setup);
        EXPECT_EQ(outcome.exitStatus, c.number);
        const bool onOutput = c.console == Console::OutputFile;
        const std::string& file = onOutput ? outcome.outputBytes : outcome.inputBytes;
        EXPECT_EQ(e2e::visible(file),
                  e2e::visible((onOutput ? oldOutput : setup.inputBytes) + outcome.console));
        if (isText) {
            const auto lines = e2e::textLines(e2e::standardRead, e2e::standardDoubled);
            const std::string before = e2e::crlfLines(lines, onOutput ? 10 : 2);
            ASSERT_TRUE(outcome.console.starts_with(before)) << e2e::visible(outcome.console);
            const auto report = e2e::parseReport(outcome.console.substr(before.size()));
            ASSERT_TRUE(report.has_value()) << e2e::visible(outcome.console);
            EXPECT_EQ(report->number, 5);
            EXPECT_EQ(report->chain.size(), 2U);
            if (!onOutput) {
                EXPECT_EQ(e2e::visible(outcome.outputBytes), e2e::visible(oldOutput));
            }
        } else {
            EXPECT_EQ(e2e::visible(outcome.console),
                      e2e::visible(e2e::streamTranscript(e2e::standardRead, e2e::standardDoubled)));
            if (!onOutput) {
                EXPECT_EQ(e2e::visible(outcome.outputBytes),
                          e2e::visible(e2e::streamOutput(e2e::standardDoubled)));
            }
        }
    }
}

}  // namespace
