/*
 * Drives the bench logic on an in-memory panel and compares it with the oracle. TModelTarget
 * stands in for the window: it turns each event into session calls, keeps its own record of grab,
 * Space and About, and reports boxes and state for comparison. TFaultyPanel sits between the logic
 * and the model so that a test can bend the tags being written. The tests run random storms, check
 * that such storms reach the interesting states, plant faults that must be found and shrunk, and
 * feed key numbers straight to the dispatcher.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "Monkey.h"
#include "unElements.h"
#include "unJournal.h"
#include "unKernel.h"
#include "unLabSession.h"
#include "unLayout.h"
#include "unPanelModel.h"

namespace {

using namespace std::chrono_literals;
using EventKind = TPanelModel::EventKind;

// The in-memory panel seen through a fault: every tag written passes through `corrupt`.
class TFaultyPanel final : public TBenchPanel {
public:
    // Keeps a reference to the model, which must outlive this panel. An empty function means that
    // tags pass unchanged.
    TFaultyPanel(TPanelModel& model,
                 std::function<int(const TPanelModel&, std::string_view, int)> corrupt)
        : model_(model), corrupt_(std::move(corrupt)) {}
    int Tag(std::string_view name) const override { return model_.Tag(name); }
    void SetTag(std::string_view name, int tag) override {
        // The fault is asked before the model is written, so it can compare the old tag with the
        // new one. SwitchSkipsBack depends on this to see S42 still at 3 while 2 is being written.
        model_.SetTag(name, corrupt_ ? corrupt_(model_, name, tag) : tag);
    }
    void SetVisible(std::string_view name, bool visible) override {
        model_.SetVisible(name, visible);
    }
    void SetTop(std::string_view name, int top) override { model_.SetTop(name, top); }
    void SetCaption(const std::string& caption) override { model_.SetCaption(caption); }
    void ShowOnDisplay(const std::string& text) override { model_.ShowOnDisplay(text); }
    void ShowWarning(const std::string& text) override { model_.ShowWarning(text); }
    void RunHelp() override { model_.RunHelp(); }
    void RunAbout() override { model_.RunAbout(); }

private:
    TPanelModel& model_;
    std::function<int(const TPanelModel&, std::string_view, int)> corrupt_;
};

// The bench logic on the in-memory panel, with the mouse delivered as the window delivers it:
// the element pressed first takes every event until all buttons are up. There is no help file
// beside the tests, and the About window holds the main window off until it is closed.
class TModelTarget final : public TMonkeyTarget {
public:
    explicit TModelTarget(std::function<int(const TPanelModel&, std::string_view, int)> fault = {})
        : fault_(std::move(fault)) {}

    // Puts up a fresh bench with no buttons, grab or Space key held. The journal starts anew as
    // well, so it covers only the events since the last restart.
    void Restart() override {
        model_ = std::make_unique<TPanelModel>();
        panel_ = std::make_unique<TFaultyPanel>(*model_, fault_);
        // Boxes land in reaction_ while the bench logic is still running, which lets Press and
        // SpaceDown notice one by comparing the number of warnings before and after a call.
        model_->onWarning = [this](const std::string& text) { reaction_.warnings.push_back(text); };
        SetupElements(*panel_);
        ConfigureBench(*panel_);
        // Every storm is journalled as a student's session would be.
        session_ = std::make_unique<TLabSession>(*panel_);
        buttons_ = 0;
        grab_.clear();
        spaceKey_.clear();
        aboutOpen_ = false;
    }

    bool TakesKeys() const override { return true; }

    TOracleReaction Apply(const TMonkeyEvent& e) override {
        // Cleared once per event and not per click, so a double click reports what both of its
        // clicks brought.
        reaction_ = {};
        model_->events.clear();
        switch (e.kind) {
            case TMonkeyEvent::TKind::CloseAbout:
                aboutOpen_ = false;
                break;
            case TMonkeyEvent::TKind::Press:
                Press(e.button, e.x, e.y);
                break;
            case TMonkeyEvent::TKind::Release:
                Release(e.button);
                break;
            case TMonkeyEvent::TKind::DoubleClick:
                // If the first click opens the About window, the second press and release still
                // update the buttons but reach no element.
                for (int i = 0; i < 2; ++i) Press(e.button, e.x, e.y), Release(e.button);
                break;
            case TMonkeyEvent::TKind::SpaceDown:
                SpaceDown(ElementAt(e.x, e.y));
                break;
            case TMonkeyEvent::TKind::SpaceUp:
                SpaceUp();
                break;
            case TMonkeyEvent::TKind::Arrow:
                // The pointer position only serves to name the switch. Left stands for an arrow
                // forward and any other button for one back.
                if (const std::string knob = ElementAt(e.x, e.y); !aboutOpen_ && !knob.empty())
                    session_->TurnSwitch(
                        knob,
                        e.button == TOracleButton::Left ? TMouseButton::Left : TMouseButton::Right,
                        TInputSource::Keyboard);
                break;
        }
        return reaction_;
    }

    std::string Check(const TBenchOracle& expected) override {
        TObservedPanel observed;
        // The oracle's element list sets the order, so slot i means the same element on both
        // sides.
        for (std::size_t i = 0; i < kOracleElementCount; ++i) {
            const std::string_view name = TBenchOracle::Elements()[i].name;
            const TElementPlace& place = Layout(name);
            const TPanelModel::Element& element = model_->at(name);
            // The top comes from the model because the bench logic moves some lamps. Left, width
            // and height come from the layout table, as the panel interface has no call that
            // changes them.
            observed.elements[i] = {
                element.tag, element.visible, {place.left, element.top, place.width, place.height}};
        }
        observed.display = model_->display;
        observed.caption = model_->caption;
        observed.enabled = !aboutOpen_;
        std::string differences = Compare(expected, observed);
        // The journal's own bench saw every action the panel did, so it stands as the panel
        // does (unless a planted fault bent the panel).
        if (!fault_ && Observe(session_->Journal().Bench()) != Observe(*model_))
            differences += "the journal's bench does not stand as the panel does\n";
        return differences;
    }

    const TJournal& Journal() const { return session_->Journal(); }

private:
    // Throws for a name the layout lacks, so an element known only to the oracle ends the test
    // instead of being compared with made-up numbers.
    static const TElementPlace& Layout(std::string_view name) {
        for (const TElementPlace& place : kMainLayout)
            if (place.name == name) return place;
        throw std::out_of_range(std::string(name));
    }

    std::string ElementAt(int x, int y) const {
        // Walks the table from its end, so kMainLayout has to list elements from back to front.
        // The top is taken from the model, since a moved lamp must be hit where it now stands.
        for (auto it = kMainLayout.rbegin(); it != kMainLayout.rend(); ++it) {
            const TPanelModel::Element& e = model_->at(it->name);
            if (e.visible && x >= it->left && x < it->left + it->width && y >= e.top &&
                y < e.top + it->height)
                return std::string(it->name);
        }
        return {};
    }

    void Press(TOracleButton button, int x, int y) {
        if (buttons_ == 0) grab_ = ElementAt(x, y);
        buttons_ |= 1u << int(button);
        // An empty grab means that the first press hit nothing or that a box took the mouse. Each
        // press then goes to whatever lies under its own point.
        const std::string receiver = grab_.empty() ? ElementAt(x, y) : grab_;
        if (aboutOpen_ || receiver.empty()) return;
        // Counted here and not compared with zero, because the first half of a double click may
        // already have left a box in reaction_.
        const std::size_t boxes = reaction_.warnings.size();
        if (receiver[0] == 'K') session_->PressKey(receiver, TInputSource::Mouse);
        if (receiver[0] == 'S')
            session_->TurnSwitch(receiver,
                                 button == TOracleButton::Left    ? TMouseButton::Left
                                 : button == TOracleButton::Right ? TMouseButton::Right
                                                                  : TMouseButton::Other,
                                 TInputSource::Mouse);
        if (reaction_.warnings.size() != boxes) {  // a modal box took the mouse
            grab_.clear();
            // The box swallows the real release, so the key is let go here; otherwise its tag
            // would stay at 1 while the oracle has it at 0.
            if (receiver[0] == 'K') session_->ReleaseKey(receiver, TInputSource::Mouse);
        }
        Collect();
    }

    void Release(TOracleButton button) {
        buttons_ &= ~(1u << int(button));
        // Copied before the grab is cleared, because the last button's release still goes to the
        // grabbed key.
        const std::string receiver = grab_;
        if (buttons_ == 0) grab_.clear();
        if (aboutOpen_) return;
        if (!receiver.empty() && receiver[0] == 'K') {
            const std::size_t boxes = reaction_.warnings.size();
            session_->ReleaseKey(receiver, TInputSource::Mouse);
            // Must run before the count is compared: the missing-help box comes from a recorded
            // event that Collect turns into a warning, not from onWarning.
            Collect();
            if (reaction_.warnings.size() != boxes) grab_.clear();
        }
        // Lifts keys whose release went elsewhere. The write goes through panel_ and not straight
        // to the model, so a planted fault applies to it as well, and K212 in KeyStaysDown remains
        // down.
        if (buttons_ == 0)
            for (const TElementPlace& place : kMainLayout)
                if (place.kind == TElementKind::Key && model_->at(place.name).tag != 0)
                    panel_->SetTag(place.name, 0);
    }

    // Space on a focused key: down and up as a mouse button would, and a box that opens on the
    // way down takes the release.
    void SpaceDown(const std::string& key) {
        if (aboutOpen_ || key.empty()) return;
        const std::size_t boxes = reaction_.warnings.size();
        session_->PressKey(key, TInputSource::Keyboard);
        Collect();
        if (reaction_.warnings.size() != boxes) {
            session_->ReleaseKey(key, TInputSource::Keyboard);
            Collect();
        } else {
            spaceKey_ = key;
        }
    }

    void SpaceUp() {
        if (spaceKey_.empty()) return;
        // spaceKey_ is emptied as its value is handed over, so a second Space up does nothing. An
        // open About window does not hold this release back, which matches the oracle.
        session_->ReleaseKey(std::exchange(spaceKey_, {}), TInputSource::Keyboard);
        Collect();
    }

    // What the window does for the help and About actions.
    void Collect() {
        for (const auto& e : model_->events) {
            // The model merely records that help was asked for. This target plays a window without
            // a help file, so the request becomes the same warning that the oracle gives.
            if (e.kind == EventKind::Help) reaction_.warnings.emplace_back(kOracleHelpMissing);
            if (e.kind == EventKind::About) aboutOpen_ = reaction_.aboutShown = true;
        }
        // Emptied after each pass; otherwise the second click of a double click would count the
        // first one's events again.
        model_->events.clear();
    }

    std::function<int(const TPanelModel&, std::string_view, int)> fault_;
    std::unique_ptr<TPanelModel> model_;
    std::unique_ptr<TFaultyPanel> panel_;
    std::unique_ptr<TLabSession> session_;
    TOracleReaction reaction_;
    unsigned buttons_ = 0;
    std::string grab_;
    std::string spaceKey_;
    bool aboutOpen_ = false;
};

TEST(ModelMonkey, BenchLogicAgreesWithTheOracleUnderRandomClicks) {
    TModelTarget target;
    const uint64_t seed = MonkeySeed();
    const TStormResult result = RunStorms(target, seed, MonkeyEvents(100'000), 5'000, 60s);
    EXPECT_TRUE(result.passed) << result.report;
    // Besides the comparison after each event, the journal of the last restart must replay without
    // an entry that cannot be reproduced.
    EXPECT_TRUE(Replay(target.Journal().Entries()).unreproduced.empty());
    // Kept with the test result, so that a random run can be repeated with the same seed.
    RecordProperty("seed", std::to_string(seed));
}

// A storm that never reached a pair, a warning box, the About window or the keyboard would check
// nothing there.
TEST(ModelMonkey, StormsReachEveryPairEveryBoxTheAboutWindowAndTheKeys) {
    std::mt19937_64 rng(MonkeySeed());
    // Built without a help file, so K61 can produce the missing-help box that is expected below.
    TBenchOracle oracle;
    std::set<std::pair<int, int>> pairs;
    std::set<std::string> boxes;
    int aboutShown = 0, doubleClicks = 0, spaces = 0, arrows = 0;
    for (int i = 0; i < 100'000; ++i) {
        const TMonkeyEvent e = NextEvent(rng, oracle, true);
        // Skipped events are not counted, so the totals below speak for events that really reached
        // the oracle.
        if (!Applicable(e, oracle)) continue;
        doubleClicks += e.kind == TMonkeyEvent::TKind::DoubleClick;
        spaces += e.kind == TMonkeyEvent::TKind::SpaceDown;
        arrows += e.kind == TMonkeyEvent::TKind::Arrow;
        const TOracleReaction r = ApplyToOracle(e, oracle);
        boxes.insert(r.warnings.begin(), r.warnings.end());
        aboutShown += r.aboutShown;
        pairs.emplace(oracle.Tag("S41"), oracle.Tag("S42"));
    }
    // Seven code types times three modes.
    EXPECT_EQ(pairs.size(), 21u);
    // Compared as a whole set: a missing box fails, and so does a text that nobody expected.
    EXPECT_EQ(boxes, (std::set<std::string>{std::string(kOracleRefusal),
                                            std::string(kOracleHelpMissing)}));
    EXPECT_GT(aboutShown, 0);
    EXPECT_GT(doubleClicks, 0);
    EXPECT_GT(spaces, 0);
    EXPECT_GT(arrows, 0);
}

// Faults planted in the panel must be caught, and the sequence that shows them boiled down until
// every event in it is needed.
struct TFaultCase {
    const char* name;
    std::function<int(const TPanelModel&, std::string_view, int)> corrupt;
    std::size_t longestExpected;
};

void PrintTo(const TFaultCase& c, std::ostream* os) { *os << c.name; }

class PlantedFault : public testing::TestWithParam<TFaultCase> {};

TEST_P(PlantedFault, IsCaughtAndShrunkToEventsThatAllMatter) {
    TModelTarget target(GetParam().corrupt);
    // The seed is fixed, so the same sequence is found and shrunk on each run and the length
    // limits stay meaningful.
    const TStormResult result = RunStorms(target, 1, 200'000, 5'000, 60s);
    ASSERT_FALSE(result.passed) << "the fault went unnoticed";
    EXPECT_NE(result.report.find("TREVALON_MONKEY_SEED="), std::string::npos) << result.report;
    // An empty sequence would pass the loop below without checking anything.
    ASSERT_FALSE(result.shortest.empty());
    EXPECT_LE(result.shortest.size(), GetParam().longestExpected) << result.report;
    // The shrunken sequence must still fail on its own, replayed from the start.
    EXPECT_FALSE(Replay(target, result.shortest).failure.empty());
    // Leaves out one event at a time. If the rest still failed, that event would not have been
    // needed and the shrinking would have stopped too early.
    for (std::size_t i = 0; i < result.shortest.size(); ++i) {
        std::vector<TMonkeyEvent> without = result.shortest;
        without.erase(without.begin() + std::ptrdiff_t(i));
        EXPECT_TRUE(Replay(target, without).failure.empty())
            << "event " << i + 1 << " is not needed:\n"
            << result.report;
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, PlantedFault,
                         testing::Values(
                             // A syndrome lamp of the systematic Hamming code lit the wrong way
                             // round: needs the code switch at 7 and the mode switch at 3.
                             TFaultCase{"SyndromeLampInverted",
                                        [](const TPanelModel& m, std::string_view name, int tag) {
                                            // From the starting pair 1,1 the fault needs six turns
                                            // of S41 and two of S42. Eight turns with a press and
                                            // a release each make the limit of 16.
                                            return name == "L133" && m.Tag("S41") == 7 &&
                                                           m.Tag("S42") == 3
                                                       ? 1 - tag
                                                       : tag;
                                        },
                                        16},
                             // K212 never comes back up.
                             TFaultCase{"KeyStaysDown",
                                        [](const TPanelModel&, std::string_view name, int tag) {
                                            // The tag is right while the key is down and wrong
                                            // once it should come up, so a press and its release
                                            // show the fault. That is the limit of 2.
                                            return name == "K212" ? 1 : tag;
                                        },
                                        2},
                             // The mode switch passes 2 on its way back from 3 to 1.
                             TFaultCase{"SwitchSkipsBack",
                                        [](const TPanelModel& m, std::string_view name, int tag) {
                                            // Four events are enough: left press on S42, release,
                                            // left press again to reach 3, then a right press with
                                            // the left button still held. The grab keeps the
                                            // switch as receiver, and it should go to 2.
                                            return name == "S42" && m.Tag("S42") == 3 && tag == 2
                                                       ? 1
                                                       : tag;
                                        },
                                        4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Key numbers that no click can produce still get a defined answer: only the lamps of the
// current code's rows change, and the display keeps describing the lamps.
TEST(DispatchKey, AnyIntegerGetsTheAnswerTheOracleGives) {
    // Includes the ends of the int range, a negated key, and numbers such as 21 and 2110 that
    // share leading digits with real keys. A handler working on digits or sums could take one of
    // these for a valid key.
    std::vector<int> keys = {INT_MIN, INT_MIN + 1, -211, -1,   0,           1,      2,
                             21,      199,         2110, 2111, INT_MAX - 1, INT_MAX};
    // Spans both word rows, 211 to 217 and 221 to 227, with the gaps around them. For shorter
    // codes the numbers past k or n must change nothing.
    for (int key = 200; key <= 240; ++key) keys.push_back(key);
    for (int key = 55; key <= 65; ++key) keys.push_back(key);
    for (int codeType = 1; codeType <= 7; ++codeType) {
        for (int mode = 1; mode <= 3; ++mode) {
            TPanelModel panel;
            SetupElements(panel);
            ConfigureBench(panel);
            panel.SetTag("S41", codeType);
            panel.SetTag("S42", mode);
            // Configures again for the new pair, over the lamps left by the first call. TurnTo
            // does the same on the oracle's side.
            ConfigureBench(panel);
            TBenchOracle oracle;
            oracle.TurnTo(codeType, mode);
            std::vector<std::string> warnings;
            // Attached after the set-up, so only warnings from DispatchKey are collected.
            panel.onWarning = [&warnings](const std::string& text) { warnings.push_back(text); };

            // The bench is not restarted between keys, so each number acts on the lamps left by
            // those before it. Key 62 does not stop the series, because the oracle's Dispatch does
            // not look at the About window.
            for (int key : keys) {
                panel.events.clear();
                warnings.clear();
                DispatchKey(panel, key);
                const TOracleReaction expected = oracle.Dispatch(key);
                const std::string where = std::to_string(codeType) + "," + std::to_string(mode) +
                                          " key " + std::to_string(key);
                std::vector<std::string> expectedWarnings = expected.warnings;
                if (key == 61) {  // the panel model records the help action; the window warns
                    ASSERT_EQ(panel.EventsOf(EventKind::Help).size(), 1u) << where;
                    expectedWarnings.clear();
                }
                EXPECT_EQ(warnings, expectedWarnings) << where;
                EXPECT_EQ(panel.EventsOf(EventKind::About).size(), expected.aboutShown ? 1u : 0u)
                    << where;
                for (std::size_t i = 0; i < kOracleElementCount; ++i) {
                    const TOracleElement& e = TBenchOracle::Elements()[i];
                    // The display carries its state as text, which is compared after this loop.
                    if (e.kind == TOracleKind::Display) continue;
                    // Stops at the first difference. Since the state carries over, later keys
                    // would otherwise repeat the same mismatch many times.
                    ASSERT_EQ(panel.at(e.name).tag, oracle.Tag(i)) << e.name << " after " << where;
                }
                ASSERT_EQ(panel.display, oracle.Display()) << where;
                EXPECT_TRUE(panel.unknownNames.empty()) << where;
            }
        }
    }
}

}  // namespace
