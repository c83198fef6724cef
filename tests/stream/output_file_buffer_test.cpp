/*
 * Checks when bytes written through a std::ostream reach the file: at the close, at destruction,
 * or when a full buffer has to make room. File sizes are taken while the buffer is still open,
 * contents after it is closed.
 */
#include "output_file_buffer.h"
#include "output_file_buffer_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

// What the file holds for a line feed written in text mode.
#if defined(_WIN32)
constexpr const char* lineEnd = "\r\n";
#else
constexpr const char* lineEnd = "\n";
#endif

TEST_F(OutputFileBufferTest, NothingReachesTheFileBeforeTheClose)
{
    // The older content shows that the open empties the file, whose size is 0 before the close.
    std::ofstream(path) << "older and longer content\n";
    OutputFileBuffer file;
    ASSERT_TRUE(file.open(path.c_str()));
    std::ostream output(&file);
    output << -2147483647 - 1 << "\n" << 0 << "\n";
    EXPECT_EQ(fs::file_size(path), 0U);
    EXPECT_TRUE(file.close());
    EXPECT_EQ(contents(), std::string("-2147483648") + lineEnd + "0" + lineEnd);
}

TEST_F(OutputFileBufferTest, AFullBufferIsWrittenOutBeforeMoreIsTaken)
{
    OutputFileBuffer file;
    ASSERT_TRUE(file.open(path.c_str()));
    std::ostream output(&file);
    const std::string block(OutputFileBuffer::bufferSize, 'x');
    // Exactly bufferSize bytes fit without a write-out; one byte more forces out the block, and y
    // waits for the close.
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
    EXPECT_EQ(contents(), std::string("42") + lineEnd);
}

}  // namespace
