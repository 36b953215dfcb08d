// The bench of the web page: the bench logic on the in-memory panel, called from the page's
// script through a few C functions. A call runs the logic, which leaves everything it asked of
// the panel in the model's event log; the page takes that log and shows it in order, as the
// window would have shown it.
//
// What a function hands the page is a JSON array of records with named fields, each kind of
// record built by one function here; the page reads it with JSON.parse (web/bench.js).

#include <emscripten/emscripten.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "unElements.h"
#include "unKernel.h"
#include "unKeyboard.h"
#include "unLayout.h"
#include "unPanelModel.h"
#include "unScreenReader.h"

namespace {

using Json = nlohmann::json;

std::unique_ptr<TPanelModel> gPanel;
std::string gOut;  // the text last handed to the page, kept until the next call

// The page is built without exceptions, so the text is written with the one call that cannot
// throw: a byte that is not UTF-8 (none of the bench's texts has one) becomes U+FFFD.
const char* Hand(const Json& records) {
    gOut = records.dump(-1, ' ', false, Json::error_handler_t::replace);
    return gOut.c_str();
}

const char* KindName(TElementKind kind) {
    switch (kind) {
        case TElementKind::Board:
            return "Board";
        case TElementKind::Lamp:
            return "Lamp";
        case TElementKind::Key:
            return "Key";
        case TElementKind::Switch:
            return "Switch";
        case TElementKind::Display:
            return "Display";
    }
    return "";  // not an element kind at all
}

// One event as the page shows it: what happened, to which element or with which text.
Json EventRecord(const TPanelModel::Event& e) {
    using K = TPanelModel::EventKind;
    switch (e.kind) {
        case K::Repaint:
            return {{"event", "repaint"},
                    {"element", e.name},
                    {"tag", e.value},
                    {"picture", PictureName(e.name, e.value)}};
        case K::Show:
            return {{"event", "show"},
                    {"element", e.name},
                    {"tag", e.value},
                    {"picture", PictureName(e.name, e.value)}};
        case K::Hide:
            return {{"event", "hide"}, {"element", e.name}};
        case K::Move:
            return {{"event", "move"}, {"element", e.name}, {"top", e.value}};
        case K::Caption:
            return {{"event", "caption"}, {"text", e.name}};
        case K::Display:
            return {{"event", "display"}, {"text", e.name}, {"lines", DisplayLines(e.name)}};
        case K::Warning:
            return {{"event", "warning"}, {"text", e.name}};
        case K::Help:
            return {{"event", "help"}};
        case K::About:
            return {{"event", "about"}};
    }
    return {{"event", "unknown"}};  // not an event kind at all; the page reports it
}

// The page's key codes, KeyboardEvent.key, as the bench's keyboard rules name them.
TKeyboardKey KeyboardKey(std::string_view key) {
    static constexpr std::pair<std::string_view, TKeyboardKey> kKeys[] = {
        {" ", TKeyboardKey::Space},        {"Enter", TKeyboardKey::Enter},
        {"ArrowLeft", TKeyboardKey::Left}, {"ArrowRight", TKeyboardKey::Right},
        {"ArrowUp", TKeyboardKey::Up},     {"ArrowDown", TKeyboardKey::Down},
        {"F1", TKeyboardKey::F1}};
    for (const auto& [name, code] : kKeys)
        if (name == key) return code;
    return TKeyboardKey::Other;
}

// A mouse button as the bit PointerEvent.buttons gives it, the other way from BenchButton.
int ButtonBit(TMouseButton button) {
    switch (button) {
        case TMouseButton::Left:
            return 1;
        case TMouseButton::Right:
            return 2;
        case TMouseButton::Other:
            return 4;
    }
    return 4;
}

const char* ActionName(TKeyboardAction::TKind kind) {
    using K = TKeyboardAction::TKind;
    switch (kind) {
        case K::Pass:
            return "pass";
        case K::Ignore:
            return "ignore";
        case K::Press:
            return "press";
        case K::Release:
            return "release";
        case K::Click:
            return "click";
        case K::Turn:
            return "turn";
    }
    return "pass";  // not an action at all: the key goes on as any other
}

TKeyboardRole RoleOf(std::string_view element) {
    for (const TElementPlace& place : kMainLayout)
        if (place.name == element) return KeyboardRole(place.kind);
    return TKeyboardRole::None;
}

}  // namespace

extern "C" {

// The elements of the main window in stacking order.
EMSCRIPTEN_KEEPALIVE const char* trv_layout() {
    Json records = Json::array();
    for (const TElementPlace& place : kMainLayout) {
        records.push_back({{"element", place.name},
                           {"kind", KindName(place.kind)},
                           {"left", place.left},
                           {"top", place.top},
                           {"width", place.width},
                           {"height", place.height}});
    }
    return Hand(records);
}

// The About window's contents in creation order.
EMSCRIPTEN_KEEPALIVE const char* trv_about_layout() {
    Json records = Json::array();
#define ABOUT_ELEMENT(name, kind, left, top, width, height, font, pixelSize, bold, text) \
    records.push_back({{"element", #name},                                               \
                       {"kind", #kind},                                                  \
                       {"left", left},                                                   \
                       {"top", top},                                                     \
                       {"width", width},                                                 \
                       {"height", height},                                               \
                       {"font", #font},                                                  \
                       {"pixelSize", pixelSize},                                         \
                       {"bold", bool(bold)},                                             \
                       {"text", text}});
#include "layout/frmAbout.inc"
#undef ABOUT_ELEMENT
    return Hand(records);
}

// A new bench, as the window starts: elements set up and the pair (1, 1) laid out.
EMSCRIPTEN_KEEPALIVE void trv_start() {
    gPanel = std::make_unique<TPanelModel>();
    StartBench(*gPanel);
}

EMSCRIPTEN_KEEPALIVE void trv_press_key(const char* name) { PressKey(*gPanel, name); }
EMSCRIPTEN_KEEPALIVE void trv_release_key(const char* name) { ReleaseKey(*gPanel, name); }

// buttonBit: the button's bit as PointerEvent.buttons gives it, 1 left, 2 right.
EMSCRIPTEN_KEEPALIVE void trv_press_switch(const char* name, int buttonBit) {
    PressSwitch(*gPanel, name, BenchButton(buttonBit));
}

// What the window does once every mouse button is up: a key still shown pressed, whose release
// a modal box swallowed, comes up without acting.
EMSCRIPTEN_KEEPALIVE void trv_release_stray_keys() { ReleaseStrayKeys(*gPanel); }

// What a screen reader and the keyboard get from the panel as the bench now stands: every element
// the pair presents, in reading order, with its name, its place in the Tab order (-1 for none),
// its state and, for a switch, its position read out and its last position.
EMSCRIPTEN_KEEPALIVE const char* trv_access() {
    Json records = Json::array();
    const std::vector<std::string_view> focus = FocusOrder(*gPanel);
    for (const std::string_view element : ReadingOrder(*gPanel)) {
        int tabIndex = -1;
        for (std::size_t i = 0; i < focus.size(); ++i)
            if (focus[i] == element) tabIndex = int(i);
        const int tag = gPanel->Tag(element);
        records.push_back({{"element", element},
                           {"name", AccessibleName(*gPanel, element)},
                           {"tabIndex", tabIndex},
                           {"tag", tag},
                           {"valueText", SwitchValueText(element, tag)},
                           {"lastPosition", SwitchPositions(element)}});
    }
    return Hand(records);
}

// What to say after an action that took the caption and the display from the first two texts
// to the last two; empty when nothing worth saying changed.
EMSCRIPTEN_KEEPALIVE const char* trv_change_announcement(const char* captionBefore,
                                                         const char* displayBefore,
                                                         const char* captionAfter,
                                                         const char* displayAfter) {
    gOut = ChangeAnnouncement(captionBefore, displayBefore, captionAfter, displayAfter);
    return gOut.c_str();
}

// What a key of the page's keyboard does, going down or up (`down` 1 or 0), on the focused
// element (empty for none): the action, the element it is done to (a shortcut's, wherever the
// focus is) and, for a turn, the mouse button's bit.
EMSCRIPTEN_KEEPALIVE const char* trv_keyboard(const char* element, const char* key, int down,
                                              int repeat) {
    const TKeyboardKey code = KeyboardKey(key);
    std::string_view target = element;
    TKeyboardAction action;
    if (const std::string_view shortcut = ShortcutElement(code); down && !shortcut.empty()) {
        target = shortcut;
        action.kind = repeat ? TKeyboardAction::TKind::Ignore : TKeyboardAction::TKind::Click;
    } else {
        action = down ? KeyDownAction(RoleOf(element), code, repeat)
                      : KeyUpAction(RoleOf(element), code, repeat);
    }
    return Hand({{"action", ActionName(action.kind)},
                 {"element", target},
                 {"buttonBit", ButtonBit(action.button)}});
}

// The events since the last call, oldest first, and clears them.
EMSCRIPTEN_KEEPALIVE const char* trv_take_events() {
    Json records = Json::array();
    for (const TPanelModel::Event& e : gPanel->events) records.push_back(EventRecord(e));
    gPanel->events.clear();
    return Hand(records);
}

}  // extern "C"
