#include "harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace fs = std::filesystem;

namespace e2e {
namespace {

// Under Wine, a user's first run also makes that user's prefix.
constexpr auto timeLimit = std::chrono::seconds(windowsPrograms ? 120 : 30);

// A mkstemp or mkdtemp pattern under TMPDIR, or /tmp when it is not set.
std::string temporaryDirectory()
{
    const char* directory = std::getenv("TMPDIR");
    return directory != nullptr && *directory != '\0' ? directory : "/tmp";
}

// Where the unprivileged cases' user can reach its files, as the build
// chose it (tests/CMakeLists.txt).
std::string scratchPattern(const char* name, bool reachable = false)
{
    return (reachable ? std::string(VECDOUBLE_REACHABLE_TMPDIR) : temporaryDirectory()) + "/" +
           name + "-XXXXXX";
}

void writeFile(const fs::path& path, const std::string& bytes, mode_t mode)
{
    std::ofstream(path, std::ios::binary) << bytes;
    fs::permissions(path, static_cast<fs::perms>(mode));
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The start of a file that a failing run may have left huge (a sparse
// output.txt never cut), enough to differ from what any run should leave.
std::string readStart(const fs::path& path)
{
    constexpr std::size_t enough = std::size_t{64} * 1024;
    std::ifstream in(path, std::ios::binary);
    std::string start(enough, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(in.gcount()));
    return start;
}

// What a link to a missing file names, beside the link.
constexpr const char* linkTarget = "target.txt";

// The run's own full device in root, or /dev/full where no node can be made
// or opened there (a user's run, a file system without devices).
fs::path fullDevice(const fs::path& root)
{
    fs::path own = root / "full";
    if (::mknod(own.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        return "/dev/full";
    const int opened = ::open(own.c_str(), O_WRONLY);
    if (opened < 0) {
        fs::remove(own);
        return "/dev/full";
    }
    ::close(opened);
    return own;
}

// An entry of the run's folder, which lies in the scratch root.
void place(const fs::path& path, Entry entry, const std::string& bytes, mode_t mode)
{
    switch (entry) {
    case Entry::Missing: break;
    case Entry::File: writeFile(path, bytes, mode); break;
    case Entry::Directory: fs::create_directory(path); break;
    case Entry::LinkToFullDevice:
        fs::create_symlink(fullDevice(path.parent_path().parent_path()), path);
        break;
    case Entry::LinkToMissing: fs::create_symlink(linkTarget, path); break;
    case Entry::Fifo: ::mkfifo(path.c_str(), mode); break;
    }
}

// Every descriptor from first on, however high the test runner's reach.
void closeDescriptorsFrom(int first)
{
#if defined(SYS_close_range)
    if (::syscall(SYS_close_range, first, ~0U, 0) == 0)
        return;
#endif
    const long limit = ::sysconf(_SC_OPEN_MAX);
    for (long fd = first; fd < (limit > 0 ? limit : 1024); ++fd)
        ::close(static_cast<int>(fd));
}

// In the child, between fork and exec; the harness runs no other thread.
[[noreturn]] void startChild(const fs::path& work, const Setup& setup, int console, int errors,
                             char* const* argv)
{
    const int input = ::open("/dev/null", O_RDONLY);
    ::dup2(input, 0);
    if (setup.console == Console::Closed)
        ::close(1);
    else
        ::dup2(console, 1);
    ::dup2(errors, 2);
    closeDescriptorsFrom(3);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
    ::umask(setup.umask);
    // A sanitized build's leak check cannot work under strace, and says so on standard error.
    if (!setup.wrapper.empty() && setup.wrapper.front() == "strace")
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    if (::chdir(work.c_str()) != 0)
        ::_exit(126);
    ::execvp(argv[0], argv);
    ::_exit(127);
}

constexpr const char* ownFileNames[] = {"\"input.txt\"", "\"output.txt\""};

std::optional<int> descriptorOf(const Call& call)
{
    if (call.arguments.empty() || std::isdigit(static_cast<unsigned char>(call.arguments[0])) == 0)
        return std::nullopt;
    return std::stoi(call.arguments);
}

// Every call of the given kinds in a run, and which of them are on the program's own files.
std::vector<std::pair<Call, bool>> trace(const std::string& program, Setup setup,
                                         const std::string& kinds)
{
    std::string log = scratchPattern("vecdouble-trace");
    ::close(::mkstemp(log.data()));
    setup.failedCall = {};
    setup.wrapper.insert(setup.wrapper.begin(), {"strace", "-f", "-qq", "-s", "0", "-o", log, "-e",
                                                 "trace=" + kinds + ",openat,close", "--"});
    run(program, setup);

    static const std::regex line(R"(^(?:\d+\s+)?(\w+)\((.*)\)\s+=\s+(\S+).*$)");
    std::vector<std::pair<Call, bool>> calls;
    std::map<std::string, int> seen;
    std::set<int> own = {1};
    std::ifstream in(log);
    for (std::string text; std::getline(in, text);) {
        std::smatch match;
        if (!std::regex_match(text, match, line))
            continue;
        Call call{match[1].str(), match[2].str(), match[3].str(), ++seen[match[1].str()]};
        bool isOwn = false;
        if (call.name == "openat") {
            for (const char* name : ownFileNames)
                isOwn = isOwn || call.arguments.find(name) != std::string::npos;
            if (isOwn && call.result != "-1")
                own.insert(std::stoi(call.result));
        } else if (const auto descriptor = descriptorOf(call)) {
            isOwn = own.contains(*descriptor);
            if (isOwn && call.name == "close" && *descriptor != 1)
                own.erase(*descriptor);
        }
        calls.emplace_back(call, isOwn);
    }
    ::unlink(log.c_str());
    return calls;
}

// strace in front of the program, failing the failed call at its count in the whole run.
std::vector<std::string> injection(const std::string& program, const Setup& setup)
{
    // The programs read input.txt alone, and a sanitizer's runtime reads files
    // of its own a varying number of times before main: strace counts only the
    // reads of input.txt, named by its whole path, or strace says how it
    // resolved the name. No leak check under strace, as below.
    if (setup.failedCall.call == "read")
        return {"sh", "-c",
                "ASAN_OPTIONS=detect_leaks=0 exec strace -f -qq -o /dev/null "
                "-P \"$(pwd -P)/input.txt\" -e trace=read "
                "-e inject=read:" +
                    setup.failedCall.outcome +
                    ":when=" + std::to_string(setup.failedCall.occurrence) + " -- \"$@\"",
                "sh"};
    int ownSeen = 0;
    int when = 0;
    for (const auto& [call, isOwn] : trace(program, setup, setup.failedCall.call))
        if (isOwn && call.name == setup.failedCall.call && ++ownSeen == setup.failedCall.occurrence)
            when = call.occurrence;
    if (when == 0)
        throw std::runtime_error("the run makes no such call: " + setup.failedCall.call);
    return {"strace",
            "-f",
            "-qq",
            "-o",
            "/dev/null",
            "-e",
            "trace=" + setup.failedCall.call,
            "-e",
            "inject=" + setup.failedCall.call + ":" + setup.failedCall.outcome +
                ":when=" + std::to_string(when),
            "--"};
}

// A console that the harness reads while the program runs.
struct LiveConsole {
    int program = -1;  // the end the program writes to
    int reader = -1;
    std::size_t filler = 0;  // bytes put in before the program started
};

LiveConsole openTerminal()
{
    LiveConsole console;
    console.reader = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (console.reader < 0 || ::grantpt(console.reader) != 0 || ::unlockpt(console.reader) != 0)
        throw std::runtime_error("no pseudo-terminal");
    console.program = ::open(::ptsname(console.reader), O_RDWR | O_NOCTTY);
    termios raw{};
    if (console.program < 0 || ::tcgetattr(console.program, &raw) != 0)
        throw std::runtime_error("no pseudo-terminal");
    ::cfmakeraw(&raw);
    ::tcsetattr(console.program, TCSANOW, &raw);
    ::fcntl(console.reader, F_SETFL, O_NONBLOCK);
    return console;
}

LiveConsole openPipe()
{
    int ends[2];
    if (::pipe(ends) != 0)
        throw std::runtime_error("pipe failed");
    LiveConsole console{ends[1], ends[0]};
    ::fcntl(console.reader, F_SETFL, O_NONBLOCK);
    return console;
}

LiveConsole openFullPipe()
{
    LiveConsole console = openPipe();
    ::fcntl(console.program, F_SETFL, O_NONBLOCK);
    const std::string block(4096, 'F');
    for (ssize_t put; (put = ::write(console.program, block.data(), block.size())) > 0;)
        console.filler += static_cast<std::size_t>(put);
    return console;
}

// Takes what is waiting; slowly, a small piece per call, for a pipe that must stay nearly full.
void drain(const LiveConsole& console, std::string& into, bool slowly)
{
    char piece[4096];
    for (;;) {
        const ssize_t got = ::read(console.reader, piece, slowly ? 512 : sizeof piece);
        if (got <= 0)
            return;
        into.append(piece, static_cast<std::size_t>(got));
        if (slowly)
            return;
    }
}

// The number of read as /proc shows a program's calls: the kernel shows a
// 32-bit x86 program's own table, while qemu-user makes this machine's calls.
constexpr long readCall = e2e::processor == "i686" && !e2e::emulated ? 3 : SYS_read;

// Whether the program sleeps in a read of input.txt, with nothing to take.
bool waitsOnInput(pid_t program)
{
    const fs::path process = "/proc/" + std::to_string(program);
    const std::string stat = readFile(process / "stat");
    const auto state = stat.rfind(") ");
    if (state == std::string::npos || stat.compare(state + 2, 1, "S") != 0)
        return false;
    std::ifstream in(process / "syscall");
    long number = -1;
    std::string descriptor;
    if (!(in >> number >> descriptor) || number != readCall)
        return false;
    std::error_code ignored;
    const auto file = fs::read_symlink(
        process / "fd" / std::to_string(std::stoul(descriptor, nullptr, 16)), ignored);
    return file.filename() == "input.txt";
}

// Feeds a FIFO input.txt a piece at a time, each once the program waits for it.
struct InputFeed {
    fs::path fifo;
    std::vector<std::string> pieces;
    std::size_t next = 0;
    int writer = -1;

    bool done() const { return next > pieces.size(); }
};

void feed(InputFeed& input, pid_t program, const fs::path& consolePath, Outcome& outcome)
{
    if (input.writer < 0) {
        // Succeeds once the program has opened its end.
        input.writer = ::open(input.fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (input.writer < 0)
            return;
        ::fcntl(input.writer, F_SETFL, 0);
    }
    int unread = 0;
    if (::ioctl(input.writer, FIONREAD, &unread) != 0 || unread > 0 || !waitsOnInput(program))
        return;
    outcome.consoleWhileWaiting.push_back(readFile(consolePath));
    if (input.next < input.pieces.size()) {
        const auto& piece = input.pieces[input.next];
        if (::write(input.writer, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size()))
            throw std::runtime_error("the FIFO took less than a piece");
    } else {
        ::close(input.writer);
    }
    ++input.next;
}

}  // namespace

bool isInstalled(const std::string& command)
{
    const char* path = std::getenv("PATH");
    std::stringstream directories(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string directory; std::getline(directories, directory, ':');)
        if (::access((fs::path(directory) / command).c_str(), X_OK) == 0)
            return true;
    return false;
}

std::vector<std::string> startCommand(const std::string& program, const std::string& runner)
{
    if (runner.empty())
        return {program};
    std::vector<std::string> words = {runner};
    std::istringstream options(VECDOUBLE_RUNNER_OPTIONS);
    for (std::string word; options >> word;)
        words.push_back(word);
    words.push_back(program);
    return words;
}

std::optional<std::string> missingTool(const Setup& setup)
{
    std::vector<std::string> needed;
    if (!setup.wrapper.empty())
        needed.push_back(setup.wrapper.front());
    if (setup.hold != Hold::None && !windowsPrograms)
        needed.emplace_back("flock");
    if (!setup.failedCall.call.empty())
        needed.push_back("strace");
    if (setup.unprivileged && ::geteuid() == 0)
        needed.push_back("setpriv");
    for (const auto& tool : needed)
        if (!isInstalled(tool))
            return tool;
    return std::nullopt;
}

std::vector<Call> ownCalls(const std::string& program, const Setup& setup, const std::string& kinds)
{
    std::vector<Call> calls;
    std::map<std::string, int> ownSeen;
    for (auto& [call, isOwn] : trace(program, setup, kinds))
        if (isOwn && ("," + kinds + ",").find("," + call.name + ",") != std::string::npos) {
            call.occurrence = ++ownSeen[call.name];
            calls.push_back(call);
        }
    return calls;
}

std::string commandLine(const std::string& program, const Setup& setup)
{
    std::string line;
    auto words = setup.wrapper;
    if (!setup.failedCall.call.empty()) {
        const auto injected = injection(program, setup);
        words.insert(words.begin(), injected.begin(), injected.end());
    }
    words.push_back(program);
    words.insert(words.end(), setup.arguments.begin(), setup.arguments.end());
    for (const auto& word : words) {
        if (!line.empty())
            line += ' ';
        line.append("'").append(word).append("'");
    }
    return line;
}

namespace {

// A fresh scratch folder: ROOT holds the program's copy and the captured
// console and errors, ROOT/work is the program's current folder, laid out
// with input.txt and output.txt as the setup asks.
struct Scratch {
    fs::path root;
    fs::path work;
};

Scratch makeScratch(const Setup& setup)
{
    std::string pattern = scratchPattern("vecdouble-e2e", setup.unprivileged);
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    Scratch scratch{pattern, fs::path(pattern) / "work"};
    fs::permissions(scratch.root, static_cast<fs::perms>(0755));
    fs::create_directory(scratch.work);

    place(scratch.work / "input.txt", setup.input, setup.inputBytes, setup.inputMode);
    if (setup.input == Entry::File && setup.inputLength > setup.inputBytes.size())
        fs::resize_file(scratch.work / "input.txt", setup.inputLength);
    place(scratch.work / "output.txt", setup.output, setup.outputBytes, setup.outputMode);
    if (setup.output == Entry::File && setup.outputLength > setup.outputBytes.size())
        fs::resize_file(scratch.work / "output.txt", setup.outputLength);
    fs::permissions(scratch.work, static_cast<fs::perms>(setup.directoryMode));
    return scratch;
}

// The file a console of that kind is, if it is one of the run's own.
const char* consoleFileName(Console kind)
{
    return kind == Console::OutputFile  ? "output.txt"
           : kind == Console::InputFile ? "input.txt"
                                        : nullptr;
}

// A Linux path as Wine's drive Z: shows it.
std::string windowsPath(const std::string& path)
{
    std::string windows = "Z:" + path;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

// The words that start the run: the setup's wrapper, the unprivileged
// user's setpriv, the holder of a file, the runner and the program.
std::vector<std::string> fullCommand(const std::string& program, const Setup& setup,
                                     const Scratch& scratch)
{
    std::vector<std::string> command = setup.wrapper;
    std::vector<std::string> holder;
    if (setup.hold != Hold::None && windowsPrograms)
        holder = {VECDOUBLE_HOLD, setup.hold == Hold::Shared ? "shared" : "exclusive",
                  setup.heldFile};
    else if (setup.hold != Hold::None)
        holder = {"flock", setup.hold == Hold::Shared ? "--shared" : "--exclusive", "--nonblock",
                  setup.heldFile};
    std::string binary = program;
    const char* const configuredRunner = VECDOUBLE_RUNNER;
    std::string runner = configuredRunner;
    if (setup.unprivileged) {
        // Where the user can reach them, whatever the checkout's folder lets it reach.
        binary = (scratch.root / fs::path(program).filename()).string();
        fs::copy_file(program, binary);
        fs::permissions(binary, static_cast<fs::perms>(0755));
        if (!runner.empty()) {
            const std::string copied = (scratch.root / fs::path(runner).filename()).string();
            fs::copy_file(runner, copied);
            fs::permissions(copied, static_cast<fs::perms>(0755));
            runner = copied;
        }
        if (::geteuid() == 0)
            command.insert(command.begin(),
                           {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    }
    // The holder of a Windows program starts it itself, so it runs under the runner instead.
    auto started =
        startCommand(holder.empty() || !windowsPrograms ? binary : holder.front(), runner);
    if (const char* file = consoleFileName(setup.console); file != nullptr && windowsPrograms) {
        // Unquoted: Wine hands cmd a quote as \", which it cannot read.
        std::string redirected = windowsPath(fs::absolute(binary).string());
        redirected.append(" >> ").append(file);
        started = {runner, "cmd", "/c", redirected};
    }
    if (windowsPrograms && !holder.empty()) {
        command.insert(command.end(), started.begin(), started.end());
        command.insert(command.end(), holder.begin() + 1, holder.end());
        command.push_back(binary);
    } else {
        command.insert(command.end(), holder.begin(), holder.end());
        command.insert(command.end(), started.begin(), started.end());
    }
    command.insert(command.end(), setup.arguments.begin(), setup.arguments.end());
    return command;
}

// The standard output the program gets: a descriptor, -1 for none, and for
// a terminal or a pipe the live console whose other end the harness reads.
struct StandardOutput {
    int descriptor = -1;
    LiveConsole live;
};

StandardOutput openStandardOutput(Console kind, const Scratch& scratch, const fs::path& consolePath)
{
    StandardOutput output;
    switch (kind) {
    case Console::File:
        output.descriptor = ::open(consolePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        break;
    case Console::OutputFile:
    case Console::InputFile:
        // cmd opens a Windows program's file itself, and Wine's console is the harness's.
        output.descriptor = windowsPrograms
                                ? ::open(consolePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                                : ::open((scratch.work / consoleFileName(kind)).c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        break;
    case Console::DevFull: output.descriptor = ::open("/dev/full", O_WRONLY); break;
    case Console::ReaderGone: {
        int ends[2];
        if (::pipe(ends) != 0)
            throw std::runtime_error("pipe failed");
        ::close(ends[0]);
        output.descriptor = ends[1];
        break;
    }
    case Console::Terminal: output.live = openTerminal(); break;
    case Console::Pipe: output.live = openPipe(); break;
    case Console::NonBlockingFullPipe: output.live = openFullPipe(); break;
    case Console::Closed: break;
    }
    if (output.live.program >= 0)
        output.descriptor = output.live.program;
    return output;
}

// Waits for the program, killing it past the time limit, while it feeds a
// FIFO input.txt and reads a live console; returns the wait status.
int await(pid_t child, const Setup& setup, const Scratch& scratch, const fs::path& consolePath,
          StandardOutput& output, std::string& liveBytes, Outcome& outcome)
{
    InputFeed input{scratch.work / "input.txt", setup.inputPieces};
    if (setup.input != Entry::Fifo)
        input.next = input.pieces.size() + 1;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        if (output.live.reader >= 0)
            drain(output.live, liveBytes, setup.console == Console::NonBlockingFullPipe);
        if (!input.done())
            feed(input, child, consolePath, outcome);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (input.writer >= 0 && !input.done())
        ::close(input.writer);
    return status;
}

// What the run left in its folder: output.txt and any other file.
void lookAtTheFolder(const fs::path& work, Outcome& outcome)
{
    const fs::path output = work / "output.txt";
    const auto outputStatus = fs::symlink_status(output);
    if (fs::is_symlink(outputStatus) && fs::is_character_file(output)) {
        outcome.output = Entry::LinkToFullDevice;
    } else if (fs::is_symlink(outputStatus)) {
        // A link to a file the run may have made: its bytes and mode are the file's.
        outcome.output = Entry::LinkToMissing;
        if (fs::exists(output)) {
            outcome.outputBytes = readStart(output);
            outcome.outputMode = static_cast<mode_t>(fs::status(output).permissions()) & 07777;
        }
    } else if (fs::is_directory(outputStatus)) {
        outcome.output = Entry::Directory;
    } else if (fs::exists(outputStatus)) {
        outcome.output = Entry::File;
        outcome.outputBytes = readStart(output);
        outcome.outputMode = static_cast<mode_t>(outputStatus.permissions()) & 07777;
    }
    if (fs::is_regular_file(fs::symlink_status(work / "input.txt")))
        outcome.inputBytes = readStart(work / "input.txt");
    for (const auto& entry : fs::directory_iterator(work)) {
        const auto name = entry.path().filename().string();
        const bool linkTargetKept = outcome.output == Entry::LinkToMissing && name == linkTarget;
        if (name != "input.txt" && name != "output.txt" && !linkTargetKept)
            outcome.leftovers.push_back(name);
    }
}

}  // namespace

Outcome run(const std::string& program, const Setup& setup)
{
    if (!setup.failedCall.call.empty()) {
        Setup injected = setup;
        const auto wrapper = injection(program, setup);
        injected.wrapper.insert(injected.wrapper.begin(), wrapper.begin(), wrapper.end());
        injected.failedCall = {};
        return run(program, injected);
    }

    const Scratch scratch = makeScratch(setup);
    std::vector<std::string> command = fullCommand(program, setup, scratch);
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (auto& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const fs::path consolePath = scratch.root / "console";
    const fs::path errorsPath = scratch.root / "errors";
    const int errors = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    StandardOutput output = openStandardOutput(setup.console, scratch, consolePath);
    const int handedFlags = output.descriptor >= 0 ? ::fcntl(output.descriptor, F_GETFL) : 0;
    const pid_t child = ::fork();
    if (child == 0)
        startChild(scratch.work, setup, output.descriptor, errors, argv.data());
    // The end a live console's program writes to stays open here, for its flags and its buffer.
    if (output.descriptor >= 0 && output.live.program < 0)
        ::close(output.descriptor);
    ::close(errors);

    Outcome outcome;
    std::string liveBytes;
    const int status = await(child, setup, scratch, consolePath, output, liveBytes, outcome);
    LiveConsole& live = output.live;
    if (live.reader >= 0) {
        drain(live, liveBytes, false);
        outcome.consoleFlagsKept = ::fcntl(live.program, F_GETFL) == handedFlags;
        ::close(live.program);
        ::close(live.reader);
    }
    if (WIFEXITED(status))
        outcome.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    outcome.console = live.reader >= 0 ? liveBytes.substr(std::min(live.filler, liveBytes.size()))
                                       : readFile(consolePath);
    outcome.errors = readFile(errorsPath);
    lookAtTheFolder(scratch.work, outcome);
    if (consoleFileName(setup.console) != nullptr) {
        const bool isOutput = setup.console == Console::OutputFile;
        const std::string& before = isOutput ? setup.outputBytes : setup.inputBytes;
        const std::string& after = isOutput ? outcome.outputBytes : outcome.inputBytes;
        outcome.console = after.starts_with(before) ? after.substr(before.size()) : after;
    }

    std::error_code ignored;
    fs::permissions(scratch.work, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(scratch.root, ignored);
    return outcome;
}

std::string visible(const std::string& bytes)
{
    std::ostringstream out;
    for (const unsigned char c : bytes) {
        if (c == '\n')
            out << "\\n\n";
        else if (c == '\r')
            out << "\\r";
        else if (c == '\\')
            out << "\\\\";
        else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out << hex;
        } else
            out << c;
    }
    return out.str();
}

}  // namespace e2e
