/*
 * Announces and runs the three steps, reading, doubling and writing, with ioResult checked after
 * each printed line; main only hands driver to startProgram, and the run ends inside driver.
 */
#include "text_handle.h"
#include "vecdouble_text.h"

std::int32_t values[5];
std::uint8_t position;

namespace {

REPORTED_ROUTINE void driver()
{
    ReportedCall call;
    enterReported(call);
    writeString(consoleText, "Programma Pascal di Input/Output da/su file");
    writeLineEnd(consoleText);
    ioCheck();
    writeString(consoleText, "*** a - lettura dei dati dal file di input");
    writeLineEnd(consoleText);
    ioCheck();
    readStep();
    writeString(consoleText, "*** b - elaborazione dei dati");
    writeLineEnd(consoleText);
    ioCheck();
    doubleStep();
    writeString(consoleText, "*** c - memorizzazione del risultato sul file di output");
    writeLineEnd(consoleText);
    ioCheck();
    writeStep();
    // Does not return, so this routine needs no leaveReported.
    programExit();
}

}  // namespace

void doubleStep()
{
    ReportedCall call;
    enterReported(call);
    // Multiplying as unsigned lets a result too large wrap instead of overflowing a signed type:
    // 1073741824 becomes -2147483648.
    for (std::uint8_t p = 1; p <= 5; ++p)
        values[p - 1] = static_cast<std::int32_t>(static_cast<std::uint32_t>(values[p - 1]) * 2U);
    writeString(consoleText, "raddoppio ogni elemento del vettore\"");
    writeLineEnd(consoleText);
    ioCheck();
    leaveReported(call);
}

int main()
{
    startProgram(driver);
}
