#pragma once

// The check after every input/output statement, the run-time error stop and
// the end of the program.

#include <cstdint>

// For the routines whose call sites the run-time error report shows (the
// driver, the steps and ioCheck): never inlined, cloned or split, so that each
// keeps its own frame and its calls keep their return addresses. The build
// also keeps frame pointers and turns sibling calls off, so that no call of
// ioCheck becomes a jump.
#if defined(__clang__)
#define REPORTED_ROUTINE [[gnu::noinline]]
#else
#define REPORTED_ROUTINE [[gnu::noipa]]
#endif

// Stops the program when a statement left a number in ioResult. The stop and
// the end write the report from a processor fault too, so they do only what a
// fault handler may: they write through reportText and end the process.
REPORTED_ROUTINE void ioCheck();
[[noreturn]] void errorStop(std::uint16_t number, std::uintptr_t location, const void* frame);
[[noreturn]] void programExit();

// The start-up: binds the standard handles, turns processor faults into
// stops, runs the driver and ends the program.
[[noreturn]] REPORTED_ROUTINE void startProgram(void (*driver)());
