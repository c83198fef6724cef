#include "input_file_buffer.h"

#include "digit_scan.h"
#include "platform.h"
#include "whitespace_scan.h"

#include <new>

InputFileBuffer::~InputFileBuffer()
{
    if (descriptor >= 0)
        osClose(descriptor);
}

bool InputFileBuffer::open(const char* name)
{
    descriptor = osOpenRead(name);
    if (descriptor < 0)
        return false;
    buffer.reset(new (std::nothrow) Block);
    size = buffer != nullptr ? bufferSize : sizeof smallBuffer;
    return true;
}

template <typename Scan>
void InputFileBuffer::takeRun(Scan scan)
{
    for (;;) {
        char* const last = egptr();
        char* const next = gptr() + (scan(gptr(), last) - gptr());
        setg(eback(), next, last);
        if (next < last || traits_type::eq_int_type(underflow(), traits_type::eof()))
            return;
    }
}

void InputFileBuffer::skipWhitespace()
{
    takeRun(skipWhitespaceBytes);
}

void InputFileBuffer::takeDigits(std::uint64_t& magnitude)
{
    takeRun([&magnitude](const char* next, const char* last) {
        return takeDigitBytes(next, last, magnitude);
    });
}

auto InputFileBuffer::underflow() -> int_type
{
    if (descriptor < 0 || ended)
        return traits_type::eof();
    char* const start = buffer != nullptr ? buffer->bytes : smallBuffer;
    const std::ptrdiff_t count = osRead(descriptor, start, size);
    if (count <= 0) {
        ended = true;
        return traits_type::eof();
    }
    setg(start, start, start + count);
    return traits_type::to_int_type(start[0]);
}
