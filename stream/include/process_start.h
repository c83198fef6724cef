#pragma once

// The program's first call: makes a console whose reader has gone, or a file
// size limit, fail the write at hand instead of ending the run, chooses the
// scans' path for the processor, and puts a ConsoleBuffer (console_buffer.h)
// on standard output under std::cout.
void startProcess();
