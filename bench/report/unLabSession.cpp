/*
 * Runs one lab report over a live bench: an action is played on the front end's panel, then passed
 * to Acted, which has the journal record it. Opened or resumed text is read into a local file,
 * replayed and audited in TakeUp, and put in place by Adopt. Three flags tie the parts together:
 * filled_ says the report's cells match the journal, wholeDue_ that the next autosave must be a
 * full one, unsaved_ that there is work to save.
 */
#include "unLabSession.h"

#include <algorithm>

#include "unElements.h"
#include "unPanelModel.h"
#include "unVariants.h"

namespace {

// Takes what was read as a session takes it up, with its journal replayed; see ReadAndAudit.
TFileAudit AuditFile(TReportFile& file, const TJournal& replayed) {
    TFileAudit audit;
    TReport& report = file.report;
    const TReportTasks variant = TasksOfVariant(report.tasks.variant);
    audit.tasksOfVariant = report.tasks == variant;
    if (!audit.tasksOfVariant) {
        // The student's work is marked against his variant's tasks, not against edited ones.
        report.tasks = variant;
        std::set<std::string> known;
        for (const TReportCell& cell : ReportCells(variant)) known.insert(cell.id);
        std::erase_if(report.cells, [&](const auto& c) {
            const TCellKind kind = KindOf(variant, c.first);
            return !known.contains(c.first) || kind == TCellKind::Given;
        });
        std::erase_if(report.marks, [&](const auto& m) { return !known.contains(m.first); });
    }
    audit.unreproduced = replayed.Unreproduced();
    audit.unobservedCells = UnobservedCells(report, replayed.Observations());
    // Marks are worked out again: those the student had are kept, their verdicts the bench's.
    TReport filled = report;
    // Filling is done on a copy: the marks need the cells the replay gives, while report must keep
    // the observed values the file came with. Only the marks are taken back from it.
    FillFromJournal(filled, replayed.Observations());
    RemarkCells(filled);
    report.marks = std::move(filled.marks);
    return audit;
}

}  // namespace

std::string ReadAndAudit(std::string_view text, TReportFile& file, TFileAudit& audit) {
    TReportFile read;
    if (std::string error = ReadReportFile(text, read); !error.empty()) return error;
    // The entries are copied into the replay, not moved, because file hands the journal on to the
    // caller. Both outputs are written only after a successful read, so on an error they stay as
    // they were.
    audit = AuditFile(read, TJournal::FromEntries(read.journal));
    file = std::move(read);
    return {};
}

std::vector<std::string> AuditSentences(const TFileAudit& audit) {
    std::vector<std::string> said;
    if (!audit.tasksOfVariant)
        said.emplace_back(
            "Задания в файле не совпадают с заданиями варианта; отчёт проверяется по заданиям "
            "варианта.");
    if (!audit.unreproduced.empty()) {
        std::string entries;
        for (const int entry : audit.unreproduced)
            entries += (entries.empty() ? "" : ", ") + std::to_string(entry);
        said.push_back("Записи журнала " + entries +
                       ": записанное показание не совпадает с тем, что показывает стенд.");
    }
    if (!audit.unobservedCells.empty()) {
        std::string cells;
        for (const std::string& id : audit.unobservedCells)
            cells += (cells.empty() ? "" : ", ") + id;
        said.push_back("Клетки " + cells + ": " + std::string(kNotObserved) + ".");
    }
    return said;
}

TLabSession::TLabSession(TBenchPanel& panel, TJournal::TClock clock)
    : panel_(panel), clock_(clock), journal_(std::move(clock)), report_(::NewReport(1)) {}

void TLabSession::NewReport(int variant, std::string date) {
    // The :: picks the free function; inside the class the plain name would find this method. A
    // variant out of range is brought to the nearest end, so 0 becomes 1.
    TReport report = ::NewReport(std::clamp(variant, 1, kVariantCount));
    report.date = std::move(date);
    Adopt(TJournal(clock_), std::move(report), {});
    unsaved_ = false;
}

std::string TLabSession::Open(std::string_view text) {
    TReportFile file;
    if (std::string error = ReadReportFile(text, file); !error.empty()) return error;
    TakeUp(std::move(file));
    unsaved_ = false;
    return {};
}

std::string TLabSession::Resume(std::string_view snapshot, std::string_view lines) {
    TReportFile file;
    if (std::string error = ReadAutosave(snapshot, lines, file); !error.empty()) return error;
    TakeUp(std::move(file));
    // Unlike Open, a resumed session counts as unsaved as soon as it holds work, since its text
    // came from an autosave and not from a report file.
    unsaved_ = HoldsWork();
    return {};
}

std::string TLabSession::ResumeCompact(std::string_view text, bool& journalLeftOut) {
    TReportFile file;
    bool leftOut = false;
    if (std::string error = ReadCompactSession(text, file, leftOut); !error.empty()) return error;
    // Copied before TakeUp, because the audit there replaces the report's marks with ones worked
    // out from the journal.
    std::map<std::string, TMark> marks = file.report.marks;
    TakeUp(std::move(file));
    // Without the journal no mark can be worked out again; the site already holds these.
    if (leftOut) report_.marks = std::move(marks);
    journalLeftOut = leftOut;
    unsaved_ = HoldsWork();
    return {};
}

void TLabSession::TakeUp(TReportFile file) {
    // The journal is replayed once: for the audit, and as the session's own from here on.
    TJournal journal = TJournal::FromEntries(std::move(file.journal), clock_);
    const TFileAudit audit = AuditFile(file, journal);
    Adopt(std::move(journal), std::move(file.report), audit);
}

void TLabSession::Adopt(TJournal journal, TReport report, const TFileAudit& audit) {
    journal_ = std::move(journal);
    report_ = std::move(report);
    audit_ = audit;
    // Kept as the file has them, to be seen.
    unobserved_ = {audit.unobservedCells.begin(), audit.unobservedCells.end()};
    RestoreBench(panel_, journal_.Bench());
    filled_ = false;
    // The new journal may be shorter than the last, so keptEntries_ no longer fits it; a full
    // autosave sets it again before lines are added.
    wholeDue_ = true;
    pendingLines_.clear();
}

void TLabSession::Acted(const TAction& action) {
    // A release of stray keys with none down is not recorded, so it neither calls for a new fill
    // nor makes the report unsaved.
    if (!journal_.Record(action)) return;
    filled_ = false;
    unsaved_ = true;
}

void TLabSession::PressKey(std::string_view key, TInputSource source) {
    ::PressKey(panel_, key);
    // The panel has moved by now; the journal repeats the action on its own bench and replaces the
    // 0 with the clock's time.
    Acted({0, TActionKind::PressKey, std::string(key), TMouseButton::Left, source});
}

void TLabSession::ReleaseKey(std::string_view key, TInputSource source) {
    ::ReleaseKey(panel_, key);
    Acted({0, TActionKind::ReleaseKey, std::string(key), TMouseButton::Left, source});
}

void TLabSession::TurnSwitch(std::string_view name, TMouseButton button, TInputSource source) {
    ::PressSwitch(panel_, name, button);
    Acted({0, TActionKind::TurnSwitch, std::string(name), button, source});
}

void TLabSession::ReleaseStrayKeys() {
    ::ReleaseStrayKeys(panel_);
    Acted({0, TActionKind::ReleaseStrayKeys, {}, TMouseButton::Left, TInputSource::Mouse});
}

bool TLabSession::Type(std::string_view id, const std::string& value) {
    std::string* title = id == "student"     ? &report_.student
                         : id == "group"     ? &report_.group
                         : id == "date"      ? &report_.date
                         : id == "checkedBy" ? &report_.checkedBy
                         : id == "grade"     ? &report_.grade
                                             : nullptr;
    if (title) {
        if (*title == value) return true;
        *title = value;
        wholeDue_ = true;  // the autosave's lines are actions and cells
        unsaved_ = true;
        return true;
    }
    const std::string cell(id);
    const auto before = report_.cells.find(cell);
    // Found out before TypeCell changes the cells. A missing cell equals an empty value, so
    // clearing a blank cell adds no autosave line.
    const bool same = before == report_.cells.end() ? value.empty() : before->second == value;
    if (!TypeCell(report_, cell, value)) return false;
    if (same) return true;
    pendingLines_.push_back(AutosaveLine(cell, value));
    unsaved_ = true;
    return true;
}

void TLabSession::ChooseVariant(int variant) {
    if (variant == report_.tasks.variant) return;
    TReport changed = ::NewReport(std::clamp(variant, 1, kVariantCount));
    changed.student = report_.student;
    changed.group = report_.group;
    changed.date = report_.date;
    // Name, group and date carry over; cells and marks belong to the old tasks and go. The journal
    // stays, so Fill can draw the new variant's observed cells from it.
    report_ = std::move(changed);
    unobserved_.clear();
    filled_ = false;
    wholeDue_ = true;
    unsaved_ = true;
}

std::string TLabSession::Check() {
    // Filled first, so the marking sees the observed cells as the journal now gives them. The
    // press is itself recorded as an action, which is what Checks counts.
    Fill();
    MarkTypedCells(report_);
    Acted({0, TActionKind::Check, {}, TMouseButton::Left, TInputSource::Mouse});
    wholeDue_ = true;  // the marks are kept whole
    return CheckSummary(report_);
}

void TLabSession::Fill() {
    if (filled_) return;
    const std::map<std::string, std::string> seen =
        FilledCells(report_.tasks, journal_.Observations());
    // An observed cell the journal does not give stays as the file had it, flagged, so saving
    // again keeps the evidence for the teacher.
    std::erase_if(report_.cells, [this](const auto& cell) {
        // Given and observed cells are cleared before the new values go in, so one the journal
        // gives no value for does not linger; typed cells are left alone.
        const TCellKind kind = KindOf(report_.tasks, cell.first);
        return (kind == TCellKind::Given || kind == TCellKind::Observed) &&
               !unobserved_.contains(cell.first);
    });
    for (const auto& [id, value] : seen)
        if (!unobserved_.contains(id)) report_.cells[id] = value;
    filled_ = true;
}

const TReport& TLabSession::Report() {
    Fill();
    return report_;
}

const std::set<std::string>& TLabSession::Unobserved() {
    Fill();
    return unobserved_;
}

int TLabSession::Checks() const {
    return int(
        std::count_if(journal_.Entries().begin(), journal_.Entries().end(),
                      [](const TJournalEntry& e) { return e.action.kind == TActionKind::Check; }));
}

std::vector<std::string> TLabSession::StillToDo() {
    std::vector<std::string> missing = MissingForTasks(Report());
    // The list returned is never empty: with nothing missing it holds the one line kAllDone.
    if (missing.empty()) missing.emplace_back(kAllDone);
    return missing;
}

std::string TLabSession::FileText() { return WriteReportFile({Report(), journal_.Entries()}); }

bool TLabSession::HoldsWork() { return ::HoldsWork({Report(), journal_.Entries()}); }

TLabSession::TAutosave TLabSession::TakeAutosave() {
    TAutosave keep;
    if (wholeDue_) {
        // The full text holds the whole journal and the report's cells, so the waiting lines are
        // covered and the count of kept entries moves to the journal's end.
        keep = {true, FileText()};
        wholeDue_ = false;
        pendingLines_.clear();
        keptEntries_ = journal_.Entries().size();
        return keep;
    }
    const std::vector<TJournalEntry>& entries = journal_.Entries();
    // Only entries added since the last call are written. With 5 kept and 7 now in the journal,
    // entries 6 and 7 are added, followed by the lines of the cells typed meanwhile.
    for (; keptEntries_ < entries.size(); ++keptEntries_)
        keep.text += AutosaveLine(entries[keptEntries_]);
    for (const std::string& line : pendingLines_) keep.text += line;
    pendingLines_.clear();
    return keep;
}
