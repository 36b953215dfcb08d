/*
 * Runs a bench through a lab session and checks the journal it keeps from three sides: what was
 * recorded, that recording leaves the bench's behaviour alone, and that the entries suffice to
 * rebuild it. An entry joins a timed action with an observation, which is present when the action
 * changed what the bench shows. Replay carries the actions out again and compares the
 * observations, and RestoreBench brings another panel to the recorded state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BenchFixture.h"
#include "unElements.h"
#include "unJournal.h"
#include "unKernel.h"
#include "unLabSession.h"
#include "unLayout.h"
#include "unPanelModel.h"

namespace {

// A started bench in a lab session, turned to a pair and clicked as a student would.
struct TSession {
    // Members are initialized in this order, and it matters: the lab takes the panel and reads the
    // clock in now, and journal refers into the lab.
    TPanelModel panel;
    int64_t now = 1'700'000'000'000;
    // The comma expression starts the bench before the lab receives it. The clock captures this,
    // so a copied or moved session would still read the old object's time. The first action is
    // stamped 250 ms after the initial value.
    TLabSession lab{(StartBench(panel), panel), [this] { return now += 250; }};
    const TJournal& journal = lab.Journal();

    // Turns forward only: a target below the current position changes nothing. Targets must stay
    // within 7 and 3, because the knobs stop there and a loop waiting for more would not end.
    void Turn(int codeType, int mode) {
        while (panel.Tag("S41") < codeType) Switch("S41", TMouseButton::Left);
        while (panel.Tag("S42") < mode) Switch("S42", TMouseButton::Left);
    }
    void Switch(const char* name, TMouseButton button) {
        lab.TurnSwitch(name, button, TInputSource::Mouse);
    }
    void Click(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) ClickKey(lab, key);
    }
};

struct TJournalCase {
    const char* name;
    int codeType, mode;
    std::vector<std::string> keys;
    // The last observation.
    const char* entered;
    // The cases in mode 1 expect this to be empty; those in modes 2 and 3 have a second word.
    const char* second;
    const char* label;  // a display line and the value it must give
    const char* value;
};

class JournalObservations : public testing::TestWithParam<TJournalCase> {};

TEST_P(JournalObservations, LastObservationIsWhatTheBenchShows) {
    const TJournalCase& c = GetParam();
    TSession s;
    s.Turn(c.codeType, c.mode);
    s.Click(c.keys);
    const std::vector<TObservation> seen = s.journal.Observations();
    // Needs at least one observation, so a case must turn a switch or press a key that changes the
    // bench.
    const TObservation& last = seen.back();
    // Compares all that was recorded with the live panel; the checks below then pin the values, so
    // that both being wrong in the same way is noticed.
    EXPECT_EQ(last, Observe(s.panel));
    EXPECT_EQ(last.codeType, c.codeType);
    EXPECT_EQ(last.mode, c.mode);
    EXPECT_EQ(last.entered, c.entered);
    EXPECT_EQ(last.second, c.second);
    EXPECT_EQ(DisplayValue(last.display, c.label), c.value);
}

// ParityWord sets bits 1 and 3: 101 has two ones, so the parity bit is 0 and the code word 1010.
// ParityUndetected has 1100, again an even number of ones, so no error is found. In
// ConstantWeightRefused one press would turn 00011 into 10011 with three ones, so the word stays
// as it was. The distance 100[4] is 4 in binary, with the decimal value in brackets.
INSTANTIATE_TEST_SUITE_P(
    Sequences, JournalObservations,
    testing::Values(
        TJournalCase{"ParityWord", 1, 1, {"K211", "K213"}, "101", "", "Корр. код", "1010"},
        TJournalCase{"HammingWord", 7, 1, {"K212"}, "0100", "", "Корр. код", "0100101"},
        TJournalCase{
            "RepetitionPair", 2, 2, {"K211", "K222"}, "100", "010", "Хэм. расст.", "100[4]"},
        TJournalCase{"ConstantWeightRefused", 5, 1, {"K211"}, "00011", "", "Корр. код", "00011"},
        TJournalCase{"HammingDoubleError",
                     6,
                     3,
                     {"K211", "K221", "K222"},
                     "1000",
                     "1100000",
                     "Синдр. ош.",
                     "011"},
        TJournalCase{
            "ParityUndetected", 1, 3, {"K221", "K222"}, "000", "1100", "Обнар. ош.", "Нет"}),
    [](const testing::TestParamInfo<TJournalCase>& info) { return std::string(info.param.name); });

TEST(Journal, KeepsEveryActionWithItsTimeAndOnlyChangedStates) {
    TSession s;
    s.Turn(1, 1);
    s.lab.PressKey("K211", TInputSource::Keyboard);
    s.lab.ReleaseKey("K211", TInputSource::Keyboard);
    s.lab.ReleaseStrayKeys();              // nothing left down: not an action
    s.Switch("S42", TMouseButton::Right);  // stays at 1, yet lays the pair out anew

    const std::vector<TJournalEntry>& e = s.journal.Entries();
    // Turn(1, 1) adds nothing, as the knobs already stand there, so the entries are the press, the
    // release and the switch.
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].action, (TAction{1'700'000'000'250, TActionKind::PressKey, "K211",
                                    TMouseButton::Left, TInputSource::Keyboard}));
    EXPECT_EQ(e[1].action.kind, TActionKind::ReleaseKey);
    // 750 is the third step of the clock, so the stray-key call did not use up a reading either.
    EXPECT_EQ(e[2].action, (TAction{1'700'000'000'750, TActionKind::TurnSwitch, "S42",
                                    TMouseButton::Right, TInputSource::Mouse}));
    EXPECT_TRUE(e[0].observation.has_value());
    // Coming up repaints the key but leaves the words, lamps and display alone, so there is
    // nothing new to observe.
    EXPECT_FALSE(e[1].observation.has_value());
    ASSERT_TRUE(e[2].observation.has_value());
    // K211 had set the first bit; the new layout clears it, and that is the change this entry
    // records.
    EXPECT_EQ(e[2].observation->entered, "000");
}

// The same input goes to a bare panel and to one behind a session, service keys included. Their
// event logs must agree one by one, in order, so recording may not add, drop or delay an event.
TEST(Journal, ChangesNothingTheBenchDoes) {
    TPanelModel plain;
    StartBench(plain);
    TSession s;
    PressSwitch(plain, "S41", TMouseButton::Left);
    PressSwitch(plain, "S42", TMouseButton::Left);
    s.Switch("S41", TMouseButton::Left);
    s.Switch("S42", TMouseButton::Left);
    for (const char* key : {"K211", "K222", "K61", "K62"}) {
        ClickKey(plain, key);
        ClickKey(s.lab, key);
    }
    EXPECT_EQ(s.panel.display, plain.display);
    // Equal lengths are required first, since the loop uses one index for both logs.
    ASSERT_EQ(s.panel.events.size(), plain.events.size());
    for (std::size_t i = 0; i < plain.events.size(); ++i) {
        EXPECT_EQ(s.panel.events[i].kind, plain.events[i].kind) << i;
        EXPECT_EQ(s.panel.events[i].name, plain.events[i].name) << i;
        EXPECT_EQ(s.panel.events[i].value, plain.events[i].value) << i;
    }
}

TEST(Journal, ReplayReproducesEveryObservation) {
    TSession s;
    // The sequence takes in a key pressed twice and a step back from code 6 to 5 with more keys
    // after it, so the replay has to follow undone bits and a restart in the middle.
    s.Turn(6, 3);
    s.Click({"K211", "K214", "K221", "K225", "K225"});
    s.Switch("S41", TMouseButton::Right);
    s.Click({"K212", "K223"});

    const TReplay replay = Replay(s.journal.Entries());
    EXPECT_TRUE(replay.unreproduced.empty());
    EXPECT_EQ(replay.observations, s.journal.Observations());
    // Rebuilding from the entries alone must also leave the journal's own bench where the live one
    // stands.
    const TJournal reread = TJournal::FromEntries(s.journal.Entries());
    EXPECT_EQ(Observe(reread.Bench()), Observe(s.panel));
}

TEST(Journal, ReplayFindsAnEditedObservationAndAnEditedAction) {
    TSession s;
    s.Turn(7, 1);
    s.Click({"K211", "K212"});
    std::vector<TJournalEntry> entries = s.journal.Entries();

    std::vector<TJournalEntry> edited = entries;
    // The last entry is the release of K212, so its press is the one before.
    TJournalEntry& lastPress = edited[edited.size() - 2];  // K212's press
    lastPress.observation->display[1] = "Корр. код : 1111111";
    // Entries are reported by number from 1. Six turns and two clicks make 10 entries; the press
    // has index 8 and is reported as 9, which is size minus 1.
    const std::vector<int> lastPressOnly = {int(edited.size()) - 1};
    EXPECT_EQ(Replay(edited).unreproduced, lastPressOnly);

    edited = entries;
    // The replay now sets another bit and shows another word than the one recorded. The release
    // after it holds no observation, so the press alone is reported.
    edited[edited.size() - 2].action.element = "K213";  // another key, the old observation
    EXPECT_EQ(Replay(edited).unreproduced, lastPressOnly);
}

TEST(Journal, RestoresAnotherBenchToWhereTheSessionLeftIt) {
    TSession s;
    s.Turn(6, 3);
    s.Click({"K211", "K223"});
    s.lab.PressKey("K214", TInputSource::Mouse);  // still held when the report is saved
    TPanelModel other;
    StartBench(other);
    // Gives the other bench a state of its own, which the restore has to replace, not add to.
    ClickKey(other, "K212");

    RestoreBench(other, s.journal.Bench());
    EXPECT_TRUE(other.EventsOf(TPanelModel::EventKind::Warning).empty());
    EXPECT_EQ(other.caption, s.panel.caption);
    EXPECT_EQ(other.display, s.panel.display);
    for (const TElementPlace& place : kMainLayout) {
        const TPanelModel::Element &a = other.at(place.name), &b = s.panel.at(place.name);
        // Keys come back up even if held in the session, as K214 is here; the other elements must
        // match in picture, visibility and position.
        EXPECT_EQ(a.tag, place.kind == TElementKind::Key ? 0 : b.tag) << place.name;
        EXPECT_EQ(a.visible, b.visible) << place.name;
        EXPECT_EQ(a.top, b.top) << place.name;
    }
    s.lab.ReleaseKey("K214", TInputSource::Mouse);
    // One more key on both benches shows that the entered words were restored too, and not just
    // their picture: a display set without them would differ after this press.
    ClickKey(other, "K226");
    ClickKey(s.lab, "K226");
    EXPECT_EQ(other.display, s.panel.display);
}

}  // namespace
