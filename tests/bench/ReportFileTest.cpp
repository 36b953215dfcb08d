/*
 * Exercises the text form of a report and of its autosave by building sessions on a bench, writing
 * them out and reading them back. SampleFile and Autosaved drive a TLabSession with a fixed clock,
 * so the texts come out the same each time and the tests can damage them at known spots. Good
 * texts must return an equal report and journal; damaged ones must return the expected message and
 * leave the caller's object as it was. Further tests decide which autosaves count as holding work
 * and read a report written by the web page.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchFixture.h"
#include "unElements.h"
#include "unJournal.h"
#include "unLabSession.h"
#include "unPanelModel.h"
#include "unReport.h"
#include "unReportFile.h"

namespace {

// A report of variant 3 with a little of everything: a journal with both sources and a check,
// observed, typed and free cells, marks, and a name that is not ASCII.
TReportFile SampleFile() {
    TPanelModel panel;
    StartBench(panel);
    // The clock starts at a fixed value and moves one second per reading, so the first action is
    // stamped 1765000001000 and the second 1765000002000. The TimeGoesBack case searches for these
    // digits, so changing the start or the step means changing that case too.
    int64_t now = 1'765'000'000'000;
    TLabSession lab(panel, [&now] { return now += 1000; });
    const TJournal& journal = lab.Journal();
    // The two turns become journal entries 0 and 1, which puts the press of K211 at entry 2. The
    // expected messages that name journal[2] depend on this order.
    lab.TurnSwitch("S41", TMouseButton::Left, TInputSource::Keyboard);
    lab.TurnSwitch("S41", TMouseButton::Left, TInputSource::Mouse);
    ClickKey(lab, "K211");
    ClickKey(lab, "K213");

    // The session supplies only the journal; the report is filled by hand beside it, which is why
    // cells and marks are set here through free functions.
    TReportFile file{NewReport(3), {}};
    file.report.student = "Иванова Мария";
    file.report.group = "ИБ-21";
    file.report.date = "16.12.2026";
    FillFromJournal(file.report, journal.Observations());
    TypeCell(file.report, FieldId(1, "n"), "6");
    TypeCell(file.report, FieldId(1, "k"), "4");
    // Quotes and a line break inside a value force the writer to escape and the reader to undo it.
    TypeCell(file.report, FieldId(1, "conclusion"), "Строка с \"кавычками\"\nи переводом строки");
    MarkTypedCells(file.report);
    // The check has to come before the entries are copied, or the journal in the file would lack
    // it.
    lab.Check();
    file.journal = journal.Entries();
    return file;
}

TEST(ReportFile, RoundTripKeepsEverything) {
    const TReportFile file = SampleFile();
    // These two make sure the sample really holds a wrong mark and an observed cell, so that the
    // comparison below isn't passed by an empty report.
    ASSERT_EQ(file.report.marks.at(FieldId(1, "k")), TMark::Wrong);
    ASSERT_TRUE(file.report.cells.contains(CellId(1, "words", 2, "code")));
    const std::string text = WriteReportFile(file);
    TReportFile read;
    EXPECT_EQ(ReadReportFile(text, read), "");
    EXPECT_EQ(read, file);
    // Writing what was read gives the same bytes, so opening and saving a report without work
    // leaves the file unchanged.
    EXPECT_EQ(WriteReportFile(read), text);
    EXPECT_TRUE(Replay(read.journal).unreproduced.empty());
}

// The text with the first `from` replaced by `to`.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    // A search text that isn't found would leave the file good and the case pointless, so it is
    // reported here. The check is non-fatal because GoogleTest's fatal ones can't be used in a
    // function that returns a value.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(ReportFile, BadFileGivesItsMessageAndChangesNothing) {
    const std::string good = WriteReportFile(SampleFile());
    struct TBadFile {
        const char* name;
        std::string text;
        const char* message;  // the start of it
    };
    // Each text breaks one thing in a good file, and the message has to name the exact field. The
    // first truncation keeps 6 bytes of the surname, three Cyrillic letters, and so ends within a
    // string but not within a character. LampsCut makes the lamp string one character longer, 37
    // instead of 36. DeeplyNested must be turned down for its depth, with 100000 brackets against
    // a limit of 16, and Huge is one byte over the size limit.
    const std::vector<TBadFile> cases = {
        {"Empty", "", "Файл пуст"},
        {"TruncatedInAString", good.substr(0, good.find("Иванова") + 6), "Файл отчёта обрезан"},
        {"TruncatedBetweenValues", good.substr(0, good.size() - 4), "Файл отчёта обрезан"},
        {"NotJson", "Отчёт по опыту 1", "Файл отчёта повреждён: это не JSON (ошибка у байта 1"},
        {"NotUtf8", Edited(good, "Мария", "\xcc\xe0\xf0\xe8\xff"),
         "Файл отчёта повреждён: текст не в кодировке UTF-8"},
        {"TrailingGarbage", good + "x", "Файл отчёта повреждён: это не JSON"},
        {"NotAnObject", "[1, 2]", "Файл не похож на отчёт: в нём нет объекта"},
        {"OtherFormat", Edited(good, "trevalon-report", "spreadsheet"),
         "Файл не является отчётом Trevalon: формат «spreadsheet»"},
        {"FutureVersion", Edited(good, "\"version\": 1", "\"version\": 7"),
         "Отчёт записан более новой версией программы (формат 7)"},
        {"VersionAsText", Edited(good, "\"version\": 1", "\"version\": \"1\""),
         "В файле отчёта поле «version» должно быть целым числом"},
        {"VariantOutOfRange", Edited(good, "\"variant\": 3", "\"variant\": 31"),
         "В файле отчёта поле «report.variant» должно быть числом от 1 до 30"},
        {"NameAsNumber", Edited(good, "\"Иванова Мария\"", "42"),
         "В файле отчёта поле «report.student» должно быть текстом"},
        {"MissingJournal", Edited(good, "\"journal\"", "\"jurnal\""),
         "В файле отчёта поле «journal» отсутствует"},
        {"UnknownCell", Edited(good, "\"1.n\"", "\"1.zz\""),
         "В файле отчёта поле «report.cells.1.zz» не относится ни к одной клетке"},
        {"MarkOnUnknownCell", Edited(good, "\"1.k\": \"wrong\"", "\"1.zz\": \"wrong\""),
         "В файле отчёта поле «report.marks.1.zz» не относится ни к одной клетке"},
        {"WordOfWrongWidth", Edited(good, "\"sent3\": [\n    \"", "\"sent3\": [\n    \"1"),
         "В файле отчёта поле «report.tasks.sent3[0]» должно быть словом из"},
        {"UnknownAction", Edited(good, "\"action\":\"press\"", "\"action\":\"jump\""),
         "В файле отчёта поле «journal[2].action» называет неизвестное действие «jump»"},
        {"UnknownKey", Edited(good, "\"element\":\"K211\"", "\"element\":\"K999\""),
         "В файле отчёта поле «journal[2].element» называет элемент «K999»"},
        {"LampsCut", Edited(good, "\"lamps\":\"", "\"lamps\":\"0"),
         "В файле отчёта поле «journal[0].observation.lamps» должно быть строкой из 36"},
        {"TimeGoesBack", Edited(good, "1765000002000", "1765000000500"),
         "В файле отчёта поле «journal[1].t» раньше времени предыдущего действия"},
        {"DeeplyNested", std::string(100000, '[') + std::string(100000, ']'),
         "Файл не похож на отчёт: вложенность глубже 16"},
        {"Huge", std::string(kMaxReportFileBytes + 1, ' '), "Файл слишком велик для отчёта"},
    };
    for (const TBadFile& c : cases) {
        // The target already holds a full report, so a reader that filled fields before finding
        // the error would show up as a difference.
        TReportFile inHand = SampleFile();
        const TReportFile before = inHand;
        const std::string message = ReadReportFile(c.text, inHand);
        // Only the beginning is compared, which leaves the rest of a message, such as an exact
        // position, free to vary.
        EXPECT_TRUE(message.starts_with(c.message)) << c.name << ": " << message;
        EXPECT_EQ(inHand, before) << c.name;
    }
}

// A session that goes on after its snapshot: every later action and typed cell is one line.
struct TAutosaved {
    // What reading the snapshot and the lines together must give.
    TReportFile whole;
    std::string snapshot, lines;
};

TAutosaved Autosaved() {
    TAutosaved a;
    TPanelModel panel;
    StartBench(panel);
    int64_t now = 1'765'000'000'000;
    TLabSession lab(panel, [&now] { return now += 1000; });
    const TJournal& journal = lab.Journal();
    a.whole.report = NewReport(3);
    ClickKey(lab, "K212");
    a.whole.journal = journal.Entries();
    a.snapshot = WriteReportFile(a.whole);

    // Counts the entries already stored. The two from clicking K212, press and release, are in the
    // snapshot, and writing them again as lines would double them.
    std::size_t written = journal.Entries().size();
    // Writes the entries added since the last call and moves the counter on, so it can be called
    // after any number of actions.
    const auto appendActions = [&] {
        for (; written < journal.Entries().size(); ++written)
            a.lines += AutosaveLine(journal.Entries()[written]);
    };
    lab.TurnSwitch("S42", TMouseButton::Left, TInputSource::Keyboard);
    ClickKey(lab, "K221");
    appendActions();
    // Cell k is typed twice on purpose: the lines are applied in order and the later value, 4,
    // must win. Together with three actions before and the check after, this makes seven lines.
    for (const auto& [id, value] : {std::pair{FieldId(1, "k"), "3"},
                                    {FieldId(1, "k"), "4"},
                                    {FieldId(2, "dPair"), "010 и 011"}}) {
        TypeCell(a.whole.report, id, value);
        a.lines += AutosaveLine(id, value);
    }
    MarkTypedCells(a.whole.report);
    lab.Check();
    appendActions();
    a.whole.report.marks.clear();  // marks come with the next snapshot, not line by line
    // Taken again at the end, because the copy made for the snapshot stops after the first click.
    a.whole.journal = journal.Entries();
    return a;
}

TEST(Autosave, SnapshotAndLinesGiveTheWholeSession) {
    const TAutosaved a = Autosaved();
    TReportFile read;
    ASSERT_EQ(ReadAutosave(a.snapshot, a.lines, read), "");
    EXPECT_EQ(read, a.whole);

    // A crash in the middle of the last line loses that line only.
    const std::string torn = a.lines.substr(0, a.lines.size() - 10);
    // The last line is the check, so the journal shrinks from 6 entries to 5 while the typed
    // cells, written on earlier lines, all survive.
    ASSERT_EQ(ReadAutosave(a.snapshot, torn, read), "");
    EXPECT_EQ(read.journal.size(), a.whole.journal.size() - 1);
    EXPECT_EQ(read.report, a.whole.report);
}

// Only a report with something of the student's in it is offered back at the next start: a
// fresh one, with the variant's own cells, is not; a name, a group, a typed or free cell or a
// single action at the bench is.
TEST(Autosave, OfferedBackOnlyWithTheStudentsWork) {
    EXPECT_FALSE(HoldsWork({NewReport(7), {}}));
    const TReportFile sample = SampleFile();
    EXPECT_TRUE(HoldsWork(sample));
    // The changes are lambdas without captures, so they convert to plain function pointers; the
    // sample is passed as a second argument for the one case that needs a real journal entry.
    const struct {
        const char* what;
        void (*change)(TReportFile&, const TReportFile&);
    } cases[] = {
        {"name", [](TReportFile& f, const TReportFile&) { f.report.student = "Петров"; }},
        {"group", [](TReportFile& f, const TReportFile&) { f.report.group = "ИБ-21"; }},
        {"typed",
         [](TReportFile& f, const TReportFile&) { TypeCell(f.report, FieldId(1, "k"), "4"); }},
        {"free", [](TReportFile& f,
                    const TReportFile&) { TypeCell(f.report, FieldId(2, "conclusion"), "Вывод"); }},
        {"action", [](TReportFile& f, const TReportFile& s) { f.journal = {s.journal.front()}; }},
    };
    for (const auto& c : cases) {
        // A fresh report for each case shows that its single change is enough by itself.
        TReportFile file{NewReport(3), {}};
        c.change(file, sample);
        EXPECT_TRUE(HoldsWork(file)) << c.what;
    }
}

TEST(Autosave, BadLineGivesItsMessageAndChangesNothing) {
    const TAutosaved a = Autosaved();
    struct {
        const char* name;
        std::string lines;
        const char* message;
    } const cases[] = {
        {"Damaged", Edited(a.lines, "{\"t\"", "{\"t\"\""),
         "Строка 1 автосохранения: Файл отчёта повреждён"},
        {"ObservedCell", a.lines + AutosaveLine(CellId(1, "words", 1, "code"), "1111"),
         "В файле отчёта поле «autosave[8].cell» не относится к клетке"},
        {"UnknownCell", a.lines + AutosaveLine("9.x", "1"),
         "В файле отчёта поле «autosave[8].cell» не относится к клетке"},
        {"TimeGoesBack", Edited(a.lines, "1765000004000", "1765000001500"),
         "В файле отчёта поле «autosave[2].t» раньше времени предыдущего действия"},
    };
    for (const auto& c : cases) {
        TReportFile inHand = a.whole;
        const std::string message = ReadAutosave(a.snapshot, c.lines, inHand);
        EXPECT_TRUE(message.starts_with(c.message)) << c.name << ": " << message;
        EXPECT_EQ(inHand, a.whole) << c.name;
    }
}

// A report the web page saved (tests/web writes it with TREVALON_WRITE_PAGE_REPORT) opens here:
// the name, the typed cells and the marks as the page had them, and its journal replays.
TEST(ReportFile, PageSavedReportOpens) {
    // Binary mode keeps line endings as they are in the file, which the byte comparison at the end
    // relies on.
    std::ifstream in(TREVALON_PAGE_REPORT, std::ios::binary);
    ASSERT_TRUE(in) << TREVALON_PAGE_REPORT;
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    TReportFile file;
    ASSERT_EQ(ReadReportFile(text, file), "");
    EXPECT_EQ(file.report.student, "Петрова Анна");
    EXPECT_EQ(file.report.tasks, TasksOfVariant(2));
    EXPECT_FALSE(file.report.marks.empty());
    EXPECT_TRUE(Replay(file.journal).unreproduced.empty());
    // Observed cells in the page's report must all be backed by its own journal.
    EXPECT_EQ(UnobservedCells(file.report, file.journal), std::vector<std::string>{});
    // The page's text and the one written here must agree byte for byte, so a change of layout in
    // one writer has to be made in the other too.
    EXPECT_EQ(WriteReportFile(file), text);
}

}  // namespace
