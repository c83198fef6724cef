// The number reading of vecdouble-stream on arbitrary bytes. An input whose
// first byte is 0xFF is a recipe instead: five known values written with
// random whitespace, signs and leading zeros, which must read back exactly.

#include "input_file_buffer.h"
#include "input_syntax.h"
#include "memory_file.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <istream>
#include <streambuf>
#include <string>

namespace {

// Shows the reader one more byte only when it asks, and remembers how far it looked.
class WatchedBuffer : public std::streambuf {
public:
    WatchedBuffer(const std::string& bytes)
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

constexpr char whitespace[] = {' ', '\t', '\n', '\v', '\f', '\r'};

std::string written(FuzzedDataProvider& recipe, const std::int32_t (&values)[5])
{
    std::string text;
    for (const std::int32_t value : values) {
        const int separators = recipe.ConsumeIntegralInRange(0, 3) + (text.empty() ? 0 : 1);
        for (int i = 0; i < separators; ++i)
            text += recipe.PickValueInArray(whitespace);
        if (value < 0 || recipe.ConsumeBool()) {
            text += value < 0 ? '-' : '+';
            const int afterSign = recipe.ConsumeIntegralInRange(0, 2);
            for (int i = 0; i < afterSign; ++i)
                text += recipe.PickValueInArray(whitespace);
        }
        text.append(recipe.ConsumeIntegralInRange<std::size_t>(0, 3), '0');
        const std::uint32_t magnitude =
            value < 0 ? 0U - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
        text += std::to_string(magnitude);
    }
    return text;
}

void readFive(const std::string& bytes, std::int32_t (&slots)[5])
{
    WatchedBuffer buffer(bytes);
    std::istream input(&buffer);
    useInputSyntax(input);
    for (auto& slot : slots)
        input >> slot;
    // It may look at the byte that ends the fifth number, never beyond it.
    if (buffer.seen() > buffer.consumed() + 1)
        std::abort();

    // The file buffer that readStep reads through skips blanks its own way: same slots.
    InputFileBuffer fileBuffer;
    if (!fileBuffer.open(memoryFileHolding(bytes)))
        std::abort();
    std::istream fromFile(&fileBuffer);
    useInputSyntax(fromFile);
    for (const auto slot : slots) {
        std::int32_t read = 0;
        fromFile >> read;
        if (read != slot)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::int32_t slots[5] = {};
    if (size == 0 || data[0] != 0xFF) {
        readFive(std::string(reinterpret_cast<const char*>(data), size), slots);
        return 0;
    }

    FuzzedDataProvider recipe(data + 1, size - 1);
    std::int32_t values[5];
    for (auto& value : values)
        value = recipe.ConsumeIntegral<std::int32_t>();
    readFive(written(recipe, values), slots);
    for (int i = 0; i < 5; ++i)
        if (slots[i] != values[i])
            std::abort();
    return 0;
}
