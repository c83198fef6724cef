#include "input_file_buffer.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

InputFileBuffer::~InputFileBuffer()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

bool InputFileBuffer::open(const char* name)
{
    descriptor = ::open(name, O_RDONLY, 0664);
    return descriptor >= 0;
}

namespace {

bool isWhitespace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr std::uint64_t eightSpaces = 0x2020202020202020;

}  // namespace

void InputFileBuffer::skipWhitespace()
{
    for (;;) {
        char* next = gptr();
        char* const last = egptr();
        // Runs of blanks, the usual padding, go eight bytes at a step.
        std::uint64_t word;
        while (last - next >= 8 && (std::memcpy(&word, next, 8), word == eightSpaces))
            next += 8;
        while (next < last && isWhitespace(*next))
            ++next;
        setg(eback(), next, last);
        if (next < last || traits_type::eq_int_type(underflow(), traits_type::eof()))
            return;
    }
}

auto InputFileBuffer::underflow() -> int_type
{
    if (descriptor < 0 || ended)
        return traits_type::eof();
    ssize_t count;
    do
        count = ::read(descriptor, buffer, sizeof buffer);
    while (count < 0 && errno == EINTR);
    if (count <= 0) {
        ended = true;
        return traits_type::eof();
    }
    setg(buffer, buffer, buffer + count);
    return traits_type::to_int_type(buffer[0]);
}
