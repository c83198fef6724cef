#include "input_file_buffer.h"

#include <cerrno>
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

auto InputFileBuffer::underflow() -> int_type
{
    if (descriptor < 0)
        return traits_type::eof();
    ssize_t count;
    do
        count = ::read(descriptor, buffer, sizeof buffer);
    while (count < 0 && errno == EINTR);
    if (count <= 0)
        return traits_type::eof();
    setg(buffer, buffer, buffer + count);
    return traits_type::to_int_type(buffer[0]);
}
