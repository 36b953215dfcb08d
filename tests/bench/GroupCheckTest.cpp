/*
 * Builds report files by working a real bench session, writes them out as text and passes them to
 * the group check as a teacher's folder would be. The results are then examined as structures, as
 * readable lines and as CSV. StudentFile repeats the same actions for the same variant, so two
 * files differ just by name, group and start time, which is what the copied-journal checks rely
 * on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BenchFixture.h"
#include "unElements.h"
#include "unGroupCheck.h"
#include "unKernel.h"
#include "unLabSession.h"
#include "unPanelModel.h"
#include "unReport.h"
#include "unReportFile.h"

namespace {

// A student's file: experiment 1 of his variant worked on the bench, n typed right, k wrong,
// «Проверить» pressed twice.
TReportFile StudentFile(const std::string& name, const std::string& group, int variant,
                        int64_t start) {
    TPanelModel panel;
    StartBench(panel);
    // The clock holds start by reference and moves it 500 ms per reading, so two files made with
    // different starts differ in all their times by the same amount.
    TLabSession lab(panel, [&start] { return start += 500; });
    const TJournal& journal = lab.Journal();
    TReportFile file{NewReport(variant), {}};
    file.report.student = name;
    file.report.group = group;
    // The knob starts at 1, so code 3 takes two turns.
    for (int i = 1; i < file.report.tasks.code; ++i)
        lab.TurnSwitch("S41", TMouseButton::Left, TInputSource::Mouse);
    for (const char* key : {"K211", "K212", "K211"}) ClickKey(lab, key);
    // This report is separate from the one the lab keeps. It is therefore filled and marked by
    // hand here, while lab.Check() is called for the press it leaves in the journal.
    FillFromJournal(file.report, journal.Observations());
    MarkTypedCells(file.report);
    lab.Check();
    // The length comes from the kernel and is marked right; the fixed 9 below is marked wrong.
    // These are the one right and one wrong answer the tests count.
    TypeCell(file.report, FieldId(1, "n"), std::to_string(CodeLength(file.report.tasks.code)));
    TypeCell(file.report, FieldId(1, "k"), "9");
    MarkTypedCells(file.report);
    lab.Check();
    // Copied last, so that both check presses are in it, and copied by value, as the lab ends with
    // this function.
    file.journal = journal.Entries();
    return file;
}

TEST(GroupCheck, OneLinePerReportWithWhatTheTeacherLooksFor) {
    // The copier shares variant and group with this file but starts 100,000,000 ms later, almost
    // 28 hours. The file from the other group has even the same times, so the group alone keeps it
    // from matching.
    const TReportFile honest = StudentFile("Петров Пётр", "ИБ-21", 1, 1'765'000'000'000);
    TReportFile copier = StudentFile("Сидоров Иван", "ИБ-21", 1, 1'765'100'000'000);
    TReportFile edited = StudentFile("Козлова Анна", "ИБ-21", 2, 1'765'000'000'000);
    // A value the bench never showed, typed into the file by hand.
    edited.report.cells[CellId(1, "words", 2, "code")] = "1111111";
    const TReportFile otherGroup = StudentFile("Орлов Олег", "ИБ-22", 1, 1'765'000'000'000);

    const std::vector<TReportResult> r =
        CheckReports({{"a.trevalon-report", WriteReportFile(honest)},
                      {"b.trevalon-report", WriteReportFile(copier)},
                      {"c.trevalon-report", WriteReportFile(edited)},
                      {"d.trevalon-report", WriteReportFile(otherGroup)},
                      {"e.trevalon-report", "{\"format\": 1"}});
    // The text that breaks off still gets a result, holding an error, so results keep the
    // positions of the files.
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].student, "Петров Пётр");
    EXPECT_EQ(r[0].variant, 1);
    EXPECT_EQ(r[0].experiments[0].right, 1);
    EXPECT_EQ(r[0].experiments[0].wrong, 1);
    EXPECT_EQ(r[0].checks, 2);
    EXPECT_TRUE(r[0].unobservedCells.empty());
    // Copied with the times shifted: still the same journal, and only within the group.
    EXPECT_EQ(r[0].sameJournalAs, (std::vector<std::string>{"b.trevalon-report"}));
    EXPECT_EQ(r[1].sameJournalAs, (std::vector<std::string>{"a.trevalon-report"}));
    EXPECT_TRUE(r[3].sameJournalAs.empty());
    EXPECT_EQ(r[2].unobservedCells, (std::vector<std::string>{CellId(1, "words", 2, "code")}));
    EXPECT_EQ(r[2].experiments[0].unobserved, 1);
    EXPECT_TRUE(r[4].error.starts_with("Файл отчёта обрезан")) << r[4].error;

    const std::string lines = ResultLines(r);
    EXPECT_NE(
        lines.find("a.trevalon-report: Петров Пётр, группа ИБ-21, вариант 1; опыт 1: заданий 0 "
                   "из 5, верно 1, неверно 1;"),
        std::string::npos)
        << lines;
    // The closing line break is part of the search: the note on the same journal must end the
    // line.
    EXPECT_NE(lines.find("«Проверить» нажата 2 раза; неверно: 1.k; тот же журнал, что в "
                         "b.trevalon-report\n"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("не наблюдалось на стенде: 1.words.2.code"), std::string::npos) << lines;
}

TEST(GroupCheck, CsvQuotesWhatNeedsIt) {
    // A name with both a comma and quotes: the field must be quoted and its inner quotes doubled.
    TReportFile file = StudentFile("Иванов, \"младший\"", "ИБ-21", 3, 0);
    const std::string csv = ResultCsv(CheckReports({{"x.trevalon-report", WriteReportFile(file)}}));
    const std::size_t end = csv.find("\r\n");
    // Stops before the sum below: npos + 2 would wrap round to 1 and compare text from inside the
    // header.
    ASSERT_NE(end, std::string::npos);
    EXPECT_TRUE(csv.starts_with("Файл,Студент,Группа,Вариант,Опыт 1: заданий выполнено,"));
    EXPECT_TRUE(
        csv.substr(end + 2).starts_with("x.trevalon-report,\"Иванов, \"\"младший\"\"\",ИБ-21,3,"))
        << csv;
}

}  // namespace
