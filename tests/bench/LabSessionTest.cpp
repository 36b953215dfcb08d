#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "BenchFixture.h"
#include "unGroupCheck.h"
#include "unLabSession.h"
#include "unReportFile.h"

namespace {

// A student's bench and his lab session on it.
struct TBench {
    TPanelModel panel;
    int64_t now = 1'766'000'000'000;
    TLabSession lab{(StartBench(panel), panel), [this] { return now += 300; }};
    // What the autosave holds, as a front end keeps it.
    std::string snapshot, lines;
    void Keep() {
        const TLabSession::TAutosave keep = lab.TakeAutosave();
        if (keep.whole) {
            snapshot = keep.text;
            lines.clear();
        } else {
            lines += keep.text;
        }
    }
};

// A saved report of variant 1 (the parity code) with one word entered and k typed.
std::string SavedReport() {
    TBench b;
    b.lab.NewReport(1, "17.12.2026");
    b.lab.Type("student", "Орлова Ирина");
    ClickKey(b.lab, "K211");
    b.lab.Type(FieldId(1, "k"), "3");
    b.lab.Check();
    return b.lab.FileText();
}

enum class TWay { New, Open, Resume, ResumeKilled, ChooseVariant };

struct TBeginCase {
    const char* name;
    TWay way;
};

class SessionBegun : public testing::TestWithParam<TBeginCase> {};

// However a session begins, every later action reaches the journal, the autosave and the
// observed cells: the fault was a replaced report that silently stopped recording.
TEST_P(SessionBegun, RecordsEveryLaterAction) {
    TBench b;
    b.Keep();
    ClickKey(b.lab, "K212");  // work before the new beginning
    b.Keep();
    const std::string earlierSnapshot = b.snapshot, earlierLines = b.lines;
    switch (GetParam().way) {
        case TWay::New:
            b.lab.NewReport(1, "18.12.2026");
            break;
        case TWay::Open:
            ASSERT_EQ(b.lab.Open(SavedReport()), "");
            break;
        case TWay::Resume:
            ASSERT_EQ(b.lab.Resume(earlierSnapshot, earlierLines), "");
            break;
        case TWay::ResumeKilled:  // a last line cut short by the kill
            ASSERT_EQ(b.lab.Resume(earlierSnapshot, earlierLines + "{\"t\": 17"), "");
            break;
        case TWay::ChooseVariant:
            b.lab.ChooseVariant(8);
            break;
    }
    b.Keep();
    const std::size_t before = b.lab.Journal().Entries().size();
    ClickKey(b.lab, "K213");
    b.lab.Type(FieldId(1, "n"), "4");
    b.Keep();

    const std::vector<TJournalEntry>& entries = b.lab.Journal().Entries();
    ASSERT_EQ(entries.size(), before + 2);
    EXPECT_EQ(entries.back().action.element, "K213");
    EXPECT_EQ(b.lab.Report().cells.at(FieldId(1, "n")), "4");
    // The first row of the worksheet shows the word K213 entered, whatever was entered before.
    const std::string entered = Observe(b.panel).entered;
    bool shown = false;
    for (const auto& [id, value] : b.lab.Report().cells)
        shown =
            shown || (id.ends_with(".entered") && id.starts_with("1.words.") && value == entered);
    EXPECT_TRUE(shown) << entered;
    EXPECT_TRUE(b.lab.Unsaved());

    // The autosave gives the same session back.
    TBench again;
    ASSERT_EQ(again.lab.Resume(b.snapshot, b.lines), "");
    EXPECT_EQ(again.lab.Journal().Entries(), entries);
    EXPECT_EQ(again.lab.Report(), b.lab.Report());
    EXPECT_EQ(Observe(again.panel), Observe(b.panel));
}

INSTANTIATE_TEST_SUITE_P(Ways, SessionBegun,
                         testing::Values(TBeginCase{"New", TWay::New},
                                         TBeginCase{"Open", TWay::Open},
                                         TBeginCase{"Resume", TWay::Resume},
                                         TBeginCase{"ResumeAfterKill", TWay::ResumeKilled},
                                         TBeginCase{"ChooseVariant", TWay::ChooseVariant}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Session, UnsavedUntilSavedOrOpened) {
    TBench b;
    b.lab.NewReport(2, "18.12.2026");
    EXPECT_FALSE(b.lab.Unsaved());
    ClickKey(b.lab, "K211");
    EXPECT_TRUE(b.lab.Unsaved());
    b.lab.MarkSaved();
    EXPECT_FALSE(b.lab.Unsaved());
    b.lab.Type("group", "ИБ-22");
    EXPECT_TRUE(b.lab.Unsaved());
    ASSERT_EQ(b.lab.Open(SavedReport()), "");
    EXPECT_FALSE(b.lab.Unsaved());
}

// The text with the first `from` replaced by `to`.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct TForgery {
    const char* name;
    std::string text;
    bool tasksOfVariant;
    std::vector<int> unreproduced;
    std::vector<std::string> unobserved;
};

// A forged or hand-edited file never opens or checks as clean, and the marks in a file are
// never believed.
TEST(Session, ForgeriesAreNamedOnOpeningAndInTheTeachersCheck) {
    const std::string honest = SavedReport();
    TReportFile file;
    ASSERT_EQ(ReadReportFile(honest, file), "");
    const std::string code = file.report.cells.at(CellId(1, "words", 1, "code"));
    const std::string forgedCode = (code[0] == '0' ? "1" : "0") + code.substr(1);
    const std::string entered = file.journal[0].observation->entered;
    const std::string forgedEntered = (entered[0] == '0' ? "1" : "0") + entered.substr(1);
    const std::vector<TForgery> forgeries = {
        {"honest", honest, true, {}, {}},
        {"observed cell",
         Edited(honest, "\"" + code + "\"", "\"" + forgedCode + "\""),
         true,
         {},
         {CellId(1, "words", 1, "code")}},
        {"observation in the journal",
         Edited(honest, "\"entered\":\"" + entered, "\"entered\":\"" + forgedEntered),
         true,
         {1},
         {}},
        {"tasks", Edited(honest, "\"words1\": [", "\"words1\": [\"111\", "), false, {}, {}},
    };
    for (const TForgery& f : forgeries) {
        SCOPED_TRACE(f.name);
        TBench b;
        ASSERT_EQ(b.lab.Open(f.text), "");
        EXPECT_EQ(b.lab.Audit().tasksOfVariant, f.tasksOfVariant);
        EXPECT_EQ(b.lab.Audit().unreproduced, f.unreproduced);
        EXPECT_EQ(b.lab.Audit().unobservedCells, f.unobserved);
        EXPECT_EQ(b.lab.Audit().Clean(), AuditSentences(b.lab.Audit()).empty());
        // A forged cell stays to be seen, also after more work and in the file saved again.
        ClickKey(b.lab, "K213");
        for (const std::string& id : f.unobserved) {
            EXPECT_TRUE(b.lab.IsUnobserved(id));
            EXPECT_EQ(b.lab.Report().cells.at(id), forgedCode);
        }
        TBench again;
        ASSERT_EQ(again.lab.Open(b.lab.FileText()), "");
        // Saved again, the forged cells and journal entries stay to be found; the tasks are the
        // variant's from then on.
        EXPECT_EQ(again.lab.Audit().Clean(), f.unreproduced.empty() && f.unobserved.empty());

        const TReportResult r = CheckReports({{"x.trevalon-report", f.text}}).front();
        EXPECT_EQ(r.tasksOfVariant, f.tasksOfVariant);
        EXPECT_EQ(r.unreproduced, f.unreproduced);
        EXPECT_EQ(r.unobservedCells, f.unobserved);
    }

    // k = 3 is right for the parity code of variant 1; a file that calls it wrong is not believed,
    // nor one that calls a wrong n right.
    std::string lying = Edited(honest, "\"1.k\": \"right\"", "\"1.k\": \"wrong\"");
    lying = Edited(lying, "\"1.k\": \"3\"", "\"1.k\": \"3\", \"1.n\": \"9\"");
    lying = Edited(lying, "\"1.k\": \"wrong\"", "\"1.k\": \"wrong\", \"1.n\": \"right\"");
    TBench b;
    ASSERT_EQ(b.lab.Open(lying), "");
    EXPECT_EQ(b.lab.Report().marks.at(FieldId(1, "k")), TMark::Right);
    EXPECT_EQ(b.lab.Report().marks.at(FieldId(1, "n")), TMark::Wrong);
    const TReportResult r = CheckReports({{"lying.trevalon-report", lying}}).front();
    EXPECT_EQ(r.wrongCells, std::vector<std::string>{FieldId(1, "n")});
}

struct TTypedValue {
    const char* field;
    const char* typed;
    bool right;
};

// Right values in every usual form are right, in the C locale and in a Russian one, and no
// value of any length or shape throws.
TEST(Session, TypedNumbersReadTheSameInEveryLocale) {
    const std::vector<TTypedValue> values = {
        {"k", "3", true},    {"k", "3,0", true},  {"k", "3.00", true},  {"k", "6/2", true},
        {"k", "4", false},   {"q", "0,75", true}, {"q", "0.75", true},  {"q", "3/4", true},
        {"q", "0,7", false}, {"u", "1/3", true},  {"u", "0,333", true}, {"u", "0.34", false},
        {"q", "", false},    {"q", "abc", false}, {"q", "1/0", false},  {"q", "--1", false},
        {"n", "4,", true},   {"N0", "16", true},  {"d", "2", true},     {"q", "3//4", false},
    };
    std::string huge(100'000, '9');
    for (const char* locale : {"C", "ru_RU.UTF-8"}) {
        if (!std::setlocale(LC_ALL, locale)) {
            ADD_FAILURE() << "locale " << locale << " is not generated on this machine";
            continue;
        }
        for (const TTypedValue& v : values) {
            TReport report = NewReport(1);  // the parity code: k 3, n 4, q 3/4, u 1/3
            EXPECT_EQ(IsRightValue(report, FieldId(1, v.field), v.typed), v.right)
                << locale << " " << v.field << " = " << v.typed;
        }
        TReport report = NewReport(1);
        EXPECT_FALSE(IsRightValue(report, FieldId(1, "q"), huge));
        EXPECT_FALSE(IsRightValue(report, FieldId(1, "k"), "0." + huge));
    }
    std::setlocale(LC_ALL, "C");
}

}  // namespace
