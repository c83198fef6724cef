#pragma once

// A file size limit for the current process while the object lives, with
// SIGXFSZ ignored so that a write past it fails instead of ending the
// process; both restored however the test ends, an ASSERT's return
// included. POSIX only.

#include <sys/resource.h>

#include <csignal>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : previous(std::signal(SIGXFSZ, SIG_IGN))
    {
        saved = ::getrlimit(RLIMIT_FSIZE, &limit) == 0;
        rlimit limited = limit;
        limited.rlim_cur = bytes;
        set = saved && ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit()
    {
        if (saved)
            ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previous);
    }

    // Whether the limit is in force.
    explicit operator bool() const { return set; }

private:
    void (*previous)(int);
    rlimit limit{};
    bool saved = false;
    bool set = false;
};
