#pragma once

// Reads bytes as readStep does, through the number syntax byte by byte and
// through the file buffer's runs, and holds both against the model of
// stream_model.h: the slots, the bytes taken, whether the end was met.
// Nothing when all agree, else what differs.

#include "input_file_buffer.h"
#include "memory_file.h"
#include "stream_model.h"
#include "wrapping_num_get.h"

#include <istream>
#include <optional>
#include <streambuf>
#include <string>

// Shows the reader one more byte only when it asks, and remembers how far it looked.
class WatchedBuffer : public std::streambuf {
public:
    explicit WatchedBuffer(const std::string& bytes)
        : begin(const_cast<char*>(bytes.data())), size(bytes.size())
    {
        setg(begin, begin, begin);
    }
    std::size_t consumed() const { return static_cast<std::size_t>(gptr() - begin); }
    std::size_t seen() const { return static_cast<std::size_t>(egptr() - begin); }

protected:
    int_type underflow() override
    {
        if (seen() == size)
            return traits_type::eof();
        setg(begin, gptr(), egptr() + 1);
        return traits_type::to_int_type(*gptr());
    }

private:
    char* begin;
    std::size_t size;
};

inline std::optional<std::string> checkStreamReading(const std::string& bytes)
{
    const StreamRead model = modelStreamRead(bytes);
    // The five extractions of readStep from input, as the model has them.
    const auto readFive = [&model](std::istream& input,
                                   const char* way) -> std::optional<std::string> {
        useInputSyntax(input);
        for (int i = 0; i < 5; ++i) {
            std::int32_t slot = 0;
            input >> slot;
            if (slot != model.slots[i])
                return std::string(way) + ", slot " + std::to_string(i + 1) + " holds " +
                       std::to_string(slot) + ", the model " + std::to_string(model.slots[i]);
        }
        if (input.eof() != model.endReached)
            return std::string(way) + ", the end met: " + (input.eof() ? "yes" : "no");
        return std::nullopt;
    };

    WatchedBuffer buffer(bytes);
    std::istream input(&buffer);
    if (auto differs = readFive(input, "byte by byte"))
        return differs;
    if (buffer.consumed() != model.consumed)
        return "byte by byte, " + std::to_string(buffer.consumed()) + " bytes taken, the model " +
               std::to_string(model.consumed);
    // It may look at the byte that ends the fifth number, never beyond it.
    if (buffer.seen() > buffer.consumed() + 1)
        return "byte by byte, " + std::to_string(buffer.seen()) + " bytes looked at";

    InputFileBuffer file;
    if (!file.open(memoryFileHolding(bytes)))
        return std::string("the memory file does not open");
    std::istream fromFile(&file);
    return readFive(fromFile, "through the file buffer");
}
