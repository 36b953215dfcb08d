#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "unJournal.h"
#include "unNames.h"

// The lab report: the paper forms of the three experiments as one description, and a student's
// report filled in on it. What the bench showed fills itself from the journal; what the student
// worked out he types, and «Проверить» marks it against the kernel without giving the answer.

enum class TCellKind {
    Given,     // the variant's task itself (the word to encode, the pair to measure)
    Observed,  // what the bench showed, from the journal; never typed
    Typed,     // the student's own result, marked right or wrong
    Free,      // conclusions, answers, rules in words: kept as typed, never marked
};

enum class TMark { None, Right, Wrong };

// The words for these in the report's file and the page's records.
inline constexpr TNamed<TCellKind> kCellKindNames[] = {{TCellKind::Given, "given"},
                                                       {TCellKind::Observed, "observed"},
                                                       {TCellKind::Typed, "typed"},
                                                       {TCellKind::Free, "free"}};
inline constexpr TNamed<TMark> kMarkNames[] = {
    {TMark::None, "none"}, {TMark::Right, "right"}, {TMark::Wrong, "wrong"}};

struct TColumnForm {
    std::string_view id;
    std::string_view caption;
    TCellKind kind;
};

// What decides how many rows a table has.
enum class TRows {
    Fixed,          // `rows` on paper
    VariantWords,   // one per word the variant gives to encode by hand
    VariantSent,    // one per word the variant sends in the syndrome experiment
    VariantErrors,  // one per error vector of the variant on each word sent
    Symbols,        // one per symbol of the code word: the single errors
    Generator,      // one per row of G (k), none for a code without one
    Check,          // one per row of H (syndrome symbols), none for a code without one
    Codes,          // one per code on S41
    Pairs,          // the variant's pairs, then those that find d (see NeededPairs)
};

// One field (no columns) or one table of a form.
struct TItemForm {
    std::string_view id;
    std::string_view caption;
    TCellKind kind = TCellKind::Free;  // a field's kind
    std::vector<TColumnForm> columns;  // a table's columns
    TRows rowsFrom = TRows::Fixed;
    int rows = 0;
    bool words = false;  // a field for sentences (a rule, a conclusion), not for one value
};

struct TSectionForm {
    std::string_view heading;
    std::vector<TItemForm> items;
};

struct TExperimentForm {
    int number;  // the position of S42
    std::string_view goal;
    std::vector<TSectionForm> sections;
};

// The three forms, experiment 1 first.
const std::vector<TExperimentForm>& ReportForms();

// The variant's tasks as the report keeps them, so a report reads the same when the variants
// table changes.
struct TReportTasks {
    int variant = 0;                                  // 1..30
    int code = 0;                                     // S41 in all three experiments
    std::vector<uint8_t> words1;                      // entered words to encode by hand
    std::vector<std::pair<uint8_t, uint8_t>> pairs2;  // entered words I and J
    std::vector<uint8_t> sent3;                       // entered words sent
    std::vector<uint8_t> errors3;                     // error vectors of n symbols
    bool operator==(const TReportTasks&) const = default;
};
inline constexpr int kVariantCount = 30;
TReportTasks TasksOfVariant(int variant);

// A cell's name: "1.k" for a field, "1.words.3.code" for row 3 (from 1) of a table's column.
std::string FieldId(int experiment, std::string_view field);
std::string CellId(int experiment, std::string_view table, int row, std::string_view column);

struct TReportCell {
    std::string id;
    TCellKind kind;
};
// Every cell of the report's forms for its tasks, form by form in reading order.
std::vector<TReportCell> ReportCells(const TReportTasks& tasks);
// The rows a table has for the tasks.
int RowCount(const TReportTasks& tasks, const TItemForm& table);

// The forms walked in reading order, as every reader lays them out: the program's report, its
// printout, the page's report and the manual's blank forms. A table walks with the rows it has
// (a table of none is passed over); a hook left empty is not called.
struct TFormWalk {
    std::function<void(const TExperimentForm&)> experiment;
    std::function<void(const TExperimentForm&, const TSectionForm&)> section;
    std::function<void(const TExperimentForm&, const TItemForm&)> field;
    std::function<void(const TExperimentForm&, const TItemForm&, int rows)> table;
    std::function<void(const TExperimentForm&, const TSectionForm&)> sectionDone;
    std::function<void(const TExperimentForm&)> experimentDone;
};
// With the rows of a report's tasks, or with rows given another way (the most any variant
// needs, on paper).
void WalkForms(const TReportTasks& tasks, const TFormWalk& walk);
void WalkForms(const std::function<int(const TItemForm&)>& rowsOf, const TFormWalk& walk);
// The pairs of entered words experiment 2 asks for, each once whichever word comes first: the
// variant's own, then those that prove d: 0 with every other word of a linear code, every two
// words of a non-linear one.
std::vector<std::pair<uint8_t, uint8_t>> NeededPairs(const TReportTasks& tasks);

struct TReport {
    std::string student, group, date;  // the date as the student writes it
    std::string checkedBy, grade;      // «Проверил», «Оценка»: the teacher's
    TReportTasks tasks;
    std::map<std::string, std::string> cells;  // by cell id; an empty cell is absent
    std::map<std::string, TMark> marks;        // of typed cells, by the last «Проверить»
    bool operator==(const TReport&) const = default;
};

// A report of a variant with nothing filled in.
TReport NewReport(int variant);

// The kind of a cell of the report's forms; Free for an id the forms do not have.
TCellKind KindOf(const TReportTasks& tasks, const std::string& id);

// The cells that fill themselves (given and observed), from the tasks and from what the bench
// showed (the observations of a journal, or of its replay).
std::map<std::string, std::string> FilledCells(const TReportTasks& tasks,
                                               const std::vector<TObservation>& observations);
// Writes those into the report, over whatever its given and observed cells held.
void FillFromJournal(TReport& report, const std::vector<TObservation>& observations);

// Sets a typed or free cell; a given or observed one is left as it is. Returns whether it was
// set. Changing a cell drops its old mark.
bool TypeCell(TReport& report, const std::string& id, const std::string& value);

// «Проверить»: marks each filled typed cell right or wrong; an empty one loses its mark.
void MarkTypedCells(TReport& report);
// Works the marks a report has out again, as a file's marks are never taken on trust: each
// marked cell gets the bench's verdict on its value, an empty or untyped one loses its mark.
void RemarkCells(TReport& report);
// What a cell is and how it stands, as a screen reader says it and a tip shows it: "задание
// варианта, только чтение", "со стенда, только чтение", "вводится, проверяется кнопкой
// «Проверить»", "верно", "неверно", "свободный текст", or that it was not observed.
std::string CellState(TCellKind kind, TMark mark, bool empty, bool unobserved);
// What the last «Проверить» found, as a sentence: how many typed cells are right, how many wrong
// and how many still empty; never which value is right.
std::string CheckSummary(const TReport& report);
// Whether a typed value is right for its cell; false for a cell that is not typed or has no
// answer for the observations the report holds.
bool IsRightValue(const TReport& report, const std::string& id, const std::string& value);

// The observed cells whose value the journal's replay does not give: "не наблюдалось на стенде".
std::vector<std::string> UnobservedCells(const TReport& report,
                                         const std::vector<TJournalEntry>& journal);
// The same against the observations of the replay, made once by a caller that needs them too.
std::vector<std::string> UnobservedCells(const TReport& report,
                                         const std::vector<TObservation>& replayed);
inline constexpr std::string_view kNotObserved = "не наблюдалось на стенде";

// One of the variant's tasks and whether the report holds it.
struct TTask {
    int experiment;
    std::string text;  // "Пара 100 и 111 на стенде"
    bool done;
};
std::vector<TTask> ReportTasks(const TReport& report);
// What is still missing for the variant's tasks, one line each.
std::vector<std::string> MissingForTasks(const TReport& report);
// What the list of what is still missing says when nothing is.
inline constexpr std::string_view kAllDone = "Всё сделано.";
