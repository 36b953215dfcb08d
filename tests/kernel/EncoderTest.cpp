/*
 * Checks the code words that six encoders return against tables written out as strings of 0 and 1,
 * which Word turns into numbers for the comparison. The table suites pin the exact output for each
 * information word, while a further suite sweeps all 256 argument values to show that higher bits
 * are ignored and the result fits the code length. Two plain tests add hand-picked arguments and a
 * structural property of the correlation code.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "Words.h"
#include "unKernel.h"

namespace {

using TEncoder = uint8_t (*)(uint8_t);

// Strings read left to right from the highest bit down. For info 110 parity appends 0, repetition
// gives 110110, and correlation writes 1 as 10 and 0 as 01, giving 101001. The inverted repetition
// flips its second half when info holds an odd number of ones, so 001 becomes 001110.
struct TEncoderRow {
    const char* info;
    const char* parity;
    const char* repetition;
    const char* repetitionInverted;
    const char* correlation;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// type; otherwise failures show raw bytes.
void PrintTo(const TEncoderRow& r, std::ostream* os) { *os << "information word " << r.info; }

// Every information word of the three-symbol codes with its code word in each of them.
constexpr std::array<TEncoderRow, 8> kThreeSymbolCodes = {{
    {"000", "0000", "000000", "000000", "010101"},
    {"001", "0011", "001001", "001110", "010110"},
    {"010", "0101", "010010", "010101", "011001"},
    {"011", "0110", "011011", "011011", "011010"},
    {"100", "1001", "100100", "100011", "100101"},
    {"101", "1010", "101101", "101101", "100110"},
    {"110", "1100", "110110", "110110", "101001"},
    {"111", "1111", "111111", "111000", "101010"},
}};

class ThreeSymbolEncoders : public testing::TestWithParam<TEncoderRow> {};

TEST_P(ThreeSymbolEncoders, GiveTheCodeWordOfEachCode) {
    const TEncoderRow& row = GetParam();
    const uint8_t info = Word(row.info);
    EXPECT_EQ(EncodeParity(info), Word(row.parity));
    EXPECT_EQ(EncodeRepetition(info), Word(row.repetition));
    EXPECT_EQ(EncodeRepetitionInverted(info), Word(row.repetitionInverted));
    EXPECT_EQ(EncodeCorrelation(info), Word(row.correlation));
}

INSTANTIATE_TEST_SUITE_P(AllWords, ThreeSymbolEncoders, testing::ValuesIn(kThreeSymbolCodes),
                         [](const auto& info) { return std::string("info_") + info.param.info; });

// The non-systematic word carries the information symbols at positions 3, 5, 6 and 7, so 0100
// becomes 1001100. The systematic word starts with them and adds three check symbols: 0100101.
struct THammingRow {
    const char* info;
    const char* nonSystematic;
    const char* systematic;
};
void PrintTo(const THammingRow& r, std::ostream* os) { *os << "information word " << r.info; }

// clang-format off
constexpr std::array<THammingRow, 16> kHammingCodes = {{
    {"0000", "0000000", "0000000"}, {"0001", "1101001", "0001111"},
    {"0010", "0101010", "0010011"}, {"0011", "1000011", "0011100"},
    {"0100", "1001100", "0100101"}, {"0101", "0100101", "0101010"},
    {"0110", "1100110", "0110110"}, {"0111", "0001111", "0111001"},
    {"1000", "1110000", "1000110"}, {"1001", "0011001", "1001001"},
    {"1010", "1011010", "1010101"}, {"1011", "0110011", "1011010"},
    {"1100", "0111100", "1100011"}, {"1101", "1010101", "1101100"},
    {"1110", "0010110", "1110000"}, {"1111", "1111111", "1111111"},
}};
// clang-format on

class HammingEncoders : public testing::TestWithParam<THammingRow> {};

TEST_P(HammingEncoders, GiveTheCodeWordOfBothCodes) {
    const THammingRow& row = GetParam();
    EXPECT_EQ(EncodeHammingNonSystematic(Word(row.info)), Word(row.nonSystematic));
    EXPECT_EQ(EncodeHammingSystematic(Word(row.info)), Word(row.systematic));
}

INSTANTIATE_TEST_SUITE_P(AllWords, HammingEncoders, testing::ValuesIn(kHammingCodes),
                         [](const auto& info) { return std::string("info_") + info.param.info; });

// k is the number of information bits and n the code length; n has to stay below 8, or the shift
// by n would leave no bit to test.
struct TEncoderCase {
    const char* name;
    TEncoder encode;
    int k, n;
};
void PrintTo(const TEncoderCase& c, std::ostream* os) { *os << c.name; }

constexpr std::array<TEncoderCase, 6> kEncoders = {{
    {"Parity", EncodeParity, 3, 4},
    {"Repetition", EncodeRepetition, 3, 6},
    {"RepetitionInverted", EncodeRepetitionInverted, 3, 6},
    {"Correlation", EncodeCorrelation, 3, 6},
    {"HammingNonSystematic", EncodeHammingNonSystematic, 4, 7},
    {"HammingSystematic", EncodeHammingSystematic, 4, 7},
}};

class EveryEncoder : public testing::TestWithParam<TEncoderCase> {};

// Only the k information bits count and nothing is set above the code word.
TEST_P(EveryEncoder, ReadsOnlyItsInformationBitsAndStaysWithinTheCodeWord) {
    const TEncoderCase& e = GetParam();
    // The counter is wider than a byte because a uint8_t would wrap from 255 to 0 and never end
    // the loop.
    for (unsigned x = 0; x < 256; ++x) {
        const uint8_t word = e.encode(uint8_t(x));
        // For k = 3 the mask is 7, so 0xFD must encode like 5.
        EXPECT_EQ(word, e.encode(uint8_t(x & ((1u << e.k) - 1)))) << "input " << x;
        EXPECT_EQ(word >> e.n, 0) << "input " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, EveryEncoder, testing::ValuesIn(kEncoders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Encoders, HighBitsOfTheArgumentDoNotMatter) {
    EXPECT_EQ(EncodeParity(0xFD), Word("1010"));
    EXPECT_EQ(EncodeHammingSystematic(0xF1), Word("0001111"));
}

TEST(Encoders, CorrelationNeverWritesAPairOfEqualSymbols) {
    for (uint8_t info = 0; info < 8; ++info) {
        const uint8_t word = EncodeCorrelation(info);
        for (int pair = 0; pair < 3; ++pair) {
            // The shift binds tighter than the mask. For 101001 the pairs from the right are 01,
            // 10 and 10, that is 1, 2 and 2; 0 or 3 would mean equal symbols.
            const int bits = word >> (2 * pair) & 3;
            EXPECT_TRUE(bits == 1 || bits == 2) << "info " << int(info);
        }
    }
}

}  // namespace
