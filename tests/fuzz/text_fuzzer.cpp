// The token reading of vecdouble-text through a real handle on arbitrary
// bytes. An input whose first byte is 0xFF is a recipe instead: five known
// values written in decimal, "$" or "%" form with random separators, which
// must read back exactly.

#include "memory_file.h"
#include "text_handle.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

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

// Reads up to five tokens as readStep does; false at the first failure.
bool readFive(const std::string& bytes, std::int32_t (&values)[5])
{
    const char* name = memoryFileHolding(bytes);
    ioResult = 0;
    TextHandle input;
    bindName(input, name);
    openRead(input);
    if (ioResult != 0)
        std::abort();
    bool read = true;
    for (auto& value : values) {
        value = readInteger(input);
        if (ioResult != 0) {
            read = false;
            break;
        }
    }
    // At most the buffer that holds the byte after the last token taken.
    const auto offset =
        static_cast<std::size_t>(::lseek(static_cast<int>(input.file), 0, SEEK_CUR));
    const std::size_t consumed = offset - (input.end - input.position);
    if (offset > (consumed / textBufferSize + 1) * textBufferSize)
        std::abort();
    ioResult = 0;
    closeText(input);
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::int32_t read[5] = {};
    if (size == 0 || data[0] != 0xFF) {
        readFive(std::string(reinterpret_cast<const char*>(data), size), read);
        return 0;
    }

    FuzzedDataProvider recipe(data + 1, size - 1);
    std::int32_t values[5];
    for (auto& value : values)
        value = recipe.ConsumeIntegral<std::int32_t>();
    if (!readFive(written(recipe, values), read))
        std::abort();
    for (int i = 0; i < 5; ++i)
        if (read[i] != values[i])
            std::abort();
    return 0;
}
