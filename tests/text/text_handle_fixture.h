#pragma once

// A fresh directory for each test, a pipe standing for the console, and
// ioResult cleared before and after.

#include "test_pipe.h"
#include "text_handle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// A handle open for writing on a platform file, as the start-up binds the console.
inline TextHandle writingHandle(OsFile file, bool lineEndWritesOut)
{
    TextHandle text;
    bindName(text, "");
    text.mode = HandleMode::writing;
    text.file = file;
    text.lineEndWritesOut = lineEndWritesOut;
    return text;
}

class TextHandleTest : public testing::Test {
protected:
    void SetUp() override
    {
        ioResult = 0;
        directory = std::filesystem::temp_directory_path() /
                    ("vecdouble-handle-" + std::to_string(std::random_device()()));
        std::filesystem::create_directory(directory);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(directory);
        ioResult = 0;
    }

    std::string path(const char* name) const { return (directory / name).string(); }

    void writeFile(const char* name, const std::string& bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    TestPipe pipe;
    std::filesystem::path directory;
};
