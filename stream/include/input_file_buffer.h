#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <streambuf>

// Reads a file through the platform's descriptor. A read that fails ends the
// input as end of file does, for good: the stream buffer never throws, and
// never reads again after a failure.
class InputFileBuffer : public std::streambuf {
public:
    static constexpr std::size_t bufferSize = std::size_t{128} * 1024;

    InputFileBuffer() = default;
    InputFileBuffer(const InputFileBuffer&) = delete;
    InputFileBuffer& operator=(const InputFileBuffer&) = delete;
    ~InputFileBuffer() override;

    bool open(const char* name);
    // Takes the whitespace of the "C" locale up to the next other byte, a
    // buffer at a time instead of a character at a time.
    void skipWhitespace();
    // Takes the digits up to the next other byte into magnitude, as
    // `magnitude = magnitude * 10 + digit` does modulo 2^64, several at a time.
    void takeDigits(std::uint64_t& magnitude);

protected:
    int_type underflow() override;

private:
    // Moves the read position to where scan says a run ends, filling the
    // buffer again while the run reaches its end.
    template <typename Scan>
    void takeRun(Scan scan);

    int descriptor = -1;
    bool ended = false;
    // Aligned to a cache line, where the system copies file data several
    // times faster than to an address that is merely 16-byte aligned.
    struct alignas(64) Block {
        char bytes[bufferSize];
    };
    // On the heap, so that a small stack limit does not end the run; the
    // small buffer serves when memory is exhausted.
    std::unique_ptr<Block> buffer;
    std::size_t size = 0;
    alignas(64) char smallBuffer[256];
};
