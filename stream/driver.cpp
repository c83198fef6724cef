/*
 * Runs the job over the shared values and position, slots 1 to 5 being the ones doubled and
 * echoed. startProcess comes first because it replaces the buffer under std::cout.
 */
#include "process_start.h"
#include "vecdouble_stream.h"

#include <iostream>

std::int32_t values[6];
std::int32_t position;

void echoLine()
{
    std::cout << position << " - " << values[position] << "\n";
}

void doubleStep()
{
    for (position = 1; position <= 5; ++position) {
        // Unsigned multiplication wraps instead of overflowing: 2147483647 becomes -2.
        values[position] =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(values[position]) * 2U);
        echoLine();
    }
}

int main()
{
    startProcess();

    std::cout << "Programma C++ di Input/Output da/su file \n";
    std::cout << "*** a - lettura dei dati dal file di input \n";
    readStep();
    std::cout << "*** b - elaborazione dei dati \n";
    doubleStep();
    std::cout << "*** c - memorizzazione del risultato sul file di output \n";
    writeStep();
    return 0;
}
