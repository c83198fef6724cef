/*
 * Reads integers separated by blanks, tabs or line ends from a buffered text handle. readInteger
 * skips separators, collects a token and has tokenToInteger convert it, while fill replaces the
 * buffer once it is used up. Errors go through setIoResult, and a read returns 0 at once while
 * ioResult is nonzero.
 */
#include "text_handle.h"
#include "token_number.h"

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
    // A failed read leaves count at 0, so callers find an empty buffer, just as at the end of the
    // file.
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

}  // namespace

void openRead(TextHandle& text)
{
    openText(text, HandleMode::reading, osOpenRead);
}

std::int32_t readInteger(TextHandle& text)
{
    if (!readyToRead(text))
        return 0;

    // Separators a buffer at a time: long runs of them must cost no more than reading them.
    for (;;) {
        while (text.position < text.end && isSeparator(static_cast<unsigned char>(text.buffer[text.position])))
            ++text.position;
        if (text.position < text.end)
            break;
        fill(text);
        if (text.position == text.end)
            break;
    }

    int byte = text.position < text.end ? static_cast<unsigned char>(text.buffer[text.position]) : -1;
    // Copied out of the buffer, since a token may run across a refill that overwrites its first
    // bytes.
    char token[tokenLimit];
    std::size_t length = 0;
    while (byte >= 0 && !isSeparator(byte)) {
        token[length++] = static_cast<char>(byte);
        ++text.position;
        // A token of 300 bytes is cut here: 255 are converted now, and the next read starts at the
        // other 45.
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
