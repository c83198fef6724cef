#include "wrapping_num_get.h"

#include "digit_scan.h"
#include "input_file_buffer.h"
#include "whitespace_scan.h"

#include <cstdint>
#include <ios>

namespace {

// The stream's buffer, where it is an InputFileBuffer, whose runs of bytes
// the syntax may take in bulk. The stream that calls a number reader of char
// is a std::basic_ios<char>, an input stream.
InputFileBuffer* fileBufferOf(std::ios_base& stream)
{
    return dynamic_cast<InputFileBuffer*>(static_cast<std::basic_ios<char>&>(stream).rdbuf());
}

// Takes the run that scan finds at the start of the buffered bytes, buffer
// after buffer while the run reaches the end of one.
template <typename Scan>
void takeRun(InputFileBuffer& file, Scan scan)
{
    for (std::string_view bytes = file.buffered(); !bytes.empty(); bytes = file.buffered()) {
        const char* const first = bytes.data();
        const char* const last = first + bytes.size();
        const char* const end = scan(first, last);
        file.take(static_cast<std::size_t>(end - first));
        if (end < last)
            return;
    }
}

}  // namespace

// After a bulk take the facet reads on from a fresh iterator: an iterator
// may hold the byte it last looked at.
auto WrappingNumGet::do_get(iter_type in, iter_type end, std::ios_base& stream,
                            std::ios_base::iostate& state, long& value) const -> iter_type
{
    InputFileBuffer* const file = fileBufferOf(stream);
    const auto& ctype = std::use_facet<std::ctype<char>>(stream.getloc());
    const auto skipWhitespace = [&] {
        if (file != nullptr) {
            takeRun(*file, skipWhitespaceBytes);
            in = iter_type(file);
            return;
        }
        while (in != end && ctype.is(std::ctype_base::space, *in))
            ++in;
    };
    value = 0;

    skipWhitespace();
    bool negative = false;
    if (in != end && (*in == '+' || *in == '-')) {
        negative = *in == '-';
        ++in;
        skipWhitespace();
    }
    if (in == end) {
        state = std::ios_base::eofbit | std::ios_base::failbit;
        return in;
    }
    if (*in < '0' || *in > '9') {
        state = std::ios_base::failbit;
        return in;
    }

    std::uint64_t magnitude = 0;
    if (file != nullptr) {
        takeRun(*file, [&magnitude](const char* next, const char* last) {
            return takeDigitBytes(next, last, magnitude);
        });
        in = iter_type(file);
    } else {
        for (; in != end && *in >= '0' && *in <= '9'; ++in)
            magnitude = digitAfter(magnitude, *in);
    }
    if (negative)
        magnitude = 0 - magnitude;

    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    state = std::ios_base::goodbit;
    return in;
}

std::locale inputLocale()
{
    return std::locale(std::locale::classic(), new WrappingNumGet);
}

void useInputSyntax(std::istream& input)
{
    input.imbue(inputLocale());
    input.unsetf(std::ios_base::skipws);
}
