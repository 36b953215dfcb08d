/*
 * Derives what the manual states about each code by exhaustively probing the kernel functions
 * Encode, CodeWords and Syndrome and by clicking keys on a simulated panel. Words are held as
 * uint8_t with symbol 1 in the highest used bit, and that order is shared by encoder results,
 * error vectors and lamp readings, so they can be XORed directly. LocatedSymbols reads the
 * correction map off the lamps, and CountErrors and Miscorrections use it to judge Hamming
 * decoding. DecodingTable builds on SingleErrorSyndromes. Nothing is cached between calls, and a
 * result that breaks an assumed form is reported by THelpError or an empty optional.
 */
#include "HelpContent.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "unElements.h"
#include "unKernel.h"

namespace {

// Symbols are numbered from 1 at the left, so symbol must lie in 1..width: for width 7, symbol 1
// gives 1000000 and symbol 7 gives 0000001.
uint8_t UnitWord(int width, int symbol) { return uint8_t(1u << (width - symbol)); }

}  // namespace

// Scans the layout in order and returns a reference to the table entry itself, so nothing is
// copied and the first match wins.
const TElementPlace& PlaceOf(std::string_view name) {
    for (const TElementPlace& place : kMainLayout)
        if (place.name == name) return place;
    throw THelpError("no element " + std::string(name));
}

std::vector<TSymbolRule> CheckSymbolRules(int codeType) {
    if (!IsSeparable(codeType)) return {};
    const int k = InfoLength(codeType), n = CodeLength(codeType);
    // The code word of all-zero information holds the constant part of every symbol, so a bit set
    // here means that symbol is inverted.
    const uint8_t base = Encode(codeType, 0);
    std::vector<uint8_t> flips;  // what flipping a1, a2, .. alone changes in the code word
    for (int i = 1; i <= k; ++i) flips.push_back(Encode(codeType, UnitWord(k, i)) ^ base);
    // Flipping symbols singly proves nothing about combinations, so each of the 2^k information
    // words is rebuilt from base and flips. For information 101 the expected word is base ^
    // flips[0] ^ flips[2]; a product of two symbols in the encoder would show up as a mismatch.
    for (unsigned info = 0; info < (1u << k); ++info) {
        uint8_t expected = base;
        for (int i = 1; i <= k; ++i)
            if (info & UnitWord(k, i)) expected ^= flips[std::size_t(i - 1)];
        if (Encode(codeType, uint8_t(info)) != expected)
            throw THelpError("the encoder of code " + std::to_string(codeType) +
                             " is no sum of information symbols");
    }
    const std::vector<std::string> names = SymbolNames(codeType);
    std::vector<TSymbolRule> rules;
    for (int position = 1; position <= n; ++position) {
        const uint8_t bit = UnitWord(n, position);
        TSymbolRule rule{names[std::size_t(position - 1)], (base & bit) != 0, {}};
        // A term belongs to the rule when flipping it alone changes this position. If only
        // flips[1] and flips[2] have the bit, the terms are a2 and a3.
        for (int i = 1; i <= k; ++i)
            if (flips[std::size_t(i - 1)] & bit) rule.terms.push_back("a" + std::to_string(i));
        // Check symbols are recognised by their leading b. Any other symbol must be a plain copy
        // of the information symbol it is named after, with no inversion and no further terms.
        if (rule.symbol.front() == 'b') {
            rules.push_back(rule);
        } else if (rule.inverted || rule.terms != std::vector<std::string>{rule.symbol}) {
            throw THelpError("the encoder of code " + std::to_string(codeType) + " does not keep " +
                             rule.symbol);
        }
    }
    return rules;
}

std::optional<TMatrices> LinearMatrices(int codeType) {
    const std::vector<uint8_t> words = CodeWords(codeType);
    const std::set<uint8_t> set(words.begin(), words.end());
    // A word added to itself gives zero, so a set without the zero word cannot be closed under
    // addition. Separability is needed as well, because the generator rows are made by encoding
    // information words.
    if (!IsSeparable(codeType) || !set.contains(0)) return std::nullopt;
    for (uint8_t a : words)
        for (uint8_t b : words)
            if (!set.contains(uint8_t(a ^ b))) return std::nullopt;
    const int n = CodeLength(codeType);
    // Additivity is tested on all pairs of n-symbol words, not just code words, because the
    // columns of H must give the syndrome of any received word. For n = 7 that is 128 · 128 =
    // 16384 pairs.
    for (unsigned x = 0; x < (1u << n); ++x)
        for (unsigned y = 0; y < (1u << n); ++y)
            if (Syndrome(codeType, uint8_t(x ^ y)) !=
                (Syndrome(codeType, uint8_t(x)) ^ Syndrome(codeType, uint8_t(y))))
                return std::nullopt;
    TMatrices m;
    const int k = InfoLength(codeType);
    for (int i = 1; i <= k; ++i) {
        m.generatorRows.push_back(Encode(codeType, UnitWord(k, i)));
        // A generator row is itself a code word, so a non-zero syndrome means the encoder and the
        // check disagree; that is an error, not a sign of a nonlinear code.
        if (Syndrome(codeType, m.generatorRows.back()) != 0)
            throw THelpError("a code word of code " + std::to_string(codeType) +
                             " fails its own check");
    }
    for (int j = 1; j <= n; ++j) m.checkColumns.push_back(Syndrome(codeType, UnitWord(n, j)));
    return m;
}

double TErrorTable::Probability(int TWeightCounts::*outcome, double p) const {
    double sum = 0;
    // With overWords the counts cover all sent words, so dividing by words gives the mean per
    // word, with the words taken as equally likely: 6 pairs over 4 words make 1.5. Otherwise one
    // word was counted and the divisor is 1. The cast to double comes first, which keeps the
    // fraction.
    for (const TWeightCounts& row : rows)
        sum += double(row.*outcome) / (overWords ? words : 1) * std::pow(p, row.weight) *
               std::pow(1 - p, n - row.weight);
    return sum;
}

TErrorTable CountErrors(int codeType) {
    const bool hamming = IsHammingCode(codeType);
    // Read once before the loops, since every call sets up eight panels.
    const std::map<uint8_t, uint8_t> located =
        hamming ? LocatedSymbols(codeType) : std::map<uint8_t, uint8_t>{};
    const int n = CodeLength(codeType);
    const std::vector<uint8_t> words = CodeWords(codeType);

    // A zero syndrome is accepted whatever was sent. For a Hamming code the marked symbol is
    // flipped and the result compared with the sent word; at() throws if the bench gave no mark
    // for that syndrome.
    const auto outcome = [&](uint8_t sent, uint8_t error) {
        const auto received = uint8_t(sent ^ error);
        const uint8_t syndrome = Syndrome(codeType, received);
        if (syndrome == 0) return TOutcome::Undetected;
        if (!hamming) return TOutcome::Detected;
        const auto corrected = uint8_t(received ^ located.at(syndrome));
        return corrected == sent ? TOutcome::Corrected : TOutcome::WronglyCorrected;
    };

    TErrorTable table;
    table.n = n;
    table.words = int(words.size());
    // This pass must finish before any counting, because it decides how many words each vector is
    // tried on. If every word agrees with the first one on every vector, the first word stands for
    // all.
    for (unsigned e = 1; e < (1u << n); ++e)
        for (uint8_t sent : words)
            if (outcome(sent, uint8_t(e)) != outcome(words.front(), uint8_t(e)))
                table.overWords = true;

    table.rows.resize(std::size_t(n));
    for (int w = 1; w <= n; ++w) table.rows[std::size_t(w - 1)].weight = w;
    // The zero vector is left out because it is no error; it would also give row index -1.
    for (unsigned e = 1; e < (1u << n); ++e) {
        const auto error = uint8_t(e);
        TWeightCounts& row = table.rows[std::size_t(CountOnes(error) - 1)];
        const std::vector<uint8_t> sent =
            table.overWords ? words : std::vector<uint8_t>{words.front()};
        for (uint8_t word : sent) {
            ++row.cases;
            switch (outcome(word, error)) {
                case TOutcome::Undetected:
                    ++row.undetected;
                    break;
                case TOutcome::Detected:
                    ++row.detected;
                    break;
                case TOutcome::Corrected:
                    // Corrected and wrongly corrected cases count as detected too, so undetected +
                    // detected equals cases in every row.
                    ++row.detected, ++row.corrected;
                    break;
                case TOutcome::WronglyCorrected:
                    ++row.detected, ++row.wronglyCorrected;
                    break;
            }
        }
    }
    return table;
}

namespace {
uint8_t ReadLamps(const TPanelModel& panel, const std::vector<std::string>& lamps) {
    unsigned word = 0;
    // The first lamp named becomes the highest bit: lit, dark, lit reads as 101, that is 5.
    for (const std::string& lamp : lamps) word = word << 1 | (panel.Tag(lamp) != 0);
    return uint8_t(word);
}
}  // namespace

std::map<uint8_t, uint8_t> LocatedSymbols(int codeType) {
    std::map<uint8_t, uint8_t> located;
    // Position 0 clicks no key and so records the mark shown without an error. Each pass starts
    // from a fresh panel, which keeps earlier errors from adding up.
    for (int position = 0; position <= 7; ++position) {
        TPanelModel panel;
        TurnBenchTo(panel, codeType, mdErrorSyndrome);
        if (position != 0) ClickKey(panel, "K22" + std::to_string(position));
        const uint8_t syndrome = ReadLamps(panel, {"L131", "L132", "L133"});
        // The lamps are listed in code word order, since callers XOR this value into a received
        // word. If two positions gave the same syndrome, the later one would replace the earlier.
        located[syndrome] =
            ReadLamps(panel, {"L231", "L232", "L233", "L134", "L135", "L136", "L137"});
    }
    return located;
}

std::vector<TMiscorrection> Miscorrections(int codeType) {
    if (!IsHammingCode(codeType)) throw THelpError("the bench corrects only the Hamming codes");
    const std::map<uint8_t, uint8_t> located = LocatedSymbols(codeType);
    const int n = CodeLength(codeType);
    std::vector<TMiscorrection> rows;
    for (int w = 2; w <= n; ++w) rows.push_back({w, 0, 0});
    // The check is linear, so where the syndrome points depends on the error alone.
    for (unsigned e = 1; e < (1u << n); ++e) {
        const auto error = uint8_t(e);
        const uint8_t syndrome = Syndrome(codeType, error);
        // Single errors have no row here, and a zero syndrome triggers no correction. Skipping
        // weight 1 also keeps the index below from going negative.
        if (CountOnes(error) < 2 || syndrome == 0) continue;
        TMiscorrection& row = rows[std::size_t(CountOnes(error) - 2)];
        // The mark is a one-symbol vector, so a common bit means it hit a corrupted symbol. Error
        // 1100000 with mark 0010000 counts as atIntact, with mark 0100000 as atCorrupted.
        ++((located.at(syndrome) & error) != 0 ? row.atCorrupted : row.atIntact);
    }
    return rows;
}

std::vector<std::vector<uint8_t>> SingleErrorSyndromes(int codeType) {
    const int n = CodeLength(codeType);
    std::vector<std::vector<uint8_t>> syndromes;
    for (int position = 1; position <= n; ++position) {
        // The set merges equal syndromes and sorts them, so a single element means the syndrome
        // does not depend on the word sent.
        std::set<uint8_t> found;
        for (uint8_t word : CodeWords(codeType))
            found.insert(Syndrome(codeType, uint8_t(word ^ UnitWord(n, position))));
        syndromes.emplace_back(found.begin(), found.end());
    }
    return syndromes;
}

std::optional<std::map<uint8_t, uint8_t>> DecodingTable(int codeType) {
    const int n = CodeLength(codeType);
    std::map<uint8_t, uint8_t> table;
    const std::vector<std::vector<uint8_t>> syndromes = SingleErrorSyndromes(codeType);
    for (int position = 1; position <= n; ++position) {
        const std::vector<uint8_t>& found = syndromes[std::size_t(position - 1)];
        // The size test comes first so that front() is read only when there is exactly one
        // syndrome. One ambiguous, zero or repeated syndrome rejects the table for the whole code.
        if (found.size() != 1 || found.front() == 0 || table.contains(found.front()))
            return std::nullopt;
        table[found.front()] = UnitWord(n, position);
    }
    return table;
}

std::vector<TExampleStep> PlayExample(int codeType, int mode,
                                      const std::vector<std::vector<std::string>>& groups) {
    TPanelModel panel;
    TurnBenchTo(panel, codeType, mode);
    // The starting state is stored as a step without keys, so the result has one element more than
    // groups.
    std::vector<TExampleStep> steps{{{}, {}, panel}};
    for (const std::vector<std::string>& keys : groups) {
        if (keys.empty()) throw THelpError("an empty step");
        // The whole group is checked before its first click. A key that appears only after another
        // key is pressed therefore has to go into a later group.
        for (const std::string& key : keys)
            if (!panel.Visible(key)) throw THelpError(key + " is not shown in this configuration");
        // Clearing here limits the warnings collected below to those raised by this group.
        panel.events.clear();
        for (const std::string& key : keys) ClickKey(panel, key);
        TExampleStep step{keys, {}, panel};
        for (const TPanelModel::Event& e : panel.EventsOf(TPanelModel::EventKind::Warning))
            step.warnings.push_back(e.name);
        step.panel.events.clear();
        steps.push_back(std::move(step));
    }
    steps.front().panel.events.clear();
    return steps;
}
