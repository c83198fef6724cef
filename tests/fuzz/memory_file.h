#pragma once

// One file in memory that each fuzz input is stored in, opened again by name
// as input.txt would be.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// The name under which the file now holds exactly bytes.
inline const char* memoryFileHolding(const std::string& bytes)
{
    static const int file = ::memfd_create("input.txt", 0);
    static const std::string name = "/proc/self/fd/" + std::to_string(file);
    if (::ftruncate(file, 0) != 0 ||
        ::pwrite(file, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    return name.c_str();
}
