#pragma once

// Finds the end of a run of the "C" locale's whitespace (space, tab, line
// feed, vertical tab, form feed, carriage return) many bytes at a step, on
// the path scan_path.h chooses.
const char* skipWhitespaceBytes(const char* next, const char* last);
