#pragma once

// What vecdouble-text's report and fault path take from the processor, one
// block a processor; part of the platform's interface (platform.h). Each
// block gives:
// - osResetFloatingPoint(): masks every floating-point exception and clears
//   the raised ones, by the processor's own instructions: the C library's
//   fesetenv is not async-signal-safe. On the fault path.
// - osCallerFrame(frame) and osReturnAddress(frame): one step of the
//   report's walk. A frame is the address that the frame pointer holds while
//   its routine runs, as __builtin_frame_address gives it. On the fault
//   path: a frame that cannot be read is a fault in the stop.
// - faultRegisters(machine): the faulting location, frame and stack pointer
//   of a Linux fault's machine context (uc_mcontext), by the kernel's
//   register numbers. On the fault path.
// - divisionIsSent: whether integer division by zero reaches the program as
//   a SIGFPE that the process sends itself, not as a processor fault.
// The frames the walk follows exist only where the compiler is asked for
// them: text/CMakeLists.txt gives the runtime -fno-omit-frame-pointer,
// -mno-omit-leaf-frame-pointer and -fno-optimize-sibling-calls on every
// processor, and each block names what else it relies on.

#include <cstdint>

struct FaultRegisters {
    std::uintptr_t programCounter;
    std::uintptr_t framePointer;
    std::uintptr_t stackPointer;
};

#if defined(__x86_64__) || defined(__i386__)

// x86: the frame holds the caller's frame, then the return address.
// The programs for amd64 and Windows are built for SSE2
// (cmake/mingw-i686.cmake); Debian's i386 ones may run on a processor
// without SSE registers, which start-up learns from the C library's
// hardware capabilities (AT_HWCAP) into osHasSseRegisters.
#if !defined(__SSE__)
extern bool osHasSseRegisters;
#endif

inline void osResetFloatingPoint()
{
    asm volatile("fninit");
#if !defined(__SSE__)
    if (!osHasSseRegisters)
        return;
#endif
    const std::uint32_t defaultControl = 0x1F80;
    asm volatile("ldmxcsr %0" : : "m"(defaultControl));
}

inline const void* osCallerFrame(const void* frame)
{
    return static_cast<const void* const*>(frame)[0];
}

inline std::uintptr_t osReturnAddress(const void* frame)
{
    return reinterpret_cast<std::uintptr_t>(static_cast<const void* const*>(frame)[1]);
}

template <typename MachineContext>
FaultRegisters faultRegisters(const MachineContext& machine)
{
#if defined(__x86_64__)
    constexpr int programCounter = 16;  // REG_RIP
    constexpr int framePointer = 10;    // REG_RBP
    constexpr int stackPointer = 15;    // REG_RSP
#else
    constexpr int programCounter = 14;  // REG_EIP
    constexpr int framePointer = 6;     // REG_EBP
    constexpr int stackPointer = 7;     // REG_ESP
#endif
    return {static_cast<std::uintptr_t>(machine.gregs[programCounter]),
            static_cast<std::uintptr_t>(machine.gregs[framePointer]),
            static_cast<std::uintptr_t>(machine.gregs[stackPointer])};
}

inline constexpr bool divisionIsSent = false;

#elif defined(__aarch64__)

// arm64: the frame holds the caller's frame, then the return address.
inline void osResetFloatingPoint()
{
    asm volatile("msr fpcr, xzr\n\tmsr fpsr, xzr");
}

inline const void* osCallerFrame(const void* frame)
{
    return static_cast<const void* const*>(frame)[0];
}

inline std::uintptr_t osReturnAddress(const void* frame)
{
    return reinterpret_cast<std::uintptr_t>(static_cast<const void* const*>(frame)[1]);
}

template <typename MachineContext>
FaultRegisters faultRegisters(const MachineContext& machine)
{
    return {machine.pc, machine.regs[29], machine.sp};
}

inline constexpr bool divisionIsSent = false;

#elif defined(__arm__)

// 32-bit Arm, built with -marm (text/CMakeLists.txt): GCC keeps the frame
// pointer of the Arm instruction set beside the return address, which
// Thumb's is not; the frame points at the return address, with the caller's
// frame in the word below it. armhf has a floating-point unit; the
// processor may have no division instruction, and then the compiler's
// runtime library divides and, on division by zero, sends the process
// SIGFPE.
inline void osResetFloatingPoint()
{
    asm volatile("vmsr fpscr, %0" : : "r"(0));
}

inline const void* osCallerFrame(const void* frame)
{
    return static_cast<const void* const*>(frame)[-1];
}

inline std::uintptr_t osReturnAddress(const void* frame)
{
    return reinterpret_cast<std::uintptr_t>(static_cast<const void* const*>(frame)[0]);
}

template <typename MachineContext>
FaultRegisters faultRegisters(const MachineContext& machine)
{
    return {machine.arm_pc, machine.arm_fp, machine.arm_sp};
}

inline constexpr bool divisionIsSent = true;

#elif defined(__powerpc64__)

// POWER (ELFv2): the frame is the stack pointer and begins with the back
// chain to the caller's frame; the routine saves its return address in the
// caller's frame, two words in.
inline void osResetFloatingPoint()
{
    asm volatile("mtfsf 0xff, %0" : : "d"(0.0));
}

inline const void* osCallerFrame(const void* frame)
{
    return static_cast<const void* const*>(frame)[0];
}

inline std::uintptr_t osReturnAddress(const void* frame)
{
    const auto* caller = static_cast<const void* const*>(osCallerFrame(frame));
    return reinterpret_cast<std::uintptr_t>(caller[2]);
}

template <typename MachineContext>
FaultRegisters faultRegisters(const MachineContext& machine)
{
    constexpr int nextInstruction = 32;  // PT_NIP
    constexpr int stackPointer = 1;
    return {machine.gp_regs[nextInstruction], machine.gp_regs[stackPointer],
            machine.gp_regs[stackPointer]};
}

inline constexpr bool divisionIsSent = false;

#elif defined(__s390x__)

// s390x, built with -mbackchain (text/CMakeLists.txt): the frame is the
// stack pointer on entry, which is where the caller's frame begins, with
// the back chain to the caller's own entry; the routine saves its return
// address (r14) there, 14 words in.
inline void osResetFloatingPoint()
{
    asm volatile("sfpc %0" : : "d"(0));
}

inline const void* osCallerFrame(const void* frame)
{
    return static_cast<const void* const*>(frame)[0];
}

inline std::uintptr_t osReturnAddress(const void* frame)
{
    return reinterpret_cast<std::uintptr_t>(static_cast<const void* const*>(frame)[14]);
}

// The frame is read through the frame pointer (r11), which in code built
// with the frame flags points at a frame whose prologue has run; in code
// built without them, the C library's, it may hold anything, and a frame
// that cannot be read is a fault in the stop. The stack pointer itself may
// point past the stack, when a prologue runs out of it.
template <typename MachineContext>
FaultRegisters faultRegisters(const MachineContext& machine)
{
    constexpr int framePointer = 11;
    constexpr int stackPointer = 15;
    return {machine.psw.addr, *reinterpret_cast<const std::uintptr_t*>(machine.gregs[framePointer]),
            machine.gregs[stackPointer]};
}

inline constexpr bool divisionIsSent = false;

#else
#error "no rules known for this processor"
#endif
