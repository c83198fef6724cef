#pragma once

// The program's first call: makes a console whose reader has gone, or a file
// size limit, fail the write at hand instead of ending the run, and puts the
// runtime's console buffer on standard output under std::cout.
void startProcess();
