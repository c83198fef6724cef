#pragma once

// Runs a program's scan tests on each path its build has (scan_path.h):
// both on an x86 build that does not target SSE2, such as the Windows one.

#include "scan_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::vector<ScanPath> pathsOfThisBuild()
{
    std::vector<ScanPath> paths;
    for (const ScanPath path : {ScanPath::words, ScanPath::sse2})
        if (buildHasScanPath(path))
            paths.push_back(path);
    return paths;
}

inline std::string pathName(const testing::TestParamInfo<ScanPath>& info)
{
    return info.param == ScanPath::sse2 ? "Sse2" : "Words";
}

// Forces the test's path, and gives start-up's choice back after it.
class OnScanPath : public testing::TestWithParam<ScanPath> {
protected:
    void SetUp() override { scanPath = GetParam(); }
    void TearDown() override { chooseScanPath(); }
};

// Every x86 processor that runs these tests has SSE2, so start-up takes it
// wherever the build has it; another processor has the word path alone.
inline void expectStartUpTakesTheWidestPath()
{
    scanPath = pathsOfThisBuild().front();
    chooseScanPath();
    EXPECT_EQ(scanPath, buildHasScanPath(ScanPath::sse2) ? ScanPath::sse2 : ScanPath::words);
}
