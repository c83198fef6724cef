#pragma once

// The run-time error stop's own values and hooks, shared by the check and
// the fault filter, not offered to the program.

#include "platform.h"

#include <cstdint>
#include <optional>

extern std::uint16_t errorNumber;
extern std::uint16_t exitStatus;
extern std::optional<std::uintptr_t> errorLocation;

// Runs as the program ends, before the report, with ioResult cleared; it may
// register another. On the fault path (platform.h): a stop may come from a
// fault. The program itself registers none.
extern void (*exitAction)();

// Turns a processor fault into a run-time error; declines kinds it has no
// number for. On the fault path.
void faultFilter(FaultKind kind, std::uintptr_t location);
