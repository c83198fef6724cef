// The handle's failed opens on Windows, with a file held by another opener
// through share mode 0.

#include "text_handle_fixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The numbers tell apart what is missing from a path: 2 when only the file is, 3 when its
// directory is.
TEST_F(TextHandleTest, OpensFailWithTheReferenceNumbers)
{
    writeFile("held.txt", "1");
    writeFile("plain.txt", "1");
    fs::create_directory(path("folder"));
    // No other open of the file succeeds while this handle lives, so it is closed only after
    // expectRefused has tried both operations on held.txt.
    const HANDLE holder = ::CreateFileA(path("held.txt").c_str(), GENERIC_READ, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileA reports failure with INVALID_HANDLE_VALUE, which is not null.
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    // clang-format off
    const RefusedOpen opens[] = {
        {path("missing.txt"), openRead, 2},
        {path("missing") + "\\input.txt", openRead, 3},
        {path("folder"), openRead, 5},
        {path("held.txt"), openRead, 5},
        {path("folder"), createWrite, 5},
        {path("held.txt"), createWrite, 5},
        {path("missing") + "\\output.txt", createWrite, 3},
    };
    // clang-format on
    expectRefused(opens);
    ::CloseHandle(holder);
    EXPECT_EQ(fs::file_size(path("held.txt")), 1U) << "a refused create cuts nothing";
}

}  // namespace
