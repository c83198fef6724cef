#include "input_file_buffer.h"
#include "vecdouble_stream.h"
#include "wrapping_num_get.h"

#include <istream>

void readStep()
{
    InputFileBuffer file;
    std::istream input(&file);
    input.imbue(inputLocale());
    // The facet takes the whitespace itself, after the file buffer took runs of it in bulk.
    input.unsetf(std::ios_base::skipws);
    if (!file.open("input.txt"))
        input.setstate(std::ios_base::badbit);

    for (position = 1; position <= 5; ++position) {
        if (input.good())
            file.skipWhitespace();
        input >> values[position];
        echoLine();
    }
}
