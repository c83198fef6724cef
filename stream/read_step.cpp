#include "input_file_buffer.h"
#include "read_slot.h"
#include "vecdouble_stream.h"

#include <istream>

void readStep()
{
    InputFileBuffer file;
    std::istream input(&file);
    prepareInput(input, &file);
    if (!file.open("input.txt"))
        input.setstate(std::ios_base::badbit);

    for (position = 1; position <= 5; ++position) {
        readSlot(input, values[position]);
        echoLine();
    }
}
