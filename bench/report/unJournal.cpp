#include "unJournal.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "unKernel.h"
#include "unLayout.h"
#include "unPanelModel.h"

namespace {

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

std::string DisplayValue(const std::vector<std::string>& lines, std::string_view label) {
    for (std::string_view line : lines) {
        const std::size_t colon = line.find(" : ");
        if (colon != std::string_view::npos && Trimmed(line.substr(0, colon)) == label)
            return std::string(Trimmed(line.substr(colon + 3)));
    }
    return {};
}

int64_t SystemTime() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TJournal::TJournal(TClock clock)
    : clock_(std::move(clock)),
      witness_(FreshBench()),
      observer_(std::make_unique<TObserver>(*witness_)) {
    seen_.push_back((*observer_)());
}

TJournal::~TJournal() = default;
TJournal::TJournal(TJournal&&) noexcept = default;
TJournal& TJournal::operator=(TJournal&&) noexcept = default;

std::optional<TObservation> TJournal::Play(const TAction& action) {
    PlayAction(*witness_, action);
    witness_->events.clear();  // the witness keeps state, not history
    TObservation now = (*observer_)();
    if (now == seen_.back()) return std::nullopt;
    seen_.push_back(now);
    return now;
}

bool TJournal::Record(const TAction& action) {
    // The window asks after every mouse release; only a key a box left down makes it an action.
    if (action.kind == TActionKind::ReleaseStrayKeys && !AnyKeyDown(*witness_)) return false;
    TJournalEntry entry{action, std::nullopt};
    // Never before the last action: a report carried from a machine whose clock ran ahead would
    // otherwise gain a journal it refuses to read back.
    entry.action.time = clock_ ? clock_() : SystemTime();
    if (!entries_.empty())
        entry.action.time = std::max(entry.action.time, entries_.back().action.time);
    entry.observation = Play(entry.action);
    entries_.push_back(std::move(entry));
    return true;
}

TJournal TJournal::FromEntries(std::vector<TJournalEntry> entries, TClock clock) {
    TJournal journal(std::move(clock));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::optional<TObservation> now = journal.Play(entries[i].action);
        if (now != entries[i].observation) journal.unreproduced_.push_back(int(i) + 1);
    }
    journal.entries_ = std::move(entries);
    return journal;
}

TReplay Replay(const std::vector<TJournalEntry>& entries) {
    TJournal journal = TJournal::FromEntries(entries);
    return {journal.Observations(), journal.Unreproduced()};
}

void PlayAction(TBenchPanel& panel, const TAction& action) {
    switch (action.kind) {
        case TActionKind::PressKey:
            PressKey(panel, action.element);
            return;
        case TActionKind::ReleaseKey:
            ReleaseKey(panel, action.element);
            return;
        case TActionKind::TurnSwitch:
            PressSwitch(panel, action.element, action.button);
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
