#pragma once

#include <cstddef>

// Writes all the bytes, however many writes the file takes; false when one
// fails, after which the bytes written before it stay written.
bool writeAll(int file, const char* bytes, std::size_t count);
