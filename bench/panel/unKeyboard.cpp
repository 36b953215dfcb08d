/*
 * Maps an element's kind to a role, then a role and a key going down or coming up to an action in
 * the mouse's terms. No state is kept between calls: whether a key is held arrives as `repeat`, so
 * the caller has to report it correctly. The role None answers Pass to every key.
 */
#include "unKeyboard.h"

namespace {

using TKind = TKeyboardAction::TKind;

}  // namespace

TKeyboardRole KeyboardRole(TElementKind kind) {
    switch (kind) {
        case TElementKind::Key:
            return TKeyboardRole::Button;
        case TElementKind::Switch:
            return TKeyboardRole::Slider;
        case TElementKind::Board:
        case TElementKind::Lamp:
        case TElementKind::Display:
            return TKeyboardRole::None;
    }
    return TKeyboardRole::None;
}

TKeyboardAction KeyDownAction(TKeyboardRole role, TKeyboardKey key, bool repeat) {
    switch (role) {
        case TKeyboardRole::Button:
            // Held down, Space and Enter repeat; the key stays down as under a held button.
            if (key == TKeyboardKey::Space) return {repeat ? TKind::Ignore : TKind::Press};
            if (key == TKeyboardKey::Enter) return {repeat ? TKind::Ignore : TKind::Click};
            // Pass, the default action: an arrow or F1 on a button is left to the front end.
            return {};
        case TKeyboardRole::Slider:
            // A held arrow goes on turning, as repeated clicks would.
            if (key == TKeyboardKey::Right || key == TKeyboardKey::Up)
                return {TKind::Turn, TMouseButton::Left};
            if (key == TKeyboardKey::Left || key == TKeyboardKey::Down)
                return {TKind::Turn, TMouseButton::Right};
            return {};
        case TKeyboardRole::None:
            return {};
    }
    return {};
}

// Only Space waits for its release: Enter was a whole click on the way down, and a switch turns on
// the press. A key-up marked as a repeat must not release, or a held key would come up early.
TKeyboardAction KeyUpAction(TKeyboardRole role, TKeyboardKey key, bool repeat) {
    if (role == TKeyboardRole::Button && key == TKeyboardKey::Space)
        return {repeat ? TKind::Ignore : TKind::Release};
    return {};
}

std::string_view ShortcutElement(TKeyboardKey key) {
    return key == TKeyboardKey::F1 ? std::string_view("K61") : std::string_view();
}
