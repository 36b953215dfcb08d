#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "unElements.h"
#include "unNames.h"

class TBenchPanel;
class TPanelModel;
class TObserver;

// What the student did at the bench and what it then showed, in order, with the time of each
// action. The lab session records every action it plays on a front end's panel; the journal
// plays each one again on a witness bench of its own (the one model every edition runs) and
// keeps the state it settles in. The same play on a fresh bench is the replay that proves a
// saved report's observations.

enum class TActionKind { PressKey, ReleaseKey, TurnSwitch, ReleaseStrayKeys, Check };

// The words for these in the report's file and the page's records.
inline constexpr TNamed<TActionKind> kActionNames[] = {
    {TActionKind::PressKey, "press"},
    {TActionKind::ReleaseKey, "release"},
    {TActionKind::TurnSwitch, "turn"},
    {TActionKind::ReleaseStrayKeys, "release-stray"},
    {TActionKind::Check, "check"}};
inline constexpr TNamed<TMouseButton> kButtonNames[] = {
    {TMouseButton::Left, "left"}, {TMouseButton::Right, "right"}, {TMouseButton::Other, "other"}};
inline constexpr TNamed<TInputSource> kSourceNames[] = {{TInputSource::Mouse, "mouse"},
                                                        {TInputSource::Keyboard, "keyboard"}};

struct TAction {
    int64_t time = 0;  // milliseconds since 1970, UTC
    TActionKind kind = TActionKind::PressKey;
    std::string element;                       // the key or switch; empty for the others
    TMouseButton button = TMouseButton::Left;  // a switch's turn: left forward, right back
    TInputSource source = TInputSource::Mouse;
    bool operator==(const TAction&) const = default;
};

// A settled state of the bench: the pair, the words entered and what the panel shows.
struct TObservation {
    int codeType = 0;  // S41
    int mode = 0;      // S42
    // The first lower row: the primary code, word I, or the constant-weight code's word.
    std::string entered;
    // The second lower row: word J in the distance experiment, the error vector in the
    // syndrome experiment; empty in the first experiment.
    std::string second;
    // Every lamp of the panel in row order: '1' lit, '0' dark, '.' not shown.
    std::string lamps;
    std::vector<std::string> display;  // the display's lines
    bool operator==(const TObservation&) const = default;
};

struct TJournalEntry {
    TAction action;
    // The state after the action, kept only when it differs from the one before.
    std::optional<TObservation> observation;
    bool operator==(const TJournalEntry&) const = default;
};

// The observation of a panel as it stands: its switches, lamps and the display text given.
TObservation Observe(const TPanelModel& panel);

// The value a display line gives for its label ("Корр. код"), without the label; empty when no
// line has it. Labels are compared without the blanks that align them.
std::string DisplayValue(const std::vector<std::string>& lines, std::string_view label);

class TJournal {
public:
    using TClock = std::function<int64_t()>;
    // A journal of a bench just started; the clock gives the time stamps (the system clock when
    // empty).
    explicit TJournal(TClock clock = {});
    ~TJournal();
    TJournal(TJournal&&) noexcept;
    TJournal& operator=(TJournal&&) noexcept;

    // Records one action just played on the front end's bench and the state it left; false when
    // it changed nothing worth recording (stray keys released where none was down).
    bool Record(const TAction& action);

    const std::vector<TJournalEntry>& Entries() const { return entries_; }
    // What the bench really showed: its start, then each state it changed to, in order. For a
    // journal read from a file these are the replay's, whatever the file recorded.
    const std::vector<TObservation>& Observations() const { return seen_; }
    // The entries (from 1) whose recorded observation the bench does not give: edited by hand.
    const std::vector<int>& Unreproduced() const { return unreproduced_; }
    // The witness bench, as the actions so far left it.
    const TPanelModel& Bench() const { return *witness_; }

    // A journal read from a file: its entries as written, its witness the replay of them.
    static TJournal FromEntries(std::vector<TJournalEntry> entries, TClock clock = {});

private:
    // Plays the action on the witness; the observation when the state changed.
    std::optional<TObservation> Play(const TAction& action);
    TClock clock_;
    std::unique_ptr<TPanelModel> witness_;
    std::unique_ptr<TObserver> observer_;  // of the witness
    std::vector<TJournalEntry> entries_;
    std::vector<TObservation> seen_;
    std::vector<int> unreproduced_;
};

// The time now, as the journal stamps it: milliseconds since 1970, UTC.
int64_t SystemTime();

// Plays the actions of `entries` on a fresh bench: the observations it really made, and the
// entries whose recorded observation it does not give.
struct TReplay {
    std::vector<TObservation> observations;
    std::vector<int> unreproduced;  // entries, from 1
};
TReplay Replay(const std::vector<TJournalEntry>& entries);

// Plays one action on a panel, as the front end did.
void PlayAction(TBenchPanel& panel, const TAction& action);

// Makes a panel stand as `state` does (a journal's bench, when a report is opened): every
// element, the caption and the display, with every key up. Nothing is played, so no warning box
// opens on the way.
void RestoreBench(TBenchPanel& panel, const TPanelModel& state);
