/*
 * Collects bytes for a file and hands them to writeAll when the buffer is full or at close. The
 * put area starts out null, so the first byte reaches overflow, which allocates the buffer; while
 * allocation fails, bytes are written singly.
 */
#include "output_file_buffer.h"

#include "platform.h"
#include "write_all.h"

#include <new>

OutputFileBuffer::~OutputFileBuffer()
{
    if (descriptor >= 0)
        close();
}

bool OutputFileBuffer::open(const char* name)
{
    descriptor = osCreateWrite(name);
    return descriptor >= 0;
}

bool OutputFileBuffer::close()
{
    if (descriptor < 0)
        return false;
    // The pending bytes must go out before the buffer is freed and the descriptor closed. A
    // failure in either step makes the result false, but the cleanup still completes.
    bool written = writeOut();
    delete[] buffer;
    buffer = nullptr;
    setp(nullptr, nullptr);
    if (!osClose(descriptor))
        written = false;
    descriptor = -1;
    return written;
}

auto OutputFileBuffer::overflow(int_type c) -> int_type
{
    if (descriptor < 0)
        return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);

    if (buffer == nullptr) {
        buffer = new (std::nothrow) char[bufferSize];
        if (buffer != nullptr)
            setp(buffer, buffer + bufferSize);
    } else if (!writeOut()) {
        return traits_type::eof();
    }

    const char byte = traits_type::to_char_type(c);
    if (buffer == nullptr)
        return writeAll(descriptor, &byte, 1) ? c : traits_type::eof();
    *pptr() = byte;
    // The new byte is stored after the flush, so it waits for the next one.
    pbump(1);
    return c;
}

// The pending bytes are gone afterwards, written or not.
bool OutputFileBuffer::writeOut()
{
    if (buffer == nullptr)
        return true;
    const bool written = writeAll(descriptor, pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(buffer, buffer + bufferSize);
    return written;
}
