/*
 * Stores slots 1 to 5 in output.txt, one a line; each is echoed even where the file did not open.
 */
#include "output_file_buffer.h"
#include "vecdouble_stream.h"

#include <ostream>

void writeStep()
{
    OutputFileBuffer file;
    std::ostream output(&file);
    if (!file.open("output.txt"))
        output.setstate(std::ios_base::failbit);

    for (position = 1; position <= 5; ++position) {
        output << values[position] << "\n";
        echoLine();
    }

    if (!file.close())
        output.setstate(std::ios_base::failbit);
}
