#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "unElements.h"

class TBenchPanel;
class TPanelModel;
class TObserver;

// What the student did at the bench and what it then showed, in order, with the time of each
// action. Every front end passes its actions through the bench's press and turn functions, which
// hand them to the journal attached to that panel; the journal plays each one on a witness bench
// of its own (the one model every edition runs) and keeps the state it settles in. The same play
// on a fresh bench is the replay that proves a saved report's observations.

enum class TActionKind { PressKey, ReleaseKey, TurnSwitch, ReleaseStrayKeys, Check };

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

    // Records one action played on the bench and the state it left.
    void Record(TActionKind kind, std::string_view element, TMouseButton button,
                TInputSource source);
    // A press of «Проверить» in the report.
    void RecordCheck();

    const std::vector<TJournalEntry>& Entries() const { return entries_; }
    // The bench as it started, then the observations in order.
    std::vector<TObservation> Observations() const;
    // The witness bench, as the actions so far left it.
    const TPanelModel& Bench() const { return *witness_; }

    // A journal read from a file: its entries as written, its witness the replay of them.
    static TJournal FromEntries(std::vector<TJournalEntry> entries, TClock clock = {});

private:
    void Apply(const TAction& action);
    TClock clock_;
    std::unique_ptr<TPanelModel> witness_;
    std::unique_ptr<TObserver> observer_;  // of the witness
    std::optional<TObservation> last_;
    std::vector<TJournalEntry> entries_;
};

// Plays the actions of `entries` on a fresh bench. Gives, for each entry, whether the bench
// reproduces its recorded observation (an entry without one counts as reproduced when the
// bench's state did not change), and the observations the bench really made, in order, from
// its start.
struct TReplay {
    std::vector<bool> reproduced;
    std::vector<TObservation> observations;
    bool AllReproduced() const;
};
TReplay Replay(const std::vector<TJournalEntry>& entries);

// Plays one action on a panel, as the front end did.
void PlayAction(TBenchPanel& panel, const TAction& action);

// Makes a panel stand as `state` does (a journal's bench, when a report is opened): every
// element, the caption and the display, with every key up. Nothing is played, so no warning box
// opens on the way.
void RestoreBench(TBenchPanel& panel, const TPanelModel& state);

// The journal that records the actions played on a panel, or none. The window and the page
// attach one right after starting the bench (or after restoring it by a replay); detach with
// nullptr.
void AttachJournal(const TBenchPanel& panel, TJournal* journal);
// Called by the bench's press and turn functions once the action is done.
void NoteAction(const TBenchPanel& panel, TActionKind kind, std::string_view element,
                TMouseButton button, TInputSource source);
