/*
 * Checks the words a screen reader gets from the bench: which elements are read, what each is
 * called, where the focus goes, and what is announced after a change. The element tests turn a
 * panel model to a code and mode, click keys where needed and query the model. The tests of spoken
 * text and most of those of announcements pass plain strings, with the expected Russian text
 * written out. The last test joins the two by feeding the captions and displays of a real panel
 * into the announcement.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>

#include "BenchFixture.h"
#include "unKernel.h"
#include "unLayout.h"
#include "unScreenReader.h"

namespace {

// One setting of the two switches: codes run from 1 to 7 and modes from 1 to 3.
struct TPair {
    int codeType, mode;
};
// GoogleTest finds this overload through the namespace of the type; without it a failing parameter
// would be printed as raw bytes.
void PrintTo(const TPair& p, std::ostream* os) { *os << p.codeType << "_" << p.mode; }

// Gives 3 * 7 = 21 settings, so a layout that is wrong for a single code and mode is still met.
std::vector<TPair> AllPairs() {
    std::vector<TPair> pairs;
    for (int mode = 1; mode <= 3; ++mode)
        for (int code = 1; code <= 7; ++code) pairs.push_back({code, mode});
    return pairs;
}

class EveryPair : public testing::TestWithParam<TPair> {};

// The orders are taken from the pair's record, so they must name exactly what the bench shows.
TEST_P(EveryPair, ReadsExactlyTheShownElementsEachUnderItsOwnName) {
    TPanelModel panel;
    TurnTo(panel, GetParam().codeType, GetParam().mode);

    // Both lists are sorted before they are compared, so this checks the content and not the
    // sequence. They are vectors and not sets, so an element read twice also fails.
    std::vector<std::string> shown;
    for (TElementKind kind :
         {TElementKind::Lamp, TElementKind::Key, TElementKind::Switch, TElementKind::Display})
        for (const std::string& name : panel.Visible(kind)) shown.push_back(name);
    const std::vector<std::string_view> order = ReadingOrder(panel);
    std::vector<std::string> read(order.begin(), order.end());
    std::sort(shown.begin(), shown.end());
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, shown);

    std::set<std::string> names;
    for (std::string_view element : order) {
        const std::string name = AccessibleName(panel, element);
        EXPECT_FALSE(name.empty()) << element;
        // Two elements of one pair never share a name: a student tells them apart by it.
        EXPECT_TRUE(names.insert(name).second) << element << " repeats " << name;
    }
    // An element hidden in this setting must have an empty name, so that nothing is spoken for it.
    for (const TElementPlace& place : kMainLayout)
        if (!panel.Visible(place.name)) {
            EXPECT_EQ(AccessibleName(panel, place.name), "") << place.name;
        }

    // Only keys and switches take the focus; lamps and the display are read but are no tab stops.
    std::vector<std::string> keys = panel.Visible(TElementKind::Key);
    for (const std::string& s : panel.Visible(TElementKind::Switch)) keys.push_back(s);
    const std::vector<std::string_view> tabOrder = FocusOrder(panel);
    std::vector<std::string> focus(tabOrder.begin(), tabOrder.end());
    EXPECT_EQ(focus.size(), keys.size());
    std::sort(keys.begin(), keys.end());
    // Sorting is done on a copy because the check of the last four stops needs the original order.
    std::vector<std::string> sortedFocus = focus;
    std::sort(sortedFocus.begin(), sortedFocus.end());
    EXPECT_EQ(sortedFocus, keys);
    // Has to be an assertion that ends the test: with fewer than four stops, focus.end() - 4 would
    // point before the start of the vector.
    ASSERT_GE(focus.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(focus.end() - 4, focus.end()),
              (std::vector<std::string>{"S41", "S42", "K61", "K62"}));
}

// Builds names such as Code6Mode3. GoogleTest needs them unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Pairs, EveryPair, testing::ValuesIn(AllPairs()), [](const auto& info) {
    return "Code" + std::to_string(info.param.codeType) + "Mode" + std::to_string(info.param.mode);
});

// One element looked up on one panel. The first field becomes the test's name, so it must be
// unique and made of ASCII letters and digits.
struct TNameCase {
    const char* name;
    int codeType, mode;
    std::vector<const char*> keys;  // clicked first
    const char* element;
    const char* expected;
};
void PrintTo(const TNameCase& c, std::ostream* os) { *os << c.name; }

class Name : public testing::TestWithParam<TNameCase> {};

TEST_P(Name, SaysWhatTheElementIsOnThisPanel) {
    const TNameCase& c = GetParam();
    TPanelModel panel;
    // The setting comes before the clicks, since it decides which keys are shown and what they
    // stand for.
    TurnTo(panel, c.codeType, c.mode);
    for (const char* key : c.keys) ClickKey(panel, key);
    EXPECT_EQ(AccessibleName(panel, c.element), c.expected);
}

// The same lamp changes its name with the code. In code 6 symbols 1, 2 and 4 are check symbols, so
// L113 is a₁, while in code 1 the fourth symbol is b₁. In DistanceBit, K211 makes the first word
// 1001 against 0000; they differ in 2 symbols, binary 010, so the middle lamp is lit. Syndrome
// symbols are numbered from the right, so L131 is S₃ of three but S₁ when there is only one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Name,
    testing::Values(
        TNameCase{"InfoKey", 1, 1, {}, "K211", "a₁ первичного кода"},
        TNameCase{"DarkCheckLamp", 1, 1, {}, "L114", "b₁ корректирующего кода: не горит"},
        TNameCase{"LitCheckLamp", 1, 1, {"K213"}, "L114", "b₁ корректирующего кода: горит"},
        TNameCase{"HammingOrder", 6, 1, {}, "L113", "a₁ корректирующего кода: не горит"},
        TNameCase{"ConstantWeightKey", 5, 1, {}, "K215", "a₅ корректирующего кода"},
        TNameCase{"SecondWord", 2, 2, {}, "K222", "a₂ первичного кода J"},
        TNameCase{"SumLamp", 7, 2, {}, "L137", "b₃ суммарного кода IJ: не горит"},
        TNameCase{"DistanceBit", 1, 2, {"K211"}, "L232", "разряд 2 хэммингова расстояния: горит"},
        TNameCase{"ErrorKey", 4, 3, {}, "K226", "e₆ вектора ошибки"},
        TNameCase{"DistortedLamp", 1, 3, {"K221"}, "L121", "a′₁ искажённого кода: горит"},
        TNameCase{"SyndromeHighSymbol", 2, 3, {}, "L131", "S₃ синдрома ошибки: не горит"},
        TNameCase{"OneSymbolSyndrome", 1, 3, {"K222"}, "L131", "S₁ синдрома ошибки: горит"},
        TNameCase{
            "MovedPositionLamp", 6, 3, {"K227"}, "L137", "позиция 7 искажённого символа: горит"},
        TNameCase{"CodeSwitch", 3, 2, {}, "S41", "Лабораторная работа"},
        TNameCase{"HelpKey", 3, 2, {}, "K61", "Помощь"},
        TNameCase{"HiddenKey", 1, 1, {}, "K221", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SwitchValue, NamesThePositionAsTheDialDoes) {
    EXPECT_EQ(SwitchValueText("S41", 5), "5. Код с постоянным весом");
    EXPECT_EQ(SwitchValueText("S42", 2), "2. Хэммингово расстояние");
    // Position 8 lies past the last of the seven, and the answer is an empty string, not the
    // nearest valid text.
    EXPECT_EQ(SwitchValueText("S41", 8), "");
    EXPECT_EQ(SwitchPositions("S41"), 7);
    EXPECT_EQ(SwitchPositions("S42"), 3);
}

// The views point at string literals, which outlive the tests; text built at run time would have
// to be owned elsewhere.
struct TEarCase {
    std::string_view name, written, said;
};

class ForTheEarCase : public testing::TestWithParam<TEarCase> {};

// A Russian voice reads "1001" as «тысяча один» and stumbles over the display's abbreviations.
TEST_P(ForTheEarCase, WritesWhatAVoiceShouldSay) {
    EXPECT_EQ(ForTheEar(GetParam().written), GetParam().said);
}

// Code words are split into digits, even a word of one symbol, while the decimal in brackets stays
// whole: 011[3] becomes "0 1 1, то есть 3". Blanks before the colon go, and abbreviations are
// written out even in the middle of a text. The last case guards against splitting or changing a
// number that is no code word.
INSTANTIATE_TEST_SUITE_P(
    Texts, ForTheEarCase,
    testing::Values(
        TEarCase{"CodeWordDigitByDigit", "Корр. код : 1001", "Корректирующий код: 1 0 0 1"},
        TEarCase{"DoubleBlankBeforeColon", "Перв. код  : 000", "Первичный код: 0 0 0"},
        TEarCase{"WordOfOneSymbol", "Синдр. ош. : 1", "Синдром ошибки: 1"},
        TEarCase{"BinaryThenDecimal", "Хэм. расст. : 011[3]",
                 "Хэммингово расстояние: 0 1 1, то есть 3"},
        TEarCase{"LatinGroupLetters", "Сум. код IJ : 0110", "Суммарный код I J: 0 1 1 0"},
        TEarCase{"ErrorLines", "Сущес. ош. : Да", "Существование ошибки: Да"},
        TEarCase{"Comparison", "Коммент.   : V>1 (V=2)", "Комментарий: вэ больше 1, вэ равно 2"},
        TEarCase{"Position", "Иск. симв. : 0010000[3]",
                 "Искажённый символ: 0 0 1 0 0 0 0, то есть 3"},
        TEarCase{"SubscriptAndPrime", "a′₁ искажённого кода", "a штрих 1 искажённого кода"},
        TEarCase{"PlainWordsKept", "Вектор ошибки Вектор ош. Верный",
                 "Вектор ошибки Вектор ошибки Верный"},
        TEarCase{"OtherNumbersWhole", "2. Хэммингово расстояние", "2. Хэммингово расстояние"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Announcement, SaysTheChangedLinesOrTheNewCaptionForTheEar) {
    const std::string caption = "Trevalon v1.0 - Код с проверкой на чётность - Корректирующий код";
    // The arguments are the old caption and display, then the new ones. Lines are compared one by
    // one and the changed ones joined with a full stop.
    EXPECT_EQ(ChangeAnnouncement(caption, "Перв. код : 000\r\nКорр. код : 0000", caption,
                                 "Перв. код : 001\r\nКорр. код : 0011"),
              "Первичный код: 0 0 1. Корректирующий код: 0 0 1 1");
    EXPECT_EQ(ChangeAnnouncement(caption, "A : 1\r\nB : 0", caption, "A : 1\r\nB : 1"), "B: 1");
    EXPECT_EQ(ChangeAnnouncement(caption, "A : 1", caption, "A : 1"), "");
    // No full stop is added after a line that already ends in an exclamation mark.
    EXPECT_EQ(ChangeAnnouncement(caption, "A : 1", caption, "ВНИМАНИЕ!!!\r\nКод плох!"),
              "ВНИМАНИЕ!!! Код плох!");
    // A new caption takes the place of the changed lines, so "B : 0" is not spoken, and the
    // program name and version at its head are dropped.
    EXPECT_EQ(ChangeAnnouncement(caption, "A : 1",
                                 "Trevalon v1.0 - Код с повторением без инверсии - "
                                 "Корректирующий код",
                                 "B : 0"),
              "Код с повторением без инверсии - Корректирующий код");
}

// The position once, from the switch, then the caption; at an end stop, where the switch does
// not turn but the experiment starts again, the display's changed lines instead.
TEST(Announcement, SaysATurnedSwitchOnce) {
    const std::string before = "Trevalon v1.0 - Код с проверкой на чётность - Корректирующий код";
    const std::string after = "Trevalon v1.0 - Код с проверкой на чётность - Хэммингово расстояние";
    // The display changes here as well, from 1 to 0, but the new caption wins and that line is
    // left out.
    EXPECT_EQ(TurnAnnouncement("S42", 2, before, "A : 1", after, "A : 0"),
              "2. Хэммингово расстояние. Код с проверкой на чётность - Хэммингово расстояние");
    EXPECT_EQ(TurnAnnouncement("S42", 1, before, "A : 1", before, "A : 0"),
              "1. Корректирующий код. A: 0");
    // With neither the caption nor the display changed, the position is still spoken, so a turn is
    // never met with silence.
    EXPECT_EQ(TurnAnnouncement("S42", 1, before, "A : 1", before, "A : 1"),
              "1. Корректирующий код");
}

// A real run of the bench: the announcement after a key is the display's changed lines.
TEST(Announcement, FollowsTheBench) {
    TPanelModel panel;
    TurnTo(panel, ctHammingSystematic, mdErrorSyndrome);
    // Copies, taken before the click, because the click changes the panel's own strings.
    const std::string caption = panel.caption, before = panel.display;
    ClickKey(panel, "K223");
    const std::string said = ChangeAnnouncement(caption, before, panel.caption, panel.display);
    // K223 sets the third symbol of the error word, hence 0010000. The text is searched and not
    // compared whole, since other lines may change with it; the primary code does not change and
    // must stay unspoken.
    EXPECT_NE(said.find("Вектор ошибки: 0 0 1 0 0 0 0"), std::string::npos) << said;
    EXPECT_EQ(said.find("Первичный код"), std::string::npos) << said;
}

}  // namespace
