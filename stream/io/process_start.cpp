#include "process_start.h"

#include "console_buffer.h"
#include "platform.h"

#include <iostream>
#include <new>

void startProcess()
{
    osStartUp();
    // Never destroyed: the library flushes std::cout as the program ends,
    // after the program's own static objects are gone.
    alignas(ConsoleBuffer) static unsigned char storage[sizeof(ConsoleBuffer)];
    std::cout.rdbuf(new (storage) ConsoleBuffer(osStandardOutput()));
}
