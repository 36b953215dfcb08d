#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "unElements.h"
#include "unLabSession.h"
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

// The same through a lab session, which records each action in its journal.
inline void ClickKey(TLabSession& lab, std::string_view key,
                     TInputSource source = TInputSource::Mouse) {
    lab.PressKey(key, source);
    lab.ReleaseKey(key, source);
}
inline void TurnTo(TLabSession& lab, const TPanelModel& panel, int codeType, int mode) {
    while (panel.Tag("S41") != codeType)
        lab.TurnSwitch("S41", TMouseButton::Left, TInputSource::Mouse);
    while (panel.Tag("S42") != mode) lab.TurnSwitch("S42", TMouseButton::Left, TInputSource::Mouse);
}
