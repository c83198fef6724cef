#pragma once

// Wine takes a program's or an image's path as this machine gives it: drive
// Z: is its root.

#include <string>

inline std::string windowsPath(std::string path)
{
    if (!path.empty() && path.front() == '/')
        path = "Z:" + path;
    for (auto& c : path)
        if (c == '/')
            c = '\\';
    return path;
}
