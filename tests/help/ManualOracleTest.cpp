// The manual's worked examples and tables against the independent oracle of the bench, so a
// fault in the kernel or the bench logic cannot pass into the manual unnoticed: the manual is
// generated from that code, the oracle is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "BenchOracle.h"
#include "HelpContent.h"
#include "HelpDirectives.h"
#include "HelpHtml.h"
#include "unKernel.h"
#include "unScreenReader.h"

namespace {

using TWords = std::vector<std::string>;

// Reads lamps from..to as a word, the lowest number leftmost; a non-zero tag is a lit lamp.
std::string Lamps(const TBenchOracle& bench, const std::string& prefix, int from, int to) {
    std::string word;
    for (int i = from; i <= to; ++i) word += bench.Tag(prefix + std::to_string(i)) ? '1' : '0';
    return word;
}

// Callers go on to use elements 1 to the count returned, so this relies on the visible ones of a
// row being numbered from 1 without gaps.
int CountShown(const TBenchOracle& bench, const std::string& prefix, int last) {
    int shown = 0;
    for (int i = 1; i <= last; ++i) shown += bench.Visible(prefix + std::to_string(i));
    return shown;
}

// The highest bit comes first, matching lamp 1 on the left: Bits(5, 4) is "0101". Bits above the
// width are dropped.
std::string Bits(unsigned value, int width) {
    std::string word(std::size_t(width), '0');
    for (int i = 0; i < width; ++i)
        if (value >> (width - 1 - i) & 1) word[std::size_t(i)] = '1';
    return word;
}

int Ones(const std::string& word) { return int(std::count(word.begin(), word.end(), '1')); }

// Goes by the length of a, so b must be at least as long.
std::string Xor(const std::string& a, const std::string& b) {
    std::string out = a;
    for (std::size_t i = 0; i < a.size(); ++i) out[i] = a[i] == b[i] ? '0' : '1';
    return out;
}

// Callers count on one click flipping one symbol, so they click only where a symbol has to change.
void Click(TBenchOracle& bench, const std::string& key) {
    bench.PressKey(key);
    bench.ReleaseKey(key);
}

// A code as the oracle's bench shows it, experiment by experiment.
struct TOracleCode {
    int k = 0;  // keys of the first row; the constant-weight code enters its word with them
    int n = 0;
    // Check lamps shown, which is also the width of a syndrome.
    int s = 0;
    bool entersWord = false;  // the keys enter the code word itself
    TWords words;             // code words in the order of the words entered
    TWords entered;           // what the keys entered for each word
};

// Learns the code purely by working the oracle's bench, asking nothing of the kernel, so that a
// comparison with the kernel's tables means something. Widths are read from what is visible, and
// the two experiments are both visited because the syndrome lamps are counted in the second one.
TOracleCode ReadCode(int code) {
    TOracleCode c;
    TBenchOracle bench;
    bench.TurnTo(code, mdCorrectiveCode);
    c.k = CountShown(bench, "K21", 5);
    c.n = CountShown(bench, "L11", 7);
    c.entersWord = CountShown(bench, "L21", 5) == 0;  // its input lamps are hidden
    bench.TurnTo(code, mdErrorSyndrome);
    c.s = CountShown(bench, "L13", 3);
    if (!c.entersWord) {
        // Information words go in rising order, so the code word for a given information word sits
        // at that index; the generator matrix check depends on this.
        for (unsigned info = 0; info < (1u << c.k); ++info) {
            bench.TurnTo(code, mdCorrectiveCode);
            const std::string bits = Bits(info, c.k);
            // Only the ones are clicked, which relies on TurnTo having put the keys back to their
            // starting state for each word.
            for (int i = 0; i < c.k; ++i)
                if (bits[std::size_t(i)] == '1') Click(bench, "K21" + std::to_string(i + 1));
            c.entered.push_back(bits);
            c.words.push_back(Lamps(bench, "L11", 1, c.n));
        }
        return c;
    }
    // The word entered is the code word: the code words are the words its check passes.
    bench.TurnTo(code, mdErrorSyndrome);
    const std::string start = Lamps(bench, "L11", 1, c.n);
    // Running through all the error vectors turns the starting word into each word of n symbols
    // once. From 00011, for example, the error 00110 leads to 00101. Those that leave the check
    // lamps dark are the code words.
    for (unsigned e = 0; e < (1u << c.n); ++e) {
        bench.TurnTo(code, mdErrorSyndrome);
        const std::string error = Bits(e, c.n);
        for (int i = 0; i < c.n; ++i)
            if (error[std::size_t(i)] == '1') Click(bench, "K22" + std::to_string(i + 1));
        // The code word is recovered as the start plus the error, so the input keys are never
        // touched and the bench has no reason to refuse.
        if (Lamps(bench, "L13", 1, c.s) == std::string(std::size_t(c.s), '0'))
            c.words.push_back(Xor(start, error));
    }
    // The words were found in the order of the errors, not their own. At equal width, text order
    // is numerical order, which makes the list comparable with the kernel's.
    std::sort(c.words.begin(), c.words.end());
    c.entered = c.words;
    return c;
}

// The bench in "Синдром ошибки" with a word entered; errors are set one key at a time.
class TSyndromeRun {
public:
    // Clicks a key only where its lamp differs from the wanted symbol, because the bench may start
    // with a word already set. The code description is kept by reference and must outlive the run.
    TSyndromeRun(int code, const TOracleCode& c, const std::string& entered) : c_(c) {
        bench_.TurnTo(code, mdErrorSyndrome);
        // Ones go out before others come on, so a constant-weight word never gets a third one.
        for (char wanted : {'0', '1'})
            for (int i = 0; i < c.k; ++i) {
                const std::string key = "K21" + std::to_string(i + 1);
                if (entered[std::size_t(i)] == wanted &&
                    bench_.Tag("L21" + std::to_string(i + 1)) != (wanted == '1'))
                    Click(bench_, key);
            }
        // Mirrors the error keys, all taken to be off after the turn; SetError works out its
        // clicks from this.
        error_ = std::string(std::size_t(c.n), '0');
    }
    // Clicks just the keys that differ from the last vector: going from 0110 to 0100 takes one
    // click, on K223. The stored vector must be updated after each change, or the next difference
    // would be wrong.
    void SetError(const std::string& error) {
        for (int i = 0; i < c_.n; ++i)
            if (error[std::size_t(i)] != error_[std::size_t(i)])
                Click(bench_, "K22" + std::to_string(i + 1));
        error_ = error;
    }
    std::string Sent() const { return Lamps(bench_, "L11", 1, c_.n); }
    std::string Received() const { return Lamps(bench_, "L12", 1, c_.n); }
    std::string Syndrome() const { return Lamps(bench_, "L13", 1, c_.s); }
    // The seven symbol lamps are split between two rows: 1 to 3 are in L23, and 4 to 7 in L13,
    // whose first three lamps hold the syndrome. Meaningful for the Hamming codes only.
    std::string Located() const {
        std::string word = Lamps(bench_, "L23", 1, 3);
        return word + Lamps(bench_, "L13", 4, 7);
    }
    const TBenchOracle& Bench() const { return bench_; }

private:
    const TOracleCode& c_;
    TBenchOracle bench_;
    std::string error_;
};

class ManualOracleTest : public testing::TestWithParam<int> {
protected:
    // Reading a code takes many turns of the bench, so each is read once and shared by the tests.
    // References handed out stay valid when another code is added, since a map does not move its
    // elements.
    static const TOracleCode& Code(int code) {
        static std::map<int, TOracleCode> codes;
        if (!codes.contains(code)) codes[code] = ReadCode(code);
        return codes[code];
    }
};

// Compares the list of words, the parameters, and then the written rules for the check symbols, by
// using those rules to encode.
TEST_P(ManualOracleTest, CodeWordsParametersAndCheckSymbols) {
    const int code = GetParam();
    const TOracleCode& oracle = Code(code);
    TWords words;
    for (uint8_t w : CodeWords(code)) words.push_back(Bits(w, oracle.n));
    EXPECT_EQ(words, oracle.words);

    // Starts above any possible distance, so the first pair of different words replaces it.
    int d = oracle.n + 1;
    for (const std::string& a : oracle.words)
        for (const std::string& b : oracle.words)
            if (a != b) d = std::min(d, Ones(Xor(a, b)));
    const TCodeParams p = CodeParams(code);
    EXPECT_EQ(p.d, d);
    EXPECT_EQ(p.N, int(oracle.words.size()));
    EXPECT_EQ(p.n, oracle.n);

    // The check symbols as the manual writes them rebuild every code word the oracle shows.
    const std::vector<TSymbolRule> rules = CheckSymbolRules(code);
    // Only the code whose keys enter the word itself has no information symbols to write rules
    // with.
    EXPECT_EQ(rules.empty(), oracle.entersWord);
    const std::vector<std::string> names = SymbolNames(code);
    for (std::size_t w = 0; w < oracle.words.size() && !rules.empty(); ++w) {
        std::map<std::string, char> value;
        for (int i = 0; i < oracle.k; ++i)
            value["a" + std::to_string(i + 1)] = oracle.entered[w][std::size_t(i)];
        // Each result is stored under its symbol's name before the next rule is applied, so a rule
        // may build on an earlier one. A name not yet known makes at() throw and fails the test.
        for (const TSymbolRule& rule : rules) {
            // Starts from 1 for an inverted rule, and each term that is 1 flips it: an inverted
            // copy of a symbol equal to 1 gives 1 ^ 1 = 0.
            int bit = rule.inverted;
            for (const std::string& term : rule.terms) bit ^= value.at(term) == '1';
            value[rule.symbol] = char('0' + bit);
        }
        std::string rebuilt;
        // Symbols are joined in the order of their names on the bench, as check symbols need not
        // stand after the information ones.
        for (const std::string& name : names) rebuilt += value.at(name);
        EXPECT_EQ(rebuilt, oracle.words[w]) << "information word " << oracle.entered[w];
    }
}

TEST_P(ManualOracleTest, MatricesAndSingleErrorSyndromes) {
    const int code = GetParam();
    const TOracleCode& oracle = Code(code);
    const std::set<std::string> words(oracle.words.begin(), oracle.words.end());
    // A code is linear when it holds the zero word and the sum of any two of its words; this is
    // tested directly, without trusting a list of which codes are linear.
    bool closed = words.contains(std::string(std::size_t(oracle.n), '0'));
    for (const std::string& a : words)
        for (const std::string& b : words) closed = closed && words.contains(Xor(a, b));

    // The syndromes a single error gives, over every word the bench can send.
    std::vector<std::set<std::string>> single(std::size_t(oracle.n));
    // A set per position, because in a code that is not linear the same single error may light
    // different syndromes on different words. A linear one leaves a single entry in each set.
    for (const std::string& entered : oracle.entered) {
        TSyndromeRun run(code, oracle, entered);
        for (int p = 0; p < oracle.n; ++p) {
            std::string error(std::size_t(oracle.n), '0');
            error[std::size_t(p)] = '1';
            run.SetError(error);
            single[std::size_t(p)].insert(run.Syndrome());
        }
    }
    const std::vector<std::vector<uint8_t>> manual = SingleErrorSyndromes(code);
    ASSERT_EQ(manual.size(), single.size());
    for (std::size_t p = 0; p < single.size(); ++p) {
        std::set<std::string> shown;
        // The kernel's list is turned into a set too, so neither order nor repeats matter, only
        // which syndromes occur.
        for (uint8_t s : manual[p]) shown.insert(Bits(s, oracle.s));
        EXPECT_EQ(shown, single[p]) << "position " << p + 1;
    }

    const std::optional<TMatrices> m = LinearMatrices(code);
    // Matrices must be there for exactly those codes that are closed under addition and have
    // information symbols; both a missing pair and one too many fail.
    ASSERT_EQ(m.has_value(), closed && !oracle.entersWord);
    if (m) {
        ASSERT_EQ(m->generatorRows.size(), std::size_t(oracle.k));
        // Row i of the generator matrix is the code word of the information word with a single one
        // at symbol i + 1. With k = 4 and i = 0 that is 1000, found at index 8 of the list.
        for (int i = 0; i < oracle.k; ++i)
            EXPECT_EQ(Bits(m->generatorRows[std::size_t(i)], oracle.n),
                      oracle.words[std::size_t(1) << (oracle.k - 1 - i)]);
        // A column of the check matrix is the syndrome of an error in that position. Comparing it
        // as a set of one element also demands that the bench showed no other syndrome there.
        for (int p = 0; p < oracle.n; ++p)
            EXPECT_EQ(std::set<std::string>{Bits(m->checkColumns[std::size_t(p)], oracle.s)},
                      single[std::size_t(p)]);
    }

    // A decoding table exists where every single error has one syndrome of its own.
    std::set<std::string> distinct;
    bool decodable = true;
    // The size is tested before the first element is read. A repeated syndrome makes the insertion
    // report false, so two positions that light the same lamps, such as a1 and b1 of the
    // repetition code, rule the table out.
    for (const std::set<std::string>& s : single) {
        decodable = decodable && s.size() == 1 && Ones(*s.begin()) != 0 &&
                    distinct.insert(*s.begin()).second;
    }
    const auto table = DecodingTable(code);
    ASSERT_EQ(table.has_value(), decodable);
    if (table)
        for (int p = 0; p < oracle.n; ++p) {
            std::string error(std::size_t(oracle.n), '0');
            error[std::size_t(p)] = '1';
            // Stays false if the syndrome is not in the table at all, so a missing row fails just
            // as a wrong one does.
            bool found = false;
            for (const auto& [syndrome, vector] : *table)
                if (Bits(syndrome, oracle.s) == *single[std::size_t(p)].begin())
                    found = Bits(vector, oracle.n) == error;
            EXPECT_TRUE(found) << "position " << p + 1;
        }
}

// Every error on every word as the oracle's lamps show it, counted by weight: per vector where
// the outcome never depends on the word, else per pair (word, vector).
struct TOracleErrors {
    // Set if even one vector has different outcomes on two words; it then holds for the whole
    // table, not for single rows.
    bool dependsOnWord = false;
    std::vector<TWeightCounts> rows;  // weights 1..n
};

// Works in two passes. The first records the outcome of each error on each word; only when all are
// known can it be said whether the word matters, and so what the second pass has to count as a
// case.
TOracleErrors CountOnOracle(int code, const TOracleCode& oracle) {
    const bool hamming = IsHammingCode(code);
    std::map<std::string, std::vector<TOutcome>> outcomes;  // error -> outcome per word
    for (const std::string& entered : oracle.entered) {
        TSyndromeRun run(code, oracle, entered);
        // Gray code order: one key a step.
        for (unsigned g = 1; g < (1u << oracle.n); ++g) {
            // The vectors for g = 1, 2, 3, 4 end in 001, 011, 010, 110. Each non-zero vector comes
            // up exactly once, and starting from 1 leaves out the error-free case.
            const std::string error = Bits(g ^ (g >> 1), oracle.n);
            run.SetError(error);
            TOutcome outcome = TOutcome::Undetected;
            // Dark check lamps mean the error passed unnoticed, since the zero vector is never
            // among those tried.
            if (Ones(run.Syndrome()) != 0) {
                outcome = TOutcome::Detected;
                // A correction succeeds if flipping the marked symbol in the received word gives
                // back the sent one; any other result is a wrong correction. Codes that only
                // detect stay at Detected.
                if (hamming)
                    outcome = Xor(run.Received(), run.Located()) == run.Sent()
                                  ? TOutcome::Corrected
                                  : TOutcome::WronglyCorrected;
            }
            outcomes[error].push_back(outcome);
        }
    }
    TOracleErrors counted;
    // If no two neighbours in a list differ, the whole list is equal, so comparing neighbours is
    // enough.
    for (const auto& [error, list] : outcomes)
        counted.dependsOnWord =
            counted.dependsOnWord ||
            std::adjacent_find(list.begin(), list.end(), std::not_equal_to<>()) != list.end();
    counted.rows.resize(std::size_t(oracle.n));
    for (const auto& [error, list] : outcomes) {
        // Weight w is kept at index w - 1; the zero vector was never recorded, so the index cannot
        // go below 0.
        TWeightCounts& row = counted.rows[std::size_t(Ones(error) - 1)];
        row.weight = Ones(error);
        // Where the word does not matter, the first word's outcome stands for all of them and the
        // vector is counted once.
        for (std::size_t w = 0; w < (counted.dependsOnWord ? list.size() : 1); ++w) {
            ++row.cases;
            row.undetected += list[w] == TOutcome::Undetected;
            // Detected takes in both kinds of correction, so it always complements undetected to
            // the number of cases.
            row.detected += list[w] != TOutcome::Undetected;
            row.corrected += list[w] == TOutcome::Corrected;
            row.wronglyCorrected += list[w] == TOutcome::WronglyCorrected;
        }
    }
    return counted;
}

// Compares the kernel's counts with the lamps, then the probabilities computed from them, and for
// the Hamming codes also the symbol marked for each syndrome.
TEST_P(ManualOracleTest, ErrorTablesAndProbabilities) {
    const int code = GetParam();
    const TOracleCode& oracle = Code(code);
    const bool hamming = IsHammingCode(code);
    const TOracleErrors counted = CountOnOracle(code, oracle);
    const bool dependsOnWord = counted.dependsOnWord;
    const std::vector<TWeightCounts>& rows = counted.rows;
    const TErrorTable table = CountErrors(code);
    EXPECT_EQ(table.overWords, dependsOnWord);
    ASSERT_EQ(table.rows.size(), rows.size());
    for (std::size_t w = 0; w < rows.size(); ++w) {
        SCOPED_TRACE("weight " + std::to_string(w + 1));
        EXPECT_EQ(table.rows[w].cases, rows[w].cases);
        EXPECT_EQ(table.rows[w].undetected, rows[w].undetected);
        EXPECT_EQ(table.rows[w].detected, rows[w].detected);
        EXPECT_EQ(table.rows[w].corrected, rows[w].corrected);
        EXPECT_EQ(table.rows[w].wronglyCorrected, rows[w].wronglyCorrected);
    }

    // Σ A_w p^w (1 − p)^(n − w), the A_w per sent word.
    const double perWord = dependsOnWord ? double(oracle.words.size()) : 1.0;
    // One given vector of weight w has the chance p^w (1 - p)^(n - w). For the parity code at p =
    // 0.1 the missed errors add up to 6 * 0.01 * 0.81 + 0.0001 = 0.0487.
    for (double p : {1e-1, 1e-2, 1e-3}) {
        double undetected = 0, wrong = 0;
        for (std::size_t w = 0; w < rows.size(); ++w) {
            const double chance =
                std::pow(p, double(w + 1)) * std::pow(1 - p, double(oracle.n) - double(w + 1));
            undetected += rows[w].undetected / perWord * chance;
            wrong += rows[w].wronglyCorrected / perWord * chance;
        }
        // The tolerance is relative, as the values shrink by orders of magnitude with p. When the
        // expected value is zero it is zero too, and the kernel has to give exactly zero.
        EXPECT_NEAR(table.Probability(&TWeightCounts::undetected, p), undetected,
                    undetected * 1e-9);
        EXPECT_NEAR(table.Probability(&TWeightCounts::wronglyCorrected, p), wrong, wrong * 1e-9);
    }

    if (hamming) {
        // The symbol the bench marks for each syndrome.
        TSyndromeRun run(code, oracle, oracle.entered.front());
        const std::map<uint8_t, uint8_t> located = LocatedSymbols(code);
        // Step 0 is the word without an error, which has to give the zero syndrome and mark
        // nothing.
        for (int p = 0; p <= oracle.n; ++p) {
            std::string error(std::size_t(oracle.n), '0');
            if (p > 0) error[std::size_t(p - 1)] = '1';
            run.SetError(error);
            bool found = false;
            for (const auto& [syndrome, vector] : located)
                if (Bits(syndrome, 3) == run.Syndrome()) found = Bits(vector, 7) == run.Located();
            EXPECT_TRUE(found) << "error " << error;
        }
    }
}

// What the pages say each code detects, and the booklet's smallest undetectable error, are the
// oracle's counts put into words.
TEST_P(ManualOracleTest, DetectionWording) {
    const int code = GetParam();
    const TOracleErrors counted = CountOnOracle(code, Code(code));
    // Joins weights as a sentence would: 1 and 3 give "1 и 3"; 1, 2 and 3 give "1, 2 и 3"; an
    // empty list reads "нет".
    const auto list = [](const std::vector<int>& weights) {
        std::string text;
        for (std::size_t i = 0; i < weights.size(); ++i)
            text += (i == 0                    ? ""
                     : i + 1 == weights.size() ? " и "
                                               : ", ") +
                    std::to_string(weights[i]);
        return weights.empty() ? std::string("нет") : text;
    };
    std::vector<int> always, never;
    int smallest = 0;
    // Rows come in rising weight, so the first with an undetected case holds the smallest such
    // weight; 0 means none found yet. A weight detected in some cases only goes into neither list.
    for (const TWeightCounts& row : counted.rows) {
        if (row.undetected == 0) always.push_back(row.weight);
        if (row.undetected == row.cases) never.push_back(row.weight);
        if (row.undetected > 0 && smallest == 0) smallest = row.weight;
    }
    const std::string c = std::to_string(code);
    EXPECT_EQ(Directive("always-detected " + c), list(always));
    EXPECT_EQ(Directive("never-detected " + c), list(never));

    // With retransmission on detection, the word finally accepted is wrong with probability
    // P_н.о. / (1 − P_обн), the probabilities per transmission.
    const double p = 0.1, perWord = counted.dependsOnWord ? double(Code(code).words.size()) : 1.0;
    // Each caught transmission is repeated, so the chances form a series: missed * (1 + caught +
    // caught^2 + ...) = missed / (1 - caught). For the parity code that is 0.0487 / (1 - 0.2952),
    // about 0.0691.
    double missed = 0, caught = 0;
    for (const TWeightCounts& row : counted.rows) {
        const double chance = std::pow(p, row.weight) * std::pow(1 - p, Code(code).n - row.weight);
        missed += row.undetected / perWord * chance;
        caught += row.detected / perWord * chance;
    }
    // The last argument is the power of ten: 1 stands for p = 10^-1, the 0.1 used above.
    const std::string accepted = Directive("accepted-wrong " + c + " 1");
    // The sign before and the comma after pin the whole number, so a longer one that merely
    // contains these digits does not match.
    EXPECT_NE(accepted.find("= " + manual::Scientific(missed) + ","), std::string::npos)
        << accepted;
    EXPECT_TRUE(accepted.ends_with(manual::Scientific(missed / (1 - caught)))) << accepted;

    // A row's cells after the code's name, their text without tags.
    const auto cells = [&](const std::string& table) {
        std::vector<std::string> texts;
        const std::size_t row = table.find(CodeTypeName(code));
        const std::size_t end = table.find("</tr>", row);
        // Stops at the end of the code's own row; when no cell is left, npos is greater than the
        // row's end and stops the loop as well.
        for (std::size_t at = table.find("<td", row); at < end; at = table.find("<td", at + 1)) {
            const std::string cell = table.substr(
                table.find('>', at) + 1, table.find("</td>", at) - table.find('>', at) - 1);
            texts.push_back(std::regex_replace(cell, std::regex("<[^>]*>"), ""));
        }
        return texts;
    };
    const std::vector<std::string> smallestRow = cells(Directive("smallest-undetected"));
    ASSERT_FALSE(smallestRow.empty());
    EXPECT_EQ(smallestRow[0], std::to_string(smallest));

    // Capabilities by the distance alone: detection up to d − 1, or correction up to (d − 1)/2.
    int d = 8;
    for (const std::string& a : Code(code).words)
        for (const std::string& b : Code(code).words)
            if (a != b) d = std::min(d, Ones(Xor(a, b)));
    const std::vector<std::string> capabilities = cells(Directive("capabilities"));
    ASSERT_EQ(capabilities.size(), 6u);
    // For d = 3 this reads 2 detected or 1 corrected; for d = 2 it reads 1 detected, and the
    // correction cell holds words instead of a zero.
    EXPECT_EQ(capabilities[3], std::to_string(d - 1));
    EXPECT_EQ(capabilities[4], d < 3 ? "не исправляет" : std::to_string((d - 1) / 2));
}

INSTANTIATE_TEST_SUITE_P(AllCodes, ManualOracleTest, testing::Range(1, 8),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Code" + std::to_string(info.param);
                         });

// ---- the pages -------------------------------------------------------------------------------

std::vector<std::string> SourceDirectives(const std::string& name) {
    // Collects the arguments of each use of one directive in the manual's sources, so examples
    // added to the pages are tested without a change here.
    std::vector<std::string> found;
    // The name must follow the opening mark directly, so "example" does not pick up
    // "keyboard-example". Arguments may not contain a hyphen, and a directive without arguments is
    // not found.
    const std::regex directive("<!--gen:" + name + " ([^-]*)-->");
    for (const auto& entry : std::filesystem::directory_iterator(TREVALON_HELP_SOURCES)) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The page needs a variable of its own, because the matches point into its text while the
        // loop runs.
        const std::string page = text.str();
        for (auto it = std::sregex_iterator(page.begin(), page.end(), directive);
             it != std::sregex_iterator(); ++it)
            found.push_back((*it)[1]);
    }
    return found;
}

// A display line as the page writes it: escaped, its aligning runs of spaces no-break.
std::string Escaped(std::string text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A space belongs to a run if either neighbour is a space, so both of a pair become
        // no-break while a single one stays ordinary.
        const bool run = c == ' ' && ((i + 1 < text.size() && text[i + 1] == ' ') ||
                                      (i > 0 && text[i - 1] == ' '));
        out += run ? "&nbsp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    }
    return out;
}

// Empty lines are dropped, so line numbers used with this list count only lines with text.
std::vector<std::string> DisplayLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// Every worked example of the manual, step by step: what the manual shows is what the oracle's
// bench shows after the same clicks.
TEST(ManualPagesTest, WorkedExamplesMatchTheOracle) {
    // Plays each example twice, through the code that builds the manual and on the oracle, and
    // compares warnings, display, lamps and keys after each step, then looks for the display's
    // lines in the finished page.
    const std::vector<std::string> examples = SourceDirectives("example");
    std::set<std::pair<int, int>> pairs;
    for (const std::string& args : examples) {
        SCOPED_TRACE(args);
        std::istringstream in(args);
        int mode = 0, code = 0;
        in >> mode >> code;
        pairs.insert({code, mode});
        // Starts with one group open for the keys before the first slash.
        std::vector<std::vector<std::string>> groups(1);
        for (std::string word; in >> word;) {
            if (word == "/")
                groups.emplace_back();
            else
                groups.back().push_back(word);
        }
        const std::vector<TExampleStep> steps = PlayExample(code, mode, groups);
        const std::string html = Directive("example " + args);
        TBenchOracle bench;
        bench.TurnTo(code, mode);
        // Carries on across the steps of one example, so the displays must stand in the page in
        // the order they were reached, not just somewhere in it.
        std::size_t at = 0;
        for (std::size_t s = 0; s < steps.size(); ++s) {
            SCOPED_TRACE("step " + std::to_string(s + 1));
            std::vector<std::string> warnings;
            for (const std::string& key : steps[s].keys) {
                // Warnings of all the keys of a step are gathered in order, since the example
                // keeps them per step and not per key.
                for (const std::string& w : bench.PressKey(key).warnings) warnings.push_back(w);
                bench.ReleaseKey(key);
            }
            EXPECT_EQ(steps[s].warnings, warnings);
            EXPECT_EQ(steps[s].panel.display, bench.Display());
            for (std::size_t e = 0; e < kOracleElementCount; ++e) {
                const TOracleElement& element = TBenchOracle::Elements()[e];
                // Other kinds of elements are not compared one by one here; the display's text is
                // checked as a whole above.
                if (element.kind != TOracleKind::Lamp && element.kind != TOracleKind::Key) continue;
                EXPECT_EQ(steps[s].panel.Visible(element.name), bench.Visible(e)) << element.name;
                if (element.kind == TOracleKind::Lamp) {
                    EXPECT_EQ(steps[s].panel.Tag(element.name), bench.Tag(e)) << element.name;
                }
            }
            // The page shows the oracle's display text at this step, after the earlier ones.
            for (const std::string& line : DisplayLines(bench.Display())) {
                const std::size_t found = html.find(Escaped(line), at);
                ASSERT_NE(found, std::string::npos) << line;
                at = found;
            }
        }
    }
    // Seven codes in three experiments make 21. The set ignores repeats, so a second example for
    // one pair cannot hide a missing one.
    EXPECT_EQ(pairs.size(), 21u) << "every code in every experiment has a worked example";
}

// The worked example done with the keyboard: after each key the page says what the screen
// reader speaks, the display lines that changed, written for the ear; they are the lines the
// oracle's display changes, in their order.
TEST(ManualPagesTest, KeyboardExampleSaysWhatTheOracleShows) {
    const std::vector<std::string> examples = SourceDirectives("keyboard-example");
    // Without an example the loop would have nothing to do and the test would pass without
    // checking anything.
    ASSERT_FALSE(examples.empty());
    for (const std::string& args : examples) {
        SCOPED_TRACE(args);
        std::istringstream in(args);
        int mode = 0, code = 0;
        in >> mode >> code;
        const std::string html = Directive("keyboard-example " + args);
        TBenchOracle bench;
        bench.TurnTo(code, mode);
        std::size_t at = 0;
        for (std::string key; in >> key;) {
            // Grouping does not matter here, as speech is checked after each single key.
            if (key == "/") continue;
            const std::vector<std::string> before = DisplayLines(bench.Display());
            Click(bench, key);
            const std::vector<std::string> after = DisplayLines(bench.Display());
            for (std::size_t l = 0; l < after.size(); ++l) {
                // Lines are compared by position, and one beyond the end of the old display counts
                // as changed.
                if (l < before.size() && before[l] == after[l]) continue;
                std::string heard;
                // Only the angle brackets are escaped; spaces stay ordinary, unlike in the
                // displays written by Escaped.
                for (char c : ForTheEar(after[l]))
                    heard += c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
                const std::size_t found = html.find(heard, at);
                ASSERT_NE(found, std::string::npos) << key << ": " << heard;
                at = found;
            }
        }
    }
}

// The Hamming codes' verdict tables: each row is what the oracle shows for its error vector.
TEST(ManualPagesTest, VerdictsMatchTheOracle) {
    for (int code : {int(ctHammingNonSystematic), int(ctHammingSystematic)}) {
        const std::string html = Directive("verdicts " + std::to_string(code));
        // Matches one row with seven binary symbols as its heading, up to the nearest row end. The
        // dot does not match a line break, so a row has to be written on one line.
        const std::regex row("<tr><th scope=\"row\"><tt>([01]{7})</tt></th>(.*?)</tr>");
        int rows = 0;
        for (auto it = std::sregex_iterator(html.begin(), html.end(), row);
             it != std::sregex_iterator(); ++it, ++rows) {
            // A fresh bench for each row, so the errors of the row before do not add up with this
            // one.
            TBenchOracle bench;
            bench.TurnTo(code, mdErrorSyndrome);
            const std::string error = (*it)[1];
            for (int p = 0; p < 7; ++p)
                if (error[std::size_t(p)] == '1') Click(bench, "K22" + std::to_string(p + 1));
            const std::vector<std::string> lines = DisplayLines(bench.Display());
            const std::string cells = (*it)[2];
            // Zero-based positions among the lines with text. Only the part after the colon is
            // looked for, as the caption belongs to the table's heading; at() throws if the
            // display is shorter than expected.
            for (std::size_t l : {4u, 7u, 8u}) {
                const std::string value = lines.at(l).substr(lines.at(l).find(" : ") + 3);
                EXPECT_NE(cells.find(Escaped(value)), std::string::npos) << error << ": " << value;
            }
            EXPECT_NE(cells.find(lines.at(9)), std::string::npos) << error;
        }
        // Also guards the loop above: if the pattern stopped matching, no row would be compared
        // and nothing else would fail.
        EXPECT_EQ(rows, 4) << "code " << code;
    }
}

// The lamps and keys each pair's page lists are the ones the oracle's bench shows.
TEST(ManualPagesTest, PairBoardsListWhatTheOracleShows) {
    // Matches a single name or a range of two joined by a dash; the third group is set only for a
    // range.
    const std::regex name("<b>([LK][0-9]+)</b>(–<b>([LK][0-9]+)</b>)?");
    for (int code = 1; code <= 7; ++code)
        for (int mode = 1; mode <= 3; ++mode) {
            const std::string html =
                Directive("pair-boards " + std::to_string(code) + " " + std::to_string(mode));
            std::set<std::string> listed;
            for (auto it = std::sregex_iterator(html.begin(), html.end(), name);
                 it != std::sregex_iterator(); ++it) {
                const std::string first = (*it)[1],
                                  last = (*it)[3].matched ? (*it)[3].str() : first;
                // Expands a range by its last digit, so L211–L213 gives L211, L212 and L213. Both
                // ends must agree in all but that digit.
                for (char c = first.back(); c <= last.back(); ++c)
                    listed.insert(first.substr(0, first.size() - 1) + c);
            }
            TBenchOracle bench;
            bench.TurnTo(code, mode);
            std::set<std::string> shown;
            for (std::size_t e = 0; e < kOracleElementCount; ++e) {
                const TOracleElement& element = TBenchOracle::Elements()[e];
                // K61 and K62 are left out of the comparison, so the listing is held only to the
                // remaining lamps and keys.
                const bool rowElement =
                    (element.kind == TOracleKind::Lamp || element.kind == TOracleKind::Key) &&
                    element.name != "K61" && element.name != "K62";
                if (rowElement && bench.Visible(e)) shown.insert(std::string(element.name));
            }
            // Comparing whole sets catches both an element the page omits and one it lists
            // although the bench hides it.
            EXPECT_EQ(listed, shown) << "pair " << code << ", " << mode;
        }
}

}  // namespace
