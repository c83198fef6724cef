#include "platform.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// What the other platform's sharing rules give: a run of vecdouble-text, which
// holds its files exclusively, keeps this program out, and the reverse; runs
// of this program share a file with each other. A file system without locks
// goes without.
bool holdShared(int descriptor)
{
    if (::flock(descriptor, LOCK_SH | LOCK_NB) == 0 || errno != EWOULDBLOCK)
        return true;
    ::close(descriptor);
    return false;
}

// A descriptor that the caller made non-blocking refuses bytes while it is full.
bool waitUntilWritable(int descriptor)
{
    pollfd writable{descriptor, POLLOUT, 0};
    int ready;
    do
        ready = ::poll(&writable, 1, -1);
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}

// An existing file with no write bit is read-only for every user, root
// included, as the read-only attribute is on the other platform; a file this
// program creates is written whatever mode the umask leaves it.
int openToWrite(const char* name)
{
    const int created = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0664);
    if (created >= 0 || errno != EEXIST)
        return created;
    const int existing = ::open(name, O_WRONLY);
    if (existing < 0) {
        // A link to nowhere, or a file removed in between: create it after all.
        return errno == ENOENT ? ::open(name, O_WRONLY | O_CREAT, 0664) : -1;
    }
    struct stat status {};
    if (::fstat(existing, &status) == 0 && S_ISREG(status.st_mode) &&
        (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        ::close(existing);
        return -1;
    }
    return existing;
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

int osOpenRead(const char* name)
{
    const int descriptor = ::open(name, O_RDONLY, 0664);
    if (descriptor < 0 || !holdShared(descriptor))
        return -1;
    return descriptor;
}

int osCreateWrite(const char* name)
{
    // Cut only once the file is held: a refused create leaves the file as it was.
    const int descriptor = openToWrite(name);
    if (descriptor < 0 || !holdShared(descriptor))
        return -1;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
        ::ftruncate(descriptor, 0) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

std::ptrdiff_t osRead(int file, char* buffer, std::size_t size)
{
    ssize_t count;
    do
        count = ::read(file, buffer, size);
    while (count < 0 && errno == EINTR);
    return count;
}

std::ptrdiff_t osWrite(int file, const char* bytes, std::size_t size)
{
    ssize_t written;
    do
        written = ::write(file, bytes, size);
    while (written < 0 && (errno == EINTR ||
                           ((errno == EAGAIN || errno == EWOULDBLOCK) && waitUntilWritable(file))));
    return written;
}

bool osClose(int file)
{
    return ::close(file) == 0;
}
