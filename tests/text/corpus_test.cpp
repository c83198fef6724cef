// Each input of the fuzz corpus, read as readStep reads it, against the
// model of the syntax: the comparison the fuzzer makes, once per test run.

#include "../fuzz/text_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

TEST(TextCorpus, ReadsAsTheModelOfItsSyntax)
{
    std::size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VECDOUBLE_CORPUS "/text")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(checkTextReading(bytes), std::nullopt) << entry.path().filename();
        ++inputs;
    }
    EXPECT_GT(inputs, 0U);
}

}  // namespace
