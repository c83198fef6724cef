// The report's locations, named as a developer finds them with addr2line.

#include "harness.h"
#include "processor_faults.h"
#include "report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using e2e::noFault;
using e2e::numberHere;
using testing::HasSubstr;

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
        {"echo", {.failedCall = {.call = "write", .occurrence = 3}}},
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
