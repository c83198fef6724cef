#pragma once

// A pipe whose writing end a handle can be bound to, read back without
// blocking, so that a test sees exactly what reached the platform.

#include "platform.h"

#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

class TestPipe {
public:
    TestPipe()
    {
#if defined(_WIN32)
        ::CreatePipe(&reader, &writer, nullptr, 1 << 16);
#else
        ::signal(SIGPIPE, SIG_IGN);
        int ends[2];
        if (::pipe2(ends, O_NONBLOCK) == 0) {
            reader = ends[0];
            writer = ends[1];
        }
#endif
    }
    TestPipe(const TestPipe&) = delete;
    TestPipe& operator=(const TestPipe&) = delete;
    ~TestPipe()
    {
        closeReader();
#if defined(_WIN32)
        ::CloseHandle(writer);
#else
        ::close(writer);
#endif
    }

    OsFile writingEnd() const
    {
#if defined(_WIN32)
        return reinterpret_cast<OsFile>(writer);
#else
        return writer;
#endif
    }

    // What has reached the pipe since the last call.
    std::string taken() const
    {
        char bytes[1024];
#if defined(_WIN32)
        DWORD waiting = 0;
        DWORD count = 0;
        if (::PeekNamedPipe(reader, nullptr, 0, nullptr, &waiting, nullptr) == 0 || waiting == 0 ||
            ::ReadFile(reader, bytes, sizeof bytes, &count, nullptr) == 0)
            return {};
        return {bytes, count};
#else
        const ssize_t count = ::read(reader, bytes, sizeof bytes);
        return count > 0 ? std::string(bytes, static_cast<std::size_t>(count)) : std::string();
#endif
    }

    // After this, writes to the pipe fail: nobody reads it.
    void closeReader()
    {
#if defined(_WIN32)
        if (reader != nullptr)
            ::CloseHandle(reader);
        reader = nullptr;
#else
        if (reader >= 0)
            ::close(reader);
        reader = -1;
#endif
    }

private:
#if defined(_WIN32)
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
#else
    int reader = -1;
    int writer = -1;
#endif
};
