#include "HelpPages.h"

#include <iconv.h>

#include <cmath>
#include <cstdio>
#include <numeric>
#include <regex>
#include <set>
#include <sstream>

#include "HelpContent.h"
#include "unElements.h"
#include "unKernel.h"

namespace {

using TArgs = std::vector<std::string>;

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

int IntArg(const TArgs& args, std::size_t i, int low, int high) {
    if (i >= args.size()) throw THelpError("missing argument " + std::to_string(i + 1));
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(args[i], &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != args[i].size() || value < low || value > high)
        throw THelpError("argument '" + args[i] + "' is not a number from " + std::to_string(low) +
                         " to " + std::to_string(high));
    return value;
}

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
int SyndromeWidth(int code) { return code == ctParity || code == ctConstantWeight ? 1 : 3; }

// Russian decimal notation: "0,75", "= 0,75" or "≈ 0,333" depending on whether it is exact.
std::string Decimal(double value, bool withSign) {
    const double rounded = std::round(value * 1000.0) / 1000.0;
    char buffer[32];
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
    const int g = std::gcd(numerator, denominator);
    const int a = numerator / g, b = denominator / g;
    std::string text = std::to_string(numerator) + "/" + std::to_string(denominator);
    if (b == 1) return text + " = " + std::to_string(a);
    if (g != 1) text += " = " + std::to_string(a) + "/" + std::to_string(b);
    return text + " " + Decimal(double(a) / b, true);
}

std::string Word(uint8_t value, int width) {
    return "<tt>" + BitsToText(value, unsigned(width)) + "</tt>";
}

std::string WordCells(uint8_t value, int width) {
    std::string cells;
    const std::string bits = BitsToText(value, unsigned(width));
    for (char c : bits) cells += std::string("<td align=\"center\"><tt>") + c + "</tt></td>";
    return cells;
}

// ---- parameters --------------------------------------------------------------------------

std::string ParamValue(int code, const std::string& name) {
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
        "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n"
        "<tr><th>Параметр</th><th>Смысл</th><th>Значение</th></tr>\n";
    for (const TRow& row : rows) {
        const std::string name = std::string(row.name) == "N0" ? "N<sub>0</sub>" : row.name;
        html += "<tr><td align=\"center\"><i>" + name + "</i></td><td>" + row.formula +
                "</td><td>" + ParamValue(code, row.name) + "</td></tr>\n";
    }
    html += "</table>\n";
    return html;
}

std::string ParamsSummary() {
    std::string html =
        "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n<tr><th>S41</th><th>Код</th>"
        "<th><i>k</i></th><th><i>r</i></th><th><i>n</i></th><th><i>N</i></th>"
        "<th><i>N</i><sub>0</sub></th><th><i>q</i></th><th><i>u</i></th><th><i>d</i></th></tr>\n";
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
            html += "<td align=\"center\">" + value + "</td>";
        }
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

std::string DistanceNote(int code) {
    const TCodeParams p = CodeParams(code);
    return "Наименьшее расстояние <i>d</i> = " + std::to_string(p.d) + " имеют, например, слова " +
           Word(p.dFirst, p.n) + " и " + Word(p.dSecond, p.n) + ": их сумма по модулю 2 " +
           Word(uint8_t(p.dFirst ^ p.dSecond), p.n) + " содержит " + std::to_string(p.d) +
           (p.d == 1  ? " единицу"
            : p.d < 5 ? " единицы"
                      : " единиц") +
           ".";
}

// ---- encoding example ----------------------------------------------------------------------

struct TTerm {
    std::string name;
    bool inverted = false;
};
struct TCheck {
    std::string name;
    std::vector<TTerm> terms;
};

// The check equations as printed on the work sheets; the example below verifies each one
// against the kernel's encoder, so a sheet and an encoder that disagree stop the build.
std::vector<TCheck> CheckEquations(int code, int parity) {
    switch (code) {
        case ctParity:
            return {{"b1", {{"a1"}, {"a2"}, {"a3"}}}};
        case ctRepetition:
            return {{"b1", {{"a1"}}}, {"b2", {{"a2"}}}, {"b3", {{"a3"}}}};
        case ctRepetitionInverted:
        case ctCorrelation: {
            const bool inv = code == ctCorrelation || parity == 1;
            return {{"b1", {{"a1", inv}}}, {"b2", {{"a2", inv}}}, {"b3", {{"a3", inv}}}};
        }
        case ctHammingNonSystematic:
        case ctHammingSystematic:
            return {{"b1", {{"a1"}, {"a2"}, {"a4"}}},
                    {"b2", {{"a1"}, {"a3"}, {"a4"}}},
                    {"b3", {{"a2"}, {"a3"}, {"a4"}}}};
        default:
            return {};
    }
}

int SymbolValue(int code, uint8_t word, const std::string& name) {
    const std::vector<std::string> names = SymbolNames(code);
    const int n = int(names.size());
    for (int i = 0; i < n; ++i)
        if (names[std::size_t(i)] == name) return (word >> (n - 1 - i)) & 1;
    throw THelpError("code " + std::to_string(code) + " has no symbol " + name);
}

std::string Sym(const std::string& name) {
    return "<i>" + name.substr(0, 1) + "</i><sub>" + name.substr(1) + "</sub>";
}

std::string SymbolTable(int code, uint8_t word) {
    const std::vector<std::string> names = SymbolNames(code);
    std::string html =
        "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\"><tr><th>Символ</th>";
    for (const std::string& name : names) html += "<th>" + Sym(name) + "</th>";
    html += "</tr><tr><th>Значение</th>" + WordCells(word, int(names.size())) + "</tr></table>\n";
    return html;
}

std::string EncodeExample(int code, const TArgs& args) {
    const int n = CodeLength(code);
    if (code == ctConstantWeight) {
        const uint8_t word = BitsArg(args, 1, std::size_t(n));
        const int weight = CountOnes(word);
        const bool valid = !IsWeightNotTwo(word);
        return "<p>Слово " + Word(word, n) + " вводится клавишами целиком. В нём " +
               std::to_string(weight) +
               (weight == 1                  ? " единица"
                : weight >= 2 && weight <= 4 ? " единицы"
                                             : " единиц") +
               (valid ? ", поэтому оно является кодовым словом."
                      : ", поэтому кодовым словом оно не является.") +
               "</p>\n" + SymbolTable(code, word);
    }
    const int k = InfoLength(code);
    const uint8_t info = BitsArg(args, 1, std::size_t(k));
    const uint8_t word = CodeWords(code).at(info);

    std::string html = "<p>Первичный код ";
    for (int i = 1; i <= k; ++i) html += Sym("a" + std::to_string(i));
    html += " = " + Word(info, k) + ", то есть ";
    for (int i = 1; i <= k; ++i) {
        const int bit = (info >> (k - i)) & 1;
        if (SymbolValue(code, word, "a" + std::to_string(i)) != bit)
            throw THelpError("the encoder does not keep a" + std::to_string(i));
        html += Sym("a" + std::to_string(i)) + " = " + std::to_string(bit) + (i < k ? ", " : ".");
    }
    html += "</p>\n<ul>\n";

    int parity = 0;
    for (int i = 1; i <= k; ++i) parity ^= (info >> (k - i)) & 1;
    if (code == ctRepetitionInverted) {
        html += "<li><i>p</i> = " + Sym("a1") + " &#8853; " + Sym("a2") + " &#8853; " + Sym("a3") +
                " = " + std::to_string((info >> 2) & 1) + " &#8853; " +
                std::to_string((info >> 1) & 1) + " &#8853; " + std::to_string(info & 1) + " = " +
                std::to_string(parity) +
                (parity == 0 ? ": проверочные символы повторяют информационные;"
                             : ": проверочные символы равны инвертированным информационным;") +
                "</li>\n";
    }
    for (const TCheck& check : CheckEquations(code, parity)) {
        std::string formula, values;
        int value = 0;
        for (std::size_t t = 0; t < check.terms.size(); ++t) {
            const TTerm& term = check.terms[t];
            const int bit = SymbolValue(code, word, term.name);
            const std::string sep = t == 0 ? "" : " &#8853; ";
            formula += sep + (term.inverted ? "&#172;" : "") + Sym(term.name);
            values += sep + (term.inverted ? "&#172;" : "") + std::to_string(bit);
            value ^= bit ^ int(term.inverted);
        }
        // Each sum of the example must be the symbol the kernel's encoder produced.
        if (value != SymbolValue(code, word, check.name))
            throw THelpError("the check equation of " + check.name + " disagrees with the encoder");
        html += "<li>" + Sym(check.name) + " = " + formula + " = " + values + " = " +
                std::to_string(value) + ";</li>\n";
    }
    html += "</ul>\n<p>Кодовое слово " + Word(word, n) + ":</p>\n" + SymbolTable(code, word);
    return html;
}

// ---- error analysis ------------------------------------------------------------------------

std::map<uint8_t, uint8_t> LocatedFor(int code) {
    return IsHammingCode(code) ? LocatedSymbols(code) : std::map<uint8_t, uint8_t>{};
}

std::string SingleErrors(int code) {
    const int n = CodeLength(code);
    const std::vector<std::string> names = SymbolNames(code);
    const int s = SyndromeWidth(code);
    std::string html =
        "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n<tr><th>Искажён символ</th>"
        "<th>Позиция</th><th>Вектор ошибки</th><th>Синдром</th></tr>\n";
    for (int position = 1; position <= n; ++position) {
        const auto error = uint8_t(1u << (n - position));
        std::set<std::string> syndromes;
        for (uint8_t word : CodeWords(code))
            syndromes.insert(BitsToText(Syndrome(code, uint8_t(word ^ error)), unsigned(s)));
        std::string shown;
        for (const std::string& syndrome : syndromes)
            shown += (shown.empty() ? "" : " или ") + ("<tt>" + syndrome + "</tt>");
        html += "<tr><td align=\"center\">" + Sym(names[std::size_t(position - 1)]) +
                "</td><td align=\"center\">" + std::to_string(position) +
                "</td><td align=\"center\">" + Word(error, n) + "</td><td align=\"center\">" +
                shown + "</td></tr>\n";
    }
    return html + "</table>\n";
}

std::string ErrorTable(int code) {
    const bool hamming = IsHammingCode(code);
    const TErrorTable table = CountErrors(code, LocatedFor(code));
    const TCodeParams p = CodeParams(code);
    std::string html;
    if (table.overWords) {
        html += "<p>Подсчёт идёт по всем " + std::to_string(p.N) +
                " кодовым словам и всем ненулевым векторам ошибки: каждый случай — пара "
                "«переданное слово, вектор ошибки».";
        html +=
            table.dependsOnWord
                ? " Исход зависит от переданного слова: один и тот же вектор ошибки одно слово "
                  "превращает в запрещённое, а другое — снова в кодовое."
                : " Для этого кода исход от переданного слова не зависит, поэтому каждое число в " +
                      std::to_string(p.N) + " раз больше числа векторов.";
        html += "</p>\n";
    } else {
        html +=
            "<p>Исход зависит только от вектора ошибки, а не от переданного слова (это "
            "проверено для всех " +
            std::to_string(p.N) + " кодовых слов), поэтому в таблице считаются векторы.</p>\n";
    }
    html +=
        "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n<tr><th>Вес ошибки</th><th>" +
        std::string(table.overWords ? "Случаев" : "Векторов") +
        "</th><th>Не обнаруживаются</th><th>Обнаруживаются</th>";
    if (hamming) html += "<th>Исправляются</th><th>Исправляются неверно</th>";
    html += "</tr>\n";
    TWeightCounts total;
    const auto cells = [&](const TWeightCounts& row, const std::string& label) {
        std::string line = "<tr><td align=\"center\">" + label + "</td>";
        for (int value : {row.cases, row.undetected, row.detected})
            line += "<td align=\"center\">" + std::to_string(value) + "</td>";
        if (hamming)
            for (int value : {row.corrected, row.wronglyCorrected})
                line += "<td align=\"center\">" + std::to_string(value) + "</td>";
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

std::string SyndromeTable(int code) {
    if (!IsHammingCode(code)) throw THelpError("only the Hamming codes have a syndrome table");
    const std::vector<std::string> names = SymbolNames(code);
    std::string html =
        "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n<tr><th>Синдром</th>"
        "<th>Вектор искажённого символа</th><th>Позиция</th><th>Символ</th></tr>\n";
    for (const auto& [syndrome, located] : LocatedSymbols(code)) {
        const std::string position = ErrorPositionText(located);
        const int p = std::stoi(position);
        html += "<tr><td align=\"center\"><tt>" + BitsToText(syndrome, 3) +
                "</tt></td><td align=\"center\">" + Word(located, 7) +
                "</td><td align=\"center\">" + position + "</td><td align=\"center\">" +
                (p == 0 ? std::string("нет") : Sym(names[std::size_t(p - 1)])) + "</td></tr>\n";
    }
    return html + "</table>\n";
}

// ---- the bench as the student sees it --------------------------------------------------------

std::string BoardCaption(std::string_view board, int picture) {
    static const std::map<int, const char*> upper = {
        {1, "КОРРЕКТИРУЮЩИЙ КОД"}, {2, "КОРРЕКТИРУЮЩИЙ КОД I"}, {3, "КОРРЕКТИРУЮЩИЙ КОД J"},
        {4, "СУММАРНЫЙ КОД IJ"},   {5, "ИСКАЖЁННЫЙ КОД"},       {6, "СИНДРОМ ОШИБКИ"}};
    static const std::map<int, const char*> lower = {{1, "ПЕРВИЧНЫЙ КОД"},
                                                     {2, "КОРРЕКТИРУЮЩИЙ КОД"},
                                                     {3, "ПЕРВИЧНЫЙ КОД I"},
                                                     {4, "КОРРЕКТИРУЮЩИЙ КОД I"},
                                                     {5, "ПЕРВИЧНЫЙ КОД J"},
                                                     {6, "КОРРЕКТИРУЮЩИЙ КОД J"},
                                                     {7, "ХЭММИНГОВО РАССТОЯНИЕ"},
                                                     {8, "ВЕКТОР ОШИБКИ"},
                                                     {9, "ПОЗИЦИЯ ИСКАЖЁННОГО СИМВОЛА"}};
    const auto& captions = board.substr(0, 2) == "B1" ? upper : lower;
    const auto it = captions.find(picture);
    return it == captions.end() ? std::string(board) : it->second;
}

// Lamps of a board in the order they read, including L134-L137 where the mode puts them.
std::vector<std::string> BoardLamps(std::string_view board, int mode) {
    std::vector<std::string> lamps;
    const std::string digits = "L" + std::string(board.substr(1));
    const int count = board[2] == '3' ? 3 : 7;
    for (int i = 1; i <= count; ++i) lamps.push_back(digits + std::to_string(i));
    if ((board == "B13" && mode == mdHammingDistance) ||
        (board == "B23" && mode == mdErrorSyndrome))
        for (const char* lamp : {"L134", "L135", "L136", "L137"}) lamps.emplace_back(lamp);
    return lamps;
}

std::string LampRows(const TPanelModel& panel) {
    const int mode = panel.Tag("S42");
    std::string html = "<table cellpadding=\"3\" cellspacing=\"2\">\n";
    for (const char* board : {"B11", "B12", "B13", "B21", "B22", "B23"}) {
        if (!panel.Visible(board)) continue;
        std::string cells;
        for (const std::string& lamp : BoardLamps(board, mode)) {
            if (!panel.Visible(lamp)) continue;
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

std::string StartText(int code, int mode) {
    TPanelModel panel;
    TurnBenchTo(panel, code, mode);
    return DisplayBox(panel.display);
}

std::string KeyList(const std::vector<std::string>& keys) {
    std::string text;
    for (std::size_t i = 0; i < keys.size(); ++i)
        text += (i == 0 ? "" : i + 1 == keys.size() ? " и " : ", ") + ("<b>" + keys[i] + "</b>");
    return text;
}

// Arguments: mode, code, then keys in groups separated by "/". Each group is one step.
std::string Example(const TArgs& args) {
    const int mode = IntArg(args, 0, 1, 3);
    const int code = CodeArg(args, 1);
    std::vector<std::vector<std::string>> groups(1);
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "/") {
            groups.emplace_back();
        } else if (KeyNumber(args[i]) / 10 == 21 || KeyNumber(args[i]) / 10 == 22) {
            groups.back().push_back(args[i]);
        } else {
            throw THelpError("'" + args[i] + "' is no key of the rows K21x, K22x");
        }
    }
    TPanelModel panel;
    TurnBenchTo(panel, code, mode);
    std::string html = "<h4>Шаг 1</h4>\n<p>Установите переключатель <b>S41</b> в положение " +
                       std::to_string(code) + " («" + Esc(CodeTypeName(code)) +
                       "»), а переключатель <b>S42</b> — в положение " + std::to_string(mode) +
                       " («" + Esc(BenchModeName(mode)) + "»). Заголовок окна: «" +
                       Esc(panel.caption) + "». Стенд в начальном состоянии:</p>\n" +
                       LampRows(panel) + DisplayBox(panel.display);
    int step = 1;
    for (const std::vector<std::string>& keys : groups) {
        if (keys.empty()) throw THelpError("an empty step");
        for (const std::string& key : keys)
            if (!panel.Visible(key)) throw THelpError(key + " is not shown in this configuration");
        const std::string row = keys.front().substr(0, 3) == "K21" ? "B21" : "B22";
        html += "<h4>Шаг " + std::to_string(++step) + "</h4>\n<p>Нажмите клавиш" +
                (keys.size() == 1 ? "у " : "и ") + KeyList(keys) + " (ряд «" +
                Esc(BoardCaption(row, panel.Tag(row))) + "»).";
        panel.events.clear();
        for (const std::string& key : keys) ClickKey(panel, key);
        const auto warnings = panel.EventsOf(TPanelModel::EventKind::Warning);
        for (std::size_t w = 0; w < warnings.size(); ++w)
            html += " Стенд отказывает: появляется окно «ВНИМАНИЕ!!!» с текстом «" +
                    Esc(warnings[w].name) + "», лампа не загорается.";
        html += " Стенд показывает:</p>\n" + LampRows(panel) + DisplayBox(panel.display);
    }
    return html;
}

// The four verdicts of a Hamming code, each on an error vector the bench really gives it for.
std::string Verdicts(int code) {
    if (!IsHammingCode(code)) throw THelpError("only the Hamming codes have verdicts");
    const auto firstError = [code](auto&& wanted) -> int {
        for (unsigned e = 0; e < 128; ++e)
            if (wanted(uint8_t(e), Syndrome(code, uint8_t(e)))) return int(e);
        throw THelpError("no error vector fits");
    };
    const int cases[] = {
        firstError([](uint8_t e, uint8_t) { return e == 0; }),
        firstError([](uint8_t e, uint8_t) { return CountOnes(e) == 1; }),
        firstError([](uint8_t e, uint8_t s) { return CountOnes(e) > 1 && s == 0; }),
        firstError([](uint8_t e, uint8_t s) { return CountOnes(e) > 1 && s != 0; }),
    };
    std::string html =
        "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n<tr><th>Вектор ошибки</th>"
        "<th><i>V</i></th><th>Синдром</th><th>Иск. симв.</th><th>Коммент.</th><th>Вывод "
        "стенда</th></tr>\n";
    for (int error : cases) {
        TPanelModel panel;
        TurnBenchTo(panel, code, mdErrorSyndrome);
        for (int p = 1; p <= 7; ++p)
            if ((error >> (7 - p)) & 1) ClickKey(panel, "K22" + std::to_string(p));
        std::vector<std::string> lines;
        std::istringstream in(panel.display);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        if (lines.size() != 10) throw THelpError("unexpected display of a Hamming code");
        const auto value = [](const std::string& line) {
            return line.substr(line.find(" : ") + 3);
        };
        html += "<tr><td align=\"center\">" + Word(uint8_t(error), 7) +
                "</td><td align=\"center\">" + std::to_string(CountOnes(uint8_t(error))) +
                "</td><td align=\"center\"><tt>" + Esc(value(lines[4])) +
                "</tt></td><td align=\"center\"><tt>" + Esc(value(lines[7])) +
                "</tt></td><td align=\"center\"><tt>" + Esc(value(lines[8])) + "</tt></td><td>" +
                Esc(lines[9]) + "</td></tr>\n";
    }
    return html + "</table>\n";
}

TArgs Split(std::string_view text) {
    TArgs words;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace

std::string Directive(std::string_view text) {
    TArgs args = Split(text);
    if (args.empty()) throw THelpError("empty directive");
    const std::string name = args.front();
    args.erase(args.begin());
    if (name == "name") return Esc(CodeTypeName(CodeArg(args, 0)));
    if (name == "mode-name") return Esc(BenchModeName(IntArg(args, 0, 1, 3)));
    if (name == "caption") {
        const TBenchConfig config = BenchConfigFor(CodeArg(args, 0), IntArg(args, 1, 1, 3));
        return Esc(std::string(kProductName) + config.CaptionSuffix);
    }
    if (name == "param") {
        if (args.size() != 2) throw THelpError("param takes a code and a name");
        return ParamValue(CodeArg(args, 0), args[1]);
    }
    if (name == "params") return ParamsTable(CodeArg(args, 0));
    if (name == "params-summary") return ParamsSummary();
    if (name == "distance") return DistanceNote(CodeArg(args, 0));
    if (name == "encode") return EncodeExample(CodeArg(args, 0), args);
    if (name == "single-errors") return SingleErrors(CodeArg(args, 0));
    if (name == "error-table") return ErrorTable(CodeArg(args, 0));
    if (name == "syndrome-table") return SyndromeTable(CodeArg(args, 0));
    if (name == "verdicts") return Verdicts(CodeArg(args, 0));
    if (name == "start-text") return StartText(CodeArg(args, 0), IntArg(args, 1, 1, 3));
    if (name == "example") return Example(args);
    if (name == "text") {
        if (args.size() == 1 && args[0] == "weight-warning") return DisplayBox(kWeightWarningText);
        if (args.size() == 1 && args[0] == "weight-refusal") return Esc(kWeightRefusalText);
        throw THelpError("no such text");
    }
    throw THelpError("unknown directive '" + name + "'");
}

std::string ExpandDirectives(std::string_view page) {
    static constexpr std::string_view open = "<!--gen:";
    static constexpr std::string_view close = "-->";
    std::string out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t start = page.find(open, from);
        if (start == std::string_view::npos) break;
        const std::size_t end = page.find(close, start);
        if (end == std::string_view::npos) throw THelpError("unterminated directive");
        out.append(page.substr(from, start - from));
        const std::string_view body = page.substr(start + open.size(), end - start - open.size());
        try {
            out += Directive(body);
        } catch (const std::exception& error) {
            throw THelpError("<!--gen:" + std::string(body) + "-->: " + error.what());
        }
        from = end + close.size();
    }
    out.append(page.substr(from));
    return out;
}

std::string ToWindows1251(std::string_view utf8, bool entities) {
    const iconv_t cd = iconv_open("CP1251", "UTF-8");
    if (cd == iconv_t(-1)) throw THelpError("no UTF-8 to CP1251 conversion on this system");
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        bool malformed = length == 0 || i + length > utf8.size();
        for (std::size_t j = 1; !malformed && j < length; ++j)
            malformed = (static_cast<unsigned char>(utf8[i + j]) & 0xC0) != 0x80;
        if (malformed) {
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
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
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
    static const std::regex charset("charset=(\"?)utf-8", std::regex::icase);
    return std::regex_replace(out, charset, "charset=$1windows-1251");
}

std::vector<std::string> BrokenLinks(const std::map<std::string, std::string>& pages) {
    static const std::regex anchor(R"re((?:name|id)\s*=\s*"([^"]+)")re");
    // Links of the pages, and the pages that the contents and the index point to.
    static const std::regex link(
        R"re((?:href|name="Local"\s+value)\s*=\s*"([^"#:]*)(?:#([^"]*))?")re");
    std::map<std::string, std::set<std::string>> anchors;
    for (const auto& [file, text] : pages)
        for (auto it = std::sregex_iterator(text.begin(), text.end(), anchor);
             it != std::sregex_iterator(); ++it)
            anchors[file].insert((*it)[1]);
    std::vector<std::string> broken;
    for (const auto& [file, text] : pages)
        for (auto it = std::sregex_iterator(text.begin(), text.end(), link);
             it != std::sregex_iterator(); ++it) {
            const std::string target = (*it)[1].str().empty() ? file : (*it)[1].str();
            const std::string fragment = (*it)[2];
            if (target.ends_with(".css")) continue;
            const bool found =
                pages.contains(target) && (fragment.empty() || anchors[target].contains(fragment));
            if (!found) broken.push_back(file + " -> " + (*it)[0].str());
        }
    return broken;
}
