#pragma once

#include <cstdint>
#include <string_view>

// A word written as the bench shows it, symbol 1 first: Word("0011") == 0x03.
constexpr uint8_t Word(std::string_view bits) {
    unsigned value = 0;
    for (char c : bits) value = value << 1 | (c == '1');
    return uint8_t(value);
}
