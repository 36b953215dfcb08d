#include <algorithm>
#include <cmath>
#include <optional>

#include "HelpHtml.h"
#include "HelpParts.h"
#include "unKernel.h"

// What a lab session needs besides the manual's explanations: the variants a teacher hands out,
// the answers to them, and the summary of the codes a student fills in. Every word and every
// answer is computed with the bench's own encoder, check and display.
namespace manual {

namespace {

// The words the keys enter: information words, or for a code without them its code words.
std::vector<uint8_t> EnteredWords(int code) {
    if (CodeParams(code).k == 0) return CodeWords(code);
    std::vector<uint8_t> words;
    for (unsigned w = 0; w < (1u << InfoLength(code)); ++w) words.push_back(uint8_t(w));
    return words;
}

int EnteredWidth(int code) { return CodeParams(code).k == 0 ? CodeLength(code) : InfoLength(code); }

uint8_t CodeWordOf(int code, uint8_t entered) {
    return CodeParams(code).k == 0 ? entered : Encode(code, entered);
}

// The i-th word after `avoid` in a cyclic list, skipping `avoid` itself.
uint8_t Pick(const std::vector<uint8_t>& words, std::size_t i, std::optional<uint8_t> avoid = {}) {
    uint8_t word = words[i % words.size()];
    if (avoid && word == *avoid) word = words[(i + 1) % words.size()];
    return word;
}

std::vector<uint8_t> VectorsOfWeight(int n, int weight) {
    std::vector<uint8_t> vectors;
    for (unsigned e = 0; e < (1u << n); ++e)
        if (CountOnes(uint8_t(e)) == weight) vectors.push_back(uint8_t(e));
    return vectors;
}

struct TVariant {
    int number = 0;
    int code1 = 0, code2 = 0, code3 = 0;
    std::vector<uint8_t> words1;                      // experiment 1: words to encode by hand
    std::vector<std::pair<uint8_t, uint8_t>> pairs2;  // experiment 2: I and J
    uint8_t word3 = 0;                                // experiment 3: the word sent
    std::vector<uint8_t> errors3;                     // experiment 3: errors of weight 2 and 3
};

// Student v takes three different codes, one an experiment, and words spread over the code.
TVariant Variant(int v) {
    const auto i = std::size_t(v - 1);
    TVariant t;
    t.number = v;
    t.code1 = int(i % 7) + 1;
    t.code2 = int((i + 3) % 7) + 1;
    t.code3 = int((i + 5) % 7) + 1;
    const std::vector<uint8_t> w1 = EnteredWords(t.code1), w2 = EnteredWords(t.code2),
                               w3 = EnteredWords(t.code3);
    const uint8_t first = Pick(w1, i * 3 + 1);
    t.words1 = {first, Pick(w1, i * 5 + 2, first)};
    // Two different pairs out of all pairs of different words.
    std::vector<std::pair<uint8_t, uint8_t>> pairs;
    for (std::size_t a = 0; a < w2.size(); ++a)
        for (std::size_t b = a + 1; b < w2.size(); ++b) pairs.emplace_back(w2[a], w2[b]);
    const std::size_t first2 = (i * 7 + 3) % pairs.size();
    std::size_t second2 = (i * 11 + 5 + pairs.size() / 2) % pairs.size();
    if (second2 == first2) second2 = (second2 + 1) % pairs.size();
    t.pairs2 = {pairs[first2], pairs[second2]};
    t.word3 = Pick(w3, i * 3 + 2);
    const int n = CodeLength(t.code3);
    for (int weight : {2, 3}) {
        const std::vector<uint8_t> vectors = VectorsOfWeight(n, weight);
        t.errors3.push_back(vectors[(i * 5 + std::size_t(weight)) % vectors.size()]);
    }
    return t;
}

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

}  // namespace

std::string VariantsTable(int students) {
    std::string html =
        TableStart("Варианты для группы до " + std::to_string(students) + " студентов") +
        "<tr><th scope=\"col\" rowspan=\"2\">Вариант</th>" +
        ColumnHeader("Опыт 1: код и первичные коды для расчёта вручную", 2) +
        ColumnHeader("Опыт 2: код и пары I, J", 2) +
        ColumnHeader("Опыт 3: код, первичный код, векторы ошибки кратности 2 и 3", 3) +
        "</tr>\n<tr>" + ColumnHeader("Код") + ColumnHeader("Слова") + ColumnHeader("Код") +
        ColumnHeader("Пары") + ColumnHeader("Код") + ColumnHeader("Слово") +
        ColumnHeader("Векторы ошибки") + "</tr>\n";
    for (int v = 1; v <= students; ++v) {
        const TVariant t = Variant(v);
        std::string errors;
        for (uint8_t e : t.errors3)
            errors += (errors.empty() ? "" : ", ") + Word(e, CodeLength(t.code3));
        html += "<tr>" + RowHeader(std::to_string(v)) + CodeCell(t.code1) + "<td>" +
                WordsList(t.code1, t.words1) + "</td>" + CodeCell(t.code2) + "<td>" +
                PairsList(t.code2, t.pairs2) + "</td>" + CodeCell(t.code3) +
                Cell(Word(t.word3, EnteredWidth(t.code3))) + "<td>" + errors + "</td></tr>\n";
    }
    return html + "</table>\n";
}

std::string VariantAnswers(int students) {
    std::string html;
    for (int v = 1; v <= students; ++v) {
        const TVariant t = Variant(v);
        html += "<h3>Вариант " + std::to_string(v) + "</h3>\n<ul>\n<li>Опыт 1, код " +
                std::to_string(t.code1) + ": ";
        for (std::size_t w = 0; w < t.words1.size(); ++w)
            html += (w == 0 ? "" : "; ") + Word(t.words1[w], EnteredWidth(t.code1)) + " &#8594; " +
                    Word(CodeWordOf(t.code1, t.words1[w]), CodeLength(t.code1));
        html += ".</li>\n<li>Опыт 2, код " + std::to_string(t.code2) + ": ";
        const int n2 = CodeLength(t.code2);
        for (std::size_t p = 0; p < t.pairs2.size(); ++p) {
            const uint8_t a = CodeWordOf(t.code2, t.pairs2[p].first),
                          b = CodeWordOf(t.code2, t.pairs2[p].second);
            html += (p == 0 ? "" : "; ") + Word(a, n2) + " &#8853; " + Word(b, n2) + " = " +
                    Word(uint8_t(a ^ b), n2) + ", расстояние " +
                    std::to_string(CountOnes(uint8_t(a ^ b)));
        }
        html += "; кодовое расстояние <i>d</i> = " + std::to_string(CodeParams(t.code2).d) +
                ".</li>\n<li>Опыт 3, код " + std::to_string(t.code3) + ", передано " +
                Word(CodeWordOf(t.code3, t.word3), CodeLength(t.code3)) + ": ";
        for (std::size_t e = 0; e < t.errors3.size(); ++e) {
            const TPanelModel bench = ErrorOnBench(t.code3, t.word3, t.errors3[e]);
            html += std::string(e == 0 ? "" : "; ") + "вектор " +
                    Word(t.errors3[e], CodeLength(t.code3)) + " &#8594; принято <tt>" +
                    Esc(DisplayValue(bench.display, "Искаж. код")) + "</tt>, синдром <tt>" +
                    Esc(DisplayValue(bench.display, "Синдр. ош.")) +
                    "</tt>, ошибка обнаружена: " + Esc(DisplayValue(bench.display, "Обнар. ош.")) +
                    (IsHammingCode(t.code3)
                         ? ", вывод стенда «" + Esc(DisplayValue(bench.display, "")) + "»"
                         : std::string());
        }
        html += ".</li>\n</ul>\n";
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
        ColumnHeader("Обнаруживает все ошибки кратности до") +
        ColumnHeader("Исправляет на стенде все ошибки кратности до") +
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
