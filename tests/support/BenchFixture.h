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

// The display text split at CR LF; a trailing CR LF gives a last empty line.
inline std::vector<std::string> DisplayLines(const TPanelModel& panel) {
    std::vector<std::string> lines;
    std::string_view text = panel.display;
    for (;;) {
        const std::size_t end = text.find("\r\n");
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 2);
    }
    return lines;
}
