#include "handle_internal.h"
#include "text_handle.h"

#include <cstring>
#include <iterator>

namespace {

// On the fault path.
void append(TextHandle& text, std::string_view bytes)
{
    if (bytes.size() <= static_cast<std::size_t>(textBufferSize - text.position)) {
        std::memcpy(text.buffer + text.position, bytes.data(), bytes.size());
        text.position = static_cast<std::uint16_t>(text.position + bytes.size());
        return;
    }
    // The buffer fills on the way: a byte at a time, writing it out whenever it is full.
    std::uint16_t position = text.position;
    for (const char byte : bytes) {
        if (position == textBufferSize) {
            text.position = position;
            writeOut(text);
            position = text.position;
        }
        text.buffer[position++] = byte;
    }
    text.position = position;
}

}  // namespace

// On the fault path.
void writeOut(TextHandle& text)
{
    std::uint32_t written = 0;
    if (!osWrite(text.file, text.buffer, text.position, written))
        setIoResult(mapOsError(osLastError()));
    if (written != text.position)
        setIoResult(writeOutFailed);
    text.position = 0;
}

// On the fault path.
void writeString(TextHandle& text, std::string_view characters)
{
    if (readyFor(text, HandleMode::writing, fileNotOpenForOutput))
        append(text, characters);
}

// On the fault path.
void writeInteger(TextHandle& text, std::int32_t value)
{
    if (!readyFor(text, HandleMode::writing, fileNotOpenForOutput))
        return;
    char digits[11];
    char* first = std::end(digits);
    // The magnitude as unsigned, so that -2147483648 needs no negation that overflows.
    std::uint32_t magnitude =
        value < 0 ? 0U - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    do {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--first = '-';
    append(text, {first, static_cast<std::size_t>(std::end(digits) - first)});
}

// On the fault path.
void writeLineEnd(TextHandle& text)
{
    if (!readyFor(text, HandleMode::writing, fileNotOpenForOutput))
        return;
    append(text, "\r\n");
    if (text.lineEndWritesOut)
        writeOut(text);
}

void createWrite(TextHandle& text)
{
    openText(text, HandleMode::writing, osCreateWrite);
}
