#pragma once

// Finds the end of a run of the separators between tokens (tab, line feed,
// carriage return, space) many bytes at a step: with SSE2 where the
// processor has it, else a 64-bit word at a time.
const char* skipSeparatorBytes(const char* next, const char* last);
