// The bench of the web page: the bench logic on the in-memory panel, called from the page's
// script through a few C functions. A call runs the logic, which leaves everything it asked of
// the panel in the model's event log; the page takes that log and shows it in order, as the
// window would have shown it.

#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "unElements.h"
#include "unLayout.h"
#include "unPanelModel.h"
#include "unScreenReader.h"

namespace {

// Fields end with kField, records with kRecord: neither occurs in any text of the bench.
constexpr char kField = '\x1f';
constexpr char kRecord = '\x1e';

std::unique_ptr<TPanelModel> gPanel;
std::string gOut;  // the text last handed to the page, kept until the next call

void Field(std::string_view text) {
    gOut += text;
    gOut += kField;
}
void Field(int value) { Field(std::to_string(value)); }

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
        default:
            return "Display";
    }
}

const char* EventName(TPanelModel::EventKind kind) {
    using K = TPanelModel::EventKind;
    switch (kind) {
        case K::Repaint:
            return "repaint";
        case K::Show:
            return "show";
        case K::Hide:
            return "hide";
        case K::Move:
            return "move";
        case K::Caption:
            return "caption";
        case K::Display:
            return "display";
        case K::Warning:
            return "warning";
        case K::Help:
            return "help";
        default:
            return "about";
    }
}

}  // namespace

extern "C" {

// The elements of the main window in stacking order: name, kind, left, top, width, height.
EMSCRIPTEN_KEEPALIVE const char* trv_layout() {
    gOut.clear();
    for (const TElementPlace& place : kMainLayout) {
        Field(place.name);
        Field(KindName(place.kind));
        Field(place.left);
        Field(place.top);
        Field(place.width);
        Field(place.height);
        gOut += kRecord;
    }
    return gOut.c_str();
}

// The About window's contents in creation order: name, kind, left, top, width, height, font,
// pixel size, bold (0 or 1), text.
EMSCRIPTEN_KEEPALIVE const char* trv_about_layout() {
    gOut.clear();
#define ABOUT_ELEMENT(name, kind, left, top, width, height, font, pixelSize, bold, text) \
    Field(#name);                                                                        \
    Field(#kind);                                                                        \
    Field(left);                                                                         \
    Field(top);                                                                          \
    Field(width);                                                                        \
    Field(height);                                                                       \
    Field(#font);                                                                        \
    Field(pixelSize);                                                                    \
    Field((bold) ? 1 : 0);                                                               \
    Field(text);                                                                         \
    gOut += kRecord;
#include "layout/frmAbout.inc"
#undef ABOUT_ELEMENT
    return gOut.c_str();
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
    gOut.clear();
    const std::vector<std::string_view> focus = FocusOrder(*gPanel);
    for (const std::string_view element : ReadingOrder(*gPanel)) {
        int tabIndex = -1;
        for (std::size_t i = 0; i < focus.size(); ++i)
            if (focus[i] == element) tabIndex = int(i);
        const int tag = gPanel->Tag(element);
        Field(element);
        Field(AccessibleName(*gPanel, element));
        Field(tabIndex);
        Field(tag);
        Field(SwitchValueText(element, tag));
        Field(SwitchPositions(element));
        gOut += kRecord;
    }
    return gOut.c_str();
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

// The events since the last call, oldest first, and clears them: kind, name or text, value,
// and for a repaint or a show the picture the element now shows.
EMSCRIPTEN_KEEPALIVE const char* trv_take_events() {
    gOut.clear();
    for (const TPanelModel::Event& e : gPanel->events) {
        Field(EventName(e.kind));
        Field(e.name);
        Field(e.value);
        const bool drawsPicture =
            e.kind == TPanelModel::EventKind::Repaint || e.kind == TPanelModel::EventKind::Show;
        Field(drawsPicture ? PictureName(e.name, e.value) : std::string());
        gOut += kRecord;
    }
    gPanel->events.clear();
    return gOut.c_str();
}

}  // extern "C"
