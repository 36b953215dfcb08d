#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "unCompactSession.h"
#include "unJournal.h"
#include "unReport.h"
#include "unReportFile.h"

class TBenchPanel;

// What opening a report's file found against its own journal and variant, for the student who
// opens it and the teacher's check alike. Nothing of it is taken from the file on trust.
struct TFileAudit {
    bool tasksOfVariant = true;     // the tasks are those of the report's variant
    std::vector<int> unreproduced;  // journal entries (from 1) whose observation is not the bench's
    std::vector<std::string> unobservedCells;  // observed cells the journal does not give
    bool Clean() const { return tasksOfVariant && unreproduced.empty() && unobservedCells.empty(); }
};

// Reads a report's text as a lab session takes it up: the tasks those of its variant (the file's
// own, when they differ, are named and dropped), the journal replayed and compared, the marks
// worked out again. Empty on success, else the Russian message, and `file` and `audit` are left
// as they were.
std::string ReadAndAudit(std::string_view text, TReportFile& file, TFileAudit& audit);
// What the audit found, a sentence each, for the student and the teacher; none for a clean file.
std::vector<std::string> AuditSentences(const TFileAudit& audit);

// One lab session: the student's report, the journal of his bench, what of it the autosave
// already holds and whether the student's own file does. It performs every action itself, on
// the panel of its front end, so nothing done at the bench escapes the journal whichever way the
// session began. The window and the page each hold one and only translate their own events.
class TLabSession {
public:
    // `panel`: the bench the front end shows, already started; the session begins with a blank
    // report of variant 1 on it.
    explicit TLabSession(TBenchPanel& panel, TJournal::TClock clock = {});

    // ---- how a session begins: each leaves the panel standing as the session's bench ----
    // A new report of a variant (1..30) on a bench started afresh; `date` as the student's
    // locale writes today.
    void NewReport(int variant, std::string date);
    // A report's file: empty on success, else the Russian message and nothing has changed.
    std::string Open(std::string_view text);
    // The unfinished report an autosave kept; as Open.
    std::string Resume(std::string_view snapshot, std::string_view lines);

    // ---- what the student does ----
    void PressKey(std::string_view key, TInputSource source);
    void ReleaseKey(std::string_view key, TInputSource source);
    void TurnSwitch(std::string_view name, TMouseButton button, TInputSource source);
    // Once every mouse button is up; recorded only when a key was left down.
    void ReleaseStrayKeys();
    // A title field ("student", "group", "date", "checkedBy", "grade") or a cell; false for a
    // given or observed cell, which the student does not type.
    bool Type(std::string_view id, const std::string& value);
    // The forms follow the variant; the title block stays.
    void ChooseVariant(int variant);
    // «Проверить»: marks the typed cells and gives what it found, to be said.
    std::string Check();

    // ---- what the front ends show ----
    // The report with its given and observed cells as the journal has them.
    const TReport& Report();
    const TJournal& Journal() const { return journal_; }
    // Observed cells whose value the journal does not give: a file's, kept to be seen.
    const std::set<std::string>& Unobserved();
    bool IsUnobserved(const std::string& id) { return Unobserved().contains(id); }
    // What opening the report found; clean for a new one.
    const TFileAudit& Audit() const { return audit_; }
    int Checks() const;
    // What is still to do for the variant's tasks, a line each, or that all is done.
    std::vector<std::string> StillToDo();

    // ---- files ----
    // The whole file as it now stands.
    std::string FileText();
    // Whether the session holds work the student's own file does not: asked before the report in
    // hand is replaced. Saving the file, or opening one, makes it false.
    bool Unsaved() const { return unsaved_; }
    void MarkSaved() { unsaved_ = false; }
    // Whether it holds anything of the student's own (worth offering back after a crash).
    bool HoldsWork();

    // ---- the autosave: the whole file now and then, a line per action or typed cell ----
    struct TAutosave {
        bool whole = false;  // true: `text` replaces the kept file and its lines start afresh
        std::string text;    // else: lines to append (empty: nothing to keep)
    };
    // What the autosave has to take since the last call; a front end calls it after every
    // action and keeps the result before the next one.
    TAutosave TakeAutosave();

    // ---- a course site's store of the learner's state ----
    TCompactSession Compact(std::size_t room) {
        return WriteCompactSession({Report(), journal_.Entries()}, room);
    }
    // The session the site kept; as Open. `journalLeftOut`: the site kept no journal, so the
    // marks are those the site already holds and the observed cells are shown unobserved.
    std::string ResumeCompact(std::string_view text, bool& journalLeftOut);

private:
    void TakeUp(TReportFile file);
    void Adopt(TJournal journal, TReport report, const TFileAudit& audit);
    void Acted(const TAction& action);
    void Fill();

    TBenchPanel& panel_;
    TJournal::TClock clock_;
    TJournal journal_;
    TReport report_;
    TFileAudit audit_;
    std::set<std::string> unobserved_;
    std::size_t keptEntries_ = 0;            // journal entries the autosave has
    std::vector<std::string> pendingLines_;  // typed cells the autosave has not
    bool wholeDue_ = true;                   // the autosave needs the whole file
    bool filled_ = false;
    bool unsaved_ = false;
};
