#pragma once

#include <cstddef>
#include <streambuf>

// Writes a file through the platform's descriptor, fully buffered: the bytes reach the
// file when the 512-byte buffer fills and at close(), nowhere else.
class OutputFileBuffer : public std::streambuf {
public:
    static constexpr std::size_t bufferSize = 512;

    OutputFileBuffer() = default;
    OutputFileBuffer(const OutputFileBuffer&) = delete;
    OutputFileBuffer& operator=(const OutputFileBuffer&) = delete;
    ~OutputFileBuffer() override;

    // Creates or empties the file, new files with rw-rw-r-- less the umask.
    bool open(const char* name);
    // Writes out what is pending and closes; false when anything failed.
    bool close();

protected:
    int_type overflow(int_type c) override;

private:
    bool writeOut();

    int descriptor = -1;
    char* buffer = nullptr;
};
