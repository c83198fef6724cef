#pragma once

#include <cstdint>
#include <istream>

class InputFileBuffer;

// Gives a stream the number syntax of input.txt: the facet of
// wrapping_num_get.h takes whitespace, sign and digits, so the stream's own
// whitespace skipping is off. Where the stream reads a file buffer, passed as
// file, the facet takes its runs of blanks and digits a buffer at a time.
void prepareInput(std::istream& input, InputFileBuffer* file);

// Extracts the next number into slot, as readStep does for each position.
void readSlot(std::istream& input, std::int32_t& slot);
