#include "text_handle.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A handle open for writing on a descriptor, as the start-up binds the console.
TextHandle writingHandle(int descriptor, bool lineEndWritesOut)
{
    TextHandle text;
    bindName(text, "");
    text.mode = HandleMode::writing;
    text.file = descriptor;
    text.lineEndWritesOut = lineEndWritesOut;
    return text;
}

class TextHandleTest : public testing::Test {
protected:
    void SetUp() override
    {
        ioResult = 0;
        ::signal(SIGPIPE, SIG_IGN);
        ASSERT_EQ(::pipe2(pipeEnds, O_NONBLOCK), 0);
        char pattern[] = "/tmp/vecdouble-handle-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        directory = pattern;
    }
    void TearDown() override
    {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        fs::remove_all(directory);
        ioResult = 0;
    }

    // What has reached the pipe so far.
    std::string piped()
    {
        char bytes[1024];
        const ssize_t count = ::read(pipeEnds[0], bytes, sizeof bytes);
        return count > 0 ? std::string(bytes, static_cast<std::size_t>(count)) : std::string();
    }

    std::string path(const char* name) const { return (directory / name).string(); }

    void writeFile(const char* name, const std::string& bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    int pipeEnds[2] = {-1, -1};
    fs::path directory;
};

TEST_F(TextHandleTest, ALineReachesThePlatformWholeAtItsLineEnd)
{
    TextHandle text = writingHandle(pipeEnds[1], true);
    writeString(text, "value ");
    writeInteger(text, -7);
    EXPECT_EQ(piped(), "");
    writeLineEnd(text);
    EXPECT_EQ(piped(), "value -7\r\n");
    EXPECT_EQ(text.position, 0);
    EXPECT_EQ(ioResult, 0);
}

TEST_F(TextHandleTest, DecimalTexts)
{
    TextHandle text = writingHandle(pipeEnds[1], true);
    for (const std::int32_t value : {0, -7, 2147483647, -2147483647 - 1, 10, -10}) {
        writeInteger(text, value);
        writeString(text, "|");
    }
    writeLineEnd(text);
    EXPECT_EQ(piped(), "0|-7|2147483647|-2147483648|10|-10|\r\n");
}

TEST_F(TextHandleTest, AFullBufferIsWrittenOutOnlyWhenMoreBytesCome)
{
    TextHandle text = writingHandle(pipeEnds[1], false);
    writeString(text, std::string(textBufferSize, 'a'));
    EXPECT_EQ(piped(), "");
    writeLineEnd(text);
    EXPECT_EQ(piped(), std::string(textBufferSize, 'a'));
    EXPECT_EQ(std::string(text.buffer, text.position), "\r\n");
    EXPECT_EQ(ioResult, 0);
}

TEST_F(TextHandleTest, FailedWriteOutsGive101)
{
    const int full = ::open("/dev/full", O_WRONLY);
    TextHandle toFullDevice = writingHandle(full, true);
    writeString(toFullDevice, "x");
    writeLineEnd(toFullDevice);
    EXPECT_EQ(ioResult, 101) << "the platform's disk-full code gives way to 101";
    EXPECT_EQ(toFullDevice.position, 0);

    ioResult = 0;
    TextHandle fullBuffer = writingHandle(full, false);
    writeString(fullBuffer, std::string(300, 'x'));
    EXPECT_EQ(ioResult, 101);
    ::close(full);

    ioResult = 0;
    ::close(pipeEnds[0]);
    pipeEnds[0] = ::open("/dev/null", O_RDONLY);
    TextHandle readerGone = writingHandle(pipeEnds[1], true);
    writeLineEnd(readerGone);
    EXPECT_EQ(ioResult, 101);
}

TEST_F(TextHandleTest, ShortWriteOutGives101)
{
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 4;
    const int file = ::open(path("short").c_str(), O_WRONLY | O_CREAT, 0644);
    TextHandle text = writingHandle(file, true);
    writeString(text, "123456");
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    writeLineEnd(text);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    ::close(file);
    EXPECT_EQ(ioResult, 101);
    EXPECT_EQ(fs::file_size(path("short")), 4U);
}

TEST_F(TextHandleTest, WhilePendingNothingHappens)
{
    writeFile("input.txt", "1 2 3");
    TextHandle console = writingHandle(pipeEnds[1], true);
    writeString(console, "waiting");
    const std::string inputName = path("input.txt");
    const std::string createdName = path("created.txt");
    TextHandle input;
    bindName(input, inputName.c_str());
    openRead(input);
    ASSERT_EQ(ioResult, 0);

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
    EXPECT_EQ(piped(), "");
    EXPECT_EQ(std::string(console.buffer, console.position), "waiting");
    EXPECT_EQ(console.mode, HandleMode::writing);
    EXPECT_EQ(input.mode, HandleMode::reading);
    EXPECT_EQ(input.end, 0) << "no byte was read";
    EXPECT_EQ(created.mode, HandleMode::closed);
    EXPECT_FALSE(fs::exists(path("created.txt")));

    TextHandle bound;
    bindName(bound, "name.txt");
    EXPECT_STREQ(bound.name, "name.txt");
}

TEST_F(TextHandleTest, TheHandlesOwnContract)
{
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
        ioResult = 0;
        TextHandle text;
        bindName(text, "unused.txt");
        text.mode = misuse.mode;
        text.file = pipeEnds[1];
        misuse.operation(text);
        EXPECT_EQ(ioResult, misuse.number) << misuse.what;
    }

    for (const auto operation : {openRead, createWrite}) {
        ioResult = 0;
        TextHandle unbound;
        operation(unbound);
        EXPECT_EQ(ioResult, 102);
    }
}

TEST_F(TextHandleTest, ReadingTakesTokensAcrossFills)
{
    writeFile("input.txt", std::string(250, ' ') + "-$1F\t%101\r\n" + std::string(255, '7') + "1");
    const std::string name = path("input.txt");
    TextHandle input;
    bindName(input, name.c_str());
    openRead(input);
    EXPECT_EQ(readInteger(input), -31);
    EXPECT_EQ(readInteger(input), 5);
    EXPECT_EQ(readInteger(input), 0);
    EXPECT_EQ(ioResult, 106) << "255 sevens are beyond the range";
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
    EXPECT_EQ(fs::file_size(path("output.txt")), 0U);
    writeInteger(output, 10);
    writeLineEnd(output);
    EXPECT_EQ(fs::file_size(path("output.txt")), 0U) << "a line end does not write out a file";
    closeText(output);
    EXPECT_EQ(ioResult, 0);
    EXPECT_EQ(fs::file_size(path("output.txt")), 4U);
}

TEST_F(TextHandleTest, OpensFailWithTheReferenceNumbers)
{
    writeFile("held.txt", "1");
    writeFile("plain.txt", "1");
    fs::create_directory(path("folder"));
    const int holder = ::open(path("held.txt").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    struct Open {
        std::string name;
        void (*operation)(TextHandle&);
        std::uint16_t number;
    };
    // clang-format off
    const Open opens[] = {
        {path("missing.txt"), openRead, 2},
        {path("plain.txt") + "/input.txt", openRead, 3},
        {path("folder"), openRead, 5},
        {path("held.txt"), openRead, 5},
        {path("folder"), createWrite, 5},
        {path("held.txt"), createWrite, 5},
        {path("plain.txt") + "/output.txt", createWrite, 3},
    };
    // clang-format on
    for (const auto& open : opens) {
        ioResult = 0;
        TextHandle text;
        bindName(text, open.name.c_str());
        open.operation(text);
        EXPECT_EQ(ioResult, open.number) << open.name;
        EXPECT_EQ(text.mode, HandleMode::closed) << open.name;
    }
    ::close(holder);
    EXPECT_EQ(fs::file_size(path("held.txt")), 1U) << "a refused create cuts nothing";
}

TEST_F(TextHandleTest, TooManyOpenFilesGives4)
{
    writeFile("input.txt", "1");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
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
