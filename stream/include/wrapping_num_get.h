#pragma once

#include <istream>
#include <locale>

// The number syntax of input.txt, imbued on the input stream so that reading
// stays a plain `input >> value`: the stream's sentry checks the flags, this
// facet takes leading whitespace, one optional sign, whitespace after it, and
// decimal digits whose value wraps to 32 bits, as the digits accumulated
// modulo 2^64 give in their low 32 bits. A failed read stores 0, as the
// standard extraction does. From an InputFileBuffer it takes the runs of
// blanks and digits through the buffer's bulk view, with the scans of
// whitespace_scan.h and digit_scan.h.
class WrappingNumGet : public std::num_get<char> {
public:
    using std::num_get<char>::num_get;

protected:
    iter_type do_get(iter_type in, iter_type end, std::ios_base& stream,
                     std::ios_base::iostate& state, long& value) const override;
};

// The "C" locale with WrappingNumGet in place of the standard number reader.
std::locale inputLocale();

// Gives a stream the number syntax of input.txt, so that reading a slot is a
// plain `input >> slot`: the stream's own whitespace skipping is off, since
// the syntax takes it.
void useInputSyntax(std::istream& input);
