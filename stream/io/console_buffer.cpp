#include "console_buffer.h"

#include "platform.h"
#include "write_all.h"

ConsoleBuffer::ConsoleBuffer(int file) : file(file), lineBuffered(osIsTerminal(file))
{
    // Line by line, the put area ends at the next byte, so that each byte passes through overflow.
    setp(buffer, lineBuffered ? buffer : buffer + bufferSize);
}

auto ConsoleBuffer::overflow(int_type c) -> int_type
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    if (pptr() == buffer + bufferSize && !writeOut())
        return traits_type::eof();

    const auto used = static_cast<int>(pptr() - pbase());
    setp(buffer, lineBuffered ? buffer + used + 1 : buffer + bufferSize);
    pbump(used);
    const char byte = traits_type::to_char_type(c);
    *pptr() = byte;
    pbump(1);
    if (lineBuffered && byte == '\n' && !writeOut())
        return traits_type::eof();
    return c;
}

int ConsoleBuffer::sync()
{
    return writeOut() ? 0 : -1;
}

// The pending bytes are gone afterwards, written or not.
bool ConsoleBuffer::writeOut()
{
    if (!writeAll(file, pbase(), static_cast<std::size_t>(pptr() - pbase()))) {
        setp(nullptr, nullptr);
        return false;
    }
    setp(buffer, lineBuffered ? buffer : buffer + bufferSize);
    return true;
}
