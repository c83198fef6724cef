/*
 * Checks that five 32-bit numbers come out of an InputFileBuffer the same wherever the end of a
 * buffer cuts the input. Content is written to a temporary file, read back through an istream on
 * the buffer, and compared either with a table of expected slots or with a string stream's reading
 * of the same bytes. Both readings call useInputSyntax first, so the two differ only in the stream
 * buffer beneath. Blanks counted from bufferSize put the chosen byte at the end of the first
 * buffer.
 */
#include "input_file_buffer.h"
#include "wrapping_num_get.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using Slots = std::array<std::int32_t, 5>;

constexpr std::size_t bufferSize = InputFileBuffer::bufferSize;

struct Case {
    const char* name;
    std::string content;
    Slots slots;
    // Whether eof is set after the fifth read: true when blanks run out before a number, false
    // when the last digit is also the last byte.
    bool endReached;
};

// GoogleTest finds this by argument lookup and prints the name in place of content thousands of
// blanks long.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// clang-format off
const Case cases[] = {
    {"BlanksAcrossBufferEnds", std::string(3 * bufferSize + 5, ' ') + "1 2 3 4 5", {1, 2, 3, 4, 5}, false},
    {"EveryWhitespaceAmongBlanks",
     std::string(20, ' ') + "\t" + std::string(13, ' ') + "\v\f\r\n" + std::string(bufferSize, ' ') +
         "-\n 7 8\t9\r\n10 11",
     {-7, 8, 9, 10, 11}, false},
    {"NumberAcrossBufferEnd", std::string(bufferSize - 2, ' ') + "12345 2 3 4 5", {12345, 2, 3, 4, 5}, false},
    {"OnlyBlanks", std::string(bufferSize + 9, ' '), {0, 0, 0, 0, 0}, true},
    {"LetterAfterBlanks", std::string(bufferSize + 3, ' ') + "x 1", {0, 0, 0, 0, 0}, false},
    {"WrapPointsWithBlanksAfterTheSign",
     "2147483648 -\t 2147483648 4294967297 - 18446744073709551617 -\n4294967295",
     {INT32_MIN, INT32_MIN, 1, -1, 1}, false},
    {"WrapNeighbours", "2147483647 -2147483649 4294967295 18446744073709551615 +18446744073709551616",
     {INT32_MAX, INT32_MAX, -1, -1, 0}, false},
    {"DigitsAcrossBufferEnd", std::string(bufferSize - 20, ' ') + std::string(40, '9') + " 2 3 4 5",
     {-1, 2, 3, 4, 5}, false},
    {"BlanksAfterTheSignAcrossBufferEnd", std::string(bufferSize - 3, ' ') + "-" + std::string(bufferSize, '\t') + "7 2 3 4 5",
     {-7, 2, 3, 4, 5}, false},
};
// clang-format on

struct FiveRead {
    // Zeroed because a failed stream leaves the later slots untouched: after "x" the expected
    // slots are still all 0.
    Slots slots{};
    bool endReached = false;
};

// The five slots as readStep reads them through a file buffer.
FiveRead readFromFile(const std::string& content)
{
    const std::string name =
        (fs::temp_directory_path() / ("vecdouble-input-" + std::to_string(std::random_device()())))
            .string();
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the open below. Binary mode keeps line ends from being widened, which would shift the cut.
    std::ofstream(name, std::ios::binary) << content;
    FiveRead read;
    {
        InputFileBuffer file;
        EXPECT_TRUE(file.open(name.c_str()));
        std::istream input(&file);
        useInputSyntax(input);
        for (auto& slot : read.slots)
            input >> slot;
        read.endReached = input.eof();
    }
    // Closed first: Windows removes no file that is open.
    fs::remove(name);
    return read;
}

// The same through the facet alone, byte by byte.
FiveRead readFromBytes(const std::string& content)
{
    std::istringstream input(content);
    useInputSyntax(input);
    FiveRead read;
    for (auto& slot : read.slots)
        input >> slot;
    read.endReached = input.eof();
    return read;
}

class InputFileBufferReading : public testing::TestWithParam<Case> {};

TEST_P(InputFileBufferReading, ReadsFiveNumbersAcrossFills)
{
    const Case& c = GetParam();
    const FiveRead read = readFromFile(c.content);
    EXPECT_EQ(read.slots, c.slots);
    EXPECT_EQ(read.endReached, c.endReached);
}

INSTANTIATE_TEST_SUITE_P(Cases, InputFileBufferReading, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The file buffer's runs of blanks and digits against the facet's byte by byte
// reading of the same bytes, with each number's sign, blanks and digits cut
// at every place by the end of the buffer.
TEST(InputFileBufferRuns, ReadAsByteByByteAtEveryBufferEnd)
{
    const std::string numbers = "-\t\n 18446744073709551615 +  4294967296 -2147483649 "
                                "12345678901234567890123 -\r\n\v\f2147483648";
    // The cut is how many bytes of the numbers fit in the first buffer: 0 starts them in the next
    // one, 1 parts the first minus from its tab. bufferSize must be at least numbers.size(), or
    // the subtraction wraps.
    for (std::size_t cut = 0; cut <= numbers.size(); ++cut) {
        const std::string content = std::string(bufferSize - cut, ' ') + numbers;
        const FiveRead expected = readFromBytes(content);
        const FiveRead read = readFromFile(content);
        ASSERT_EQ(read.slots, expected.slots) << "cut " << cut;
        ASSERT_EQ(read.endReached, expected.endReached) << "cut " << cut;
    }
}

}  // namespace
