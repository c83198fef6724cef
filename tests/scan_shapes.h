#pragma once

// The checks that each program's run scan meets: the whitespace scan of
// vecdouble-stream and the separator scan of vecdouble-text, given the bytes
// of their run and the scan itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

using RunScan = const char* (*)(const char* next, const char* last);

// Every byte value at every place of the blocks, the words and the tail,
// within runs that mix all the run's bytes.
inline void expectStopsAtTheFirstOtherByte(RunScan scan, std::string_view members)
{
    constexpr std::size_t length = 150;
    std::string run(length, ' ');
    for (std::size_t i = 0; i < length; ++i)
        run[i] = members[(i * 7 + i / 5) % members.size()];
    EXPECT_EQ(scan(run.data(), run.data() + length), run.data() + length);

    for (int value = 0; value < 256; ++value) {
        const bool member = members.find(static_cast<char>(value)) != std::string_view::npos;
        for (std::size_t at = 0; at < length; ++at) {
            std::string bytes = run;
            bytes[at] = static_cast<char>(value);
            const char* end = scan(bytes.data(), bytes.data() + length);
            ASSERT_EQ(static_cast<std::size_t>(end - bytes.data()), member ? length : at)
                << "byte " << value << " at " << at;
        }
    }
}

// Runs of every length up to 200 that end where readable memory ends: the
// page after them is mapped without access, so a scan that reads a byte
// past the run's end faults.
inline void expectNeverLooksPastTheEnd(RunScan scan, char member)
{
    constexpr std::size_t longest = 200;
#if defined(_WIN32)
    SYSTEM_INFO system;
    ::GetSystemInfo(&system);
    const std::size_t page = system.dwPageSize;
    void* const mapped =
        ::VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    ASSERT_NE(mapped, nullptr);
    char* const end = static_cast<char*>(mapped) + page;
    DWORD before;
    ASSERT_TRUE(::VirtualProtect(end, page, PAGE_NOACCESS, &before));
#else
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    void* const mapped =
        ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    char* const end = static_cast<char*>(mapped) + page;
    ASSERT_EQ(::mprotect(end, page, PROT_NONE), 0);
#endif
    std::fill(end - longest, end, member);
    for (std::size_t length = 0; length <= longest; ++length)
        EXPECT_EQ(scan(end - length, end), end) << "length " << length;
#if defined(_WIN32)
    ::VirtualFree(mapped, 0, MEM_RELEASE);
#else
    ::munmap(mapped, 2 * page);
#endif
}
