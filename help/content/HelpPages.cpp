/*
 * Turns page templates into finished help pages. ExpandDirectives finds the gen marks in a page
 * and replaces each with what Directive builds, either from the code model or from a panel model
 * driven by key clicks like the bench. Directives that need an image also add a description of it
 * to the caller's picture list, which may be null. Separate functions recode text to Windows-1251,
 * check links between pages and files, and fill in the project's file list. Bad input throws
 * THelpError, and a failure inside a directive is reported together with the directive's text.
 */
#include "HelpPages.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <regex>
#include <set>
#include <sstream>

#include "unElements.h"
#include "unKernel.h"
#include "unLayout.h"
#include "unPictureData.h"

namespace {

using TArgs = std::vector<std::string>;

// Opens a table only; a function that starts with it must append the closing tag itself.
constexpr const char* kTable = "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n";

// Goes through the input once, so an ampersand produced by one replacement is not escaped again in
// the same call. Text that already holds markup must not pass through here, or its tags would show
// as text. Cyrillic letters stay unchanged, since the bytes of a multibyte UTF-8 character never
// equal an ASCII one.
std::string Esc(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Reads args[i], counted from 0, as a whole number from low to high inclusive. stoi stops at the
// first foreign character, so used is compared with the argument's length: 3x reads as 3 but uses
// one character of two and is refused.
int IntArg(const TArgs& args, std::size_t i, int low, int high) {
    if (i >= args.size()) throw THelpError("missing argument " + std::to_string(i + 1));
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(args[i], &used);
    } catch (const std::exception&) {
        // Letters and numbers too large for int end up here. With nothing counted as read, the
        // length test below rejects the argument.
        used = 0;
    }
    if (used != args[i].size() || value < low || value > high)
        throw THelpError("argument '" + args[i] + "' is not a number from " + std::to_string(low) +
                         " to " + std::to_string(high));
    return value;
}

// Accepts exactly width characters 0 and 1, the leftmost becoming the highest bit: 110 grows as 1,
// 3, 6. The result is one byte, so width must not exceed 8.
uint8_t BitsArg(const TArgs& args, std::size_t i, std::size_t width) {
    if (i >= args.size()) throw THelpError("missing word argument");
    const std::string& bits = args[i];
    if (bits.size() != width || bits.find_first_not_of("01") != std::string::npos)
        throw THelpError("'" + bits + "' is not a word of " + std::to_string(width) + " symbols");
    unsigned value = 0;
    for (char c : bits) value = value << 1 | (c == '1');
    return uint8_t(value);
}

int CodeArg(const TArgs& args, std::size_t i) { return IntArg(args, i, 1, 7); }
int ModeArg(const TArgs& args, std::size_t i) { return IntArg(args, i, 1, 3); }

// Looks only for surplus arguments and names the first one; a missing argument is caught where it
// is read.
void NoMoreArgs(const TArgs& args, std::size_t count) {
    if (args.size() > count) throw THelpError("unexpected argument '" + args[count] + "'");
}

// Russian decimal notation: "0,75", "= 0,75" or "≈ 0,333" depending on whether it is exact.
std::string Decimal(double value, bool withSign) {
    // Three decimals are kept, and the sign tells whether that lost anything: 0.75 comes back
    // unchanged and gets the equals sign, while 4/7 becomes 0.571 and gets the approximate one.
    // The small tolerance in the comparison absorbs binary rounding.
    const double rounded = std::round(value * 1000.0) / 1000.0;
    char buffer[32];
    // The three fixed decimals put a point before the zeros that are trimmed next, so 10.000 stops
    // at the point and ends as 10, not as 1.
    std::snprintf(buffer, sizeof buffer, "%.3f", rounded);
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    for (char& c : text)
        if (c == '.') c = ',';
    if (!withSign) return text;
    return (std::fabs(rounded - value) < 1e-12 ? "= " : "≈ ") + text;
}

// "3/4 = 0,75", "3/6 = 1/2 = 0,5", "3/3 = 1", "4/7 ≈ 0,571".
std::string Fraction(int numerator, int denominator) {
    // Reducing decides which steps are shown. 3/6 has the divisor 3 and becomes 1/2, so the
    // reduced form is inserted before the decimal; 3/3 reduces to a denominator of 1 and ends with
    // the whole number. The denominator must not be 0.
    const int g = std::gcd(numerator, denominator);
    const int a = numerator / g, b = denominator / g;
    std::string text = std::to_string(numerator) + "/" + std::to_string(denominator);
    if (b == 1) return text + " = " + std::to_string(a);
    if (g != 1) text += " = " + std::to_string(a) + "/" + std::to_string(b);
    return text + " " + Decimal(double(a) / b, true);
}

// Two significant digits with a power of ten: "5,9·10<sup>−4</sup>"; "0" for zero.
std::string Scientific(double value) {
    if (value <= 0) return "0";
    // The floor of the logarithm is the exponent, so 0.00059 has exponent -4 and mantissa 5.9.
    // Zero has no logarithm, which is why it was returned earlier.
    int exponent = int(std::floor(std::log10(value)));
    double mantissa = std::round(value / std::pow(10.0, exponent) * 10.0) / 10.0;
    // Rounding can lift the mantissa to 10: 0.0999 starts as 9.99 with exponent -2, rounds to 10
    // and is carried over to 1 with exponent -1.
    if (mantissa >= 10.0) mantissa /= 10.0, ++exponent;
    std::string text = Decimal(mantissa, false);
    if (exponent == 0) return text;
    return text + "·10<sup>" + (exponent < 0 ? "−" : "") + std::to_string(std::abs(exponent)) +
           "</sup>";
}

// "1 единица", "3 единицы", "5 единиц".
std::string Ones(int count) {
    // The ending follows the last digit except in the teens: 1 and 21 share one form, 2 to 4 and
    // 22 to 24 another, while 11 to 14 go with 5.
    const int last = count % 10, lastTwo = count % 100;
    const char* word = last == 1 && lastTwo != 11 ? " единица"
                       : last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? " единицы"
                                                                                  : " единиц";
    return std::to_string(count) + word;
}

std::string Word(uint8_t value, int width) {
    return "<tt>" + BitsToText(value, unsigned(width)) + "</tt>";
}

std::string Cell(const std::string& html) { return "<td align=\"center\">" + html + "</td>"; }

std::string WordCells(uint8_t value, int width) {
    std::string cells;
    for (char c : BitsToText(value, unsigned(width)))
        cells += Cell(std::string("<tt>") + c + "</tt>");
    return cells;
}

// "a1" as a1 with its index lowered; with `received`, the primed a′1 of a received word.
std::string Sym(const std::string& name, bool received = false) {
    // The first byte is the letter and the rest is the index, so a name must begin with a one-byte
    // letter. The prime goes between the two.
    return "<i>" + name.substr(0, 1) + "</i>" + (received ? "&#8242;" : "") + "<sub>" +
           name.substr(1) + "</sub>";
}

// Finds a symbol by name and reads its bit from the word. Names are listed from left to right, so
// the first one is the highest bit: with n = 6, index 0 is shifted by 5 and index 5 by 0.
int SymbolValue(int code, uint8_t word, const std::string& name) {
    const std::vector<std::string> names = SymbolNames(code);
    const int n = int(names.size());
    for (int i = 0; i < n; ++i)
        if (names[std::size_t(i)] == name) return (word >> (n - 1 - i)) & 1;
    throw THelpError("code " + std::to_string(code) + " has no symbol " + name);
}

// ---- parameters --------------------------------------------------------------------------

std::string ParamValue(int code, const std::string& name) {
    // k = 0 marks a code without separate information symbols. Its k and r become dashes, and q
    // and u come from logarithms of the word counts instead of from k and n: with N = 10 and N0 =
    // 32, q is 3.322 / 5, about 0.664, and u is 1.678 / 3.322, about 0.505.
    const TCodeParams p = CodeParams(code);
    const bool separable = p.k != 0;
    if (name == "k") return separable ? std::to_string(p.k) : "—";
    if (name == "r") return separable ? std::to_string(p.r) : "—";
    if (name == "n") return std::to_string(p.n);
    if (name == "N") return std::to_string(p.N);
    if (name == "N0") return std::to_string(p.N0);
    if (name == "d") return std::to_string(p.d);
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

std::string ParamsTable(int code) {
    const TCodeParams p = CodeParams(code);
    const bool separable = p.k != 0;
    // The name serves twice, as the printed letter and as the key passed to ParamValue, so a new
    // row needs a name that ParamValue knows.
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
        {"u", separable ? "избыточность, u = (n − k) / k"
                        : "избыточность, u = (log<sub>2</sub> N<sub>0</sub> − log<sub>2</sub> N) / "
                          "log<sub>2</sub> N"},
        {"d", "кодовое расстояние, d = min d<sub>ij</sub>"},
    };
    std::string html =
        std::string(kTable) + "<tr><th>Параметр</th><th>Смысл</th><th>Значение</th></tr>\n";
    for (const TRow& row : rows) {
        // The name becomes a string before the comparison, because comparing two char pointers
        // would compare addresses. N0 is the one name here with an index to lower.
        const std::string name = std::string(row.name) == "N0" ? "N<sub>0</sub>" : row.name;
        html += "<tr><td align=\"center\"><i>" + name + "</i></td><td>" + row.formula +
                "</td><td>" + ParamValue(code, row.name) + "</td></tr>\n";
    }
    html += "</table>\n";
    return html;
}

std::string ParamsSummary() {
    std::string html = std::string(kTable) +
                       "<tr><th>S41</th><th>Код</th>"
                       "<th><i>k</i></th><th><i>r</i></th><th><i>n</i></th><th><i>N</i></th>"
                       "<th><i>N</i><sub>0</sub></th><th><i>q</i></th><th><i>u</i></th>"
                       "<th><i>d</i></th></tr>\n";
    for (int code = ctParity; code <= ctHammingSystematic; ++code) {
        html += "<tr><td align=\"center\">" + std::to_string(code) + "</td><td><a href=\"code" +
                std::to_string(code) + ".html\">" + Esc(CodeTypeName(code)) + "</a></td>";
        for (const char* name : {"k", "r", "n", "N", "N0", "q", "u", "d"}) {
            std::string value = ParamValue(code, name);
            // The summary keeps only the final number of q and u.
            if (const std::size_t sign = value.rfind("= "); sign != std::string::npos)
                value = value.substr(sign + 2);
            if (const std::size_t sign = value.rfind("≈ "); sign != std::string::npos)
                value = "≈ " + value.substr(sign + std::string("≈ ").size());
            html += Cell(value);
        }
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

// The sentence holds only if dFirst and dSecond are code words exactly d apart: their sum is
// computed here, but the number of ones printed after it is taken from d.
std::string DistanceNote(int code) {
    const TCodeParams p = CodeParams(code);
    return "Наименьшее расстояние <i>d</i> = " + std::to_string(p.d) + " имеют, например, слова " +
           Word(p.dFirst, p.n) + " и " + Word(p.dSecond, p.n) + ": их сумма по модулю 2 " +
           Word(uint8_t(p.dFirst ^ p.dSecond), p.n) + " содержит " + Ones(p.d) + ".";
}

// ---- rules, matrices and the encoding example ----------------------------------------------

std::string RuleFormula(const TSymbolRule& rule, bool withPrimes = false) {
    // Joins the terms with the modulo 2 sign. An inverted rule gets a negation sign in front, with
    // brackets around two or more terms so that it covers the whole sum.
    std::string sum;
    for (std::size_t t = 0; t < rule.terms.size(); ++t)
        sum += (t == 0 ? "" : " &#8853; ") + Sym(rule.terms[t], withPrimes);
    if (!rule.inverted) return sum;
    return rule.terms.size() == 1 ? "&#172;" + sum : "&#172;(" + sum + ")";
}

std::string CheckRules(int code) {
    const std::vector<TSymbolRule> rules = CheckSymbolRules(code);
    // A code whose word is entered whole has no such rules, so asking for them is treated as a
    // mistake in the page, not as an empty list.
    if (rules.empty()) throw THelpError("code " + std::to_string(code) + " has no check symbols");
    std::string html = "<ul>\n";
    for (std::size_t i = 0; i < rules.size(); ++i)
        html += "<li>" + Sym(rules[i].symbol) + " = " + RuleFormula(rules[i]) +
                (i + 1 < rules.size() ? ";" : ".") + "</li>\n";
    return html + "</ul>\n";
}

std::string SymbolTable(int code, uint8_t word) {
    const std::vector<std::string> names = SymbolNames(code);
    std::string html = std::string(kTable) + "<tr><th>Символ</th>";
    for (const std::string& name : names) html += "<th>" + Sym(name) + "</th>";
    html += "</tr><tr><th>Значение</th>" + WordCells(word, int(names.size())) + "</tr></table>\n";
    return html;
}

// args still holds the code at index 0, so the word is read from index 1. For a code without check
// rules the given word is only verified and shown; for the others it is encoded and each check
// symbol is worked out term by term.
std::string EncodeExample(int code, const TArgs& args) {
    NoMoreArgs(args, 2);
    const int n = CodeLength(code);
    const std::vector<TSymbolRule> rules = CheckSymbolRules(code);
    if (rules.empty()) {
        // The word is entered whole, and the bench takes no word that fails the check.
        const uint8_t word = BitsArg(args, 1, std::size_t(n));
        if (Syndrome(code, word) != 0)
            throw THelpError(BitsToText(word, unsigned(n)) + " cannot be entered on the bench");
        return "<p>Кодовое слово " + Word(word, n) + " набирается клавишами целиком; в нём " +
               Ones(CountOnes(word)) + ".</p>\n" + SymbolTable(code, word);
    }
    const int k = InfoLength(code);
    const uint8_t info = BitsArg(args, 1, std::size_t(k));
    // The list of code words is indexed by the information word, so 110 picks entry 6.
    const uint8_t word = CodeWords(code).at(info);

    std::string html = "<p>Первичный код ";
    for (int i = 1; i <= k; ++i) html += Sym("a" + std::to_string(i));
    html += " = " + Word(info, k) + ", то есть ";
    // The first symbol is the highest of the k bits: for 110 the shifts 2, 1 and 0 give 1, 1 and
    // 0.
    for (int i = 1; i <= k; ++i)
        html += Sym("a" + std::to_string(i)) + " = " + std::to_string((info >> (k - i)) & 1) +
                (i < k ? ", " : ".");
    html += " Проверочные символы:</p>\n<ul>\n";
    for (std::size_t r = 0; r < rules.size(); ++r) {
        const TSymbolRule& rule = rules[r];
        std::string values;
        int value = 0;
        for (std::size_t t = 0; t < rule.terms.size(); ++t) {
            // Terms are looked up in the finished code word, so a rule may refer to any named
            // symbol of the code. value gathers their modulo 2 sum while the same bits are joined
            // into the printed text.
            const int bit = SymbolValue(code, word, rule.terms[t]);
            values += (t == 0 ? "" : " &#8853; ") + std::to_string(bit);
            value ^= bit;
        }
        if (rule.inverted)
            values = rule.terms.size() == 1 ? "&#172;" + values : "&#172;(" + values + ")";
        // The inversion is applied once, to the complete sum: terms 1 and 1 add to 0, and an
        // inverted rule then gives 1.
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

// Labels are inserted as ready HTML, so they must not be escaped again. Each row of cells needs a
// row label at the same index; the empty corner cell keeps the column labels above their columns.
std::string MatrixTable(const std::vector<std::string>& rowLabels,
                        const std::vector<std::string>& columnLabels,
                        const std::vector<std::vector<int>>& cells) {
    std::string html = std::string(kTable) + "<tr><th></th>";
    for (const std::string& label : columnLabels) html += "<th>" + label + "</th>";
    html += "</tr>\n";
    for (std::size_t r = 0; r < cells.size(); ++r) {
        html += "<tr><th>" + rowLabels[r] + "</th>";
        for (int value : cells[r]) html += Cell("<tt>" + std::to_string(value) + "</tt>");
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

// Syndrome symbols from the leftmost digit of the display down: S3 S2 S1, or S1 alone.
std::vector<int> SyndromeBitsShown(int code) {
    // Bits are numbered from 0 at the lowest, so a syndrome of three symbols gives 2, 1, 0. The
    // printed labels add 1 to these numbers.
    std::vector<int> bits;
    for (int b = SyndromeLength(code) - 1; b >= 0; --b) bits.push_back(b);
    return bits;
}

// G is stored by rows, each a code word, and H by columns, each a syndrome. They are therefore
// unpacked differently: a row of G by shifting through one word, a row of H by taking the same bit
// from each column. A code that is not linear has neither matrix and throws.
std::string Matrices(int code) {
    const std::optional<TMatrices> m = LinearMatrices(code);
    if (!m) throw THelpError("code " + std::to_string(code) + " is not linear");
    const std::vector<std::string> names = SymbolNames(code);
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
    for (int b : SyndromeBitsShown(code)) {
        const std::string label = "<i>S</i><sub>" + std::to_string(b + 1) + "</sub>";
        syndromeLabels.push_back(label);
        h.emplace_back();
        std::string sum;
        for (int j = 0; j < n; ++j) {
            // A column holding 101 puts 1 into the rows S3 and S1 and 0 into S2, so its symbol
            // enters the equations of S3 and S1 only. The symbols are primed because the checks
            // run on the received word.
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
           MatrixTable(infoLabels, columns, g) +
           "<p>Проверочная матрица <i>H</i>: столбец — синдром ошибки в одном этом символе, строки "
           "сверху вниз — символы синдрома в том порядке, в каком дисплей пишет их слева "
           "направо. Синдром принятого слова <i>v</i> равен <i>H</i>·<i>v</i><sup>T</sup>: каждая "
           "строка <i>H</i> даёт одну проверку,</p>\n" +
           MatrixTable(syndromeLabels, columns, h) + equations +
           "<p>Для каждой строки <i>G</i> все проверки дают 0: <i>H</i>·<i>G</i><sup>T</sup> = "
           "0.</p>\n";
}

// What each code is sure to detect and to correct by its distance, and the Hamming bound.
std::string Capabilities() {
    std::string html =
        std::string(kTable) +
        "<tr><th>Код</th><th><i>n</i></th><th><i>r</i></th><th><i>d</i></th>"
        "<th>Обнаруживает все ошибки кратности до <i>d</i> − 1</th>"
        "<th>Может исправлять все ошибки кратности до целой части (<i>d</i> − 1)/2</th>"
        "<th>2<sup><i>r</i></sup> &#8805; <i>n</i> + 1?</th></tr>\n";
    for (int code = ctParity; code <= ctHammingSystematic; ++code) {
        const TCodeParams p = CodeParams(code);
        // Integer division does the rounding down: d = 3 gives 1, while d = 2 gives 0 and is
        // printed as no correction.
        const int correct = (p.d - 1) / 2;
        std::string bound = "—";
        // The bound asks for enough syndromes to tell n single errors and the absence of an error
        // apart. With r = 3 and n = 7 it is 8 against 8 and holds; with r = 1 and n = 4 it is 2
        // against 5 and fails. A code without check symbols keeps the dash.
        if (p.k != 0)
            bound = std::to_string(1 << p.r) + (1 << p.r >= p.n + 1 ? " &#8805; " : " &lt; ") +
                    std::to_string(p.n + 1) + (1 << p.r >= p.n + 1 ? ": да" : ": нет");
        html += "<tr><td><a href=\"code" + std::to_string(code) + ".html\">" +
                std::to_string(code) + ". " + Esc(CodeTypeName(code)) + "</a></td>" +
                Cell(std::to_string(p.n)) + Cell(p.k != 0 ? std::to_string(p.r) : "—") +
                Cell(std::to_string(p.d)) + Cell(std::to_string(p.d - 1)) +
                Cell(correct == 0 ? "не исправляет" : std::to_string(correct)) + Cell(bound) +
                "</tr>\n";
    }
    return html + "</table>\n";
}

// ---- error analysis ------------------------------------------------------------------------

std::string SyndromeText(int code, uint8_t syndrome) {
    return "<tt>" + BitsToText(syndrome, unsigned(SyndromeLength(code))) + "</tt>";
}

std::string SingleErrors(int code) {
    const int n = CodeLength(code);
    const std::vector<std::string> names = SymbolNames(code);
    const std::vector<std::vector<uint8_t>> syndromes = SingleErrorSyndromes(code);
    std::string html = std::string(kTable) +
                       "<tr><th>Искажён символ</th><th>Позиция</th><th>Вектор ошибки</th>"
                       "<th>Синдром</th></tr>\n";
    for (int position = 1; position <= n; ++position) {
        std::string shown;
        // One position may have several syndromes, so the entry is a list and its items are joined
        // by "или". The vector beside it has a single one: position 1 of 7 is the bit shifted by
        // 6.
        for (uint8_t syndrome : syndromes[std::size_t(position - 1)])
            shown += (shown.empty() ? "" : " или ") + SyndromeText(code, syndrome);
        html += "<tr>" + Cell(Sym(names[std::size_t(position - 1)])) +
                Cell(std::to_string(position)) + Cell(Word(uint8_t(1u << (n - position)), n)) +
                Cell(shown) + "</tr>\n";
    }
    return html + "</table>\n";
}

std::string ErrorTable(int code) {
    const bool hamming = IsHammingCode(code);
    // overWords tells what was counted: pairs of code word and error, or error vectors alone. Both
    // the introduction and the heading of the second column must follow it, or the numbers would
    // be misread.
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
    html += std::string(kTable) + "<tr><th>Кратность ошибки</th><th>" +
            (table.overWords ? "Пар" : "Векторов") +
            "</th><th>Не обнаруживаются</th><th>Обнаруживаются</th>";
    if (hamming) html += "<th>Исправляются</th><th>Исправляются неверно</th>";
    html += "</tr>\n";
    TWeightCounts total;
    // Used for the rows by weight and for the total, so both keep the same columns. The two
    // correction columns appear only for a Hamming code, under the same condition as their headers
    // above.
    const auto cells = [&](const TWeightCounts& row, const std::string& label) {
        std::string line = "<tr>" + Cell(label);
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
    html += cells(total, "<b>Всего</b>");
    return html + "</table>\n";
}

std::string DecodingTableHtml(int code) {
    const std::optional<std::map<uint8_t, uint8_t>> table = DecodingTable(code);
    if (!table) throw THelpError("code " + std::to_string(code) + " has no decoding table");
    const int n = CodeLength(code);
    const std::vector<std::string> names = SymbolNames(code);
    std::string html = std::string(kTable) +
                       "<tr><th>Синдром</th><th>Вектор ошибки</th><th>Искажённый символ</th>"
                       "<th>Что делать</th></tr>\n";
    // Runs over every possible syndrome, not only those in the decoding table: three symbols give
    // 8 rows. A syndrome found in the table names a symbol, zero accepts the word, and the rest
    // show an error that cannot be placed.
    for (unsigned s = 0; s < (1u << SyndromeLength(code)); ++s) {
        const auto syndrome = uint8_t(s);
        html += "<tr>" + Cell(SyndromeText(code, syndrome));
        if (const auto it = table->find(syndrome); it != table->end()) {
            // A decoding vector holds a single one, so its logarithm is the bit number. With n =
            // 7, 0010000 is 16, the logarithm is 4 and the position is 7 - 4 = 3.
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
    std::string html = std::string(kTable) +
                       "<tr><th>Синдром</th><th>Вектор искажённого символа</th><th>Позиция</th>"
                       "<th>Символ</th></tr>\n";
    for (const auto& [syndrome, located] : LocatedSymbols(code)) {
        // The position is read back from the text made for the display. 0 means that no symbol is
        // marked, and it must be kept away from the index into names, which would otherwise go
        // below the first entry.
        const std::string position = ErrorPositionText(located);
        const int p = std::stoi(position);
        html += "<tr>" + Cell(SyndromeText(code, syndrome)) + Cell(Word(located, 7)) +
                Cell(position) +
                Cell(p == 0 ? std::string("нет") : Sym(names[std::size_t(p - 1)])) + "</tr>\n";
    }
    return html + "</table>\n";
}

// Splits at line feeds and drops a carriage return before them. Empty lines are kept, because
// Verdicts addresses the lines by number.
std::vector<std::string> DisplayLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The four verdicts of a Hamming code, each on an error vector the bench really gives it for.
std::string Verdicts(int code) {
    if (!IsHammingCode(code)) throw THelpError("only the Hamming codes have verdicts");
    // Tries the 128 vectors of seven symbols in rising order and returns the first that meets the
    // condition, which sees the vector and its syndrome.
    const auto firstError = [code](auto&& wanted) -> int {
        for (unsigned e = 0; e < 128; ++e)
            if (wanted(uint8_t(e), Syndrome(code, uint8_t(e)))) return int(e);
        throw THelpError("no error vector fits");
    };
    // In order: no error, one distorted symbol, several that cancel out in the syndrome, and
    // several that leave it non-zero.
    const int cases[] = {
        firstError([](uint8_t e, uint8_t) { return e == 0; }),
        firstError([](uint8_t e, uint8_t) { return CountOnes(e) == 1; }),
        firstError([](uint8_t e, uint8_t s) { return CountOnes(e) > 1 && s == 0; }),
        firstError([](uint8_t e, uint8_t s) { return CountOnes(e) > 1 && s != 0; }),
    };
    std::string html = std::string(kTable) +
                       "<tr><th>Вектор ошибки</th><th><i>V</i></th><th>Синдром</th>"
                       "<th>Иск. симв.</th><th>Коммент.</th><th>Вывод стенда</th></tr>\n";
    for (int error : cases) {
        // A new panel for each case keeps the error keys of the previous one from adding to this
        // vector.
        TPanelModel panel;
        TurnBenchTo(panel, code, mdErrorSyndrome);
        // K221 stands for the highest bit, so the vector 0000001 presses K227.
        for (int p = 1; p <= 7; ++p)
            if ((error >> (7 - p)) & 1) ClickKey(panel, "K22" + std::to_string(p));
        const std::vector<std::string> lines = DisplayLines(panel.display);
        // The values below are taken by fixed line number, so a display of any other length stops
        // the page before a wrong line can be quoted.
        if (lines.size() != 10) throw THelpError("unexpected display of a Hamming code");
        const auto value = [](const std::string& line) {
            return line.substr(line.find(" : ") + 3);
        };
        html += "<tr>" + Cell(Word(uint8_t(error), 7)) +
                Cell(std::to_string(CountOnes(uint8_t(error)))) +
                Cell("<tt>" + Esc(value(lines[4])) + "</tt>") +
                Cell("<tt>" + Esc(value(lines[7])) + "</tt>") +
                Cell("<tt>" + Esc(value(lines[8])) + "</tt>") + "<td>" + Esc(lines[9]) +
                "</td></tr>\n";
    }
    return html + "</table>\n";
}

// ---- probabilities ---------------------------------------------------------------------------

constexpr double kChannelErrors[] = {1e-1, 1e-2, 1e-3};

// Fits exact powers of ten below 1: 0.01 gives 2. Rounding to the nearest whole number matters
// because the computed logarithm may fall slightly short, and plain truncation would then lose
// one.
std::string PowerOfTen(double p) {
    return "10<sup>−" + std::to_string(int(std::lround(-std::log10(p)))) + "</sup>";
}

// A_i per sent word: a whole number, or a decimal where the count runs over the words.
std::string PerWord(const TErrorTable& table, int count) {
    // Counts over pairs are divided by the number of words: with 10 words, 30 becomes 3 and 15
    // becomes 1,5. Counts over vectors already belong to one sent word and are printed as they
    // are.
    if (!table.overWords || count % table.words == 0)
        return std::to_string(table.overWords ? count / table.words : count);
    return Decimal(double(count) / table.words, false);
}

std::string Spectrum() {
    std::string html = std::string(kTable) +
                       "<tr><th rowspan=\"2\">Код</th>"
                       "<th colspan=\"7\">Кратность ошибки <i>i</i></th></tr>\n<tr>";
    for (int i = 1; i <= 7; ++i) html += "<th>" + std::to_string(i) + "</th>";
    html += "</tr>\n";
    for (int code = ctParity; code <= ctHammingSystematic; ++code) {
        const TErrorTable table = CountErrors(code);
        // The member pointer chooses which count fills the row, so undetected and wrongly
        // corrected errors share this code. Weights above the code's length cannot occur and get a
        // dash; the test against n also keeps the index within the rows.
        const auto row = [&](const std::string& label, int TWeightCounts::*count) {
            std::string line = "<tr><td>" + label + "</td>";
            for (int i = 1; i <= 7; ++i)
                line += Cell(i <= table.n ? PerWord(table, table.rows[std::size_t(i - 1)].*count)
                                          : std::string("—"));
            return line + "</tr>\n";
        };
        const std::string name = "<a href=\"code" + std::to_string(code) + ".html\">" +
                                 std::to_string(code) + ". " + Esc(CodeTypeName(code)) + "</a>";
        html += row(name + ", <i>A</i><sub><i>i</i></sub>", &TWeightCounts::undetected);
        if (IsHammingCode(code))
            html += row(name + ", <i>B</i><sub><i>i</i></sub>", &TWeightCounts::wronglyCorrected);
    }
    return html + "</table>\n";
}

std::string ProbabilityTable() {
    std::string html = std::string(kTable) +
                       "<tr><th rowspan=\"2\">Код</th><th colspan=\"3\">Ошибка не обнаруживается, "
                       "<i>P</i><sub>н.о.</sub></th><th colspan=\"3\">Ошибка исправляется неверно, "
                       "<i>P</i><sub>н.и.</sub></th></tr>\n<tr>";
    for (int twice = 0; twice < 2; ++twice)
        for (double p : kChannelErrors) html += "<th><i>p</i> = " + PowerOfTen(p) + "</th>";
    html += "</tr>\n";
    for (int code = ctParity; code <= ctHammingSystematic; ++code) {
        const TErrorTable table = CountErrors(code);
        html += "<tr><td><a href=\"code" + std::to_string(code) + ".html\">" +
                std::to_string(code) + ". " + Esc(CodeTypeName(code)) + "</a></td>";
        for (double p : kChannelErrors)
            html += Cell(Scientific(table.Probability(&TWeightCounts::undetected, p)));
        for (double p : kChannelErrors)
            html += Cell(IsHammingCode(code)
                             ? Scientific(table.Probability(&TWeightCounts::wronglyCorrected, p))
                             : std::string("—"));
        html += "</tr>\n";
    }
    // Without a code a word of k symbols arrives wrong whenever any symbol is distorted.
    std::set<int> lengths;
    // The set leaves one row for codes that share a k and puts the rows in rising order. Codes
    // with k = 0 have no information word to compare with and are left out.
    for (int code = ctParity; code <= ctHammingSystematic; ++code)
        if (const int k = CodeParams(code).k; k != 0) lengths.insert(k);
    for (int k : lengths) {
        html += "<tr><td>Без кода: искажён хотя бы один из <i>k</i> = " + std::to_string(k) +
                " символов</td>";
        // One minus the chance that all k symbols arrive whole: k = 3 and p = 0.01 give 1 -
        // 0.970299 = 0.029701, which Scientific shows as 3 times ten to the power -2.
        for (double p : kChannelErrors) html += Cell(Scientific(1 - std::pow(1 - p, k)));
        html += "<td colspan=\"3\"></td></tr>\n";
    }
    return html + "</table>\n";
}

// ---- the bench as the student sees it --------------------------------------------------------

// The caption the board's picture prints, as the pictures library has it; empty for a plate
// without a caption (a syndrome rule) or a board without one.
std::string BoardCaption(std::string_view board, int tag) {
    // The picture's name carries the plate number after an underscore, and its prefix selects the
    // upper or lower captions. A name with neither prefix leaves the caption empty. Line breaks on
    // the plate become spaces, so the caption fits into running text.
    const std::string picture = PictureName(board, tag);
    const int number = std::atoi(picture.substr(picture.find('_') + 1).c_str());
    QString caption;
    if (picture.starts_with("B1_")) caption = UpperPlateCaption(number);
    if (picture.starts_with("B2_")) caption = LowerPlateCaption(number);
    return caption.replace(u'\n', u' ').toStdString();
}

// The shown lamps or keys that stand on a board, left to right, where the panel has put them.
std::vector<std::string> ElementsOn(const TPanelModel& panel, std::string_view board,
                                    TElementKind kind) {
    // An element belongs to a board when its rectangle lies wholly inside the board's, edges
    // included. Its top is taken from the panel's current state and the other measures from the
    // fixed layout, so a lamp that the panel moves is found on its present board.
    const TElementPlace& area = PlaceOf(board);
    std::vector<const TElementPlace*> found;
    for (const TElementPlace& place : kMainLayout) {
        const TPanelModel::Element& e = panel.at(place.name);
        if (place.kind == kind && e.visible && place.left >= area.left &&
            place.left + place.width <= area.left + area.width && e.top >= area.top &&
            e.top + place.height <= area.top + area.height)
            found.push_back(&place);
    }
    // NameRanges only compares neighbours, so the names must come in the order seen on the board.
    // Elements with the same left edge keep their order in the layout.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto* a, const auto* b) { return a->left < b->left; });
    std::vector<std::string> names;
    for (const TElementPlace* place : found) names.emplace_back(place->name);
    return names;
}

// "L111–L116", "L231–L233, L134–L137": runs of names whose last digit counts up by one.
std::string NameRanges(const std::vector<std::string>& names) {
    std::string text;
    // j runs ahead while names differ only in a last digit that is one higher, and i then jumps
    // past the run. A run of two is joined by a comma and a longer one by a dash: L231, L232 but
    // L231–L233.
    for (std::size_t i = 0; i < names.size();) {
        std::size_t j = i;
        while (j + 1 < names.size() && names[j + 1].size() == names[j].size() &&
               names[j + 1].substr(0, names[j].size() - 1) ==
                   names[j].substr(0, names[j].size() - 1) &&
               names[j + 1].back() == names[j].back() + 1)
            ++j;
        text += (text.empty() ? "" : ", ") + ("<b>" + names[i] + "</b>");
        if (j > i) text += (j == i + 1 ? ", " : "–") + ("<b>" + names[j] + "</b>");
        i = j + 1;
    }
    return text;
}

// Sets the order of rows in the tables and also the names that the board directive accepts. The
// sheet B3 is not among them, as PairBoards treats it apart.
constexpr std::array<std::string_view, 6> kRowBoards = {"B11", "B12", "B13", "B21", "B22", "B23"};

// Draws the lamps as coloured cells, one row for a board, with a non-zero tag shown as a lit 1.
// Boards that are hidden and boards without lamps give no row.
std::string LampRows(const TPanelModel& panel) {
    std::string html = "<table cellpadding=\"3\" cellspacing=\"2\">\n";
    for (std::string_view board : kRowBoards) {
        if (!panel.Visible(board)) continue;
        std::string cells;
        for (const std::string& lamp : ElementsOn(panel, board, TElementKind::Lamp)) {
            const bool lit = panel.Tag(lamp) != 0;
            cells += std::string("<td align=\"center\" width=\"22\" bgcolor=\"") +
                     (lit ? "#FFD21F" : "#5A5A5A") + "\"><font color=\"" +
                     (lit ? "#000000" : "#FFFFFF") + "\"><tt>" + (lit ? "1" : "0") +
                     "</tt></font></td>";
        }
        if (cells.empty()) continue;
        html +=
            "<tr><td>" + Esc(BoardCaption(board, panel.Tag(board))) + "</td>" + cells + "</tr>\n";
    }
    return html + "</table>\n";
}

// Windows line ends are reduced to a line feed and one final line feed is dropped, so the box does
// not end in a blank line. Escaping comes last, over the finished text.
std::string DisplayBox(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            shown += '\n';
            ++i;
        } else {
            shown += text[i];
        }
    }
    if (!shown.empty() && shown.back() == '\n') shown.pop_back();
    return "<table bgcolor=\"#C8D2DB\" border=\"1\" cellpadding=\"8\" cellspacing=\"0\"><tr><td>"
           "<pre><b>" +
           Esc(shown) + "</b></pre></td></tr></table>\n";
}

// Gives the starting state of a pair, with the switches set and no keys pressed. The panel is
// returned by value, so callers can change it without affecting one another.
TPanelModel BenchAt(int code, int mode) {
    TPanelModel panel;
    TurnBenchTo(panel, code, mode);
    return panel;
}

// "K211", "K211 и K213", "B12, B13 и B22".
std::string NameList(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " и " : ", ") + ("<b>" + names[i] + "</b>");
    return text;
}

// What the panel shows for a pair: every board in use with its caption, lamps and keys.
std::string PairBoards(int code, int mode) {
    const TPanelModel panel = BenchAt(code, mode);
    std::string html = std::string(kTable) +
                       "<tr><th>Плата</th><th>Надпись на плате</th><th>Лампы</th>"
                       "<th>Клавиши</th></tr>\n";
    for (std::string_view board : kRowBoards) {
        if (!panel.Visible(board)) continue;
        std::string caption = Esc(BoardCaption(board, panel.Tag(board)));
        // A visible board with an empty caption is described in words, because quoting it would
        // print an empty pair of quotation marks.
        if (caption.empty())
            caption = "правило вычисления синдрома (ламп нет)";
        else
            caption = "«" + caption + "»";
        const std::string lamps = NameRanges(ElementsOn(panel, board, TElementKind::Lamp));
        const std::string keys = NameRanges(ElementsOn(panel, board, TElementKind::Key));
        html += "<tr><td><b>" + std::string(board) + "</b></td><td>" + caption + "</td><td>" +
                (lamps.empty() ? "—" : lamps) + "</td><td>" + (keys.empty() ? "—" : keys) +
                "</td></tr>\n";
    }
    if (panel.Visible("B3")) {
        // The work sheet lies over the boards it hides.
        const TElementPlace& sheet = PlaceOf("B3");
        std::vector<std::string> covered;
        // Only the layout rectangles decide: a board is listed when it lies wholly under the
        // sheet, so a sheet moved or resized in the layout changes this sentence too.
        for (std::string_view board : kRowBoards) {
            const TElementPlace& b = PlaceOf(board);
            if (b.left >= sheet.left && b.left + b.width <= sheet.left + sheet.width &&
                b.top >= sheet.top && b.top + b.height <= sheet.top + sheet.height)
                covered.emplace_back(board);
        }
        html += "<tr><td><b>B3</b></td><td>рабочий лист кода " + std::to_string(code) +
                " (закрывает платы " + NameList(covered) + ")</td><td>—</td><td>—</td></tr>\n";
    }
    return html + "</table>\n";
}

// The board a key stands on.
std::string BoardOf(const TPanelModel& panel, const std::string& key) {
    // ElementsOn leaves out hidden keys, so the answer depends on the panel given. Example passes
    // the panel as it was before the press, when the key was there to be pressed.
    for (std::string_view board : kRowBoards)
        for (const std::string& k : ElementsOn(panel, board, TElementKind::Key))
            if (k == key) return std::string(board);
    throw THelpError(key + " stands on no board");
}

std::string Picture(const std::string& file, const std::string& alt) {
    return "<p><img src=\"" + file + "\" alt=\"" + Esc(alt) + "\"></p>\n";
}

// Arguments: mode, code, then keys in groups separated by "/". Each group is one step.
std::string Example(const TArgs& args, std::vector<THelpPicture>* pictures) {
    // The mode comes first here, while caption, start-text and pair-boards take the code first.
    const int mode = ModeArg(args, 0);
    const int code = CodeArg(args, 1);
    // One group exists from the start, so keys before the first slash have a place to go.
    std::vector<std::vector<std::string>> groups(1);
    // The file name is built from the arguments: mode 3, code 5 and the keys K211 and K222 give
    // ex35-211-222.png.
    std::string file = "ex" + std::to_string(mode) + std::to_string(code);
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "/") {
            groups.emplace_back();
        } else if (KeyNumber(args[i]) / 10 == 21 || KeyNumber(args[i]) / 10 == 22) {
            groups.back().push_back(args[i]);
            file += "-" + std::to_string(KeyNumber(args[i]));
        } else {
            throw THelpError("'" + args[i] + "' is no key of the rows K21x, K22x");
        }
    }
    // The first step is the bench before any key, and step s is its state after group s. That is
    // why the loop below starts at 1 and can look back at step s - 1.
    const std::vector<TExampleStep> steps = PlayExample(code, mode, groups);
    const TPanelModel& start = steps.front().panel;
    std::string html = "<h4>Шаг 1</h4>\n<p>Установите переключатель <b>S41</b> в положение " +
                       std::to_string(code) + " («" + Esc(CodeTypeName(code)) +
                       "»), а переключатель <b>S42</b> — в положение " + std::to_string(mode) +
                       " («" + Esc(BenchModeName(mode)) + "»). Заголовок окна: «" +
                       Esc(start.caption) + "». Стенд в начальном состоянии:</p>\n" +
                       LampRows(start) + DisplayBox(start.display);
    std::vector<std::string> pressed;
    for (std::size_t s = 1; s < steps.size(); ++s) {
        const TExampleStep& step = steps[s];
        const std::string board = BoardOf(steps[s - 1].panel, step.keys.front());
        html += "<h4>Шаг " + std::to_string(s + 1) + "</h4>\n<p>Нажмите клавиш" +
                (step.keys.size() == 1 ? "у " : "и ") + NameList(step.keys) + " (плата «" +
                Esc(BoardCaption(board, step.panel.Tag(board))) + "»).";
        for (const std::string& warning : step.warnings)
            html += " Стенд отказывает: появляется окно «ВНИМАНИЕ!!!» с текстом «" + Esc(warning) +
                    "», лампа не загорается.";
        html += " Стенд показывает:</p>\n" + LampRows(step.panel) + DisplayBox(step.panel.display);
        // A key is remembered once, in order of first use, even if several steps press it. This
        // list goes into the picture's description for the outlines.
        for (const std::string& key : step.keys)
            if (std::find(pressed.begin(), pressed.end(), key) == pressed.end())
                pressed.push_back(key);
    }
    file += ".png";
    // The page refers to the file whether or not a list is given; without one the picture is just
    // not requested.
    if (pictures)
        pictures->push_back({THelpPicture::TKind::Panel, file, steps.back().panel, pressed});
    html +=
        "<p>Так выглядит верхняя половина панели после последнего шага; нажатые в примере "
        "клавиши обведены красным:</p>\n" +
        Picture(file, "Панель после примера: " + std::string(CodeTypeName(code)) + ", опыт " +
                          std::to_string(mode));
    return html;
}

// Every element shown with its name: the bench in the pair where most of them are in use, and
// the key K215 that only the constant-weight code shows.
std::string PanelNames(std::vector<THelpPicture>* pictures) {
    TPanelModel panel = BenchAt(ctHammingNonSystematic, mdErrorSyndrome);
    panel.SetVisible("K215", true);
    panel.ShowOnDisplay({});  // the name D5 takes its place
    if (pictures)
        pictures->push_back({THelpPicture::TKind::PanelNames, "panel-names.png", panel, {}});
    return Picture("panel-names.png", "Лицевая панель с именами всех элементов");
}

TArgs Split(std::string_view text) {
    TArgs words;
    // Reading by words skips any run of white space, so no argument is empty and spaces around the
    // directive do not matter.
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace

// Builds the HTML for one directive. The first word selects the branch and is then removed, so
// index 0 is the first argument after the name. A name that no branch takes reaches the throw at
// the end.
std::string Directive(std::string_view text, std::vector<THelpPicture>* pictures) {
    TArgs args = Split(text);
    if (args.empty()) throw THelpError("empty directive");
    const std::string name = args.front();
    args.erase(args.begin());
    // For directives whose only argument is a code: a surplus argument throws in NoMoreArgs, a
    // missing or wrong one in CodeArg. It is called inside the chosen branch, so directives with
    // other arguments are not held to this rule.
    const auto code = [&args] {
        NoMoreArgs(args, 1);
        return CodeArg(args, 0);
    };
    if (name == "name") return Esc(CodeTypeName(code()));
    if (name == "mode-name") {
        NoMoreArgs(args, 1);
        return Esc(BenchModeName(ModeArg(args, 0)));
    }
    if (name == "caption" || name == "start-text" || name == "pair-boards") {
        NoMoreArgs(args, 2);
        const int c = CodeArg(args, 0), m = ModeArg(args, 1);
        if (name == "caption")
            return Esc(std::string(kProductName) + BenchConfigFor(c, m).CaptionSuffix);
        if (name == "start-text") return DisplayBox(BenchAt(c, m).display);
        return PairBoards(c, m);
    }
    if (name == "board") {
        // The caption a board carries in a pair: "board B21 5 1".
        NoMoreArgs(args, 3);
        if (args.empty() ||
            std::find(kRowBoards.begin(), kRowBoards.end(), args[0]) == kRowBoards.end())
            throw THelpError("board takes B11..B23, a code and a mode");
        const TPanelModel panel = BenchAt(CodeArg(args, 1), ModeArg(args, 2));
        // Without this test the page could quote a caption from a board that the student does not
        // see in this pair.
        if (!panel.Visible(args[0])) throw THelpError(args[0] + " is not shown there");
        return Esc(BoardCaption(args[0], panel.Tag(args[0])));
    }
    if (name == "param") {
        if (args.size() != 2) throw THelpError("param takes a code and a name");
        return ParamValue(CodeArg(args, 0), args[1]);
    }
    if (name == "params") return ParamsTable(code());
    if (name == "params-summary") {
        NoMoreArgs(args, 0);
        return ParamsSummary();
    }
    if (name == "distance") return DistanceNote(code());
    if (name == "checks") return CheckRules(code());
    if (name == "matrices") return Matrices(code());
    // The whole list is passed on, because EncodeExample reads the word from it and checks the
    // count itself.
    if (name == "encode") return EncodeExample(CodeArg(args, 0), args);
    if (name == "codeword") {
        // The code word of an information word: "codeword 1 110".
        NoMoreArgs(args, 2);
        const int c = CodeArg(args, 0);
        if (CheckSymbolRules(c).empty()) throw THelpError("the code has no information word");
        // InfoLength fixes how many symbols the given word must have, while the result is printed
        // at the code's full length.
        return Word(Encode(c, BitsArg(args, 1, std::size_t(InfoLength(c)))), CodeLength(c));
    }
    if (name == "syndrome") {
        // The syndrome of a received word: "syndrome 7 1000000".
        NoMoreArgs(args, 2);
        const int c = CodeArg(args, 0);
        return SyndromeText(c, Syndrome(c, BitsArg(args, 1, std::size_t(CodeLength(c)))));
    }
    if (name == "undetected") {
        // How many non-zero error vectors pass unnoticed, per sent word.
        const TErrorTable table = CountErrors(code());
        int total = 0;
        for (const TWeightCounts& row : table.rows) total += row.undetected;
        return PerWord(table, total);
    }
    if (name == "capabilities") {
        NoMoreArgs(args, 0);
        return Capabilities();
    }
    if (name == "single-errors") return SingleErrors(code());
    if (name == "error-table") return ErrorTable(code());
    if (name == "decoding") return DecodingTableHtml(code());
    if (name == "syndrome-table") return LocatedTable(code());
    if (name == "verdicts") return Verdicts(code());
    if (name == "spectrum") {
        NoMoreArgs(args, 0);
        return Spectrum();
    }
    if (name == "probability-table") {
        NoMoreArgs(args, 0);
        return ProbabilityTable();
    }
    if (name == "probability-plot") {
        NoMoreArgs(args, 0);
        if (pictures)
            pictures->push_back({THelpPicture::TKind::ProbabilityPlot, "probability.png", {}, {}});
        return Picture("probability.png",
                       "Вероятность необнаруженной ошибки для семи кодов в зависимости от p");
    }
    if (name == "panel-names") {
        NoMoreArgs(args, 0);
        return PanelNames(pictures);
    }
    if (name == "example") return Example(args, pictures);
    if (name == "text") {
        if (args.size() == 1 && args[0] == "weight-warning") return DisplayBox(kWeightWarningText);
        if (args.size() == 1 && args[0] == "weight-refusal") return Esc(kWeightRefusalText);
        throw THelpError("no such text");
    }
    throw THelpError("unknown directive '" + name + "'");
}

// Copies the page piece by piece: the text up to a mark, the directive's output, then on from
// behind the closing sign. Output goes straight to the result and is not searched again, so a mark
// inside it would stay as it is.
std::string ExpandDirectives(std::string_view page, std::vector<THelpPicture>* pictures) {
    static constexpr std::string_view open = "<!--gen:";
    static constexpr std::string_view close = "-->";
    std::string out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t start = page.find(open, from);
        if (start == std::string_view::npos) break;
        const std::size_t end = page.find(close, start);
        // An opening sign without a closing one is refused, since the end of the directive would
        // be unknown.
        if (end == std::string_view::npos) throw THelpError("unterminated directive");
        out.append(page.substr(from, start - from));
        const std::string_view body = page.substr(start + open.size(), end - start - open.size());
        // Any standard exception, not just THelpError, is thrown again with the directive's text
        // in front, so the message leads to the place in the page.
        try {
            out += Directive(body, pictures);
        } catch (const std::exception& error) {
            throw THelpError("<!--gen:" + std::string(body) + "-->: " + error.what());
        }
        from = end + close.size();
    }
    out.append(page.substr(from));
    return out;
}

// Converts one character at a time, so that a character without a Windows-1251 form can be
// replaced alone by a numeric entity, or reported when entities is false. Malformed UTF-8 throws
// in either case.
std::string ToWindows1251(std::string_view utf8, bool entities) {
    const iconv_t cd = iconv_open("CP1251", "UTF-8");
    if (cd == iconv_t(-1)) throw THelpError("no UTF-8 to CP1251 conversion on this system");
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The high bits of the first byte give the length: 110 means two bytes, 1110 three and
        // 11110 four. Other values from 0x80 up, such as a stray continuation byte, give 0 and
        // count as malformed.
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        // The length is tested before the following bytes are read, so a character cut off by the
        // end of the text is caught without reading past it.
        bool malformed = length == 0 || i + length > utf8.size();
        for (std::size_t j = 1; !malformed && j < length; ++j)
            malformed = (static_cast<unsigned char>(utf8[i + j]) & 0xC0) != 0x80;
        if (malformed) {
            // The converter is a plain handle that nothing else releases, so it is closed before
            // each throw as well as at the normal end.
            iconv_close(cd);
            throw THelpError("malformed UTF-8 at byte " + std::to_string(i));
        }
        if (length == 1) {
            out += utf8[i++];
            continue;
        }
        std::string in(utf8.substr(i, length));
        char converted[8];
        char* inPtr = in.data();
        char* outPtr = converted;
        std::size_t inLeft = in.size(), outLeft = sizeof converted;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != std::size_t(-1) && inLeft == 0) {
            out.append(converted, std::size_t(outPtr - converted));
        } else {
            // Puts the converter back into its initial state after the failure, so the next
            // character starts afresh.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // The mask keeps the value bits of the first byte, and each later byte adds six more.
            // For ≈, bytes E2 89 88, the value goes 2, 137, 8776, and 8776 is the number written
            // into the entity.
            unsigned code = lead & (0x7F >> length);
            for (std::size_t j = 1; j < length; ++j)
                code = code << 6 | (static_cast<unsigned char>(utf8[i + j]) & 0x3F);
            if (!entities) {
                iconv_close(cd);
                throw THelpError("character U+" + std::to_string(code) +
                                 " has no Windows-1251 form");
            }
            out += "&#" + std::to_string(code) + ";";
        }
        i += length;
    }
    iconv_close(cd);
    // The page must declare the encoding it now has. Case is ignored, and the captured quote is
    // put back where there was one.
    static const std::regex charset("charset=(\"?)utf-8", std::regex::icase);
    return std::regex_replace(out, charset, "charset=$1windows-1251");
}

// Works in two passes: the anchors of all pages are gathered first, since a link may point to a
// page that comes later in the map. A link that leads nowhere is returned as its page and the
// matched text; an empty result means that none was found.
std::vector<std::string> BrokenLinks(const std::map<std::string, std::string>& pages,
                                     const std::set<std::string>& files) {
    static const std::regex anchor(R"re((?:name|id)\s*=\s*"([^"]+)")re");
    // Links and pictures of the pages, and the pages that the contents and the index point to.
    static const std::regex link(
        R"re((?:href|src|name="Local"\s+value)\s*=\s*"([^"#:]*)(?:#([^"]*))?")re");
    std::map<std::string, std::set<std::string>> anchors;
    for (const auto& [file, text] : pages)
        for (auto it = std::sregex_iterator(text.begin(), text.end(), anchor);
             it != std::sregex_iterator(); ++it)
            anchors[file].insert((*it)[1]);
    std::vector<std::string> broken;
    // The pattern allows no colon in the target, so addresses with a scheme do not match and are
    // not checked here.
    for (const auto& [file, text] : pages)
        for (auto it = std::sregex_iterator(text.begin(), text.end(), link);
             it != std::sregex_iterator(); ++it) {
            // A link made of a fragment alone has no page name and means the page it stands on.
            const std::string target = (*it)[1].str().empty() ? file : (*it)[1].str();
            const std::string fragment = (*it)[2];
            // A fragment needs a page that contains that anchor. A name from files, such as a
            // picture, satisfies only a link without a fragment.
            const bool found = (pages.contains(target) &&
                                (fragment.empty() || anchors[target].contains(fragment))) ||
                               (files.contains(target) && fragment.empty());
            if (!found) broken.push_back(file + " -> " + (*it)[0].str());
        }
    return broken;
}

// Replaces the body of the [FILES] section with one name on a line, sorted and without duplicates
// as the set gives them. Names that stood there before are dropped; the text before the section
// and the sections after it stay.
std::string ListProjectFiles(std::string_view project, const std::set<std::string>& files) {
    static constexpr std::string_view section = "[FILES]";
    const std::size_t start = project.find(section);
    if (start == std::string_view::npos) throw THelpError("the project has no [FILES] section");
    // The search includes the line feed, so a bracket in the middle of a line does not end the
    // section. If no section follows, everything after the heading is replaced.
    const std::size_t next = project.find("\n[", start);
    std::string out(project.substr(0, start + section.size()));
    out += "\n";
    for (const std::string& file : files) out += file + "\n";
    if (next != std::string_view::npos) out += project.substr(next);
    return out;
}
