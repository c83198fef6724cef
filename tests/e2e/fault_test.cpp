#include "harness.h"
#include "report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdint>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using testing::AnyOf;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

struct Case {
    const char* failure;
    int number;  // 0: no report, the platform's default handling
    int chainLines;
    int signal = 0;                 // the signal that ends the process when there is no report
    std::uint32_t windowsCode = 0;  // the exit code a declined fault leaves on Windows
    bool posixOnly = false;         // a fault only a POSIX system raises this way
    // qemu-user aborts when a SIGSEGV that the program sends itself carries an
    // address: such a case runs only where the programs run natively.
    bool needsNativeSignals = false;
    bool windowsOnly = false;  // a fault only the Windows probe raises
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
    {"driver-io", 106, 1},
    {"step-io", 101, 2},
    {"divide", 200, 2},
    {"float-divide", 200, 2},
    {"float-overflow", 205, 2},
    {"float-underflow", 206, 2},
    {"float-invalid", 207, 2},
    {"null-write", 216, 2},
    // A fault in a routine the step calls shows the step's chain.
    {"leaf-null-write", 216, 2},
    {"leaf-frame-null-write", 216, 2},
    // Each level of the recursion is in the chain, which stops at its limit.
    {"recursion", 202, 257},
    {"illegal", 217, 2},
    {"breakpoint", 217, 2},
    {"bus", 217, 2, 0, 0, true},
    // Raised by real instructions on Windows, sent by the probe itself on POSIX.
    {"integer-overflow", 215, 2},
    {"subscript", 201, 2},
    {"float-inexact", 0, 0, SIGFPE, 0xC000008F},
    // Only the Windows probe has an instruction for it.
    {"float-denormal", 216, 2, 0, 0, false, false, true},
    {"sent-segv", 0, 0, SIGSEGV, 0, true},
    // The stack running out, met on either side of the stack pointer.
    {"stack-below", 202, 2, 0, 0, true, true},
    {"stack-above", 202, 2, 0, 0, true, true},
    {"stack-below", 202, 2, 0, 0, true, true, false, true},
    {"stack-above", 202, 2, 0, 0, true, true, false, true},
};
// clang-format on

// Where a processor makes something else of a failure than x86 does: no
// fault at all (the probe goes on and ends normally), or a fault of another
// code. Some hold only under qemu-user, whose codes differ from the kernel's.
constexpr int noFault = -1;

struct Difference {
    std::string_view processor;
    std::string_view failure;
    int number;
    bool underQemuOnly = false;
};

// clang-format off
const Difference differences[] = {
    // The division instruction gives 0 for a division by zero, or on
    // RISC-V all ones.
    {"aarch64", "divide", noFault},
    {"ppc64le", "divide", noFault},
    {"riscv64", "divide", noFault},
    // The compiler's check of the divisor traps with the code of a division
    // by zero, which qemu-user reports as a plain trap.
    {"mips", "divide", 217, true},
    {"mips64", "divide", 217, true},
    // No trap for any floating-point exception: the processor has none.
    {"aarch64", "float-divide", noFault},
    {"aarch64", "float-overflow", noFault},
    {"aarch64", "float-underflow", noFault},
    {"aarch64", "float-invalid", noFault},
    {"aarch64", "float-inexact", noFault},
    {"arm", "float-divide", noFault},
    {"arm", "float-overflow", noFault},
    {"arm", "float-underflow", noFault},
    {"arm", "float-invalid", noFault},
    {"arm", "float-inexact", noFault},
    {"riscv64", "float-divide", noFault},
    {"riscv64", "float-overflow", noFault},
    {"riscv64", "float-underflow", noFault},
    {"riscv64", "float-invalid", noFault},
    {"riscv64", "float-inexact", noFault},
    // qemu-user reports POWER's 0/0 as a division by zero.
    {"ppc64le", "float-invalid", 200, true},
    // qemu-user traps no floating-point exception of 64-bit MIPS.
    {"mips64", "float-divide", noFault, true},
    {"mips64", "float-overflow", noFault, true},
    {"mips64", "float-underflow", noFault, true},
    {"mips64", "float-invalid", noFault, true},
    {"mips64", "float-inexact", noFault, true},
    // qemu-user traps no floating-point exception of x86-64's SSE.
    {"x86_64", "float-divide", noFault, true},
    {"x86_64", "float-overflow", noFault, true},
    {"x86_64", "float-underflow", noFault, true},
    {"x86_64", "float-invalid", noFault, true},
    {"x86_64", "float-inexact", noFault, true},
};
// clang-format on

// The number a failure gives on this processor: the given one, unless it differs here.
int numberHere(std::string_view failure, int number)
{
    for (const auto& d : differences)
        if (d.processor == e2e::processor && d.failure == failure &&
            (!d.underQemuOnly || e2e::emulated))
            return d.number;
    return number;
}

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
    std::erase_if(kept, [](const Case& c) {
        return (c.needsNativeSignals && e2e::emulated) || (c.windowsOnly && !e2e::windowsPrograms);
    });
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

// The system calls that produce each errno can be failed on purpose only
// where strace runs the program.
#if !defined(VECDOUBLE_WINDOWS_PROGRAMS)

// Each errno that a failed call can leave, driven through the platform layer
// by a failure injected into that call, and the Windows code it reports.
struct PlatformError {
    const char* call;  // the probe's failure: which platform call fails
    const char* errnoName;
    int code;
};

void PrintTo(const PlatformError& e, std::ostream* out)
{
    *out << e.call << " " << e.errnoName;
}

// clang-format off
const PlatformError platformErrors[] = {
    {"open-error", "ENOENT", 2},
    {"open-error", "ENOTDIR", 3},
    {"open-error", "EMFILE", 4},
    {"open-error", "ENFILE", 4},
    {"open-error", "EACCES", 5},
    {"open-error", "EPERM", 5},
    {"open-error", "EISDIR", 5},
    {"open-error", "ETXTBSY", 32},
    {"open-error", "ENOMEM", 8},
    {"open-error", "ENXIO", 21},
    {"open-error", "ENODEV", 21},
    {"open-error", "ENOMEDIUM", 21},
    {"open-error", "EINVAL", 87},
    {"open-error", "EEXIST", 80},
    {"open-error", "ENAMETOOLONG", 206},
    {"open-error", "ELOOP", 1921},
    {"open-error", "ECONNRESET", 31},
    {"create-error", "EROFS", 19},
    {"create-error", "ENOSPC", 112},
    {"create-error", "EDQUOT", 112},
    {"read-error", "EIO", 1117},
    {"read-error", "EBADF", 6},
    {"open-error", "EOVERFLOW", 223},
    {"write-error", "EFBIG", 223},
    {"write-error", "EPIPE", 232},
    {"write-error", "ENOSPC", 112},
};
// clang-format on

class PlatformErrorCode : public testing::TestWithParam<PlatformError> {};

TEST_P(PlatformErrorCode, IsTheWindowsCodeForTheCondition)
{
    const PlatformError& e = GetParam();
    const std::string call = e.call == std::string("open-error")     ? "openat"
                             : e.call == std::string("create-error") ? "openat"
                             : e.call == std::string("read-error")   ? "read"
                                                                     : "write";
    const e2e::Setup setup = {
        .arguments = {e.call},
        .fault = {.call = call, .outcome = std::string("error=") + e.errnoName}};
    if (const auto tool = e2e::missingTool(setup))
        GTEST_SKIP() << *tool << " is not installed";
    const auto outcome = e2e::run(VECDOUBLE_FAULT_PROBE, setup);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.console, std::to_string(e.code) + "\r\nno failure\r\n");
}

INSTANTIATE_TEST_SUITE_P(Calls, PlatformErrorCode, testing::ValuesIn(platformErrors),
                         [](const auto& info) {
                             std::string name =
                                 std::string(info.param.call) + "_" + info.param.errnoName;
                             for (auto& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

#endif

// The routines of the report's locations as a developer finds them: the
// routine whose code holds each, which addr2line (-a -i) lists after any
// routines inlined at that place, with their source places between.
std::vector<std::string> routines(const std::string& program, const e2e::Report& report)
{
    std::ostringstream command;
    command << VECDOUBLE_ADDR2LINE << " -a -i -f -C -e " << program << std::hex << " 0x"
            << report.location;
    for (const auto location : report.chain)
        command << " 0x" << location;
    std::vector<std::string> names;
    if (FILE* pipe = ::popen(command.str().c_str(), "r")) {
        char line[512];
        int afterAddress = 0;
        while (std::fgets(line, sizeof line, pipe) != nullptr) {
            if (std::string_view(line).starts_with("0x")) {
                names.emplace_back();
                afterAddress = 0;
            } else if (afterAddress++ % 2 == 0 && !names.empty()) {
                names.back() = line;
            }
        }
        ::pclose(pipe);
    }
    return names;
}

// The routines that a report names, from the failing one out to the start-up.
struct Located {
    const char* name;
    const char* program;
    e2e::Setup setup;
    // The faulting routine, then the routine each record's call returns to.
    std::vector<const char*> routines;
};

void PrintTo(const Located& l, std::ostream* out)
{
    *out << l.name;
}

// clang-format off
const Located locatedReports[] = {
    {"text_missing_input", VECDOUBLE_TEXT, {.input = e2e::Entry::Missing},
     {"readStep", "driver", "startProgram"}},
    {"text_output_refused", VECDOUBLE_TEXT, {.output = e2e::Entry::Directory},
     {"writeStep", "driver", "startProgram"}},
    {"probe_null_write", VECDOUBLE_FAULT_PROBE, {.arguments = {"null-write"}},
     {"failingStep", "probeDriver", "startProgram"}},
    // A routine the step calls is named where it faults, then the step's chain.
    {"probe_leaf_null_write", VECDOUBLE_FAULT_PROBE, {.arguments = {"leaf-null-write"}},
     {"writeThroughNull", "probeDriver", "startProgram"}},
    {"probe_leaf_frame_null_write", VECDOUBLE_FAULT_PROBE, {.arguments = {"leaf-frame-null-write"}},
     {"writeThroughNullFromAFrame", "probeDriver", "startProgram"}},
    {"probe_illegal", VECDOUBLE_FAULT_PROBE, {.arguments = {"illegal"}},
     {"failingStep", "probeDriver", "startProgram"}},
    {"probe_breakpoint", VECDOUBLE_FAULT_PROBE, {.arguments = {"breakpoint"}},
     {"failingStep", "probeDriver", "startProgram"}},
    {"probe_divide", VECDOUBLE_FAULT_PROBE, {.arguments = {"divide"}},
     {"failingStep", "probeDriver", "startProgram"}},
};
// clang-format on

class ReportLocations : public testing::TestWithParam<Located> {};

TEST_P(ReportLocations, NameTheRoutinesThatRanTheFailingCall)
{
    const Located& l = GetParam();
    if (!e2e::isInstalled(VECDOUBLE_ADDR2LINE))
        GTEST_SKIP() << VECDOUBLE_ADDR2LINE << " is not installed";
    const auto outcome = e2e::run(l.program, l.setup);
    const auto at = outcome.console.find("Runtime error");
    ASSERT_NE(at, std::string::npos) << e2e::visible(outcome.console);
    const auto report = e2e::parseReport(outcome.console.substr(at));
    ASSERT_TRUE(report) << e2e::visible(outcome.console);
    const auto names = routines(l.program, *report);
    const std::vector<const char*>& expected = l.routines;
    ASSERT_EQ(names.size(), expected.size()) << e2e::visible(outcome.console);
    // The Windows tools show the names as the linker has them, unmangled or not.
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_THAT(names[i], HasSubstr(expected[i])) << "line " << i;
}

// The reports of the failures that fault on this processor.
std::vector<Located> locatedHere()
{
    std::vector<Located> kept;
    for (const auto& l : locatedReports) {
        if (l.setup.arguments.empty() || numberHere(l.setup.arguments[0], 1) != noFault)
            kept.push_back(l);
    }
    return kept;
}

INSTANTIATE_TEST_SUITE_P(Reports, ReportLocations, testing::ValuesIn(locatedHere()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every statement has a check of its own: the report of each failing
// statement of a step names a place of its own in that step, after the same
// call of the step.
#if !defined(VECDOUBLE_WINDOWS_PROGRAMS)
TEST(ReportLocations, EachStatementOfAStepHasACheckOfItsOwn)
{
    struct Statement {
        const char* name;
        e2e::Setup setup;
    };
    const Statement readStatements[] = {
        {"open", {.input = e2e::Entry::Missing}},
        {"read", {.inputBytes = "x 2 3 4 5"}},
        {"echo", {.fault = {.call = "write", .occurrence = 3}}},
    };
    std::vector<std::uint32_t> locations;
    std::vector<std::uint32_t> callers;
    for (const auto& statement : readStatements) {
        const auto outcome = e2e::run(VECDOUBLE_TEXT, statement.setup);
        const auto at = outcome.console.find("Runtime error");
        ASSERT_NE(at, std::string::npos) << statement.name;
        const auto report = e2e::parseReport(outcome.console.substr(at));
        ASSERT_TRUE(report) << statement.name;
        ASSERT_EQ(report->chain.size(), 2U) << statement.name;
        locations.push_back(report->location);
        callers.push_back(report->chain[0]);
    }
    for (std::size_t i = 0; i < locations.size(); ++i)
        for (std::size_t j = i + 1; j < locations.size(); ++j)
            EXPECT_NE(locations[i], locations[j])
                << readStatements[i].name << " and " << readStatements[j].name;
    EXPECT_THAT(callers, testing::Each(callers.front()));
}
#endif

}  // namespace
