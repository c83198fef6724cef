/*
 * Runs the vecdouble-text program as a user would and checks the traces it leaves: exit status,
 * console and output.txt. A table lists the setups with what each must give; one parameterized
 * test starts a run per row, takes the expected transcript off the front of the console, and reads
 * what remains as the error report. Rows that expect a failure also pin how far the transcript got
 * and what became of output.txt. The tests after the table compare a plain run with stored
 * reference bytes, and check when the program refills its 256-byte input buffer relative to
 * echoing a number.
 */
#include "expected.h"
#include "harness.h"
#include "report.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using e2e::Console;
using e2e::Entry;
using e2e::Setup;
using e2e::Slots;

// Zero cannot mark a whole run, because a case may expect no line at all: BannerLineFails has
// linesShown = 0.
constexpr int wholeRun = -1;

// One row of the table. The defaults describe a complete run on the standard input, so a row names
// just what differs from it. Designated initializers must follow the order of declaration, so
// moving a field here breaks the rows that name it.
struct Case {
    const char* name;
    Setup setup;
    // The numbers the transcript echoes as read. When a run is cut short, slots past the cut do
    // not matter: LetterAmongNumbers keeps the defaults, since its four lines end after the echoes
    // of 1 and 2.
    Slots read = e2e::standardRead;
    // Used for the transcript's later lines and, unless outputBytes is set, for the file. Doubling
    // wraps in 32 bits: 1073741824 gives -2147483648.
    Slots doubled = e2e::standardDoubled;
    // Counts two header lines, then one line for each number read; ten lines are out when
    // output.txt is opened, and a whole run has fifteen. A run that fails on its third number
    // therefore shows 4.
    int linesShown = wholeRun;  // transcript lines before the report
    int number = 0;             // the report's number and the exit status; 0: no report
    // Compared with the size of the parsed report's chain, so it has no effect in a row without a
    // report. A failure on the very first line gives 1 instead of 2.
    int chainLines = 2;
    // The exit status must still be the number, but nothing may follow the transcript.
    bool reportLost = false;     // the report's own first line cannot be written
    // The console must then be empty, and linesShown is not looked at.
    bool consoleSilent = false;  // standard output takes nothing at all
    // Missing means the run must stop before it creates the file, which holds for failures while
    // reading and for a console that refuses the first lines.
    Entry output = Entry::File;
    // Unset and empty differ: ConsoleFailsInWritingStep sets "" because the file has been created
    // but has received no number yet.
    std::optional<std::string> outputBytes{};  // by default what the doubled slots give
    mode_t outputMode = 0644;  // not checked for Windows programs: Wine gives its own
    bool posixOnly = false;    // a case that a Windows program cannot meet, or Wine not show
    bool rootOnly = false;     // a case only root can set up
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// Builds the part of the console that comes before any report. FewerThanFive, for example, gets
// five lines: the two header lines and the echoes of 1, 2 and 3.
std::string transcript(const Case& c)
{
    const auto lines = e2e::textLines(c.read, c.doubled);
    // Any negative count other than wholeRun would turn into a huge size in the cast.
    return e2e::crlfLines(lines, c.linesShown == wholeRun ? lines.size()
                                                          : static_cast<std::size_t>(c.linesShown));
}

// Old contents far longer than a result, 13890 bytes, so that a file not cut on opening shows a
// leftover tail. It must stay above the table, which copies it while the file's globals are
// initialized in order.
const std::string thousandLines = [] {
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "old line " + std::to_string(i) + "\r\n";
    return text;
}();

// A 255-byte token whose last byte is the last of a 256-byte fill: first
// after one blank, then after two numbers and blanks that end the first fill.
const std::string longTokenFirst = " " + std::string(254, '0') + "7 1 2 3 4 5";
// "1 2" and 253 blanks make the first 256 bytes; one blank, 254 zeros and the 9 make the next 256.
// The long token is thus the third number, with value 9, and the read after it is the third.
const std::string longTokenLater =
    "1 2" + std::string(253, ' ') + " " + std::string(254, '0') + "9 3 4 5";

// Differs from any result, so a run that was refused the file but still touched it is noticed.
const std::string unchanged = "old\r\n";
// Occurrences count from one. With no input.txt, the third write follows the two header lines and
// so is the report's first line, which ReportLineFails relies on.
e2e::FailedCall failing(const char* call, int occurrence)
{
    return {.call = call, .occurrence = occurrence};
}

// clang-format off
const Case cases[] = {
    {.name = "StandardRun", .setup = {}},
    {.name = "NewFileModeFromUmaskZero", .setup = {.umask = 0}, .outputMode = 0666, .posixOnly = true},
    {.name = "SignsAndBases", .setup = {.inputBytes = "+7 $1F 007 %101 -$1f"},
     .read = {7, 31, 7, 5, -31}, .doubled = {14, 62, 14, 10, -62}},
    {.name = "Extremes",
     .setup = {.inputBytes = "2147483647\n-2147483648\n$FFFFFFFF\n$7FFFFFFF\n-$FFFFFFFF\n"},
     .read = {2147483647, -2147483647 - 1, -1, 2147483647, 1}, .doubled = {-2, 0, -2, -2, 2}},
    {.name = "DoublingWraps", .setup = {.inputBytes = "1073741824 2147483647 -2147483648 -1 0"},
     .read = {1073741824, 2147483647, -2147483647 - 1, -1, 0},
     .doubled = {-2147483647 - 1, -2, 0, -2, 0}},
    {.name = "AnySeparators", .setup = {.inputBytes = "\r\n\t1 2\r3\t\t4\n\n5"}},
    {.name = "TokenCutAfter255Bytes",
     .setup = {.inputBytes = std::string(255, '0') + "5 1 2 3"}, .read = {0, 5, 1, 2, 3},
     .doubled = {0, 10, 2, 4, 6}},
    {.name = "TokenAcrossBufferFill", .setup = {.inputBytes = std::string(253, ' ') + "12345 6 7 8 9"},
     .read = {12345, 6, 7, 8, 9}, .doubled = {24690, 12, 14, 16, 18}},
    {.name = "LongTokenEndsTheFirstFill", .setup = {.inputBytes = longTokenFirst},
     .read = {7, 1, 2, 3, 4}, .doubled = {14, 2, 4, 6, 8}},
    {.name = "LongTokenEndsALaterFill", .setup = {.inputBytes = longTokenLater},
     .read = {1, 2, 9, 3, 4}, .doubled = {2, 4, 18, 6, 8}},
    {.name = "RestAfterFifthIgnored", .setup = {.inputBytes = "1 2 3 4 5 x --5 \x1A"}},
    {.name = "SparseHugeInputReadsOnlyItsStart",
     .setup = {.inputBytes = "1 2 3 4 5 ", .inputLength = std::uintmax_t{64} << 30}},
    {.name = "SparseHugeOldOutputTruncated",
     .setup = {.output = Entry::File, .outputBytes = "x", .outputLength = std::uintmax_t{3} << 30}},
    {.name = "ArgumentsChangeNothing", .setup = {.arguments = {"-h", "input.txt"}}},
    {.name = "SmallStackLimit", .setup = {.wrapper = {"prlimit", "--stack=65536", "--"}}, .posixOnly = true},
    {.name = "LongerOldOutputTruncatedModeKept",
     .setup = {.output = Entry::File, .outputBytes = thousandLines, .outputMode = 0600},
     .outputMode = 0600},
    {.name = "ConsoleOnTerminal", .setup = {.console = Console::Terminal}, .posixOnly = true},
    {.name = "ConsoleNonBlockingAndFull", .setup = {.console = Console::NonBlockingFullPipe}, .posixOnly = true},

    {.name = "NoInputFile", .setup = {.input = Entry::Missing}, .linesShown = 2, .number = 2,
     .output = Entry::Missing},
    {.name = "InputIsDirectory", .setup = {.input = Entry::Directory}, .linesShown = 2,
     .number = 5, .output = Entry::Missing},
    {.name = "UnreadableInput",
     .setup = {.inputMode = 0, .unprivileged = true, .directoryMode = 0777}, .linesShown = 2,
     .number = 5, .output = Entry::Missing},
    {.name = "InputHeldByAnotherProcess", .setup = {.hold = e2e::Hold::Shared, .heldFile = "input.txt"},
     .linesShown = 2, .number = 5, .output = Entry::Missing},
    {.name = "EmptyInput", .setup = {.inputBytes = ""}, .linesShown = 2, .number = 106,
     .output = Entry::Missing},
    {.name = "FewerThanFive", .setup = {.inputBytes = "1\n2\n3\n"}, .read = {1, 2, 3, 0, 0},
     .linesShown = 5, .number = 106, .output = Entry::Missing},
    {.name = "LetterAmongNumbers", .setup = {.inputBytes = "1\n2\nx\n4\n5\n"}, .linesShown = 4,
     .number = 106, .output = Entry::Missing},
    {.name = "DecimalBeyondRange", .setup = {.inputBytes = "2147483648 1 2 3 4"},
     .linesShown = 2, .number = 106, .output = Entry::Missing},
    {.name = "Commas", .setup = {.inputBytes = "1,2,3,4,5"}, .linesShown = 2, .number = 106,
     .output = Entry::Missing},
    {.name = "ByteOrderMark", .setup = {.inputBytes = "\xEF\xBB\xBF" "1 2 3 4 5"},
     .linesShown = 2, .number = 106, .output = Entry::Missing},
    {.name = "ReadErrorBeforeAToken", .setup = {.failedCall = failing("read", 1)},
     .linesShown = 2, .number = 106, .output = Entry::Missing, .posixOnly = true},
    // The first fill ends inside "12"; the second fails, and what was taken is still a number.
    {.name = "ReadErrorWithinANumber",
     .setup = {.inputBytes = std::string(254, ' ') + "12 3 4 5 6", .failedCall = failing("read", 2)},
     .linesShown = 2, .number = 1117, .output = Entry::Missing, .posixOnly = true},
    // The fill that follows a token's 255th byte belongs to that token's read.
    {.name = "ReadErrorAfterLongTokenOfTheFirstFill",
     .setup = {.inputBytes = longTokenFirst, .failedCall = failing("read", 2)},
     .linesShown = 2, .number = 1117, .output = Entry::Missing, .posixOnly = true},
    {.name = "ReadErrorAfterLongTokenOfALaterFill",
     .setup = {.inputBytes = longTokenLater, .failedCall = failing("read", 3)},
     .linesShown = 4, .number = 1117, .output = Entry::Missing, .posixOnly = true},
    {.name = "CtrlZAfterFifthDigits", .setup = {.inputBytes = "1 2 3 4 5\x1A"}, .linesShown = 6,
     .number = 106, .output = Entry::Missing},

    {.name = "OutputIsDirectory", .setup = {.output = Entry::Directory}, .linesShown = 10,
     .number = 5, .output = Entry::Directory},
    {.name = "ReadOnlyOutputKept",
     .setup = {.output = Entry::File, .outputBytes = unchanged, .outputMode = 0444,
               .unprivileged = true, .directoryMode = 0777},
     .linesShown = 10, .number = 5, .outputBytes = unchanged, .outputMode = 0444},
    // Wine run by root writes a file whatever its mode: the refusal is the Linux program's own.
    {.name = "ReadOnlyOutputRefusedToRoot",
     .setup = {.output = Entry::File, .outputBytes = unchanged, .outputMode = 0444},
     .linesShown = 10, .number = 5, .outputBytes = unchanged, .outputMode = 0444, .posixOnly = true},
    // Read-only means no write bit at all: one for the group or the others makes a file writable.
    {.name = "OutputWritableByItsGroupOnly",
     .setup = {.output = Entry::File, .outputBytes = thousandLines, .outputMode = 0464},
     .outputMode = 0464, .posixOnly = true, .rootOnly = true},
    {.name = "OutputWritableByOthersOnly",
     .setup = {.output = Entry::File, .outputBytes = thousandLines, .outputMode = 0446},
     .outputMode = 0446, .posixOnly = true, .rootOnly = true},
    // A link to a file that does not exist yet: the file is made, as any new output.txt is.
    {.name = "OutputLinkToAMissingFile", .setup = {.output = Entry::LinkToMissing, .umask = 0},
     .output = Entry::LinkToMissing, .outputMode = 0666, .posixOnly = true},
    {.name = "NewOutputWrittenWhateverTheUmask", .setup = {.umask = 0277}, .outputMode = 0400,
     .posixOnly = true},
    {.name = "DirectoryNotWritable", .setup = {.unprivileged = true, .directoryMode = 0555},
     .linesShown = 10, .number = 5, .output = Entry::Missing},
    {.name = "OutputHeldByAnotherProcessKept",
     .setup = {.output = Entry::File, .outputBytes = unchanged,
               .hold = e2e::Hold::Shared,
               .heldFile = "output.txt"},
     .linesShown = 10, .number = 5, .outputBytes = unchanged},
    {.name = "OutputOnFullDevice", .setup = {.output = Entry::LinkToFullDevice}, .number = 101,
     .output = Entry::LinkToFullDevice, .posixOnly = true},
    // A device is no file to share: a lock someone holds on it refuses nothing.
    {.name = "OutputOnAFullDeviceSomeoneLocked",
     .setup = {.output = Entry::LinkToFullDevice, .hold = e2e::Hold::Exclusive, .heldFile = "output.txt"},
     .number = 101, .output = Entry::LinkToFullDevice, .posixOnly = true, .rootOnly = true},

    {.name = "ConsoleClosed", .setup = {.console = Console::Closed}, .number = 101,
     .consoleSilent = true, .output = Entry::Missing, .posixOnly = true},
    {.name = "ConsoleFull", .setup = {.console = Console::DevFull}, .number = 101,
     .consoleSilent = true, .output = Entry::Missing, .posixOnly = true},
    {.name = "ConsoleReaderGone", .setup = {.console = Console::ReaderGone}, .number = 101,
     .consoleSilent = true, .output = Entry::Missing, .posixOnly = true},
    {.name = "BannerLineFails", .setup = {.failedCall = failing("write", 1)}, .linesShown = 0,
     .number = 101, .chainLines = 1, .output = Entry::Missing, .posixOnly = true},
    {.name = "ConsoleFailsInWritingStep", .setup = {.failedCall = failing("write", 11)},
     .linesShown = 10, .number = 101, .outputBytes = "", .posixOnly = true},
    {.name = "ReportLineFails", .setup = {.input = Entry::Missing, .failedCall = failing("write", 3)},
     .linesShown = 2, .number = 2, .reportLost = true, .output = Entry::Missing, .posixOnly = true},
};
// clang-format on

class TextProgram : public testing::TestWithParam<Case> {};

// Checks how the run ended first, then the console in two parts, then output.txt. The checks that
// later steps depend on are assertions, which end the test for that row; the others let it go on
// and report more.
TEST_P(TextProgram, RunMatchesTable)
{
    const Case& c = GetParam();
    if (const auto tool = e2e::missingTool(c.setup))
        GTEST_SKIP() << *tool << " is not installed";
    // Decided here rather than in the table, so the row is listed as skipped instead of vanishing.
    if (c.rootOnly && ::geteuid() != 0)
        GTEST_SKIP() << "only root writes a file without its owner's write bit, or makes a device";
    const auto outcome = e2e::run(VECDOUBLE_TEXT, c.setup);

    EXPECT_EQ(outcome.signal, 0);
    // Number 1117 arrives as 93, since 1117 - 4 * 256 = 93. The full number is compared further
    // down, in the report.
    EXPECT_EQ(outcome.exitStatus, c.number & 0xFF) << "the platform keeps the low 8 bits";
    EXPECT_EQ(outcome.errors, "");
    EXPECT_TRUE(outcome.consoleFlagsKept);
    if (c.consoleSilent) {
        EXPECT_EQ(outcome.console, "");
    } else {
        const std::string shown = transcript(c);
        // A console shorter than expected fails here, as substr(0, n) accepts an n beyond the end.
        // This has to stop the test, because the next substr would throw if it started past the
        // end.
        ASSERT_EQ(e2e::visible(outcome.console.substr(0, shown.size())), e2e::visible(shown));
        const std::string rest = outcome.console.substr(shown.size());
        // Comparing the rest with nothing also catches extra output after a complete transcript.
        if (c.number == 0 || c.reportLost) {
            EXPECT_EQ(e2e::visible(rest), "");
        } else {
            const auto report = e2e::parseReport(rest);
            // An assertion, because the lines below dereference the report.
            ASSERT_TRUE(report) << e2e::visible(rest);
            EXPECT_EQ(report->number, c.number);
            EXPECT_EQ(report->chain.size(), static_cast<std::size_t>(c.chainLines));
        }
    }
    ASSERT_EQ(outcome.output, c.output);
    // A missing file, a directory and the full device have no contents to compare; their kind was
    // checked just above.
    if (c.output == Entry::File || c.output == Entry::LinkToMissing) {
        EXPECT_EQ(e2e::visible(outcome.outputBytes),
                  e2e::visible(c.outputBytes.value_or(e2e::textOutput(c.doubled))));
        if (!e2e::windowsPrograms) {
            EXPECT_EQ(outcome.outputMode, c.outputMode) << std::oct << outcome.outputMode;
        }
    }
    EXPECT_TRUE(outcome.leftovers.empty());
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TextProgram, testing::ValuesIn(e2e::onThisPlatform(cases)),
                         [](const auto& info) { return std::string(info.param.name); });

// The table's expectations are computed by textLines and textOutput; these come from fixtures, so
// a mistake in those helpers cannot hide here. One pair of fixtures serves both platforms, as this
// program ends its lines with CR LF on each.
TEST(TextProgram, StandardRunGivesTheReferenceBytes)
{
    const auto outcome = e2e::run(VECDOUBLE_TEXT, {});
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(e2e::visible(outcome.console), e2e::visible(e2e::fixture("text-transcript.txt")));
    EXPECT_EQ(e2e::visible(outcome.outputBytes), e2e::visible(e2e::fixture("text-output.txt")));
}

}  // namespace

#if !defined(VECDOUBLE_WINDOWS_PROGRAMS)
namespace {

// Describes when input.txt is read around the echo of a token that ends exactly at the end of a
// fill.
struct FillOrder {
    const char* name;
    std::string input;
    // Two header lines are written first, so the echo of the nth number is write n + 2: 3 for the
    // first number, 5 for the third.
    int echo;         // the console write that echoes the long token
    int readsBefore;  // reads of input.txt before it
    // Equal to readsBefore in both rows: the fill made before the echo already holds the rest of
    // the numbers, so no read comes after it.
    int reads;        // reads of input.txt in the whole run
};

// clang-format off
const FillOrder fillOrders[] = {
    {"LongTokenEndsTheFirstFill", longTokenFirst, 3, 2, 2},
    {"LongTokenEndsALaterFill", longTokenLater, 5, 3, 3},
};
// clang-format on

TEST(TextProgram, FillAfterALongTokenIsPartOfItsRead)
{
    if (!e2e::isInstalled("strace"))
        GTEST_SKIP() << "strace is not installed";
    for (const auto& order : fillOrders) {
        SCOPED_TRACE(order.name);
        int reads = 0;
        // Stays -1 if the echo is never seen, which then fails the comparison instead of passing
        // for a count.
        int readsBefore = -1;
        // Relies on the calls coming in the order they were made: reads are counted as they pass,
        // and the count is noted at the echo.
        for (const auto& call :
             e2e::ownCalls(VECDOUBLE_TEXT, {.inputBytes = order.input}, "read,write"))
            if (call.name == "read")
                ++reads;
            else if (call.occurrence == order.echo)
                readsBefore = reads;
        EXPECT_EQ(readsBefore, order.readsBefore);
        EXPECT_EQ(reads, order.reads);
    }
}

// Shows the same order from outside, without strace: the input arrives through a FIFO in two
// pieces, and the first ends with the last byte of the long token.
TEST(TextProgram, WaitsForInputBeforeEchoingATokenThatEndedItsFill)
{
    // The first 256 bytes are the blank and the 255-byte token, exactly one fill; the second piece
    // is " 1 2 3 4 5".
    const e2e::Setup setup = {
        .input = Entry::Fifo,
        .inputPieces = {longTokenFirst.substr(0, 256), longTokenFirst.substr(256)}};
    const auto outcome = e2e::run(VECDOUBLE_TEXT, setup);
    EXPECT_EQ(outcome.exitStatus, 0);
    // The standard numbers serve here although the run reads others, because the first two lines
    // contain none.
    const std::string header =
        e2e::crlfLines(e2e::textLines(e2e::standardRead, e2e::standardDoubled), 2);
    // Guards the two indexed accesses below.
    ASSERT_GE(outcome.consoleWhileWaiting.size(), 2U);
    EXPECT_EQ(e2e::visible(outcome.consoleWhileWaiting[0]), e2e::visible(header));
    // A program that echoed the 7 before asking for more input would show a third line here.
    EXPECT_EQ(e2e::visible(outcome.consoleWhileWaiting[1]), e2e::visible(header));
    // The long token takes the first slot, so the five numbers are 7, 1, 2, 3 and 4, and the final
    // 5 of the input is left unused.
    const std::string whole = e2e::crlfLines(e2e::textLines({7, 1, 2, 3, 4}, {14, 2, 4, 6, 8}), 15);
    EXPECT_EQ(e2e::visible(outcome.console), e2e::visible(whole));
}

}  // namespace
#endif
