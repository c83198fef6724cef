#pragma once

// The operating system and the processor as vecdouble-text uses them. Each
// platform implements this interface in a file of its own (platform_posix.cpp,
// platform_win32.cpp); nothing above it knows which one it runs on. Failures
// are reported as Windows system error codes whatever the platform, through
// osLastError().

#include <cstdint>

using OsFile = std::intptr_t;
inline constexpr OsFile noOsFile = -1;

// Process start-up: must run before any other call of this interface.
void osStartUp();

OsFile osStandardOutput();
// Opens an existing file for reading that nobody else holds open.
OsFile osOpenRead(const char* name);
// Creates a file, or empties an existing one, for writing; nobody else may hold it.
OsFile osCreateWrite(const char* name);
// Reads at most size bytes; a count of 0 is the end of the file.
bool osRead(OsFile file, char* buffer, std::uint32_t size, std::uint32_t& count);
// Writes all size bytes unless it fails; count tells how many it wrote.
bool osWrite(OsFile file, const char* bytes, std::uint32_t size, std::uint32_t& count);
void osClose(OsFile file);
// The error code of the last call above that failed.
std::uint32_t osLastError();
bool osIsCharacterDevice(OsFile file);
[[noreturn]] void osExitProcess(std::uint32_t status);

// The kinds of processor fault, by the Windows exception codes. <windows.h>
// defines the same names as macros: a file that includes both includes this
// one first.
inline constexpr std::uint32_t STATUS_SINGLE_STEP = 0x80000004;
inline constexpr std::uint32_t STATUS_ACCESS_VIOLATION = 0xC0000005;
inline constexpr std::uint32_t STATUS_IN_PAGE_ERROR = 0xC0000006;
inline constexpr std::uint32_t STATUS_ILLEGAL_INSTRUCTION = 0xC000001D;
inline constexpr std::uint32_t STATUS_ARRAY_BOUNDS_EXCEEDED = 0xC000008C;
inline constexpr std::uint32_t STATUS_FLOAT_DENORMAL_OPERAND = 0xC000008D;
inline constexpr std::uint32_t STATUS_FLOAT_DIVIDE_BY_ZERO = 0xC000008E;
inline constexpr std::uint32_t STATUS_FLOAT_INEXACT_RESULT = 0xC000008F;
inline constexpr std::uint32_t STATUS_FLOAT_INVALID_OPERATION = 0xC0000090;
inline constexpr std::uint32_t STATUS_FLOAT_OVERFLOW = 0xC0000091;
inline constexpr std::uint32_t STATUS_FLOAT_STACK_CHECK = 0xC0000092;
inline constexpr std::uint32_t STATUS_FLOAT_UNDERFLOW = 0xC0000093;
inline constexpr std::uint32_t STATUS_INTEGER_DIVIDE_BY_ZERO = 0xC0000094;
inline constexpr std::uint32_t STATUS_INTEGER_OVERFLOW = 0xC0000095;
inline constexpr std::uint32_t STATUS_PRIVILEGED_INSTRUCTION = 0xC0000096;
inline constexpr std::uint32_t STATUS_STACK_OVERFLOW = 0xC00000FD;

// Called on the faulting thread, on a stack of its own where the platform
// gives one, with the fault's kind, the faulting location (see osCodeLocation)
// and the faulting routine's frame. It may only do signal-safe work. If it returns, the platform's
// default handling of the fault follows.
using OsFaultHandler = void (*)(std::uint32_t kind, std::uintptr_t location, const void* frame);
// nullptr restores the platform's default handling.
void osSetFaultHandler(OsFaultHandler handler);
void osResetFloatingPoint();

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

// Frames are the records that frame pointers chain together: the caller's
// frame, then the return address. Signal-safe.
const void* osCallerFrame(const void* frame);
std::uintptr_t osReturnAddress(const void* frame);
// A code address as the linker placed it, the same in every run. Signal-safe.
std::uintptr_t osCodeLocation(std::uintptr_t address);
