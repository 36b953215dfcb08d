/*
 * Checks the lookups that take only a name and a pair of switch positions against a live
 * TPanelModel laid out for the same pair. A fixture turns S41 and S42 to the pair from one of two
 * earlier positions, and the parameterised tests then walk kMainLayout and compare IsShown and
 * BoardOf with the model's visibility and coordinates. Plain tests pin the answers for unknown
 * names, switch ranges and captions. The keyboard tests need no panel: they pass a role, a key and
 * a repeat flag to the key-down or key-up function and compare the action returned.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "BenchFixture.h"
#include "unKeyboard.h"
#include "unLayout.h"
#include "unPanelWords.h"

namespace {

struct TPairCase {
    TBenchPair pair;
    TBenchPair before;  // where the switches stood before: a move stays after its mode is left
};
// GoogleTest finds this overload by argument-dependent lookup and prints it for a failing case;
// without it the parameter would appear as raw bytes.
void PrintTo(const TPairCase& c, std::ostream* os) {
    *os << "pair " << c.pair.code << c.pair.mode << " after " << c.before.code << c.before.mode;
}

// Yields 3 modes x 7 codes x 2 starting positions = 42 cases.
std::vector<TPairCase> EveryPair() {
    std::vector<TPairCase> cases;
    for (int mode = 1; mode <= 3; ++mode)
        for (int code = 1; code <= 7; ++code) {
            cases.push_back({{code, mode}, {1, 1}});
            // Starting from the same code leaves only S42 to turn, so whatever mdErrorSyndrome
            // moved on this code's bench is still moved when the pair is checked.
            cases.push_back({{code, mode}, {code, mdErrorSyndrome}});
        }
    return cases;
}

class PanelFacts : public testing::TestWithParam<TPairCase> {
protected:
    // The bench laid out for the pair as a student gets there: the switches turned by clicks.
    static TPanelModel Bench(const TPairCase& c) {
        TPanelModel panel;
        TurnTo(panel, c.before.code, c.before.mode);
        // Each press has to bring the tag closer, since the loop ends only on equality. A tag
        // below the target is raised with the left button and one above it lowered with the right,
        // so both directions get used across the cases.
        while (panel.Tag("S41") != c.pair.code)
            PressSwitch(panel, "S41",
                        panel.Tag("S41") < c.pair.code ? TMouseButton::Left : TMouseButton::Right);
        while (panel.Tag("S42") != c.pair.mode)
            PressSwitch(panel, "S42",
                        panel.Tag("S42") < c.pair.mode ? TMouseButton::Left : TMouseButton::Right);
        return panel;
    }
};

TEST_P(PanelFacts, ShownIsWhatTheLaidOutBenchShows) {
    const TPanelModel panel = Bench(GetParam());
    // Hidden elements are compared too, so IsShown must answer false for them as well as true for
    // the visible ones.
    for (const TElementPlace& place : kMainLayout)
        EXPECT_EQ(IsShown(place.name, GetParam().pair), panel.Visible(place.name)) << place.name;
}

// Every shown lamp, key, switch and the display lie within the board named for them, where the
// panel has put them.
TEST_P(PanelFacts, BoardOfIsTheBoardUnderTheElement) {
    const TPanelModel panel = Bench(GetParam());
    for (const TElementPlace& place : kMainLayout) {
        const std::string_view board = BoardOf(place.name, GetParam().pair);
        // A board lies on no other board, so the empty answer is required whether or not it is
        // visible, and there is nothing further to measure.
        if (place.kind == TElementKind::Board) {
            EXPECT_EQ(board, "") << place.name;
            continue;
        }
        // For a hidden element the answer of BoardOf is left open; only shown ones must lie on
        // their board.
        if (!panel.Visible(place.name)) continue;
        // Fatal, because the name is used next to look the board up in the panel.
        ASSERT_NE(board, "") << place.name;
        const TPanelModel::Element& under = panel.at(board);
        const TElementPlace* area = nullptr;
        for (const TElementPlace& b : kMainLayout)
            if (b.name == board) area = &b;
        ASSERT_NE(area, nullptr) << board;
        // Vertical positions come from the panel, which can move elements between modes, while
        // left, width and height come from the fixed layout. Taking the top from the layout would
        // miss the moves that the second starting position is there to provoke.
        const int top = panel.at(place.name).top;
        EXPECT_TRUE(under.visible) << place.name << " on " << board;
        // Edges are inclusive: an element flush with the border of its board still counts as lying
        // on it.
        EXPECT_TRUE(place.left >= area->left &&
                    place.left + place.width <= area->left + area->width && top >= under.top &&
                    top + place.height <= under.top + area->height)
            << place.name << " on " << board;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPair, PanelFacts, testing::ValuesIn(EveryPair()),
                         [](const auto& info) {
                             const TPairCase& c = info.param;
                             // Code 4 in mode 2 reached from 1 and 1 gives S42_after_11.
                             // GoogleTest requires unique names, so the earlier position has to be
                             // part of the name: each pair occurs twice.
                             return "S" + std::to_string(c.pair.code) +
                                    std::to_string(c.pair.mode) + "_after_" +
                                    std::to_string(c.before.code) + std::to_string(c.before.mode);
                         });

TEST(PanelFacts, UnknownNamesAreNeitherShownNorOnABoard) {
    // The lookups take any string, the empty one included, and answer false or an empty board
    // instead of failing.
    for (std::string_view name : {"", "L999", "K63", "B7", "D6", "S43"}) {
        EXPECT_FALSE(IsShown(name, {1, 1})) << name;
        EXPECT_EQ(BoardOf(name, {1, 1}), "") << name;
    }
}

TEST(PanelFacts, SwitchesEndAtTheirLastPositionOnTheirBoards) {
    EXPECT_EQ(SwitchPositions("S41"), 7);
    EXPECT_EQ(SwitchPositions("S42"), 3);
    // K61 is a key, and zero positions is the answer for an element that can't be turned.
    EXPECT_EQ(SwitchPositions("K61"), 0);
    EXPECT_EQ(BoardOf("S41", {1, 1}), "B41");
    EXPECT_EQ(BoardOf("K62", {1, 1}), "B6");
    EXPECT_EQ(BoardOf("D5", {1, 1}), "B5");
}

TEST(PanelWords, BoardCaptionsFollowTheRowOfTheBoard) {
    EXPECT_EQ(BoardCaption("B12", 4), "СУММАРНЫЙ КОД IJ");
    EXPECT_EQ(BoardCaption("B21", 4), "КОРРЕКТИРУЮЩИЙ КОД I");
    // The line break belongs to the caption, and the same board loses its caption one row further
    // on.
    EXPECT_EQ(BoardCaption("B23", 9), "ПОЗИЦИЯ\nИСКАЖЁННОГО СИМВОЛА");
    EXPECT_EQ(BoardCaption("B23", 10), "");  // a syndrome rule prints no caption
    EXPECT_EQ(BoardCaption("B3", 1), "");
    EXPECT_EQ(ControlName("S42"), "Режим вычислений");
    EXPECT_EQ(ControlName("L111"), "");
}

struct TKeyCase {
    const char* name;
    TKeyboardRole role;
    TKeyboardKey key;
    // down picks the key-down or the key-up function; repeat marks the events a held key goes on
    // sending.
    bool down, repeat;
    TKeyboardAction action;
};
void PrintTo(const TKeyCase& c, std::ostream* os) { *os << c.name; }

class KeyboardRule : public testing::TestWithParam<TKeyCase> {};

TEST_P(KeyboardRule, SaysWhatTheMouseWouldDo) {
    const TKeyCase& c = GetParam();
    const TKeyboardAction action =
        c.down ? KeyDownAction(c.role, c.key, c.repeat) : KeyUpAction(c.role, c.key, c.repeat);
    EXPECT_EQ(action.kind, c.action.kind);
    // The button is compared for Ignore and Pass as well. Those rows leave it out of their braces,
    // so it must come back with its default value.
    EXPECT_EQ(action.button, c.action.button);
}

using K = TKeyboardKey;
using R = TKeyboardRole;
using A = TKeyboardAction::TKind;
constexpr TMouseButton kLeft = TMouseButton::Left, kRight = TMouseButton::Right;

// Space copies the mouse button, pressing on the way down and releasing on the way up, whereas
// Enter does the whole click on the way down and so its release passes. A held Space or Enter is
// ignored so that one key stroke stays one press, but a held arrow goes on turning a switch. Right
// and Up turn as the left button does, Left and Down as the right one.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardRule,
    testing::Values(TKeyCase{"SpacePresses", R::Button, K::Space, true, false, {A::Press, kLeft}},
                    TKeyCase{"SpaceHeldRepeats", R::Button, K::Space, true, true, {A::Ignore}},
                    TKeyCase{
                        "SpaceUpReleases", R::Button, K::Space, false, false, {A::Release, kLeft}},
                    TKeyCase{"SpaceUpRepeat", R::Button, K::Space, false, true, {A::Ignore}},
                    TKeyCase{"EnterClicks", R::Button, K::Enter, true, false, {A::Click, kLeft}},
                    TKeyCase{"EnterHeld", R::Button, K::Enter, true, true, {A::Ignore}},
                    TKeyCase{"EnterUp", R::Button, K::Enter, false, false, {A::Pass}},
                    TKeyCase{"ArrowOnKey", R::Button, K::Right, true, false, {A::Pass}},
                    TKeyCase{"RightTurnsOn", R::Slider, K::Right, true, false, {A::Turn, kLeft}},
                    TKeyCase{"UpTurnsOn", R::Slider, K::Up, true, true, {A::Turn, kLeft}},
                    TKeyCase{"LeftTurnsBack", R::Slider, K::Left, true, false, {A::Turn, kRight}},
                    TKeyCase{"DownTurnsBack", R::Slider, K::Down, true, true, {A::Turn, kRight}},
                    TKeyCase{"SpaceOnSwitch", R::Slider, K::Space, true, false, {A::Pass}},
                    TKeyCase{"ArrowUpOnSwitch", R::Slider, K::Right, false, false, {A::Pass}},
                    TKeyCase{"LampTakesNothing", R::None, K::Space, true, false, {A::Pass}},
                    TKeyCase{"OtherKey", R::Button, K::Other, true, false, {A::Pass}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Keyboard, RolesFollowTheKindAndF1IsTheHelpKey) {
    EXPECT_EQ(KeyboardRole(TElementKind::Key), TKeyboardRole::Button);
    EXPECT_EQ(KeyboardRole(TElementKind::Switch), TKeyboardRole::Slider);
    for (TElementKind kind : {TElementKind::Board, TElementKind::Lamp, TElementKind::Display})
        EXPECT_EQ(KeyboardRole(kind), TKeyboardRole::None);
    EXPECT_EQ(ShortcutElement(TKeyboardKey::F1), "K61");
    EXPECT_EQ(ShortcutElement(TKeyboardKey::Enter), "");
}

}  // namespace
