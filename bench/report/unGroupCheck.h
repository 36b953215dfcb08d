#pragma once

#include <array>
#include <string>
#include <vector>

// The teacher's check of a group's reports: a line per report with what the student did, what
// he got right and which typed cells are wrong, how often he pressed «Проверить», what of the
// file its own journal and variant do not bear out (observed values, recorded observations,
// tasks), and which reports of his group have the same journal. The marks are worked out anew
// here, whatever the file says.

struct TExperimentResult {
    int tasksDone = 0, tasks = 0;
    int right = 0, wrong = 0;  // typed cells
    int unobserved = 0;        // observed cells the journal does not give
};

struct TReportResult {
    std::string file;   // as the teacher named it
    std::string error;  // why the file could not be read; the rest is empty then
    std::string student, group;
    int variant = 0;
    std::array<TExperimentResult, 3> experiments{};
    int checks = 0;                            // presses of «Проверить»
    std::vector<std::string> wrongCells;       // typed cells marked wrong, their ids
    std::vector<std::string> unobservedCells;  // their ids
    std::vector<int> unreproduced;  // journal entries (from 1) whose observation is not the bench's
    bool tasksOfVariant = true;     // false: the file's tasks were edited
    std::vector<std::string> sameJournalAs;  // files of the same group
};

struct TReportText {
    std::string file;
    std::string text;
};

// One result per file, in the order given.
std::vector<TReportResult> CheckReports(const std::vector<TReportText>& files);

// A line per report, for the terminal.
std::string ResultLines(const std::vector<TReportResult>& results);
// The same as CSV with a header row, for a spreadsheet.
std::string ResultCsv(const std::vector<TReportResult>& results);
