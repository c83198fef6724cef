#pragma once

// The ways the scans take many bytes at a step: a 64-bit word at a time, on
// any processor; sixteen bytes and more with SSE2; and, before SSE2 takes
// over, 128 bytes a check through a long run with AVX2. Every x86 build has
// the SSE2 and AVX2 paths; one that targets SSE2 has no word path, one for an
// x86 processor that may lack SSE2 has it beside them; any other build has
// the word path alone. Start-up takes the widest path that both the build
// and the processor have.
enum class ScanPath { words, sse2, avx2 };
inline constexpr ScanPath scanPaths[] = {ScanPath::words, ScanPath::sse2, ScanPath::avx2};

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

// On every routine of the SSE2 and AVX2 paths: a build that does not target
// the instructions compiles them for it all the same, and only calls them
// once the processor is known to have them.
#if defined(__SSE2__)
#define SSE2_ROUTINE
#else
#define SSE2_ROUTINE __attribute__((target("sse2")))
#endif
#define AVX2_ROUTINE __attribute__((target("avx2")))

// The path the scans take, of those the build has. It starts as the
// narrowest; start-up chooses, and the unit tests force each path in turn.
extern ScanPath scanPath;

// Sets scanPath to the widest path that both the build and the processor have.
void chooseScanPath();

// Whether both the build and the processor have path.
bool canTakeScanPath(ScanPath path);

// The call of the SSE2 path (whose long-run step the AVX2 path replaces) or
// of the word path that scanPath names, of those the build has; the other is
// not even compiled.
#if SCANS_HAVE_SSE2 && SCANS_HAVE_WORDS
#define ON_SCAN_PATH(sse2Call, wordCall) (scanPath != ScanPath::words ? (sse2Call) : (wordCall))
#elif SCANS_HAVE_SSE2
#define ON_SCAN_PATH(sse2Call, wordCall) (sse2Call)
#else
#define ON_SCAN_PATH(sse2Call, wordCall) (wordCall)
#endif
