// Each input of the fuzz corpus, read as readStep reads it, against the
// model of the syntax: the comparison the fuzzer makes, once per test run.

#include "../corpus_inputs.h"
#include "../fuzz/text_check.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCorpus, ReadsAsTheModelOfItsSyntax)
{
    const auto inputs = corpusInputs("text");
    EXPECT_FALSE(inputs.empty());
    for (const auto& [name, bytes] : inputs)
        EXPECT_EQ(checkTextReading(bytes), std::nullopt) << name;
}

}  // namespace
