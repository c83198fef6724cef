#pragma once

#include <cstdint>

// Slots 1 to 5 hold the numbers; slot 0 is never touched.
extern std::int32_t values[6];
extern std::int32_t position;

void readStep();
void doubleStep();
void writeStep();

// Prints the current position and its slot: "3 - 6\n".
void echoLine();
