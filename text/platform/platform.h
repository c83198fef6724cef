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
// What the fault path takes from the processor, the floating-point reset and
// where a fault's registers lie, is processor.h's, which the platform's
// files alone include.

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

// Called on the fault path with the fault's kind and the faulting location
// (see osCodeLocation). If it returns, the platform's default handling of
// the fault follows.
using OsFaultHandler = void (*)(FaultKind kind, std::uintptr_t location);
// nullptr restores the platform's default handling. On the fault path.
void osSetFaultHandler(OsFaultHandler handler);
// Masks every floating-point exception and clears the raised ones. On the fault path.
void osResetFloatingPoint();

// The place that the routine that calls this returns to. Always inlined: it
// reads the return address of the routine it is written in, which a call of
// its own would replace.
[[gnu::always_inline]] inline std::uintptr_t osThisReturnAddress()
{
    return reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
}

// A code address as the linker placed it, the same in every run. On the fault path.
std::uintptr_t osCodeLocation(std::uintptr_t address);
