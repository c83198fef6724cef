/*
 * Runs the shared scan checks on skipSeparatorBytes with four separators; vertical tab and form
 * feed are not among them.
 */
#include "separator_scan.h"

#include "../scan_shapes.h"

#include <gtest/gtest.h>

namespace {

constexpr std::string_view separators = " \t\n\r";

TEST(SeparatorScan, StopsAtTheFirstByteThatIsNotASeparator)
{
    expectStopsAtTheFirstOtherByte(skipSeparatorBytes, separators);
}

TEST(SeparatorScan, NeverLooksPastTheEnd)
{
    for (const char separator : separators)
        expectNeverLooksPastTheEnd(skipSeparatorBytes, separator);
}

}  // namespace
