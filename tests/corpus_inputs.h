#pragma once

// The inputs of one program's fuzz corpus, by file name, for the unit tests
// that run them through the comparison the fuzz target makes.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

inline std::vector<std::pair<std::string, std::string>> corpusInputs(const std::string& program)
{
    std::vector<std::pair<std::string, std::string>> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(VECDOUBLE_CORPUS "/" + program)) {
        std::ifstream in(entry.path(), std::ios::binary);
        inputs.emplace_back(entry.path().filename().string(),
                            std::string{std::istreambuf_iterator<char>(in), {}});
    }
    return inputs;
}
