// Runs started together in one directory: each holds output.txt while it
// has it open, so output.txt always ends as one run's complete result.

#include "expected.h"
#include "harness.h"
#include "report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

namespace {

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

}  // namespace
