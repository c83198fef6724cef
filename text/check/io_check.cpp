#include "io_check.h"
#include "stop_state.h"

#include "platform.h"
#include "text_handle.h"

#include <string_view>

std::uint16_t errorNumber;
std::uint16_t exitStatus;
std::optional<std::uintptr_t> errorLocation;
void (*exitAction)();
const ReportedCall* reportedCall;

namespace {

constexpr std::uintptr_t chainLimitOnConsole = 8;
constexpr std::uintptr_t chainLimit = 256;

// On the fault path.
void writeLocation(std::uintptr_t location)
{
    constexpr std::string_view hexDigits = "0123456789ABCDEF";
    char digits[8];
    for (int i = 7; i >= 0; --i) {
        digits[i] = hexDigits[location & 0xF];
        location >>= 4;
    }
    writeString(reportText, {digits, sizeof digits});
}

// On the fault path.
void writeChainLine(std::uintptr_t location)
{
    writeString(reportText, "  0x");
    writeLocation(location);
    writeLineEnd(reportText);
}

// On the fault path. The records from the innermost out: each later one is
// read only when the link to it leads to a higher address than the record
// it was read from, so the walk only moves outward on the stack, towards
// records still in use. It ends at the driver's record, whose link is
// empty, and after the limit's number of lines.
void writeCallChain()
{
    const std::uintptr_t limit =
        osIsCharacterDevice(osStandardOutput()) ? chainLimitOnConsole : chainLimit;
    std::uintptr_t count = 0;
    for (const ReportedCall* call = reportedCall; call != nullptr && count <= limit;) {
        writeChainLine(osCodeLocation(call->returnAddress));
        ++count;
        const ReportedCall* const caller = call->caller;
        if (reinterpret_cast<std::uintptr_t>(caller) <= reinterpret_cast<std::uintptr_t>(call))
            break;
        call = caller;
    }
}

// On the fault path.
void writeReport(std::uintptr_t location)
{
    writeString(reportText, "Runtime error ");
    writeInteger(reportText, errorNumber);
    writeString(reportText, " at 0x");
    writeLocation(location);
    writeLineEnd(reportText);
    writeChainLine(location);
    writeCallChain();
    writeLineEnd(reportText);
}

}  // namespace

void ioCheck()
{
    if (ioResult == 0)
        return;
    const std::uint16_t number = ioResult;
    ioResult = 0;
    errorStop(number, osCodeLocation(osThisReturnAddress()));
}

// On the fault path.
void errorStop(std::uint16_t number, std::uintptr_t location)
{
    errorNumber = number;
    exitStatus = number;
    errorLocation = location;
    programExit();
}

// On the fault path.
void programExit()
{
    while (exitAction != nullptr) {
        ioResult = 0;
        const auto action = exitAction;
        exitAction = nullptr;
        action();
    }
    if (errorLocation)
        writeReport(*errorLocation);
    osSetFaultHandler(nullptr);
    osExitProcess(exitStatus);
}

void startProgram(void (*driver)())
{
    osStartUp();
    osSetFaultHandler(faultFilter);
    bindStandardHandles();
    driver();
    programExit();
}
