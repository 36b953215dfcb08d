/*
 * Drives the panel model directly, without a lab session, and reads the result back from its two
 * records: the current state of the elements and the log of events in the order they were raised.
 * The switch and picture rules run as parameterized tables, the key and start-up rules as single
 * tests. Because several checks index the log or count its entries, each test starts from a fresh
 * panel and depends on what the set-up calls have already logged.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "BenchFixture.h"
#include "unKernel.h"

namespace {

using EventKind = TPanelModel::EventKind;

// One press of a switch: the knob starts at from, gets the button, and must end at to. Equal
// values mean the press must not turn it.
struct TSwitchCase {
    const char* name;
    const char* knob;
    int from;
    TMouseButton button;
    int to;
};
// GoogleTest finds this overload by argument lookup and prints the case name on failure instead of
// the bytes of the struct.
void PrintTo(const TSwitchCase& c, std::ostream* os) { *os << c.name; }

class SwitchPress : public testing::TestWithParam<TSwitchCase> {};

// Every press repaints the switch and restarts the bench, turned or not.
TEST_P(SwitchPress, TurnsOneStepWithinItsBoundsAndRestartsTheBench) {
    const TSwitchCase& c = GetParam();
    TPanelModel panel;
    // The knob that is not under test stays at 1, so ModeForward starts from the pair 1, 1 and
    // must end at 1, 2.
    TurnTo(panel, c.knob == std::string("S41") ? c.from : 1,
           c.knob == std::string("S42") ? c.from : 1);
    // Entering a bit first makes the display differ from the starting text. Without it, the cases
    // where the knob stays put could not tell a restart from no reaction.
    Click(panel, {"K211"});
    const std::string entered = panel.display;
    // Drops the events of the set-up, so that events[0] below is the first one raised by the press
    // itself.
    panel.events.clear();

    PressSwitch(panel, c.knob, c.button);
    EXPECT_EQ(panel.Tag(c.knob), c.to);
    ASSERT_FALSE(panel.events.empty());
    EXPECT_EQ(panel.events[0].kind, EventKind::Repaint);
    EXPECT_EQ(panel.events[0].name, c.knob);
    EXPECT_EQ(panel.EventsOf(EventKind::Caption).size(), 1u);
    // The expected text belongs to the positions after the press: CodeForward compares with the
    // pair 4, 1, CodeStopsAtSeven with 7, 1 again.
    EXPECT_EQ(panel.display, BenchConfigFor(panel.Tag("S41"), panel.Tag("S42")).DisplayText);
    EXPECT_NE(panel.display, entered);
    EXPECT_EQ(panel.at("L211").tag, 0);
}

// Both ends of each range are covered, 1 and 7 for S41, 1 and 3 for S42: a press past the end must
// neither wrap round nor leave the range. The case names become parts of test names, so they must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchPress,
    testing::Values(TSwitchCase{"CodeForward", "S41", 3, TMouseButton::Left, 4},
                    TSwitchCase{"CodeBack", "S41", 3, TMouseButton::Right, 2},
                    TSwitchCase{"CodeStopsAtSeven", "S41", 7, TMouseButton::Left, 7},
                    TSwitchCase{"CodeStopsAtOne", "S41", 1, TMouseButton::Right, 1},
                    TSwitchCase{"CodeMiddleButton", "S41", 4, TMouseButton::Other, 4},
                    TSwitchCase{"ModeForward", "S42", 1, TMouseButton::Left, 2},
                    TSwitchCase{"ModeStopsAtThree", "S42", 3, TMouseButton::Left, 3},
                    TSwitchCase{"ModeStopsAtOne", "S42", 1, TMouseButton::Right, 1},
                    TSwitchCase{"ModeMiddleButton", "S42", 2, TMouseButton::Other, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The window passes Qt's button and the page the browser's bit; both number left 1 and right 2.
TEST(BenchButton, OnlyTheLeftAndRightBitsAreTheSwitchButtons) {
    EXPECT_EQ(BenchButton(1), TMouseButton::Left);
    EXPECT_EQ(BenchButton(2), TMouseButton::Right);
    // 3 is both bits at once and still counts as Other, so the value has to be compared whole, not
    // tested bit by bit.
    for (int other : {0, 3, 4, 8, 16, -1})
        EXPECT_EQ(BenchButton(other), TMouseButton::Other) << other;
}

// The key's own repaint with value 1 must come first, ahead of whatever its handler raises.
TEST(KeyPress, BenchKeyActsOnPressAndComesUpOnRelease) {
    TPanelModel panel;
    TurnTo(panel, ctParity, mdCorrectiveCode);
    PressKey(panel, "K213");
    ASSERT_GE(panel.events.size(), 2u);
    EXPECT_EQ(panel.events[0].name, "K213");
    EXPECT_EQ(panel.events[0].value, 1);
    EXPECT_EQ(panel.at("K213").tag, 1);
    EXPECT_EQ(panel.at("L213").tag, 1);  // the handler ran at the press
    // The handler may raise several events at the press, so the release is measured against this
    // count: it must add exactly one, the repaint to 0, and leave the lamp lit.
    const std::size_t afterPress = panel.events.size();
    ReleaseKey(panel, "K213");
    ASSERT_EQ(panel.events.size(), afterPress + 1);
    EXPECT_EQ(panel.events.back().name, "K213");
    EXPECT_EQ(panel.events.back().value, 0);
    EXPECT_EQ(panel.at("L213").tag, 1);
}

// The opposite order to a bench key: the press logs one repaint, and the release logs the key
// coming up and then the action. The exact counts of 1 and 3 need the log to be empty after
// TurnTo.
TEST(KeyPress, ServiceKeysActOnReleaseAfterComingUp) {
    for (auto [key, action] : {std::pair{"K61", EventKind::Help}, {"K62", EventKind::About}}) {
        TPanelModel panel;
        TurnTo(panel, ctParity, mdCorrectiveCode);
        PressKey(panel, key);
        ASSERT_EQ(panel.events.size(), 1u);
        EXPECT_EQ(panel.at(key).tag, 1);
        ReleaseKey(panel, key);
        ASSERT_EQ(panel.events.size(), 3u);
        EXPECT_EQ(panel.events[1].kind, EventKind::Repaint);
        EXPECT_EQ(panel.events[1].value, 0);
        EXPECT_EQ(panel.events[2].kind, action);
    }
}

// No release comes between the presses. The lamp goes on and off again, and two display events
// show that the second press was handled, not ignored.
TEST(KeyPress, ADoubleClickIsTwoPresses) {
    TPanelModel panel;
    TurnTo(panel, ctRepetition, mdCorrectiveCode);
    PressKey(panel, "K212");
    PressKey(panel, "K212");
    ReleaseKey(panel, "K212");
    EXPECT_EQ(panel.at("L212").tag, 0);
    EXPECT_EQ(panel.EventsOf(EventKind::Display).size(), 2u);
}

TEST(SetupElements, ShowsTheStartingElementsWithPictureOneAndSwitchesAtOne) {
    TPanelModel panel;
    SetupElements(panel);
    // The vectors compare in order as well as content. B12, B13, B22 and B23 are missing here
    // because they start hidden, though the next loop wants them at picture 1 too.
    EXPECT_EQ(panel.Visible(TElementKind::Board),
              (std::vector<std::string>{"B0", "B11", "B21", "B41", "B42", "B6", "B5", "B3"}));
    for (std::string_view board :
         {"B0", "B11", "B12", "B13", "B21", "B22", "B23", "B3", "B41", "B42", "B5", "B6"})
        EXPECT_EQ(panel.at(board).tag, 1) << board;
    EXPECT_EQ(panel.Visible(TElementKind::Lamp),
              (std::vector<std::string>{"L111", "L112", "L113", "L114", "L211", "L212", "L213"}));
    EXPECT_EQ(panel.Visible(TElementKind::Key),
              (std::vector<std::string>{"K211", "K212", "K213", "K61", "K62"}));
    EXPECT_EQ(panel.at("S41").tag, 1);
    EXPECT_EQ(panel.at("S42").tag, 1);
    EXPECT_TRUE(panel.at("D5").visible);
    // Every element is shown holding the state it is drawn with.
    for (const auto& e : panel.EventsOf(EventKind::Show))
        EXPECT_EQ(e.value, panel.at(e.name).tag) << e.name;
}

// What follows the letter must be a number as a whole: K2x1 gives 0, not 2. An empty name, a bare
// letter and a value too large for a 32-bit int also give 0.
TEST(KeyNumber, IsTheNameWithoutItsLetter) {
    EXPECT_EQ(KeyNumber("K213"), 213);
    EXPECT_EQ(KeyNumber("K61"), 61);
    EXPECT_EQ(KeyNumber("K227"), 227);
    EXPECT_EQ(KeyNumber("K"), 0);
    EXPECT_EQ(KeyNumber(""), 0);
    EXPECT_EQ(KeyNumber("K2x1"), 0);
    EXPECT_EQ(KeyNumber("K99999999999"), 0);
}

struct TPictureCase {
    const char* element;
    int tag;
    const char* picture;
};
void PrintTo(const TPictureCase& c, std::ostream* os) { *os << c.element << " at " << c.tag; }

class PictureRule : public testing::TestWithParam<TPictureCase> {};

TEST_P(PictureRule, NamesThePictureOfTheState) {
    EXPECT_EQ(PictureName(GetParam().element, GetParam().tag), GetParam().picture);
}

// Boards B11 to B13 share the B1 pictures and B21 to B23 the B2 ones, and lamps and keys share one
// set per kind. B41, S41 and S42 keep their full names, so cutting the last digit off every name
// would be wrong.
INSTANTIATE_TEST_SUITE_P(
    Elements, PictureRule,
    testing::Values(TPictureCase{"B11", 4, "B1_4"}, TPictureCase{"B13", 6, "B1_6"},
                    TPictureCase{"B22", 8, "B2_8"}, TPictureCase{"B23", 14, "B2_14"},
                    TPictureCase{"B0", 1, "B0_1"}, TPictureCase{"B3", 7, "B3_7"},
                    TPictureCase{"B41", 1, "B41_1"}, TPictureCase{"B5", 1, "B5_1"},
                    TPictureCase{"B6", 1, "B6_1"}, TPictureCase{"B12", 0, "B1_0"},
                    TPictureCase{"L134", 1, "L1"}, TPictureCase{"L211", 0, "L0"},
                    TPictureCase{"K61", 1, "K1"}, TPictureCase{"K227", 0, "K0"},
                    TPictureCase{"S41", 7, "S41_7"}, TPictureCase{"S42", 2, "S42_2"}),
    [](const auto& info) {
        // Builds names such as B11_4; a new row must not repeat an element with the same tag.
        return std::string(info.param.element) + "_" + std::to_string(info.param.tag);
    });

}  // namespace
