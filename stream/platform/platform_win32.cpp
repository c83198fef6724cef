#include "platform.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <climits>

// The C runtime's descriptors in their default text mode: a line feed is
// written as CR LF, CR LF is read as a line feed, and a Ctrl-Z ends the input.
// Its reads allow sharing, and its create denies other writers, so a run of
// vecdouble-text, which holds its files with share mode 0, keeps this
// program out of them, and the reverse; no two runs write one output.txt,
// nor a run the file its console writes.

// Nothing to set up: a console whose reader has gone fails the write here,
// it raises no signal.
void osStartUp() {}

int osStandardOutput()
{
    return 1;
}

bool osIsTerminal(int file)
{
    return ::_isatty(file) != 0;
}

int osOpenRead(const char* name)
{
    return ::_open(name, _O_RDONLY);
}

int osCreateWrite(const char* name)
{
    return ::_sopen(name, _O_WRONLY | _O_CREAT | _O_TRUNC, _SH_DENYWR, _S_IREAD | _S_IWRITE);
}

std::ptrdiff_t osRead(int file, char* buffer, std::size_t size)
{
    return ::_read(file, buffer, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

std::ptrdiff_t osWrite(int file, const char* bytes, std::size_t size)
{
    return ::_write(file, bytes, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

bool osClose(int file)
{
    return ::_close(file) == 0;
}
