/*
 * Pins the exact text the kernel produces for display: bit strings, error positions, split lines
 * and the names of codes and modes. Bit strings are checked through a table of value, digit count
 * and expected text, the rest through direct calls. Inputs outside the normal range are included,
 * so their results are fixed as well.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "unKernel.h"

namespace {

struct TBitsCase {
    uint8_t value;
    unsigned n;
    const char* text;
};
void PrintTo(const TBitsCase& c, std::ostream* os) {
    *os << int(c.value) << " in " << c.n << " symbols";
}

class BitsText : public testing::TestWithParam<TBitsCase> {};

TEST_P(BitsText, WritesSymbolOneFirst) {
    EXPECT_EQ(BitsToText(GetParam().value, GetParam().n), GetParam().text);
}

// Only the low n bits are written, with leading zeros kept: 0xF0 in 4 symbols gives 0000, and 0x0E
// in 6 gives 001110.
INSTANTIATE_TEST_SUITE_P(Cases, BitsText,
                         testing::Values(TBitsCase{5, 3, "101"}, TBitsCase{0x0E, 6, "001110"},
                                         TBitsCase{0x15, 6, "010101"}, TBitsCase{0, 7, "0000000"},
                                         TBitsCase{1, 1, "1"}, TBitsCase{0xFF, 4, "1111"},
                                         TBitsCase{0xF0, 4, "0000"}, TBitsCase{0xA5, 8, "10100101"},
                                         // Outside 1..8: no digits, or a byte padded with zeros.
                                         TBitsCase{0xFF, 0, ""}, TBitsCase{0xFF, 9, "011111111"},
                                         TBitsCase{0x81, 12, "000010000001"}));

TEST(BitsText, StaysDefinedForAnyDigitCount) {
    // A byte has eight digits to give, so the other 255 - 8 = 247 are zeros on the left.
    EXPECT_EQ(BitsToText(0xFF, 255), std::string(247, '0') + std::string(8, '1'));
}

TEST(ErrorPosition, NamesTheLeftmostSetSymbolOfSeven) {
    EXPECT_EQ(ErrorPositionText(0x00), "0");
    EXPECT_EQ(ErrorPositionText(0x01), "7");
    EXPECT_EQ(ErrorPositionText(0x40), "1");
    EXPECT_EQ(ErrorPositionText(0x41), "1");
    // Bit 7 lies outside the seven symbols, so it counts as no error.
    EXPECT_EQ(ErrorPositionText(0x80), "0");
    EXPECT_EQ(ErrorPositionText(0x10), "3");
    for (int position = 1; position <= 7; ++position)
        EXPECT_EQ(ErrorPositionText(uint8_t(1u << (7 - position))), std::to_string(position));
}

TEST(DisplayLines, SplitAtCrLfOnly) {
    using TLines = std::vector<std::string>;
    EXPECT_EQ(DisplayLines(""), TLines{""});
    EXPECT_EQ(DisplayLines("Корр. код : 00011"), TLines{"Корр. код : 00011"});
    // The parentheses keep the macro from taking the comma inside the braces as an argument
    // separator.
    EXPECT_EQ(DisplayLines("a\r\nb"), (TLines{"a", "b"}));
    EXPECT_EQ(DisplayLines("a\r\n"), (TLines{"a", ""}));  // the Hamming texts end so
    EXPECT_EQ(DisplayLines("\r\n\r\n"), (TLines{"", "", ""}));
    EXPECT_EQ(DisplayLines("a\nb\rc"), TLines{"a\nb\rc"});  // a lone LF or CR is no line end
    // The first CR is not followed by LF, so it stays in the line; only the CR LF pair is removed.
    EXPECT_EQ(DisplayLines("a\r\r\nb"), (TLines{"a\r", "b"}));
}

// EXPECT_STREQ compares characters; EXPECT_EQ on these C strings would compare addresses.
TEST(Names, OfCodesAndModesAsTheSwitchBoardsPrintThem) {
    EXPECT_STREQ(CodeTypeName(ctParity), "Код с проверкой на чётность");
    EXPECT_STREQ(CodeTypeName(ctConstantWeight), "Код с постоянным весом");
    EXPECT_STREQ(CodeTypeName(ctHammingSystematic), "Систематический код Хэмминга");
    EXPECT_STREQ(BenchModeName(mdHammingDistance), "Хэммингово расстояние");
    EXPECT_STREQ(CodeTypeName(0), "");
    EXPECT_STREQ(CodeTypeName(8), "");
    EXPECT_STREQ(BenchModeName(4), "");
}

}  // namespace
