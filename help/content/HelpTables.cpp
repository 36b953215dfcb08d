/*
 * Builds the manual's tables and sentences about the bench's codes as HTML strings, computing the
 * numbers at each call from functions such as CodeParams, CheckSymbolRules, CodeWords and
 * CountErrors. Nothing is kept between calls: each public function queries the code it is given,
 * or loops from ctParity to ctHammingSystematic, and hands the results to small formatting
 * helpers. Two conventions run through the code. Symbol 1 is the leftmost one and sits in the
 * highest of the word's n bits, and k equal to 0 marks a code without information symbols, which
 * gets a dash, another formula or a THelpError.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "HelpHtml.h"
#include "HelpParts.h"
#include "unKernel.h"

// The parameters, rules and matrices of each code, what it does with every error, and the
// probabilities in a channel, all read off the bench's own encoder and check.
namespace manual {

namespace {

// The symbols as the manual writes them: the bench's names, which its worksheets print too,
// so a student meets one naming on the panel and in the manual.
std::vector<std::string> WrittenSymbols(int code) { return SymbolNames(code); }

// Reads one named symbol out of a code word. Names run from left to right while bits are counted
// from the right, so index i maps to bit n - 1 - i: with n = 5 the first name is bit 4 and the
// last is bit 0.
int SymbolValue(int code, uint8_t word, const std::string& name) {
    const std::vector<std::string> names = SymbolNames(code);
    const int n = int(names.size());
    for (int i = 0; i < n; ++i)
        if (names[std::size_t(i)] == name) return (word >> (n - 1 - i)) & 1;
    // A rule that names a symbol the code does not have stops the page here instead of printing a
    // wrong digit.
    throw THelpError("code " + std::to_string(code) + " has no symbol " + name);
}

// Writes the right-hand side of a rule as its terms joined by the XOR sign. The parentheses after
// the negation sign appear only with two or more terms, where the negation has to cover the whole
// sum; a single term needs none.
std::string RuleFormula(const TSymbolRule& rule, bool withPrimes = false) {
    std::string sum;
    for (std::size_t t = 0; t < rule.terms.size(); ++t)
        sum += (t == 0 ? "" : " &#8853; ") + Sym(rule.terms[t], withPrimes);
    if (!rule.inverted) return sum;
    return rule.terms.size() == 1 ? "&#172;" + sum : "&#172;(" + sum + ")";
}

// The header cells come from the names and the value cells from the word, both with the length of
// the name list, so the two rows stay aligned. EncodeExample ends both of its branches with this
// table.
std::string SymbolTable(int code, uint8_t word) {
    const std::vector<std::string> names = WrittenSymbols(code);
    std::string html =
        TableStart("Символы кодового слова " + BitsToText(word, unsigned(names.size()))) + "<tr>" +
        RowHeader("Символ");
    for (const std::string& name : names) html += ColumnHeader(Sym(name));
    html += "</tr><tr>" + RowHeader("Значение") + WordCells(word, int(names.size())) +
            "</tr></table>\n";
    return html;
}

// The labels go to the header helpers as ready HTML, since callers pass the output of Sym. The
// number of rows is taken from cells, so rowLabels must have at least as many entries, and each
// inner vector needs one value per column label to keep the table rectangular.
std::string MatrixTable(const std::string& caption, const std::string& corner,
                        const std::vector<std::string>& rowLabels,
                        const std::vector<std::string>& columnLabels,
                        const std::vector<std::vector<int>>& cells) {
    std::string html = TableStart(caption) + "<tr>" + ColumnHeader(corner);
    for (const std::string& label : columnLabels) html += ColumnHeader(label);
    html += "</tr>\n";
    for (std::size_t r = 0; r < cells.size(); ++r) {
        html += "<tr>" + RowHeader(rowLabels[r]);
        for (int value : cells[r]) html += Cell("<tt>" + std::to_string(value) + "</tt>");
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

// A row header naming a code, with a link to its page.
std::string CodeHeader(int code) {
    return RowHeader("<a href=\"code" + std::to_string(code) + ".html\">" + std::to_string(code) +
                     ". " + Esc(CodeTypeName(code)) + "</a>");
}

// Syndrome symbols from the leftmost digit of the display down: S3 S2 S1, or S1 alone.
std::vector<int> SyndromeBitsShown(int code) {
    // The bit numbers come out highest first, so a syndrome of three symbols gives 2, 1, 0 and a
    // syndrome of one symbol gives just 0. Matrices uses this order for the rows of H, which
    // therefore read downwards as the display reads from left to right.
    std::vector<int> bits;
    for (int b = SyndromeLength(code) - 1; b >= 0; --b) bits.push_back(b);
    return bits;
}

// ProbabilityTable writes its column spans as literal numbers, 3 for a group and 6 for two groups,
// so they must change along with the number of values here. PowerOfTen labels the columns, which
// requires each value to be a whole power of ten.
constexpr double kChannelErrors[] = {1e-1, 1e-2, 1e-3};

// The logarithm of a value such as 1e-3 need not come out as an exact integer, so it is rounded
// before it becomes the exponent: 0.01 gives 2 and the label shows ten to the power of −2.
std::string PowerOfTen(double p) {
    return "10<sup>−" + std::to_string(int(std::lround(-std::log10(p)))) + "</sup>";
}

}  // namespace

// ---- parameters --------------------------------------------------------------------------

std::string ParamValue(int code, const std::string& name) {
    // The name selects the parameter by exact text and case, so "n" is the length and "N" the
    // number of code words. ParamsTable and ParamsSummary pass the same names, so a renamed
    // parameter has to change in all three functions.
    const TCodeParams p = CodeParams(code);
    const bool separable = p.k != 0;
    // A code without information symbols has no k or r, and a dash stands for them; a printed 0
    // would read as a real count.
    if (name == "k") return separable ? std::to_string(p.k) : "—";
    if (name == "r") return separable ? std::to_string(p.r) : "—";
    if (name == "n") return std::to_string(p.n);
    if (name == "N") return std::to_string(p.N);
    if (name == "N0") return std::to_string(p.N0);
    if (name == "d") return std::to_string(p.d);
    // The rate of a code without k is the ratio of logarithms. With 10 words out of 32 it is
    // log2(10) / log2(32), about 3.322 / 5 = 0.664. For a separable code the same ratio reduces to
    // k / n, so it can be written as a fraction.
    if (name == "q")
        return separable ? Fraction(p.k, p.n)
                         : Decimal(std::log2(double(p.N)) / std::log2(double(p.N0)), true);
    if (name == "u")
        return separable ? Fraction(p.n - p.k, p.k)
                         : Decimal((std::log2(double(p.N0)) - std::log2(double(p.N))) /
                                       std::log2(double(p.N)),
                                   true);
    throw THelpError("no parameter '" + name + "'");
}

// Picks the explanation of each parameter by whether the code is separable and takes the value
// from ParamValue, so the wording and the number must follow the same k == 0 test.
std::string ParamsTable(int code) {
    const TCodeParams p = CodeParams(code);
    const bool separable = p.k != 0;
    // The name is both the key given to ParamValue and the symbol printed in the row; the formula
    // is ready HTML and goes into the cell as it stands.
    struct TRow {
        const char* name;
        std::string formula;
    };
    const std::vector<TRow> rows = {
        {"k", separable ? "число информационных символов"
                        : "код неразделимый: информационных символов нет"},
        {"r", separable ? "число проверочных символов, r = n − k"
                        : "код неразделимый: проверочных символов нет"},
        {"n", separable ? "длина кодового слова, n = k + r" : "длина кодового слова"},
        {"N", separable ? "число кодовых слов, N = 2<sup>k</sup>"
                        : "число кодовых слов: слов длины n ровно с двумя единицами, C(5, 2)"},
        {"N0", "число всех слов длины n, N<sub>0</sub> = 2<sup>n</sup>"},
        {"q",
         separable
             ? "относительная скорость, q = k / n"
             : "относительная скорость, q = log<sub>2</sub> N / log<sub>2</sub> N<sub>0</sub>"},
        {"u", separable ? "избыточность, как её считает стенд, u = (n − k) / k (во многих "
                          "учебниках — (n − k) / n, см. <a href=\"theory.html#redundancy\">«Основы "
                          "теории»</a>)"
                        : "избыточность, u = (log<sub>2</sub> N<sub>0</sub> − log<sub>2</sub> N) / "
                          "log<sub>2</sub> N"},
        {"d", "кодовое расстояние, d = min d<sub>ij</sub>"},
    };
    std::string html = TableStart("Параметры кода " + std::to_string(code)) + "<tr>" +
                       ColumnHeader("Параметр") + ColumnHeader("Смысл") + ColumnHeader("Значение") +
                       "</tr>\n";
    for (const TRow& row : rows) {
        // The replacement closes the italics before the subscript and opens them again after it,
        // because the next line wraps every name in an italic element. The tags balance only
        // together with that wrapper, so the two lines have to change together.
        const std::string name = std::string(row.name) == "N0" ? "N</i><sub>0</sub><i>" : row.name;
        html += "<tr>" + RowHeader("<i>" + name + "</i>") + "<td>" + row.formula + "</td><td>" +
                ParamValue(code, row.name) + "</td></tr>\n";
    }
    html += "</table>\n";
    return html;
}

// The header names carry markup for N0 while the cell loop uses the plain key, so the two lists
// are separate and must keep the same order. The last three columns, q, u and d, are filled
// outside the cell loop.
std::string ParamsSummary() {
    std::string html = TableStart("Параметры семи кодов стенда") + "<tr>" + ColumnHeader("S41") +
                       ColumnHeader("Код");
    for (const char* name : {"k", "r", "n", "N", "N</i><sub>0</sub><i>", "q", "u", "d"})
        html += ColumnHeader("<i>" + std::string(name) + "</i>");
    html += "</tr>\n";
    for (int code = ctParity; code <= ctHammingSystematic; ++code) {
        const TCodeParams p = CodeParams(code);
        html += "<tr>" + Cell(std::to_string(code)) +
                RowHeader("<a href=\"code" + std::to_string(code) + ".html\">" +
                          Esc(CodeTypeName(code)) + "</a>");
        for (const char* name : {"k", "r", "n", "N", "N0"}) html += Cell(ParamValue(code, name));
        // q and u to three places in every row, so the column reads alike.
        const double q = p.k != 0 ? double(p.k) / p.n : std::log2(double(p.N)) / p.n;
        // The redundancy is derived from the rate: (1 − q) / q equals (n − k) / k. For k = 4 and n
        // = 7 the rate is 0.571 and the redundancy is (3/7) / (4/7) = 0.750. The same expression
        // holds for the logarithmic rate, so no second case is needed.
        html += Cell(Fixed(q, 3)) + Cell(Fixed((1 - q) / q, 3)) + Cell(std::to_string(p.d));
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

// The XOR of the two words has a 1 exactly where they differ. The sentence therefore holds only
// while dFirst and dSecond are a pair at distance d, because the count of ones is printed from d
// and not counted in the sum.
std::string DistanceNote(int code) {
    const TCodeParams p = CodeParams(code);
    return "Наименьшее расстояние <i>d</i> = " + std::to_string(p.d) + " имеют, например, слова " +
           Word(p.dFirst, p.n) + " и " + Word(p.dSecond, p.n) + ": их сумма по модулю 2 " +
           Word(uint8_t(p.dFirst ^ p.dSecond), p.n) + " содержит " + Ones(p.d) + ".";
}

// ---- rules, matrices and the encoding example ----------------------------------------------

std::string CheckRules(int code) {
    const std::vector<TSymbolRule> rules = CheckSymbolRules(code);
    // An empty rule list means that the code has no check symbols, and it is refused here so that
    // a page cannot end up with an empty list.
    if (rules.empty()) throw THelpError("code " + std::to_string(code) + " has no check symbols");
    std::string html = "<ul>\n";
    // Each rule ends with a semicolon and the last with a full stop, so the list reads as one
    // sentence.
    for (std::size_t i = 0; i < rules.size(); ++i)
        html += "<li>" + Sym(rules[i].symbol) + " = " + RuleFormula(rules[i]) +
                (i + 1 < rules.size() ? ";" : ".") + "</li>\n";
    return html + "</ul>\n";
}

// The second argument has two meanings: for a code with check rules it is the information word,
// and for one without rules it is the complete code word. The rule list decides which, so a caller
// must know the kind of code before choosing the byte.
std::string EncodeExample(int code, uint8_t entered) {
    const int n = CodeLength(code);
    const std::vector<TSymbolRule> rules = CheckSymbolRules(code);
    if (rules.empty()) {
        // The word is entered whole, and the bench takes no word that fails the check.
        const uint8_t word = entered;
        // A nonzero syndrome means the byte is not a code word, so the example fails with the word
        // in its message instead of showing something the student could not reproduce.
        if (Syndrome(code, word) != 0)
            throw THelpError(BitsToText(word, unsigned(n)) + " cannot be entered on the bench");
        return "<p>Кодовое слово " + Word(word, n) + " набирается клавишами целиком; в нём " +
               Ones(CountOnes(word)) + ".</p>\n" + SymbolTable(code, word);
    }
    const int k = InfoLength(code);
    const uint8_t info = entered;
    // The information word serves as the index into the list of code words, so it must be below
    // the length of that list; at() throws std::out_of_range otherwise.
    const uint8_t word = CodeWords(code).at(info);

    std::string html = "<p>Первичный код ";
    for (int i = 1; i <= k; ++i) html += Sym("a" + std::to_string(i));
    html += " = " + Word(info, k) + ", то есть ";
    // Symbol a1 is the highest of the k bits, hence the shift by k − i. With k = 4 the word 1011
    // gives a1 = 1, a2 = 0, a3 = 1 and a4 = 1.
    for (int i = 1; i <= k; ++i)
        html += Sym("a" + std::to_string(i)) + " = " + std::to_string((info >> (k - i)) & 1) +
                (i < k ? ", " : ".");
    html += " Проверочные символы:</p>\n<ul>\n";
    // Each pass builds the digits put in for the symbols and their XOR side by side, so the
    // printed sum and its result come from the same terms.
    for (std::size_t r = 0; r < rules.size(); ++r) {
        const TSymbolRule& rule = rules[r];
        std::string values;
        int value = 0;
        for (std::size_t t = 0; t < rule.terms.size(); ++t) {
            // The operand is looked up by name in the finished code word and not in the
            // information word, so a rule may refer to any symbol of the word, a check symbol
            // included.
            const int bit = SymbolValue(code, word, rule.terms[t]);
            values += (t == 0 ? "" : " &#8853; ") + std::to_string(bit);
            value ^= bit;
        }
        if (rule.inverted)
            values = rule.terms.size() == 1 ? "&#172;" + values : "&#172;(" + values + ")";
        // The inversion is applied once, after all the terms. For the terms 1, 0, 1 the XOR is 0,
        // so an inverted rule prints ¬(1 ⊕ 0 ⊕ 1) = 1. The parentheses follow the same test as in
        // RuleFormula, so the symbols and the digits look alike.
        value ^= int(rule.inverted);
        // A single symbol copied as it is needs no second equals sign: "b1 = a1 = 1".
        const bool copy = rule.terms.size() == 1 && !rule.inverted;
        html += "<li>" + Sym(rule.symbol) + " = " + RuleFormula(rule) +
                (copy ? "" : " = " + values) + " = " + std::to_string(value) +
                (r + 1 < rules.size() ? ";" : ".") + "</li>\n";
    }
    html += "</ul>\n<p>Кодовое слово " + Word(word, n) + ":</p>\n" + SymbolTable(code, word);
    return html;
}

std::string Matrices(int code) {
    const std::optional<TMatrices> m = LinearMatrices(code);
    // Without matrices there is nothing to show, and the check has to come before m is
    // dereferenced below.
    if (!m) throw THelpError("code " + std::to_string(code) + " is not linear");
    const std::vector<std::string> names = SymbolNames(code);
    // The row count of G is taken as k, and the rows are labelled a1, a2 and so on in the order in
    // which generatorRows holds them.
    const int n = int(names.size()), k = int(m->generatorRows.size());
    std::vector<std::string> columns;
    for (const std::string& name : names) columns.push_back(Sym(name));

    std::vector<std::string> infoLabels;
    std::vector<std::vector<int>> g;
    for (int i = 0; i < k; ++i) {
        infoLabels.push_back(Sym("a" + std::to_string(i + 1)));
        g.emplace_back();
        for (int j = 0; j < n; ++j)
            g.back().push_back((m->generatorRows[std::size_t(i)] >> (n - 1 - j)) & 1);
    }
    std::vector<std::string> syndromeLabels;
    std::vector<std::vector<int>> h;
    std::string equations = "<ul>\n";
    // H is stored by columns, one byte per symbol, but printed by rows, so each row collects one
    // bit from every column. A column byte 101 puts a 1 in the rows S3 and S1 and a 0 in S2.
    for (int b : SyndromeBitsShown(code)) {
        const std::string label = "<i>S</i><sub>" + std::to_string(b + 1) + "</sub>";
        syndromeLabels.push_back(label);
        h.emplace_back();
        std::string sum;
        // One pass fills the row of H and the matching equation together, so the symbols in the
        // sum are exactly those with a 1 in that row. They are written with primes because the
        // equation applies to the received word.
        for (int j = 0; j < n; ++j) {
            const int bit = (m->checkColumns[std::size_t(j)] >> b) & 1;
            h.back().push_back(bit);
            if (bit) sum += (sum.empty() ? "" : " &#8853; ") + Sym(names[std::size_t(j)], true);
        }
        equations += "<li>" + label + " = " + sum + "</li>\n";
    }
    equations += "</ul>\n";
    return "<p>Порождающая матрица <i>G</i>: строка — кодовое слово, в котором равен 1 только "
           "один информационный символ. Кодовое слово — сумма по модулю 2 тех строк, чьи "
           "информационные символы равны 1.</p>\n" +
           MatrixTable("Порождающая матрица G кода " + std::to_string(code), "Строка", infoLabels,
                       columns, g) +
           "<p>Проверочная матрица <i>H</i>: столбец — синдром ошибки в одном этом символе, строки "
           "сверху вниз — символы синдрома в том порядке, в каком дисплей пишет их слева "
           "направо. Синдром искажённого слова <i>v</i> равен <i>H</i>·<i>v</i><sup>T</sup>: "
           "каждая "
           "строка <i>H</i> даёт одну проверку,</p>\n" +
           MatrixTable("Проверочная матрица H кода " + std::to_string(code), "Проверка",
                       syndromeLabels, columns, h) +
           equations +
           "<p>Для каждой строки <i>G</i> все проверки дают 0: <i>H</i>·<i>G</i><sup>T</sup> = "
           "0.</p>\n";
}

// What each code is sure to detect and to correct by its distance, and the Hamming bound.
std::string Capabilities() {
    std::string html =
        TableStart("Сколько ошибок коды стенда могут наверняка обнаружить или исправить") + "<tr>" +
        ColumnHeader("Код") + ColumnHeader("<i>n</i>") + ColumnHeader("<i>r</i>") +
        ColumnHeader("<i>d</i>") +
        ColumnHeader("Может обнаруживать все ошибки кратности до <i>d</i> − 1") +
        ColumnHeader(
            "<i>или</i> исправлять все ошибки кратности до "
            "&#8970;(<i>d</i> − 1)/2&#8971;") +
        ColumnHeader(
            "Граница Хэмминга при <i>t</i> = 1: 2<sup><i>r</i></sup> &#8805; 1 + <i>n</i> "
            "(у неразделимого кода <i>N</i>·(1 + <i>n</i>) &#8804; "
            "2<sup><i>n</i></sup>)?") +
        "</tr>\n";
    // The loop counts through the code numbers, so the enumeration must stay contiguous between
    // its two ends.
    for (int code = ctParity; code <= ctHammingSystematic; ++code) {
        const TCodeParams p = CodeParams(code);
        // Integer division rounds down as the floor sign in the header does: d = 2 gives 0, shown
        // as a code that does not correct, and d = 3 gives 1.
        const int correct = (p.d - 1) / 2;
        std::string bound;
        if (p.k != 0) {
            // The syndrome must have a value for each of the n single errors and one more for no
            // error. With r = 3 and n = 7 this is 8 ≥ 8, which just fits.
            bound = std::to_string(1 << p.r) + (1 << p.r >= p.n + 1 ? " &#8805; " : " &lt; ") +
                    std::to_string(1 + p.n) + (1 << p.r >= p.n + 1 ? ": да" : ": нет");
        } else {
            // Without check symbols: N words, each with its n single errors, must fit in 2^n.
            const bool fits = p.N * (1 + p.n) <= p.N0;
            // For 10 words of length 5 this prints 10·6 = 60 against 32: each word would need
            // itself and its five neighbours, and so many do not fit among all the words of that
            // length.
            bound = std::to_string(p.N) + "·" + std::to_string(1 + p.n) + " = " +
                    std::to_string(p.N * (1 + p.n)) + (fits ? " &#8804; " : " &gt; ") +
                    std::to_string(p.N0) + (fits ? ": да" : ": нет, одиночные не исправить");
        }
        html += "<tr>" + CodeHeader(code) + Cell(std::to_string(p.n)) +
                Cell(p.k != 0 ? std::to_string(p.r) : "—") + Cell(std::to_string(p.d)) +
                Cell(std::to_string(p.d - 1)) +
                Cell(correct == 0 ? "не исправляет" : std::to_string(correct)) + Cell(bound) +
                "</tr>\n";
    }
    return html + "</table>\n";
}

std::string KeyChanges(int code) {
    const std::vector<TSymbolRule> rules = CheckSymbolRules(code);  // throws where not affine
    // The rule list is fetched for this test and for the check it makes on the code; the table
    // itself is worked out from Encode.
    if (rules.empty())
        throw THelpError("code " + std::to_string(code) + " has no information word");
    const std::vector<std::string> names = SymbolNames(code);
    const int k = InfoLength(code), n = CodeLength(code);
    std::string html = TableStart("Что меняет в кодовом слове каждая клавиша первичного кода") +
                       "<tr>" + ColumnHeader("Клавиша") + ColumnHeader("Меняются символы") +
                       ColumnHeader("Сколько ламп") + "</tr>\n";
    // The change is the code word for a single pressed key XORed with the code word for zero.
    // Subtracting the word for zero matters where a rule is inverted: its constant 1 appears in
    // both words and cancels, leaving only the symbols the key really flips.
    for (int i = 1; i <= k; ++i) {
        // CheckSymbolRules has made sure the change is the same on every information word.
        const auto flip = uint8_t(Encode(code, uint8_t(1u << (k - i))) ^ Encode(code, 0));
        std::string changed;
        for (int j = 0; j < n; ++j)
            if ((flip >> (n - 1 - j)) & 1)
                changed += (changed.empty() ? "" : ", ") + Sym(names[std::size_t(j)]);
        html += "<tr>" +
                RowHeader("<b>K21" + std::to_string(i) + "</b> (" + Sym("a" + std::to_string(i)) +
                          ")") +
                "<td>" + changed + "</td>" + Cell(std::to_string(CountOnes(flip))) + "</tr>\n";
    }
    return html + "</table>\n";
}

// Groups the pairs of code words by how many information symbols differ and collects the distances
// found in each group. The sets drop repeats and hold the distances in ascending order, which is
// the order of the finished sentence.
std::string InfoDistances(int code) {
    const std::vector<uint8_t> words = CodeWords(code);
    const int k = CodeParams(code).k;
    if (k == 0) throw THelpError("code " + std::to_string(code) + " has no information word");
    // There is one slot for each possible weight of the difference, from 0 to k. Slot 0 receives
    // only the distance 0 of each word to itself and is skipped when the text is built.
    std::vector<std::set<int>> distances(std::size_t(k + 1));
    // The index of a code word is its information word, so i ^ j tells which information symbols
    // differ. For i = 0001 and j = 0011 the XOR is 0010, and the distance between the two code
    // words goes into slot 1.
    for (unsigned i = 0; i < words.size(); ++i)
        for (unsigned j = 0; j < words.size(); ++j)
            distances[std::size_t(CountOnes(uint8_t(i ^ j)))].insert(
                CountOnes(uint8_t(words[i] ^ words[j])));
    std::string text;
    for (int w = 1; w <= k; ++w) {
        std::string values;
        for (int d : distances[std::size_t(w)])
            values += (values.empty() ? "" : " или ") + std::to_string(d);
        // The first clause carries the participle and the later ones omit it, so the pieces join
        // into a single sentence.
        text += (w == 1 ? "различающиеся в " + Plural(w, "символе", "символах", "символах")
                        : "; в " + Plural(w, "символе", "символах", "символах")) +
                " — расстояние " + values;
    }
    return "Первичные коды, " + text + ".";
}

// Finds the greatest distance in one pass and collects the pairs in another, since a pair cannot
// be judged before the maximum is known.
std::string FarthestPairs(int code) {
    const TCodeParams p = CodeParams(code);
    const std::vector<uint8_t> words = CodeWords(code);
    int farthest = 0;
    for (uint8_t a : words)
        for (uint8_t b : words) farthest = std::max(farthest, CountOnes(uint8_t(a ^ b)));
    std::vector<std::pair<uint8_t, uint8_t>> pairs;
    // Starting j after i lists each pair once and never pairs a word with itself.
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = i + 1; j < words.size(); ++j)
            if (CountOnes(uint8_t(words[i] ^ words[j])) == farthest)
                pairs.emplace_back(words[i], words[j]);
    std::string list;
    for (const auto& [a, b] : pairs)
        list += (list.empty() ? "" : ", ") + Word(a, p.n) + " и " + Word(b, p.n);
    // Words at distance n differ in every symbol, so each is the inverse of the other. Words of
    // length 5 with two ones each differ in at most 4 symbols, as 11000 and 00110 do, so for them
    // the remark is left out.
    const bool complementary = farthest == p.n;
    return "Наибольшее расстояние, " + std::to_string(farthest) + ", — у " +
           Plural(int(pairs.size()), "пары", "пар", "пар") + " кодовых слов" +
           (complementary ? " (в каждой паре одно слово — инверсия другого)" : "") + ": " + list +
           ".";
}

// ---- error analysis ------------------------------------------------------------------------

std::string SyndromeText(int code, uint8_t syndrome) {
    return "<tt>" + BitsToText(syndrome, unsigned(SyndromeLength(code))) + "</tt>";
}

std::string SingleErrors(int code) {
    const int n = CodeLength(code);
    const std::vector<std::string> names = WrittenSymbols(code);
    const std::vector<std::vector<uint8_t>> syndromes = SingleErrorSyndromes(code);
    std::string html = TableStart("Синдромы одиночных ошибок кода " + std::to_string(code)) +
                       "<tr>" + ColumnHeader("Искажён символ") + ColumnHeader("Позиция") +
                       ColumnHeader("Вектор ошибки") + ColumnHeader("Синдром") + "</tr>\n";
    // Position 1 is the leftmost symbol, so its error vector has the highest bit set: with n = 7,
    // position 3 gives 0010000. The lists of names and syndromes start at 0, hence the position −
    // 1.
    for (int position = 1; position <= n; ++position) {
        std::string shown;
        // A position may have several syndromes when the result depends on the word that was sent;
        // they are all shown, joined by "или".
        for (uint8_t syndrome : syndromes[std::size_t(position - 1)])
            shown += (shown.empty() ? "" : " или ") + SyndromeText(code, syndrome);
        html += "<tr>" + RowHeader(Sym(names[std::size_t(position - 1)])) +
                Cell(std::to_string(position)) + Cell(Word(uint8_t(1u << (n - position)), n)) +
                Cell(shown) + "</tr>\n";
    }
    return html + "</table>\n";
}

// Chooses the introduction and the heading of the count column by whether the counts run over
// error vectors alone or over pairs of a word and a vector. The numbers are printed as CountErrors
// gives them; the reader is told the divisor and PerWord does the division for other tables.
std::string ErrorTable(int code) {
    const bool hamming = IsHammingCode(code);
    const TErrorTable table = CountErrors(code);
    std::string html;
    if (table.overWords) {
        html +=
            "<p>Исход зависит от переданного слова: один и тот же вектор ошибки одно кодовое "
            "слово превращает в запрещённое, а другое — снова в кодовое. Поэтому подсчитаны "
            "все пары «кодовое слово, вектор ошибки», по " +
            std::to_string(table.words) + " на каждый вектор; разделив числа на " +
            std::to_string(table.words) +
            ", получим среднее на одно переданное слово, сравнимое с другими кодами.</p>\n";
    } else {
        html +=
            "<p>Исход зависит только от вектора ошибки, а не от переданного слова (это "
            "проверено для всех " +
            std::to_string(table.words) +
            " кодовых слов), поэтому в таблице считаются векторы ошибки.</p>\n";
    }
    html += TableStart("Ошибки каждой кратности у кода " + std::to_string(code)) + "<tr>" +
            ColumnHeader("Кратность ошибки") + ColumnHeader(table.overWords ? "Пар" : "Векторов") +
            ColumnHeader("Не обнаруживаются") + ColumnHeader("Обнаруживаются");
    // The two correction columns exist only for the Hamming codes, and the lambda that writes the
    // rows repeats this condition. Both must change together, or the cells no longer match the
    // header.
    if (hamming) html += ColumnHeader("Исправляются") + ColumnHeader("Исправляются неверно");
    html += "</tr>\n";
    // The sums are added to whatever a default-constructed TWeightCounts holds, so its counts must
    // start at zero. Its weight is not used, because the last row gets its label separately.
    TWeightCounts total;
    const auto cells = [&](const TWeightCounts& row, const std::string& label) {
        std::string line = "<tr>" + RowHeader(label);
        for (int value : {row.cases, row.undetected, row.detected})
            line += Cell(std::to_string(value));
        if (hamming)
            for (int value : {row.corrected, row.wronglyCorrected})
                line += Cell(std::to_string(value));
        return line + "</tr>\n";
    };
    for (const TWeightCounts& row : table.rows) {
        html += cells(row, std::to_string(row.weight));
        total.cases += row.cases;
        total.undetected += row.undetected;
        total.detected += row.detected;
        total.corrected += row.corrected;
        total.wronglyCorrected += row.wronglyCorrected;
    }
    html += cells(total, "Всего");
    return html + "</table>\n";
}

// Lists all values the syndrome can take, not just those in the table, so a student can look up
// whatever the display shows. An entry in the table names a symbol to invert, zero means accept
// the word, and any other value means an error detected but not corrected.
std::string DecodingTableHtml(int code) {
    const std::optional<std::map<uint8_t, uint8_t>> table = DecodingTable(code);
    if (!table) throw THelpError("code " + std::to_string(code) + " has no decoding table");
    const int n = CodeLength(code);
    const std::vector<std::string> names = SymbolNames(code);
    std::string html = TableStart("Таблица декодирования кода " + std::to_string(code)) + "<tr>" +
                       ColumnHeader("Синдром") + ColumnHeader("Вектор ошибки") +
                       ColumnHeader("Искажённый символ") + ColumnHeader("Что делать") + "</tr>\n";
    for (unsigned s = 0; s < (1u << SyndromeLength(code)); ++s) {
        const auto syndrome = uint8_t(s);
        html += "<tr>" + RowHeader(SyndromeText(code, syndrome));
        if (const auto it = table->find(syndrome); it != table->end()) {
            // The logarithm gives the number of the set bit, counted from the right. For n = 7 and
            // the vector 0000100 it is 2, so the position is 7 − 2 = 5. This requires every vector
            // in the table to have exactly one 1.
            const int position = n - int(std::log2(double(it->second)));
            html += Cell(Word(it->second, n)) + Cell(Sym(names[std::size_t(position - 1)])) +
                    "<td>инвертировать символ " + std::to_string(position) + "</td>";
        } else if (syndrome == 0) {
            html += Cell("—") + Cell("—") +
                    "<td>принять слово: ошибки нет (или она не обнаруживается)</td>";
        } else {
            html += Cell("—") + Cell("—") +
                    "<td>одиночной ошибки с таким синдромом нет: ошибка кратности 2 или больше "
                    "обнаружена, но не исправляется</td>";
        }
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

std::string LocatedTable(int code) {
    if (!IsHammingCode(code)) throw THelpError("only the Hamming codes mark a symbol");
    const std::vector<std::string> names = SymbolNames(code);
    std::string html =
        TableStart("Символ, на который указывает синдром, у кода " + std::to_string(code)) +
        "<tr>" + ColumnHeader("Синдром") +
        ColumnHeader("Вектор символа, на который указывает синдром") + ColumnHeader("Позиция") +
        ColumnHeader("Символ") + "</tr>\n";
    for (const auto& [syndrome, located] : LocatedSymbols(code)) {
        // The text is printed as it is and also parsed as a number, so it must begin with digits,
        // otherwise std::stoi throws. A position of 0 means that no symbol is pointed at and must
        // be tested before position − 1 is used as an index.
        const std::string position = ErrorPositionText(located);
        const int p = std::stoi(position);
        html += "<tr>" + RowHeader(SyndromeText(code, syndrome)) + Cell(Word(located, 7)) +
                Cell(position) +
                Cell(p == 0 ? std::string("нет") : Sym(names[std::size_t(p - 1)])) + "</tr>\n";
    }
    return html + "</table>\n";
}

// The four verdicts of a Hamming code, each on an error vector the bench really gives it for.
std::string Verdicts(int code) {
    if (!IsHammingCode(code)) throw THelpError("only the Hamming codes have verdicts");
    // Tries the vectors of 7 symbols in ascending order and returns the first that fits, so the
    // table is the same on each run. The vector itself is passed to Syndrome, which corresponds to
    // an error on the all-zero word.
    const auto firstError = [code](auto&& wanted) -> int {
        for (unsigned e = 0; e < 128; ++e)
            if (wanted(uint8_t(e), Syndrome(code, uint8_t(e)))) return int(e);
        throw THelpError("no error vector fits");
    };
    // The order of the rows is no error, a single error, a multiple error with zero syndrome and a
    // multiple error with a nonzero one. The first two searches end at 0000000 and 0000001.
    const int cases[] = {
        firstError([](uint8_t e, uint8_t) { return e == 0; }),
        firstError([](uint8_t e, uint8_t) { return CountOnes(e) == 1; }),
        firstError([](uint8_t e, uint8_t s) { return CountOnes(e) > 1 && s == 0; }),
        firstError([](uint8_t e, uint8_t s) { return CountOnes(e) > 1 && s != 0; }),
    };
    std::string html = TableStart("Четыре вывода стенда у кода " + std::to_string(code)) + "<tr>" +
                       ColumnHeader("Вектор ошибки") + ColumnHeader("<i>V</i>") +
                       ColumnHeader("Синдром") + ColumnHeader("Иск. симв.") +
                       ColumnHeader("Коммент.") + ColumnHeader("Вывод стенда") + "</tr>\n";
    for (int error : cases) {
        // Each case gets a panel of its own, so keys pressed for one error vector cannot carry
        // over into the next.
        TPanelModel panel;
        TurnBenchTo(panel, code, mdErrorSyndrome);
        // Key K221 belongs to the leftmost symbol and K227 to the rightmost, so the vector 0000011
        // is entered with K226 and K227.
        for (int p = 1; p <= 7; ++p)
            if ((error >> (7 - p)) & 1) ClickKey(panel, "K22" + std::to_string(p));
        const std::vector<std::string> lines = DisplayLines(panel.display);
        if (lines.size() < 10) throw THelpError("unexpected display of a Hamming code");
        const auto value = [](const std::string& line) {
            return line.substr(line.find(" : ") + 3);
        };
        html += "<tr>" + RowHeader(Word(uint8_t(error), 7)) +
                Cell(std::to_string(CountOnes(uint8_t(error)))) +
                Cell("<tt>" + Esc(value(lines[4])) + "</tt>") +
                Cell("<tt>" + Esc(value(lines[7])) + "</tt>") +
                Cell("<tt>" + Esc(value(lines[8])) + "</tt>") + "<td>" + Esc(lines[9]) +
                "</td></tr>\n";
    }
    return html + "</table>\n";
}

std::string MiscorrectionTable(int code) {
    std::string html =
        TableStart("Куда указывает синдром при неверном исправлении, код " + std::to_string(code)) +
        "<tr>" + ColumnHeader("Кратность ошибки") + ColumnHeader("Исправляются неверно") +
        ColumnHeader("Синдром указывает на искажённый символ") +
        ColumnHeader("Синдром указывает на неискажённый символ") + "</tr>\n";
    // The total is the sum of the two cases and is not fetched from CountErrors, so the three
    // numbers of a row add up by construction.
    for (const TMiscorrection& row : Miscorrections(code))
        html += "<tr>" + RowHeader(std::to_string(row.weight)) +
                Cell(std::to_string(row.atCorrupted + row.atIntact)) +
                Cell(std::to_string(row.atCorrupted)) + Cell(std::to_string(row.atIntact)) +
                "</tr>\n";
    return html + "</table>\n";
}

// Where a Hamming code's syndrome points for each weight of a detected error above 1, as a
// clause: "при ошибке кратности 2 синдром указывает на неискажённый символ, при ошибке
// кратности 4 — на искажённый символ". Counted for every Hamming code: one clause serves both.
std::string LampWeights() {
    std::string clause;
    for (int code = ctParity; code <= ctHammingSystematic; ++code) {
        if (!IsHammingCode(code)) continue;
        std::map<std::string, std::vector<int>> weights;  // what the lamp shows -> weights
        // The map sorts its keys by text, so the order in which the phrases first occur is kept
        // apart. With the weights in ascending order, the clause then begins with the smallest
        // one.
        std::vector<std::string> order;
        for (const TMiscorrection& row : Miscorrections(code)) {
            // A weight with no wrong corrections says nothing about where the syndrome points.
            // Without the skip it would pass the atIntact == 0 test below and be reported as
            // pointing at a corrupted symbol.
            if (row.atCorrupted + row.atIntact == 0) continue;
            const std::string at = row.atIntact == 0      ? "на искажённый символ"
                                   : row.atCorrupted == 0 ? "на неискажённый символ"
                                                          : "на искажённый или неискажённый символ";
            // The lookup creates an empty list for a new phrase, so an empty list marks its first
            // use. The test has to come before the push_back.
            if (weights[at].empty()) order.push_back(at);
            weights[at].push_back(row.weight);
        }
        std::string text;
        for (const std::string& at : order) {
            const std::vector<int>& list = weights[at];
            std::string numbers;
            // Joins the weights with commas and puts "и" before the last one: 3, 5 and 6 become
            // "3, 5 и 6", and a single weight stands alone.
            for (std::size_t i = 0; i < list.size(); ++i)
                numbers += (i == 0                 ? ""
                            : i + 1 == list.size() ? " и "
                                                   : ", ") +
                           std::to_string(list[i]);
            // Only the first clause contains the verb; in those after it a dash takes its place.
            text += text.empty() ? "при ошибке кратности " + numbers + " синдром указывает " + at
                                 : ", при ошибке кратности " + numbers + "&nbsp;— " + at;
        }
        // An empty clause means that no Hamming code has been handled yet. After that each text
        // must equal the previous one, because the returned sentence does not say which code it is
        // about.
        if (!clause.empty() && clause != text)
            throw THelpError("the Hamming codes' lamps differ by weight");
        clause = text;
    }
    return clause;
}

// ---- probabilities ---------------------------------------------------------------------------

// A_i per sent word: a whole number, or a decimal where the count runs over the words.
std::string PerWord(const TErrorTable& table, int count) {
    // Counts over error vectors already refer to one sent word and are returned unchanged. Counts
    // over pairs are divided by the number of words: with 10 words, 30 becomes the whole number 3
    // and 12 becomes the decimal 1.2.
    if (!table.overWords || count % table.words == 0)
        return std::to_string(table.overWords ? count / table.words : count);
    return Decimal(double(count) / table.words, false);
}

std::string Spectrum() {
    std::string html =
        TableStart(
            "Числа необнаруживаемых (<i>A</i><sub><i>i</i></sub>) и неверно исправляемых "
            "(<i>B</i><sub><i>i</i></sub>) ошибок на одно переданное слово") +
        "<colgroup></colgroup><colgroup span=\"7\"></colgroup>\n<tr>"
        "<th scope=\"col\" rowspan=\"2\">Код и число</th>" +
        ColumnHeader("Кратность ошибки <i>i</i>", 7) + "</tr>\n<tr>";
    for (int i = 1; i <= 7; ++i) html += ColumnHeader(std::to_string(i));
    html += "</tr>\n";
    for (int code = ctParity; code <= ctHammingSystematic; ++code) {
        const TErrorTable table = CountErrors(code);
        // The member pointer selects which count the row shows, so one lambda serves both the A
        // and the B rows. Row i − 1 of the error table must hold weight i; weights beyond the
        // code's length get a dash to keep all seven columns filled.
        const auto row = [&](const std::string& label, int TWeightCounts::*count) {
            std::string line = "<tr>" + RowHeader(label);
            for (int i = 1; i <= 7; ++i)
                line += Cell(i <= table.n ? PerWord(table, table.rows[std::size_t(i - 1)].*count)
                                          : std::string("—"));
            return line + "</tr>\n";
        };
        const std::string name = "<a href=\"code" + std::to_string(code) + ".html\">" +
                                 std::to_string(code) + ". " + Esc(CodeTypeName(code)) + "</a>";
        html += row(name + ", <i>A</i><sub><i>i</i></sub>", &TWeightCounts::undetected);
        // The B row is added only for Hamming codes, as the bench corrects nothing for the others.
        if (IsHammingCode(code))
            html += row(name + ", <i>B</i><sub><i>i</i></sub>", &TWeightCounts::wronglyCorrected);
    }
    return html + "</table>\n";
}

std::string ProbabilityTable() {
    std::string html =
        TableStart(
            "Вероятности необнаруженной ошибки, неверного исправления и ошибки "
            "декодирования при трёх значениях <i>p</i>") +
        "<colgroup></colgroup><colgroup span=\"3\"></colgroup><colgroup span=\"3\"></colgroup>"
        "<colgroup span=\"3\"></colgroup>\n<tr><th scope=\"col\" rowspan=\"2\">Код</th>" +
        ColumnHeader("Ошибка не обнаруживается, <i>P</i><sub>н.о.</sub>", 3) +
        ColumnHeader("Ошибка исправляется неверно, <i>P</i><sub>н.и.</sub>", 3) +
        ColumnHeader(
            "Ошибка декодирования, <i>P</i><sub>о.д.</sub> = <i>P</i><sub>н.о.</sub> + "
            "<i>P</i><sub>н.и.</sub>",
            3) +
        "</tr>\n<tr>";
    // The three values of p are repeated under each of the three group headings, and the cells
    // below follow the same order: undetected, wrongly corrected, then the sum of both.
    for (int group = 0; group < 3; ++group)
        for (double p : kChannelErrors) html += ColumnHeader("<i>p</i> = " + PowerOfTen(p));
    html += "</tr>\n";
    for (int code = ctParity; code <= ctHammingSystematic; ++code) {
        const TErrorTable table = CountErrors(code);
        html += "<tr>" + CodeHeader(code);
        for (double p : kChannelErrors)
            html += Cell(Scientific(table.Probability(&TWeightCounts::undetected, p)));
        // Only the Hamming codes are corrected on the bench; the others only detect.
        for (const bool sum : {false, true})
            for (double p : kChannelErrors) {
                // Both probabilities are computed in each pass, and the flag decides whether the
                // cell shows the wrong corrections alone or together with the undetected errors.
                // The two events exclude each other, so their probabilities may be added.
                const double wrong = table.Probability(&TWeightCounts::wronglyCorrected, p);
                const double undetected = table.Probability(&TWeightCounts::undetected, p);
                html += Cell(IsHammingCode(code) ? Scientific(sum ? wrong + undetected : wrong)
                                                 : std::string("—"));
            }
        html += "</tr>\n";
    }
    // Without a code a word of k symbols arrives wrong whenever any symbol is distorted.
    std::set<int> lengths;
    // The set removes repeated lengths and sorts them, so codes with the same k share one row for
    // comparison. A code with k = 0 has no such length and is left out.
    for (int code = ctParity; code <= ctHammingSystematic; ++code)
        if (const int k = CodeParams(code).k; k != 0) lengths.insert(k);
    for (int k : lengths) {
        html +=
            "<tr>" + RowHeader("Без кода: искажён хотя бы один из <i>k</i> = " + std::to_string(k) +
                               " символов");
        // All k symbols arrive intact with probability (1 − p) to the power k, and the rest is the
        // chance of an error. For k = 4 and p = 0.1 it is 1 − 0.6561 = 0.3439.
        for (double p : kChannelErrors) html += Cell(Scientific(1 - std::pow(1 - p, k)));
        // Without a code nothing is corrected, so one dash spans the six cells of the last two
        // groups.
        html += "<td colspan=\"6\">—</td></tr>\n";
    }
    return html + "</table>\n";
}

}  // namespace manual
