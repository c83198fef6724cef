#pragma once

// The operating system and the processor as vecdouble-text uses them. Each
// platform implements this interface in a file of its own, platform_posix.cpp
// and platform_win32.cpp; nothing above it knows which one it runs on.
// Failures are reported as Windows system error codes whatever the platform,
// through osLastError().
//
// The fault path. A processor fault reaches the handler of osSetFaultHandler
// on the faulting thread: on POSIX from a signal handler on an alternate
// stack, on Windows from an unhandled-exception filter. What runs there, the
// stop and its report included, is marked "On the fault path". It may call
// only what a signal handler may (on POSIX the async-signal-safe functions;
// here write, fstat, poll, signal, raise and _exit), and on Windows
// only the kernel's file and process functions, never the C runtime's stdio
// or heap, whose locks the fault may have left held. It takes no lock and
// allocates nothing.
//
// What the report and the fault path take from the processor, its
// floating-point reset and the steps of the report's walk, is processor.h's.

#include "processor.h"

#include <cstdint>

using OsFile = std::intptr_t;
inline constexpr OsFile noOsFile = -1;

// The Windows system error codes that the handle and the platforms name.
inline constexpr std::uint32_t osErrorAccessDenied = 5;
// The device errors run from a write-protected medium to a general failure.
inline constexpr std::uint32_t osErrorWriteProtect = 19;
inline constexpr std::uint32_t osErrorGenFailure = 31;
inline constexpr std::uint32_t osErrorSharingViolation = 32;

// Process start-up: must run before any other call of this interface.
void osStartUp();

OsFile osStandardOutput();
// Opens an existing file for reading that nobody else holds open.
OsFile osOpenRead(const char* name);
// Creates a file, or empties an existing one, for writing; nobody else may
// hold it, and an existing one that is read-only is refused.
OsFile osCreateWrite(const char* name);
// Reads at most size bytes; a count of 0 is the end of the file.
bool osRead(OsFile file, char* buffer, std::uint32_t size, std::uint32_t& count);
// Writes all size bytes unless it fails; count tells how many it wrote. On the fault path.
bool osWrite(OsFile file, const char* bytes, std::uint32_t size, std::uint32_t& count);
void osClose(OsFile file);
// The error code of the last call above that failed. On the fault path.
std::uint32_t osLastError();
// On the fault path.
bool osIsCharacterDevice(OsFile file);
// On the fault path.
[[noreturn]] void osExitProcess(std::uint32_t status);

// The processor faults that the platform tells apart; any other is left to
// the platform's default handling.
enum class FaultKind : std::uint8_t {
    accessViolation,
    arrayBoundsExceeded,
    floatDenormalOperand,
    floatDivideByZero,
    floatInvalidOperation,
    floatOverflow,
    floatStackCheck,
    floatUnderflow,
    illegalInstruction,
    inPageError,
    integerDivideByZero,
    integerOverflow,
    privilegedInstruction,
    singleStep,
    stackOverflow,
};

// Called on the fault path with the fault's kind, the faulting location (see
// osCodeLocation), the frame that the frame pointer held and the link
// register (0 where the processor has none; processor.h). If it returns,
// the platform's default handling of the fault follows.
using OsFaultHandler = void (*)(FaultKind kind, std::uintptr_t location, const void* frame,
                                std::uintptr_t linkRegister);
// nullptr restores the platform's default handling. On the fault path.
void osSetFaultHandler(OsFaultHandler handler);

// The frame of the routine that calls this, and the place that routine
// returns to. Always inlined: they read the frame they are written in, which
// a call of their own would replace.
[[gnu::always_inline]] inline const void* osThisFrame()
{
    return __builtin_frame_address(0);
}
[[gnu::always_inline]] inline std::uintptr_t osThisReturnAddress()
{
    return reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
}

// An address of the calling routine's code: the call's own return address,
// which is why it is never inlined.
[[gnu::noinline]] inline std::uintptr_t osThisCode()
{
    return reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
}

// A code address as the linker placed it, the same in every run, and back. On the fault path.
std::uintptr_t osCodeLocation(std::uintptr_t address);
std::uintptr_t osCodeAddress(std::uintptr_t location);
