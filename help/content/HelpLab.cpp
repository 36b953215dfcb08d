/*
 * Builds the HTML used around a lab session: variant tables with their answers, blank report
 * forms, the filled summary of codes and the column lists of the CSV files. Variants and form
 * definitions come from the shared program code, so a change there shows in these texts too.
 * Answers for the third experiment are read off a simulated bench: ErrorOnBench plays the key
 * presses and DisplayValue picks lines from the resulting display. A request that cannot be met,
 * such as an unknown table, throws THelpError.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "HelpHtml.h"
#include "HelpParts.h"
#include "unCompactSession.h"
#include "unGroupCheck.h"
#include "unJournalCsv.h"
#include "unKernel.h"
#include "unReport.h"
#include "unVariants.h"

// What a lab session needs besides the manual's explanations: the variants a teacher hands out,
// the answers to them, and the summary of the codes a student fills in. Every word and every
// answer is computed with the bench's own encoder, check and display.
namespace manual {

namespace {

// The display's value for a label ("Синдр. ош."), or its last line for an empty label.
std::string DisplayValue(const std::string& display, std::string_view label) {
    // Two uses share one scan. With a label, the first line starting with it wins and the text
    // after its " : " is returned. With an empty label the loop runs to the end and the last
    // non-empty line remains, which VariantAnswers prints as the verdict of a Hamming code.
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
    // A code with k = 0 has no separate information symbols, so its word is entered whole and the
    // lamps L111, L112 and on already show one. Their tags are packed with the first lamp as the
    // highest bit: with n = 5, lamps 1 and 2 lit give 11000. For the other codes now stays 0.
    if (CodeParams(code).k == 0)
        for (int s = 1; s <= n; ++s)
            now |= uint8_t((start.Tag("L11" + std::to_string(s)) != 0) << (n - s));
    std::vector<std::vector<std::string>> groups;
    // Keys are pressed only where the wanted bit differs from the present one. Going from 11000 to
    // 00011, the first pass collects K211 and K212 to switch off and the second K214 and K215 to
    // switch on; a pass that finds keys becomes one group.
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
    // The error group comes last, when the word stands complete, and its positions run over all n
    // symbols of the code word, not just the entered ones. Error 0000001 with n = 7 presses K227.
    groups.push_back(keys);
    const std::vector<TExampleStep> steps = PlayExample(code, mdErrorSyndrome, groups);
    // A refused key would leave another word on the bench, and the answers read from its display
    // would belong to that word, so a warning at any step stops the page.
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

// Vectors are printed at the full code length because an error may hit any symbol, while WordsList
// and PairsList use the width that is entered by key.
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

// Solves the variants that VariantsTable prints for the same number of students. Experiments 1 and
// 2 are computed from the encoder; experiment 3 takes its answers from the text on the bench's
// display.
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
            // Both primary words are encoded first, since the distance is one between code words.
            // The ones in their modulo 2 sum count the differing symbols: 1100 and 1010 give 0110,
            // distance 2.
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

namespace {

// Experiments count from 1 while the forms are stored from 0, hence the subtraction; at() throws
// for a number outside the list. The result refers into the form data and is not a copy.
const TItemForm& FormTable(int experiment, std::string_view id) {
    for (const TSectionForm& section : ReportForms().at(std::size_t(experiment - 1)).sections)
        for (const TItemForm& item : section.items)
            if (item.id == id) return item;
    throw THelpError("the report's forms have no table " + std::string(id));
}

// A caption as printed: a parameter's letter in italics, its index lowered ("N₀").
std::string CaptionHtml(std::string_view caption) {
    // The size is in bytes of UTF-8, so this branch takes one Latin letter such as k; a single
    // Cyrillic letter has two bytes and passes through as plain text.
    if (caption.size() == 1) return "<i>" + Esc(caption) + "</i>";
    if (caption == "N₀") return "<i>N</i><sub>0</sub>";
    return Esc(caption);
}

// A table's rows on paper: enough for the largest variant.
int PaperRows(const TItemForm& table) {
    // One printed form serves every variant, so a table whose rows depend on the tasks takes the
    // largest count: variants needing 3, 5 and 4 rows give 5.
    if (table.rowsFrom == TRows::Fixed) return table.rows;
    int rows = 0;
    for (int variant = 1; variant <= kVariantCount; ++variant)
        rows = std::max(rows, RowCount(TasksOfVariant(variant), table));
    return rows;
}

constexpr std::string_view kLine =
    "______________________________________________________________________________";

// A field to write in: a line after its caption for a value, two lines for sentences.
std::string PaperField(const TItemForm& field, std::string_view heading) {
    if (!field.words) return "<p>" + CaptionHtml(field.caption) + ": ______________________</p>\n";
    std::string html;
    // A field captioned like its section would print the heading twice in a row, so its caption is
    // dropped.
    if (field.caption != heading) html += "<p>" + CaptionHtml(field.caption) + ":</p>\n";
    return html + "<p>" + std::string(kLine) + "</p>\n<p>" + std::string(kLine) + "</p>\n";
}

// The parameters, one letter each, side by side in one row to fill.
std::string PaperParameters(const std::vector<const TItemForm*>& fields) {
    std::string html =
        "<table class=\"form\" border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n"
        "<tr>";
    for (const TItemForm* field : fields) html += ColumnHeader(CaptionHtml(field->caption));
    html += "</tr>\n<tr>";
    for (std::size_t i = 0; i < fields.size(); ++i) html += "<td>&nbsp;</td>";
    return html + "</tr>\n</table>\n";
}

std::string PaperTable(const TItemForm& table) {
    const int rows = PaperRows(table);
    if (rows == 0) return {};
    std::string html = "<table class=\"form\" id=\"" + std::string(table.id) +
                       "\" border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n<caption>" +
                       Esc(table.caption) + "</caption>\n<tr>";
    // The codes are the rows' own names; other rows are numbered.
    const bool codes = table.rowsFrom == TRows::Codes;
    if (!codes) html += "<th scope=\"col\" class=\"number\">№</th>";
    for (const TColumnForm& column : table.columns)
        html += ColumnHeader(CaptionHtml(column.caption));
    html += "</tr>\n";
    for (int row = 1; row <= rows; ++row) {
        html += "<tr>" + RowHeader(codes ? std::to_string(row) + ". " + Esc(CodeTypeName(row))
                                         : std::to_string(row));
        // In a table of codes the row header already fills the first column, so blank cells start
        // from the second. Otherwise the number is an extra column with its own header, and each
        // form column gets a blank cell.
        for (std::size_t c = codes ? 1 : 0; c < table.columns.size(); ++c)
            html += "<td>&nbsp;</td>";
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

}  // namespace

// Prints one experiment's blank form by walking all the forms and letting the callbacks pass over
// the others. Short parameters are held back in a list and come out as one table as soon as
// another field, a table or the end of the section follows.
std::string ReportForm(int experiment) {
    std::string html;
    std::string_view heading;
    std::vector<const TItemForm*> parameters;
    const auto flush = [&] {
        if (!parameters.empty()) html += PaperParameters(parameters);
        parameters.clear();
    };
    TFormWalk walk;
    walk.experiment = [&](const TExperimentForm& form) {
        if (form.number == experiment)
            html += "<h2>Цель работы</h2>\n<p>" + Esc(form.goal) + "</p>\n";
    };
    walk.section = [&](const TExperimentForm& form, const TSectionForm& section) {
        heading = section.heading;
        if (form.number == experiment) html += "<h2>" + Esc(section.heading) + "</h2>\n";
    };
    walk.field = [&](const TExperimentForm& form, const TItemForm& item) {
        if (form.number != experiment) return;
        // The parameters, one letter each, go side by side in one row to fill.
        if (item.kind == TCellKind::Typed && item.caption.size() <= 4) {
            parameters.push_back(&item);
            return;
        }
        flush();
        html += PaperField(item, heading);
    };
    walk.table = [&](const TExperimentForm& form, const TItemForm& item, int) {
        if (form.number != experiment) return;
        flush();
        html += PaperTable(item);
    };
    // Without this flush the parameters that end a section would appear under the next heading,
    // and those ending the last section would be lost.
    walk.sectionDone = [&](const TExperimentForm& form, const TSectionForm&) {
        if (form.number == experiment) flush();
    };
    WalkForms(&PaperRows, walk);
    // An unknown number matches no form, so the walk leaves the text empty; it is reported here
    // instead of giving a blank page.
    if (experiment < 1 || experiment > int(ReportForms().size()))
        throw THelpError("the report has no experiment " + std::to_string(experiment));
    return html;
}

std::string FilledSummary() {
    const TItemForm& form = FormTable(3, "summary");
    std::string html = TableStart("Сводная таблица кодов (заполненная)") + "<tr>";
    for (const TColumnForm& column : form.columns)
        html += ColumnHeader(CaptionHtml(column.caption));
    html += "</tr>\n";
    for (int code = ctParity; code <= ctHammingSystematic; ++code) {
        const TCodeParams p = CodeParams(code);
        const TErrorTable table = CountErrors(code);
        int undetected = 0;
        for (const TWeightCounts& row : table.rows) undetected += row.undetected;
        html += "<tr>" + RowHeader(std::to_string(code) + ". " + Esc(CodeTypeName(code)));
        // Maps a column's id to its cell. With d = 3 a code detects up to 2 errors, and a Hamming
        // code corrects (3 - 1) / 2 = 1; the other codes show 0. Probabilities are taken at a
        // symbol error rate of 0.01. A column added to the form needs a branch here, or the page
        // fails.
        const auto value = [&](std::string_view id) -> std::string {
            if (id == "k" || id == "r") return ParamValue(code, std::string(id));
            if (id == "n") return std::to_string(p.n);
            if (id == "d") return std::to_string(p.d);
            if (id == "detects") return std::to_string(p.d - 1);
            if (id == "corrects") return IsHammingCode(code) ? std::to_string((p.d - 1) / 2) : "0";
            if (id == "undetected") return PerWord(table, undetected);
            if (id == "pUndetected")
                return Scientific(table.Probability(&TWeightCounts::undetected, 1e-2));
            // A Hamming decoder delivers a wrong word both when the error goes unseen and when the
            // wrong symbol is corrected, so the two probabilities are added.
            if (id == "pDecoding")
                return IsHammingCode(code)
                           ? Scientific(table.Probability(&TWeightCounts::undetected, 1e-2) +
                                        table.Probability(&TWeightCounts::wronglyCorrected, 1e-2))
                           : std::string("—");
            throw THelpError("no value for the summary's " + std::string(id));
        };
        for (const TColumnForm& column : form.columns)
            if (column.id != "code") html += Cell(value(column.id));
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

std::string TypedCellsRange() {
    int fewest = 0, most = 0;
    for (int variant = 1; variant <= kVariantCount; ++variant) {
        // The first variant sets fewest, because the starting 0 would otherwise remain the
        // minimum.
        const int typed = SiteMarks(NewReport(variant)).typed;
        fewest = variant == 1 ? typed : std::min(fewest, typed);
        most = std::max(most, typed);
    }
    return fewest == most ? std::to_string(most)
                          : "от " + std::to_string(fewest) + " до " + std::to_string(most);
}

std::string CsvColumns(std::string_view table) {
    // The header row the program itself writes, so the manual follows a column added or renamed.
    std::string header;
    if (table == "journal")
        header = JournalCsv({});
    else if (table == "check")
        header = ResultCsv({});
    else
        throw THelpError("csv-columns takes journal or check");
    // The byte order mark would otherwise become part of the first column's name.
    if (header.starts_with("\xEF\xBB\xBF")) header.erase(0, 3);
    std::vector<std::string> columns(1);
    bool quoted = false;
    // Reads one CSV record up to the first carriage return outside quotes. Commas inside quotes
    // belong to the name and a doubled quote there stands for one: a,"b, ""c""" gives two columns,
    // a and then b, "c".
    for (std::size_t i = 0; i < header.size() && (quoted || header[i] != '\r'); ++i) {
        const char c = header[i];
        if (c == '"' && quoted && i + 1 < header.size() && header[i + 1] == '"')
            columns.back() += header[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            columns.emplace_back();
        else
            columns.back() += c;
    }
    std::string html = "<ol>\n";
    for (const std::string& column : columns) html += "<li>" + Esc(column) + "</li>\n";
    return html + "</ol>\n";
}

}  // namespace manual
