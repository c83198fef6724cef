#include "io_check.h"
#include "platform.h"
#include "stop_state.h"

#include <tuple>

namespace {

// Fault kinds with their run-time error numbers; true where the fault comes
// from the floating-point unit, which is reset before the stop.
// clang-format off
constexpr std::tuple<std::uint32_t, std::uint16_t, bool> faultNumbers[] = {
    {STATUS_INTEGER_DIVIDE_BY_ZERO, 200, false},
    {STATUS_FLOAT_DIVIDE_BY_ZERO, 200, true},
    {STATUS_ARRAY_BOUNDS_EXCEEDED, 201, false},
    {STATUS_STACK_OVERFLOW, 202, false},
    {STATUS_FLOAT_OVERFLOW, 205, true},
    {STATUS_FLOAT_UNDERFLOW, 206, true},
    {STATUS_FLOAT_INVALID_OPERATION, 207, true},
    {STATUS_FLOAT_STACK_CHECK, 207, true},
    {STATUS_INTEGER_OVERFLOW, 215, false},
    {STATUS_ACCESS_VIOLATION, 216, false},
    {STATUS_FLOAT_DENORMAL_OPERAND, 216, true},
    {STATUS_SINGLE_STEP, 217, false},
    {STATUS_IN_PAGE_ERROR, 217, false},
    {STATUS_ILLEGAL_INSTRUCTION, 217, false},
    {STATUS_PRIVILEGED_INSTRUCTION, 217, false},
};
// clang-format on

}  // namespace

// Signal-safe: runs from the platform's fault handling.
void faultFilter(std::uint32_t kind, std::uintptr_t location, const void* frame)
{
    for (const auto& [faultKind, number, floatingPoint] : faultNumbers) {
        if (faultKind != kind)
            continue;
        // A fault while a stop is under way ends the process with the stop's number.
        if (errorLocation)
            osExitProcess(exitStatus);
        if (floatingPoint)
            osResetFloatingPoint();
        errorStop(number, location, frame);
    }
}
