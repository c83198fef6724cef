#pragma once

// Where a processor makes something else of a probe's failure than x86
// does: no fault at all (the probe goes on and ends normally), or a fault of
// another number. Some hold only under qemu-user, whose codes differ from
// the kernel's.

#include <string_view>

namespace e2e {

inline constexpr int noFault = -1;

// The number a failure of the fault probe gives on this processor: the
// given one, unless it differs here.
int numberHere(std::string_view failure, int number);

}  // namespace e2e
