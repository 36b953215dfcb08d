#include "unReportPrint.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTextDocument>

#include "unKernel.h"

namespace {

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size())).toHtmlEscaped();
}

QString Value(const TReport& report, const std::set<std::string>& unobserved,
              const std::string& id) {
    const auto it = report.cells.find(id);
    QString text = it != report.cells.end() ? Q(it->second) : QString();
    const auto mark = report.marks.find(id);
    if (mark != report.marks.end() && mark->second != TMark::None)
        text += mark->second == TMark::Right ? QStringLiteral(" ✓") : QStringLiteral(" ✗");
    if (unobserved.contains(id)) text += " <i>(" + Q(kNotObserved) + ")</i>";
    return text;
}

}  // namespace

QString ReportHtml(const TReport& report, const std::set<std::string>& unobserved) {
    QString html = QStringLiteral(
        "<html><body style='font-family: sans-serif; font-size: 9pt'>"
        "<h2>Лабораторная работа: помехоустойчивые коды</h2>"
        "<table border='1' cellspacing='0' cellpadding='3' width='100%'>");
    const auto titleRow = [&](const QString& caption, const QString& value) {
        html += "<tr><td width='30%'>" + caption + "</td><td>" + value + "</td></tr>";
    };
    titleRow(QStringLiteral("Выполнил"), Q(report.student));
    titleRow(QStringLiteral("Группа"), Q(report.group));
    titleRow(QStringLiteral("Вариант"), QString::number(report.tasks.variant));
    titleRow(
        QStringLiteral("Лабораторная работа № (код, положение S41)"),
        QStringLiteral("%1. %2").arg(report.tasks.code).arg(Q(CodeTypeName(report.tasks.code))));
    titleRow(QStringLiteral("Дата"), Q(report.date));
    titleRow(QStringLiteral("Проверил"), Q(report.checkedBy));
    titleRow(QStringLiteral("Оценка"), Q(report.grade));
    html += "</table>";
    TFormWalk walk;
    walk.experiment = [&html](const TExperimentForm& form) {
        html += QStringLiteral("<h3>Опыт %1. %2</h3>").arg(form.number).arg(Q(form.goal));
    };
    walk.section = [&html](const TExperimentForm&, const TSectionForm& section) {
        html += "<h4>" + Q(section.heading) + "</h4>";
    };
    walk.field = [&](const TExperimentForm& form, const TItemForm& item) {
        html += "<p>" + Q(item.caption) + ": " +
                Value(report, unobserved, FieldId(form.number, item.id)) + "</p>";
    };
    walk.table = [&](const TExperimentForm& form, const TItemForm& item, int rows) {
        html +=
            "<p>" + Q(item.caption) + "</p><table border='1' cellspacing='0' cellpadding='2'><tr>";
        for (const TColumnForm& column : item.columns) html += "<th>" + Q(column.caption) + "</th>";
        html += "</tr>";
        for (int r = 1; r <= rows; ++r) {
            html += "<tr>";
            for (const TColumnForm& column : item.columns)
                html += "<td>" +
                        Value(report, unobserved, CellId(form.number, item.id, r, column.id)) +
                        "</td>";
            html += "</tr>";
        }
        html += "</table>";
    };
    WalkForms(report.tasks, walk);
    return html + "</body></html>";
}

void PrintReport(const TReport& report, const std::set<std::string>& unobserved,
                 QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QTextDocument document;
    document.setHtml(ReportHtml(report, unobserved));
    document.print(&printer);
}
