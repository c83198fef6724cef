#pragma once

// The check after every input/output statement, the run-time error stop and
// the end of the program.

#include <atomic>
#include <cstdint>

// For the routines whose places the run-time error report shows (the
// driver, the steps and ioCheck): never inlined, cloned or split, so that the
// return address each takes is its own caller's place.
#if defined(__clang__)
#define REPORTED_ROUTINE [[gnu::noinline]]
#else
#define REPORTED_ROUTINE [[gnu::noipa]]
#endif

// A run of a routine that the report's call chain shows, kept in that
// routine's frame while it runs: the place its caller goes on at, and the
// record of the routine that called it, which lies further out on the
// stack; the driver's has none, the start-up keeping no record.
struct ReportedCall {
    std::uintptr_t returnAddress;
    const ReportedCall* caller;
};

// The innermost record: where the chain of a stop begins, whether a check
// or a fault makes it. Read on the fault path.
extern const ReportedCall* reportedCall;

// The first statement of a routine that the chain shows, with a record of
// its own. Always inlined: it takes the return address of that routine.
[[gnu::always_inline]] inline void enterReported(ReportedCall& call)
{
    call = {reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)), reportedCall};
    // The record is whole before a fault can find it.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    reportedCall = &call;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

// The last statement of such a routine.
inline void leaveReported(const ReportedCall& call)
{
    std::atomic_signal_fence(std::memory_order_seq_cst);
    reportedCall = call.caller;
}

// Stops the program when a statement left a number in ioResult. The stop and
// the end write the report from a processor fault too, so they do only what a
// fault handler may: they write through reportText and end the process.
REPORTED_ROUTINE void ioCheck();
// The chain of its report begins at reportedCall.
[[noreturn]] void errorStop(std::uint16_t number, std::uintptr_t location);
[[noreturn]] void programExit();

// The start-up: binds the standard handles, turns processor faults into
// stops, runs the driver and ends the program.
[[noreturn]] REPORTED_ROUTINE void startProgram(void (*driver)());
