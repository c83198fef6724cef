#pragma once

#include <cstddef>
#include <streambuf>
#include <string_view>

// Reads a file through the platform's descriptor, and hands out its bytes
// one at a time, as any stream buffer does, or as a run of the buffered
// bytes that a reader takes as many of as it wants. A read that fails ends
// the input as end of file does, for good: the stream buffer never throws,
// and never reads again after a failure. All buffers share one static
// buffer: one may be open at a time, as readStep's is.
class InputFileBuffer : public std::streambuf {
public:
    static constexpr std::size_t bufferSize = std::size_t{128} * 1024;

    InputFileBuffer() = default;
    InputFileBuffer(const InputFileBuffer&) = delete;
    InputFileBuffer& operator=(const InputFileBuffer&) = delete;
    ~InputFileBuffer() override;

    bool open(const char* name);
    // The buffered bytes not yet taken, read from the file first when there
    // are none; empty at the end of the file.
    std::string_view buffered();
    // Takes the first count bytes of buffered().
    void take(std::size_t count);

protected:
    int_type underflow() override;

private:
    int descriptor = -1;
    bool ended = false;
};
