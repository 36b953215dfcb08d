/*
 * Checks the records from BenchConfigFor and how ConfigureBench puts them on an in-memory panel,
 * for the 7 codes of S41 in the 3 modes of S42. BenchRecords takes each of the 21 pairs through
 * three tests: the record against a separately packed table, its starting state against the
 * experiment itself, and the panel after the record is applied. The plain tests then take single
 * rules, such as the order of repaints or switch positions without a record. The panel also keeps
 * a list of events, from which the order of steps is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>

#include "BenchFixture.h"
#include "unKernel.h"

namespace {

using EventKind = TPanelModel::EventKind;

// The 21 records once more, packed the other way round: boards, lamps, start lamps and keys as
// bit masks (see the field layout in BoardMask below).
struct TCompactRecord {
    int codeType, mode;
    // Bit i of lamps stands for kSwitchableLamps[i]. For code 1 in mode 1 the value 0x000E0000
    // sets bits 17 to 19, which are L211 to L213. L111 to L114 have no bit, as they are shown for
    // every pair.
    uint32_t boards, lamps;
    // Bit i of lit stands for kStartLitLamps[i], bit i of keys for kSwitchableKeys[i]. K211 to
    // K213 have no bit: code 1 in mode 1 has keys 0 and still shows them.
    uint16_t lit, keys;
};
// GoogleTest finds this through the argument's namespace and names the pair in failure messages
// instead of printing the record's bytes.
void PrintTo(const TCompactRecord& r, std::ostream* os) {
    *os << "code " << r.codeType << ", mode " << r.mode;
}

constexpr std::array<TCompactRecord, 21> kCompact = {{
    {1, 1, 0x06000801, 0x000E0000, 0x000, 0x000}, {2, 1, 0x0A000801, 0x000E0003, 0x000, 0x000},
    {3, 1, 0x0E000801, 0x000E0003, 0x000, 0x000}, {4, 1, 0x12000801, 0x000E0003, 0x00B, 0x000},
    {5, 1, 0x16001001, 0x00000001, 0x306, 0x003}, {6, 1, 0x1A000801, 0x001E0007, 0x000, 0x001},
    {7, 1, 0x1E000801, 0x001E0007, 0x000, 0x001}, {1, 2, 0x00F59CBA, 0xE1CE3C78, 0x000, 0x01C},
    {2, 2, 0x00F59CBA, 0xE1CEFDFB, 0x000, 0x01C}, {3, 2, 0x00F59CBA, 0xE1CEFDFB, 0x000, 0x01C},
    {4, 2, 0x00F59CBA, 0xE1CEFDFB, 0x0BB, 0x01C}, {5, 2, 0x00F6A4BA, 0xE0007CF9, 0xF66, 0x07F},
    {6, 2, 0x00F59CBA, 0xE3DFFFFF, 0x000, 0x03D}, {7, 2, 0x00F59CBA, 0xE3DFFFFF, 0x000, 0x03D},
    {1, 3, 0x01588ED9, 0x03CE0478, 0x000, 0x03C}, {2, 3, 0x01788ED9, 0x0FCE1DFB, 0x000, 0x0FC},
    {3, 3, 0x01988ED9, 0x0FCE1DFB, 0x000, 0x0FC}, {4, 3, 0x01B88ED9, 0x0FCE1DFB, 0x0BB, 0x0FC},
    {5, 3, 0x01D896D9, 0x07C004F9, 0x366, 0x07F}, {6, 3, 0x01388ED9, 0xFFDFFFFF, 0x000, 0x1FD},
    {7, 3, 0x01388ED9, 0xFFDFFFFF, 0x000, 0x1FD},
}};

// Bits 0-2 B11; 3 B12 shown, 4-6 B12; 7 B13 shown, 8-10 B13; 11-14 B21; 15 B22 shown, 16-19 B22;
// 20 B23 shown, 21-24 B23; 25 B3 shown, 26-28 B3.
uint32_t BoardMask(const std::array<uint8_t, 7>& b) {
    const auto shown = [](uint8_t picture) { return picture != 0 ? 1u : 0u; };
    // The first record has picture 1 on B11, B21 and B3: 1, 1 << 11 = 0x800, the shown bit 1 << 25
    // = 0x02000000 and 1 << 26 = 0x04000000 make 0x06000801. A number too large for its field,
    // such as 8 for B12, would run into the next one.
    return b[0] | shown(b[1]) << 3 | b[1] << 4 | shown(b[2]) << 7 | b[2] << 8 | b[3] << 11 |
           shown(b[4]) << 15 | b[4] << 16 | shown(b[5]) << 20 | b[5] << 21 | shown(b[6]) << 25 |
           b[6] << 26;
}

// Gives names such as S41_5_S42_2. GoogleTest accepts letters, digits and underscores here and
// needs each name to be unique, which the two tags ensure.
std::string PairName(const testing::TestParamInfo<TCompactRecord>& info) {
    return "S41_" + std::to_string(info.param.codeType) + "_S42_" + std::to_string(info.param.mode);
}

class BenchRecords : public testing::TestWithParam<TCompactRecord> {};

TEST_P(BenchRecords, MatchTheCompactTable) {
    const TCompactRecord& c = GetParam();
    const TBenchConfig config = BenchConfigFor(c.codeType, c.mode);
    EXPECT_EQ(BoardMask(config.BoardImage), c.boards);
    EXPECT_EQ(config.VisibleLamps, c.lamps);
    EXPECT_EQ(config.LitLamps, c.lit);
    EXPECT_EQ(config.VisibleKeys, c.keys);
    // 0 means that L134 to L137 stay where they are; 44 and 94 are the tops of the two lamp rows.
    EXPECT_EQ(config.MovedLampsTop, c.mode == 1 ? 0 : c.mode == 2 ? 44 : 94);
    EXPECT_EQ(config.CaptionSuffix,
              std::string(" - ") + CodeTypeName(c.codeType) + " - " + BenchModeName(c.mode));
}

// The starting text is what the experiment itself shows for the starting lamps, and the starting
// lamps are a consistent state of the experiment: running it without a key changes nothing.
TEST_P(BenchRecords, StartAConsistentExperiment) {
    const TCompactRecord& c = GetParam();
    TPanelModel panel;
    TurnTo(panel, c.codeType, c.mode);
    const std::string startText = panel.display;
    std::array<int, kAllLamps.size()> startLamps{};
    for (std::size_t i = 0; i < kAllLamps.size(); ++i) startLamps[i] = panel.Tag(kAllLamps[i]);

    // Key 0 stands for no key: the results are worked out from the lamps as they are.
    DispatchKey(panel, 0);
    // Only the results of the syndrome experiment end their last line too.
    EXPECT_EQ(panel.display, c.mode == mdErrorSyndrome ? startText + "\r\n" : startText);
    for (std::size_t i = 0; i < kAllLamps.size(); ++i)
        EXPECT_EQ(panel.Tag(kAllLamps[i]), startLamps[i]) << kAllLamps[i];
}

// What the panel shows after turning to the pair, whatever was entered before.
TEST_P(BenchRecords, AreAppliedWholeToThePanel) {
    const TCompactRecord& c = GetParam();
    TPanelModel panel;
    // Fills the panel with another entry first, so that a lamp or board ConfigureBench fails to
    // reset shows up below.
    TurnTo(panel, 7, 3);
    Click(panel, {"K211", "K214", "K221", "K227"});
    // The tags are set directly, so that a single call of ConfigureBench makes the whole change.
    // Earlier events are cleared because the last loop must see that call alone.
    panel.SetTag("S41", c.codeType);
    panel.SetTag("S42", c.mode);
    panel.events.clear();
    ConfigureBench(panel);

    const TBenchConfig config = BenchConfigFor(c.codeType, c.mode);
    EXPECT_EQ(panel.caption, "Trevalon v1.0" + config.CaptionSuffix);
    EXPECT_EQ(panel.display, config.DisplayText);
    for (std::size_t i = 0; i < kConfiguredBoards.size(); ++i) {
        EXPECT_EQ(panel.at(kConfiguredBoards[i]).tag, config.BoardImage[i]);
        EXPECT_EQ(panel.at(kConfiguredBoards[i]).visible, config.BoardImage[i] != 0);
    }
    for (std::size_t i = 0; i < kSwitchableLamps.size(); ++i)
        EXPECT_EQ(panel.at(kSwitchableLamps[i]).visible, (c.lamps >> i & 1) != 0)
            << kSwitchableLamps[i];
    for (std::string_view lamp : {"L111", "L112", "L113", "L114"})
        EXPECT_TRUE(panel.at(lamp).visible);
    for (std::size_t i = 0; i < kStartLitLamps.size(); ++i)
        EXPECT_EQ(panel.at(kStartLitLamps[i]).tag, int(c.lit >> i & 1)) << kStartLitLamps[i];
    // The loop above looks only at kStartLitLamps; the total finds any other lamp left lit. For
    // code 5 in mode 1 the mask 0x306 has four bits, for the two ones of 00011 in each of L11 and
    // L21.
    int lit = 0;
    for (std::string_view lamp : kAllLamps) lit += panel.at(lamp).tag;
    EXPECT_EQ(lit, std::popcount(unsigned(c.lit)));
    for (std::size_t i = 0; i < kSwitchableKeys.size(); ++i)
        EXPECT_EQ(panel.at(kSwitchableKeys[i]).visible, (c.keys >> i & 1) != 0)
            << kSwitchableKeys[i];

    // Nothing is ever drawn with a state it is about to leave: no board without a picture, and
    // every lamp that appears already holds its starting state.
    for (const auto& e : panel.events) {
        // A repaint of a hidden element is recorded without being drawn, so it may carry a passing
        // state.
        const bool drawn = e.kind == EventKind::Show || (e.kind == EventKind::Repaint && e.drawn);
        if (drawn && e.name.starts_with('B')) {
            EXPECT_NE(e.value, 0) << e.name;
        }
        // The event holds the tag at the moment of showing, the panel the tag after the whole
        // call. They are equal if the lamp got its state before it appeared.
        if (e.kind == EventKind::Show && e.name.starts_with('L')) {
            EXPECT_EQ(e.value, panel.at(e.name).tag) << e.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllPairs, BenchRecords, testing::ValuesIn(kCompact), PairName);

TEST(ConfigureBench, FirstShowingIsTheParityCodeInModeOne) {
    TPanelModel panel;
    SetupElements(panel);
    ConfigureBench(panel);
    EXPECT_EQ(panel.caption, "Trevalon v1.0 - Код с проверкой на чётность - Корректирующий код");
    EXPECT_EQ(panel.display, "Перв. код : 000\r\nКорр. код : 0000");
    EXPECT_EQ(panel.Visible(TElementKind::Board),
              (std::vector<std::string>{"B0", "B11", "B21", "B41", "B42", "B6", "B5", "B3"}));
    EXPECT_EQ(panel.at("B11").tag, 1);
    EXPECT_EQ(panel.at("B21").tag, 1);
    EXPECT_EQ(panel.at("B3").tag, 1);
    EXPECT_EQ(panel.Visible(TElementKind::Lamp),
              (std::vector<std::string>{"L111", "L112", "L113", "L114", "L211", "L212", "L213"}));
    EXPECT_EQ(panel.Visible(TElementKind::Key),
              (std::vector<std::string>{"K211", "K212", "K213", "K61", "K62"}));
    EXPECT_EQ(panel.Visible(TElementKind::Switch), (std::vector<std::string>{"S41", "S42"}));
    for (std::string_view lamp : kAllLamps) EXPECT_EQ(panel.at(lamp).tag, 0);
}

// Boards in their order, then all 36 lamps in theirs, each set and repainted on every call.
TEST(ConfigureBench, RepaintsBoardsThenLampsInTheirOrder) {
    TPanelModel panel;
    // TurnTo leaves events of its own, so the checks look at the end of the lists: the last 7
    // boards and 36 lamps come from the call below.
    TurnTo(panel, ctCorrelation, mdHammingDistance);
    ConfigureBench(panel);
    std::vector<std::string> boards, lamps;
    std::vector<std::size_t> lampAt;
    for (std::size_t i = 0; i < panel.events.size(); ++i) {
        const auto& e = panel.events[i];
        if (e.kind != EventKind::Repaint) continue;
        if (e.name.starts_with('B')) boards.push_back(e.name);
        if (e.name.starts_with('L')) lamps.push_back(e.name), lampAt.push_back(i);
    }
    // With fewer entries end() - 7 and end() - 36 would point before the beginning, so these two
    // stop the test.
    ASSERT_GE(boards.size(), 7u);
    ASSERT_GE(lamps.size(), 36u);
    EXPECT_EQ(std::vector<std::string>(boards.end() - 7, boards.end()),
              (std::vector<std::string>{"B11", "B12", "B13", "B21", "B22", "B23", "B3"}));
    EXPECT_TRUE(std::equal(lamps.end() - 36, lamps.end(), kAllLamps.begin(), kAllLamps.end()));
    // The lamps' own pass starts after the last board is drawn.
    std::size_t lastBoard = 0;
    for (std::size_t i = 0; i < panel.events.size(); ++i)
        if (panel.events[i].kind == EventKind::Repaint && panel.events[i].name == "B3")
            lastBoard = i;
    // The first of the last 36 lamp repaints must come after the last repaint of B3, the final
    // board.
    EXPECT_LT(lastBoard, lampAt[lampAt.size() - 36]);
}

TEST(ConfigureBench, MovesTheFourLampsOnlyInModesTwoAndThree) {
    TPanelModel panel;
    TurnTo(panel, ctHammingSystematic, mdErrorSyndrome);
    for (std::string_view lamp : {"L134", "L135", "L136", "L137"}) {
        EXPECT_EQ(panel.at(lamp).top, 94);
        EXPECT_TRUE(panel.at(lamp).visible);
    }
    // Goes from mode 3 to mode 1 in one step; by way of mode 2 the lamps would return to 44. Mode
    // 1 hides them and leaves them at 94, and the turn to mode 2 below moves them up.
    panel.SetTag("S42", mdCorrectiveCode);
    ConfigureBench(panel);
    for (std::string_view lamp : {"L134", "L135", "L136", "L137"}) {
        EXPECT_EQ(panel.at(lamp).top, 94);
        EXPECT_FALSE(panel.at(lamp).visible);
    }
    PressSwitch(panel, "S42", TMouseButton::Left);
    for (std::string_view lamp : {"L134", "L135", "L136", "L137"})
        EXPECT_EQ(panel.at(lamp).top, 44);
}

TEST(ConfigureBench, ShowsAsManySumLampsAsTheCodeWordHas) {
    TPanelModel panel;
    TurnTo(panel, ctParity, mdHammingDistance);
    for (int codeType = 1; codeType <= 7; ++codeType) {
        panel.SetTag("S41", codeType);
        ConfigureBench(panel);
        std::string shown;
        for (std::string_view lamp : {"L131", "L132", "L133", "L134", "L135", "L136", "L137"})
            shown += panel.at(lamp).visible ? '1' : '0';
        // Code 1 has code words of 4 symbols and gives 1111000, code 5 has 5 and gives 1111100.
        EXPECT_EQ(shown, std::string(CodeLength(codeType), '1') +
                             std::string(7 - CodeLength(codeType), '0'));
        EXPECT_EQ(panel.at("L134").top, 44);
    }
}

TEST(ConfigureBench, ConstantWeightHidesTheWordItHolds) {
    for (int mode = 1; mode <= 3; ++mode) {
        TPanelModel panel;
        TurnTo(panel, ctConstantWeight, mode);
        for (std::string_view lamp : {"L211", "L212", "L213", "L214", "L215"})
            EXPECT_FALSE(panel.at(lamp).visible) << lamp;
        // Row reads the tags, not what is shown: the word 00011 is held in the hidden lamps L211
        // to L215.
        EXPECT_EQ(panel.Row("L21", 5), "00011");
        EXPECT_EQ(panel.Row("L11", 5), "00011");
    }
}

// Pairs that share a panel differ only where the pictures and caption say which code it is.
TEST(ConfigureBench, SisterCodesShareTheirPanel) {
    for (auto [a, b] : {std::pair{2, 3}, std::pair{6, 7}}) {
        for (int mode = 1; mode <= 3; ++mode) {
            TBenchConfig x = BenchConfigFor(a, mode), y = BenchConfigFor(b, mode);
            EXPECT_NE(x.CaptionSuffix, y.CaptionSuffix);
            EXPECT_EQ(x.DisplayText, y.DisplayText);
            EXPECT_EQ(x.VisibleLamps, y.VisibleLamps);
            EXPECT_EQ(x.VisibleKeys, y.VisibleKeys);
            EXPECT_EQ(x.LitLamps, y.LitLamps);
            // Index of the one board that differs: 6 is B3, 5 is B23, and -1 matches no index, so
            // all seven must be equal. In mode 1, for example, B3 has picture 2 for code 2 and
            // picture 3 for code 3.
            const int differing = (a == 2 && mode == 3) ? 5 : mode == 1 ? 6 : -1;
            for (int i = 0; i < 7; ++i)
                EXPECT_EQ(x.BoardImage[i] != y.BoardImage[i], i == differing) << a << "," << mode;
        }
    }
}

TEST(ConfigureBench, APairOffTheSwitchesGetsAnEmptyRecord) {
    for (auto [codeType, mode] : {std::pair{0, 1}, {8, 1}, {1, 0}, {1, 4}, {-3, 99}}) {
        TPanelModel panel;
        SetupElements(panel);
        // A valid pair is applied first, so that the empty record has boards, lamps and texts to
        // clear.
        ConfigureBench(panel);
        panel.SetTag("S41", codeType);
        panel.SetTag("S42", mode);
        ConfigureBench(panel);
        EXPECT_EQ(panel.caption, "Trevalon v1.0");
        EXPECT_EQ(panel.display, "");
        for (std::string_view board : {"B12", "B13", "B22", "B23", "B3"})
            EXPECT_FALSE(panel.at(board).visible) << board;
        for (std::string_view lamp : kSwitchableLamps) EXPECT_FALSE(panel.at(lamp).visible) << lamp;
        // kAllLamps also holds L111 to L114, which kSwitchableLamps leaves out; they must be dark
        // as well.
        for (std::string_view lamp : kAllLamps) EXPECT_EQ(panel.at(lamp).tag, 0) << lamp;
        for (std::string_view key : kSwitchableKeys) EXPECT_FALSE(panel.at(key).visible) << key;
        EXPECT_TRUE(panel.unknownNames.empty());
    }
}

}  // namespace
