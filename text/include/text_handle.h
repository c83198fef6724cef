#pragma once

// Buffered text handles and the pending error number. Every operation but
// bindName does nothing while ioResult is not 0, so the first failure of a
// statement is the one that its check finds. The write operations also write
// the run-time error report, which may come from a processor fault: they
// touch nothing but the handle and the platform's write.

#include <cstdint>
#include <string_view>

enum class HandleMode : std::uint8_t { closed, reading, writing };

inline constexpr std::uint16_t textBufferSize = 256;

// The handle's own error numbers; the platform's come through mapOsError.
inline constexpr std::uint16_t writeOutFailed = 101;
inline constexpr std::uint16_t nameNotBound = 102;
inline constexpr std::uint16_t fileNotOpen = 103;
inline constexpr std::uint16_t fileNotOpenForInput = 104;
inline constexpr std::uint16_t fileNotOpenForOutput = 105;
inline constexpr std::uint16_t invalidNumber = 106;

struct TextHandle {
    const char* name = nullptr;  // none until bindName
    HandleMode mode = HandleMode::closed;
    std::intptr_t file = -1;     // the platform's file; -1 while there is none
    std::uint16_t position = 0;  // writing: bytes waiting; reading: the next byte to take
    std::uint16_t end = 0;       // reading: bytes delivered by the last fill
    bool lineEndWritesOut = false;
    char buffer[textBufferSize] = {};
};

extern std::uint16_t ioResult;
extern TextHandle consoleText;
extern TextHandle reportText;

// Opens consoleText and reportText on the standard output and clears ioResult.
void bindStandardHandles();

void bindName(TextHandle& text, const char* name);
void openRead(TextHandle& text);
void createWrite(TextHandle& text);
void closeText(TextHandle& text);

std::int32_t readInteger(TextHandle& text);

void writeString(TextHandle& text, std::string_view characters);
void writeInteger(TextHandle& text, std::int32_t value);
void writeLineEnd(TextHandle& text);
// The number for a platform error code.
std::uint16_t mapOsError(std::uint32_t osError);
