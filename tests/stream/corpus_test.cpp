// Each input of the fuzz corpus, read as readStep reads it, against the
// model of the syntax: the comparison the fuzzer makes, once per test run
// and scan path.

#include "../corpus_inputs.h"
#include "../fuzz/stream_check.h"
#include "../scan_paths.h"

#include <gtest/gtest.h>

namespace {

class StreamCorpus : public OnScanPath {};

TEST_P(StreamCorpus, ReadsAsTheModelOfItsSyntax)
{
    const auto inputs = corpusInputs("stream");
    EXPECT_FALSE(inputs.empty());
    for (const auto& [name, bytes] : inputs)
        EXPECT_EQ(checkStreamReading(bytes), std::nullopt) << name;
}

INSTANTIATE_TEST_SUITE_P(, StreamCorpus, testing::ValuesIn(pathsOfThisBuild()), pathName);

}  // namespace
