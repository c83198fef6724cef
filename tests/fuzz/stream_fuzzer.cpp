// The number reading of vecdouble-stream on arbitrary bytes, held against a
// model of its syntax (stream_check.h). An input whose first byte is 0xFF is
// a recipe instead: five known values written with random whitespace, signs
// and leading zeros, which must read back exactly.

#include "stream_check.h"
#include "stream_model.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <istream>
#include <streambuf>
#include <string>

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || data[0] != 0xFF) {
        if (checkStreamReading(std::string(reinterpret_cast<const char*>(data), size)))
            std::abort();
        return 0;
    }

    FuzzedDataProvider recipe(data + 1, size - 1);
    std::int32_t values[5];
    for (auto& value : values)
        value = recipe.ConsumeIntegral<std::int32_t>();
    const std::string text = written(recipe, values);
    if (checkStreamReading(text))
        std::abort();
    const StreamRead read = modelStreamRead(text);
    for (int i = 0; i < 5; ++i)
        if (read.slots[i] != values[i])
            std::abort();
    return 0;
}
