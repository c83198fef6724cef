#pragma once

#include <cstddef>
#include <streambuf>

// Standard output, buffered as the C library buffers it: on a terminal each
// line is written as it ends, elsewhere the bytes wait until the buffer is
// full or the stream is flushed, as it is when the program ends. A write
// that fails is reported to the stream, which goes bad and drops every later
// byte.
class ConsoleBuffer : public std::streambuf {
public:
    static constexpr std::size_t bufferSize = 4096;

    explicit ConsoleBuffer(int file);
    ConsoleBuffer(const ConsoleBuffer&) = delete;
    ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool writeOut();

    int file;
    bool lineBuffered;
    char buffer[bufferSize];
};
