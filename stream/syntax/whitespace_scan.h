#pragma once

// Finds the end of a run of the "C" locale's whitespace (space, tab, line
// feed, vertical tab, form feed, carriage return) many bytes at a step:
// sixteen and more with SSE2 where the build targets it, a word of the
// processor's own at a time elsewhere.
const char* skipWhitespaceBytes(const char* next, const char* last);
