/*
 * Turns the exhaustive error counts and the kernel's code words into Russian HTML fragments and
 * phrases for the manual. AlwaysDetected and NeverDetected both filter the rows of CountErrors
 * through Weights, and AcceptedWrong weighs the same table by a symbol error probability.
 * SmallestUndetected instead searches words and vectors directly, because it needs a concrete
 * example and not a count. Each function recomputes its data and shares no state, so they can be
 * called in any order.
 */
#include <cmath>
#include <optional>

#include "HelpHtml.h"
#include "HelpParts.h"
#include "unKernel.h"
#include "unVariants.h"

// What each code is sure to detect, what it never detects, and its smallest undetectable error,
// counted over every error vector on every code word; and the worksheets filled in whole, for
// the teacher.
namespace manual {

namespace {

// "1", "1 и 3", "1, 2, 5 и 6".
std::string WeightList(const std::vector<int>& weights) {
    // The last weight is joined by the Russian "and", the earlier ones by commas; a single weight
    // gets no separator and an empty list gives an empty string.
    std::string text;
    for (std::size_t i = 0; i < weights.size(); ++i)
        text += (i == 0 ? "" : i + 1 == weights.size() ? " и " : ", ") + std::to_string(weights[i]);
    return text;
}

// With always set, picks the weights at which no case slips through; otherwise those at which
// every case does. A weight with 3 undetected out of 10 cases is in neither list. The cases > 0
// test matters because a row without cases would satisfy both conditions.
std::vector<int> Weights(int code, bool always) {
    std::vector<int> weights;
    for (const TWeightCounts& row : CountErrors(code).rows)
        if ((always ? row.undetected == 0 : row.undetected == row.cases) && row.cases > 0)
            weights.push_back(row.weight);
    return weights;
}

}  // namespace

std::string AlwaysDetected(int code) {
    const std::vector<int> weights = Weights(code, true);
    // An empty list is an error here, as the calling text needs at least one weight, whereas
    // NeverDetected has a word for none.
    if (weights.empty()) throw THelpError("code " + std::to_string(code) + " misses some of each");
    return WeightList(weights);
}

std::string NeverDetected(int code) {
    const std::vector<int> weights = Weights(code, false);
    return weights.empty() ? "нет" : WeightList(weights);
}

std::string AcceptedWrong(int code, int exponent) {
    // The exponent is passed without its sign, so 3 means p = 0.001; the minus is written into the
    // text below.
    const double p = std::pow(10.0, -exponent);
    const TErrorTable table = CountErrors(code);
    const double missed = table.Probability(&TWeightCounts::undetected, p);
    const double caught = table.Probability(&TWeightCounts::detected, p);
    // Every detected error is taken to cause a repeat, even one a Hamming decoder would correct.
    // Summing missed · (1 + caught + caught² + ...) over the repeats gives missed / (1 - caught):
    // 0.01 missed and 0.2 caught make 0.0125.
    return "при <i>p</i> = 10<sup>−" + std::to_string(exponent) +
           "</sup> за одну передачу <i>P</i><sub>н.о.</sub> = " + Scientific(missed) +
           ", а принятое после переспросов слово неверно с вероятностью " +
           Scientific(missed / (1 - caught));
}

std::string SmallestUndetected() {
    std::string html = TableStart("Наименьшая необнаруживаемая ошибка") + "<thead><tr>" +
                       ColumnHeader("Код") + ColumnHeader("Кратность") +
                       ColumnHeader("Пример: передано") + ColumnHeader("вектор ошибки") +
                       ColumnHeader("принято (кодовое слово)") + "</tr></thead>\n";
    for (int code = ctParity; code <= ctHammingSystematic; ++code) {
        const int n = CodeLength(code);
        // The first code word and vector, by weight, whose sum passes the check.
        std::optional<std::pair<uint8_t, uint8_t>> found;
        // Weights are tried in ascending order, so the first hit has the smallest weight. Among
        // equals, the earliest code word wins, then the numerically smallest vector.
        for (int weight = 1; weight <= n && !found; ++weight)
            for (uint8_t word : CodeWords(code)) {
                for (unsigned e = 1; e < (1u << n) && !found; ++e)
                    if (CountOnes(uint8_t(e)) == weight && Syndrome(code, uint8_t(word ^ e)) == 0)
                        found = std::pair{word, uint8_t(e)};
                // Leaves the word loop at once, so that a later word cannot replace the example;
                // the weight loop then stops on its own condition.
                if (found) break;
            }
        if (!found) throw THelpError("code " + std::to_string(code) + " misses no error");
        const auto [word, error] = *found;
        html += "<tr>" + RowHeader(std::to_string(code) + ". " + Esc(CodeTypeName(code))) +
                Cell(std::to_string(CountOnes(error))) + Cell(Word(word, n)) +
                Cell(Word(error, n)) + Cell(Word(uint8_t(word ^ error), n)) + "</tr>\n";
    }
    return html + "</table>\n";
}

std::string Worksheets() {
    std::string html;
    for (int code = ctParity; code <= ctHammingSystematic; ++code) {
        const int n = CodeLength(code), width = EnteredWidth(code);
        // A code with k = 0 has no information word, so the sheet shows the word keyed in, under a
        // different column heading.
        const bool entersWord = CodeParams(code).k == 0;
        html += TableStart("Рабочий лист кода " + std::to_string(code) + ". " +
                           Esc(CodeTypeName(code))) +
                "<thead><tr>" + ColumnHeader("Сообщение") +
                ColumnHeader(entersWord ? "Набранное слово" : "Первичный код") +
                ColumnHeader("Кодовое слово") + ColumnHeader("Вес") + "</tr></thead>\n";
        // Messages are numbered as on the sheet: by the information word, or from 1.
        int row = 0;
        for (uint8_t entered : EnteredWords(code)) {
            const uint8_t word = CodeWordOf(code, entered);
            // An information word is its own message number, so 0101 is message 5. Where whole
            // words are entered, a counter that restarts for each code numbers them instead.
            const int message = entersWord ? ++row : entered;
            html += "<tr>" + RowHeader(std::to_string(message)) + Cell(Word(entered, width)) +
                    Cell(Word(word, n)) + Cell(std::to_string(CountOnes(word))) + "</tr>\n";
        }
        html += "</table>\n";
    }
    return html;
}

}  // namespace manual
