#include "unVariants.h"

#include <optional>
#include <string>

#include "unKernel.h"

namespace {

// A separable code writes check symbols b1.. beside its information symbols a1..; the other
// code is entered whole.
bool Separable(int codeType) {
    for (const std::string& name : SymbolNames(codeType))
        if (name.front() == 'b') return true;
    return false;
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

}  // namespace

std::vector<uint8_t> EnteredWords(int codeType) {
    std::vector<uint8_t> words;
    if (!Separable(codeType)) {
        for (unsigned w = 0; w < (1u << CodeLength(codeType)); ++w)
            if (Syndrome(codeType, uint8_t(w)) == 0) words.push_back(uint8_t(w));
        return words;
    }
    for (unsigned w = 0; w < (1u << InfoLength(codeType)); ++w) words.push_back(uint8_t(w));
    return words;
}

int EnteredWidth(int codeType) {
    return Separable(codeType) ? InfoLength(codeType) : CodeLength(codeType);
}

uint8_t CodeWordOf(int codeType, uint8_t entered) {
    return Separable(codeType) ? Encode(codeType, entered) : entered;
}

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
