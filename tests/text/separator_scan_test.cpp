#include "separator_scan.h"

#include "../scan_paths.h"
#include "../scan_shapes.h"

#include <gtest/gtest.h>

namespace {

class SeparatorScan : public OnScanPath {};

constexpr std::string_view separators = " \t\n\r";

TEST_P(SeparatorScan, StopsAtTheFirstByteThatIsNotASeparator)
{
    expectStopsAtTheFirstOtherByte(skipSeparatorBytes, separators);
}

TEST_P(SeparatorScan, NeverLooksPastTheEnd)
{
    for (const char separator : separators)
        expectNeverLooksPastTheEnd(skipSeparatorBytes, separator);
}

TEST(ScanPath, StartUpTakesTheWidestPath)
{
    expectStartUpTakesTheWidestPath();
}

INSTANTIATE_TEST_SUITE_P(, SeparatorScan, testing::ValuesIn(pathsOfThisBuild()), pathName);

}  // namespace
