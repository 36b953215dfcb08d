#include "unVariants.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>

#include "unCodeFacts.h"
#include "unKernel.h"

namespace {

// The items of a list in a spread-out order: every `step`-th, wrapping round. A step prime to
// the list's size visits each item once before any comes back.
template <typename T>
std::vector<T> Spread(const std::vector<T>& items, std::size_t step, std::size_t start = 0) {
    if (items.empty()) return {};
    while (std::gcd(step, items.size()) != 1) ++step;
    std::vector<T> order;
    for (std::size_t i = 0; i < items.size(); ++i)
        order.push_back(items[(start + i * step) % items.size()]);
    return order;
}

std::vector<uint8_t> VectorsOfWeight(int n, int weight) {
    std::vector<uint8_t> vectors;
    for (unsigned e = 0; e < (1u << n); ++e)
        if (CountOnes(uint8_t(e)) == weight) vectors.push_back(uint8_t(e));
    return vectors;
}

bool Detected(int codeType, uint8_t entered, uint8_t error) {
    return Syndrome(codeType, uint8_t(CodeWordOf(codeType, entered) ^ error)) != 0;
}

// The j-th variant (0, 1, ..) of one code.
TVariant OfCode(int code, std::size_t j) {
    TVariant t;
    t.code = code;
    const std::vector<uint8_t> entered = EnteredWords(code);
    const int n = CodeLength(code);
    // Codes with the same words start their lists at different places, so that neighbours in
    // a group who take different codes do not copy one another's words either.
    const auto shift = std::size_t(code);

    // Experiment 1: two words a variant computes by hand, consecutive in a spread order so the
    // code's variants take different ones. The zero word teaches nothing where there is one.
    std::vector<uint8_t> words = entered;
    if (IsSeparable(code)) words.erase(words.begin());
    const std::vector<uint8_t> order1 = Spread(words, 3, shift);
    t.words1 = {order1[(2 * j) % order1.size()], order1[(2 * j + 1) % order1.size()]};

    // Experiment 2: two pairs, never a pair another variant of the code has.
    std::vector<std::pair<uint8_t, uint8_t>> pairs;
    for (std::size_t a = 0; a < entered.size(); ++a)
        for (std::size_t b = a + 1; b < entered.size(); ++b)
            pairs.emplace_back(entered[a], entered[b]);
    const auto order2 = Spread(pairs, pairs.size() / 3 + 1, 1 + 3 * shift);
    t.pairs2 = {order2[(2 * j) % order2.size()], order2[(2 * j + 1) % order2.size()]};

    // Experiment 3: a word sent and a vector of weight 2 and one of weight 3, each taken
    // from its weight's list in a spread order so that vectors of the code's variants differ.
    const std::vector<uint8_t> order3 = Spread(words, 5, 2 + shift);
    t.sent3 = {order3[j % order3.size()]};
    const std::vector<uint8_t> doubles = Spread(VectorsOfWeight(n, 2), 4, shift);
    const uint8_t e2 = doubles[j % doubles.size()];
    std::vector<uint8_t> triples = VectorsOfWeight(n, 3);
    if (IsHammingCode(code)) {
        // Every other variant meets a triple error the code misses: one that is a code word.
        const bool missed = j % 2 == 0;
        std::erase_if(triples, [&](uint8_t e) { return Detected(code, t.sent3[0], e) == missed; });
        t.errors3 = {e2, Spread(triples, 3, shift)[(j / 2) % triples.size()]};
    } else {
        t.errors3 = {e2, Spread(triples, 3, shift)[j % triples.size()]};
    }
    if (!IsSeparable(code)) {
        // The constant-weight code: the double error passes on a word it shares one symbol
        // with and is caught on a word it misses, so the outcome is seen to depend on the word.
        std::vector<uint8_t> sharesOne, sharesNone;
        for (uint8_t w : entered) {
            const int common = CountOnes(uint8_t(w & e2));
            if (common == 1) sharesOne.push_back(w);
            if (common == 0) sharesNone.push_back(w);
        }
        t.sent3 = {sharesOne[j % sharesOne.size()], sharesNone[j % sharesNone.size()]};
    }
    return t;
}

}  // namespace

std::vector<uint8_t> EnteredWords(int codeType) {
    std::vector<uint8_t> words;
    if (!IsSeparable(codeType)) {
        for (unsigned w = 0; w < (1u << CodeLength(codeType)); ++w)
            if (Syndrome(codeType, uint8_t(w)) == 0) words.push_back(uint8_t(w));
        return words;
    }
    for (unsigned w = 0; w < (1u << InfoLength(codeType)); ++w) words.push_back(uint8_t(w));
    return words;
}

int EnteredWidth(int codeType) {
    return IsSeparable(codeType) ? InfoLength(codeType) : CodeLength(codeType);
}

uint8_t CodeWordOf(int codeType, uint8_t entered) {
    return IsSeparable(codeType) ? Encode(codeType, entered) : entered;
}

std::vector<TVariant> Variants(int count) {
    std::vector<TVariant> variants;
    std::map<int, std::size_t> taken;  // variants given to each code so far
    for (int v = 1; v <= count; ++v) {
        const int code = (v - 1) % ctHammingSystematic + 1;
        TVariant t = OfCode(code, taken[code]++);
        t.number = v;
        variants.push_back(t);
    }
    return variants;
}

std::string VariantsEdition(int count) {
    // FNV-1a over every number of the table, shown as four hexadecimal digits.
    uint32_t hash = 2166136261u;
    const auto add = [&hash](unsigned value) {
        hash ^= value & 0xFF;
        hash *= 16777619u;
    };
    for (const TVariant& t : Variants(count)) {
        add(unsigned(t.number));
        add(unsigned(t.code));
        for (uint8_t w : t.words1) add(w);
        for (const auto& [a, b] : t.pairs2) add(a), add(b);
        for (uint8_t w : t.sent3) add(w);
        for (uint8_t e : t.errors3) add(e);
    }
    char mark[8];
    std::snprintf(mark, sizeof mark, "%04X", unsigned((hash ^ hash >> 16) & 0xFFFF));
    return mark;
}
