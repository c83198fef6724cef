#include "whitespace_scan.h"

#include "../scan_paths.h"
#include "../scan_shapes.h"

#include <gtest/gtest.h>

namespace {

class WhitespaceScan : public OnScanPath {};

// The whitespace of the "C" locale.
constexpr std::string_view blanks = " \t\n\v\f\r";

TEST_P(WhitespaceScan, StopsAtTheFirstByteThatIsNotWhitespace)
{
    expectStopsAtTheFirstOtherByte(skipWhitespaceBytes, blanks);
}

TEST_P(WhitespaceScan, NeverLooksPastTheEnd)
{
    for (const char blank : blanks)
        expectNeverLooksPastTheEnd(skipWhitespaceBytes, blank);
}

TEST(ScanPath, StartUpTakesTheWidestPath)
{
    expectStartUpTakesTheWidestPath();
}

INSTANTIATE_TEST_SUITE_P(, WhitespaceScan, testing::ValuesIn(pathsOfThisBuild()), pathName);

}  // namespace
