// A bare loop that reads input.txt to its end into a buffer of the
// program's own size and place, a buffer a call, the way that program
// reads: the floor of its times. On
// Windows vecdouble-stream reads through the C runtime in text mode and
// vecdouble-text through ReadFile.
#if defined(FLOOR_OF_TEXT)
#include "text_handle.h"
#else
#include "input_file_buffer.h"
#endif

#include <cstddef>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The program's own buffer, placed as the program places it: a handle's
// buffer for vecdouble-text, a static one for vecdouble-stream.
#if defined(FLOOR_OF_TEXT)
TextHandle handle;
char (&buffer)[textBufferSize] = handle.buffer;
#else
char buffer[InputFileBuffer::bufferSize];
#endif

}  // namespace

int main()
{
#if defined(_WIN32) && defined(FLOOR_OF_TEXT)
    HANDLE file = CreateFileA("input.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 2;
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0)
        ;
    CloseHandle(file);
#elif defined(_WIN32)
    const int file = _open("input.txt", _O_RDONLY);
    if (file < 0)
        return 2;
    while (_read(file, buffer, sizeof buffer) > 0)
        ;
    _close(file);
#else
    const int file = open("input.txt", O_RDONLY);
    if (file < 0)
        return 2;
    while (read(file, buffer, sizeof buffer) > 0)
        ;
    close(file);
#endif
    return 0;
}
