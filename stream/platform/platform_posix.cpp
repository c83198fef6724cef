#include "platform.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Takes what the other platform's create that denies other writers gives
// output.txt, the only hold on a regular file; false when another run, of
// either program, has it, so that two runs never write one file. A refusal
// keeps the old file. A device, a FIFO or a socket is no file to share: a
// lock on one is machine-wide, and refuses nothing. A file system without
// locks goes without.
bool holdAlone(int descriptor, const struct stat& status)
{
    return !S_ISREG(status.st_mode) || ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 ||
           errno != EWOULDBLOCK;
}

// Whether the file is the one standard output writes, however either was
// opened: the other platform's share modes refuse a writer that would mix
// its bytes with the console's.
// Descriptor 1 is the run's own file where standard output was closed.
bool isStandardOutput(int descriptor, const struct stat& status)
{
    struct stat console = {};
    return descriptor != STDOUT_FILENO && S_ISREG(status.st_mode) &&
           ::fstat(STDOUT_FILENO, &console) == 0 && console.st_dev == status.st_dev &&
           console.st_ino == status.st_ino;
}

// Closes a descriptor that an open refuses after all.
int refuse(int descriptor)
{
    ::close(descriptor);
    return -1;
}

// The system call that call makes, made again while a signal interrupts it.
template <typename Call>
auto uninterrupted(Call call)
{
    decltype(call()) result;
    do
        result = call();
    while (result < 0 && errno == EINTR);
    return result;
}

// A descriptor that the caller made non-blocking refuses bytes while it is full.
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
    const int descriptor = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0664);
    if (descriptor >= 0 || errno != EEXIST)
        return descriptor;
    created = false;
    const int existing = ::open(name, O_WRONLY);
    // A link to nowhere, or a file removed in between: create it after all.
    if (existing < 0 && errno == ENOENT)
        return ::open(name, O_WRONLY | O_CREAT, 0664);
    return existing;
}

// An existing regular file with no write bit is read-only for every user,
// root included, as the read-only attribute is on the other platform; a file
// this program created is written whatever mode the umask left it.
bool isReadOnly(const struct stat& status, bool created)
{
    return !created && S_ISREG(status.st_mode) &&
           (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

void osStartUp()
{
    // A console whose reader has gone, or a file size limit, must fail the write, not end the run.
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
}

int osStandardOutput()
{
    return STDOUT_FILENO;
}

bool osIsTerminal(int file)
{
    return ::isatty(file) == 1;
}

// No lock: an advisory lock, which anyone who may read the file can take,
// must not decide what a run reads.
int osOpenRead(const char* name)
{
    return ::open(name, O_RDONLY);
}

int osCreateWrite(const char* name)
{
    // Cut only once the file is held, whatever its length was when it was
    // opened: another run may have written it since. A refused create leaves
    // the file as it was.
    bool created = false;
    const int descriptor = openToWrite(name, created);
    if (descriptor < 0)
        return -1;
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return refuse(descriptor);
    if (!holdAlone(descriptor, status) || isStandardOutput(descriptor, status))
        return refuse(descriptor);
    if (isReadOnly(status, created))
        return refuse(descriptor);
    if (S_ISREG(status.st_mode) && ::ftruncate(descriptor, 0) != 0)
        return refuse(descriptor);
    return descriptor;
}

std::ptrdiff_t osRead(int file, char* buffer, std::size_t size)
{
    return uninterrupted([&] { return ::read(file, buffer, size); });
}

std::ptrdiff_t osWrite(int file, const char* bytes, std::size_t size)
{
    ssize_t written;
    do
        written = uninterrupted([&] { return ::write(file, bytes, size); });
    while (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitUntilWritable(file));
    return written;
}

bool osClose(int file)
{
    return ::close(file) == 0;
}
