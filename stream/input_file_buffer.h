#pragma once

#include <streambuf>

// Reads a file through a descriptor. A read that fails ends the input as
// end of file does: the stream buffer never throws.
class InputFileBuffer : public std::streambuf {
public:
    InputFileBuffer() = default;
    InputFileBuffer(const InputFileBuffer&) = delete;
    InputFileBuffer& operator=(const InputFileBuffer&) = delete;
    ~InputFileBuffer() override;

    bool open(const char* name);

protected:
    int_type underflow() override;

private:
    int descriptor = -1;
    char buffer[65536];
};
