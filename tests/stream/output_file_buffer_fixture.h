/*
 * Gives each stream test a randomly named directory under the system's temporary one, removed with
 * all it holds afterwards, and reads the output file back for comparison.
 */
#pragma once

// A fresh directory for each test, with the path of its output.txt.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

class OutputFileBufferTest : public testing::Test {
protected:
    void SetUp() override
    {
        directory = std::filesystem::temp_directory_path() /
                    ("vecdouble-buffer-" + std::to_string(std::random_device()()));
        std::filesystem::create_directory(directory);
        path = (directory / "output.txt").string();
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    std::string contents() const
    {
        // Binary mode keeps a carriage return before a line feed visible to the comparison.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path directory;
    std::string path;
};
