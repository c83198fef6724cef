/*
 * Drives text handles against a pipe in place of the console and against files in a fresh
 * directory. Written bytes gather in the handle's buffer and reach the platform at a line end if
 * lineEndWritesOut is set, when more bytes come than the buffer can hold, or at closeText. Errors
 * are left in the shared ioResult; while it is not 0, reads, writes, opens and closes do nothing,
 * so the tests clear it before they go on. The last test checks how platform error codes become
 * such numbers.
 */
#include "text_handle.h"

#include <gtest/gtest.h>

#include "test_pipe.h"
#include "text_handle_fixture.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST_F(TextHandleTest, ALineReachesThePlatformWholeAtItsLineEnd)
{
    TextHandle text = writingHandle(pipe.writingEnd(), true);
    writeString(text, "value ");
    writeInteger(text, -7);
    EXPECT_EQ(pipe.taken(), "");
    writeLineEnd(text);
    EXPECT_EQ(pipe.taken(), "value -7\r\n");
    EXPECT_EQ(text.position, 0);
    EXPECT_EQ(ioResult, 0);
}

TEST_F(TextHandleTest, DecimalTexts)
{
    TextHandle text = writingHandle(pipe.writingEnd(), true);
    // The magnitude of -2147483647 - 1 does not fit a signed 32-bit integer, so negating it as one
    // would overflow.
    for (const std::int32_t value : {0, -7, 2147483647, -2147483647 - 1, 10, -10}) {
        writeInteger(text, value);
        writeString(text, "|");
    }
    writeLineEnd(text);
    EXPECT_EQ(pipe.taken(), "0|-7|2147483647|-2147483648|10|-10|\r\n");
}

TEST_F(TextHandleTest, AFullBufferIsWrittenOutOnlyWhenMoreBytesCome)
{
    TextHandle text = writingHandle(pipe.writingEnd(), false);
    // A string of exactly the buffer's size stays buffered. The line end then forces it out and is
    // left as the only content, since lineEndWritesOut is false.
    writeString(text, std::string(textBufferSize, 'a'));
    EXPECT_EQ(pipe.taken(), "");
    writeLineEnd(text);
    EXPECT_EQ(pipe.taken(), std::string(textBufferSize, 'a'));
    EXPECT_EQ(std::string(text.buffer, text.position), "\r\n");
    EXPECT_EQ(ioResult, 0);
}

TEST_F(TextHandleTest, AWriteNobodyReadsGives101)
{
    // On POSIX the TestPipe constructor has SIGPIPE ignored, so the write comes back with an error
    // code instead of ending the process.
    pipe.closeReader();
    TextHandle readerGone = writingHandle(pipe.writingEnd(), true);
    writeString(readerGone, "x");
    writeLineEnd(readerGone);
    EXPECT_EQ(ioResult, 101) << "the platform's broken-pipe code gives way to 101";
    EXPECT_EQ(readerGone.position, 0);
}

TEST_F(TextHandleTest, WhilePendingNothingHappens)
{
    writeFile("input.txt", "1 2 3");
    TextHandle console = writingHandle(pipe.writingEnd(), true);
    writeString(console, "waiting");
    const std::string inputName = path("input.txt");
    const std::string createdName = path("created.txt");
    TextHandle input;
    bindName(input, inputName.c_str());
    openRead(input);
    ASSERT_EQ(ioResult, 0);

    // From here to the checks, each call must leave ioResult, the buffers, the modes and the
    // directory as they are.
    ioResult = 150;
    writeString(console, "more");
    writeInteger(console, 5);
    writeLineEnd(console);
    EXPECT_EQ(readInteger(input), 0);
    closeText(input);
    closeText(console);
    TextHandle created;
    bindName(created, createdName.c_str());
    createWrite(created);

    EXPECT_EQ(ioResult, 150);
    EXPECT_EQ(pipe.taken(), "");
    EXPECT_EQ(std::string(console.buffer, console.position), "waiting");
    EXPECT_EQ(console.mode, HandleMode::writing);
    EXPECT_EQ(input.mode, HandleMode::reading);
    EXPECT_EQ(input.end, 0) << "no byte was read";
    EXPECT_EQ(created.mode, HandleMode::closed);
    EXPECT_FALSE(fs::exists(path("created.txt")));

    // Binding a name is the exception: it works although 150 is still pending.
    TextHandle bound;
    bindName(bound, "name.txt");
    EXPECT_STREQ(bound.name, "name.txt");
    // Closed here: Windows removes no file that is open.
    osClose(input.file);
}

TEST_F(TextHandleTest, TheHandlesOwnContract)
{
    // A call that the handle's mode does not allow: 103 on a closed handle, 104 for a read from a
    // writing one, 105 for a write to a reading one.
    struct Misuse {
        const char* what;
        void (*operation)(TextHandle&);
        HandleMode mode;
        std::uint16_t number;
    };
    // clang-format off
    const Misuse misuses[] = {
        {"write to a closed handle", [](TextHandle& t) { writeString(t, "x"); },
         HandleMode::closed, 103},
        {"line end on a closed handle", [](TextHandle& t) { writeLineEnd(t); },
         HandleMode::closed, 103},
        {"read from a closed handle", [](TextHandle& t) { readInteger(t); },
         HandleMode::closed, 103},
        {"close a closed handle", [](TextHandle& t) { closeText(t); }, HandleMode::closed, 103},
        {"read from a writing handle", [](TextHandle& t) { readInteger(t); },
         HandleMode::writing, 104},
        {"write to a reading handle", [](TextHandle& t) { writeInteger(t, 1); },
         HandleMode::reading, 105},
        {"line end on a reading handle", [](TextHandle& t) { writeLineEnd(t); },
         HandleMode::reading, 105},
    };
    // clang-format on
    for (const auto& misuse : misuses) {
        // Cleared for each row, because the number left by the row before would turn this
        // operation into nothing.
        ioResult = 0;
        TextHandle text;
        bindName(text, "unused.txt");
        text.mode = misuse.mode;
        text.file = pipe.writingEnd();
        misuse.operation(text);
        EXPECT_EQ(ioResult, misuse.number) << misuse.what;
    }

    for (const auto operation : {openRead, createWrite}) {
        ioResult = 0;
        // With no bindName before it, the open has no name to use.
        TextHandle unbound;
        operation(unbound);
        EXPECT_EQ(ioResult, 102);
    }
}

TEST_F(TextHandleTest, ReadingTakesTokensAcrossFills)
{
    // After 250 spaces come a hexadecimal token, -$1F or -(16 + 15) = -31, a binary one, %101 or 4
    // + 1 = 5, and 256 digits in a row. A token ends after 255 bytes at the latest, so those
    // digits are read as two.
    writeFile("input.txt", std::string(250, ' ') + "-$1F\t%101\r\n" + std::string(255, '7') + "1");
    const std::string name = path("input.txt");
    TextHandle input;
    bindName(input, name.c_str());
    openRead(input);
    EXPECT_EQ(readInteger(input), -31);
    EXPECT_EQ(readInteger(input), 5);
    EXPECT_EQ(readInteger(input), 0);
    EXPECT_EQ(ioResult, 106) << "255 sevens are beyond the range";
    // Reading goes on behind a refused token, but only once the error is cleared.
    ioResult = 0;
    EXPECT_EQ(readInteger(input), 1) << "the 256th byte begins the next token";
    EXPECT_EQ(readInteger(input), 0);
    EXPECT_EQ(ioResult, 106) << "the end of the file is no number";
    ioResult = 0;
    closeText(input);
    EXPECT_EQ(ioResult, 0);
    EXPECT_EQ(input.mode, HandleMode::closed);
}

TEST_F(TextHandleTest, CreateEmptiesTheFileAndCloseWritesIt)
{
    writeFile("output.txt", "older and longer content\r\n");
    const std::string name = path("output.txt");
    TextHandle output;
    bindName(output, name.c_str());
    createWrite(output);
    ASSERT_EQ(ioResult, 0);
    // The size is 0 before anything is written, so it is the open that cuts the older content.
    EXPECT_EQ(fs::file_size(path("output.txt")), 0U);
    writeInteger(output, 10);
    writeLineEnd(output);
    EXPECT_EQ(fs::file_size(path("output.txt")), 0U) << "a line end does not write out a file";
    closeText(output);
    EXPECT_EQ(ioResult, 0);
    // The 4 bytes are the digits 1 and 0, a carriage return and a line feed.
    EXPECT_EQ(fs::file_size(path("output.txt")), 4U);
}

// In this table 19, 21 and 31 go up by 131, so 21 gives 152, and 32 becomes 5. The other codes
// keep their low 16 bits, so 0x12345 gives 0x2345.
TEST(MapOsError, FollowsTheTable)
{
    // clang-format off
    const std::pair<std::uint32_t, std::uint16_t> codes[] = {
        {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {18, 18}, {19, 150}, {21, 152}, {31, 162},
        {32, 5}, {33, 33}, {112, 112}, {1117, 1117}, {0x12345, 0x2345},
    };
    // clang-format on
    for (const auto& [code, number] : codes)
        EXPECT_EQ(mapOsError(code), number) << "code " << code;
}

}  // namespace
