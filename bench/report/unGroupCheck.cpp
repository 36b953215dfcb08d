/*
 * Checks a group's report files together and prints the results as text lines or as a CSV table.
 * CheckReports reads and audits the files one by one, has ResultOf mark those that could be read,
 * and then compares their journals in pairs, which needs them all in memory. ResultLines and
 * ResultCsv format the finished results without checking anything again, and a file that failed to
 * read carries its error through both.
 */
#include "unGroupCheck.h"

#include "unCsv.h"
#include "unLabSession.h"
#include "unReport.h"
#include "unReportFile.h"

namespace {

// Journals compare by what was done and seen, not when: a copy with its times shifted is still
// the same journal. An empty journal matches nothing.
bool SameJournal(const std::vector<TJournalEntry>& a, const std::vector<TJournalEntry>& b) {
    // Testing one journal for emptiness is enough, because the sizes must then be equal.
    if (a.empty() || a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        TAction x = a[i].action, y = b[i].action;
        // The times are cleared on copies, so the comparison covers the remaining fields of the
        // action and the journals stay as they were.
        x.time = y.time = 0;
        if (x != y || a[i].observation != b[i].observation) return false;
    }
    return true;
}

TReportResult ResultOf(const TReportFile& file, const TFileAudit& audit) {
    // Typed cells are marked against what the bench really showed, not against a value edited
    // into the file.
    TReport report = file.report;
    // Must come before the marking loop, since IsRightValue judges a typed value against this
    // report. It works on a copy, so the file as read is not changed.
    FillFromJournal(report, Replay(file.journal).observations);
    TReportResult result;
    result.student = report.student;
    result.group = report.group;
    result.variant = report.tasks.variant;
    const auto at = [&result](const std::string& id) -> TExperimentResult& {
        // A cell's id starts with its experiment's digit, counted from 1, so an id beginning with
        // "2" goes to experiments[1].
        return result.experiments[std::size_t(id[0] - '1')];
    };
    for (const TReportCell& cell : ReportCells(report.tasks)) {
        if (cell.kind != TCellKind::Typed) continue;
        const auto it = report.cells.find(cell.id);
        // A typed cell with no entry counts as neither right nor wrong. It shows up only through
        // the tasks that are not done.
        if (it == report.cells.end()) continue;
        if (IsRightValue(report, cell.id, it->second)) {
            ++at(cell.id).right;
        } else {
            ++at(cell.id).wrong;
            result.wrongCells.push_back(cell.id);
        }
    }
    for (const TTask& task : ReportTasks(report)) {
        TExperimentResult& e = result.experiments[std::size_t(task.experiment - 1)];
        ++e.tasks;
        if (task.done) ++e.tasksDone;
    }
    result.unobservedCells = audit.unobservedCells;
    for (const std::string& id : result.unobservedCells) ++at(id).unobserved;
    result.unreproduced = audit.unreproduced;
    result.tasksOfVariant = audit.tasksOfVariant;
    for (const TJournalEntry& e : file.journal)
        if (e.action.kind == TActionKind::Check) ++result.checks;
    return result;
}

// The separator goes in once the text is no longer empty, so a single item comes out bare and no
// items give an empty string.
std::string Joined(const std::vector<std::string>& items, const char* separator) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : separator) + item;
    return text;
}

std::string Numbers(const std::vector<int>& items, const char* separator) {
    std::vector<std::string> texts;
    for (const int item : items) texts.push_back(std::to_string(item));
    return Joined(texts, separator);
}

// "1 раз", "2 раза", "5 раз".
std::string Times(int n) {
    // Russian takes "раза" after numbers ending in 2 to 4, except those ending in 12 to 14: 22
    // gives "22 раза", while 12, 21 and 112 give "раз".
    const bool few = n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14);
    return std::to_string(n) + (few ? " раза" : " раз");
}

}  // namespace

std::vector<TReportResult> CheckReports(const std::vector<TReportText>& files) {
    std::vector<TReportResult> results;
    // Runs parallel to files and results: index i means the same report in all three. The journals
    // are kept here for the second pass.
    std::vector<TReportFile> read(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        TFileAudit audit;
        const std::string error = ReadAndAudit(files[i].text, read[i], audit);
        // An unreadable file still gets a result, empty but for its name and error, so the output
        // has a line for it and the indexes stay aligned.
        TReportResult result = error.empty() ? ResultOf(read[i], audit) : TReportResult{};
        result.file = files[i].file;
        result.error = error;
        results.push_back(result);
    }
    // Goes over ordered pairs, so when two journals match, each report names the other. Groups are
    // compared as written, and two empty ones count as equal.
    for (std::size_t i = 0; i < files.size(); ++i)
        for (std::size_t j = 0; j < files.size(); ++j)
            if (i != j && results[i].error.empty() && results[j].error.empty() &&
                results[i].group == results[j].group &&
                SameJournal(read[i].journal, read[j].journal))
                results[i].sameJournalAs.push_back(files[j].file);
    return results;
}

std::string ResultLines(const std::vector<TReportResult>& results) {
    std::string text;
    for (const TReportResult& r : results) {
        text += r.file + ": ";
        // The other fields of a failed file are defaults and say nothing about the student, so
        // just the error is printed.
        if (!r.error.empty()) {
            text += r.error + "\n";
            continue;
        }
        text += (r.student.empty() ? "(без имени)" : r.student) + ", группа " +
                (r.group.empty() ? "—" : r.group) + ", вариант " + std::to_string(r.variant);
        for (std::size_t e = 0; e < r.experiments.size(); ++e) {
            const TExperimentResult& x = r.experiments[e];
            text += "; опыт " + std::to_string(e + 1) + ": заданий " + std::to_string(x.tasksDone) +
                    " из " + std::to_string(x.tasks) + ", верно " + std::to_string(x.right) +
                    ", неверно " + std::to_string(x.wrong);
            if (x.unobserved != 0)
                text += ", не наблюдалось на стенде " + std::to_string(x.unobserved);
        }
        text += "; «Проверить» нажата " + Times(r.checks);
        if (!r.wrongCells.empty()) text += "; неверно: " + Joined(r.wrongCells, ", ");
        if (!r.unobservedCells.empty())
            text += "; не наблюдалось на стенде: " + Joined(r.unobservedCells, ", ");
        if (!r.unreproduced.empty())
            text += "; записи журнала, которых стенд не даёт: " + Numbers(r.unreproduced, ", ");
        if (!r.tasksOfVariant) text += "; задания изменены: не те, что у варианта";
        if (!r.sameJournalAs.empty())
            text += "; тот же журнал, что в " + Joined(r.sameJournalAs, ", ");
        text += "\n";
    }
    return text;
}

// The header and the rows are built separately and matched by position, so a column added to one
// must be added at the same place in the other.
std::string ResultCsv(const std::vector<TReportResult>& results) {
    std::vector<std::string> header = {"Файл", "Студент", "Группа", "Вариант"};
    // Three blocks of five columns are fixed here, while the rows write a block per element of
    // r.experiments, so the two counts must agree.
    for (int e = 1; e <= 3; ++e)
        for (const char* column :
             {"заданий выполнено", "заданий всего", "верно", "неверно", "не наблюдалось на стенде"})
            header.push_back("Опыт " + std::to_string(e) + ": " + column);
    for (const char* column :
         {"Нажатий «Проверить»", "Неверные клетки", "Не наблюдалось на стенде: клетки",
          "Записи журнала, которых стенд не даёт", "Задания изменены", "Тот же журнал",
          "Ошибка файла"})
        header.emplace_back(column);

    std::string csv = CsvRow(header);
    for (const TReportResult& r : results) {
        std::vector<std::string> fields = {r.file, r.student, r.group,
                                           r.error.empty() ? std::to_string(r.variant) : ""};
        for (const TExperimentResult& x : r.experiments)
            for (const int value : {x.tasksDone, x.tasks, x.right, x.wrong, x.unobserved})
                fields.push_back(r.error.empty() ? std::to_string(value) : "");
        // Numbers are left blank for a file that could not be read, so that a blank is not
        // mistaken for a real count of zero.
        fields.push_back(r.error.empty() ? std::to_string(r.checks) : "");
        fields.push_back(Joined(r.wrongCells, " "));
        fields.push_back(Joined(r.unobservedCells, " "));
        fields.push_back(Numbers(r.unreproduced, " "));
        // The column asks whether the tasks were changed, the opposite of what the flag holds, so
        // true prints "нет".
        fields.push_back(r.error.empty() ? (r.tasksOfVariant ? "нет" : "да") : "");
        fields.push_back(Joined(r.sameJournalAs, " "));
        fields.push_back(r.error);
        csv += CsvRow(fields);
    }
    return csv;
}
