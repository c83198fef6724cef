#include "handle_internal.h"
#include "separator_scan.h"
#include "text_handle.h"
#include "token_number.h"

namespace {

constexpr std::size_t tokenLimit = 255;

void fill(TextHandle& text)
{
    std::uint32_t count = 0;
    if (!osRead(text.file, text.buffer, textBufferSize, count))
        setIoResult(mapOsError(osLastError()));
    text.position = 0;
    text.end = static_cast<std::uint16_t>(count);
}

// Every byte is taken here: the buffer is filled as soon as its last byte is
// taken, so a token cut at its 255th byte still fills within its own read.
void take(TextHandle& text, std::uint16_t count)
{
    text.position = static_cast<std::uint16_t>(text.position + count);
    if (text.position == text.end)
        fill(text);
}

// A buffer at a time: long runs of separators must cost no more than reading them.
void skipSeparators(TextHandle& text)
{
    while (text.position < text.end) {
        const char* const first = text.buffer + text.position;
        const char* const next = skipSeparatorBytes(first, text.buffer + text.end);
        if (next == first)
            return;
        take(text, static_cast<std::uint16_t>(next - first));
    }
}

}  // namespace

void openRead(TextHandle& text)
{
    openText(text, HandleMode::reading, osOpenRead);
}

std::int32_t readInteger(TextHandle& text)
{
    if (!readyFor(text, HandleMode::reading, fileNotOpenForInput))
        return 0;

    if (text.position == text.end)
        fill(text);
    skipSeparators(text);

    char token[tokenLimit];
    std::size_t length = 0;
    while (length < tokenLimit && text.position < text.end &&
           !isSeparator(text.buffer[text.position])) {
        token[length++] = text.buffer[text.position];
        take(text, 1);
    }

    std::int32_t value = 0;
    if (!tokenToInteger({token, length}, value)) {
        setIoResult(invalidNumber);
        return 0;
    }
    return value;
}
