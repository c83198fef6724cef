// The Windows system error code that each errno of a failed call gives.

#include "harness.h"
#include "processor_faults.h"
#include "report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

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
        .failedCall = {.call = call, .outcome = std::string("error=") + e.errnoName}};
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

}  // namespace
