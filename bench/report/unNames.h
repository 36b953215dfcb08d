#pragma once

#include <optional>
#include <string_view>

// The words the report's file and the page's records use for the bench's enums. Each enum has
// one table here, read both ways, so a word and its value can never drift apart.

template <class TEnum>
struct TNamed {
    TEnum value;
    std::string_view name;
};

// The word of a value; empty for a value the table lacks.
template <class TEnum, std::size_t N>
constexpr std::string_view NameOf(const TNamed<TEnum> (&table)[N], TEnum value) {
    for (const TNamed<TEnum>& row : table)
        if (row.value == value) return row.name;
    return {};
}

// The value of a word; nothing for a word the table lacks.
template <class TEnum, std::size_t N>
constexpr std::optional<TEnum> ValueOf(const TNamed<TEnum> (&table)[N], std::string_view name) {
    for (const TNamed<TEnum>& row : table)
        if (row.name == name) return row.value;
    return std::nullopt;
}
