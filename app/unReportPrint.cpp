#include "unReportPrint.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QScreen>
#include <QTextDocument>
#include <QTextOption>
#include <QtMath>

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

// A size smaller than the text's: the widest tables (the summary, the error vectors) fit the
// page with every caption broken between words only.
const QString kFramed = QStringLiteral(
    "<table border='1' cellspacing='0' cellpadding='2' width='100%' style='font-size: 7pt'>");
// Two blank lines, room for a sentence written by hand.
const QString kEmptyLines = QStringLiteral("&nbsp;<br>&nbsp;");

}  // namespace

QString ReportHtml(const TReport& report, const std::set<std::string>& unobserved,
                   int parameterWidth) {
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
        const QString value = Value(report, unobserved, FieldId(form.number, item.id));
        if (!item.words) {
            html += "<p>" + Q(item.caption) + ": " + value + "</p>";
            return;
        }
        // Sentences get room to be written by hand on a printed form.
        html += "<p>" + Q(item.caption) + ":</p>" + kFramed + "<tr><td>" +
                (value.isEmpty() ? kEmptyLines : value) + "</td></tr></table>";
    };
    walk.table = [&](const TExperimentForm& form, const TItemForm& item, int rows) {
        // Answers are numbered, as the questions they answer are.
        const bool numbered = item.id == "answers";
        const int columns = int(item.columns.size()) + (numbered ? 1 : 0);
        // The caption heads the table, so it is never left alone at the foot of a page.
        html += kFramed + QStringLiteral("<thead><tr><td colspan='%1'>").arg(columns) +
                Q(item.caption) + "</td></tr><tr>";
        if (numbered) html += "<th width='5%'>№</th>";
        for (const TColumnForm& column : item.columns)
            // A parameter's column (k, n, d…) is narrow by its caption, but a value and
            // «N₀ =» must fit in it.
            html += (QString::fromUtf8(column.caption.data(), qsizetype(column.caption.size()))
                                 .size() <= 2
                         ? QStringLiteral("<th width='%1'>").arg(parameterWidth)
                         : QStringLiteral("<th>")) +
                    Q(column.caption) + "</th>";
        html += "</tr></thead>";
        for (int r = 1; r <= rows; ++r) {
            html += "<tr>";
            if (numbered) html += QStringLiteral("<td align='center'>%1</td>").arg(r);
            for (const TColumnForm& column : item.columns) {
                const QString value =
                    Value(report, unobserved, CellId(form.number, item.id, r, column.id));
                // An empty row keeps a writable height.
                html += "<td>" +
                        (!value.isEmpty()                 ? value
                         : column.kind == TCellKind::Free ? kEmptyLines
                                                          : QStringLiteral("&nbsp;")) +
                        "</td>";
            }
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
    // Captions break between words only: a column is at least as wide as its longest word.
    QTextOption wrap = document.defaultTextOption();
    wrap.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(wrap);
    // Laid out here, in the screen's pixels as the HTML counts them, and scaled to the paper by
    // print(): a document that print() lays out itself is a copy without the wrapping above.
    QFont font(QStringLiteral("sans-serif"));
    font.setPointSizeF(9);
    const QFontMetricsF metrics(font);
    document.setHtml(ReportHtml(report, unobserved,
                                qCeil(metrics.horizontalAdvance(QStringLiteral("N₀ =")) + 16)));
    const qreal dpi = QGuiApplication::primaryScreen()
                          ? QGuiApplication::primaryScreen()->logicalDotsPerInchX()
                          : 96;
    document.setPageSize(printer.pageRect(QPrinter::Inch).size() * dpi);
    document.print(&printer);
}
