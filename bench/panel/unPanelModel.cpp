/*
 * Keeps the panel's elements in a map, filled once from kMainLayout, and logs in `events` what the
 * bench logic asks for, so that a run can be examined afterwards. A wrong name given to Tag or a
 * setter is noted in unknownNames and otherwise ignored, while at() and both forms of Row throw.
 * The free functions at the end work on any TBenchPanel: StartBench sets the elements up before it
 * lays them out, and TurnBenchTo starts the bench afresh before it presses the switches.
 */
#include "unPanelModel.h"

#include <stdexcept>

#include "unElements.h"

// Until StartBench runs, everything but the display is hidden, with tag 0 and the top from the
// layout.
TPanelModel::TPanelModel() {
    for (const TElementPlace& place : kMainLayout)
        elements_.emplace(std::string(place.name),
                          Element{place.kind, 0, place.kind == TElementKind::Display, place.top});
}

TPanelModel::Element* TPanelModel::Find(std::string_view name) {
    // The map compares with std::less<>, so a string_view is looked up without building a string.
    const auto it = elements_.find(name);
    if (it != elements_.end()) return &it->second;
    unknownNames.emplace_back(name);
    return nullptr;
}

const TPanelModel::Element& TPanelModel::at(std::string_view name) const {
    const auto it = elements_.find(name);
    if (it == elements_.end()) throw std::out_of_range("no element " + std::string(name));
    return it->second;
}

bool TPanelModel::Visible(std::string_view name) const {
    const auto it = elements_.find(name);
    return it != elements_.end() && it->second.visible;
}

std::string TPanelModel::Row(std::initializer_list<std::string_view> names) const {
    std::string word;
    // Any tag but 0 counts as lit, so tags 2, 0, 1 give "101".
    for (std::string_view name : names) word += at(name).tag != 0 ? '1' : '0';
    return word;
}

std::string TPanelModel::Row(std::string_view prefix, int width) const {
    std::string word;
    for (int i = 1; i <= width; ++i)
        word += at(std::string(prefix) + std::to_string(i)).tag != 0 ? '1' : '0';
    return word;
}

std::vector<std::string> TPanelModel::Visible(TElementKind kind) const {
    std::vector<std::string> names;
    for (const TElementPlace& place : kMainLayout)
        if (place.kind == kind && at(place.name).visible) names.emplace_back(place.name);
    return names;
}

std::vector<TPanelModel::Event> TPanelModel::EventsOf(EventKind kind) const {
    std::vector<Event> found;
    for (const Event& e : events)
        if (e.kind == kind) found.push_back(e);
    return found;
}

int TPanelModel::Tag(std::string_view name) const {
    const auto it = elements_.find(name);
    if (it != elements_.end()) return it->second.tag;
    unknownNames.emplace_back(name);
    return 0;
}

void TPanelModel::SetTag(std::string_view name, int tag) {
    if (Element* e = Find(name)) {
        e->tag = tag;
        // Logged even when the tag stays the same or the element is hidden; `drawn` tells the two
        // cases apart. SetVisible differs: it logs a change and nothing else.
        events.push_back({EventKind::Repaint, std::string(name), tag, e->visible});
    }
}

// Showing an element draws it at once, with the tag it holds at that moment.
void TPanelModel::SetVisible(std::string_view name, bool visible) {
    if (Element* e = Find(name)) {
        if (e->visible != visible)
            events.push_back(
                {visible ? EventKind::Show : EventKind::Hide, std::string(name), e->tag});
        e->visible = visible;
    }
}

void TPanelModel::SetTop(std::string_view name, int top) {
    if (Element* e = Find(name)) {
        e->top = top;
        events.push_back({EventKind::Move, std::string(name), top});
    }
}

void TPanelModel::SetCaption(const std::string& text) {
    caption = text;
    events.push_back({EventKind::Caption, text});
}

void TPanelModel::ShowOnDisplay(const std::string& text) {
    display = text;
    events.push_back({EventKind::Display, text});
}

void TPanelModel::ShowWarning(const std::string& text) {
    // Logged before the callback, so whatever the callback makes the bench do comes after the
    // warning in the log.
    events.push_back({EventKind::Warning, text});
    if (onWarning) onWarning(text);
}

void TPanelModel::RunHelp() { events.push_back({EventKind::Help, {}}); }
void TPanelModel::RunAbout() { events.push_back({EventKind::About, {}}); }

void StartBench(TBenchPanel& panel) {
    SetupElements(panel);
    ConfigureBench(panel);
}

// From (1, 1), the pair (3, 2) takes at most two presses of S41, then at most one of S42. A number
// of 1 or less presses nothing.
void TurnBenchTo(TBenchPanel& panel, int codeType, int mode) {
    StartBench(panel);
    // Bounded by the switches' range, so a pair outside it cannot turn them for ever.
    for (int i = 1; i < codeType && panel.Tag("S41") != codeType; ++i)
        PressSwitch(panel, "S41", TMouseButton::Left);
    for (int i = 1; i < mode && panel.Tag("S42") != mode; ++i)
        PressSwitch(panel, "S42", TMouseButton::Left);
}

void ClickKey(TBenchPanel& panel, std::string_view key) {
    PressKey(panel, key);
    ReleaseKey(panel, key);
}
