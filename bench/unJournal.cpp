#include "unJournal.h"

#include <chrono>
#include <map>

#include "unKernel.h"
#include "unLayout.h"
#include "unPanelModel.h"

namespace {

std::map<const TBenchPanel*, TJournal*>& Journals() {
    static std::map<const TBenchPanel*, TJournal*> journals;
    return journals;
}

int64_t SystemTime() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string RowWord(const TPanelModel& panel, int group, int width) {
    return width > 0 ? panel.Row("L2" + std::to_string(group), width) : std::string();
}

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

TObservation Observe(const TPanelModel& panel) {
    TObservation o;
    o.codeType = panel.Tag("S41");
    o.mode = panel.Tag("S42");
    const int entered = InfoLength(o.codeType);  // the constant-weight code's whole word
    o.entered = RowWord(panel, 1, entered);
    if (o.mode == mdHammingDistance) o.second = RowWord(panel, 2, entered);
    if (o.mode == mdErrorSyndrome) o.second = RowWord(panel, 2, CodeLength(o.codeType));
    for (std::string_view lamp : kAllLamps)
        o.lamps += !panel.Visible(lamp) ? '.' : panel.Tag(lamp) != 0 ? '1' : '0';
    o.display = Lines(panel.display);
    return o;
}

std::string DisplayValue(const std::vector<std::string>& lines, std::string_view label) {
    for (std::string_view line : lines) {
        const std::size_t colon = line.find(" : ");
        if (colon != std::string_view::npos && Trimmed(line.substr(0, colon)) == label)
            return std::string(Trimmed(line.substr(colon + 3)));
    }
    return {};
}

TJournal::TJournal(TClock clock) : clock_(std::move(clock)), witness_(FreshBench()) {
    last_ = Observe(*witness_);
}

// A journal that goes away, or moves, takes its place among the attached ones with it.
TJournal::~TJournal() {
    std::erase_if(Journals(), [this](const auto& p) { return p.second == this; });
}

TJournal::TJournal(TJournal&& other) noexcept
    : clock_(std::move(other.clock_)),
      witness_(std::move(other.witness_)),
      last_(std::move(other.last_)),
      entries_(std::move(other.entries_)) {
    for (auto& [panel, journal] : Journals())
        if (journal == &other) journal = this;
}

TJournal& TJournal::operator=(TJournal&& other) noexcept {
    if (this == &other) return *this;
    std::erase_if(Journals(), [this](const auto& p) { return p.second == this; });
    clock_ = std::move(other.clock_);
    witness_ = std::move(other.witness_);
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
    TObservation now = Observe(*witness_);
    if (now != last_) {
        entry.observation = now;
        last_ = std::move(now);
    }
    entries_.push_back(std::move(entry));
}

void TJournal::RecordCheck() {
    Record(TActionKind::Check, {}, TMouseButton::Left, TInputSource::Mouse);
}

std::vector<TObservation> TJournal::Observations() const {
    std::vector<TObservation> found = {Observe(*FreshBench())};
    for (const TJournalEntry& e : entries_)
        if (e.observation) found.push_back(*e.observation);
    return found;
}

TJournal TJournal::FromEntries(std::vector<TJournalEntry> entries, TClock clock) {
    TJournal journal(std::move(clock));
    for (const TJournalEntry& e : entries) journal.Apply(e.action);
    journal.witness_->events.clear();
    journal.last_ = Observe(*journal.witness_);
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
    TObservation last = Observe(*bench);
    replay.observations.push_back(last);
    for (const TJournalEntry& e : entries) {
        PlayAction(*bench, e.action);
        bench->events.clear();
        TObservation now = Observe(*bench);
        const bool changed = now != last;
        replay.reproduced.push_back(e.observation ? changed && *e.observation == now : !changed);
        if (changed) replay.observations.push_back(now);
        last = std::move(now);
    }
    return replay;
}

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
    const auto it = journals.find(&panel);
    if (it != journals.end()) it->second->Record(kind, element, button, source);
}
