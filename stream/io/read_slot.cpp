/*
 * Routes extraction through the facet in inputLocale, so prepareInput must run before readSlot.
 */
#include "read_slot.h"

#include "wrapping_num_get.h"

void prepareInput(std::istream& input, InputFileBuffer* file)
{
    input.imbue(inputLocale());
    input.unsetf(std::ios_base::skipws);
    attachFileBuffer(input, file);
}

void readSlot(std::istream& input, std::int32_t& slot)
{
    input >> slot;
}
