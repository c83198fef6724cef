#include "fault_posix.h"
#include "platform.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

// errno values as the Windows system error codes for the same condition.
// clang-format off
constexpr std::pair<int, std::uint32_t> windowsCodes[] = {
    {ENOENT, 2},        // ERROR_FILE_NOT_FOUND
    {ENOTDIR, 3},       // ERROR_PATH_NOT_FOUND
    {EMFILE, 4},        // ERROR_TOO_MANY_OPEN_FILES
    {ENFILE, 4},
    {EACCES, 5},        // ERROR_ACCESS_DENIED
    {EPERM, 5},
    {EISDIR, 5},
    {ETXTBSY, 32},      // ERROR_SHARING_VIOLATION
    {EBADF, 6},         // ERROR_INVALID_HANDLE
    {ENOMEM, 8},        // ERROR_NOT_ENOUGH_MEMORY
    {EROFS, 19},        // ERROR_WRITE_PROTECT
    {ENXIO, 21},        // ERROR_NOT_READY
    {ENODEV, 21},
#ifdef ENOMEDIUM
    {ENOMEDIUM, 21},
#endif
    {EEXIST, 80},       // ERROR_FILE_EXISTS
    {EINVAL, 87},       // ERROR_INVALID_PARAMETER
    {ENOSPC, 112},      // ERROR_DISK_FULL
#ifdef EDQUOT
    {EDQUOT, 112},
#endif
    {ENAMETOOLONG, 206},  // ERROR_FILENAME_EXCED_RANGE
    {EFBIG, 223},       // ERROR_FILE_TOO_LARGE
    {EOVERFLOW, 223},
    {EPIPE, 232},       // ERROR_NO_DATA: the pipe is being closed
    {ELOOP, 1921},      // ERROR_CANT_RESOLVE_FILENAME
    {EIO, 1117},        // ERROR_IO_DEVICE
};
// clang-format on

std::uint32_t lastError;

// On the fault path.
void fail(std::uint32_t code)
{
    lastError = code;
}

// On the fault path. The Windows code of an errno value.
std::uint32_t windowsCode(int number)
{
    for (const auto& [known, code] : windowsCodes)
        if (known == number)
            return code;
    return osErrorGenFailure;
}

// On the fault path.
void failFromErrno()
{
    fail(windowsCode(errno));
}

// Closes a descriptor that an open refuses after all, and reports code.
OsFile refuse(int descriptor, std::uint32_t code)
{
    ::close(descriptor);
    fail(code);
    return noOsFile;
}

// Takes what the other platform's share mode 0 gives, an exclusive hold on
// a regular file for as long as it is open; false when another run holds it.
// A device, a FIFO or a socket is no file to share: a lock on one is
// machine-wide, and refuses nothing. A file system without locks goes
// without.
bool holdExclusively(int descriptor, const struct stat& status)
{
    return !S_ISREG(status.st_mode) || ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 ||
           errno != EWOULDBLOCK;
}

// Whether the file is the one standard output writes, however either was
// opened: the other platform's share mode 0 refuses a file that the console
// holds open.
// Descriptor 1 is the run's own file where standard output was closed.
bool isStandardOutput(int descriptor, const struct stat& status)
{
    struct stat console = {};
    return descriptor != STDOUT_FILENO && S_ISREG(status.st_mode) &&
           ::fstat(STDOUT_FILENO, &console) == 0 && console.st_dev == status.st_dev &&
           console.st_ino == status.st_ino;
}

// On the fault path. The system call that call makes, made again while a
// signal interrupts it.
template <typename Call>
auto uninterrupted(Call call)
{
    decltype(call()) result;
    do
        result = call();
    while (result < 0 && errno == EINTR);
    return result;
}

// On the fault path. A descriptor that the caller made non-blocking refuses bytes
// while it is full; a blocking write would have waited.
bool waitUntilWritable(int descriptor)
{
    pollfd writable{descriptor, POLLOUT, 0};
    return uninterrupted([&] { return ::poll(&writable, 1, -1); }) > 0;
}

// Opens the file for writing, creating it if it is missing; created tells
// which happened.
int openToWrite(const char* name, bool& created)
{
    created = true;
    const int descriptor = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (descriptor >= 0 || errno != EEXIST)
        return descriptor;
    created = false;
    const int existing = ::open(name, O_WRONLY);
    // A link to nowhere, or a file removed in between: create it after all.
    if (existing < 0 && errno == ENOENT)
        return ::open(name, O_WRONLY | O_CREAT, 0666);
    return existing;
}

// An existing regular file with no write bit is read-only for every user,
// root included, as the read-only attribute is on the other platform; a file
// this call created is written whatever mode the umask left it.
bool isReadOnly(const struct stat& status, bool created)
{
    return !created && S_ISREG(status.st_mode) &&
           (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// What both opens refuse of the file they opened, with the code they report
// (0 where nothing): one they cannot look at, one that another run holds or
// that standard output writes. status is the file's.
std::uint32_t refusal(int descriptor, struct stat& status)
{
    if (::fstat(descriptor, &status) != 0)
        return windowsCode(errno);
    if (!holdExclusively(descriptor, status) || isStandardOutput(descriptor, status))
        return osErrorSharingViolation;
    return 0;
}

}  // namespace

void osStartUp()
{
    // A console whose reader has gone, or a file size limit, must fail the write, not end the run.
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
    startFaultPath();
}

OsFile osStandardOutput()
{
    return STDOUT_FILENO;
}

OsFile osOpenRead(const char* name)
{
    const int descriptor = ::open(name, O_RDONLY);
    if (descriptor < 0) {
        failFromErrno();
        return noOsFile;
    }
    struct stat status = {};
    if (const std::uint32_t code = refusal(descriptor, status); code != 0)
        return refuse(descriptor, code);
    if (S_ISDIR(status.st_mode))
        return refuse(descriptor, osErrorAccessDenied);
    return descriptor;
}

OsFile osCreateWrite(const char* name)
{
    // Cut only once the file is held, whatever its length was when it was
    // opened: another run may have written it since. A refused create leaves
    // the file as it was.
    bool created = false;
    const int descriptor = openToWrite(name, created);
    if (descriptor < 0) {
        failFromErrno();
        return noOsFile;
    }
    struct stat status = {};
    if (const std::uint32_t code = refusal(descriptor, status); code != 0)
        return refuse(descriptor, code);
    if (isReadOnly(status, created))
        return refuse(descriptor, osErrorAccessDenied);
    if (S_ISREG(status.st_mode) && ::ftruncate(descriptor, 0) != 0)
        return refuse(descriptor, windowsCode(errno));
    return descriptor;
}

bool osRead(OsFile file, char* buffer, std::uint32_t size, std::uint32_t& count)
{
    const ssize_t result =
        uninterrupted([&] { return ::read(static_cast<int>(file), buffer, size); });
    if (result < 0) {
        failFromErrno();
        count = 0;
        return false;
    }
    count = static_cast<std::uint32_t>(result);
    return true;
}

bool osWrite(OsFile file, const char* bytes, std::uint32_t size, std::uint32_t& count)
{
    count = 0;
    while (count < size) {
        const int descriptor = static_cast<int>(file);
        const ssize_t result =
            uninterrupted([&] { return ::write(descriptor, bytes + count, size - count); });
        if (result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
            waitUntilWritable(descriptor))
            continue;
        if (result < 0) {
            failFromErrno();
            return false;
        }
        if (result == 0)
            break;
        count += static_cast<std::uint32_t>(result);
    }
    return true;
}

void osClose(OsFile file)
{
    ::close(static_cast<int>(file));
}

std::uint32_t osLastError()
{
    return lastError;
}

bool osIsCharacterDevice(OsFile file)
{
    struct stat status = {};
    return ::fstat(static_cast<int>(file), &status) == 0 && S_ISCHR(status.st_mode);
}

void osExitProcess(std::uint32_t status)
{
    ::_exit(static_cast<int>(status));
}
