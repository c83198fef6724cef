#include "processor_faults.h"

#include "harness.h"

namespace e2e {
namespace {

struct Difference {
    std::string_view processor;
    std::string_view failure;
    int number;
    bool underQemuOnly = false;
};

// clang-format off
const Difference differences[] = {
    // The division instruction gives 0 for a division by zero, or on
    // RISC-V all ones.
    {"aarch64", "divide", noFault},
    {"ppc64le", "divide", noFault},
    {"riscv64", "divide", noFault},
    // The compiler's check of the divisor traps with the code of a division
    // by zero, which qemu-user reports as a plain trap.
    {"mips", "divide", 217, true},
    {"mips64", "divide", 217, true},
    // No trap for any floating-point exception: the processor has none.
    {"aarch64", "float-divide", noFault},
    {"aarch64", "float-overflow", noFault},
    {"aarch64", "float-underflow", noFault},
    {"aarch64", "float-invalid", noFault},
    {"aarch64", "float-inexact", noFault},
    {"arm", "float-divide", noFault},
    {"arm", "float-overflow", noFault},
    {"arm", "float-underflow", noFault},
    {"arm", "float-invalid", noFault},
    {"arm", "float-inexact", noFault},
    {"riscv64", "float-divide", noFault},
    {"riscv64", "float-overflow", noFault},
    {"riscv64", "float-underflow", noFault},
    {"riscv64", "float-invalid", noFault},
    {"riscv64", "float-inexact", noFault},
    // qemu-user reports POWER's 0/0 as a division by zero.
    {"ppc64le", "float-invalid", 200, true},
    // qemu-user traps no floating-point exception of 64-bit MIPS.
    {"mips64", "float-divide", noFault, true},
    {"mips64", "float-overflow", noFault, true},
    {"mips64", "float-underflow", noFault, true},
    {"mips64", "float-invalid", noFault, true},
    {"mips64", "float-inexact", noFault, true},
    // qemu-user traps no floating-point exception of x86-64's SSE.
    {"x86_64", "float-divide", noFault, true},
    {"x86_64", "float-overflow", noFault, true},
    {"x86_64", "float-underflow", noFault, true},
    {"x86_64", "float-invalid", noFault, true},
    {"x86_64", "float-inexact", noFault, true},
};
// clang-format on

}  // namespace

int numberHere(std::string_view failure, int number)
{
    for (const auto& d : differences)
        if (d.processor == processor && d.failure == failure && (!d.underQemuOnly || emulated))
            return d.number;
    return number;
}

}  // namespace e2e
