#include "expected.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using e2e::Console;
using e2e::Entry;
using e2e::Setup;
using e2e::Slots;

enum class Shown : std::uint8_t { Transcript, Nothing, Bytes };

struct Case {
    const char* name;
    Setup setup;
    Slots read = e2e::standardRead;  // what phase a stores
    Slots doubled = e2e::standardDoubled;
    Shown console = Shown::Transcript;
    std::string consoleBytes{};
    Entry output = Entry::File;
    std::optional<std::string> outputBytes{};  // by default what the doubled slots give
    mode_t outputMode = 0644;  // not checked for Windows programs: Wine gives its own
    bool posixOnly = false;    // a case that a Windows program cannot meet, or Wine not show
    bool rootOnly = false;     // a case only root can set up
};

const std::string thousandLines = [] {
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "old line " + std::to_string(i) + "\n";
    return text;
}();

constexpr Slots zeros = {0, 0, 0, 0, 0};
const std::string unchanged = "old\n";
constexpr const char* readerLock =
    "exec 3<input.txt && setpriv --reuid=65534 --regid=65534 --clear-groups "
    "flock --exclusive --nonblock 3 && exec \"$@\"";
const std::string firstTwoLines =
    "Programma C++ di Input/Output da/su file \n*** a - lettura dei dati dal file di input \n";

// clang-format off
const Case cases[] = {
    {.name = "StandardRun", .setup = {}},
    {.name = "NumbersOnOneLineWithCrLf", .setup = {.inputBytes = "1 2\r\n3\t4\r\n  5"}},
    {.name = "MixedBlanksAcrossWords",
     .setup = {.inputBytes = std::string(37, ' ') + "\t\v\f\r\n" + std::string(29, '\n') + "1" +
                             std::string(64, '\t') + "+\r\n 2 \x0B\x0C" "3 4 5"}},
    {.name = "WrappingAndExtremes",
     .setup = {.inputBytes = "1073741824 2147483647 -2147483648 -7 4294967301"},
     .read = {1073741824, 2147483647, -2147483647 - 1, -7, 5},
     .doubled = {-2147483647 - 1, -2, 0, -14, 10}},
    {.name = "FewerThanFive", .setup = {.inputBytes = "1 2 3"}, .read = {1, 2, 3, 0, 0},
     .doubled = {2, 4, 6, 0, 0}},
    {.name = "NoInputFile", .setup = {.input = Entry::Missing}, .read = zeros, .doubled = zeros},
    {.name = "InputIsDirectory", .setup = {.input = Entry::Directory}, .read = zeros,
     .doubled = zeros},
    {.name = "InputReadError", .setup = {.failedCall = {.call = "read"}}, .read = zeros,
     .doubled = zeros, .posixOnly = true},
    {.name = "UnreadableInput",
     .setup = {.inputMode = 0, .unprivileged = true, .directoryMode = 0777}, .read = zeros,
     .doubled = zeros},
    // A lock on input.txt decides nothing here; Windows' share mode 0 keeps the file from the run.
    {.name = "InputHeldExclusively", .setup = {.hold = e2e::Hold::Exclusive, .heldFile = "input.txt"},
     .read = e2e::windowsPrograms ? zeros : e2e::standardRead,
     .doubled = e2e::windowsPrograms ? zeros : e2e::standardDoubled},
    {.name = "InputSharedWithAnotherRun", .setup = {.hold = e2e::Hold::Shared, .heldFile = "input.txt"}},
    // A user who may only read input.txt locks it, on a descriptor the run inherits.
    {.name = "InputLockedByAReader", .setup = {.wrapper = {"sh", "-c", readerLock, "sh"}},
     .posixOnly = true, .rootOnly = true},
    {.name = "SparseHugeInputReadsOnlyItsStart",
     .setup = {.inputBytes = "1 2 3 4 5 ", .inputLength = std::uintmax_t{64} << 30}},
    {.name = "SparseHugeOldOutputTruncated",
     .setup = {.output = Entry::File, .outputBytes = "x", .outputLength = std::uintmax_t{3} << 30}},
    {.name = "ArgumentsChangeNothing", .setup = {.arguments = {"-h", "--version", "x.txt"}}},
    {.name = "SmallStackLimit", .setup = {.wrapper = {"prlimit", "--stack=65536", "--"}}, .posixOnly = true},
    {.name = "NewFileModeFromUmaskZero", .setup = {.umask = 0}, .outputMode = 0664, .posixOnly = true},
    {.name = "NewFileModeFromUmask077", .setup = {.umask = 077}, .outputMode = 0600, .posixOnly = true},
    {.name = "LongerOldOutputTruncatedModeKept",
     .setup = {.output = Entry::File, .outputBytes = thousandLines, .outputMode = 0600},
     .outputMode = 0600},
    {.name = "OutputIsDirectory", .setup = {.output = Entry::Directory},
     .output = Entry::Directory},
    {.name = "ReadOnlyOutputKept",
     .setup = {.output = Entry::File, .outputBytes = unchanged, .outputMode = 0444,
               .unprivileged = true, .directoryMode = 0777},
     .outputBytes = unchanged, .outputMode = 0444},
    // Wine run by root writes a file whatever its mode: the refusal is the Linux program's own.
    {.name = "ReadOnlyOutputRefusedToRoot",
     .setup = {.output = Entry::File, .outputBytes = unchanged, .outputMode = 0444},
     .outputBytes = unchanged, .outputMode = 0444, .posixOnly = true},
    // Read-only means no write bit at all: one for the group or the others makes a file writable.
    {.name = "OutputWritableByItsGroupOnly",
     .setup = {.output = Entry::File, .outputBytes = thousandLines, .outputMode = 0464},
     .outputMode = 0464, .posixOnly = true, .rootOnly = true},
    {.name = "OutputWritableByOthersOnly",
     .setup = {.output = Entry::File, .outputBytes = thousandLines, .outputMode = 0446},
     .outputMode = 0446, .posixOnly = true, .rootOnly = true},
    // A link to a file that does not exist yet: the file is made, as any new output.txt is.
    {.name = "OutputLinkToAMissingFile", .setup = {.output = Entry::LinkToMissing, .umask = 0},
     .output = Entry::LinkToMissing, .outputMode = 0664, .posixOnly = true},
    {.name = "NewOutputWrittenWhateverTheUmask", .setup = {.umask = 0277}, .outputMode = 0400,
     .posixOnly = true},
    {.name = "OutputHeldExclusivelyKept",
     .setup = {.output = Entry::File, .outputBytes = thousandLines,
               .hold = e2e::Hold::Exclusive,
               .heldFile = "output.txt"},
     .outputBytes = thousandLines},
    // A writer that shares the file keeps the run out all the same: two never write one file.
    {.name = "OutputHeldSharedKept",
     .setup = {.output = Entry::File, .outputBytes = thousandLines,
               .hold = e2e::Hold::Shared,
               .heldFile = "output.txt"},
     .outputBytes = thousandLines},
    {.name = "DirectoryNotWritable",
     .setup = {.unprivileged = true, .directoryMode = 0555},
     .output = Entry::Missing},
    {.name = "OutputOnFullDevice", .setup = {.output = Entry::LinkToFullDevice},
     .output = Entry::LinkToFullDevice, .posixOnly = true},
    {.name = "OutputCutByFileSizeLimit",
     .setup = {.wrapper = {"prlimit", "--fsize=7", "--"}},
     .console = Shown::Bytes, .consoleBytes = "Program", .outputBytes = "2\n4\n6\n8", .posixOnly = true},
    {.name = "ConsoleOnTerminal", .setup = {.console = Console::Terminal}, .posixOnly = true},
    {.name = "ConsoleOnPipe", .setup = {.console = Console::Pipe}},
    // Line by line on a terminal, so the failed third line is the last write it gets.
    {.name = "ConsoleSilentAfterAFailedWrite",
     .setup = {.console = Console::Terminal, .failedCall = {.call = "write", .occurrence = 3}},
     .console = Shown::Bytes, .consoleBytes = firstTwoLines, .posixOnly = true},
    {.name = "ConsoleNonBlockingAndFull", .setup = {.console = Console::NonBlockingFullPipe}, .posixOnly = true},
    {.name = "ConsoleClosed", .setup = {.console = Console::Closed}, .console = Shown::Nothing, .posixOnly = true},
    {.name = "ConsoleFull", .setup = {.console = Console::DevFull}, .console = Shown::Nothing, .posixOnly = true},
    {.name = "ConsoleReaderGone", .setup = {.console = Console::ReaderGone},
     .console = Shown::Nothing, .posixOnly = true},
};
// clang-format on

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class StreamProgram : public testing::TestWithParam<Case> {};

TEST_P(StreamProgram, RunMatchesTable)
{
    const Case& c = GetParam();
    if (const auto tool = e2e::missingTool(c.setup))
        GTEST_SKIP() << *tool << " is not installed";
    if (c.rootOnly && ::geteuid() != 0)
        GTEST_SKIP() << "only root writes a file without its owner's write bit, makes a device "
                        "or runs a command as another user";
    const auto outcome = e2e::run(VECDOUBLE_STREAM, c.setup);

    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.exitStatus, 0);
    const std::string console = c.console == Shown::Transcript
                                    ? e2e::streamTranscript(c.read, c.doubled)
                                : c.console == Shown::Bytes ? c.consoleBytes
                                                            : std::string();
    EXPECT_EQ(e2e::visible(outcome.console), e2e::visible(console));
    EXPECT_TRUE(outcome.consoleFlagsKept);
    EXPECT_EQ(outcome.errors, "");
    ASSERT_EQ(outcome.output, c.output);
    if (c.output == Entry::File || c.output == Entry::LinkToMissing) {
        EXPECT_EQ(e2e::visible(outcome.outputBytes),
                  e2e::visible(c.outputBytes.value_or(e2e::streamOutput(c.doubled))));
        if (!e2e::windowsPrograms) {
            EXPECT_EQ(outcome.outputMode, c.outputMode) << std::oct << outcome.outputMode;
        }
    }
    EXPECT_TRUE(outcome.leftovers.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, StreamProgram, testing::ValuesIn(e2e::onThisPlatform(cases)),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StreamProgram, StandardRunGivesTheReferenceBytes)
{
    const auto outcome = e2e::run(VECDOUBLE_STREAM, {});
    EXPECT_EQ(outcome.exitStatus, 0);
    // Text mode stores a line end as CR LF on Windows.
    const std::string form = e2e::windowsPrograms ? "-crlf.txt" : ".txt";
    EXPECT_EQ(e2e::visible(outcome.console),
              e2e::visible(e2e::fixture("stream-transcript" + form)));
    EXPECT_EQ(e2e::visible(outcome.outputBytes),
              e2e::visible(e2e::fixture("stream-output" + form)));
}

}  // namespace

#if !defined(VECDOUBLE_WINDOWS_PROGRAMS)
namespace {

// The lengths of the transcript's lines, each with its line end.
std::vector<std::size_t> lineLengths(const std::string& transcript)
{
    std::vector<std::size_t> lengths;
    for (std::size_t start = 0, end; (end = transcript.find('\n', start)) != std::string::npos;
         start = end + 1)
        lengths.push_back(end + 1 - start);
    return lengths;
}

struct ConsoleWrites {
    const char* name;
    Console console;
    bool perLine;  // else the whole transcript in one write at the end
};

// clang-format off
const ConsoleWrites consoleWrites[] = {
    {"Terminal", Console::Terminal, true},
    {"File", Console::File, false},
    {"Pipe", Console::Pipe, false},
};
// clang-format on

TEST(StreamProgram, ConsoleIsWrittenALineAtATimeOnlyOnATerminal)
{
    if (!e2e::isInstalled("strace"))
        GTEST_SKIP() << "strace is not installed";
    const std::string transcript = e2e::streamTranscript(e2e::standardRead, e2e::standardDoubled);
    for (const auto& c : consoleWrites) {
        SCOPED_TRACE(c.name);
        std::vector<std::size_t> sizes;
        for (const auto& call : e2e::ownCalls(VECDOUBLE_STREAM, {.console = c.console}, "write"))
            if (call.arguments.starts_with("1, "))
                sizes.push_back(std::stoul(call.result));
        const std::vector<std::size_t> expected =
            c.perLine ? lineLengths(transcript) : std::vector<std::size_t>{transcript.size()};
        EXPECT_EQ(sizes, expected);
    }
}

// A device is no file to share: a lock someone holds on it refuses nothing,
// and the run writes its numbers to it, which the full device refuses.
TEST(StreamProgram, WritesToAFullDeviceSomeoneLocked)
{
    if (!e2e::isInstalled("strace") || !e2e::isInstalled("flock"))
        GTEST_SKIP() << "strace or flock is not installed";
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root makes a device of the run's own";
    const e2e::Setup locked = {
        .output = Entry::LinkToFullDevice, .hold = e2e::Hold::Exclusive, .heldFile = "output.txt"};
    std::vector<std::string> outputWrites;
    for (const auto& call : e2e::ownCalls(VECDOUBLE_STREAM, locked, "write"))
        if (!call.arguments.starts_with("1, "))
            outputWrites.push_back(call.result);
    EXPECT_EQ(outputWrites, std::vector<std::string>{"-1"});
}

}  // namespace
#endif
