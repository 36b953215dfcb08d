// The whole variants table a group gets, checked with the independent oracle of the bench: every
// variant is its own, and the errors it sets do on the bench what the variant means them to.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "BenchOracle.h"
#include "unKernel.h"
#include "unVariants.h"

namespace {

constexpr int kGroup = 30;  // the group size the manual prints

std::string Bits(unsigned value, int width) {
    std::string word(std::size_t(width), '0');
    for (int i = 0; i < width; ++i)
        if (value >> (width - 1 - i) & 1) word[std::size_t(i)] = '1';
    return word;
}

int Shown(const TBenchOracle& bench, const std::string& prefix, int last) {
    int shown = 0;
    for (int i = 1; i <= last; ++i) shown += bench.Visible(prefix + std::to_string(i));
    return shown;
}

void Click(TBenchOracle& bench, const std::string& key) {
    bench.PressKey(key);
    bench.ReleaseKey(key);
}

// The oracle's bench in "Синдром ошибки" with `entered` on the first keys and `error` on the
// second: whether its check lamps show a non-zero syndrome.
bool OracleDetects(int code, const std::string& entered, const std::string& error) {
    TBenchOracle bench;
    bench.TurnTo(code, mdErrorSyndrome);
    // Ones go out before others come on, so a constant-weight word never gets a third one.
    for (char wanted : {'0', '1'})
        for (std::size_t i = 0; i < entered.size(); ++i)
            if (entered[i] == wanted &&
                (bench.Tag("L21" + std::to_string(i + 1)) != 0) != (wanted == '1'))
                Click(bench, "K21" + std::to_string(i + 1));
    for (std::size_t i = 0; i < error.size(); ++i)
        if (error[i] == '1') Click(bench, "K22" + std::to_string(i + 1));
    bool detected = false;
    for (int i = 1; i <= Shown(bench, "L13", 3); ++i)
        detected = detected || bench.Tag("L13" + std::to_string(i)) != 0;
    return detected;
}

using TPair = std::pair<uint8_t, uint8_t>;
TPair Unordered(TPair p) { return p.first < p.second ? p : TPair{p.second, p.first}; }

TEST(VariantsTest, NoTwoVariantsOfACodeShareATask) {
    const std::vector<TVariant> variants = Variants(kGroup);
    ASSERT_EQ(int(variants.size()), kGroup);
    std::map<int, int> perCode;
    for (const TVariant& t : variants) ++perCode[t.code];
    for (const TVariant& a : variants) {
        EXPECT_EQ(a.number, &a - variants.data() + 1);
        for (const TVariant& b : variants) {
            if (a.number >= b.number || a.code != b.code) continue;
            SCOPED_TRACE("variants " + std::to_string(a.number) + " and " +
                         std::to_string(b.number));
            EXPECT_NE(std::set(a.words1.begin(), a.words1.end()),
                      std::set(b.words1.begin(), b.words1.end()));
            for (const TPair& p : a.pairs2)
                for (const TPair& q : b.pairs2) EXPECT_NE(Unordered(p), Unordered(q));
            // A vector comes back only where the code has fewer of its weight than variants.
            const int n = CodeLength(a.code);
            for (uint8_t e : a.errors3) {
                const int weight = CountOnes(e);
                int ofWeight = 0;
                for (unsigned v = 0; v < (1u << n); ++v)
                    ofWeight += CountOnes(uint8_t(v)) == weight;
                if (ofWeight >= perCode[a.code]) {
                    EXPECT_EQ(std::count(b.errors3.begin(), b.errors3.end(), e), 0)
                        << "vector " << Bits(e, n);
                }
            }
            EXPECT_NE(a.errors3, b.errors3);
        }
    }
}

TEST(VariantsTest, EveryTaskIsOneTheBenchTakes) {
    for (const TVariant& t : Variants(kGroup)) {
        SCOPED_TRACE("variant " + std::to_string(t.number));
        const std::vector<uint8_t> entered = EnteredWords(t.code);
        const auto enterable = [&entered](uint8_t w) {
            return std::find(entered.begin(), entered.end(), w) != entered.end();
        };
        EXPECT_EQ(t.words1.size(), 2u);
        EXPECT_NE(t.words1[0], t.words1[1]);
        for (uint8_t w : t.words1) EXPECT_TRUE(enterable(w));
        EXPECT_EQ(t.pairs2.size(), 2u);
        for (const auto& [i, j] : t.pairs2) EXPECT_TRUE(enterable(i) && enterable(j) && i != j);
        for (uint8_t w : t.sent3) EXPECT_TRUE(enterable(w));
        std::vector<int> weights;
        for (uint8_t e : t.errors3) weights.push_back(CountOnes(e));
        EXPECT_EQ(weights, (std::vector<int>{2, 3}));
    }
}

// What the errors do, read off the oracle: a Hamming code's variants meet both an undetectable
// triple error and a detected one; the constant-weight code's double error is missed on its
// first word and caught on its second; every other variant sends one word.
TEST(VariantsTest, ErrorsDoOnTheBenchWhatTheVariantTeaches) {
    std::map<int, std::set<bool>> tripleCaught;
    for (const TVariant& t : Variants(kGroup)) {
        SCOPED_TRACE("variant " + std::to_string(t.number));
        const int n = CodeLength(t.code), width = EnteredWidth(t.code);
        if (t.code == ctConstantWeight) {
            ASSERT_EQ(t.sent3.size(), 2u);
            EXPECT_FALSE(OracleDetects(t.code, Bits(t.sent3[0], width), Bits(t.errors3[0], n)));
            EXPECT_TRUE(OracleDetects(t.code, Bits(t.sent3[1], width), Bits(t.errors3[0], n)));
        } else {
            EXPECT_EQ(t.sent3.size(), 1u);
        }
        if (IsHammingCode(t.code))
            tripleCaught[t.code].insert(
                OracleDetects(t.code, Bits(t.sent3[0], width), Bits(t.errors3[1], n)));
    }
    const std::set<bool> both{false, true};
    EXPECT_EQ(tripleCaught[ctHammingNonSystematic], both);
    EXPECT_EQ(tripleCaught[ctHammingSystematic], both);
}

TEST(VariantsTest, EditionMarkFollowsTheTable) {
    const std::string mark = VariantsEdition(kGroup);
    EXPECT_EQ(mark.size(), 4u);
    EXPECT_EQ(mark, VariantsEdition(kGroup));
    EXPECT_NE(mark, VariantsEdition(kGroup - 1));
}

}  // namespace
