/*
 * Checks the encoders and syndrome functions of six codes against a table of expected values. Each
 * row holds a code's functions, its sizes and its single-error syndromes, and the parameterized
 * tests run it through all 2^k information words or all 2^n received words. Plain tests then pin
 * chosen words, some with several wrong symbols, and the counting of ones.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

#include "Words.h"
#include "unKernel.h"

namespace {

struct TSyndromeCode {
    const char* name;
    uint8_t (*encode)(uint8_t);
    uint8_t (*syndrome)(uint8_t);
    // k and n set the loop bounds and bit masks; singleErrors needs n entries because it is
    // indexed by position - 1.
    int k, n;
    // Syndrome of a single wrong symbol at positions 1..n, written s2 s1 s0.
    std::vector<const char*> singleErrors;
};
void PrintTo(const TSyndromeCode& c, std::ostream* os) { *os << c.name; }

// clang-format off
const std::array<TSyndromeCode, 6> kCodes = {{
    {"Parity", EncodeParity, SyndromeParity, 3, 4, {"1", "1", "1", "1"}},
    {"Repetition", EncodeRepetition, SyndromeRepetition, 3, 6,
     {"001", "010", "100", "001", "010", "100"}},
    {"RepetitionInverted", EncodeRepetitionInverted, SyndromeRepetitionInverted, 3, 6,
     {"110", "101", "011", "001", "010", "100"}},
    {"Correlation", EncodeCorrelation, SyndromeCorrelation, 3, 6,
     {"001", "001", "010", "010", "100", "100"}},
    {"HammingNonSystematic", EncodeHammingNonSystematic, SyndromeHammingNonSystematic, 4, 7,
     {"001", "010", "011", "100", "101", "110", "111"}},
    {"HammingSystematic", EncodeHammingSystematic, SyndromeHammingSystematic, 4, 7,
     {"011", "101", "110", "111", "001", "010", "100"}},
}};
// clang-format on

class Syndromes : public testing::TestWithParam<TSyndromeCode> {};

TEST_P(Syndromes, AreZeroForEveryCodeWord) {
    const TSyndromeCode& c = GetParam();
    for (unsigned info = 0; info < (1u << c.k); ++info)
        EXPECT_EQ(c.syndrome(c.encode(uint8_t(info))), 0) << "info " << info;
}

// A single wrong symbol gives the same syndrome whatever code word was sent.
TEST_P(Syndromes, OfASingleErrorDependOnlyOnItsPosition) {
    const TSyndromeCode& c = GetParam();
    for (unsigned info = 0; info < (1u << c.k); ++info) {
        for (int position = 1; position <= c.n; ++position) {
            // Position 1 is the highest of the n bits: with n = 7, position 3 flips 1 << 4 = 0x10.
            const uint8_t received = c.encode(uint8_t(info)) ^ uint8_t(1u << (c.n - position));
            EXPECT_EQ(c.syndrome(received), Word(c.singleErrors[position - 1]))
                << "info " << info << ", position " << position;
        }
    }
}

TEST_P(Syndromes, IgnoreBitsAboveTheWord) {
    const TSyndromeCode& c = GetParam();
    // The cast keeps only the low byte: with n = 4, word 0x03 becomes 0xF3.
    for (unsigned word = 0; word < (1u << c.n); ++word)
        EXPECT_EQ(c.syndrome(uint8_t(word | (0xFFu << c.n))), c.syndrome(uint8_t(word)));
}

// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Codes, Syndromes, testing::ValuesIn(kCodes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Syndromes, OfWordsThatAreNoCodeWords) {
    EXPECT_EQ(SyndromeCorrelation(Word("000000")), Word("111"));
    // Only the first pair, 11, has equal symbols, which sets the lowest bit.
    EXPECT_EQ(SyndromeCorrelation(Word("110101")), Word("001"));
    EXPECT_EQ(SyndromeRepetitionInverted(Word("101110")), Word("110"));
    // Ones at positions 1, 2 and 4 combine their single-error syndromes: 001 ^ 010 ^ 100 = 111.
    EXPECT_EQ(SyndromeHammingNonSystematic(Word("1101000")), 7);
    EXPECT_EQ(SyndromeHammingSystematic(Word("1001111")), 3);
    EXPECT_EQ(SyndromeParity(0xF3), 0);
}

TEST(Weight, CountsAllEightBits) {
    EXPECT_EQ(CountOnes(0x00), 0);
    EXPECT_EQ(CountOnes(0xFF), 8);
    EXPECT_EQ(CountOnes(Word("1010010")), 3);
    EXPECT_FALSE(IsWeightNotTwo(0x03));
    EXPECT_FALSE(IsWeightNotTwo(0x81));
    EXPECT_TRUE(IsWeightNotTwo(0x07));
    EXPECT_TRUE(IsWeightNotTwo(0x00));
}

}  // namespace
