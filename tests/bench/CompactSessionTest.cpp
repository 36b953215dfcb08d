#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "StudentWork.h"
#include "unCompactSession.h"

namespace {

// A student who worked a variant through, typed every answer (right, or wrong where asked) and
// his name in Cyrillic, and pressed «Проверить».
// A student's pace: three to eight seconds from one action to the next, as the journal's times
// cost more letters the longer the pause.
TJournal::TClock Pace() {
    return [time = int64_t(1'766'000'000'000), n = 0]() mutable {
        return time += 3000 + (++n * 7919) % 5000;
    };
}

struct TWorked : TStudent {
    explicit TWorked(int variant, int times = 1, bool wrong = false) : TStudent(Pace()) {
        lab.NewReport(variant, "18.12.2026");
        lab.Type("student", "Иванов Пётр");
        lab.Type("group", "ИВТ-21");
        for (int time = 0; time < times; ++time) {
            Work(lab.Report().tasks);
            for (const TReportCell& cell : ReportCells(lab.Report().tasks))
                if (cell.kind == TCellKind::Typed)
                    if (const std::string answer = OracleAnswer(lab.Report(), cell.id);
                        !answer.empty())
                        lab.Type(cell.id, wrong ? WrongOf(answer) : answer);
            lab.Check();
        }
        lab.Type(FieldId(1, "rule"), "Код исправляет одиночные ошибки; вывод — в отчёте.");
    }
};

// The session the site gave back, on a fresh bench.
struct TResumed : TStudent {
    bool leftOut = false;
    std::string error;
    explicit TResumed(const std::string& compact) { error = lab.ResumeCompact(compact, leftOut); }
};

TEST(CompactSession, ResumesTheReportTheJournalAndTheBench) {
    for (const int variant : OneVariantPerCode()) {
        TWorked worked(variant, 1, variant % 2 == 0);
        const TCompactSession kept = worked.lab.Compact(kRoomScorm2004);
        ASSERT_FALSE(kept.journalLeftOut) << variant;
        ASSERT_EQ(kept.text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                              "0123456789-_."),
                  std::string::npos);

        TResumed resumed(kept.text);
        ASSERT_EQ(resumed.error, "") << variant;
        EXPECT_FALSE(resumed.leftOut);
        EXPECT_EQ(resumed.lab.Report(), worked.lab.Report()) << variant;
        EXPECT_EQ(resumed.lab.Journal().Entries(), worked.lab.Journal().Entries()) << variant;
        EXPECT_TRUE(resumed.lab.Audit().Clean());
        EXPECT_EQ(Observe(resumed.panel), Observe(worked.panel));
    }
}

// The longest session a student makes: the variant with the most actions done twice over.
TEST(CompactSession, TheLongestSessionFitsEachSite) {
    std::size_t longest = 0;
    int variant = 1;
    for (int v = 1; v <= kVariantCount; ++v) {
        TStudent student;
        student.Work(TasksOfVariant(v));
        if (student.journal.Entries().size() > longest)
            longest = student.journal.Entries().size(), variant = v;
    }
    TWorked worked(variant, 2);
    // The benchmark reads this session as recorded: it is still the one the student makes.
    std::ifstream recorded(TREVALON_LONGEST_SESSION, std::ios::binary);
    TReportFile file;
    ASSERT_EQ(ReadReportFile(std::string(std::istreambuf_iterator<char>(recorded), {}), file), "");
    EXPECT_EQ(file.journal, worked.lab.Journal().Entries());
    EXPECT_EQ(file.report, worked.lab.Report());

    const std::size_t whole = worked.lab.Compact(SIZE_MAX).text.size();
    std::printf("The longest session: variant %d, %zu actions, %zu characters with its journal\n",
                variant, worked.lab.Journal().Entries().size(), whole);

    const TCompactSession site2004 = worked.lab.Compact(kRoomScorm2004);
    EXPECT_FALSE(site2004.journalLeftOut);
    EXPECT_LE(site2004.text.size(), kRoomScorm2004);

    // SCORM 1.2: the report and its marks fit, with the journal when it does.
    const TCompactSession site12 = worked.lab.Compact(kRoomScorm12);
    std::printf("SCORM 1.2 keeps %zu characters, journal %s\n", site12.text.size(),
                site12.journalLeftOut ? "left out" : "kept");
    EXPECT_LE(site12.text.size(), kRoomScorm12);
    EXPECT_EQ(site12.journalLeftOut, whole > kRoomScorm12);
    TResumed resumed(site12.text);
    ASSERT_EQ(resumed.error, "");
    EXPECT_EQ(resumed.lab.Report().cells, worked.lab.Report().cells);
    EXPECT_EQ(resumed.lab.Report().marks, worked.lab.Report().marks);
}

TEST(CompactSession, BeyondTheRoomKeepsTheReportAndMarksAndSaysSo) {
    TWorked worked(OneVariantPerCode()[2], 1, true);
    const std::string whole = worked.lab.Compact(kRoomScorm2004).text;
    const TCompactSession kept = worked.lab.Compact(whole.size() - 1);
    ASSERT_TRUE(kept.journalLeftOut);

    TResumed resumed(kept.text);
    ASSERT_EQ(resumed.error, "");
    EXPECT_TRUE(resumed.leftOut);
    const TReport& report = resumed.lab.Report();
    EXPECT_EQ(report.cells, worked.lab.Report().cells);
    EXPECT_EQ(report.marks, worked.lab.Report().marks);
    EXPECT_EQ(report.student, "Иванов Пётр");
    EXPECT_TRUE(resumed.lab.Journal().Entries().empty());
    // What the bench showed has no journal to prove it here: shown so, not taken as observed.
    EXPECT_FALSE(resumed.lab.Unobserved().empty());
    EXPECT_FALSE(SiteMarks(report).answers.empty());
    EXPECT_EQ(SiteMarks(report).right, SiteMarks(worked.lab.Report()).right);
}

TEST(CompactSession, DamagedOrForeignDataIsRefusedAndNothingChanges) {
    TWorked worked(OneVariantPerCode()[0]);
    const std::string good = worked.lab.Compact(kRoomScorm2004).text;
    const std::size_t journal = good.rfind(".J");
    ASSERT_NE(journal, std::string::npos);
    std::string badMarks = good;
    badMarks[good.rfind('.', journal - 1) + 1] = 'x';
    const std::string cases[] = {
        "",
        "hello",
        "T2.1.AA.AA.n.J",  // a newer version's
        good.substr(0, good.size() / 2),
        good.substr(0, journal),
        "T1.31" + good.substr(good.find('.', 3)),
        "T1.0" + good.substr(good.find('.', 3)),
        good + "!",
        good + ".J",
        badMarks,
        good + "A",                         // an action cut short
        good + "AB",                        // its time cut short
        good.substr(0, journal + 2) + "_",  // no such kind of action
        good.substr(0, 5) + "=" + good.substr(6),
    };
    for (const std::string& text : cases) {
        TResumed resumed(good);
        ASSERT_EQ(resumed.error, "");
        const TReport before = resumed.lab.Report();
        const std::size_t entries = resumed.lab.Journal().Entries().size();
        bool leftOut = true;
        const std::string error = resumed.lab.ResumeCompact(text, leftOut);
        EXPECT_NE(error, "") << text;
        EXPECT_TRUE(leftOut);
        EXPECT_EQ(resumed.lab.Report(), before);
        EXPECT_EQ(resumed.lab.Journal().Entries().size(), entries);
    }
}

TEST(CompactSession, SiteMarksAreTheReportsMarks) {
    TWorked right(OneVariantPerCode()[1]);
    const TSiteMarks marks = SiteMarks(right.lab.Report());
    int typed = 0;
    for (const TReportCell& cell : ReportCells(right.lab.Report().tasks))
        typed += cell.kind == TCellKind::Typed;
    EXPECT_EQ(marks.typed, typed);
    EXPECT_EQ(marks.right, int(marks.answers.size()));
    for (const TCellAnswer& answer : marks.answers) {
        EXPECT_TRUE(answer.right) << answer.id;
        EXPECT_EQ(answer.answer, right.lab.Report().cells.at(answer.id));
    }
    // Working by hand is free text: every task done only once it is typed too.
    EXPECT_FALSE(marks.complete);
    for (int row = 1; row <= int(right.lab.Report().tasks.words1.size()); ++row)
        right.lab.Type(CellId(1, "hand", row, "check"), "b1 = a1 ⊕ a2");
    EXPECT_TRUE(SiteMarks(right.lab.Report()).complete);

    // A SCORM 1.2 site takes scores from 0 to 100: the score is the count of cells itself.
    for (int variant = 1; variant <= kVariantCount; ++variant)
        EXPECT_LE(SiteMarks(NewReport(variant)).typed, 100) << variant;

    TWorked wrong(OneVariantPerCode()[1], 1, true);
    EXPECT_EQ(SiteMarks(wrong.lab.Report()).right, 0);
    EXPECT_EQ(SiteMarks(wrong.lab.Report()).answers.size(), marks.answers.size());
}

TEST(CompactSession, LaunchDataGivesTheVariant) {
    const struct {
        const char* data;
        int variant;
    } cases[] = {
        {"variant=7", 7},  {" variant = 30 ", 30}, {"a=1&variant=12", 12}, {"x=2;variant=3", 3},
        {"variant=31", 0}, {"variant=0", 0},       {"variant=choice", 0},  {"", 0},
        {"variant=7x", 0}};
    for (const auto& c : cases) EXPECT_EQ(LaunchVariant(c.data, "s1"), c.variant) << c.data;

    // One learner keeps his variant; the group is spread over them.
    std::set<int> drawn;
    for (int learner = 0; learner < 60; ++learner) {
        const std::string id = "student-" + std::to_string(learner);
        const int variant = LaunchVariant("variant=learner", id);
        EXPECT_EQ(variant, LaunchVariant("variant=learner", id));
        EXPECT_GE(variant, 1);
        EXPECT_LE(variant, kVariantCount);
        drawn.insert(variant);
    }
    EXPECT_GT(drawn.size(), 10u);
}

}  // namespace
