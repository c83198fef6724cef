// What the Windows platform of vecdouble-stream calls a terminal: a
// character device, whatever value the C runtime's _isatty gives for one
// (the msvcrt one gives 64), and never a pipe or a file. A console of its
// own is not to be had under Wine's test runs; the NUL device is a
// character device as a console is.

#include "platform.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>
#include <process.h>

#include <filesystem>
#include <string>

namespace {

TEST(StreamPlatform, ATerminalIsACharacterDevice)
{
    const int device = ::_open("NUL", _O_WRONLY);
    ASSERT_GE(device, 0);
    EXPECT_TRUE(osIsTerminal(device));
    ::_close(device);

    int ends[2];
    ASSERT_EQ(::_pipe(ends, 256, _O_BINARY), 0);
    EXPECT_FALSE(osIsTerminal(ends[1]));
    ::_close(ends[0]);
    ::_close(ends[1]);

    const auto path = std::filesystem::temp_directory_path() /
                      ("vecdouble-terminal-" + std::to_string(::_getpid()) + ".txt");
    const int file = ::_open(path.string().c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    EXPECT_FALSE(osIsTerminal(file));
    ::_close(file);
    std::filesystem::remove(path);
}

}  // namespace
