#include <algorithm>
#include <cmath>
#include <optional>

#include "HelpHtml.h"
#include "HelpParts.h"
#include "unKernel.h"
#include "unVariants.h"

// What a lab session needs besides the manual's explanations: the variants a teacher hands out,
// the answers to them, and the summary of the codes a student fills in. Every word and every
// answer is computed with the bench's own encoder, check and display.
namespace manual {

namespace {

// The display's value for a label ("Синдр. ош."), or its last line for an empty label.
std::string DisplayValue(const std::string& display, std::string_view label) {
    std::string last;
    for (const std::string& line : DisplayLines(display)) {
        if (!line.empty()) last = line;
        if (!label.empty() && line.starts_with(label)) return line.substr(line.find(" : ") + 3);
    }
    if (!label.empty()) throw THelpError("the display shows no " + std::string(label));
    return last;
}

// The bench in "Синдром ошибки" after the word and then the error are entered with its keys.
TPanelModel ErrorOnBench(int code, uint8_t entered, uint8_t error) {
    const TPanelModel start = BenchAt(code, mdErrorSyndrome);
    const int width = EnteredWidth(code), n = CodeLength(code);
    // The constant-weight code starts with a word entered; its ones go out before others come
    // on, so the word never gets a third one.
    uint8_t now = 0;
    if (CodeParams(code).k == 0)
        for (int s = 1; s <= n; ++s)
            now |= uint8_t((start.Tag("L11" + std::to_string(s)) != 0) << (n - s));
    std::vector<std::vector<std::string>> groups;
    for (const bool on : {false, true}) {
        std::vector<std::string> keys;
        for (int s = 1; s <= width; ++s) {
            const bool want = (entered >> (width - s)) & 1, has = (now >> (width - s)) & 1;
            if (want != has && want == on) keys.push_back("K21" + std::to_string(s));
        }
        if (!keys.empty()) groups.push_back(keys);
    }
    std::vector<std::string> keys;
    for (int s = 1; s <= n; ++s)
        if ((error >> (n - s)) & 1) keys.push_back("K22" + std::to_string(s));
    groups.push_back(keys);
    const std::vector<TExampleStep> steps = PlayExample(code, mdErrorSyndrome, groups);
    for (const TExampleStep& step : steps)
        if (!step.warnings.empty()) throw THelpError("the bench refuses a variant's word");
    return steps.back().panel;
}

std::string CodeCell(int code) {
    return "<td>" + std::to_string(code) + ". " + Esc(CodeTypeName(code)) + "</td>";
}

std::string WordsList(int code, const std::vector<uint8_t>& words) {
    std::string text;
    for (uint8_t w : words) text += (text.empty() ? "" : ", ") + Word(w, EnteredWidth(code));
    return text;
}

std::string PairsList(int code, const std::vector<std::pair<uint8_t, uint8_t>>& pairs) {
    std::string text;
    for (const auto& [a, b] : pairs)
        text += (text.empty() ? "" : "; ") + Word(a, EnteredWidth(code)) + " и " +
                Word(b, EnteredWidth(code));
    return text;
}

std::string VectorsList(int code, const std::vector<uint8_t>& vectors) {
    std::string text;
    for (uint8_t e : vectors) text += (text.empty() ? "" : ", ") + Word(e, CodeLength(code));
    return text;
}

}  // namespace

std::string VariantsEditionNote(int students) {
    return "<p class=\"edition\">Редакция таблицы вариантов: <b>" + ::VariantsEdition(students) +
           "</b>. Отчёт проверяется по таблице той же редакции: старую распечатку "
           "с новой не смешивайте.</p>\n";
}

std::string VariantsTable(int students) {
    std::string html =
        TableStart("Варианты для группы до " + std::to_string(students) + " студентов") +
        "<thead><tr>" + ColumnHeader("Вариант") +
        ColumnHeader("Лабораторная работа: код (положение <b>S41</b>)") +
        ColumnHeader("Опыт 1: первичные коды для расчёта вручную") +
        ColumnHeader("Опыт 2: пары I, J") +
        ColumnHeader("Опыт 3: первичный код передаваемого слова") +
        ColumnHeader("Опыт 3: векторы ошибки") + "</tr></thead>\n";
    for (const TVariant& t : Variants(students))
        html += "<tr>" + RowHeader(std::to_string(t.number)) + CodeCell(t.code) +
                Cell(WordsList(t.code, t.words1)) + Cell(PairsList(t.code, t.pairs2)) +
                Cell(WordsList(t.code, t.sent3)) + Cell(VectorsList(t.code, t.errors3)) + "</tr>\n";
    return html + "</table>\n";
}

std::string VariantAnswers(int students) {
    std::string html;
    for (const TVariant& t : Variants(students)) {
        const int n = CodeLength(t.code);
        html += "<h3>Вариант " + std::to_string(t.number) + ", код " + std::to_string(t.code) +
                "</h3>\n<ul>\n<li>Опыт 1: ";
        for (std::size_t w = 0; w < t.words1.size(); ++w)
            html += (w == 0 ? "" : "; ") + Word(t.words1[w], EnteredWidth(t.code)) + " &#8594; " +
                    Word(CodeWordOf(t.code, t.words1[w]), n);
        html += ".</li>\n<li>Опыт 2: ";
        for (std::size_t p = 0; p < t.pairs2.size(); ++p) {
            const uint8_t a = CodeWordOf(t.code, t.pairs2[p].first),
                          b = CodeWordOf(t.code, t.pairs2[p].second);
            html += (p == 0 ? "" : "; ") + Word(a, n) + " &#8853; " + Word(b, n) + " = " +
                    Word(uint8_t(a ^ b), n) + ", расстояние " +
                    std::to_string(CountOnes(uint8_t(a ^ b)));
        }
        html +=
            "; кодовое расстояние <i>d</i> = " + std::to_string(CodeParams(t.code).d) + ".</li>\n";
        for (uint8_t sent : t.sent3) {
            html += "<li>Опыт 3, передано " + Word(CodeWordOf(t.code, sent), n) + ": ";
            for (std::size_t e = 0; e < t.errors3.size(); ++e) {
                const TPanelModel bench = ErrorOnBench(t.code, sent, t.errors3[e]);
                html +=
                    std::string(e == 0 ? "" : "; ") + "вектор " + Word(t.errors3[e], n) +
                    " &#8594; принято <tt>" + Esc(DisplayValue(bench.display, "Искаж. код")) +
                    "</tt>, синдром <tt>" + Esc(DisplayValue(bench.display, "Синдр. ош.")) +
                    "</tt>, ошибка обнаружена: " + Esc(DisplayValue(bench.display, "Обнар. ош.")) +
                    (IsHammingCode(t.code)
                         ? ", вывод стенда «" + Esc(DisplayValue(bench.display, "")) + "»"
                         : std::string());
            }
            html += ".</li>\n";
        }
        html += "</ul>\n";
    }
    return html;
}

std::string SummaryTable(bool filled) {
    std::string table =
        TableStart(filled ? "Сводная таблица кодов (заполненная)"
                          : "Сводная таблица кодов (заполните по результатам опытов)");
    // A blank table is a form: its cells keep room to write in.
    if (!filled) table.replace(0, std::string_view("<table").size(), "<table class=\"form\"");
    std::string html =
        table + "<tr>" + ColumnHeader("Код") + ColumnHeader("<i>k</i>") + ColumnHeader("<i>r</i>") +
        ColumnHeader("<i>n</i>") + ColumnHeader("<i>d</i>") +
        ColumnHeader("Может обнаруживать все ошибки кратности до") +
        ColumnHeader("<i>или</i> исправлять все ошибки кратности до (на стенде)") +
        ColumnHeader("Необнаруживаемых векторов ошибки на слово") +
        ColumnHeader("<i>P</i><sub>н.о.</sub> при <i>p</i> = 10<sup>−2</sup>") + "</tr>\n";
    for (int code = ctParity; code <= ctHammingSystematic; ++code) {
        html += "<tr>" + RowHeader(std::to_string(code) + ". " + Esc(CodeTypeName(code)));
        if (!filled) {
            for (int c = 0; c < 8; ++c) html += "<td>&nbsp;</td>";
        } else {
            const TCodeParams p = CodeParams(code);
            const TErrorTable table = CountErrors(code);
            int undetected = 0;
            for (const TWeightCounts& row : table.rows) undetected += row.undetected;
            html += Cell(ParamValue(code, "k")) + Cell(ParamValue(code, "r")) +
                    Cell(std::to_string(p.n)) + Cell(std::to_string(p.d)) +
                    Cell(std::to_string(p.d - 1)) +
                    Cell(IsHammingCode(code) ? std::to_string((p.d - 1) / 2) : "не исправляет") +
                    Cell(PerWord(table, undetected)) +
                    Cell(Scientific(table.Probability(&TWeightCounts::undetected, 1e-2)));
        }
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

std::string ReportTitle() {
    static constexpr std::string_view kFields[][2] = {
        {"Выполнил (студент): ______________________________", "Группа: __________"},
        {"Вариант: ______ Лабораторная работа № (код, положение <b>S41</b>): ______",
         "Редакция вариантов: ______"},
        {"Проверил: ______________________________", "Оценка: __________ Дата: __________"},
    };
    std::string html =
        "<table class=\"fields\" role=\"presentation\" cellpadding=\"4\" "
        "cellspacing=\"0\">\n";
    for (const auto& [left, right] : kFields)
        html += "<tr><td>" + std::string(left) + "</td><td>" + std::string(right) + "</td></tr>\n";
    return html + "</table>\n";
}

std::string BlankRows(int rows, int columns) {
    std::string html;
    for (int r = 1; r <= rows; ++r) {
        html += "<tr>" + RowHeader(std::to_string(r));
        for (int c = 0; c < columns; ++c) html += "<td>&nbsp;</td>";
        html += "</tr>\n";
    }
    return html;
}

}  // namespace manual
