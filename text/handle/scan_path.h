#pragma once

// The two ways the separator scan takes many bytes at a step: a 64-bit word
// at a time, on any processor, or sixteen bytes with SSE2. A build that
// targets SSE2 has that path alone; a build for an x86 processor that may
// lack it has both; any other build has the word path. Start-up takes the
// wider path where both the build and the processor have it. (A wider path,
// as vecdouble-stream's AVX2, would gain no time: reading 256 bytes a call
// is the cost of this program's runs.)
enum class ScanPath { words, sse2 };
inline constexpr ScanPath scanPaths[] = {ScanPath::words, ScanPath::sse2};

#if defined(__SSE2__)
#define SCANS_HAVE_SSE2 1
#define SCANS_HAVE_WORDS 0
#elif defined(__i386__) || defined(__x86_64__)
#define SCANS_HAVE_SSE2 1
#define SCANS_HAVE_WORDS 1
#else
#define SCANS_HAVE_SSE2 0
#define SCANS_HAVE_WORDS 1
#endif

// On every routine of the SSE2 path: a build that does not target SSE2
// compiles them for it all the same, and only calls them once the processor
// is known to have it.
#if defined(__SSE2__)
#define SSE2_ROUTINE
#else
#define SSE2_ROUTINE __attribute__((target("sse2")))
#endif

// The path the scan takes, of those the build has. It starts as the
// narrowest; start-up chooses, and the unit tests force each path in turn.
extern ScanPath scanPath;

// Sets scanPath to the widest path that both the build and the processor have.
void chooseScanPath();

// Whether both the build and the processor have path.
bool canTakeScanPath(ScanPath path);

// The call of the SSE2 path or of the word path that scanPath names, of
// those the build has; the other is not even compiled.
#if SCANS_HAVE_SSE2 && SCANS_HAVE_WORDS
#define ON_SCAN_PATH(sse2Call, wordCall) (scanPath != ScanPath::words ? (sse2Call) : (wordCall))
#elif SCANS_HAVE_SSE2
#define ON_SCAN_PATH(sse2Call, wordCall) (sse2Call)
#else
#define ON_SCAN_PATH(sse2Call, wordCall) (wordCall)
#endif
