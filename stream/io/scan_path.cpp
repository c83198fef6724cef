/*
 * Holds the path the scans take and raises it to the widest one usable.
 */
#include "scan_path.h"

ScanPath scanPath = SCANS_HAVE_WORDS ? ScanPath::words : ScanPath::sse2;

bool canTakeScanPath(ScanPath path)
{
    switch (path) {
    case ScanPath::words: return SCANS_HAVE_WORDS != 0;
    case ScanPath::sse2:
#if SCANS_HAVE_SSE2 && SCANS_HAVE_WORDS
        // Only a build that also has the word path needs to ask the processor about SSE2.
        return static_cast<bool>(__builtin_cpu_supports("sse2"));
#else
        return SCANS_HAVE_SSE2 != 0;
#endif
    case ScanPath::avx2:
#if SCANS_HAVE_SSE2
        return static_cast<bool>(__builtin_cpu_supports("avx2"));
#else
        return false;
#endif
    }
    return false;
}

void chooseScanPath()
{
    // scanPaths runs from narrowest to widest, so the last usable path wins.
    for (const ScanPath path : scanPaths)
        if (canTakeScanPath(path))
            scanPath = path;
}
