#include "output_file_buffer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

class OutputFileBufferTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vecdouble-buffer-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        directory = pattern;
        path = (directory / "output.txt").string();
    }
    void TearDown() override { fs::remove_all(directory); }

    std::string contents() const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path directory;
    std::string path;
};

TEST_F(OutputFileBufferTest, NothingReachesTheFileBeforeTheClose)
{
    std::ofstream(path) << "older and longer content\n";
    OutputFileBuffer file;
    ASSERT_TRUE(file.open(path.c_str()));
    std::ostream output(&file);
    output << -2147483647 - 1 << "\n" << 0 << "\n";
    EXPECT_EQ(fs::file_size(path), 0U);
    EXPECT_TRUE(file.close());
    EXPECT_EQ(contents(), "-2147483648\n0\n");
}

TEST_F(OutputFileBufferTest, AFullBufferIsWrittenOutBeforeMoreIsTaken)
{
    OutputFileBuffer file;
    ASSERT_TRUE(file.open(path.c_str()));
    std::ostream output(&file);
    const std::string block(OutputFileBuffer::bufferSize, 'x');
    output << block;
    EXPECT_EQ(fs::file_size(path), 0U);
    output << "y";
    EXPECT_EQ(fs::file_size(path), OutputFileBuffer::bufferSize);
    EXPECT_TRUE(file.close());
    EXPECT_EQ(contents(), block + "y");
}

TEST_F(OutputFileBufferTest, DestructionWritesOutAndCloses)
{
    {
        OutputFileBuffer file;
        ASSERT_TRUE(file.open(path.c_str()));
        std::ostream(&file) << 42 << "\n";
    }
    EXPECT_EQ(contents(), "42\n");
}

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
