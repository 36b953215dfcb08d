#pragma once

#include <string_view>

#include "unElements.h"
#include "unLayout.h"

// How the computer's keyboard works the panel, said in the mouse's terms, so every front end
// only translates its own key codes and hands the result to the same press and release as the
// mouse: Space down and up are a press and a release of a key, Enter both at once; Right and Up
// turn a switch as its left button does, Left and Down as its right button; F1 is the help key.
// A key held down repeats, and a repeat does not press again.

// The keys the panel answers; a front end names every other key Other.
enum class TKeyboardKey { Other, Space, Enter, Left, Right, Up, Down, F1 };

// How an element is worked from the keyboard: a key as a button, a switch as a slider. An element
// of any other kind takes no focus.
enum class TKeyboardRole { None, Button, Slider };
TKeyboardRole KeyboardRole(TElementKind kind);

struct TKeyboardAction {
    enum class TKind {
        Pass,     // not the element's key: the front end lets it go on (Tab moves the focus)
        Ignore,   // the element's key, but it does nothing now: a held key repeating
        Press,    // the key goes down as under the left button; the release is still to come
        Release,  // the key comes up as the left button's release
        Click,    // a press and a release of the left button, as a screen reader's press action
        Turn,     // the switch takes a press of the mouse's `button`, which turns it a step
    };
    TKind kind = TKind::Pass;
    TMouseButton button = TMouseButton::Left;
    friend bool operator==(const TKeyboardAction&, const TKeyboardAction&) = default;
};

// What a key going down or coming up does to the focused element of this role; `repeat` marks
// the repeats of a key held down.
TKeyboardAction KeyDownAction(TKeyboardRole role, TKeyboardKey key, bool repeat);
TKeyboardAction KeyUpAction(TKeyboardRole role, TKeyboardKey key, bool repeat);

// The element a key clicks wherever the focus is: "K61" for F1; empty for any other key. A
// repeat of it clicks nothing.
std::string_view ShortcutElement(TKeyboardKey key);
