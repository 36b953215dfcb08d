/*
 * Drives a panel model with key presses and checks what its lamps, its display and its event log
 * show afterwards. Each test builds a fresh panel, selects a code and a mode with TurnTo, and then
 * clicks keys or calls the dispatcher directly. Keys toggle symbols, so the state builds up from
 * click to click and their order matters. The groups cover encoding, the distance between two
 * words, the syndrome of a distorted word, and the dispatcher's handling of service keys, unknown
 * numbers and switch values out of range.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "BenchFixture.h"
#include "unKernel.h"

namespace {

using EventKind = TPanelModel::EventKind;

// ---- Corrective code ----

TEST(CorrectiveCode, ParityKeyTogglesItsLampAndTheCodeWord) {
    // The second click has to undo the first completely: information 001 with code word 0011 goes
    // back to 000 and 0000, on the lamps and in the text alike.
    TPanelModel panel;
    TurnTo(panel, ctParity, mdCorrectiveCode);
    Click(panel, {"K213"});
    EXPECT_EQ(panel.Row("L21", 3), "001");
    EXPECT_EQ(panel.Row("L11", 4), "0011");
    EXPECT_EQ(panel.display, "Перв. код : 001\r\nКорр. код : 0011");
    Click(panel, {"K213"});
    EXPECT_EQ(panel.Row("L21", 3), "000");
    EXPECT_EQ(panel.Row("L11", 4), "0000");
    EXPECT_EQ(panel.display, "Перв. код : 000\r\nКорр. код : 0000");
}

// The keys are clicked in the given order, starting from the word the panel holds after TurnTo.
// The expected strings list lamps from the first symbol to the last.
struct TCorrectiveCase {
    const char* name;
    int codeType;
    std::vector<std::string_view> keys;
    const char* info;
    const char* code;
};
void PrintTo(const TCorrectiveCase& c, std::ostream* os) { *os << c.name; }

class CorrectiveCode : public testing::TestWithParam<TCorrectiveCase> {};

TEST_P(CorrectiveCode, LightsAndShowsTheCodeWord) {
    const TCorrectiveCase& c = GetParam();
    TPanelModel panel;
    TurnTo(panel, c.codeType, mdCorrectiveCode);
    // Clicking a key twice cancels it: K211, K212, K213, K212 passes through 1110 and ends at
    // 1010, whose systematic code word is 1010101.
    for (std::string_view key : c.keys) Click(panel, {key});
    // The lengths depend on the code, so they set how many lamps of each row are compared.
    const int k = InfoLength(c.codeType), n = CodeLength(c.codeType);
    EXPECT_EQ(panel.Row("L21", k), c.info);
    EXPECT_EQ(panel.Row("L11", n), c.code);
    // The expected text has no line break at its end, unlike the results in the syndrome mode.
    EXPECT_EQ(panel.display, std::string("Перв. код : ") + c.info + "\r\nКорр. код : " + c.code);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Words, CorrectiveCode,
    testing::Values(TCorrectiveCase{"Parity101", ctParity, {"K211", "K213"}, "101", "1010"},
                    TCorrectiveCase{"Repetition011", ctRepetition, {"K212", "K213"}, "011", "011011"},
                    TCorrectiveCase{"RepInverted100", ctRepetitionInverted, {"K211"}, "100", "100011"},
                    TCorrectiveCase{"Correlation110", ctCorrelation, {"K211", "K212"}, "110", "101001"},
                    TCorrectiveCase{"NonSystematic0111", ctHammingNonSystematic,
                                    {"K212", "K213", "K214"}, "0111", "0001111"},
                    TCorrectiveCase{"Systematic1000", ctHammingSystematic, {"K211"}, "1000", "1000110"},
                    TCorrectiveCase{"SystematicBackTo1010", ctHammingSystematic,
                                    {"K211", "K212", "K213", "K212"}, "1010", "1010101"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(CorrectiveCode, ConstantWeightRefusesAThirdOne) {
    // The constant-weight word starts at 00011 and already holds its two ones, so switching on a
    // third symbol has to be refused.
    TPanelModel panel;
    TurnTo(panel, ctConstantWeight, mdCorrectiveCode);
    bool keyUpBehindTheBox = false;
    // The callback samples the panel while the warning is being raised, when the refused key and
    // its lamp must already be back at 0. The flag starts false, so the later check also fails if
    // no warning is raised.
    panel.onWarning = [&](const std::string&) {
        keyUpBehindTheBox = panel.at("K211").tag == 0 && panel.at("L211").tag == 0;
    };
    // Press and release are separate calls here, so the checks below see the state before the key
    // is released.
    PressKey(panel, "K211");
    const auto warnings = panel.EventsOf(EventKind::Warning);
    // ASSERT stops the test here, because reading warnings[0] from an empty list would be
    // undefined.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].name, "Код с постоянным весом должен содержать только две единицы!");
    EXPECT_TRUE(keyUpBehindTheBox);
    EXPECT_EQ(panel.Row("L21", 5), "00011");
    EXPECT_EQ(panel.Row("L11", 5), "00011");
    EXPECT_EQ(panel.display, "Корр. код : 00011");
    ReleaseKey(panel, "K211");

    // Removing a one is allowed and leaves 00010. The display then carries the complaint about the
    // weight, but no second warning event is logged, as the final count of one confirms.
    Click(panel, {"K215"});
    EXPECT_EQ(panel.Row("L11", 5), "00010");
    EXPECT_EQ(panel.display, "ВНИМАНИЕ!!!\r\nКод с постоянным весом должен содержать две единицы!");
    // With a single one left there is room again, so the key refused earlier is now accepted and
    // the word becomes 10010.
    Click(panel, {"K211"});
    EXPECT_EQ(panel.Row("L11", 5), "10010");
    EXPECT_EQ(panel.display, "Корр. код : 10010");
    EXPECT_EQ(panel.EventsOf(EventKind::Warning).size(), 1u);
}

TEST(CorrectiveCode, InOtherModesLeavesTheDisplayToItsCaller) {
    TPanelModel panel;
    TurnTo(panel, ctHammingNonSystematic, mdErrorSyndrome);
    // Calls the encoding step directly with key number 212 while the panel is in the syndrome
    // mode. The lamps must change, 0100 giving 1001100, but no display event may appear, since
    // that mode writes its own text once its later steps are done.
    RunCorrectiveCode(panel, ctHammingNonSystematic, 212);
    EXPECT_EQ(panel.Row("L21", 4), "0100");
    EXPECT_EQ(panel.Row("L11", 7), "1001100");
    EXPECT_TRUE(panel.EventsOf(EventKind::Display).empty());
}

// ---- Hamming distance ----

struct TDistanceCase {
    const char* name;
    int codeType;
    std::vector<std::string_view> keys;
    const char* sum;       // on L131..
    const char* distance;  // on L231-L233
    std::vector<std::string> lines;
};
void PrintTo(const TDistanceCase& c, std::ostream* os) { *os << c.name; }

class HammingDistance : public testing::TestWithParam<TDistanceCase> {};

// The sum is the symbol-by-symbol exclusive or of the two code words. For information words 011
// and 101 under parity, 0110 and 1010 give 1100, which holds two ones, so the lamps show 010 and
// the text ends in 010[2].
TEST_P(HammingDistance, ShowsSumAndDistanceOfTheTwoCodeWords) {
    const TDistanceCase& c = GetParam();
    TPanelModel panel;
    TurnTo(panel, c.codeType, mdHammingDistance);
    // Order counts for the constant-weight code: word J gets from 00011 to 11000 by clearing K224
    // and K225 before setting K221 and K222, because a third one would be refused.
    for (std::string_view key : c.keys) Click(panel, {key});
    EXPECT_EQ(panel.Row("L13", CodeLength(c.codeType)), c.sum);
    EXPECT_EQ(panel.Row("L23", 3), c.distance);
    // The text can differ in kind from the lamps: when a constant-weight word has the wrong number
    // of ones, the display holds the two-line notice while the lamps still show sum 00010 and
    // distance 001.
    EXPECT_EQ(DisplayLines(panel), c.lines);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Words, HammingDistance,
    testing::Values(
        TDistanceCase{"Parity011and101", ctParity, {"K212", "K213", "K221", "K223"}, "1100", "010",
                      {"Перв. код I : 011", "Корр. код I : 0110", "Перв. код J : 101",
                       "Корр. код J : 1010", "Сум. код IJ : 1100", "Хэм. расст. : 010[2]"}},
        TDistanceCase{"Repetition001and100", ctRepetition, {"K213", "K221"}, "101101", "100",
                      {"Перв. код I : 001", "Корр. код I : 001001", "Перв. код J : 100",
                       "Корр. код J : 100100", "Сум. код IJ : 101101", "Хэм. расст. : 100[4]"}},
        TDistanceCase{"RepInverted001and011", ctRepetitionInverted, {"K213", "K222", "K223"},
                      "010101", "011",
                      {"Перв. код I : 001", "Корр. код I : 001110", "Перв. код J : 011",
                       "Корр. код J : 011011", "Сум. код IJ : 010101", "Хэм. расст. : 011[3]"}},
        TDistanceCase{"Systematic1000and0001", ctHammingSystematic, {"K211", "K224"}, "1001001",
                      "011",
                      {"Перв. код I : 1000", "Корр. код I : 1000110", "Перв. код J : 0001",
                       "Корр. код J : 0001111", "Сум. код IJ : 1001001", "Хэм. расст. : 011[3]"}},
        TDistanceCase{"CorrelationEqualWords", ctCorrelation, {"K212", "K222"}, "000000", "000",
                      {"Перв. код I : 010", "Корр. код I : 011001", "Перв. код J : 010",
                       "Корр. код J : 011001", "Сум. код IJ : 000000", "Хэм. расст. : 000[0]"}},
        TDistanceCase{"Correlation001and010", ctCorrelation, {"K213", "K222"}, "001111", "100",
                      {"Перв. код I : 001", "Корр. код I : 010110", "Перв. код J : 010",
                       "Корр. код J : 011001", "Сум. код IJ : 001111", "Хэм. расст. : 100[4]"}},
        TDistanceCase{"NonSystematicLargestDistance", ctHammingNonSystematic,
                      {"K221", "K222", "K223", "K224"}, "1111111", "111",
                      {"Перв. код I : 0000", "Корр. код I : 0000000", "Перв. код J : 1111",
                       "Корр. код J : 1111111", "Сум. код IJ : 1111111", "Хэм. расст. : 111[7]"}},
        TDistanceCase{"ConstantWeight00011and11000", ctConstantWeight,
                      {"K224", "K225", "K221", "K222"}, "11011", "100",
                      {"Корр. код I : 00011", "Корр. код J : 11000", "Сум. код IJ : 11011",
                       "Хэм. расст. : 100[4]"}},
        // One of the two ones of word I put out: lamps still show the words as they stand.
        TDistanceCase{"ConstantWeightWordOfOneOne", ctConstantWeight, {"K214"}, "00010", "001",
                      {"ВНИМАНИЕ!!!", "Код с постоянным весом должен содержать две единицы!"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(HammingDistance, ConstantWeightRowTwoIsJudgedByItsOwnWeight) {
    // Both rows start at 00011. The test makes their weights differ, so a check that counted the
    // ones of the wrong row would accept K221 or refuse K211.
    TPanelModel panel;
    TurnTo(panel, ctConstantWeight, mdHammingDistance);
    Click(panel, {"K214"});  // row I down to one 1
    // This click is refused with the single expected warning, and row J stays at 00011.
    Click(panel, {"K221"});  // row J already holds two
    EXPECT_EQ(panel.EventsOf(EventKind::Warning).size(), 1u);
    EXPECT_EQ(panel.Row("L22", 5), "00011");
    Click(panel, {"K211"});  // row I takes it
    EXPECT_EQ(panel.Row("L21", 5), "10001");
    EXPECT_EQ(panel.EventsOf(EventKind::Warning).size(), 1u);
    EXPECT_EQ(DisplayLines(panel).back(), "Хэм. расст. : 010[2]");
}

// ---- Error syndrome ----

struct TSyndromeCase {
    const char* name;
    int codeType;
    std::vector<std::string_view> keys;
    // Most lists end with an empty string, because the text of a result closes with a line break;
    // the constant-weight notice has none.
    std::vector<std::string> lines;  // the display, split at CR LF
    // An empty string means that the located position is not checked.
    const char* located;             // L231 L232 L233 L134..L137, for the Hamming codes
};
void PrintTo(const TSyndromeCase& c, std::ostream* os) { *os << c.name; }

class ErrorSyndrome : public testing::TestWithParam<TSyndromeCase> {};

// The distorted word is the code word with the symbols marked in the error vector flipped. An
// error counts as detected when the syndrome is not zero: under parity, 0110 with vector 0001
// gives 0111 and syndrome 1, but with vector 0011 it gives 0101, another code word, and syndrome
// 0.
TEST_P(ErrorSyndrome, ShowsDistortedWordSyndromeAndVerdict) {
    const TSyndromeCase& c = GetParam();
    TPanelModel panel;
    TurnTo(panel, c.codeType, mdErrorSyndrome);
    for (std::string_view key : c.keys) Click(panel, {key});
    EXPECT_EQ(DisplayLines(panel), c.lines);
    const int n = CodeLength(c.codeType);
    const std::string distorted = panel.Row("L12", n);
    // Ties the text to the L12 lamps, so the two cannot drift apart even if a table entry is
    // edited. The constant-weight notice has no such line, and the loop then checks nothing.
    for (const std::string& line : c.lines) {
        if (line.starts_with("Искаж. код : ")) {
            EXPECT_EQ(line, "Искаж. код : " + distorted);
        }
    }
    // The seven lamps stand for positions 1 to 7, taken from two rows. They show where the decoder
    // places the error, not where it is: in the non-systematic code, errors at 1 and 2 give
    // syndrome 011, so position 3 lights and the verdict reports a wrong correction. A zero
    // syndrome lights none.
    if (*c.located) {
        EXPECT_EQ(panel.Row({"L231", "L232", "L233", "L134", "L135", "L136", "L137"}), c.located);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Words, ErrorSyndrome,
    testing::Values(
        TSyndromeCase{"ParityDetected", ctParity, {"K212", "K213", "K224"},
                      {"Перв. код  : 011", "Корр. код  : 0110", "Вектор ош. : 0001",
                       "Искаж. код : 0111", "Синдр. ош. : 1", "Сущес. ош. : Да", "Обнар. ош. : Да", ""},
                      ""},
        TSyndromeCase{"ParityDoubleErrorUndetected", ctParity, {"K212", "K213", "K223", "K224"},
                      {"Перв. код  : 011", "Корр. код  : 0110", "Вектор ош. : 0011",
                       "Искаж. код : 0101", "Синдр. ош. : 0", "Сущес. ош. : Да", "Обнар. ош. : Нет", ""},
                      ""},
        TSyndromeCase{"RepetitionDetected", ctRepetition, {"K211", "K213", "K224"},
                      {"Перв. код  : 101", "Корр. код  : 101101", "Вектор ош. : 000100",
                       "Искаж. код : 101001", "Синдр. ош. : 001", "Сущес. ош. : Да",
                       "Обнар. ош. : Да", ""},
                      ""},
        TSyndromeCase{"RepetitionIntoAnotherCodeWord", ctRepetition, {"K211", "K213", "K221", "K224"},
                      {"Перв. код  : 101", "Корр. код  : 101101", "Вектор ош. : 100100",
                       "Искаж. код : 001001", "Синдр. ош. : 000", "Сущес. ош. : Да",
                       "Обнар. ош. : Нет", ""},
                      ""},
        TSyndromeCase{"RepetitionInverted", ctRepetitionInverted, {"K213", "K226"},
                      {"Перв. код  : 001", "Корр. код  : 001110", "Вектор ош. : 000001",
                       "Искаж. код : 001111", "Синдр. ош. : 100", "Сущес. ош. : Да",
                       "Обнар. ош. : Да", ""},
                      ""},
        TSyndromeCase{"CorrelationIntoAnotherCodeWord", ctCorrelation, {"K225", "K226"},
                      {"Перв. код  : 000", "Корр. код  : 010101", "Вектор ош. : 000011",
                       "Искаж. код : 010110", "Синдр. ош. : 000", "Сущес. ош. : Да",
                       "Обнар. ош. : Нет", ""},
                      ""},
        TSyndromeCase{"ConstantWeightDetected", ctConstantWeight, {"K225"},
                      {"Корр. код  : 00011", "Вектор ош. : 00001", "Искаж. код : 00010",
                       "Синдр. ош. : 1", "Сущес. ош. : Да", "Обнар. ош. : Да", ""},
                      ""},
        TSyndromeCase{"ConstantWeightUndetected", ctConstantWeight, {"K223", "K225"},
                      {"Корр. код  : 00011", "Вектор ош. : 00101", "Искаж. код : 00110",
                       "Синдр. ош. : 0", "Сущес. ош. : Да", "Обнар. ош. : Нет", ""},
                      ""},
        TSyndromeCase{"ConstantWeightInformationOff", ctConstantWeight, {"K214"},
                      {"ВНИМАНИЕ!!!", "Код с постоянным весом должен содержать две единицы!"}, ""},
        TSyndromeCase{"NonSystematicSingleError", ctHammingNonSystematic, {"K223"},
                      {"Перв. код  : 0000", "Корр. код  : 0000000", "Вектор ош. : 0010000",
                       "Искаж. код : 0010000", "Синдр. ош. : 011", "Сущес. ош. : Да",
                       "Обнар. ош. : Да", "Иск. симв. : 0010000[3]", "Коммент.   : V=1",
                       "Ошибка исправляется", ""},
                      "0010000"},
        TSyndromeCase{"NonSystematicDoubleErrorMiscorrected", ctHammingNonSystematic,
                      {"K221", "K222"},
                      {"Перв. код  : 0000", "Корр. код  : 0000000", "Вектор ош. : 1100000",
                       "Искаж. код : 1100000", "Синдр. ош. : 011", "Сущес. ош. : Да",
                       "Обнар. ош. : Да", "Иск. симв. : 0010000[3]", "Коммент.   : V>1 (V=2)",
                       "Ошибка неверно исправляется", ""},
                      "0010000"},
        TSyndromeCase{"NonSystematicCodeWordError", ctHammingNonSystematic,
                      {"K221", "K222", "K223"},
                      {"Перв. код  : 0000", "Корр. код  : 0000000", "Вектор ош. : 1110000",
                       "Искаж. код : 1110000", "Синдр. ош. : 000", "Сущес. ош. : Да",
                       "Обнар. ош. : Нет", "Иск. симв. : 0000000[0]", "Коммент.   : V>1 (V=3)",
                       "Ошибка не обнаруживается", ""},
                      "0000000"},
        TSyndromeCase{"SystematicFirstSymbol", ctHammingSystematic, {"K221"},
                      {"Перв. код  : 0000", "Корр. код  : 0000000", "Вектор ош. : 1000000",
                       "Искаж. код : 1000000", "Синдр. ош. : 011", "Сущес. ош. : Да",
                       "Обнар. ош. : Да", "Иск. симв. : 1000000[1]", "Коммент.   : V=1",
                       "Ошибка исправляется", ""},
                      "1000000"},
        TSyndromeCase{"SystematicLastSymbol", ctHammingSystematic, {"K211", "K213", "K227"},
                      {"Перв. код  : 1010", "Корр. код  : 1010101", "Вектор ош. : 0000001",
                       "Искаж. код : 1010100", "Синдр. ош. : 100", "Сущес. ош. : Да",
                       "Обнар. ош. : Да", "Иск. симв. : 0000001[7]", "Коммент.   : V=1",
                       "Ошибка исправляется", ""},
                      "0000001"},
        TSyndromeCase{"SystematicCodeWordError", ctHammingSystematic,
                      {"K224", "K225", "K226", "K227"},
                      {"Перв. код  : 0000", "Корр. код  : 0000000", "Вектор ош. : 0001111",
                       "Искаж. код : 0001111", "Синдр. ош. : 000", "Сущес. ош. : Да",
                       "Обнар. ош. : Нет", "Иск. симв. : 0000000[0]", "Коммент.   : V>1 (V=4)",
                       "Ошибка не обнаруживается", ""},
                      "0000000"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Every single error of either Hamming code is located at its own position.
TEST(ErrorSyndrome, HammingCodesLocateEverySingleError) {
    for (int codeType : {ctHammingNonSystematic, ctHammingSystematic}) {
        for (int position = 1; position <= 7; ++position) {
            // A new panel for each position keeps the vector at a single error; on a shared one
            // the earlier errors would stay set.
            TPanelModel panel;
            TurnTo(panel, codeType, mdErrorSyndrome);
            // Sets information word 0101, so the location is tested on a code word other than all
            // zeros.
            Click(panel, {"K212", "K214"});
            const std::string key = "K22" + std::to_string(position);
            Click(panel, {key});
            // Positions count from 1 at the left while string indexes count from 0, so position 3
            // gives 0010000.
            std::string expected(7, '0');
            expected[position - 1] = '1';
            EXPECT_EQ(panel.Row({"L231", "L232", "L233", "L134", "L135", "L136", "L137"}), expected)
                << "code " << codeType << ", position " << position;
        }
    }
}

// The example press: K212 on the non-systematic Hamming code in mode 3, step by step.
TEST(ErrorSyndrome, InformationKeyEncodesFirstThenShowsOnce) {
    // The key is only pressed at first, so the recorded events belong to the press and not to its
    // release.
    TPanelModel panel;
    TurnTo(panel, ctHammingNonSystematic, mdErrorSyndrome);
    PressKey(panel, "K212");
    std::vector<std::string> order;
    // Keeps the repaints that switch something on, plus the display writes, in the order they were
    // logged. Repaints with any other value are left out.
    for (const auto& e : panel.events) {
        if (e.kind == EventKind::Repaint && e.value == 1) order.push_back(e.name);
        if (e.kind == EventKind::Display) order.push_back("D5");
    }
    // The key and its lamp come first. Information 0100 then encodes to 1001100, lighting symbols
    // 1, 4 and 5 in the L11 row. The error vector is zero, so the same symbols follow in the L12
    // row, and the text comes last.
    EXPECT_EQ(order, (std::vector<std::string>{"K212", "L212", "L111", "L114", "L115", "L121",
                                               "L124", "L125", "D5"}));
    // One write per press: the encoding step must not show its own text before the syndrome text.
    EXPECT_EQ(panel.EventsOf(EventKind::Display).size(), 1u);
    ReleaseKey(panel, "K212");
    EXPECT_EQ(panel.at("K212").tag, 0);
}

// ---- Dispatch ----

TEST(DispatchKey, ServiceKeysActWhateverTheMode) {
    for (int mode : {1, 2, 3}) {
        TPanelModel panel;
        TurnTo(panel, ctRepetition, mode);
        DispatchKey(panel, 61);
        DispatchKey(panel, 62);
        // Exactly two events means that neither call repaints a lamp or writes the display. ASSERT
        // also guards the two index reads below.
        ASSERT_EQ(panel.events.size(), 2u);
        EXPECT_EQ(panel.events[0].kind, EventKind::Help);
        EXPECT_EQ(panel.events[1].kind, EventKind::About);
    }
}

// Numbers no key of the panel carries change no lamp, and the display keeps describing the lamps.
TEST(DispatchKey, AnyOtherNumberLeavesThePanelConsistent) {
    // Runs through all 21 pairs of code type and mode, each on its own panel.
    for (int codeType = 1; codeType <= 7; ++codeType) {
        for (int mode = 1; mode <= 3; ++mode) {
            TPanelModel panel;
            TurnTo(panel, codeType, mode);
            const std::string startText = panel.display;
            // The lambda holds the panel by reference, so a later call reads the lamps as they are
            // then. It writes one character per lamp, which lets two states be compared as
            // strings.
            const auto lamps = [&panel] {
                std::string all;
                for (std::string_view lamp : kAllLamps) all += panel.Tag(lamp) ? '1' : '0';
                return all;
            };
            const std::string startLamps = lamps();
            // The values sit just outside the key numbers in use, such as 210 and 216 around 211
            // to 215, or 220 and 228 around 221 to 227. Others are negative, have an extra digit,
            // or are the limits of int.
            for (int key : {INT_MIN, -213, 0, 1, 210, 216, 220, 228, 230, 231, 311, 2131, INT_MAX})
                DispatchKey(panel, key);
            // Only the results of the syndrome experiment end their last line too.
            EXPECT_EQ(panel.display, mode == mdErrorSyndrome ? startText + "\r\n" : startText)
                << codeType << "," << mode;
            EXPECT_EQ(lamps(), startLamps) << codeType << "," << mode;
            EXPECT_TRUE(panel.EventsOf(EventKind::Warning).empty());
            EXPECT_TRUE(panel.unknownNames.empty());
        }
    }
}

TEST(DispatchKey, IgnoresModesAndCodeTypesOffTheSwitches) {
    // Each pair puts one switch out of range and leaves the other valid: mode 0 or 4 beside 1 to
    // 3, code type 0, 8 or -1 beside 1 to 7. Naming std::pair on the first entry lets the others
    // be bare braces.
    for (auto [codeType, mode] : {std::pair{1, 0}, {1, 4}, {0, 1}, {8, 2}, {-1, 3}}) {
        TPanelModel panel;
        TurnTo(panel, ctParity, mdCorrectiveCode);
        // The tags are written directly after a valid TurnTo, and the log is cleared afterwards so
        // that setup events are not counted. Key 211 would act with valid switches, so an empty
        // log shows that the dispatcher stopped before any repaint or display write.
        panel.SetTag("S41", codeType);
        panel.SetTag("S42", mode);
        panel.events.clear();
        DispatchKey(panel, 211);
        EXPECT_TRUE(panel.events.empty()) << codeType << "," << mode;
    }
}

}  // namespace
