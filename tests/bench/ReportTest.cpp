#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchFixture.h"
#include "BenchOracle.h"
#include "unElements.h"
#include "unJournal.h"
#include "unKernel.h"
#include "unLabSession.h"
#include "unPanelModel.h"
#include "unReport.h"

namespace {

std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = text.find(at, from);
        parts.push_back(text.substr(from, end - from));
        if (end == std::string::npos) return parts;
        from = end + 1;
    }
}

std::string OracleValue(const TBenchOracle& oracle, std::string_view label) {
    for (const std::string& line : Split(oracle.Display(), '\n')) {
        const std::size_t colon = line.find(" : ");
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (name != label) continue;
        std::string value = line.substr(colon + 3);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        return value;
    }
    return {};
}

// The keys that change an entered word `from` into `to`: ones going out first, so the
// constant-weight code never holds a third one.
std::vector<std::string> KeysFor(int row, const std::string& from, const std::string& to) {
    std::vector<std::string> keys;
    for (const char goingOut : {'1', '0'})
        for (std::size_t i = 0; i < to.size(); ++i)
            if (from[i] != to[i] && from[i] == goingOut)
                keys.push_back("K2" + std::to_string(row) + std::to_string(i + 1));
    return keys;
}

int Ones(const std::string& word) { return int(std::count(word.begin(), word.end(), '1')); }

std::string Xor(const std::string& a, const std::string& b) {
    std::string sum = a;
    for (std::size_t i = 0; i < a.size(); ++i) sum[i] = a[i] == b[i] ? '0' : '1';
    return sum;
}

// A code as the oracle bench shows it: the entered words, their code words, the syndrome of a
// single error in each position, and whether it names the symbol to correct.
struct TOracleCode {
    int k = 0;  // 0: the code word is entered whole
    int n = 0;
    std::map<std::string, std::string> words;  // entered word -> code word
    std::vector<std::string> columns;
    bool hamming = false;
    int code_ = 0;

    explicit TOracleCode(int code) : code_(code) {
        TBenchOracle o;
        o.TurnTo(code, 1);
        k = int(OracleValue(o, "Перв. код").size());
        n = int(OracleValue(o, "Корр. код").size());
        const int width = k != 0 ? k : n;
        const std::string start = k != 0 ? std::string(std::size_t(k), '0') : "00011";
        for (unsigned w = 0; w < (1u << width); ++w) {
            std::string entered;
            for (int i = width - 1; i >= 0; --i) entered += (w >> i & 1) != 0 ? '1' : '0';
            if (k == 0 && Ones(entered) != 2) continue;  // the constant-weight rule
            o.TurnTo(code, 1);
            for (const std::string& key : KeysFor(1, start, entered)) {
                o.PressKey(key);
                o.ReleaseKey(key);
            }
            words[entered] = OracleValue(o, "Корр. код");
        }
        for (int p = 1; p <= n; ++p) {
            o.TurnTo(code, 3);
            o.PressKey("K22" + std::to_string(p));
            columns.push_back(OracleValue(o, "Синдр. ош."));
        }
        hamming = !OracleValue(o, "Иск. симв.").empty();
    }

    // Whether the oracle's bench sees the error on the word entered.
    bool Detects(const std::string& entered, const std::string& error) const {
        return Shows(entered, error, "Обнар. ош.") == "Да";
    }
    std::string SyndromeOf(const std::string& entered, const std::string& error) const {
        return Shows(entered, error, "Синдр. ош.");
    }
    // A line of the oracle's display with an error on the word entered.
    std::string Shows(const std::string& entered, const std::string& error,
                      std::string_view label) const {
        TBenchOracle o;
        o.TurnTo(code_, 3);
        const std::string start = k != 0 ? std::string(std::size_t(k), '0') : "00011";
        for (const std::string& key : KeysFor(1, start, entered)) {
            o.PressKey(key);
            o.ReleaseKey(key);
        }
        for (const std::string& key : KeysFor(2, std::string(error.size(), '0'), error)) {
            o.PressKey(key);
            o.ReleaseKey(key);
        }
        return OracleValue(o, label);
    }

    std::set<std::string> CodeWords() const {
        std::set<std::string> set;
        for (const auto& [entered, word] : words) set.insert(word);
        return set;
    }
    bool Linear() const {
        const std::set<std::string> set = CodeWords();
        for (const std::string& a : set)
            for (const std::string& b : set)
                if (!set.contains(Xor(a, b))) return false;
        return true;
    }
    int Distance() const {
        int d = n;
        for (const std::string& a : CodeWords())
            for (const std::string& b : CodeWords())
                if (a != b) d = std::min(d, Ones(Xor(a, b)));
        return d;
    }
    std::string Nearest(const std::string& received) const {
        int best = n + 1, ties = 0;
        std::string nearest;
        for (const std::string& word : CodeWords()) {
            const int d = Ones(Xor(word, received));
            if (d < best)
                best = d, nearest = word, ties = 0;
            else if (d == best)
                ++ties;
        }
        return ties == 0 ? nearest : "—";
    }
    // A word of `width` symbols with a one in `symbol` only.
    static std::string Unit(int width, int symbol) {
        std::string word(std::size_t(width), '0');
        word[std::size_t(symbol - 1)] = '1';
        return word;
    }
    std::string Param(const std::string& name) const {
        const double info = k != 0 ? k : std::log2(double(words.size()));
        char fraction[16];
        if (name == "k") return k != 0 ? std::to_string(k) : "—";
        if (name == "r") return k != 0 ? std::to_string(n - k) : "—";
        if (name == "n") return std::to_string(n);
        if (name == "N") return std::to_string(words.size());
        if (name == "N0") return std::to_string(1 << n);
        if (name == "d") return std::to_string(Distance());
        if (name == "detects") return std::to_string(Distance() - 1);
        if (name == "q") {
            if (k != 0) return std::to_string(k) + "/" + std::to_string(n);
            std::snprintf(fraction, sizeof fraction, "%.3f", info / n);
            return fraction;
        }
        if (k != 0) return std::to_string(n - k) + "/" + std::to_string(k);
        std::snprintf(fraction, sizeof fraction, "%.3f", (n - info) / info);
        return fraction;
    }
};

const TOracleCode& OracleCode(int code) {
    static std::map<int, TOracleCode> codes;
    return codes.try_emplace(code, code).first->second;
}

// Which symbols of a code word are check symbols, from the codes' rules.
const std::map<int, std::string> kCheckSymbols = {{1, "0001"},   {2, "000111"},  {3, "000111"},
                                                  {4, "010101"}, {6, "1101000"}, {7, "0000111"}};

// The right value of a typed cell, worked out on the oracle.
std::string OracleAnswer(const TReport& report, const std::string& id) {
    const std::vector<std::string> part = Split(id, '.');
    const int experiment = std::stoi(part[0]);
    const TOracleCode& c = OracleCode(report.tasks.code);
    const auto cell = [&](const std::string& column) {
        const auto it = report.cells.find(part[0] + "." + part[1] + "." + part[2] + "." + column);
        return it == report.cells.end() ? std::string() : it->second;
    };
    if (part.size() == 2) {
        if (experiment == 2 && part[1] == "corrects") return std::to_string((c.Distance() - 1) / 2);
        if (part[1] == "undetected" || part[1] == "undetectedWeight") {
            // The least heavy error the oracle's bench misses on the first word sent.
            const std::string entered = report.cells.at(CellId(3, "sent", 1, "entered"));
            std::string least;
            for (unsigned e = 1; e < (1u << c.n); ++e) {
                std::string vector;
                for (int i = c.n - 1; i >= 0; --i) vector += (e >> i & 1) != 0 ? '1' : '0';
                if ((least.empty() || Ones(vector) < Ones(least)) && !c.Detects(entered, vector))
                    least = vector;
            }
            if (least.empty()) return "—";
            return part[1] == "undetected" ? least : std::to_string(Ones(least));
        }
        return c.Param(part[1]);
    }
    const int row = std::stoi(part[2]);
    const std::string& column = part[3];
    if (part[1] == "G") return c.words.at(TOracleCode::Unit(c.k, row));
    if (part[1] == "H") {
        std::string line;
        for (const std::string& syndrome : c.columns) line += syndrome[std::size_t(row - 1)];
        return line;
    }
    // A row the bench has not filled has nothing to check against.
    if ((part[1] == "words" && cell("code").empty()) ||
        (part[1] == "errors" && cell("error").empty()))
        return {};
    if (part[1] == "words") return std::to_string(Ones(cell("code")));
    if (part[1] == "hand") {
        const std::string word = c.words.at(cell("entered"));
        if (column == "code") return word;
        if (!kCheckSymbols.contains(report.tasks.code)) return "—";
        std::string check;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (kCheckSymbols.at(report.tasks.code)[i] == '1') check += word[i];
        return check;
    }
    if (part[1] == "singles") {
        const std::string sent = c.words.at(report.cells.at(CellId(3, "sent", 1, "entered")));
        return c.Nearest(Xor(sent, cell("error")));
    }
    if (part[1] == "errors") {
        if (column == "weight") return std::to_string(Ones(cell("error")));
        const int sent = std::stoi(cell("sent"));
        return c.SyndromeOf(report.cells.at(CellId(3, "sent", sent, "entered")), cell("error"));
    }
    const TOracleCode& s = OracleCode(row);  // the summary's row is a code
    if (column == "corrects") return s.hamming ? std::to_string((s.Distance() - 1) / 2) : "0";
    return s.Param(column);
}

// A value that is wrong whatever the right one: a word with its first symbol flipped, another
// number, a number for a dash.
std::string WrongOf(const std::string& right) {
    if (right == "—") return "1";
    if (right.find_first_not_of("01") == std::string::npos && right.size() > 1)
        return (right[0] == '0' ? "1" : "0") + right.substr(1);
    if (right.find('/') != std::string::npos) return "9/2";
    if (right.find('.') != std::string::npos) return "0.9";
    return std::to_string(std::stoi(right) + 1);
}

// A bench with a journal, worked through the three experiments of a variant as a student does.
struct TStudent {
    TPanelModel panel;
    TLabSession lab{(StartBench(panel), panel)};
    const TJournal& journal = lab.Journal();
    void Turn(int codeType, int mode) {
        for (const auto& [name, target] : {std::pair{"S41", codeType}, std::pair{"S42", mode}})
            while (panel.Tag(name) != target)
                lab.TurnSwitch(name,
                               panel.Tag(name) < target ? TMouseButton::Left : TMouseButton::Right,
                               TInputSource::Mouse);
    }
    std::string Row(int row, int width) { return panel.Row("L2" + std::to_string(row), width); }
    void Enter(int row, const std::string& word) {
        for (const std::string& key : KeysFor(row, Row(row, int(word.size())), word))
            ClickKey(lab, key);
    }
    void Work(const TReportTasks& t) {
        const TOracleCode& c = OracleCode(t.code);
        const unsigned w = unsigned(c.k != 0 ? c.k : c.n);
        Turn(t.code, 1);
        for (const auto& [entered, word] : c.words) Enter(1, entered);

        Turn(t.code, 2);
        for (const auto& [a, b] : t.pairs2) {
            Enter(1, BitsToText(a, w));
            Enter(2, BitsToText(b, w));
        }

        Turn(t.code, 3);
        for (std::size_t s = 0; s < t.sent3.size(); ++s) {
            Enter(1, BitsToText(t.sent3[s], w));
            std::vector<std::string> errors;
            for (int p = 1; s == 0 && p <= c.n; ++p) errors.push_back(TOracleCode::Unit(c.n, p));
            for (uint8_t e : t.errors3) errors.push_back(BitsToText(e, unsigned(c.n)));
            for (const std::string& e : errors) {
                Enter(2, e);
                Enter(2, std::string(e.size(), '0'));
            }
        }
    }
};

// A variant of each code, so the experiments meet every code.
std::vector<int> OneVariantPerCode() {
    std::vector<int> variants;
    for (int code = 1; code <= 7; ++code)
        for (int v = 1; v <= kVariantCount; ++v)
            if (TasksOfVariant(v).code == code) {
                variants.push_back(v);
                break;
            }
    return variants;
}

class ReportOfVariant : public testing::TestWithParam<int> {};

TEST_P(ReportOfVariant, ObservedCellsAreWhatTheOracleShows) {
    TReport report = NewReport(GetParam());
    TStudent student;
    student.Work(report.tasks);
    FillFromJournal(report, student.journal.Observations());

    const TReportTasks& t = report.tasks;
    const TOracleCode& c = OracleCode(t.code);
    for (int row = 1; row <= int(c.words.size()); ++row) {
        const std::string entered = report.cells.at(CellId(1, "words", row, "entered"));
        EXPECT_EQ(report.cells.at(CellId(1, "words", row, "code")), c.words.at(entered));
    }
    for (int row = 1; row <= int(t.pairs2.size()); ++row) {
        const std::string a = c.words.at(report.cells.at(CellId(2, "pairs", row, "I")));
        const std::string b = c.words.at(report.cells.at(CellId(2, "pairs", row, "J")));
        EXPECT_EQ(report.cells.at(CellId(2, "pairs", row, "sum")), Xor(a, b));
        EXPECT_EQ(report.cells.at(CellId(2, "pairs", row, "distance")),
                  std::to_string(Ones(Xor(a, b))));
    }
    for (int s = 1; s <= int(t.sent3.size()); ++s) {
        const std::string sent = report.cells.at(CellId(3, "sent", s, "code"));
        EXPECT_EQ(sent, c.words.at(report.cells.at(CellId(3, "sent", s, "entered"))));
        for (int e = 1; e <= int(t.errors3.size()); ++e) {
            const int row = (s - 1) * int(t.errors3.size()) + e;
            const std::string error = report.cells.at(CellId(3, "errors", row, "error"));
            EXPECT_EQ(report.cells.at(CellId(3, "errors", row, "distorted")), Xor(sent, error));
            EXPECT_EQ(
                report.cells.at(CellId(3, "errors", row, "detected")),
                c.Detects(report.cells.at(CellId(3, "sent", s, "entered")), error) ? "Да" : "Нет");
            EXPECT_EQ(report.cells.contains(CellId(3, "errors", row, "verdict")), c.hamming);
        }
    }
    for (int p = 1; p <= c.n; ++p)
        EXPECT_EQ(report.cells.at(CellId(3, "singles", p, "distorted")),
                  Xor(report.cells.at(CellId(3, "sent", 1, "code")), TOracleCode::Unit(c.n, p)));
    EXPECT_TRUE(UnobservedCells(report, student.journal.Entries()).empty());

    // What the bench showed is done; what the student works out is still to do.
    for (const TTask& task : ReportTasks(report)) {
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

    std::map<std::string, std::string> answers;
    for (const TReportCell& cell : ReportCells(report.tasks))
        if (cell.kind == TCellKind::Typed)
            if (std::string answer = OracleAnswer(report, cell.id); !answer.empty())
                answers[cell.id] = answer;
    ASSERT_FALSE(answers.empty());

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
    EXPECT_TRUE(MissingForTasks(report).empty()) << MissingForTasks(report).front();
    EXPECT_EQ(student.journal.Entries().back().action.kind, TActionKind::Check);
}

TEST_P(ReportOfVariant, GivenAndObservedCellsTakeNoTyping) {
    TReport report = NewReport(GetParam());
    TStudent student;
    student.Work(report.tasks);
    FillFromJournal(report, student.journal.Observations());
    const TReport before = report;
    for (const TReportCell& cell : ReportCells(report.tasks)) {
        if (cell.kind == TCellKind::Given || cell.kind == TCellKind::Observed) {
            EXPECT_FALSE(TypeCell(report, cell.id, "101")) << cell.id;
        }
    }
    EXPECT_EQ(report, before);

    ASSERT_TRUE(TypeCell(report, FieldId(1, "conclusion"), "Меняются проверочные символы"));
    MarkTypedCells(report);
    student.lab.Check();
    EXPECT_FALSE(report.marks.contains(FieldId(1, "conclusion")));
}

INSTANTIATE_TEST_SUITE_P(Variants, ReportOfVariant, testing::ValuesIn(OneVariantPerCode()));

TEST(Report, CheckAcceptsTheWaysAStudentWritesAValue) {
    const TReport report = NewReport(OneVariantPerCode()[4]);
    ASSERT_EQ(report.tasks.code, 5);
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
    std::set<std::set<std::string>> pairs;
    for (const auto& [a, b] : t.pairs2) pairs.insert({BitsToText(a, w), BitsToText(b, w)});
    const std::string zero(w, '0');
    for (const auto& [a, codeA] : c.words)
        for (const auto& [b, codeB] : c.words)
            if (a < b && (!c.Linear() || a == zero)) pairs.insert({a, b});
    return pairs;
}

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
                    if (item.columns.empty()) continue;
                    ASSERT_TRUE(needed.contains(item.id)) << item.id;
                    EXPECT_GE(RowCount(t, item), needed.at(item.id))
                        << item.id << " of variant " << v;
                }
    }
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
    EXPECT_EQ(missing.front(),
              "Опыт 1: Рабочий лист: все кодовые слова кода " + std::to_string(report.tasks.code));
    EXPECT_EQ(missing.size(), ReportTasks(report).size());
}

}  // namespace
