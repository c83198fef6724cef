#pragma once

// What vecdouble-text's fault path takes from the processor, one block a
// processor; included by the platform's files alone. Each block gives:
// - resetFloatingPoint(): masks every floating-point exception and clears
//   the raised ones, by the processor's own instructions: the C library's
//   fesetenv is not async-signal-safe. On the fault path.
// - faultRegisters(machine), on Linux: where a fault's location and stack
//   pointer lie in its machine context (uc_mcontext), by the C library's
//   register names where it has them. On the fault path.

#include <cstdint>

#if !defined(_WIN32)
#include <ucontext.h>
#endif

struct FaultRegisters {
    std::uintptr_t programCounter;
    std::uintptr_t stackPointer;
};

// Whether the processor has SSE registers, as start-up found them where
// sseCapability is not 0.
extern bool osHasSseRegisters;

// The programs for amd64 and Windows are built for SSE2; Debian's i386 ones
// may run on a processor without SSE registers, which the bit of the
// kernel's hardware capabilities (AT_HWCAP, CPUID leaf 1's EDX) tells.
#if defined(__i386__) && !defined(__SSE__)
inline constexpr unsigned long sseCapability = 1UL << 25;
#else
inline constexpr unsigned long sseCapability = 0;
#endif

#if defined(__x86_64__) || defined(__i386__)
inline void resetFloatingPoint()
{
    asm volatile("fninit");
    if constexpr (sseCapability != 0) {
        if (!osHasSseRegisters)
            return;
    }
    const std::uint32_t defaultControl = 0x1F80;
    asm volatile("ldmxcsr %0" : : "m"(defaultControl));
}

#if !defined(_WIN32)
inline FaultRegisters faultRegisters(const mcontext_t& machine)
{
#if defined(__x86_64__)
    return {static_cast<std::uintptr_t>(machine.gregs[REG_RIP]),
            static_cast<std::uintptr_t>(machine.gregs[REG_RSP])};
#else
    return {static_cast<std::uintptr_t>(machine.gregs[REG_EIP]),
            static_cast<std::uintptr_t>(machine.gregs[REG_ESP])};
#endif
}
#endif

#elif defined(__aarch64__)
inline void resetFloatingPoint()
{
    asm volatile("msr fpcr, xzr\n\tmsr fpsr, xzr");
}

inline FaultRegisters faultRegisters(const mcontext_t& machine)
{
    return {machine.pc, machine.sp};
}

#elif defined(__arm__)
// armhf has a floating-point unit, armel none: its floating point is the
// runtime library's, with nothing to reset. The processor may have no
// division instruction: the compiler's runtime library then divides, and
// on division by zero calls __aeabi_idiv0 or __aeabi_ldiv0, which
// fault_posix.cpp supplies where this says so.
#define OS_RUNTIME_DIVIDES 1

inline void resetFloatingPoint()
{
#if defined(__ARM_FP)
    asm volatile("vmsr fpscr, %0" : : "r"(0));
#endif
}

inline FaultRegisters faultRegisters(const mcontext_t& machine)
{
    return {machine.arm_pc, machine.arm_sp};
}

#elif defined(__powerpc64__)
inline void resetFloatingPoint()
{
    asm volatile("mtfsf 0xff, %0" : : "d"(0.0));
}

// By the kernel's numbers: PT_NIP, PT_R1.
inline FaultRegisters faultRegisters(const mcontext_t& machine)
{
    return {machine.gp_regs[32], machine.gp_regs[1]};
}

#elif defined(__s390x__)
// The PSW points past the faulting instruction for SIGILL, SIGFPE and
// SIGTRAP: a declined fault must not return there (fault_posix.cpp).
inline void resetFloatingPoint()
{
    asm volatile("sfpc %0" : : "d"(0));
}

// r15 is the stack pointer, which may point past the stack when a prologue runs out of it.
inline FaultRegisters faultRegisters(const mcontext_t& machine)
{
    return {machine.psw.addr, machine.gregs[15]};
}

#elif defined(__riscv) && __riscv_xlen == 64

inline void resetFloatingPoint()
{
#if defined(__riscv_flen)
    asm volatile("csrw fcsr, zero");
#endif
}

inline FaultRegisters faultRegisters(const mcontext_t& machine)
{
    return {machine.__gregs[REG_PC], machine.__gregs[REG_SP]};
}

#elif defined(__mips__)
inline void resetFloatingPoint()
{
#if defined(__mips_hard_float)
    asm volatile("ctc1 $zero, $31");
#endif
}

// r29 is the stack pointer.
inline FaultRegisters faultRegisters(const mcontext_t& machine)
{
    return {static_cast<std::uintptr_t>(machine.pc),
            static_cast<std::uintptr_t>(machine.gregs[29])};
}

#else
#error "no rules known for this processor"
#endif
