/*
 * Buffers a file's output over POSIX calls. Bytes gather in the put area until overflow or close
 * has writeOut pass them to writeAll, which loops until the descriptor has taken them all. A
 * descriptor of -1 marks the file as closed, and overflow then refuses bytes.
 */
#include "output_file_buffer.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <unistd.h>

OutputFileBuffer::~OutputFileBuffer()
{
    if (descriptor >= 0)
        close();
}

bool OutputFileBuffer::open(const char* name)
{
    descriptor = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0664);
    return descriptor >= 0;
}

bool OutputFileBuffer::close()
{
    if (descriptor < 0)
        return false;
    bool written = writeOut();
    delete[] buffer;
    buffer = nullptr;
    // With the put area null, a byte put after closing reaches overflow instead of freed memory.
    setp(nullptr, nullptr);
    if (::close(descriptor) != 0)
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

    // A null buffer means the first byte or an earlier failed allocation, so allocation is tried
    // again here; otherwise overflow was called because the buffer is full.
    if (buffer == nullptr) {
        buffer = new (std::nothrow) char[bufferSize];
        if (buffer != nullptr)
            setp(buffer, buffer + bufferSize);
    } else if (!writeOut()) {
        return traits_type::eof();
    }

    const char byte = traits_type::to_char_type(c);
    if (buffer == nullptr)
        return writeAll(&byte, 1) ? c : traits_type::eof();
    *pptr() = byte;
    pbump(1);
    return c;
}

// The pending bytes are gone afterwards, written or not.
bool OutputFileBuffer::writeOut()
{
    if (buffer == nullptr)
        return true;
    const bool written = writeAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(buffer, buffer + bufferSize);
    return written;
}

bool OutputFileBuffer::writeAll(const char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(descriptor, bytes, count);
        // A signal that interrupts the write before any byte is taken is no failure, so the same
        // bytes are tried again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        // A short write moves on by what was taken: 200 of 512 bytes leaves 312 for the next call.
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}
