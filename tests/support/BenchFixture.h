#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "PanelModel.h"
#include "unElements.h"

// A started bench on the model with both switches turned to a pair, as a student gets there.
inline void TurnTo(TPanelModel& panel, int codeType, int mode) {
    SetupElements(panel);
    ConfigureBench(panel);
    while (panel.Tag("S41") != codeType) PressSwitch(panel, "S41", TMouseButton::Left);
    while (panel.Tag("S42") != mode) PressSwitch(panel, "S42", TMouseButton::Left);
    panel.events.clear();
}

// Clicks (press and release) on each key in turn.
inline void Click(TPanelModel& panel, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        PressKey(panel, key);
        ReleaseKey(panel, key);
    }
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
