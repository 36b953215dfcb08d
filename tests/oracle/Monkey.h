#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "BenchOracle.h"

// Random storms of mouse events, and where the target takes them key presses, on the bench,
// checked against the oracle after every event, and the search for the shortest sequence that
// still shows a failure.

// "left", "right" or "middle", as failures and written sequences name a button.
const char* ButtonName(TOracleButton button);

// SpaceDown and Arrow act on the key or switch at (x, y), which takes the focus first; an arrow
// turns forward for the left button and back for the right one.
struct TMonkeyEvent {
    enum class TKind { Press, Release, DoubleClick, CloseAbout, SpaceDown, SpaceUp, Arrow };
    TKind kind = TKind::Press;
    TOracleButton button = TOracleButton::Left;
    int x = 0, y = 0;  // client coordinates; a release carries where the pointer went
};

// The panel as the program shows it, element by element in the oracle's order.
struct TObservedElement {
    int tag = 0;
    bool visible = false;
    TOracleRect place;
};
struct TObservedPanel {
    std::array<TObservedElement, kOracleElementCount> elements;
    std::string display;
    std::string caption;
    bool enabled = true;
};

// What differs between the program and the oracle; empty when nothing does.
std::string Compare(const TBenchOracle& expected, const TObservedPanel& observed);
std::string Compare(const TOracleReaction& expected, const TOracleReaction& observed);

// The program under test, restarted for every storm and every replay.
class TMonkeyTarget {
public:
    virtual ~TMonkeyTarget() = default;
    virtual void Restart() = 0;
    // Delivers the event the way the user would make it.
    virtual TOracleReaction Apply(const TMonkeyEvent& event) = 0;
    // Empty when the program shows what the oracle expects; otherwise what is wrong.
    virtual std::string Check(const TBenchOracle& expected) = 0;
    // The target takes key presses as well as the mouse.
    virtual bool TakesKeys() const { return false; }
};

// False for an event that a real mouse cannot make in this state (a release of a button that is
// up, a second press of one held down, closing an About window that is not open, or while a
// button is held on the main window); such events are skipped on both sides, so that any
// subsequence of a storm can be replayed. The keyboard and the mouse take turns: no key acts
// while a button is held, and no button while Space is.
bool Applicable(const TMonkeyEvent& event, const TBenchOracle& oracle);
TOracleReaction ApplyToOracle(const TMonkeyEvent& event, TBenchOracle& oracle);

// The next event of a storm: mostly at visible keys and switches, otherwise anywhere in the
// client area, with some points on the very edge of an element; with `keys`, also Space on a
// shown key and arrows on a switch.
TMonkeyEvent NextEvent(std::mt19937_64& rng, const TBenchOracle& oracle, bool keys = false);

// One line per event, naming the element under the pointer.
std::string FormatSequence(const std::vector<TMonkeyEvent>& events);

struct TReplayResult {
    std::string failure;       // empty: the whole sequence passed
    std::size_t failedAt = 0;  // index of the event after which the check failed
};
TReplayResult Replay(TMonkeyTarget& target, const std::vector<TMonkeyEvent>& events);

// A shorter failing sequence: first the shortest failing tail, then chunks and single events
// taken out for as long as the failure stays, within the time budget.
std::vector<TMonkeyEvent> Shrink(TMonkeyTarget& target, std::vector<TMonkeyEvent> failing,
                                 std::chrono::steady_clock::duration budget);

struct TStormResult {
    bool passed = true;
    std::size_t eventsRun = 0;
    std::string report;  // for a failure: seed, the failure and the shortest sequence found
    std::vector<TMonkeyEvent> shortest;
};
TStormResult RunStorm(TMonkeyTarget& target, uint64_t seed, std::size_t count,
                      std::chrono::steady_clock::duration shrinkBudget);

// Storms of `stormLength` events, each from a fresh start, with the seeds seed, seed + 1, ...,
// until `total` events have run or one storm fails; a failure names the seed that repeats it.
TStormResult RunStorms(TMonkeyTarget& target, uint64_t seed, std::size_t total,
                       std::size_t stormLength, std::chrono::steady_clock::duration shrinkBudget);

// TREVALON_MONKEY_SEED repeats a run (a failure names its seed); unset, every run draws a new one.
uint64_t MonkeySeed();
// TREVALON_MONKEY_EVENTS sets the number of events of a run, e.g. for a long local run.
std::size_t MonkeyEvents(std::size_t usual);
