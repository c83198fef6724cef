#pragma once

// The operating system as vecdouble-stream uses it. Each platform implements
// this interface in a file of its own, platform_posix.cpp and
// platform_win32.cpp; nothing above it knows which one it runs on.

#include <cstddef>

// Process start-up: must run before any other call of this interface.
void osStartUp();

int osStandardOutput();
bool osIsTerminal(int file);

// Opens an existing file for reading; -1 when refused (on Windows also
// while a run of vecdouble-text holds it).
int osOpenRead(const char* name);
// Creates a file with rw-rw-r-- less the umask, or empties an existing one,
// for writing; -1 when refused, also while another run holds it or when it
// is the file standard output writes, and then an existing file is left as
// it was.
int osCreateWrite(const char* name);
// The count read, 0 at the end of the file, -1 when the read failed.
std::ptrdiff_t osRead(int file, char* buffer, std::size_t size);
// One write of at most size bytes, waiting while the file cannot take any:
// the count written, which may be short, or -1 when the write failed.
std::ptrdiff_t osWrite(int file, const char* bytes, std::size_t size);
bool osClose(int file);
