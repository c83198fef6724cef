// Each input of the fuzz corpus, read as readStep reads it, against the
// model of the syntax: the comparison the fuzzer makes, once per test run.

#include "../corpus_inputs.h"
#include "../fuzz/stream_check.h"

#include <gtest/gtest.h>

namespace {

TEST(StreamCorpus, ReadsAsTheModelOfItsSyntax)
{
    const auto inputs = corpusInputs("stream");
    EXPECT_FALSE(inputs.empty());
    for (const auto& [name, bytes] : inputs)
        EXPECT_EQ(checkStreamReading(bytes), std::nullopt) << name;
}

}  // namespace
