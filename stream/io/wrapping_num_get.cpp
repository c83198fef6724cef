#include "wrapping_num_get.h"

#include "input_file_buffer.h"

#include <cstdint>
#include <ios>

namespace {

const int fileBufferWord = std::ios_base::xalloc();

}  // namespace

void attachFileBuffer(std::ios_base& stream, InputFileBuffer* file)
{
    stream.pword(fileBufferWord) = file;
}

// Where a file buffer is attached, the runs of blanks and digits are taken
// from it directly; the iterator in is not read again after the digits, as
// it may hold the byte it last looked at.
auto WrappingNumGet::do_get(iter_type in, iter_type end, std::ios_base& stream,
                            std::ios_base::iostate& state, long& value) const -> iter_type
{
    auto* const file = static_cast<InputFileBuffer*>(stream.pword(fileBufferWord));
    const auto& ctype = std::use_facet<std::ctype<char>>(stream.getloc());
    const auto skipWhitespace = [&] {
        if (file != nullptr) {
            file->skipWhitespace();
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
        file->takeDigits(magnitude);
        in = iter_type(file);
    } else {
        for (; in != end && *in >= '0' && *in <= '9'; ++in)
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(*in - '0');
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
