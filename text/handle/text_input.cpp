#include "handle_internal.h"
#include "text_handle.h"
#include "token_number.h"

#include <cstring>

namespace {

constexpr std::size_t tokenLimit = 255;

bool readyToRead(TextHandle& text)
{
    if (ioResult != 0)
        return false;
    if (text.mode == HandleMode::reading)
        return true;
    setIoResult(text.mode == HandleMode::writing ? fileNotOpenForInput : fileNotOpen);
    return false;
}

void fill(TextHandle& text)
{
    std::uint32_t count = 0;
    if (!osRead(text.file, text.buffer, textBufferSize, count))
        setIoResult(mapOsError(osLastError()));
    text.position = 0;
    text.end = static_cast<std::uint16_t>(count);
}

// The next byte without taking it, or -1 at the end of the file.
int peekByte(TextHandle& text)
{
    if (text.position == text.end)
        fill(text);
    if (text.position == text.end)
        return -1;
    return static_cast<unsigned char>(text.buffer[text.position]);
}

bool isSeparator(int byte)
{
    return byte == '\t' || byte == '\n' || byte == '\r' || byte == ' ';
}

constexpr std::uint64_t eightBlanks = 0x2020202020202020;

// A buffer at a time: long runs of separators must cost no more than reading them.
void skipSeparators(TextHandle& text)
{
    for (;;) {
        const char* next = text.buffer + text.position;
        const char* const last = text.buffer + text.end;
        std::uint64_t word;
        while (last - next >= 8 && (std::memcpy(&word, next, 8), word == eightBlanks))
            next += 8;
        while (next < last && isSeparator(static_cast<unsigned char>(*next)))
            ++next;
        text.position = static_cast<std::uint16_t>(next - text.buffer);
        if (next < last)
            return;
        fill(text);
        if (text.position == text.end)
            return;
    }
}

}  // namespace

void openRead(TextHandle& text)
{
    openText(text, HandleMode::reading, osOpenRead);
}

std::int32_t readInteger(TextHandle& text)
{
    if (!readyToRead(text))
        return 0;

    skipSeparators(text);

    int byte =
        text.position < text.end ? static_cast<unsigned char>(text.buffer[text.position]) : -1;
    char token[tokenLimit];
    std::size_t length = 0;
    while (byte >= 0 && !isSeparator(byte)) {
        token[length++] = static_cast<char>(byte);
        ++text.position;
        if (length == tokenLimit)
            break;
        byte = peekByte(text);
    }

    std::int32_t value = 0;
    if (!tokenToInteger({token, length}, value)) {
        setIoResult(invalidNumber);
        return 0;
    }
    return value;
}
