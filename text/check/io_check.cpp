#include "io_check.h"
#include "stop_state.h"

#include "platform.h"
#include "text_handle.h"

#include <string_view>

std::uint16_t errorNumber;
std::uint16_t exitStatus;
std::optional<std::uintptr_t> errorLocation;
const void* errorFrame;
std::uintptr_t errorLinkRegister;
void (*exitAction)();

namespace {

// The frame the driver returns to: the call chain ends at the driver.
const void* startUpFrame;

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

// On the fault path. Every frame read is one of the chain from errorFrame: the first
// is the failing routine's own, and each later one is read only when the
// link to it leads to a higher address than the frame it was read from, so
// the walk only moves outward on the stack, towards frames still in use. A
// faulting routine that keeps its return address in the link register
// (processor.h) links to its caller's frame, which may be the same one. The
// walk ends at the start-up's frame, at a link with no return address, and
// after the limit's number of lines.
void writeCallChain()
{
    const std::uintptr_t limit =
        osIsCharacterDevice(osStandardOutput()) ? chainLimitOnConsole : chainLimit;
    std::uintptr_t count = 0;
    const void* frame = errorFrame;
    std::uintptr_t code = osCodeAddress(*errorLocation);
    std::uintptr_t linkRegister = errorLinkRegister;
    while (frame != nullptr && frame != startUpFrame && count <= limit) {
        const FrameLink link = osFrameLink(frame, code);
        const std::uintptr_t returnAddress =
            link.returnAddress != 0 ? link.returnAddress : linkRegister;
        if (returnAddress == 0)
            break;
        writeChainLine(osCodeLocation(returnAddress));
        ++count;
        const auto from = reinterpret_cast<std::uintptr_t>(frame);
        const auto to = reinterpret_cast<std::uintptr_t>(link.callerFrame);
        if (to < from || (to == from && link.returnAddress != 0))
            break;
        frame = link.callerFrame;
        code = returnAddress;
        linkRegister = 0;
    }
}

// On the fault path.
void writeReport()
{
    writeString(reportText, "Runtime error ");
    writeInteger(reportText, errorNumber);
    writeString(reportText, " at 0x");
    writeLocation(*errorLocation);
    writeLineEnd(reportText);
    writeChainLine(*errorLocation);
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
    errorStop(number, osCodeLocation(osThisReturnAddress()),
              osFrameLink(osThisFrame(), osThisCode()).callerFrame);
}

// On the fault path.
void errorStop(std::uint16_t number, std::uintptr_t location, const void* frame)
{
    errorNumber = number;
    exitStatus = number;
    errorLocation = location;
    errorFrame = frame;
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
        writeReport();
    osSetFaultHandler(nullptr);
    osExitProcess(exitStatus);
}

void startProgram(void (*driver)())
{
    osStartUp();
    osSetFaultHandler(faultFilter);
    bindStandardHandles();
    startUpFrame = osThisFrame();
    driver();
    programExit();
}
