// The token reading of vecdouble-text through a real handle on arbitrary
// bytes, held against a model of its syntax (text_check.h). An input whose
// first byte is 0xFF is a recipe instead: five known values written in
// decimal, "$" or "%" form with random separators, which must read back
// exactly.

#include "text_check.h"
#include "text_model.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr char separators[] = {' ', '\t', '\n', '\r'};

std::string hexadecimal(std::uint32_t pattern)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%X", pattern);
    return digits;
}

std::string binary(std::uint32_t pattern)
{
    const std::string bits = std::bitset<32>(pattern).to_string();
    return bits.substr(std::min(bits.find('1'), bits.size() - 1));
}

std::string written(FuzzedDataProvider& recipe, const std::int32_t (&values)[5])
{
    std::string text;
    for (const std::int32_t value : values) {
        const int count = recipe.ConsumeIntegralInRange(0, 2) + (text.empty() ? 0 : 1);
        for (int i = 0; i < count; ++i)
            text += recipe.PickValueInArray(separators);
        const auto pattern = static_cast<std::uint32_t>(value);
        const std::uint32_t magnitude = value < 0 ? 0U - pattern : pattern;
        const std::string zeros(recipe.ConsumeIntegralInRange<std::size_t>(0, 2), '0');
        switch (recipe.ConsumeIntegralInRange(0, 4)) {
        case 0: text += (value < 0 ? "-" : "") + zeros + std::to_string(magnitude); break;
        case 1: text += (value < 0 ? "-" : "+") + zeros + std::to_string(magnitude); break;
        case 2: text += "$" + zeros + hexadecimal(pattern); break;
        case 3: text += "-$" + zeros + hexadecimal(0U - pattern); break;
        default: text += "%" + zeros + binary(pattern); break;
        }
    }
    return text + recipe.PickValueInArray(separators);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || data[0] != 0xFF) {
        if (checkTextReading(std::string(reinterpret_cast<const char*>(data), size)))
            std::abort();
        return 0;
    }

    FuzzedDataProvider recipe(data + 1, size - 1);
    std::int32_t values[5];
    for (auto& value : values)
        value = recipe.ConsumeIntegral<std::int32_t>();
    const std::string text = written(recipe, values);
    if (checkTextReading(text))
        std::abort();
    const TextRead read = modelTextRead(text);
    if (read.count != 5)
        std::abort();
    for (int i = 0; i < 5; ++i)
        if (read.values[i] != values[i])
            std::abort();
    return 0;
}
