#include "fault_posix.h"
#include "platform.h"
#include "processor.h"

#include <link.h>
#include <signal.h>
#include <sys/auxv.h>
#include <ucontext.h>

#include <climits>
#include <tuple>

bool osHasSseRegisters;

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
        faultHandler(kind, osCodeLocation(registers.programCounter));
    // Declined: the default action follows at once. Returning would run the
    // faulting instruction again on most processors, but on s390x the
    // location of a SIGILL, SIGFPE or SIGTRAP is past it, where the program
    // would run on; and a signal that was sent comes only once.
    defaultFaultHandling();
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

    if constexpr (sseCapability != 0)
        osHasSseRegisters = (::getauxval(AT_HWCAP) & sseCapability) != 0;
}

// Without a handler, onFault declines every fault, and the default action
// follows: no call is needed to restore it.
void osSetFaultHandler(OsFaultHandler handler)
{
    faultHandler = handler;
    if (handler == nullptr)
        return;
    struct sigaction action = {};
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

void osResetFloatingPoint()
{
    resetFloatingPoint();
}

#if defined(OS_RUNTIME_DIVIDES)

namespace {

// The division routine's fault: located at the dividing routine's call, as
// the processor's own fault would be, in the chain of that routine's step.
void divisionByZero(std::uintptr_t dividerReturn)
{
    if (faultHandler != nullptr)
        faultHandler(FaultKind::integerDivideByZero, osCodeLocation(dividerReturn));
    ::raise(SIGFPE);
}

}  // namespace

// The runtime library branches to one of these on a division by zero, which
// the ABI lets the program supply, with the dividing routine's return
// address still in the link register: their own return address is then the
// place after the dividing routine's call of the division. Without a
// handler, SIGFPE ends the process, as the library's own would.
extern "C" [[gnu::noipa]] int __aeabi_idiv0(int quotient)
{
    divisionByZero(osThisReturnAddress());
    return quotient;
}

extern "C" [[gnu::noipa]] long long __aeabi_ldiv0(long long quotient)
{
    divisionByZero(osThisReturnAddress());
    return quotient;
}

#endif
