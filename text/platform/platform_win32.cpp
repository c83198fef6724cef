#include "platform.h"
#include "processor.h"

#include <windows.h>

#include <utility>

namespace {

DWORD lastError;

// On the fault path.
void failWithLastError()
{
    // Taken at once, because a later API call may replace the thread's own error value.
    lastError = ::GetLastError();
}

// Where the linker placed the image that holds the program, as its file's
// header records it, and where the loader put it: locations are shown at the
// first, whatever address the loader chose. The image is the one that holds
// this code, the program's, also where it is a DLL that another loaded.
std::uintptr_t linkedImageBase;
std::uintptr_t loadedImageBase;

// The image base in a PE header, the DOS header's at image.
std::uintptr_t imageBaseIn(const unsigned char* image)
{
    const auto* const headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        image + reinterpret_cast<const IMAGE_DOS_HEADER*>(image)->e_lfanew);
    return headers->OptionalHeader.ImageBase;
}

// The image base that module's file records. A loader that moves an image
// writes the new base into the header it maps, as Windows and Wine 10 do;
// the mapped header's serves where the file cannot be read.
std::uintptr_t linkedBaseOf(HMODULE module, const unsigned char* mapped)
{
    static wchar_t path[32768];
    alignas(IMAGE_NT_HEADERS) static unsigned char header[4096];
    const DWORD length = ::GetModuleFileNameW(module, path, sizeof path / sizeof path[0]);
    const HANDLE file = length == 0 || length == sizeof path / sizeof path[0]
                            ? INVALID_HANDLE_VALUE
                            : ::CreateFileW(path, GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return imageBaseIn(mapped);
    DWORD read = 0;
    const bool whole = ::ReadFile(file, header, sizeof header, &read, nullptr) != 0 &&
                       read >= sizeof(IMAGE_DOS_HEADER);
    ::CloseHandle(file);
    const auto offset = whole ? reinterpret_cast<const IMAGE_DOS_HEADER*>(header)->e_lfanew : 0;
    if (!whole || offset <= 0 || static_cast<DWORD>(offset) + sizeof(IMAGE_NT_HEADERS) > read)
        return imageBaseIn(mapped);
    return imageBaseIn(header);
}

// The exception codes of the faults that have a kind.
constexpr std::pair<DWORD, FaultKind> faultKinds[] = {
    {EXCEPTION_ACCESS_VIOLATION, FaultKind::accessViolation},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, FaultKind::arrayBoundsExceeded},
    {EXCEPTION_FLT_DENORMAL_OPERAND, FaultKind::floatDenormalOperand},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, FaultKind::floatDivideByZero},
    {EXCEPTION_FLT_INVALID_OPERATION, FaultKind::floatInvalidOperation},
    {EXCEPTION_FLT_OVERFLOW, FaultKind::floatOverflow},
    {EXCEPTION_FLT_STACK_CHECK, FaultKind::floatStackCheck},
    {EXCEPTION_FLT_UNDERFLOW, FaultKind::floatUnderflow},
    {EXCEPTION_ILLEGAL_INSTRUCTION, FaultKind::illegalInstruction},
    {EXCEPTION_IN_PAGE_ERROR, FaultKind::inPageError},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, FaultKind::integerDivideByZero},
    {EXCEPTION_INT_OVERFLOW, FaultKind::integerOverflow},
    {EXCEPTION_PRIV_INSTRUCTION, FaultKind::privilegedInstruction},
    {EXCEPTION_SINGLE_STEP, FaultKind::singleStep},
    {EXCEPTION_STACK_OVERFLOW, FaultKind::stackOverflow},
};

OsFaultHandler faultHandler;

// The unhandled-exception filter of the fault path, on the faulting thread.
LONG WINAPI onFault(EXCEPTION_POINTERS* fault)
{
    for (const auto& [code, kind] : faultKinds)
        if (code == fault->ExceptionRecord->ExceptionCode && faultHandler != nullptr)
            faultHandler(kind, osCodeLocation(reinterpret_cast<std::uintptr_t>(
                                   fault->ExceptionRecord->ExceptionAddress)));
    return EXCEPTION_CONTINUE_SEARCH;
}

// Share mode 0 makes another open of the same file fail for as long as this handle is open. The
// handle is inheritable, so a child process can be given it.
OsFile open(const char* name, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    const HANDLE file =
        ::CreateFileA(name, access, 0, &inheritable, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileA reports failure as INVALID_HANDLE_VALUE, not as null; both become noOsFile here.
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
    HMODULE module = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                             GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&osStartUp), &module);
    const auto* const image = reinterpret_cast<const unsigned char*>(module);
    linkedImageBase = linkedBaseOf(module, image);
    loadedImageBase = reinterpret_cast<std::uintptr_t>(image);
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
    // At the end of a disk file ReadFile succeeds with zero bytes, so true with a count of 0 means
    // the end, not a failure.
    if (::ReadFile(handleOf(file), buffer, size, &read, nullptr) == 0) {
        failWithLastError();
        count = 0;
        return false;
    }
    count = read;
    return true;
}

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

// A success does not reset the value, so it is meaningful only right after a call that failed.
std::uint32_t osLastError()
{
    return lastError;
}

bool osIsCharacterDevice(OsFile file)
{
    return ::GetFileType(handleOf(file)) == FILE_TYPE_CHAR;
}

void osExitProcess(std::uint32_t status)
{
    ::ExitProcess(status);
}

void osSetFaultHandler(OsFaultHandler handler)
{
    // Stored before the filter is installed, so that a fault in between cannot reach the filter
    // without its handler.
    faultHandler = handler;
    ::SetUnhandledExceptionFilter(handler != nullptr ? onFault : nullptr);
}

void osResetFloatingPoint()
{
    resetFloatingPoint();
}

std::uintptr_t osCodeLocation(std::uintptr_t address)
{
    // With a linked base of 0x400000 and a loaded base of 0x10000000, address 0x10001234 gives
    // location 0x401234.
    return address - loadedImageBase + linkedImageBase;
}
