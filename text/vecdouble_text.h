#pragma once

#include "io_check.h"

#include <cstdint>

// Positions 1 to 5 are values[0] to values[4].
extern std::int32_t values[5];
extern std::uint8_t position;

REPORTED_ROUTINE void readStep();
REPORTED_ROUTINE void doubleStep();
REPORTED_ROUTINE void writeStep();
