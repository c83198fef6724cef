// clang-format off
#include "platform.h"
// clang-format on

#include <windows.h>

#include <fenv.h>

namespace {

DWORD lastError;

// Signal-safe: called on the fault path too.
void failWithLastError()
{
    lastError = ::GetLastError();
}

// Where the linker placed the program; locations are shown at it, whatever
// address the loader chose.
constexpr std::uintptr_t linkedImageBase = 0x00400000;
std::uintptr_t loadedImageBase = linkedImageBase;

OsFaultHandler faultHandler;

LONG WINAPI onFault(EXCEPTION_POINTERS* fault)
{
    if (faultHandler != nullptr)
        faultHandler(fault->ExceptionRecord->ExceptionCode,
                     osCodeLocation(reinterpret_cast<std::uintptr_t>(
                         fault->ExceptionRecord->ExceptionAddress)),
                     reinterpret_cast<const void*>(fault->ContextRecord->Ebp));
    return EXCEPTION_CONTINUE_SEARCH;
}

OsFile open(const char* name, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    const HANDLE file =
        ::CreateFileA(name, access, 0, &inheritable, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == nullptr || file == INVALID_HANDLE_VALUE) {
        failWithLastError();
        return noOsFile;
    }
    return reinterpret_cast<OsFile>(file);
}

HANDLE handleOf(OsFile file)
{
    return reinterpret_cast<HANDLE>(file);
}

}  // namespace

void osStartUp()
{
    loadedImageBase = reinterpret_cast<std::uintptr_t>(::GetModuleHandleA(nullptr));
}

OsFile osStandardOutput()
{
    return reinterpret_cast<OsFile>(::GetStdHandle(STD_OUTPUT_HANDLE));
}

OsFile osOpenRead(const char* name)
{
    return open(name, GENERIC_READ, OPEN_EXISTING);
}

OsFile osCreateWrite(const char* name)
{
    return open(name, GENERIC_WRITE, CREATE_ALWAYS);
}

bool osRead(OsFile file, char* buffer, std::uint32_t size, std::uint32_t& count)
{
    DWORD read = 0;
    if (::ReadFile(handleOf(file), buffer, size, &read, nullptr) == 0) {
        failWithLastError();
        count = 0;
        return false;
    }
    count = read;
    return true;
}

// Signal-safe.
bool osWrite(OsFile file, const char* bytes, std::uint32_t size, std::uint32_t& count)
{
    DWORD written = 0;
    if (::WriteFile(handleOf(file), bytes, size, &written, nullptr) == 0) {
        failWithLastError();
        count = 0;
        return false;
    }
    count = written;
    return true;
}

void osClose(OsFile file)
{
    ::CloseHandle(handleOf(file));
}

// Signal-safe.
std::uint32_t osLastError()
{
    return lastError;
}

// Signal-safe.
bool osIsCharacterDevice(OsFile file)
{
    return ::GetFileType(handleOf(file)) == FILE_TYPE_CHAR;
}

// Signal-safe.
void osExitProcess(std::uint32_t status)
{
    ::ExitProcess(status);
}

// Signal-safe.
void osSetFaultHandler(OsFaultHandler handler)
{
    faultHandler = handler;
    ::SetUnhandledExceptionFilter(handler != nullptr ? onFault : nullptr);
}

// Signal-safe.
void osResetFloatingPoint()
{
    ::fesetenv(FE_DFL_ENV);
}

// Signal-safe.
const void* osCallerFrame(const void* frame)
{
    return static_cast<const void* const*>(frame)[0];
}

// Signal-safe.
std::uintptr_t osReturnAddress(const void* frame)
{
    return reinterpret_cast<std::uintptr_t>(static_cast<const void* const*>(frame)[1]);
}

// Signal-safe.
std::uintptr_t osCodeLocation(std::uintptr_t address)
{
    return address - loadedImageBase + linkedImageBase;
}
