#pragma once

// The separators between tokens: tab, line feed, carriage return, space.
inline bool isSeparator(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// Finds the end of a run of separators many bytes at a step: sixteen with
// SSE2 where the build targets it on a 32-bit processor, a word of the
// processor's own at a time elsewhere.
const char* skipSeparatorBytes(const char* next, const char* last);
