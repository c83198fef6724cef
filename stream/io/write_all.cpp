/*
 * Repeats osWrite from where the last write stopped; a count of zero fails, which prevents an
 * endless loop.
 */
#include "write_all.h"

#include "platform.h"

bool writeAll(int file, const char* bytes, std::size_t count)
{
    while (count > 0) {
        const std::ptrdiff_t written = osWrite(file, bytes, count);
        if (written <= 0)
            return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}
