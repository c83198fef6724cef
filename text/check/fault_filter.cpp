#include "io_check.h"
#include "platform.h"
#include "stop_state.h"

#include <tuple>

namespace {

// Fault kinds with their run-time error numbers; true where the fault comes
// from the floating-point unit, which is reset before the stop.
// clang-format off
constexpr std::tuple<FaultKind, std::uint16_t, bool> faultNumbers[] = {
    {FaultKind::integerDivideByZero, 200, false},
    {FaultKind::floatDivideByZero, 200, true},
    {FaultKind::arrayBoundsExceeded, 201, false},
    {FaultKind::stackOverflow, 202, false},
    {FaultKind::floatOverflow, 205, true},
    {FaultKind::floatUnderflow, 206, true},
    {FaultKind::floatInvalidOperation, 207, true},
    {FaultKind::floatStackCheck, 207, true},
    {FaultKind::integerOverflow, 215, false},
    {FaultKind::accessViolation, 216, false},
    {FaultKind::floatDenormalOperand, 216, true},
    {FaultKind::singleStep, 217, false},
    {FaultKind::inPageError, 217, false},
    {FaultKind::illegalInstruction, 217, false},
    {FaultKind::privilegedInstruction, 217, false},
};
// clang-format on

}  // namespace

// On the fault path (platform.h).
void faultFilter(FaultKind kind, std::uintptr_t location)
{
    for (const auto& [faultKind, number, floatingPoint] : faultNumbers) {
        if (faultKind != kind)
            continue;
        // A fault while a stop is under way ends the process with the stop's number.
        if (errorLocation)
            osExitProcess(exitStatus);
        if (floatingPoint)
            osResetFloatingPoint();
        errorStop(number, location);
    }
}
