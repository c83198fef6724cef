#pragma once

// The fault path of platform.h on POSIX, apart from the file calls.

// Gives the fault path, before any fault, what it needs: its own stack, where
// the program was loaded, and on i386 whether the processor has SSE
// registers. Called by osStartUp.
void startFaultPath();
