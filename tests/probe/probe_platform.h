#pragma once

// What the fault probe does in its platform's own way. Inline, so that a fault
// raised here is raised in the probe's failing step itself, whose location
// the report then shows.

#include <cstdint>
#include <string_view>

enum class FloatingPointTrap : std::uint8_t { divideByZero, overflow, underflow, invalid, inexact };

#if defined(__i386__) || defined(__x86_64__)

#include "processor.h"

// Whether the processor has SSE's control and status register, which the C
// library's calls do not all look at: what a run's start-up found on i386.
inline bool hasSseRegister()
{
#if defined(__SSE__)
    return true;
#else
    return osHasSseRegisters;
#endif
}

// SSE's control and status register as the programs start: every exception
// masked, none raised. On the fault path.
inline bool sseIsReset()
{
    if (!hasSseRegister())
        return true;
    std::uint32_t state = 0;
    asm volatile("stmxcsr %0" : "=m"(state));
    return (state & 0x1F80) == 0x1F80 && (state & 0x3F) == 0;
}

// The register as a fault would leave it: inexact raised, overflow and
// division by zero unmasked.
inline void leaveSseFaulted()
{
    if (!hasSseRegister())
        return;
    std::uint32_t state = 0;
    asm volatile("stmxcsr %0" : "=m"(state));
    state = (state & ~std::uint32_t{0x0600}) | 0x0020;
    asm volatile("ldmxcsr %0" : : "m"(state));
}

#endif

#if defined(_WIN32)

#include <float.h>
#include <windows.h>

// Makes the next such result fault instead of giving an infinity or a NaN.
inline void trapFloatingPoint(FloatingPointTrap trap)
{
    constexpr unsigned masks[] = {_EM_ZERODIVIDE, _EM_OVERFLOW, _EM_UNDERFLOW, _EM_INVALID,
                                  _EM_INEXACT};
    _clearfp();
    _controlfp(_controlfp(0, 0) & ~masks[static_cast<int>(trap)], _MCW_EM);
}

// The state every program starts with: every exception masked, none raised.
// On the fault path.
inline bool floatingPointIsReset()
{
    return (_controlfp(0, 0) & _MCW_EM) == _MCW_EM && (_statusfp() & 0x3F) == 0 && sseIsReset();
}

// Leaves the state as a floating-point fault would: an exception raised and two unmasked.
inline void leaveFloatingPointFaulted()
{
    volatile double third = 1.0;
    third = third / 3.0;
    _controlfp(_controlfp(0, 0) & ~(_EM_OVERFLOW | _EM_ZERODIVIDE), _MCW_EM);
    leaveSseFaulted();
}

// The x87 unit reports a fault at its next instruction that waits for it.
[[gnu::always_inline]] inline void awaitFloatingPointFault()
{
    asm volatile("fwait");
}

// Raises the faults that only this platform has an instruction or a call for.
[[gnu::always_inline]] inline void raisePlatformFault(std::string_view failure)
{
    if (failure == "breakpoint") {
        // The trap flag: a single-step fault after the next instruction. A
        // breakpoint instruction would raise a kind that the stop declines.
        asm volatile("pushfl\n\torl $0x100, (%%esp)\n\tpopfl\n\tnop" ::: "cc", "memory");
    } else if (failure == "integer-overflow") {
        // INTO faults when the overflow flag is set.
        asm volatile("movl $0x7FFFFFFF, %%eax\n\taddl $1, %%eax\n\tinto" ::: "eax", "cc");
    } else if (failure == "subscript") {
        // BOUND faults when the index lies outside the pair of limits.
        static const int limits[2] = {0, 4};
        asm volatile("movl $9, %%eax\n\tbound %%eax, %0" ::"m"(limits) : "eax");
    } else if (failure == "float-denormal") {
        // The x87 unit faults on an operand too small for a normal number
        // once that exception is unmasked.
        static volatile double denormal = 4.9e-324;
        _clearfp();
        unsigned short control = 0;
        asm volatile("fnstcw %0" : "=m"(control));
        control = static_cast<unsigned short>(control & ~0x0002U);  // DM: denormal operand masked
        asm volatile("fldcw %0" ::"m"(control));
        asm volatile("fldl %0\n\tfadd %%st(0), %%st(0)\n\tfstpl %0\n\tfwait" : "+m"(denormal));
    }
}

#else

#include <fenv.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdlib>

// RISC-V has no floating-point traps, and armel's floating point is the
// runtime library's, with no state at all: the C library's calls for its
// state then look at a unit the program does not use.
#if defined(__riscv)
inline constexpr bool hasTraps = false;
inline constexpr bool hasFloatingPointState = true;
#elif defined(__arm__) && !defined(__ARM_FP)
inline constexpr bool hasTraps = false;
inline constexpr bool hasFloatingPointState = false;
#else
inline constexpr bool hasTraps = true;
inline constexpr bool hasFloatingPointState = true;
#endif

// Makes the next such result fault instead of giving an infinity or a NaN.
inline void trapFloatingPoint(FloatingPointTrap trap)
{
    constexpr int exceptions[] = {FE_DIVBYZERO, FE_OVERFLOW, FE_UNDERFLOW, FE_INVALID, FE_INEXACT};
    if constexpr (hasTraps)
        feenableexcept(exceptions[static_cast<int>(trap)]);
}

// The state every program starts with: every exception masked, none raised.
// On the fault path.
inline bool floatingPointIsReset()
{
#if defined(__i386__) || defined(__x86_64__)
    if (!sseIsReset())
        return false;
#endif
    if constexpr (!hasFloatingPointState)
        return true;
    if constexpr (hasTraps)
        if (fegetexcept() != 0)
            return false;
    return fetestexcept(FE_ALL_EXCEPT) == 0;
}

// Leaves the state as a floating-point fault would: an exception raised and two unmasked.
inline void leaveFloatingPointFaulted()
{
    if constexpr (hasFloatingPointState)
        feraiseexcept(FE_INEXACT);
    if constexpr (hasTraps)
        feenableexcept(FE_OVERFLOW | FE_DIVBYZERO);
#if defined(__i386__) || defined(__x86_64__)
    leaveSseFaulted();
#endif
}

// Faults come at the instruction that causes them, but for the x87 unit's,
// which come at its next instruction that waits for it.
[[gnu::always_inline]] inline void awaitFloatingPointFault()
{
#if defined(__i386__)
    asm volatile("fwait");
#endif
}

// A fault code that this processor cannot raise, delivered as the kernel
// delivers a fault: to the handler that the program installed, with the
// machine context of this routine, which the failing step calls as it would
// a routine that faults. Not sent through the kernel: qemu-user takes a
// signal with a fault's code for a fault of its own, and aborts. Without a
// handler, or where it declines, the signal ends the process as the fault's
// would. Never inlined: getcontext returns twice.
[[gnu::noinline]] inline void raiseAsFault(int signal, int code, void* address = nullptr)
{
    siginfo_t info{};
    info.si_signo = signal;
    info.si_code = code;
    info.si_addr = address;
    ucontext_t context{};
    ::getcontext(&context);
    struct sigaction action = {};
    ::sigaction(signal, nullptr, &action);
    if ((action.sa_flags & SA_SIGINFO) != 0)
        action.sa_sigaction(signal, &info, &context);
    ::raise(signal);
}

// Raises the faults that only this platform has an instruction or a call for.
[[gnu::always_inline]] inline void raisePlatformFault(std::string_view failure)
{
    if (failure == "breakpoint") {
#if defined(__i386__) || defined(__x86_64__)
        asm volatile("int3");
#elif defined(__aarch64__)
        asm volatile("brk #0");
#elif defined(__arm__)
        asm volatile("bkpt #0");
#elif defined(__powerpc64__)
        asm volatile("trap");
#elif defined(__s390x__)
        asm volatile(".word 0x0001");
#elif defined(__riscv)
        asm volatile("ebreak");
#elif defined(__mips__)
        asm volatile("break");
#endif
    } else if (failure == "bus") {
        char name[] = "/tmp/vecdouble-probe-XXXXXX";
        const int file = ::mkstemp(name);
        ::unlink(name);
        auto* mapped =
            static_cast<volatile char*>(::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, file, 0));
        const char byte = mapped[0];
        asm volatile("" ::"r"(byte));
    } else if (failure == "integer-overflow") {
        raiseAsFault(SIGFPE, FPE_INTOVF);
    } else if (failure == "subscript") {
        raiseAsFault(SIGFPE, FPE_FLTSUB);
    } else if (failure == "sent-segv") {
        ::raise(SIGSEGV);
    } else if (failure == "stack-below" || failure == "stack-above") {
        // An access a little below the stack pointer, as a call's push into
        // the guard page makes it, or a little above, as a frame's store does.
        char* const here = static_cast<char*>(__builtin_frame_address(0));
        raiseAsFault(SIGSEGV, SEGV_MAPERR, failure == "stack-below" ? here - 8192 : here + 8192);
    }
}

#endif
