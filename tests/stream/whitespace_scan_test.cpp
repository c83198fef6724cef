/*
 * Runs the shared scan checks on skipWhitespaceBytes: the stop with the whole set, the end bound
 * with each whitespace byte in turn.
 */
#include "whitespace_scan.h"

#include "../scan_shapes.h"

#include <gtest/gtest.h>

namespace {

// The whitespace of the "C" locale.
constexpr std::string_view blanks = " \t\n\v\f\r";

TEST(WhitespaceScan, StopsAtTheFirstByteThatIsNotWhitespace)
{
    expectStopsAtTheFirstOtherByte(skipWhitespaceBytes, blanks);
}

TEST(WhitespaceScan, NeverLooksPastTheEnd)
{
    for (const char blank : blanks)
        expectNeverLooksPastTheEnd(skipWhitespaceBytes, blank);
}

}  // namespace
