// The handle's failures that only this platform's devices and limits can
// produce: a full device, a file size limit, a lock, the open files limit.

#include "../file_size_limit.h"
#include "text_handle_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A device that is always full fails both ways out of the buffer: the write-out at a line end and
// the one forced by a long string.
TEST_F(TextHandleTest, FailedWriteOutsGive101)
{
    const int full = ::open("/dev/full", O_WRONLY);
    TextHandle toFullDevice = writingHandle(full, true);
    writeString(toFullDevice, "x");
    writeLineEnd(toFullDevice);
    EXPECT_EQ(ioResult, 101) << "the platform's disk-full code gives way to 101";
    // A failed write-out still drops the buffered bytes.
    EXPECT_EQ(toFullDevice.position, 0);

    // While an error is pending, writes do nothing, and the 101 checked below would be the one
    // left from above.
    ioResult = 0;
    TextHandle fullBuffer = writingHandle(full, false);
    // The string is longer than the buffer, so it forces a write-out without a line end.
    writeString(fullBuffer, std::string(300, 'x'));
    EXPECT_EQ(ioResult, 101);
    ::close(full);
}

TEST_F(TextHandleTest, ShortWriteOutGives101)
{
    const int file = ::open(path("short").c_str(), O_WRONLY | O_CREAT, 0644);
    TextHandle text = writingHandle(file, true);
    writeString(text, "123456");
    {
        // Six characters and the two bytes of the line end make 8 to write out, of which the limit
        // lets 4 through.
        const FileSizeLimit limit(4);
        ASSERT_TRUE(limit);
        writeLineEnd(text);
    }
    ::close(file);
    EXPECT_EQ(ioResult, 101);
    EXPECT_EQ(fs::file_size(path("short")), 4U);
}

TEST_F(TextHandleTest, OpensFailWithTheReferenceNumbers)
{
    writeFile("held.txt", "1");
    writeFile("plain.txt", "1");
    fs::create_directory(path("folder"));
    // A flock lock belongs to one open of the file, so it conflicts with another open even within
    // the same process.
    const int holder = ::open(path("held.txt").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    // clang-format off
    const RefusedOpen opens[] = {
        {path("missing.txt"), openRead, 2},
        {path("plain.txt") + "/input.txt", openRead, 3},
        {path("folder"), openRead, 5},
        {path("held.txt"), openRead, 5},
        {path("folder"), createWrite, 5},
        {path("held.txt"), createWrite, 5},
        {path("plain.txt") + "/output.txt", createWrite, 3},
    };
    // clang-format on
    expectRefused(opens);
    ::close(holder);
    EXPECT_EQ(fs::file_size(path("held.txt")), 1U) << "a refused create cuts nothing";
}

TEST_F(TextHandleTest, TooManyOpenFilesGives4)
{
    writeFile("input.txt", "1");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // The platform gives out the lowest free descriptor. If that is 5, then 0 to 4 are in use, and
    // a limit of 5 allows only those, so the next open fails.
    int highest = ::open("/dev/null", O_RDONLY);
    rlimit limited = saved;
    limited.rlim_cur = static_cast<rlim_t>(highest);
    ::close(highest);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limited), 0);
    const std::string name = path("input.txt");
    TextHandle text;
    bindName(text, name.c_str());
    openRead(text);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(ioResult, 4);
}

}  // namespace
