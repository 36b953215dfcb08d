/*
 * Turns bench actions into a log that can be checked by playing it again. NoteAction looks up the
 * journal attached to a panel and calls Record, which stamps the action, plays it on the journal's
 * own model through PlayAction and stores a TObservation if the settled state differs from last_.
 * Replay repeats that play and comparison from the same FreshBench start, so the two must keep the
 * same idea of "changed" or honest logs stop matching. Panels and journals are tied only by a
 * process-wide map of plain pointers, which the journal's moves and destructor keep current.
 */
#include "unJournal.h"

#include <array>
#include <chrono>
#include <map>

#include "unKernel.h"
#include "unLayout.h"
#include "unPanelModel.h"

namespace {

// Neither side is owned. A journal removes its own entries when it dies, but nothing here notices
// a panel going away, so a panel has to be detached before its address becomes stale.
std::map<const TBenchPanel*, TJournal*>& Journals() {
    static std::map<const TBenchPanel*, TJournal*> journals;
    return journals;
}

int64_t SystemTime() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Splits at CR LF without a final empty line: "A\r\nB\r\n" gives A and B, a blank line in the
// middle is kept, and empty text gives no lines.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 2);
    }
    return lines;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

bool AnyKeyDown(const TPanelModel& panel) {
    for (const TElementPlace& place : kMainLayout)
        if (place.kind == TElementKind::Key && panel.Tag(place.name) != 0) return true;
    return false;
}

std::unique_ptr<TPanelModel> FreshBench() {
    auto bench = std::make_unique<TPanelModel>();
    StartBench(*bench);
    bench->events.clear();
    return bench;
}

}  // namespace

// The lamps and switches of one model, found once: a lookup by name of every lamp after every
// action would cost more than the bench's own work.
class TObserver {
public:
    // Keeps pointers into the model, so the model must outlive the observer and stay at its
    // address. Row() counts on from L211 and L221, so the lamps of each lower row must stand
    // consecutively in kAllLamps.
    explicit TObserver(const TPanelModel& panel) : panel_(panel) {
        for (std::size_t i = 0; i < kAllLamps.size(); ++i) {
            lamps_[i] = &panel.at(kAllLamps[i]);
            if (kAllLamps[i] == "L211") firstRow_ = i;
            if (kAllLamps[i] == "L221") secondRow_ = i;
        }
        s41_ = &panel.at("S41");
        s42_ = &panel.at("S42");
    }

    TObservation operator()() const {
        TObservation o;
        o.codeType = s41_->tag;
        o.mode = s42_->tag;
        o.lamps.reserve(lamps_.size());
        for (const TPanelModel::Element* lamp : lamps_)
            o.lamps += !lamp->visible ? '.' : lamp->tag != 0 ? '1' : '0';
        const int entered = InfoLength(o.codeType);  // the constant-weight code's whole word
        o.entered = Row(firstRow_, entered);
        // Word J is as wide as word I, while an error vector has a symbol for every place of the
        // code word, hence the two widths.
        if (o.mode == mdHammingDistance) o.second = Row(secondRow_, entered);
        if (o.mode == mdErrorSyndrome) o.second = Row(secondRow_, CodeLength(o.codeType));
        o.display = Lines(panel_.display);
        return o;
    }

private:
    // A row's word by its tags, shown or not, as the bench logic reads it.
    std::string Row(std::size_t first, int width) const {
        std::string word;
        for (int i = 0; i < width; ++i)
            word += lamps_[first + std::size_t(i)]->tag != 0 ? '1' : '0';
        return word;
    }

    const TPanelModel& panel_;
    std::array<const TPanelModel::Element*, kAllLamps.size()> lamps_{};
    std::size_t firstRow_ = 0, secondRow_ = 0;
    const TPanelModel::Element* s41_ = nullptr;
    const TPanelModel::Element* s42_ = nullptr;
};

TObservation Observe(const TPanelModel& panel) { return TObserver(panel)(); }

// Splits at the first " : " and takes the first line that matches: "Label   : 0101 " asked for
// "Label" gives "0101". The label is compared as passed, so it must come without outer blanks.
std::string DisplayValue(const std::vector<std::string>& lines, std::string_view label) {
    for (std::string_view line : lines) {
        const std::size_t colon = line.find(" : ");
        if (colon != std::string_view::npos && Trimmed(line.substr(0, colon)) == label)
            return std::string(Trimmed(line.substr(colon + 3)));
    }
    return {};
}

// The observer is built from the witness, which relies on witness_ being declared before
// observer_. The starting state goes into last_ so that the first action is already compared with
// something.
TJournal::TJournal(TClock clock)
    : clock_(std::move(clock)),
      witness_(FreshBench()),
      observer_(std::make_unique<TObserver>(*witness_)) {
    last_ = (*observer_)();
}

// A journal that goes away, or moves, takes its place among the attached ones with it.
TJournal::~TJournal() {
    std::erase_if(Journals(), [this](const auto& p) { return p.second == this; });
}

// The model lives on the heap and only its owner changes, so the moved observer's pointers into it
// stay valid.
TJournal::TJournal(TJournal&& other) noexcept
    : clock_(std::move(other.clock_)),
      witness_(std::move(other.witness_)),
      observer_(std::move(other.observer_)),
      last_(std::move(other.last_)),
      entries_(std::move(other.entries_)) {
    for (auto& [panel, journal] : Journals())
        if (journal == &other) journal = this;
}

TJournal& TJournal::operator=(TJournal&& other) noexcept {
    if (this == &other) return *this;
    // This journal's old attachments go first; done after the loop below, this would also erase
    // those just taken over from the other journal.
    std::erase_if(Journals(), [this](const auto& p) { return p.second == this; });
    clock_ = std::move(other.clock_);
    witness_ = std::move(other.witness_);
    observer_ = std::move(other.observer_);
    last_ = std::move(other.last_);
    entries_ = std::move(other.entries_);
    for (auto& [panel, journal] : Journals())
        if (journal == &other) journal = this;
    return *this;
}

void TJournal::Apply(const TAction& action) { PlayAction(*witness_, action); }

void TJournal::Record(TActionKind kind, std::string_view element, TMouseButton button,
                      TInputSource source) {
    // The window calls this after every mouse release; only a key a box left down makes it an
    // action.
    if (kind == TActionKind::ReleaseStrayKeys && !AnyKeyDown(*witness_)) return;
    TJournalEntry entry;
    entry.action = {clock_ ? clock_() : SystemTime(), kind, std::string(element), button, source};
    Apply(entry.action);
    witness_->events.clear();  // the witness keeps state, not history
    TObservation now = (*observer_)();
    // An action without visible effect, such as a Check, is still logged, but with no observation;
    // that absence is what Replay later reads as "nothing changed".
    if (now != last_) {
        entry.observation = now;
        last_ = std::move(now);
    }
    entries_.push_back(std::move(entry));
}

void TJournal::RecordCheck() {
    Record(TActionKind::Check, {}, TMouseButton::Left, TInputSource::Mouse);
}

// The first item comes from a new bench, since no entry stores the start: five entries of which
// two changed the state give three observations.
std::vector<TObservation> TJournal::Observations() const {
    std::vector<TObservation> found = {Observe(*FreshBench())};
    for (const TJournalEntry& e : entries_)
        if (e.observation) found.push_back(*e.observation);
    return found;
}

// The recorded observations are kept but not compared with the play; Replay does that. last_ is
// taken from the witness itself, so the next Record is judged against the state really reached.
TJournal TJournal::FromEntries(std::vector<TJournalEntry> entries, TClock clock) {
    TJournal journal(std::move(clock));
    for (const TJournalEntry& e : entries) journal.Apply(e.action);
    journal.witness_->events.clear();
    journal.last_ = (*journal.observer_)();
    journal.entries_ = std::move(entries);
    return journal;
}

bool TReplay::AllReproduced() const {
    for (bool r : reproduced)
        if (!r) return false;
    return true;
}

TReplay Replay(const std::vector<TJournalEntry>& entries) {
    TReplay replay;
    const std::unique_ptr<TPanelModel> bench = FreshBench();
    const TObserver observe(*bench);
    TObservation last = observe();
    replay.observations.push_back(last);
    for (const TJournalEntry& e : entries) {
        PlayAction(*bench, e.action);
        bench->events.clear();
        TObservation now = observe();
        const bool changed = now != last;
        // A stored observation must both equal the new state and mark a change, so one that merely
        // repeats the previous state counts as not reproduced. After a mismatch the play goes on
        // from the bench's own state, not the recorded one.
        replay.reproduced.push_back(e.observation ? changed && *e.observation == now : !changed);
        if (changed) replay.observations.push_back(now);
        last = std::move(now);
    }
    return replay;
}

// The press and turn functions report to NoteAction, so playing on a panel with a journal attached
// records the action again.
void PlayAction(TBenchPanel& panel, const TAction& action) {
    switch (action.kind) {
        case TActionKind::PressKey:
            PressKey(panel, action.element, action.source);
            return;
        case TActionKind::ReleaseKey:
            ReleaseKey(panel, action.element, action.source);
            return;
        case TActionKind::TurnSwitch:
            PressSwitch(panel, action.element, action.button, action.source);
            return;
        case TActionKind::ReleaseStrayKeys:
            ReleaseStrayKeys(panel);
            return;
        case TActionKind::Check:
            return;  // the report's, not the bench's
    }
}

void RestoreBench(TBenchPanel& panel, const TPanelModel& state) {
    for (const TElementPlace& place : kMainLayout) {
        // The display has no tag to copy; its text is set at the end.
        if (place.kind == TElementKind::Display) continue;
        const TPanelModel::Element& e = state.at(place.name);
        // The state first, so an element about to be shown is never drawn with its old one.
        panel.SetTag(place.name, place.kind == TElementKind::Key ? 0 : e.tag);
        panel.SetVisible(place.name, e.visible);
    }
    for (std::string_view lamp : kMovedLamps) panel.SetTop(lamp, state.at(lamp).top);
    panel.SetCaption(state.caption);
    panel.ShowOnDisplay(state.display);
}

void AttachJournal(const TBenchPanel& panel, TJournal* journal) {
    if (journal)
        Journals()[&panel] = journal;
    else
        Journals().erase(&panel);
}

void NoteAction(const TBenchPanel& panel, TActionKind kind, std::string_view element,
                TMouseButton button, TInputSource source) {
    auto& journals = Journals();
    if (journals.empty()) return;
    // Record's own play on the witness comes back through here too; the witness is not attached to
    // a journal, so the lookup finds nothing and the recursion ends.
    const auto it = journals.find(&panel);
    if (it != journals.end()) it->second->Record(kind, element, button, source);
}
