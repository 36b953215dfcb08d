/*
 * Works out a code's words, parameters and matrix rows by running the kernel's encoder and
 * syndrome over whole ranges of inputs, with no formula for a particular code. CodeWords supplies
 * the list that FindParams measures, and IsSeparable decides which way that list is built. The
 * getters with cached results go through Once, which fills a static map on the first request for a
 * code and hands back a reference into it.
 */
#include "unCodeFacts.h"

#include <cmath>
#include <map>

#include "unKernel.h"

namespace {

// Symbol 1 is the leftmost and so the highest bit: width 7 and symbol 1 give 1 << 6 = 64, symbol 7
// gives 1.
uint8_t Unit(int width, int symbol) { return uint8_t(1u << (width - symbol)); }

TCodeParams FindParams(int code) {
    TCodeParams p;
    p.n = CodeLength(code);
    p.k = IsSeparable(code) ? InfoLength(code) : 0;
    p.r = p.k != 0 ? p.n - p.k : 0;
    const std::vector<uint8_t> words = CodeWords(code);
    p.N = int(words.size());
    p.N0 = 1 << p.n;
    // One more than two n-symbol words can differ by, so the first pair compared replaces it. With
    // fewer than two words it stays n + 1.
    p.d = p.n + 1;
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = i + 1; j < words.size(); ++j)
            if (const int distance = CountOnes(uint8_t(words[i] ^ words[j])); distance < p.d) {
                // The strict comparison keeps the earliest pair when several share the least
                // distance.
                p.d = distance;
                p.dFirst = words[i];
                p.dSecond = words[j];
            }
    // Keeps both divisors above zero: n is 0 for no code, and log2 of a single word is 0. For k =
    // 4 and n = 7, q is 4/7 and u is 3/4.
    if (p.n != 0 && p.N > 1) {
        const double k = p.k != 0 ? p.k : std::log2(double(p.N));
        p.q = k / p.n;
        p.u = (p.n - k) / k;
    }
    return p;
}

std::vector<std::string> FindGeneratorRows(int code) {
    if (!IsSeparable(code)) return {};
    const int k = InfoLength(code), n = CodeLength(code);
    // Linearity is tested on all pairs of information words: the code of a sum must be the sum of
    // the codes. The pair 0, 0 also demands that zero encodes to zero.
    for (unsigned a = 0; a < (1u << k); ++a)
        for (unsigned b = 0; b < (1u << k); ++b)
            if (Encode(code, uint8_t(a ^ b)) !=
                (Encode(code, uint8_t(a)) ^ Encode(code, uint8_t(b))))
                return {};
    std::vector<std::string> rows;
    for (int i = 1; i <= k; ++i) rows.push_back(BitsToText(Encode(code, Unit(k, i)), unsigned(n)));
    return rows;
}

std::vector<std::string> FindCheckRows(int code) {
    const int n = CodeLength(code), s = SyndromeLength(code);
    for (unsigned x = 0; x < (1u << n); ++x)
        for (unsigned y = 0; y < (1u << n); ++y)
            if (Syndrome(code, uint8_t(x ^ y)) !=
                (Syndrome(code, uint8_t(x)) ^ Syndrome(code, uint8_t(y))))
                return {};
    std::vector<std::string> rows;
    // Symbol j of the syndrome is bit s - j, so with s = 3 the first row reads bit 2 of the
    // syndromes of the n single errors.
    for (int j = 1; j <= s; ++j) {
        std::string row;
        for (int p = 1; p <= n; ++p)
            row += (Syndrome(code, Unit(n, p)) >> (s - j) & 1) != 0 ? '1' : '0';
        rows.push_back(row);
    }
    return rows;
}

// Worked out once per code and kept in `found`, one map per fact.
template <class T>
const T& Once(std::map<int, T>& found, int code, T (*find)(int)) {
    // A std::map does not move its elements when others are added, so references given out earlier
    // stay valid.
    const auto it = found.find(code);
    return it != found.end() ? it->second : found.emplace(code, find(code)).first->second;
}

}  // namespace

bool IsSeparable(int codeType) {
    for (const std::string& name : SymbolNames(codeType))
        if (name.front() == 'b') return true;
    return false;
}

std::vector<uint8_t> CodeWords(int codeType) {
    std::vector<uint8_t> words;
    if (CodeLength(codeType) == 0) return words;
    if (!IsSeparable(codeType)) {
        // The word is entered whole; the code words are those the check passes.
        for (unsigned w = 0; w < (1u << CodeLength(codeType)); ++w)
            if (Syndrome(codeType, uint8_t(w)) == 0) words.push_back(uint8_t(w));
        return words;
    }
    for (unsigned info = 0; info < (1u << InfoLength(codeType)); ++info)
        words.push_back(Encode(codeType, uint8_t(info)));
    return words;
}

const TCodeParams& CodeParams(int codeType) {
    static std::map<int, TCodeParams> found;
    return Once(found, codeType, &FindParams);
}

const std::vector<std::string>& GeneratorRows(int codeType) {
    static std::map<int, std::vector<std::string>> found;
    return Once(found, codeType, &FindGeneratorRows);
}

const std::vector<std::string>& CheckRows(int codeType) {
    static std::map<int, std::vector<std::string>> found;
    return Once(found, codeType, &FindCheckRows);
}
