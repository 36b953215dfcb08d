#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "unElements.h"
#include "unPanelModel.h"

// A started bench on the model with both switches turned to a pair, its log cleared.
inline void TurnTo(TPanelModel& panel, int codeType, int mode) {
    TurnBenchTo(panel, codeType, mode);
    panel.events.clear();
}

// Clicks (press and release) on each key in turn.
inline void Click(TPanelModel& panel, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) ClickKey(panel, key);
}

// The display text split into its lines, as the bench splits it.
inline std::vector<std::string> DisplayLines(const TPanelModel& panel) {
    return DisplayLines(panel.display);
}
