/*
 * Feeds a stream from a file descriptor, one large read at a time. underflow fills the buffer and
 * resets the get area; skipWhitespace moves through that area by words and calls underflow
 * whenever only blanks were left. Once a read fails or returns nothing, ended stops further reads.
 */
#include "input_file_buffer.h"

#include "platform.h"

#include <bit>
#include <cstdint>
#include <cstring>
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
    // When memory is refused, reading goes on through smallBuffer in smaller pieces.
    buffer.reset(new (std::nothrow) char[bufferSize]);
    size = buffer != nullptr ? bufferSize : sizeof smallBuffer;
    return true;
}

namespace {

bool isWhitespace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr std::uint64_t eachByte = 0x0101010101010101;
constexpr std::uint64_t highBits = 0x80 * eachByte;

// The bytes of a word that are not whitespace, marked by their high bit. Each
// byte's low seven bits are compared on their own, so no carry crosses bytes.
std::uint64_t nonBlankBytes(std::uint64_t word)
{
    const std::uint64_t low = word & ~highBits;
    // Only a space leaves the high bit clear: its XOR is 0 and the sum 0x7F, while any other value
    // reaches 0x80.
    const std::uint64_t notSpace = (low ^ 0x20 * eachByte) + 0x7F * eachByte;
    // A tab gives 9 + 0x77 = 0x80, the first value to set the high bit. On the next line a
    // carriage return gives 0x7F and 0x0E gives 0x80, so the two together bound the range.
    const std::uint64_t atLeastTab = low + (0x80 - '\t') * eachByte;
    const std::uint64_t pastReturn = low + (0x80 - '\r' - 1) * eachByte;
    // ~word rules out bytes from 0x80 up, whose low bits may look blank, as those of 0xA0 do.
    const std::uint64_t blank = (~notSpace | (atLeastTab & ~pastReturn)) & ~word & highBits;
    return blank ^ highBits;
}

std::uint64_t wordAt(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The offset of the first byte that nonBlankBytes marked.
std::ptrdiff_t firstMarked(std::uint64_t marks)
{
    // The byte at the lowest address is the low end of a little-endian word and the high end of a
    // big-endian one. On little-endian, a mark in the third byte is bit 23, and 23 / 8 gives
    // offset 2. marks must not be zero.
    const int bit = std::endian::native == std::endian::little ? std::countr_zero(marks)
                                                               : std::countl_zero(marks);
    return bit / 8;
}

// Whitespace a word at a time, four words to a step.
const char* skipBlankWords(const char* next, const char* last)
{
    // A block with any non-blank byte is left to the next loop, which finds the exact byte.
    while (last - next >= 32 && (nonBlankBytes(wordAt(next)) | nonBlankBytes(wordAt(next + 8)) |
                                 nonBlankBytes(wordAt(next + 16)) | nonBlankBytes(wordAt(next + 24))) == 0)
        next += 32;
    for (; last - next >= 8; next += 8)
        if (const std::uint64_t marks = nonBlankBytes(wordAt(next)); marks != 0)
            return next + firstMarked(marks);
    while (next < last && isWhitespace(*next))
        ++next;
    return next;
}

}  // namespace

void InputFileBuffer::skipWhitespace()
{
    for (;;) {
        char* const last = egptr();
        char* const next = gptr() + (skipBlankWords(gptr(), last) - gptr());
        setg(eback(), next, last);
        // underflow replaces the get area, so it may run only once every buffered byte is taken;
        // after it succeeds, the scan goes on in the new bytes.
        if (next < last || traits_type::eq_int_type(underflow(), traits_type::eof()))
            return;
    }
}

auto InputFileBuffer::underflow() -> int_type
{
    if (descriptor < 0 || ended)
        return traits_type::eof();
    char* const start = buffer != nullptr ? buffer.get() : smallBuffer;
    const std::ptrdiff_t count = osRead(descriptor, start, size);
    if (count <= 0) {
        ended = true;
        return traits_type::eof();
    }
    setg(start, start, start + count);
    return traits_type::to_int_type(start[0]);
}
