/*
 * Moves handles between closed, reading and writing, and turns platform failures into the numbers
 * left in ioResult. Binding leaves a handle closed, opening gives it a platform file and an empty
 * buffer, and closing writes out waiting bytes first.
 */
#include "text_handle.h"
#include "handle_internal.h"

std::uint16_t ioResult;
TextHandle consoleText;
TextHandle reportText;

namespace {

void openOnStandardOutput(TextHandle& text)
{
    // Must come first, since it resets the mode, file and line-end flag set below.
    bindName(text, "");
    text.mode = HandleMode::writing;
    text.file = osStandardOutput();
    // The two handles buffer separately for one output; writing out at each line end keeps their
    // lines in order.
    text.lineEndWritesOut = true;
}

}  // namespace

void bindStandardHandles()
{
    openOnStandardOutput(consoleText);
    openOnStandardOutput(reportText);
    ioResult = 0;
}

// On the fault path.
void setIoResult(std::uint16_t number)
{
    ioResult = number;
}

// On the fault path.
std::uint16_t mapOsError(std::uint32_t osError)
{
    // The device errors become 150 to 162, a sharing violation access denied.
    constexpr std::uint32_t deviceErrorNumbers = 150 - osErrorWriteProtect;
    // The offset is 131, so code 21 becomes 152.
    if (osError >= osErrorWriteProtect && osError <= osErrorGenFailure)
        return static_cast<std::uint16_t>(osError + deviceErrorNumbers);
    if (osError == osErrorSharingViolation)
        return osErrorAccessDenied;
    // Other codes keep their number, cut to 16 bits: 2 stays 2.
    return static_cast<std::uint16_t>(osError);
}

// On the fault path.
bool readyFor(TextHandle& text, HandleMode mode, std::uint16_t otherModeNumber)
{
    if (ioResult != 0)
        return false;
    if (text.mode == mode)
        return true;
    setIoResult(text.mode == HandleMode::closed ? fileNotOpen : otherModeNumber);
    return false;
}

void bindName(TextHandle& text, const char* name)
{
    // Only the pointer is kept, so the characters must still exist when openText reads them.
    text.name = name;
    text.mode = HandleMode::closed;
    text.file = noOsFile;
    text.position = 0;
    text.end = 0;
    text.lineEndWritesOut = false;
}

void openText(TextHandle& text, HandleMode mode, OsFile (*platformOpen)(const char* name))
{
    if (ioResult != 0)
        return;
    if (text.name == nullptr) {
        setIoResult(nameNotBound);
        return;
    }
    if (text.mode != HandleMode::closed)
        closeText(text);
    text.mode = mode;
    text.position = 0;
    text.end = 0;
    text.lineEndWritesOut = false;
    text.file = platformOpen(text.name);
    if (text.file == noOsFile) {
        setIoResult(mapOsError(osLastError()));
        // Back to closed, so that a later operation does not use noOsFile.
        text.mode = HandleMode::closed;
    }
}

void closeText(TextHandle& text)
{
    if (ioResult != 0)
        return;
    if (text.mode == HandleMode::closed) {
        setIoResult(fileNotOpen);
        return;
    }
    // Needs the file still open; if it fails, its number stays in ioResult and the file is closed
    // all the same.
    if (text.mode == HandleMode::writing)
        writeOut(text);
    osClose(text.file);
    text.mode = HandleMode::closed;
    text.file = noOsFile;
    text.position = 0;
    text.end = 0;
}
