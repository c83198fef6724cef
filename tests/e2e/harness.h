#pragma once

// Runs a built program in a fresh scratch directory and reports everything a
// user could observe: console bytes, exit status, and what became of output.txt.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// Whether the programs under test are Windows programs, started under Wine.
#if defined(VECDOUBLE_WINDOWS_PROGRAMS)
inline constexpr bool windowsPrograms = true;
#else
inline constexpr bool windowsPrograms = false;
#endif

// Whether Linux programs for another processor run under qemu-user, and
// that processor, as CMake names it ("x86_64", "aarch64", "ppc64le"...).
inline constexpr bool emulated = !windowsPrograms && !std::string_view(VECDOUBLE_RUNNER).empty();
inline constexpr std::string_view processor = VECDOUBLE_PROCESSOR;

// The cases of a table that exist for the programs under test.
template <typename Case, std::size_t count>
std::vector<Case> onThisPlatform(const Case (&cases)[count])
{
    std::vector<Case> kept;
    for (const auto& c : cases)
        if (!(windowsPrograms && c.posixOnly))
            kept.push_back(c);
    return kept;
}

// How another process holds a file while the program runs: Shared lets
// others in (a shared flock here; on Windows an open for reading and writing
// that shares both), Exclusive keeps them out, as a run of vecdouble-text
// holds its files (an exclusive flock here, share mode 0 on Windows).
enum class Hold : std::uint8_t { None, Shared, Exclusive };

// LinkToFullDevice: a symbolic link to a full device (1, 7), a node of the
// run's own where the harness may make one, so that a lock another process
// holds on /dev/full never meets the run; /dev/full otherwise.
// LinkToMissing: a symbolic link to target.txt beside it, which does not exist.
enum class Entry : std::uint8_t { Missing, File, Directory, LinkToFullDevice, LinkToMissing, Fifo };
enum class Console : std::uint8_t {
    File,
    Closed,
    DevFull,
    ReaderGone,
    Terminal,             // a pseudo-terminal in raw mode, so that bytes pass unchanged
    Pipe,                 // a pipe the harness drains while the program runs
    NonBlockingFullPipe,  // non-blocking, full when the program starts, drained slowly
    // output.txt or input.txt itself, opened to append as a shell's >> opens
    // it (cmd's for Windows programs, whose share modes then meet it); the
    // console is what the file gained.
    OutputFile,
    InputFile,
};

// One system call made to fail, counted among the calls the program makes on
// its own files (standard output, input.txt, output.txt), so that what the C
// runtime or a sanitizer does on files of its own does not shift the count.
struct FailedCall {
    std::string call{};                 // empty: every call goes through
    int occurrence = 1;                 // 1: the first such call of the program's own
    std::string outcome = "error=EIO";  // as strace's inject= takes it
};

struct Setup {
    Entry input = Entry::File;
    std::string inputBytes = "1\n2\n3\n4\n5\n";
    // When larger than inputBytes, input.txt is extended to it as a sparse file.
    std::uintmax_t inputLength = 0;
    mode_t inputMode = 0644;
    // With Entry::Fifo: written to input.txt one at a time, each once the
    // program waits in a read of it; the harness closes its end after the last.
    std::vector<std::string> inputPieces{};
    Entry output = Entry::Missing;
    std::string outputBytes{};
    // When larger than outputBytes, output.txt is extended to it as a sparse file.
    std::uintmax_t outputLength = 0;
    mode_t outputMode = 0644;
    Console console = Console::File;
    std::vector<std::string> arguments{};
    // Command put in front of the program: strace, prlimit, sh...
    std::vector<std::string> wrapper{};
    Hold hold = Hold::None;
    std::string heldFile{};
    // Runs the program as nobody; with it, directoryMode is usually 0777.
    bool unprivileged = false;
    mode_t directoryMode = 0755;
    mode_t umask = 022;
    FailedCall failedCall{};
};

struct Outcome {
    int exitStatus = -1;  // -1 when the program did not exit by itself
    int signal = 0;       // the signal that ended it, if one did
    std::string console;
    std::string errors;            // standard error
    bool consoleFlagsKept = true;  // the console's file status flags as they were handed over
    Entry output = Entry::Missing;
    std::string outputBytes{};
    // When larger than outputBytes, output.txt is extended to it as a sparse file.
    std::uintmax_t outputLength = 0;
    mode_t outputMode = 0;
    std::string inputBytes{};            // what input.txt holds afterwards, if it is a file
    std::vector<std::string> leftovers;  // entries besides input.txt and output.txt
    // With Entry::Fifo: the console each time the program waited for input,
    // before each piece and after the last.
    std::vector<std::string> consoleWhileWaiting{};
};

Outcome run(const std::string& program, const Setup& setup);

// The words that start program: the runner and its options, if any, then the program.
std::vector<std::string> startCommand(const std::string& program,
                                      const std::string& runner = VECDOUBLE_RUNNER);

// The name of a command that a run with this setup needs and this machine
// lacks, so that the test can be skipped with it as the reason.
std::optional<std::string> missingTool(const Setup& setup);
bool isInstalled(const std::string& command);

struct Call {
    std::string name;
    std::string arguments;
    std::string result;
    int occurrence = 0;  // among the program's own calls of its name, from 1
};

// The calls of the given kinds (strace's trace= list) that a run makes on
// its own files.
std::vector<Call> ownCalls(const std::string& program, const Setup& setup,
                           const std::string& kinds);

// The command line that reproduces a run, for failure messages.
std::string commandLine(const std::string& program, const Setup& setup);

// The bytes with control characters escaped, for failure messages.
std::string visible(const std::string& bytes);

}  // namespace e2e
