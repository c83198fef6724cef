#include "input_file_buffer.h"
#include "read_slot.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

using Slots = std::array<std::int32_t, 5>;

constexpr std::size_t bufferSize = InputFileBuffer::bufferSize;

struct Case {
    const char* name;
    std::string content;
    Slots slots;
    bool endReached;
};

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
};
// clang-format on

class InputFileBufferReading : public testing::TestWithParam<Case> {};

TEST_P(InputFileBufferReading, ReadsFiveNumbersAcrossFills)
{
    const Case& c = GetParam();
    const std::string name =
        (fs::temp_directory_path() / ("vecdouble-input-" + std::to_string(std::random_device()())))
            .string();
    std::ofstream(name, std::ios::binary) << c.content;

    Slots slots{};
    bool endReached = false;
    {
        InputFileBuffer file;
        ASSERT_TRUE(file.open(name.c_str()));
        std::istream input(&file);
        prepareInput(input);
        for (auto& slot : slots)
            readSlot(input, &file, slot);
        endReached = input.eof();
    }
    // Closed first: Windows removes no file that is open.
    fs::remove(name);

    EXPECT_EQ(slots, c.slots);
    EXPECT_EQ(endReached, c.endReached);
}

INSTANTIATE_TEST_SUITE_P(Cases, InputFileBufferReading, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
