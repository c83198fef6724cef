// Loads a program built as a DLL and runs its main, as the loader of a
// program moved from its link-time base would: load_program IMAGE. The
// image's preferred base is this program's own, so the loader must move it.

#include <windows.h>

#include <string>

namespace {

// Wine takes the image's path as this machine gives it: drive Z: is its root.
std::string windowsPath(std::string path)
{
    if (!path.empty() && path.front() == '/')
        path = "Z:" + path;
    for (auto& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

}  // namespace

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
