#include "expected.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace {

using e2e::Console;
using e2e::Entry;
using e2e::Setup;
using e2e::Slots;

enum class Shown { Transcript, Nothing, Bytes };

struct Case {
    const char* name;
    Setup setup;
    Slots read = {1, 2, 3, 4, 5};  // what phase a stores
    Shown console = Shown::Transcript;
    std::string consoleBytes{};
    Entry output = Entry::File;
    std::optional<std::string> outputBytes{};  // by default what the slots give
    mode_t outputMode = 0644;
};

const std::string thousandLines = [] {
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "old line " + std::to_string(i) + "\n";
    return text;
}();

const Slots zeros = {0, 0, 0, 0, 0};
const std::string unchanged = "old\n";

const Case cases[] = {
    {.name = "StandardRun", .setup = {}},
    {.name = "NumbersOnOneLineWithCrLf", .setup = {.inputBytes = "1 2\r\n3\t4\r\n  5"}},
    {.name = "WrappingAndExtremes",
     .setup = {.inputBytes = "1073741824 2147483647 -2147483648 -7 4294967301"},
     .read = {1073741824, 2147483647, -2147483648, -7, 5}},
    {.name = "FewerThanFive", .setup = {.inputBytes = "1 2 3"}, .read = {1, 2, 3, 0, 0}},
    {.name = "NoInputFile", .setup = {.input = Entry::Missing}, .read = zeros},
    {.name = "InputIsDirectory", .setup = {.input = Entry::Directory}, .read = zeros},
    {.name = "InputReadError",
     .setup = {.fault = {.call = "read"}},
     .read = zeros},
    {.name = "UnreadableInput",
     .setup = {.inputMode = 0, .unprivileged = true, .directoryMode = 0777},
     .read = zeros},
    {.name = "SparseHugeInputReadsOnlyItsStart",
     .setup = {.inputBytes = "1 2 3 4 5 ", .inputLength = std::uintmax_t{64} << 30}},
    {.name = "ArgumentsChangeNothing", .setup = {.arguments = {"-h", "--version", "x.txt"}}},
    {.name = "NewFileModeFromUmaskZero", .setup = {.umask = 0}, .outputMode = 0664},
    {.name = "NewFileModeFromUmask077", .setup = {.umask = 077}, .outputMode = 0600},
    {.name = "LongerOldOutputTruncatedModeKept",
     .setup = {.output = Entry::File, .outputBytes = thousandLines, .outputMode = 0600},
     .outputMode = 0600},
    {.name = "OutputIsDirectory", .setup = {.output = Entry::Directory},
     .output = Entry::Directory},
    {.name = "ReadOnlyOutputKept",
     .setup = {.output = Entry::File, .outputBytes = unchanged, .outputMode = 0444,
               .unprivileged = true, .directoryMode = 0777},
     .outputBytes = unchanged, .outputMode = 0444},
    {.name = "DirectoryNotWritable",
     .setup = {.unprivileged = true, .directoryMode = 0555},
     .output = Entry::Missing},
    {.name = "OutputOnFullDevice", .setup = {.output = Entry::LinkToDevFull},
     .output = Entry::LinkToDevFull},
    {.name = "OutputCutByFileSizeLimit",
     .setup = {.wrapper = {"prlimit", "--fsize=7", "--"}},
     .console = Shown::Bytes, .consoleBytes = "Program", .outputBytes = "2\n4\n6\n8"},
    {.name = "ConsoleClosed", .setup = {.console = Console::Closed}, .console = Shown::Nothing},
    {.name = "ConsoleFull", .setup = {.console = Console::DevFull}, .console = Shown::Nothing},
    {.name = "ConsoleReaderGone", .setup = {.console = Console::ReaderGone},
     .console = Shown::Nothing},
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class StreamProgram : public testing::TestWithParam<Case> {};

TEST_P(StreamProgram, BehavesAsSpecified)
{
    const Case& c = GetParam();
    if (const auto tool = e2e::missingTool(c.setup))
        GTEST_SKIP() << *tool << " is not installed";
    const auto outcome = e2e::run(VECDOUBLE_STREAM, c.setup);

    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.exitStatus, 0);
    const std::string console = c.console == Shown::Transcript ? e2e::streamTranscript(c.read)
                                : c.console == Shown::Bytes    ? c.consoleBytes
                                                               : std::string();
    EXPECT_EQ(e2e::visible(outcome.console), e2e::visible(console));
    EXPECT_EQ(outcome.errors, "");
    ASSERT_EQ(outcome.output, c.output);
    if (c.output == Entry::File) {
        EXPECT_EQ(e2e::visible(outcome.outputBytes),
                  e2e::visible(c.outputBytes.value_or(e2e::streamOutput(c.read))));
        EXPECT_EQ(outcome.outputMode, c.outputMode) << std::oct << outcome.outputMode;
    }
    EXPECT_TRUE(outcome.leftovers.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, StreamProgram, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
