#pragma once

// Turns fuzzer bytes into decisions, so that one input can describe five
// known values and how they are written; past its end every decision is 0.

#include <cstddef>
#include <cstdint>

struct Recipe {
    const std::uint8_t* data;
    std::size_t size;

    std::uint8_t next()
    {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }

    std::int32_t nextValue()
    {
        std::uint32_t pattern = 0;
        for (int i = 0; i < 4; ++i)
            pattern = pattern << 8 | next();
        return static_cast<std::int32_t>(pattern);
    }
};
