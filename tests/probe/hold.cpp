// Holds a file while it runs a program, as another run would:
// hold shared|exclusive FILE PROGRAM [ARGUMENT...]. "shared" opens the file
// for reading and writing, letting others read and write it, as a writer
// that keeps nobody out would; "exclusive" as vecdouble-text does, with share
// mode 0. Ends with the program's exit code.

#include "../windows/windows_path.h"

#include <windows.h>

#include <string>

int main(int argc, char** argv)
{
    if (argc < 4)
        return 125;
    const DWORD sharing = std::string(argv[1]) == "shared" ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
    const HANDLE held = ::CreateFileA(argv[2], GENERIC_READ | GENERIC_WRITE, sharing, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE)
        return 126;
    std::string command = "\"" + windowsPath(argv[3]) + "\"";
    for (int i = 4; i < argc; ++i)
        command += std::string(" \"") + argv[i] + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                         &startup, &process) == 0)
        return 127;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(held);
    return static_cast<int>(code);
}
