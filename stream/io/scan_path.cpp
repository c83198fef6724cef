#include "scan_path.h"

ScanPath scanPath = SCANS_HAVE_WORDS ? ScanPath::words : ScanPath::sse2;

void chooseScanPath()
{
#if SCANS_HAVE_SSE2 && SCANS_HAVE_WORDS
    scanPath = __builtin_cpu_supports("sse2") ? ScanPath::sse2 : ScanPath::words;
#endif
}

bool buildHasScanPath(ScanPath path)
{
    if (path == ScanPath::sse2)
        return SCANS_HAVE_SSE2 != 0;
    return SCANS_HAVE_WORDS != 0;
}
