#pragma once

// What vecdouble-text's report and fault path take from the processor, one
// block a processor; part of the platform's interface (platform.h). Each
// block gives:
// - osResetFloatingPoint(): masks every floating-point exception and clears
//   the raised ones, by the processor's own instructions: the C library's
//   fesetenv is not async-signal-safe. On the fault path.
// - osFrameLink(frame, code): one step of the report's walk, from a frame
//   to its caller's frame and the address its routine returns to, given an
//   address of that routine's code. A frame is the address that the frame
//   pointer holds while its routine runs, as __builtin_frame_address gives
//   it. A leaf, or a routine whose prologue has not saved it yet, keeps its
//   return address in the link register: the link then gives 0, which the
//   walk takes from the fault's link register. On the fault path: a frame
//   or code that cannot be read is a fault in the stop.
// - faultRegisters(machine): the faulting location, frame, stack pointer
//   and link register of a Linux fault's machine context (uc_mcontext), by
//   the kernel's register numbers. On the fault path.
// The frames the walk follows exist only where the compiler is asked for
// them: text/CMakeLists.txt gives the runtime -fno-omit-frame-pointer,
// -fno-optimize-sibling-calls and -fno-shrink-wrap on every processor, and
// -mno-omit-leaf-frame-pointer where the compiler has it; each block names
// what else it relies on.

#include <cstdint>

struct FrameLink {
    const void* callerFrame;
    std::uintptr_t returnAddress;
};

struct FaultRegisters {
    std::uintptr_t programCounter;
    std::uintptr_t framePointer;
    std::uintptr_t stackPointer;
    std::uintptr_t linkRegister;  // 0 where calls leave the return address on the stack
};

// Where a processor's frames are found by reading a routine's code: the
// instruction at or before a code address, and how far the code is read,
// for routines of up to that many instructions. On the fault path.
inline const std::uint32_t* instructionAt(std::uintptr_t code)
{
    return reinterpret_cast<const std::uint32_t*>(code & ~std::uintptr_t{3});
}
inline constexpr int routineReach = 16384;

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

inline FrameLink osFrameLink(const void* frame, std::uintptr_t /*code*/)
{
    const auto* words = static_cast<const std::uintptr_t*>(frame);
    return {reinterpret_cast<const void*>(words[0]), words[1]};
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
            static_cast<std::uintptr_t>(machine.gregs[stackPointer]), 0};
}

#elif defined(__aarch64__)

// arm64: the frame holds the caller's frame, then the return address.
inline void osResetFloatingPoint()
{
    asm volatile("msr fpcr, xzr\n\tmsr fpsr, xzr");
}

inline FrameLink osFrameLink(const void* frame, std::uintptr_t /*code*/)
{
    const auto* words = static_cast<const std::uintptr_t*>(frame);
    return {reinterpret_cast<const void*>(words[0]), words[1]};
}

template <typename MachineContext>
FaultRegisters faultRegisters(const MachineContext& machine)
{
    return {machine.pc, machine.regs[29], machine.sp, machine.regs[30]};
}

#elif defined(__arm__)

// 32-bit Arm, built with -marm (text/CMakeLists.txt): GCC keeps the frame
// pointer of the Arm instruction set beside the return address, which
// Thumb's is not; the frame points at the return address, with the caller's
// frame in the word below it. A leaf saves no return address: its frame
// points at the caller's frame. armhf has a floating-point unit, armel
// none (its floating point is the runtime library's, with nothing to
// reset). The processor may have no division instruction: the compiler's
// runtime library then divides, and on division by zero calls
// __aeabi_idiv0 or __aeabi_ldiv0, which fault_posix.cpp supplies.
inline void osResetFloatingPoint()
{
#if defined(__ARM_FP)
    asm volatile("vmsr fpscr, %0" : : "r"(0));
#endif
}

// A return address lies below every frame, in the program's code: a word
// above the frame is the caller's frame that a leaf saved.
inline FrameLink osFrameLink(const void* frame, std::uintptr_t /*code*/)
{
    const auto* words = static_cast<const std::uintptr_t*>(frame);
    if (words[0] > reinterpret_cast<std::uintptr_t>(frame))
        return {reinterpret_cast<const void*>(words[0]), 0};
    return {reinterpret_cast<const void*>(words[-1]), words[0]};
}

template <typename MachineContext>
FaultRegisters faultRegisters(const MachineContext& machine)
{
    return {machine.arm_pc, machine.arm_fp, machine.arm_sp, machine.arm_lr};
}

#elif defined(__powerpc64__)

// POWER (ELFv2): the frame is the stack pointer and begins with the back
// chain to the caller's frame; the routine saves its return address in the
// caller's frame, two words in. A leaf saves none, and that word then
// holds what an earlier call left there: GCC follows each routine's code
// with a traceback table (a zero word, then bytes of which the fourth says
// whether the routine saves its return address), and a leaf's frame, if
// it makes one, is the stack pointer only from its stdu until the
// instruction that gives the stack pointer back.
inline constexpr std::uint32_t returnFromLeaf = 0x4E800020;    // blr
inline constexpr std::uint32_t makeFrame = 0xF8210001;         // stdu r1, -size(r1)
inline constexpr std::uint32_t restoreStack[] = {0x38200000,   // addi r1, rA, size
                                                 0xE8200000};  // ld r1, offset(rA)
// On the fault path.
inline bool savesReturnAddress(std::uintptr_t code)
{
    const std::uint32_t* instruction = instructionAt(code);
    for (int i = 0; i < routineReach; ++i)
        if (instruction[i] == 0)
            return (reinterpret_cast<const unsigned char*>(instruction + i + 1)[3] & 0x01) != 0;
    return true;
}

// On the fault path. Whether a leaf's own frame is the stack pointer at code.
inline bool leafFrameIsMade(std::uintptr_t code)
{
    const std::uint32_t* instruction = instructionAt(code);
    int made = 1;
    while (made <= routineReach && (instruction[-made] & 0xFFFF0003) != makeFrame &&
           instruction[-made] != returnFromLeaf && instruction[-made] != 0)
        ++made;
    if (made > routineReach || (instruction[-made] & 0xFFFF0003) != makeFrame)
        return false;
    for (int i = 0; i < routineReach && instruction[i] != returnFromLeaf; ++i)
        for (const std::uint32_t restore : restoreStack)
            if ((instruction[i] & 0xFFE00000) == restore)
                return true;
    return false;
}

inline void osResetFloatingPoint()
{
    asm volatile("mtfsf 0xff, %0" : : "d"(0.0));
}

inline FrameLink osFrameLink(const void* frame, std::uintptr_t code)
{
    const auto* caller = static_cast<const std::uintptr_t*>(
        reinterpret_cast<const void*>(static_cast<const std::uintptr_t*>(frame)[0]));
    if (!savesReturnAddress(code))
        return {leafFrameIsMade(code) ? caller : frame, 0};
    return {caller, caller[2]};
}

template <typename MachineContext>
FaultRegisters faultRegisters(const MachineContext& machine)
{
    constexpr int nextInstruction = 32;  // PT_NIP
    constexpr int stackPointer = 1;
    constexpr int linkRegister = 36;  // PT_LNK
    return {machine.gp_regs[nextInstruction], machine.gp_regs[stackPointer],
            machine.gp_regs[stackPointer], machine.gp_regs[linkRegister]};
}

#elif defined(__s390x__)

// s390x, built with -mbackchain (text/CMakeLists.txt): the frame is the
// stack pointer on entry, which is where the caller's frame begins, with
// the back chain to the caller's own entry; the routine saves its return
// address (r14) there, 14 words in, with its stack pointer on entry (r15),
// which is the frame itself, in the word after. A leaf saves neither, and
// those words then hold what an earlier call left there: a saved stack
// pointer that is not the frame's is none of this routine's.
inline void osResetFloatingPoint()
{
    asm volatile("sfpc %0" : : "d"(0));
}

inline FrameLink osFrameLink(const void* frame, std::uintptr_t /*code*/)
{
    const auto* words = static_cast<const std::uintptr_t*>(frame);
    if (words[15] != reinterpret_cast<std::uintptr_t>(frame))
        return {reinterpret_cast<const void*>(words[0]), 0};
    return {reinterpret_cast<const void*>(words[0]), words[14]};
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
    constexpr int linkRegister = 14;
    return {machine.psw.addr, *reinterpret_cast<const std::uintptr_t*>(machine.gregs[framePointer]),
            machine.gregs[stackPointer], machine.gregs[linkRegister]};
}

#elif defined(__riscv) && __riscv_xlen == 64

// RISC-V: the frame is the stack pointer on entry; the routine saves its
// return address in the word below it and the caller's frame in the word
// below that. A leaf saves only the caller's frame, in the word below.
inline void osResetFloatingPoint()
{
#if defined(__riscv_flen)
    asm volatile("csrw fcsr, zero");
#endif
}

// A return address lies below every frame, in the program's code: a word
// above the frame is the caller's frame that a leaf saved.
inline FrameLink osFrameLink(const void* frame, std::uintptr_t /*code*/)
{
    const auto* words = static_cast<const std::uintptr_t*>(frame);
    if (words[-1] > reinterpret_cast<std::uintptr_t>(frame))
        return {reinterpret_cast<const void*>(words[-1]), 0};
    return {reinterpret_cast<const void*>(words[-2]), words[-1]};
}

template <typename MachineContext>
FaultRegisters faultRegisters(const MachineContext& machine)
{
    constexpr int programCounter = 0;  // REG_PC
    constexpr int linkRegister = 1;    // REG_RA
    constexpr int stackPointer = 2;    // REG_SP
    constexpr int framePointer = 8;    // REG_S0
    return {machine.__gregs[programCounter], machine.__gregs[framePointer],
            machine.__gregs[stackPointer], machine.__gregs[linkRegister]};
}

#elif defined(__mips__)

// MIPS (o32 and n64): the frame is the stack pointer once the prologue has
// made the frame, and the record has no fixed place in it. The prologue
// reserves the frame (addiu or daddiu sp, sp, -size), stores the return
// address (ra) and the caller's frame (fp) at offsets from the stack
// pointer, and then moves the stack pointer into the frame pointer; with
// the frame flags, no routine moves its stack pointer again before its
// epilogue. So the link is found by reading the routine's code back from a
// code address to that reservation, then forward to the stores that have
// run. A leaf stores no return address.
#if _MIPS_SIM == _ABI64
inline constexpr std::uint32_t reserveFrame = 0x67BD8000;  // daddiu sp, sp, -size
inline constexpr std::uint32_t storeReturn = 0xFFBF0000;   // sd ra, offset(sp)
inline constexpr std::uint32_t storeFrame = 0xFFBE0000;    // sd fp, offset(sp)
#else
inline constexpr std::uint32_t reserveFrame = 0x27BD8000;  // addiu sp, sp, -size
inline constexpr std::uint32_t storeReturn = 0xAFBF0000;   // sw ra, offset(sp)
inline constexpr std::uint32_t storeFrame = 0xAFBE0000;    // sw fp, offset(sp)
#endif
inline constexpr std::uint32_t setFrame[] = {0x03A0F025, 0x03A0F021, 0x03A0F02D};  // move fp, sp

inline void osResetFloatingPoint()
{
#if defined(__mips_hard_float)
    asm volatile("ctc1 $zero, $31");
#endif
}

inline FrameLink osFrameLink(const void* frame, std::uintptr_t code)
{
    const std::uint32_t* instruction = instructionAt(code);
    int reserve = 1;
    while (reserve <= routineReach && (instruction[-reserve] & 0xFFFF8000) != reserveFrame)
        ++reserve;
    if (reserve > routineReach)
        return {nullptr, 0};
    const auto* words = static_cast<const unsigned char*>(frame);
    FrameLink link{nullptr, 0};
    bool frameSet = false;
    for (int i = reserve; i > 0; --i) {
        const std::uint32_t word = instruction[-i];
        const auto offset = static_cast<std::int16_t>(word & 0xFFFF);
        if ((word & 0xFFFF0000) == storeReturn)
            link.returnAddress = *reinterpret_cast<const std::uintptr_t*>(words + offset);
        else if ((word & 0xFFFF0000) == storeFrame)
            link.callerFrame = *reinterpret_cast<const void* const*>(words + offset);
        for (const std::uint32_t set : setFrame)
            frameSet = frameSet || word == set;
    }
    // Before the prologue sets the frame pointer, it still holds the caller's frame.
    if (!frameSet)
        return {frame, 0};
    return link;
}

template <typename MachineContext>
FaultRegisters faultRegisters(const MachineContext& machine)
{
    constexpr int stackPointer = 29;
    constexpr int framePointer = 30;
    constexpr int linkRegister = 31;
    return {static_cast<std::uintptr_t>(machine.pc),
            static_cast<std::uintptr_t>(machine.gregs[framePointer]),
            static_cast<std::uintptr_t>(machine.gregs[stackPointer]),
            static_cast<std::uintptr_t>(machine.gregs[linkRegister])};
}

#else
#error "no rules known for this processor"
#endif
