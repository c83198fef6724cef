#pragma once

// The separators between tokens: tab, line feed, carriage return, space.
inline bool isSeparator(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// Finds the end of a run of separators a 64-bit word at a time.
const char* skipSeparatorBytes(const char* next, const char* last);
