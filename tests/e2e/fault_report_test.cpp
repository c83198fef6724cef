// The run-time error report of a processor fault and of a failed check, from
// the fault probe: the number, the chain and what a declined fault leaves.

#include "harness.h"
#include "processor_faults.h"
#include "report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

namespace {

using e2e::noFault;
using e2e::numberHere;
using testing::AnyOf;
using testing::IsEmpty;
using testing::StartsWith;

struct Case {
    const char* failure;
    int number;  // 0: no report, the platform's default handling
    int chainLines;
    int signal = 0;                 // the signal that ends the process when there is no report
    std::uint32_t windowsCode = 0;  // the exit code a declined fault leaves on Windows
    bool posixOnly = false;         // a fault only a POSIX system raises this way
    bool windowsOnly = false;       // a fault only the Windows probe raises
    // Run with no address randomisation (setarch -R), where a 32-bit
    // process's stack lies near the top of its address space.
    bool unrandomised = false;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.failure;
}

// clang-format off
const Case cases[] = {
    {.failure = "driver-io", .number = 106, .chainLines = 1},
    {.failure = "step-io", .number = 101, .chainLines = 2},
    {.failure = "divide", .number = 200, .chainLines = 2},
    {.failure = "float-divide", .number = 200, .chainLines = 2},
    {.failure = "float-overflow", .number = 205, .chainLines = 2},
    {.failure = "float-underflow", .number = 206, .chainLines = 2},
    {.failure = "float-invalid", .number = 207, .chainLines = 2},
    {.failure = "null-write", .number = 216, .chainLines = 2},
    // A fault in a routine the step calls shows the step's chain.
    {.failure = "leaf-null-write", .number = 216, .chainLines = 2},
    {.failure = "leaf-frame-null-write", .number = 216, .chainLines = 2},
    // Each level of the recursion is in the chain, which stops at its limit.
    {.failure = "recursion", .number = 202, .chainLines = 257},
    {.failure = "illegal", .number = 217, .chainLines = 2},
    {.failure = "breakpoint", .number = 217, .chainLines = 2},
    {.failure = "bus", .number = 217, .chainLines = 2, .posixOnly = true},
    // Raised by real instructions on Windows, handed by the probe to its own handler on POSIX.
    {.failure = "integer-overflow", .number = 215, .chainLines = 2},
    {.failure = "subscript", .number = 201, .chainLines = 2},
    {.failure = "float-inexact", .number = 0, .chainLines = 0, .signal = SIGFPE,
     .windowsCode = 0xC000008F},
    // Only the Windows probe has an instruction for it.
    {.failure = "float-denormal", .number = 216, .chainLines = 2, .windowsOnly = true},
    {.failure = "sent-segv", .number = 0, .chainLines = 0, .signal = SIGSEGV, .posixOnly = true},
    // The stack running out, met on either side of the stack pointer.
    {.failure = "stack-below", .number = 202, .chainLines = 2, .posixOnly = true},
    {.failure = "stack-above", .number = 202, .chainLines = 2, .posixOnly = true},
    {.failure = "stack-below", .number = 202, .chainLines = 2, .posixOnly = true,
     .unrandomised = true},
    {.failure = "stack-above", .number = 202, .chainLines = 2, .posixOnly = true,
     .unrandomised = true},
};
// clang-format on

class FaultReport : public testing::TestWithParam<Case> {};

TEST_P(FaultReport, StopsWithTheNumber)
{
    const Case& c = GetParam();
    const std::vector<std::string> unrandomised = {"setarch", "-R"};
    const auto outcome =
        e2e::run(VECDOUBLE_FAULT_PROBE,
                 {.arguments = {c.failure},
                  .wrapper = c.unrandomised ? unrandomised : std::vector<std::string>{}});
    const int number = numberHere(c.failure, c.number);
    if (number == noFault) {
        EXPECT_EQ(outcome.signal, 0);
        EXPECT_EQ(outcome.exitStatus, 0);
        EXPECT_EQ(outcome.console, "no failure\r\n");
        return;
    }
    // Wine itself says on standard error that a fault went unhandled, and so
    // does qemu-user, for most processors, when a signal ends the process.
    if (number == 0 && e2e::emulated) {
        EXPECT_THAT(outcome.errors, AnyOf(IsEmpty(), StartsWith("qemu: uncaught target signal")));
    } else if (c.number != 0 || !e2e::windowsPrograms) {
        EXPECT_EQ(outcome.errors, "");
    }
    if (number == 0 && e2e::windowsPrograms) {
        EXPECT_EQ(outcome.exitStatus, static_cast<int>(c.windowsCode & 0xFF));
        EXPECT_EQ(outcome.console, "");
        return;
    }
    if (number == 0) {
        EXPECT_EQ(outcome.signal, c.signal);
        EXPECT_EQ(outcome.console, "");
        return;
    }
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.exitStatus, number);
    const auto report = e2e::parseReport(outcome.console);
    ASSERT_TRUE(report) << e2e::visible(outcome.console);
    EXPECT_EQ(report->number, number);
    EXPECT_EQ(report->chain.size(), static_cast<std::size_t>(c.chainLines));
}

// The cases that the programs' platform, and the emulator if any, can raise.
std::vector<Case> onThisMachine()
{
    std::vector<Case> kept = e2e::onThisPlatform(cases);
    std::erase_if(kept, [](const Case& c) { return c.windowsOnly && !e2e::windowsPrograms; });
    return kept;
}

INSTANTIATE_TEST_SUITE_P(Failures, FaultReport, testing::ValuesIn(onThisMachine()),
                         [](const auto& info) {
                             std::string name = info.param.failure;
                             for (auto& c : name)
                                 if (c == '-')
                                     c = '_';
                             return info.param.unrandomised ? name + "_unrandomised" : name;
                         });

TEST(FaultReport, AFaultDuringAStopEndsWithTheStopsNumber)
{
    const auto outcome = e2e::run(VECDOUBLE_FAULT_PROBE, {.arguments = {"fault-in-stop"}});
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.exitStatus, 150);
    EXPECT_EQ(outcome.console, "Runtime error 150 at 0x00001234\r\n  0x00001234\r\n");
}

TEST(FaultReport, FloatingPointIsResetBeforeTheStop)
{
    const auto outcome = e2e::run(VECDOUBLE_FAULT_PROBE, {.arguments = {"float-reset"}});
    EXPECT_EQ(outcome.exitStatus, 205);
    EXPECT_THAT(outcome.console,
                StartsWith("floating point reset\r\nRuntime error 205 at 0x00001234\r\n"));
}

// Wine's console adds sequences of its own around what a program writes to a
// terminal, such as hiding and showing the cursor.
std::string withoutControlSequences(const std::string& bytes)
{
    static const std::regex sequence("\x1B\\[[0-9;?]*[A-Za-z]|\x1B\\][^\x07]*\x07");
    return std::regex_replace(bytes, sequence, "");
}

// A recursion deep enough for the whole chain: the walk stops at nine lines
// on a character device, at 257 elsewhere.
TEST(FaultReport, ChainStopsAtNineLinesOnATerminal)
{
    const auto outcome = e2e::run(VECDOUBLE_FAULT_PROBE,
                                  {.console = e2e::Console::Terminal, .arguments = {"recursion"}});
    EXPECT_EQ(outcome.exitStatus, 202);
    const std::string console = withoutControlSequences(outcome.console);
    const auto report = e2e::parseReport(console);
    ASSERT_TRUE(report) << e2e::visible(console);
    EXPECT_EQ(report->chain.size(), 9U);
}

// Anything but a character device is no console: a file and a pipe get the whole chain.
TEST(FaultReport, ChainIsWholeOnAFileAndAPipe)
{
    for (const auto console : {e2e::Console::File, e2e::Console::Pipe}) {
        const auto outcome =
            e2e::run(VECDOUBLE_FAULT_PROBE, {.console = console, .arguments = {"recursion"}});
        EXPECT_EQ(outcome.exitStatus, 202);
        const auto report = e2e::parseReport(outcome.console);
        ASSERT_TRUE(report) << e2e::visible(outcome.console);
        EXPECT_EQ(report->chain.size(), 257U) << (console == e2e::Console::Pipe ? "pipe" : "file");
    }
}

}  // namespace
