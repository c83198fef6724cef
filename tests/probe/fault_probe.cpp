// A stand-in for vecdouble-text's driver that fails on purpose, so that the
// run-time error report of every fault kind and of both kinds of failing
// statement can be checked, and that shows the error code of a failed
// platform call. The failure is named by the first argument.

#include "io_check.h"
#include "platform.h"
#include "probe_platform.h"
#include "stop_state.h"
#include "text_handle.h"

#include <cstdint>
#include <string_view>

namespace {

std::string_view failure;
volatile int zero = 0;
volatile int seven = 7;
volatile double zeroPoint = 0.0;
volatile double tiny = 1e-300;
volatile double huge = 1e300;
volatile double sink;
volatile int quotient;
volatile bool deeper = true;
volatile int* volatile nowhere = nullptr;

// On the fault path.
void showFloatingPointState()
{
    writeString(consoleText, floatingPointIsReset() ? "floating point reset"
                                                    : "floating point as the fault left it");
    writeLineEnd(consoleText);
}

// Shows the platform's error code after the named call failed, or 0.
void showPlatformError()
{
    char buffer[16];
    std::uint32_t count = 0;
    bool failed = false;
    if (failure == "open-error" || failure == "read-error") {
        const OsFile file = osOpenRead("input.txt");
        failed = file == noOsFile ||
                 (failure == "read-error" && !osRead(file, buffer, sizeof buffer, count));
    } else {
        const OsFile file = osCreateWrite("output.txt");
        failed = file == noOsFile || (failure == "write-error" && !osWrite(file, "x", 1, count));
    }
    writeInteger(consoleText, failed ? static_cast<std::int32_t>(osLastError()) : 0);
    writeLineEnd(consoleText);
}

// A routine the chain shows, so that the stack running out meets a chain
// longer than any limit.
REPORTED_ROUTINE int recurse(int depth)
{
    ReportedCall call;
    enterReported(call);
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    const int sum = deeper ? recurse(depth + 1) + frame[0] : 0;
    leaveReported(call);
    return sum;
}

// A leaf: it calls nothing, so it need not save its return address. The
// compiler must not see the null pointer, or it makes a trap of the store
// that returns nowhere and needs no frame.
REPORTED_ROUTINE void writeThroughNull()
{
    *nowhere = 1;
}

// A leaf whose frame is still in use when it faults: the loop goes on
// with its count, kept in the frame, after the faulting store. No array,
// which the stack protector's check would follow with a call.
REPORTED_ROUTINE void writeThroughNullFromAFrame()
{
    volatile int count = 0;
    while (count < 2) {
        *nowhere = count;
        count = count + 1;
    }
}

// A fault two calls below the step, neither of them a routine the chain shows.
REPORTED_ROUTINE void callLeafWithAFrame()
{
    writeThroughNullFromAFrame();
}

REPORTED_ROUTINE void failingStep()
{
    ReportedCall call;
    enterReported(call);
    if (failure == "step-io") {
        ioResult = 101;
        ioCheck();
    } else if (failure == "divide") {
        quotient = seven / zero;
    } else if (failure == "float-divide") {
        trapFloatingPoint(FloatingPointTrap::divideByZero);
        sink = 1.0 / zeroPoint;
        awaitFloatingPointFault();
    } else if (failure == "float-overflow") {
        trapFloatingPoint(FloatingPointTrap::overflow);
        sink = huge * huge;
        awaitFloatingPointFault();
    } else if (failure == "float-underflow") {
        trapFloatingPoint(FloatingPointTrap::underflow);
        sink = tiny * tiny;
        awaitFloatingPointFault();
    } else if (failure == "float-invalid") {
        trapFloatingPoint(FloatingPointTrap::invalid);
        sink = zeroPoint / zeroPoint;
        awaitFloatingPointFault();
    } else if (failure == "float-inexact") {
        trapFloatingPoint(FloatingPointTrap::inexact);
        sink = 1.0 / (zeroPoint + 3.0);
        awaitFloatingPointFault();
    } else if (failure == "null-write") {
        *static_cast<volatile int*>(nullptr) = 1;
    } else if (failure == "leaf-null-write") {
        writeThroughNull();
    } else if (failure == "leaf-frame-null-write") {
        callLeafWithAFrame();
    } else if (failure == "recursion") {
        sink = recurse(0);
    } else if (failure == "illegal") {
        __builtin_trap();
    } else if (failure == "float-reset") {
        // As the platform hands over a floating-point fault, with the state the fault left.
        leaveFloatingPointFaulted();
        exitAction = showFloatingPointState;
        faultFilter(FaultKind::floatOverflow, 0x1234);
    } else if (failure.ends_with("-error")) {
        showPlatformError();
    } else if (failure == "fault-in-stop") {
        // The call chain starts at a record that cannot be read.
        reportedCall = reinterpret_cast<const ReportedCall*>(16);
        errorStop(150, 0x1234);
    } else {
        raisePlatformFault(failure);
    }
    leaveReported(call);
}

REPORTED_ROUTINE void probeDriver()
{
    ReportedCall call;
    enterReported(call);
    if (failure == "driver-io") {
        ioResult = 106;
        ioCheck();
    }
    failingStep();
    writeString(consoleText, "no failure");
    writeLineEnd(consoleText);
    ioCheck();
    programExit();
}

}  // namespace

int main(int argc, char** argv)
{
    failure = argc > 1 ? argv[1] : "";
    startProgram(probeDriver);
}
