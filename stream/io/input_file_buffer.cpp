#include "input_file_buffer.h"

#include "platform.h"

namespace {

// Static, so that a small stack limit does not end the run and no memory is
// asked for.
char bytes[InputFileBuffer::bufferSize];

}  // namespace

InputFileBuffer::~InputFileBuffer()
{
    if (descriptor >= 0)
        osClose(descriptor);
}

bool InputFileBuffer::open(const char* name)
{
    descriptor = osOpenRead(name);
    return descriptor >= 0;
}

std::string_view InputFileBuffer::buffered()
{
    if (gptr() == egptr())
        underflow();
    return {gptr(), static_cast<std::size_t>(egptr() - gptr())};
}

void InputFileBuffer::take(std::size_t count)
{
    gbump(static_cast<int>(count));
}

auto InputFileBuffer::underflow() -> int_type
{
    if (descriptor < 0 || ended)
        return traits_type::eof();
    const std::ptrdiff_t count = osRead(descriptor, bytes, sizeof bytes);
    if (count <= 0) {
        ended = true;
        return traits_type::eof();
    }
    setg(bytes, bytes, bytes + count);
    return traits_type::to_int_type(bytes[0]);
}
