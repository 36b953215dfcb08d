#pragma once

// A student who works a variant through a lab session, and the right answers of its typed cells
// from the independent oracle: for the tests of the report and of what keeps a session.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BenchFixture.h"
#include "BenchOracle.h"
#include "unElements.h"
#include "unJournal.h"
#include "unKernel.h"
#include "unLabSession.h"
#include "unPanelModel.h"
#include "unReport.h"

inline std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = text.find(at, from);
        parts.push_back(text.substr(from, end - from));
        if (end == std::string::npos) return parts;
        from = end + 1;
    }
}

inline std::string OracleValue(const TBenchOracle& oracle, std::string_view label) {
    for (const std::string& line : Split(oracle.Display(), '\n')) {
        const std::size_t colon = line.find(" : ");
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (name != label) continue;
        std::string value = line.substr(colon + 3);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        return value;
    }
    return {};
}

// The keys that change an entered word `from` into `to`: ones going out first, so the
// constant-weight code never holds a third one.
inline std::vector<std::string> KeysFor(int row, const std::string& from, const std::string& to) {
    std::vector<std::string> keys;
    for (const char goingOut : {'1', '0'})
        for (std::size_t i = 0; i < to.size(); ++i)
            if (from[i] != to[i] && from[i] == goingOut)
                keys.push_back("K2" + std::to_string(row) + std::to_string(i + 1));
    return keys;
}

inline int Ones(const std::string& word) { return int(std::count(word.begin(), word.end(), '1')); }

inline std::string Xor(const std::string& a, const std::string& b) {
    std::string sum = a;
    for (std::size_t i = 0; i < a.size(); ++i) sum[i] = a[i] == b[i] ? '0' : '1';
    return sum;
}

// A code as the oracle bench shows it: the entered words, their code words, the syndrome of a
// single error in each position, and whether it names the symbol to correct.
struct TOracleCode {
    int k = 0;  // 0: the code word is entered whole
    int n = 0;
    std::map<std::string, std::string> words;  // entered word -> code word
    std::vector<std::string> columns;
    bool hamming = false;
    int code_ = 0;

    explicit TOracleCode(int code) : code_(code) {
        TBenchOracle o;
        o.TurnTo(code, 1);
        k = int(OracleValue(o, "Перв. код").size());
        n = int(OracleValue(o, "Корр. код").size());
        const int width = k != 0 ? k : n;
        const std::string start = k != 0 ? std::string(std::size_t(k), '0') : "00011";
        for (unsigned w = 0; w < (1u << width); ++w) {
            std::string entered;
            for (int i = width - 1; i >= 0; --i) entered += (w >> i & 1) != 0 ? '1' : '0';
            if (k == 0 && Ones(entered) != 2) continue;  // the constant-weight rule
            o.TurnTo(code, 1);
            for (const std::string& key : KeysFor(1, start, entered)) {
                o.PressKey(key);
                o.ReleaseKey(key);
            }
            words[entered] = OracleValue(o, "Корр. код");
        }
        for (int p = 1; p <= n; ++p) {
            o.TurnTo(code, 3);
            o.PressKey("K22" + std::to_string(p));
            columns.push_back(OracleValue(o, "Синдр. ош."));
        }
        hamming = !OracleValue(o, "Иск. симв.").empty();
    }

    // Whether the oracle's bench sees the error on the word entered.
    bool Detects(const std::string& entered, const std::string& error) const {
        return Shows(entered, error, "Обнар. ош.") == "Да";
    }
    std::string SyndromeOf(const std::string& entered, const std::string& error) const {
        return Shows(entered, error, "Синдр. ош.");
    }
    // A line of the oracle's display with an error on the word entered.
    std::string Shows(const std::string& entered, const std::string& error,
                      std::string_view label) const {
        TBenchOracle o;
        o.TurnTo(code_, 3);
        const std::string start = k != 0 ? std::string(std::size_t(k), '0') : "00011";
        for (const std::string& key : KeysFor(1, start, entered)) {
            o.PressKey(key);
            o.ReleaseKey(key);
        }
        for (const std::string& key : KeysFor(2, std::string(error.size(), '0'), error)) {
            o.PressKey(key);
            o.ReleaseKey(key);
        }
        return OracleValue(o, label);
    }

    std::set<std::string> CodeWords() const {
        std::set<std::string> set;
        for (const auto& [entered, word] : words) set.insert(word);
        return set;
    }
    bool Linear() const {
        const std::set<std::string> set = CodeWords();
        for (const std::string& a : set)
            for (const std::string& b : set)
                if (!set.contains(Xor(a, b))) return false;
        return true;
    }
    int Distance() const {
        int d = n;
        for (const std::string& a : CodeWords())
            for (const std::string& b : CodeWords())
                if (a != b) d = std::min(d, Ones(Xor(a, b)));
        return d;
    }
    std::string Nearest(const std::string& received) const {
        int best = n + 1, ties = 0;
        std::string nearest;
        for (const std::string& word : CodeWords()) {
            const int d = Ones(Xor(word, received));
            if (d < best)
                best = d, nearest = word, ties = 0;
            else if (d == best)
                ++ties;
        }
        return ties == 0 ? nearest : "—";
    }
    // A word of `width` symbols with a one in `symbol` only.
    static std::string Unit(int width, int symbol) {
        std::string word(std::size_t(width), '0');
        word[std::size_t(symbol - 1)] = '1';
        return word;
    }
    std::string Param(const std::string& name) const {
        const double info = k != 0 ? k : std::log2(double(words.size()));
        char fraction[16];
        if (name == "k") return k != 0 ? std::to_string(k) : "—";
        if (name == "r") return k != 0 ? std::to_string(n - k) : "—";
        if (name == "n") return std::to_string(n);
        if (name == "N") return std::to_string(words.size());
        if (name == "N0") return std::to_string(1 << n);
        if (name == "d") return std::to_string(Distance());
        if (name == "detects") return std::to_string(Distance() - 1);
        if (name == "q") {
            if (k != 0) return std::to_string(k) + "/" + std::to_string(n);
            std::snprintf(fraction, sizeof fraction, "%.3f", info / n);
            return fraction;
        }
        if (k != 0) return std::to_string(n - k) + "/" + std::to_string(k);
        std::snprintf(fraction, sizeof fraction, "%.3f", (n - info) / info);
        return fraction;
    }
};

inline const TOracleCode& OracleCode(int code) {
    static std::map<int, TOracleCode> codes;
    return codes.try_emplace(code, code).first->second;
}

// Which symbols of a code word are check symbols, from the codes' rules.
inline const std::map<int, std::string> kCheckSymbols = {
    {1, "0001"}, {2, "000111"}, {3, "000111"}, {4, "010101"}, {6, "1101000"}, {7, "0000111"}};

// The right value of a typed cell, worked out on the oracle.
inline std::string OracleAnswer(const TReport& report, const std::string& id) {
    const std::vector<std::string> part = Split(id, '.');
    const int experiment = std::stoi(part[0]);
    const TOracleCode& c = OracleCode(report.tasks.code);
    const auto cell = [&](const std::string& column) {
        const auto it = report.cells.find(part[0] + "." + part[1] + "." + part[2] + "." + column);
        return it == report.cells.end() ? std::string() : it->second;
    };
    if (part.size() == 2) {
        if (experiment == 2 && part[1] == "corrects") return std::to_string((c.Distance() - 1) / 2);
        if (part[1] == "undetected" || part[1] == "undetectedWeight") {
            // The least heavy error the oracle's bench misses on the first word sent.
            const std::string entered = report.cells.at(CellId(3, "sent", 1, "entered"));
            std::string least;
            for (unsigned e = 1; e < (1u << c.n); ++e) {
                std::string vector;
                for (int i = c.n - 1; i >= 0; --i) vector += (e >> i & 1) != 0 ? '1' : '0';
                if ((least.empty() || Ones(vector) < Ones(least)) && !c.Detects(entered, vector))
                    least = vector;
            }
            if (least.empty()) return "—";
            return part[1] == "undetected" ? least : std::to_string(Ones(least));
        }
        return c.Param(part[1]);
    }
    const int row = std::stoi(part[2]);
    const std::string& column = part[3];
    if (part[1] == "G") return c.words.at(TOracleCode::Unit(c.k, row));
    if (part[1] == "H") {
        std::string line;
        for (const std::string& syndrome : c.columns) line += syndrome[std::size_t(row - 1)];
        return line;
    }
    // A row the bench has not filled has nothing to check against.
    if ((part[1] == "words" && cell("code").empty()) ||
        (part[1] == "errors" && cell("error").empty()))
        return {};
    if (part[1] == "words") return std::to_string(Ones(cell("code")));
    if (part[1] == "hand") {
        const std::string word = c.words.at(cell("entered"));
        if (column == "code") return word;
        if (!kCheckSymbols.contains(report.tasks.code)) return "—";
        std::string check;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (kCheckSymbols.at(report.tasks.code)[i] == '1') check += word[i];
        return check;
    }
    if (part[1] == "singles") {
        const std::string sent = c.words.at(report.cells.at(CellId(3, "sent", 1, "entered")));
        return c.Nearest(Xor(sent, cell("error")));
    }
    if (part[1] == "errors") {
        if (column == "weight") return std::to_string(Ones(cell("error")));
        const int sent = std::stoi(cell("sent"));
        return c.SyndromeOf(report.cells.at(CellId(3, "sent", sent, "entered")), cell("error"));
    }
    const TOracleCode& s = OracleCode(row);  // the summary's row is a code
    if (column == "corrects") return s.hamming ? std::to_string((s.Distance() - 1) / 2) : "0";
    return s.Param(column);
}

// A value that is wrong whatever the right one: a word with its first symbol flipped, another
// number, a number for a dash.
inline std::string WrongOf(const std::string& right) {
    if (right == "—") return "1";
    if (right.find_first_not_of("01") == std::string::npos && right.size() > 1)
        return (right[0] == '0' ? "1" : "0") + right.substr(1);
    if (right.find('/') != std::string::npos) return "9/2";
    if (right.find('.') != std::string::npos) return "0.9";
    return std::to_string(std::stoi(right) + 1);
}

// A bench with a journal, worked through the three experiments of a variant as a student does.
struct TStudent {
    TJournal::TClock clock;  // the journal's; the system clock when empty
    TPanelModel panel;
    TLabSession lab{(StartBench(panel), panel), clock};
    const TJournal& journal = lab.Journal();
    TStudent() = default;
    explicit TStudent(TJournal::TClock pace) : clock(std::move(pace)) {}
    void Turn(int codeType, int mode) {
        for (const auto& [name, target] : {std::pair{"S41", codeType}, std::pair{"S42", mode}})
            while (panel.Tag(name) != target)
                lab.TurnSwitch(name,
                               panel.Tag(name) < target ? TMouseButton::Left : TMouseButton::Right,
                               TInputSource::Mouse);
    }
    std::string Row(int row, int width) { return panel.Row("L2" + std::to_string(row), width); }
    void Enter(int row, const std::string& word) {
        for (const std::string& key : KeysFor(row, Row(row, int(word.size())), word))
            ClickKey(lab, key);
    }
    void Work(const TReportTasks& t) {
        const TOracleCode& c = OracleCode(t.code);
        const unsigned w = unsigned(c.k != 0 ? c.k : c.n);
        Turn(t.code, 1);
        for (const auto& [entered, word] : c.words) Enter(1, entered);

        Turn(t.code, 2);
        for (const auto& [a, b] : t.pairs2) {
            Enter(1, BitsToText(a, w));
            Enter(2, BitsToText(b, w));
        }

        Turn(t.code, 3);
        for (std::size_t s = 0; s < t.sent3.size(); ++s) {
            Enter(1, BitsToText(t.sent3[s], w));
            std::vector<std::string> errors;
            for (int p = 1; s == 0 && p <= c.n; ++p) errors.push_back(TOracleCode::Unit(c.n, p));
            for (uint8_t e : t.errors3) errors.push_back(BitsToText(e, unsigned(c.n)));
            for (const std::string& e : errors) {
                Enter(2, e);
                Enter(2, std::string(e.size(), '0'));
            }
        }
    }
};

// A variant of each code, so the experiments meet every code.
inline std::vector<int> OneVariantPerCode() {
    std::vector<int> variants;
    for (int code = 1; code <= 7; ++code)
        for (int v = 1; v <= kVariantCount; ++v)
            if (TasksOfVariant(v).code == code) {
                variants.push_back(v);
                break;
            }
    return variants;
}
