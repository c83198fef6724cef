/*
 * Reads input.txt into slots 1 to 5 of values, calling echoLine after each extraction.
 */
#include "input_file_buffer.h"
#include "vecdouble_stream.h"
#include "wrapping_num_get.h"

#include <istream>

void readStep()
{
    InputFileBuffer file;
    std::istream input(&file);
    useInputSyntax(input);
    // The loop still runs after a refused open, but each extraction fails and leaves its slot
    // unchanged.
    if (!file.open("input.txt"))
        input.setstate(std::ios_base::badbit);

    for (position = 1; position <= 5; ++position) {
        input >> values[position];
        echoLine();
    }
}
