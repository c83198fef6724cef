#include "fault_posix.h"
#include "platform.h"

#include <link.h>
#include <signal.h>
#include <ucontext.h>

#if defined(__i386__) && !defined(__SSE__)
#include <sys/auxv.h>
#endif

#include <climits>
#include <tuple>

#if defined(__i386__) && !defined(__SSE__)
bool osHasSseRegisters;
#endif

namespace {

std::uintptr_t loadBias;

constexpr int anyCode = INT_MIN;

// Processor faults by signal and code; the inexact result of FPE_FLTRES has no kind.
// clang-format off
constexpr std::tuple<int, int, FaultKind> faultKinds[] = {
    {SIGFPE, FPE_INTDIV, FaultKind::integerDivideByZero},
    {SIGFPE, FPE_INTOVF, FaultKind::integerOverflow},
    {SIGFPE, FPE_FLTDIV, FaultKind::floatDivideByZero},
    {SIGFPE, FPE_FLTOVF, FaultKind::floatOverflow},
    {SIGFPE, FPE_FLTUND, FaultKind::floatUnderflow},
    {SIGFPE, FPE_FLTINV, FaultKind::floatInvalidOperation},
    {SIGFPE, FPE_FLTSUB, FaultKind::arrayBoundsExceeded},
    {SIGSEGV, anyCode, FaultKind::accessViolation},
    {SIGBUS, anyCode, FaultKind::inPageError},
    {SIGILL, ILL_PRVOPC, FaultKind::privilegedInstruction},
    {SIGILL, ILL_PRVREG, FaultKind::privilegedInstruction},
    {SIGILL, anyCode, FaultKind::illegalInstruction},
    {SIGTRAP, anyCode, FaultKind::singleStep},
};
// clang-format on

constexpr int faultSignals[] = {SIGFPE, SIGSEGV, SIGBUS, SIGILL, SIGTRAP};

// An access this close to the stack pointer is the stack running out.
constexpr std::uintptr_t stackOverflowReach = std::uintptr_t{64} * 1024;

alignas(16) char faultStack[64 * 1024];
OsFaultHandler faultHandler;

// On the fault path. The kind of a fault that the processor raised; false
// when the signal was sent, or the fault is of no kind.
bool faultKind(int signal, const siginfo_t& info, std::uintptr_t stackPointer, FaultKind& kind)
{
    if (info.si_code <= 0)
        return false;
    for (const auto& [kindSignal, code, signalKind] : faultKinds) {
        if (kindSignal != signal || (code != anyCode && code != info.si_code))
            continue;
        // The distance either way, which no sum can wrap: a 32-bit process's
        // stack may lie within the reach of the top of its address space.
        const auto address = reinterpret_cast<std::uintptr_t>(info.si_addr);
        const std::uintptr_t distance =
            address > stackPointer ? address - stackPointer : stackPointer - address;
        const bool nearStack = distance <= stackOverflowReach;
        kind = signalKind == FaultKind::accessViolation && nearStack ? FaultKind::stackOverflow
                                                                     : signalKind;
        return true;
    }
    return false;
}

// On the fault path.
void defaultFaultHandling()
{
    for (const int signal : faultSignals)
        ::signal(signal, SIG_DFL);
}

// The signal handler of the fault path: runs on faultStack, on the faulting thread.
void onFault(int signal, siginfo_t* info, void* context)
{
    const FaultRegisters registers =
        faultRegisters(static_cast<const ucontext_t*>(context)->uc_mcontext);
    FaultKind kind{};
    if (faultKind(signal, *info, registers.stackPointer, kind) && faultHandler != nullptr)
        faultHandler(kind, osCodeLocation(registers.programCounter),
                     reinterpret_cast<const void*>(registers.framePointer), registers.linkRegister);
    // Declined: the default action follows when the faulting instruction
    // runs again, or, for a signal that was sent, at once.
    defaultFaultHandling();
    if (info->si_code <= 0)
        ::raise(signal);
}

}  // namespace

void startFaultPath()
{
    stack_t stack{};
    stack.ss_sp = faultStack;
    stack.ss_size = sizeof faultStack;
    ::sigaltstack(&stack, nullptr);

    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            loadBias = info->dlpi_addr;
            return 1;
        },
        nullptr);

#if defined(__i386__) && !defined(__SSE__)
    constexpr unsigned long sseBit = 1UL << 25;  // CPUID leaf 1's EDX, as the kernel passes it
    osHasSseRegisters = (::getauxval(AT_HWCAP) & sseBit) != 0;
#endif
}

// Without a handler, onFault declines every fault, and the default action
// follows: no call is needed to restore it.
void osSetFaultHandler(OsFaultHandler handler)
{
    faultHandler = handler;
    if (handler == nullptr)
        return;
    struct sigaction action {};
    action.sa_sigaction = onFault;
    // SA_NODEFER lets a fault inside the handler reach it again instead of killing the process.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (const int signal : faultSignals)
        ::sigaction(signal, &action, nullptr);
}

std::uintptr_t osCodeLocation(std::uintptr_t address)
{
    return address - loadBias;
}

std::uintptr_t osCodeAddress(std::uintptr_t location)
{
    return location + loadBias;
}

#if defined(__arm__)

namespace {

// The division routine's fault: located at the dividing routine's call,
// with that routine's frame, as the processor's own fault would be.
void divisionByZero(const void* divisionFrame)
{
    const FrameLink divider = osFrameLink(divisionFrame, 0);
    if (faultHandler != nullptr)
        faultHandler(FaultKind::integerDivideByZero, osCodeLocation(divider.returnAddress),
                     divider.callerFrame, 0);
    ::raise(SIGFPE);
}

}  // namespace

// 32-bit Arm's runtime library divides where the processor has no division
// instruction, and on a division by zero branches to one of these, which
// the ABI lets the program supply, with the dividing routine's return
// address in the link register and its frame still in the frame pointer:
// their own frame records are then the dividing routine's call. Without a
// handler, SIGFPE ends the process, as the library's own would.
extern "C" [[gnu::noipa]] int __aeabi_idiv0(int quotient)
{
    divisionByZero(osThisFrame());
    return quotient;
}

extern "C" [[gnu::noipa]] long long __aeabi_ldiv0(long long quotient)
{
    divisionByZero(osThisFrame());
    return quotient;
}

#endif
