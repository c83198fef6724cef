#include "wrapping_num_get.h"

#include <cstdint>
#include <ios>

auto WrappingNumGet::do_get(iter_type in, iter_type end, std::ios_base& stream,
                            std::ios_base::iostate& state, long& value) const -> iter_type
{
    const auto& ctype = std::use_facet<std::ctype<char>>(stream.getloc());
    const auto skipWhitespace = [&] {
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
    for (; in != end && *in >= '0' && *in <= '9'; ++in)
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(*in - '0');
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
