#include "read_slot.h"

#include "input_file_buffer.h"
#include "wrapping_num_get.h"

void prepareInput(std::istream& input)
{
    input.imbue(inputLocale());
    input.unsetf(std::ios_base::skipws);
}

void readSlot(std::istream& input, InputFileBuffer* file, std::int32_t& slot)
{
    if (file != nullptr && input.good())
        file->skipWhitespace();
    input >> slot;
}
