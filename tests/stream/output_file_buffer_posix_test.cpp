// The output buffer's failures that only this platform's devices and
// limits can produce.

#include "../file_size_limit.h"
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
    bool opened = false;
    bool closed = false;
    {
        const FileSizeLimit limit(5);
        ASSERT_TRUE(limit);
        OutputFileBuffer file;
        opened = file.open(path.c_str());
        std::ostream(&file) << "0123456789";
        closed = file.close();
    }
    ASSERT_TRUE(opened);
    EXPECT_FALSE(closed);
    EXPECT_EQ(contents(), "01234");
}

}  // namespace
