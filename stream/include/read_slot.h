#pragma once

#include <cstdint>
#include <istream>

class InputFileBuffer;

// Gives a stream the number syntax of input.txt: the facet of
// wrapping_num_get.h takes whitespace, sign and digits, so the stream's own
// whitespace skipping is off.
void prepareInput(std::istream& input);

// Extracts the next number into slot, as readStep does for each position.
// Where the stream reads a file buffer, passed as file, its blanks are taken
// a buffer at a time first; the facet then meets none before the number.
void readSlot(std::istream& input, InputFileBuffer* file, std::int32_t& slot);
