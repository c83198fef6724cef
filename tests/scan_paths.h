#pragma once

// Runs a program's scan tests on each path (scan_path.h) that its build and
// this processor have: all of them on an x86 build that does not target
// SSE2, such as the Windows one.

#include "scan_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::vector<ScanPath> pathsOfThisBuild()
{
    std::vector<ScanPath> paths;
    for (const ScanPath path : scanPaths)
        if (canTakeScanPath(path))
            paths.push_back(path);
    return paths;
}

inline std::string pathName(const testing::TestParamInfo<ScanPath>& info)
{
    constexpr const char* names[] = {"Words", "Sse2", "Avx2"};
    return names[static_cast<int>(info.param)];
}

// Forces the test's path, and gives the path before it back after it: the
// other tests read on the narrowest path, which the program starts with.
class OnScanPath : public testing::TestWithParam<ScanPath> {
protected:
    void SetUp() override
    {
        before = scanPath;
        scanPath = GetParam();
    }
    void TearDown() override { scanPath = before; }

private:
    ScanPath before = ScanPath::words;
};

// Start-up takes the widest of the paths, which come narrowest first.
inline void expectStartUpTakesTheWidestPath()
{
    const std::vector<ScanPath> paths = pathsOfThisBuild();
    const ScanPath before = scanPath;
    scanPath = paths.front();
    chooseScanPath();
    EXPECT_EQ(scanPath, paths.back());
#if defined(__i386__) || defined(__x86_64__)
    // Every x86 processor that runs these tests has SSE2.
    EXPECT_NE(scanPath, ScanPath::words);
#endif
    scanPath = before;
}
