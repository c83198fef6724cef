#pragma once

// The run-time error stop's own values, shared by the check and the fault
// filter, not offered to the program.

#include <cstdint>
#include <optional>

extern std::uint16_t errorNumber;
extern std::uint16_t exitStatus;
extern std::optional<std::uintptr_t> errorLocation;
// The frame at which the report's call-chain walk starts.
extern const void* errorFrame;
