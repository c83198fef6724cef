#pragma once

// Reads bytes as readStep does, through a real handle on a file, and holds
// the result against the model of text_model.h: the values read, the error
// number that ended the reading, the bytes taken. Nothing when they agree,
// else what differs.

#include "memory_file.h"
#include "text_handle.h"
#include "text_model.h"

#include <unistd.h>

#include <optional>
#include <string>

inline std::optional<std::string> checkTextReading(const std::string& bytes)
{
    const TextRead model = modelTextRead(bytes);

    ioResult = 0;
    TextHandle input;
    bindName(input, memoryFileHolding(bytes));
    openRead(input);
    if (ioResult != 0)
        return std::string("the memory file does not open");
    std::optional<std::string> differs;
    for (int i = 0; i < 5 && !differs; ++i) {
        const std::int32_t value = readInteger(input);
        if (value != model.values[i])
            differs = "value " + std::to_string(i + 1) + " is " + std::to_string(value) +
                      ", the model's " + std::to_string(model.values[i]);
        else if (ioResult != (i == model.count ? model.number : 0))
            differs = "read " + std::to_string(i + 1) + " sets " + std::to_string(ioResult) +
                      ", the model " + std::to_string(i == model.count ? model.number : 0);
        if (ioResult != 0)
            break;
    }
    const auto offset =
        static_cast<std::size_t>(::lseek(static_cast<int>(input.file), 0, SEEK_CUR));
    const std::size_t consumed = offset - (input.end - input.position);
    if (!differs && consumed != model.consumed)
        differs =
            std::to_string(consumed) + " bytes taken, the model " + std::to_string(model.consumed);
    // At most the buffer that holds the byte after the last token taken.
    if (!differs && offset > (consumed / textBufferSize + 1) * textBufferSize)
        differs = std::to_string(offset) + " bytes read for " + std::to_string(consumed);
    ioResult = 0;
    closeText(input);
    return differs;
}
