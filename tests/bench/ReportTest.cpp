/*
 * Plays a student through the lab bench and compares the resulting report with an independent
 * oracle bench. In the parameterised tests a report is made for a variant, the student's key
 * presses and switch turns build up a journal, and FillFromJournal copies its observations into
 * the report's cells. Typing and marking come after that, because the oracle's answers for some
 * typed cells are worked out from observed cells of the same report. The plain tests cover
 * accepted spellings of a value, altered observations, the row counts of the forms and the list of
 * missing tasks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchFixture.h"
#include "BenchOracle.h"
#include "StudentWork.h"
#include "unElements.h"
#include "unJournal.h"
#include "unKernel.h"
#include "unLabSession.h"
#include "unPanelModel.h"
#include "unReport.h"

namespace {

// The parameter is a variant number, not a code number; the code comes from the variant's tasks.
class ReportOfVariant : public testing::TestWithParam<int> {};

// Starts from the words the report itself says were entered, so it fixes how the cells of a row
// agree but not which word stands in which row.
TEST_P(ReportOfVariant, ObservedCellsAreWhatTheOracleShows) {
    TReport report = NewReport(GetParam());
    TStudent student;
    student.Work(report.tasks);
    FillFromJournal(report, student.journal.Observations());

    const TReportTasks& t = report.tasks;
    // OracleCode builds the table of a code on first use and keeps it for the whole run, so the
    // reference stays valid and repeated calls cost little.
    const TOracleCode& c = OracleCode(t.code);
    for (int row = 1; row <= int(c.words.size()); ++row) {
        const std::string entered = report.cells.at(CellId(1, "words", row, "entered"));
        EXPECT_EQ(report.cells.at(CellId(1, "words", row, "code")), c.words.at(entered));
    }
    for (int row = 1; row <= int(t.pairs2.size()); ++row) {
        const std::string a = c.words.at(report.cells.at(CellId(2, "pairs", row, "I")));
        const std::string b = c.words.at(report.cells.at(CellId(2, "pairs", row, "J")));
        EXPECT_EQ(report.cells.at(CellId(2, "pairs", row, "sum")), Xor(a, b));
        // The distance is the number of ones in the sum: 0011 and 0101 add to 0110, so the cell
        // must read "2".
        EXPECT_EQ(report.cells.at(CellId(2, "pairs", row, "distance")),
                  std::to_string(Ones(Xor(a, b))));
    }
    for (int s = 1; s <= int(t.sent3.size()); ++s) {
        const std::string sent = report.cells.at(CellId(3, "sent", s, "code"));
        EXPECT_EQ(sent, c.words.at(report.cells.at(CellId(3, "sent", s, "entered"))));
        for (int e = 1; e <= int(t.errors3.size()); ++e) {
            // The errors table is flat, with one block of rows per word sent. With three errors
            // per word, the first error of the second word falls in row (2 - 1) * 3 + 1 = 4.
            const int row = (s - 1) * int(t.errors3.size()) + e;
            const std::string error = report.cells.at(CellId(3, "errors", row, "error"));
            EXPECT_EQ(report.cells.at(CellId(3, "errors", row, "distorted")), Xor(sent, error));
            // Detects replays the word and the error on a fresh oracle bench, so the expected
            // answer owes nothing to the panel model under test.
            EXPECT_EQ(
                report.cells.at(CellId(3, "errors", row, "detected")),
                c.Detects(report.cells.at(CellId(3, "sent", s, "entered")), error) ? "Да" : "Нет");
            // Compares presence, not content: the verdict cell has to exist for a code whose
            // oracle display names a distorted symbol, and has to be absent for the others.
            EXPECT_EQ(report.cells.contains(CellId(3, "errors", row, "verdict")), c.hamming);
        }
    }
    // The student sends the full run of single errors only with the first word, so each row is
    // checked against row 1 of the sent table with symbol p flipped.
    for (int p = 1; p <= c.n; ++p)
        EXPECT_EQ(report.cells.at(CellId(3, "singles", p, "distorted")),
                  Xor(report.cells.at(CellId(3, "sent", 1, "code")), TOracleCode::Unit(c.n, p)));
    EXPECT_TRUE(UnobservedCells(report, student.journal.Entries()).empty());

    // What the bench showed is done; what the student works out is still to do.
    for (const TTask& task : ReportTasks(report)) {
        // Tasks are told apart by the wording of their text, so rewording one in the report means
        // changing these conditions too.
        const bool onBench = task.text.starts_with("Рабочий") || task.text.ends_with("на стенде") ||
                             task.text.starts_with("Передать") ||
                             task.text.starts_with("Все одиночные") ||
                             task.text.starts_with("Вектор");
        EXPECT_EQ(task.done, onBench) << task.text;
    }
}

TEST_P(ReportOfVariant, CheckMarksEveryTypedCellAgainstTheOracle) {
    TReport report = NewReport(GetParam());
    TStudent student;
    student.Work(report.tasks);
    FillFromJournal(report, student.journal.Observations());

    // The answers are collected before anything is typed. An empty answer means the bench left
    // that row unfilled, so the cell is left out of both passes below.
    std::map<std::string, std::string> answers;
    for (const TReportCell& cell : ReportCells(report.tasks))
        if (cell.kind == TCellKind::Typed)
            if (std::string answer = OracleAnswer(report, cell.id); !answer.empty())
                answers[cell.id] = answer;
    ASSERT_FALSE(answers.empty());

    // The wrong pass types over the right one in the same report, so each mark must turn from
    // Right to Wrong and a stale mark would show. WrongOf turns "2" into "3" and "4/7" into "9/2".
    for (const bool right : {true, false}) {
        for (const auto& [id, answer] : answers)
            ASSERT_TRUE(TypeCell(report, id, right ? answer : WrongOf(answer))) << id;
        MarkTypedCells(report);
        student.lab.Check();
        for (const auto& [id, answer] : answers)
            EXPECT_EQ(report.marks[id], right ? TMark::Right : TMark::Wrong)
                << id << " typed " << report.cells[id] << ", oracle " << answer;
    }
    // The working by hand is the student's own text, never marked.
    for (int row = 1; row <= int(report.tasks.words1.size()); ++row)
        ASSERT_TRUE(TypeCell(report, CellId(1, "hand", row, "check"), "b1 = a1 ⊕ a2"));
    // The cells still hold the wrong values of the second pass, so a task counts as done once its
    // cells are filled, whether or not they are right.
    EXPECT_TRUE(MissingForTasks(report).empty()) << MissingForTasks(report).front();
    EXPECT_EQ(student.journal.Entries().back().action.kind, TActionKind::Check);
}

TEST_P(ReportOfVariant, GivenAndObservedCellsTakeNoTyping) {
    TReport report = NewReport(GetParam());
    TStudent student;
    student.Work(report.tasks);
    FillFromJournal(report, student.journal.Observations());
    // The copy is compared with the whole report after the loop, so a refused entry must also
    // leave nothing behind, not just return false.
    const TReport before = report;
    for (const TReportCell& cell : ReportCells(report.tasks)) {
        if (cell.kind == TCellKind::Given || cell.kind == TCellKind::Observed) {
            EXPECT_FALSE(TypeCell(report, cell.id, "101")) << cell.id;
        }
    }
    EXPECT_EQ(report, before);

    // Free text is accepted by TypeCell but gets no mark at all, neither Right nor Wrong, even
    // after marking has run.
    ASSERT_TRUE(TypeCell(report, FieldId(1, "conclusion"), "Меняются проверочные символы"));
    MarkTypedCells(report);
    student.lab.Check();
    EXPECT_FALSE(report.marks.contains(FieldId(1, "conclusion")));
}

// OneVariantPerCode takes the first variant of each code in code order, so every test above runs
// on each code without going through all the variants.
INSTANTIATE_TEST_SUITE_P(Variants, ReportOfVariant, testing::ValuesIn(OneVariantPerCode()));

TEST(Report, CheckAcceptsTheWaysAStudentWritesAValue) {
    // Index 4 holds code 5 as long as every code from 1 to 5 has a variant; the assertion below
    // stops the test if that shifts.
    const TReport report = NewReport(OneVariantPerCode()[4]);
    ASSERT_EQ(report.tasks.code, 5);
    // Code 5 has 10 words of 5 symbols, which gives log2(10) = 3.322 information symbols. So 1.q
    // is 3.322 / 5 = 0.664 and 1.u is 1.678 / 3.322 = 0.505. Rounding to 0.66 passes and 0.7 is
    // too coarse; a decimal comma, outer blanks and a hyphen for the dash are accepted.
    struct {
        const char* id;
        const char* value;
        bool right;
    } const cases[] = {
        {"1.k", "—", true},
        {"1.k", "-", true},
        {"1.k", "3", false},
        {"1.q", "0,664", true},
        {"1.q", " 0.66 ", true},
        {"1.q", "0.7", false},
        {"1.u", "0.505", true},
        {"1.N", "10", true},
        {"1.N0", "32", true},
        {"1.d", "2", true},
        {"1.hand.1.check", "—", false},  // working, in the student's own form: never marked
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRightValue(report, c.id, c.value), c.right) << c.id << c.value;
    // Here 4 of the 7 symbols carry information, so 1.q is 4/7, about 0.571, and 1.u is 3/4. The
    // fraction and its rounded decimal are both right.
    const TReport hamming = NewReport(OneVariantPerCode()[6]);
    ASSERT_EQ(hamming.tasks.code, 7);
    EXPECT_TRUE(IsRightValue(hamming, "1.q", "4/7"));
    EXPECT_TRUE(IsRightValue(hamming, "1.q", "0,57"));
    EXPECT_TRUE(IsRightValue(hamming, "1.u", "3/4"));
    EXPECT_FALSE(IsRightValue(hamming, "1.u", "3/7"));
    // Any undetected error of the least weight will do; a heavier one missed too will not.
    EXPECT_TRUE(IsRightValue(hamming, "3.undetected", "1000110"));
    EXPECT_TRUE(IsRightValue(hamming, "3.undetected", "0100101"));
    EXPECT_FALSE(IsRightValue(hamming, "3.undetected", "0001111"));
    EXPECT_TRUE(IsRightValue(hamming, "3.undetectedWeight", "3"));
}

TEST(Report, AnObservedCellTheJournalDoesNotGiveIsMarked) {
    TReport report = NewReport(6);
    TStudent student;
    student.Work(report.tasks);
    FillFromJournal(report, student.journal.Observations());
    // Writes straight into the cells, since TypeCell refuses observed ones. The expected list is
    // exact, so the untouched cells must not be reported and the two ids must come in form order.
    report.cells[CellId(1, "words", 2, "code")] = "1111111";
    report.cells[CellId(3, "sent", 1, "code")] = "000000";
    EXPECT_EQ(
        UnobservedCells(report, student.journal.Entries()),
        (std::vector<std::string>{CellId(1, "words", 2, "code"), CellId(3, "sent", 1, "code")}));
}

// The pairs experiment 2 asks for, each once in either order: the variant's, then those that
// prove d: 0 with every other word of a linear code, every two words of a non-linear one.
std::set<std::set<std::string>> PairsTheTaskAsks(const TReportTasks& t) {
    const TOracleCode& c = OracleCode(t.code);
    const unsigned w = unsigned(c.k != 0 ? c.k : c.n);
    // The inner set makes (I, J) equal to (J, I), and the outer set drops a variant's pair that
    // the proof asks for as well.
    std::set<std::set<std::string>> pairs;
    for (const auto& [a, b] : t.pairs2) pairs.insert({BitsToText(a, w), BitsToText(b, w)});
    const std::string zero(w, '0');
    // The condition a < b takes each pair once, and the zero word sorts first, so it is always a.
    // A linear code of 8 words gives 7 pairs here, a non-linear one of 10 words gives 45.
    for (const auto& [a, codeA] : c.words)
        for (const auto& [b, codeB] : c.words)
            if (a < b && (!c.Linear() || a == zero)) pairs.insert({a, b});
    return pairs;
}

// Experiments count from 1 and the forms from 0. An unknown id throws, so a misspelt one fails the
// test instead of yielding some other item.
const TItemForm& FormItem(int experiment, std::string_view id) {
    for (const TSectionForm& section : ReportForms().at(std::size_t(experiment - 1)).sections)
        for (const TItemForm& item : section.items)
            if (item.id == id) return item;
    throw std::out_of_range(std::string(id));
}

TEST_P(ReportOfVariant, PairsTableHoldsEveryPairTheTaskAsks) {
    TReport report = NewReport(GetParam());
    const TReportTasks& t = report.tasks;
    const std::set<std::set<std::string>> asked = PairsTheTaskAsks(t);
    const TOracleCode& c = OracleCode(t.code);
    const unsigned w = unsigned(c.k != 0 ? c.k : c.n);
    TStudent student;
    student.Turn(t.code, 2);
    // The proof's pairs first, the later word as I: the variant's pairs, typed as the variant
    // gives them, are the same pairs and still take their own rows.
    for (const std::set<std::string>& pair : asked) {
        student.Enter(1, *pair.rbegin());
        student.Enter(2, *pair.begin());
    }
    for (const auto& [a, b] : t.pairs2) {
        student.Enter(1, BitsToText(a, w));
        student.Enter(2, BitsToText(b, w));
    }
    FillFromJournal(report, student.journal.Observations());

    const int rows = RowCount(t, FormItem(2, "pairs"));
    // Together with the comparison of held and asked below, this leaves no room for a repeated or
    // blank row: as many rows as pairs, and every pair found.
    EXPECT_EQ(rows, int(asked.size()));
    std::set<std::set<std::string>> held;
    for (int row = 1; row <= rows; ++row)
        held.insert({report.cells[CellId(2, "pairs", row, "I")],
                     report.cells[CellId(2, "pairs", row, "J")]});
    EXPECT_EQ(held, asked);
    for (std::size_t i = 0; i < t.pairs2.size(); ++i) {
        const int row = int(i) + 1;
        EXPECT_EQ((std::set<std::string>{report.cells[CellId(2, "pairs", row, "I")],
                                         report.cells[CellId(2, "pairs", row, "J")]}),
                  (std::set<std::string>{BitsToText(t.pairs2[i].first, w),
                                         BitsToText(t.pairs2[i].second, w)}))
            << "the variant's pair " << row;
    }
}

// Every table of every variant's forms has a row for each thing its task asks to write, and the
// captions of G and H name the codes that have no such matrix.
TEST(Report, EveryTableHasTheRowsItsTaskNeeds) {
    for (int v = 1; v <= kVariantCount; ++v) {
        const TReportTasks t = TasksOfVariant(v);
        const TOracleCode& c = OracleCode(t.code);
        // The least number of rows for each table id. With k = 4 and n = 7, G needs 4 rows and H
        // needs 3; a non-linear code needs none of either.
        const std::map<std::string_view, int> needed = {
            {"G", c.Linear() ? c.k : 0},
            {"words", int(c.words.size())},
            {"hand", int(t.words1.size())},
            {"pairs", int(PairsTheTaskAsks(t).size())},
            {"H", c.Linear() ? c.n - c.k : 0},
            {"sent", int(t.sent3.size())},
            {"singles", c.n},
            {"errors", int(t.sent3.size() * t.errors3.size())},
            {"summary", 7},
            {"answers", 5},
        };
        for (const TExperimentForm& form : ReportForms())
            for (const TSectionForm& section : form.sections)
                for (const TItemForm& item : section.items) {
                    // Items without columns are single fields and have no rows to count. A new
                    // table must be added to the map above, or the next assertion fails.
                    if (item.columns.empty()) continue;
                    ASSERT_TRUE(needed.contains(item.id)) << item.id;
                    EXPECT_GE(RowCount(t, item), needed.at(item.id))
                        << item.id << " of variant " << v;
                }
    }
    // The list is worked out from the oracle in rising code order and joined with " и ", so the
    // captions must name the codes in that same form.
    std::string nonlinear;
    for (int code = 1; code <= 7; ++code)
        if (!OracleCode(code).Linear())
            nonlinear += (nonlinear.empty() ? "" : " и ") + std::to_string(code);
    for (const auto& [experiment, id] : {std::pair{1, "G"}, std::pair{3, "H"}})
        EXPECT_NE(std::string(FormItem(experiment, id).caption).find("кодов " + nonlinear),
                  std::string::npos)
            << id;
}

TEST(Report, SaysWhatIsMissingForTheVariant) {
    const TReport report = NewReport(1);
    const std::vector<std::string> missing = MissingForTasks(report);
    ASSERT_FALSE(missing.empty());
    // In a fresh report no task is done, so the first task leads the list, prefixed with its
    // experiment, and the list is as long as the list of all tasks.
    EXPECT_EQ(missing.front(),
              "Опыт 1: Рабочий лист: все кодовые слова кода " + std::to_string(report.tasks.code));
    EXPECT_EQ(missing.size(), ReportTasks(report).size());
}

}  // namespace
