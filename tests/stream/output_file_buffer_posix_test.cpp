// The output buffer's failures that only this platform's devices and
// limits can produce.

#include "output_file_buffer.h"
#include "output_file_buffer_fixture.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST_F(OutputFileBufferTest, RefusedOpenAndFailedCloseAreReported)
{
    OutputFileBuffer refused;
    EXPECT_FALSE(refused.open((directory / "missing" / "output.txt").c_str()));
    EXPECT_FALSE(refused.close());

    OutputFileBuffer full;
    ASSERT_TRUE(full.open("/dev/full"));
    std::ostream output(&full);
    output << 1 << "\n";
    EXPECT_TRUE(output.good()) << "the bytes are only buffered";
    EXPECT_FALSE(full.close());
}

// A file size limit makes the write-out partial, then fail: what the platform
// accepted stays in the file.
TEST_F(OutputFileBufferTest, PartialWriteOutKeepsWhatWasAccepted)
{
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 5;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);

    OutputFileBuffer file;
    const bool opened = file.open(path.c_str());
    std::ostream(&file) << "0123456789";
    const bool closed = file.close();

    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    ASSERT_TRUE(opened);
    EXPECT_FALSE(closed);
    EXPECT_EQ(contents(), "01234");
}

}  // namespace
