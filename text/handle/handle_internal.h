#pragma once

// What the handle's operations share among themselves, not offered to the
// program.

#include "platform.h"
#include "text_handle.h"

#include <cstdint>
#include <type_traits>

// The handle holds the platform's file without naming the platform's type.
static_assert(std::is_same_v<decltype(TextHandle::file), OsFile>);
static_assert(TextHandle{}.file == noOsFile);

// Hands the buffered bytes to the platform, whatever ioResult holds.
void writeOut(TextHandle& text);
// What openRead and createWrite share, with the platform's open call.
void openText(TextHandle& text, HandleMode mode, OsFile (*platformOpen)(const char* name));
// The one place where an operation records its failure.
void setIoResult(std::uint16_t number);
// Whether an operation that needs the handle in mode may go on: not while an
// error is pending, and not on a closed handle (103) or one in the other
// mode (otherModeNumber), which it records. On the fault path.
bool readyFor(TextHandle& text, HandleMode mode, std::uint16_t otherModeNumber);
