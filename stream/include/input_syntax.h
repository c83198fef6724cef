#pragma once

#include <istream>

// Gives a stream the number syntax of input.txt, so that reading a slot is a
// plain `input >> slot`: leading whitespace, one optional sign, whitespace
// after it, and decimal digits whose value wraps to 32 bits. The stream's
// own whitespace skipping is off, since the syntax takes it. Where the
// stream reads an InputFileBuffer, runs of blanks and digits are taken a
// buffer at a time.
void useInputSyntax(std::istream& input);
