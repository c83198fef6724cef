// Loads a program built as a DLL and runs its main, as the loader of a
// program moved from its link-time base would: load_program IMAGE. The
// image's preferred base is this program's own, so the loader must move it.

#include "windows_path.h"

#include <windows.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 125;
    const HMODULE image = ::LoadLibraryA(windowsPath(argv[1]).c_str());
    if (image == nullptr)
        return 126;
    using Main = int (*)();
    const auto programMain = reinterpret_cast<Main>(::GetProcAddress(image, "main"));
    if (programMain == nullptr)
        return 127;
    return programMain();
}
