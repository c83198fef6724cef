#pragma once

// A fresh directory for each test, a pipe standing for the console, and
// ioResult cleared before and after.

#include "test_pipe.h"
#include "text_handle.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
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

// An open of a name that must fail with a number, leaving the handle closed.
struct RefusedOpen {
    std::string name;
    void (*operation)(TextHandle&);
    std::uint16_t number;
};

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

    template <std::size_t count>
    void expectRefused(const RefusedOpen (&opens)[count])
    {
        for (const auto& open : opens) {
            ioResult = 0;
            TextHandle text;
            bindName(text, open.name.c_str());
            open.operation(text);
            EXPECT_EQ(ioResult, open.number) << open.name;
            EXPECT_EQ(text.mode, HandleMode::closed) << open.name;
        }
    }

    TestPipe pipe;
    std::filesystem::path directory;
};
