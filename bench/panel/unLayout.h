#pragma once

#include <array>
#include <string_view>

enum class TElementKind { Board, Lamp, Key, Switch, Display };

struct TElementPlace {
    std::string_view name;
    TElementKind kind;
    int left, top, width, height;
};

// The 65 elements of the main window in creation (= stacking) order; the table itself is
// kept with the resources.
inline constexpr std::array kMainLayout = {
#define ELEMENT(name, kind, left, top, width, height) \
    TElementPlace{#name, TElementKind::kind, left, top, width, height},
#include "layout/frmTrevalon.inc"
#undef ELEMENT
};

inline constexpr int kClientWidth = 714;
inline constexpr int kClientHeight = 524;
