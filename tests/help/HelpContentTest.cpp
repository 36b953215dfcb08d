/*
 * Holds the figures, wording and markup of the generated help against values worked out here by
 * simpler means or written out as literals. The count tests rebuild the error tables from the code
 * words: pairs at each distance give the undetected cases, binomial coefficients give the number
 * of vectors. The claim and directive tests work one level up, passing an argument string to
 * Directive and searching the text it returns, with THelpError expected for arguments it must
 * refuse. The last tests feed small literal pages to the steps around the directives: expansion,
 * typesetting, recoding, link checking and the project's file list. No test here leaves state
 * behind for another, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "HelpContent.h"
#include "HelpDirectives.h"
#include "HelpHtml.h"
#include "unKernel.h"
#include "unReport.h"

namespace {

// Multiplies before it divides, which keeps each step exact: after step i the result is itself a
// binomial coefficient. For n = 7, k = 3 it goes 5, then 5 * 6 / 2 = 15, then 15 * 7 / 3 = 35.
// With k = 0 the loop does not run and the result is 1.
int Binomial(int n, int k) {
    int result = 1;
    for (int i = 1; i <= k; ++i) result = result * (n - k + i) / i;
    return result;
}

// Ordered pairs of different code words at each distance: an error vector is undetected exactly
// when it turns the sent word into another code word, so these pairs count the undetected cases.
std::map<int, int> PairsAtDistance(int codeType) {
    // A distance that no pair has gets no entry, so callers look it up with find and take a
    // missing one as zero. Each unordered pair is counted twice, once for either word being the
    // one sent.
    std::map<int, int> pairs;
    for (uint8_t a : CodeWords(codeType))
        for (uint8_t b : CodeWords(codeType))
            if (a != b) ++pairs[CountOnes(uint8_t(a ^ b))];
    return pairs;
}

// The parameter is the code's number, from 1 to 7.
class ErrorTableTest : public testing::TestWithParam<int> {};

// Checks each row of the table from two sides: the number of cases by combinatorics, the
// undetected ones by the distances between code words. Neither side uses the table's own counting,
// so a slip there shows up as a mismatch.
TEST_P(ErrorTableTest, CountsAgreeWithTheCodeWords) {
    const int code = GetParam();
    const int n = CodeLength(code);
    const int words = int(CodeWords(code).size());
    const TErrorTable table = CountErrors(code);
    const std::map<int, int> pairs = PairsAtDistance(code);
    // Scales a row to ordered pairs of words. A table not taken over words counts each vector
    // once, though it is missed on every sent word, so its count is multiplied by the number of
    // words. For the parity code, the 6 undetected vectors of weight 2 times 8 words give 48 pairs
    // at distance 2.
    const int perCase = table.overWords ? 1 : words;

    // One row for each weight from 1 to n; the zero vector is no error and has no row.
    ASSERT_EQ(table.rows.size(), std::size_t(n));
    for (const TWeightCounts& row : table.rows) {
        SCOPED_TRACE("weight " + std::to_string(row.weight));
        EXPECT_EQ(row.cases, Binomial(n, row.weight) * (table.overWords ? words : 1));
        const auto it = pairs.find(row.weight);
        // Multiplying the left side rather than dividing the pairs keeps the comparison in whole
        // numbers, so a remainder cannot be lost.
        EXPECT_EQ(row.undetected * perCase, it == pairs.end() ? 0 : it->second);
        EXPECT_EQ(row.undetected + row.detected, row.cases);
        if (IsHammingCode(code)) {
            // A perfect single-error-correcting code: every single error is corrected, and every
            // detected multiple error lands on some other code word's single-error sphere.
            EXPECT_EQ(row.corrected, row.weight == 1 ? row.cases : 0);
            // In the (7, 4) code the 21 double errors are all detected and all corrected wrongly,
            // while the 7 single ones are all corrected, so the two counts together use up the
            // detected ones.
            EXPECT_EQ(row.corrected + row.wronglyCorrected, row.detected);
        } else {
            // The other codes only detect, so nothing may be counted under either kind of
            // correction.
            EXPECT_EQ(row.corrected + row.wronglyCorrected, 0);
        }
    }
}

// The flag decides what a case is: a vector, or a pair of word and vector. Take constant-weight
// words with two ones in five symbols and the error 10100: it turns 11000 into 01100, which still
// passes, but 00011 into 10111, which has four ones and is caught. One count per vector could not
// describe that.
TEST_P(ErrorTableTest, CountsOverTheWordsOnlyWhereTheOutcomeDependsOnTheWord) {
    const int code = GetParam();
    // Only the constant-weight check reacts differently to one error on different words; the
    // correlation code's check is not linear, but whether it passes depends on the error alone.
    EXPECT_EQ(CountErrors(code).overWords, code == ctConstantWeight);
}

// Range leaves out its end, so this runs codes 1 to 7.
INSTANTIATE_TEST_SUITE_P(AllCodes, ErrorTableTest, testing::Range(1, 8),
                         [](const testing::TestParamInfo<int>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ within the suite, which a word and the code's number
                             // satisfy.
                             return "Code" + std::to_string(info.param);
                         });

// Runs only for the two Hamming codes, whose syndrome names a symbol to correct.
class LocatedSymbolsTest : public testing::TestWithParam<int> {};

TEST_P(LocatedSymbolsTest, EverySingleErrorIsLocatedAtItsPosition) {
    const int code = GetParam();
    const std::map<uint8_t, uint8_t> located = LocatedSymbols(code);
    // Three check symbols give 2^3 = 8 syndromes: seven for the seven positions and one for no
    // error.
    ASSERT_EQ(located.size(), 8u);
    // The zero syndrome maps to the zero vector, so adding the located vector to a correct word
    // leaves it as it is.
    EXPECT_EQ(located.at(0), 0);
    for (int position = 1; position <= 7; ++position) {
        // Position 1 is the leftmost symbol and so the highest of seven bits: position 1 gives
        // 1000000, position 7 gives 0000001.
        const auto error = uint8_t(1u << (7 - position));
        // The error is passed as if it were the received word, which is the case of the zero word
        // being sent. In a linear code the syndrome is the same for any other word. A syndrome
        // missing from the map makes at() throw, which fails the test too.
        EXPECT_EQ(located.at(Syndrome(code, error)), error) << "position " << position;
    }
}

INSTANTIATE_TEST_SUITE_P(Hamming, LocatedSymbolsTest,
                         testing::Values(int(ctHammingNonSystematic), int(ctHammingSystematic)),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Code" + std::to_string(info.param);
                         });

TEST(CodeParamsTest, SeparableAndConstantWeightCodes) {
    const TCodeParams repetitionInverted = CodeParams(ctRepetitionInverted);
    EXPECT_EQ(repetitionInverted.d, 3);
    // The two words given as an example of the minimum distance must really be that far apart, not
    // merely be listed beside the right number.
    EXPECT_EQ(CountOnes(uint8_t(repetitionInverted.dFirst ^ repetitionInverted.dSecond)), 3);
    const TCodeParams constantWeight = CodeParams(ctConstantWeight);
    // This code has no separate information symbols, so k is 0 and N cannot come from 2^k. It is
    // the number of ways to place two ones in five symbols, 10, out of N0 = 2^5 = 32 words.
    EXPECT_EQ(constantWeight.k, 0);
    EXPECT_EQ(constantWeight.N, 10);
    EXPECT_EQ(constantWeight.N0, 32);
    EXPECT_EQ(constantWeight.d, 2);
    const TCodeParams hamming = CodeParams(ctHammingSystematic);
    EXPECT_EQ(hamming.N, 16);
    EXPECT_EQ(hamming.d, 3);
}

// Claims the manual's prose makes about the codes, held against the bench's encoder and check.
TEST(ManualClaimsTest, EveryKeyOfTheInvertedRepetitionCodeChangesDLampsButNotItsOwnCopy) {
    // Flipping one information symbol also flips the parity that decides whether the copies are
    // inverted. The other copies therefore change, while the symbol's own copy is flipped twice
    // and stays. From 001 to 000 the code word goes from 001110 to 000000: a3, b1 and b2 change
    // and b3 does not, three lamps in all.
    const int code = ctRepetitionInverted;
    const int k = InfoLength(code), n = CodeLength(code), d = CodeParams(code).d;
    const std::vector<std::string> names = SymbolNames(code);
    for (unsigned info = 0; info < (1u << k); ++info)
        for (int i = 1; i <= k; ++i) {
            // Symbol ai is bit k - i of the information word, a1 being the highest: with k = 3, a1
            // is 100 and a3 is 001.
            const auto changed = uint8_t(Encode(code, uint8_t(info)) ^
                                         Encode(code, uint8_t(info ^ (1u << (k - i)))));
            EXPECT_EQ(CountOnes(changed), d) << "info " << info << ", a" << i;
            // The copy is found by its name, not by a fixed offset, so the check follows whatever
            // order SymbolNames gives. Name j belongs to bit n - 1 - j of the word.
            for (int j = 0; j < n; ++j)
                if (names[std::size_t(j)] == "b" + std::to_string(i)) {
                    EXPECT_EQ((changed >> (n - 1 - j)) & 1, 0) << "b" << i << " changes";
                }
        }
}

// For one error weight, how many wrongly corrected vectors have the marked symbol among the
// corrupted ones and how many have it among the intact ones.
struct TMiscorrectionRow {
    int weight, atCorrupted, atIntact;
};

// Correction flips one symbol and always lands on a code word. A weight 5 error can reach weight 4
// only by flipping a corrupted symbol, since weight 6 does not occur in the code; a weight 6 error
// can reach only weight 7, through its one intact symbol. Weights 3 and 4 have 35 vectors each, of
// which 7 are code words and go undetected, which leaves the 28 in the table.
TEST(ManualClaimsTest, WrongCorrectionsOfWeightFourAndFivePointAtACorruptedSymbol) {
    // Hamming (7, 4): e ⊕ (the symbol pointed at) is a code word of weight 3, 4 or 7.
    const std::vector<TMiscorrectionRow> expected = {{2, 0, 21}, {3, 0, 28}, {4, 28, 0},
                                                     {5, 21, 0}, {6, 0, 7},  {7, 0, 0}};
    for (int code : {int(ctHammingNonSystematic), int(ctHammingSystematic)}) {
        const std::vector<TMiscorrection> rows = Miscorrections(code);
        // Rows begin at weight 2, as a single error is never corrected wrongly. The sizes are
        // asserted first because the loop indexes both lists together.
        ASSERT_EQ(rows.size(), expected.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].weight, expected[i].weight);
            EXPECT_EQ(rows[i].atCorrupted, expected[i].atCorrupted) << "weight " << rows[i].weight;
            EXPECT_EQ(rows[i].atIntact, expected[i].atIntact) << "weight " << rows[i].weight;
        }
    }
    // A code that only detects has no wrong corrections to tabulate, so the request is an error
    // and not an empty table.
    EXPECT_THROW(Miscorrections(ctRepetitionInverted), THelpError);
}

// The all-ones word belongs to the Hamming code, so the complement of each code word is a code
// word too, and the 16 words fall into 8 pairs that differ in all seven symbols.
TEST(ManualClaimsTest, AllComplementaryPairsOfTheHammingCodeAreAtDistanceSeven) {
    const std::string html = Directive("farthest 6");
    EXPECT_NE(html.find("Наибольшее расстояние, 7, — у 8 пар"), std::string::npos) << html;
    // The count in the sentence alone would not show that the right words are listed, so each of
    // the 16 is looked for as well.
    for (uint8_t word : CodeWords(ctHammingNonSystematic))
        EXPECT_NE(html.find(BitsToText(word, 7)), std::string::npos) << int(word);
}

// One changed information symbol also flips the check symbol, 1 + 1 = 2; two changes cancel in the
// check symbol, 2 + 0 = 2; three flip it again, 3 + 1 = 4.
TEST(ManualClaimsTest, ParityCodeWordsDifferingInOneOrTwoInformationSymbolsAreAtDistanceTwo) {
    EXPECT_EQ(Directive("info-distances 1"),
              "Первичные коды, различающиеся в 1 символе — расстояние 2; в 2 символах — "
              "расстояние 2; в 3 символах — расстояние 4.");
}

// The directive is written without its comment marks, as Directive takes it; the name becomes the
// end of the test's name.
struct TDirectiveCase {
    const char* name;
    const char* directive;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the directive in its messages;
// without it the parameter would be shown as raw bytes.
void PrintTo(const TDirectiveCase& c, std::ostream* os) { *os << c.directive; }

class DirectiveTextTest : public testing::TestWithParam<TDirectiveCase> {};

TEST_P(DirectiveTextTest, Expands) {
    EXPECT_EQ(Directive(GetParam().directive), GetParam().expected);
}

// An exact decimal is written with "=", a rounded one with "≈": 3/4 = 0,75 but 4/7 ≈ 0,571. The
// constant-weight rate is log2(10) / 5 ≈ 0,664. The parity code misses 6 double errors and 1
// quadruple one, 7 in all; for the constant-weight code the count is per sent word, the 9 other
// words it can turn into.
INSTANTIATE_TEST_SUITE_P(
    Values, DirectiveTextTest,
    testing::Values(TDirectiveCase{"ExactRate", "param 1 q", "3/4 = 0,75"},
                    TDirectiveCase{"ReducedRate", "param 2 q", "3/6 = 1/2 = 0,5"},
                    TDirectiveCase{"WholeRedundancy", "param 2 u", "3/3 = 1"},
                    TDirectiveCase{"RoundedRate", "param 6 q", "4/7 ≈ 0,571"},
                    TDirectiveCase{"ConstantWeightRate", "param 5 q", "≈ 0,664"},
                    TDirectiveCase{"NoInformationSymbols", "param 5 k", "—"},
                    TDirectiveCase{"Caption", "caption 4 2",
                                   "Trevalon v1.0 - Корреляционный код - Хэммингово расстояние"},
                    TDirectiveCase{"CodeName", "name 6", "Несистематический код Хэмминга"},
                    TDirectiveCase{"CodeWord", "codeword 3 001", "<tt>001110</tt>"},
                    TDirectiveCase{"Syndrome", "syndrome 4 000000", "<tt>111</tt>"},
                    TDirectiveCase{"LowerBoard", "board B21 1 1", "ПЕРВИЧНЫЙ КОД"},
                    // The constant-weight code enters its code word where the others enter
                    // the information word.
                    TDirectiveCase{"ConstantWeightBoard", "board B21 5 2", "КОРРЕКТИРУЮЩИЙ КОД I"},
                    TDirectiveCase{"TwoLineCaption", "board B23 6 3",
                                   "ПОЗИЦИЯ ИСКАЖЁННОГО СИМВОЛА"},
                    TDirectiveCase{"Undetected", "undetected 1", "7"},
                    TDirectiveCase{"UndetectedPerWord", "undetected 5", "9"}),
    [](const testing::TestParamInfo<TDirectiveCase>& info) { return info.param.name; });

// The arguments are the experiment, the code, and then groups of keys parted by a slash. Two
// groups must give exactly three steps.
TEST(DirectiveTest, ExampleEndsOnWhatTheBenchShows) {
    // Parity-check code, information 011, then the error 0001.
    const std::string html = Directive("example 3 1 K212 K213 / K224");
    EXPECT_NE(html.find("Шаг 3"), std::string::npos);
    EXPECT_EQ(html.find("Шаг 4"), std::string::npos);
    // The display's aligning runs of spaces are kept by no-break spaces.
    const std::size_t last = html.rfind("Перв. код&nbsp;&nbsp;: ");
    // Without this check a missing line would send npos to substr, which throws and hides the
    // reason.
    ASSERT_NE(last, std::string::npos);
    // Only the last display is searched, so a line shown at an earlier step cannot satisfy the
    // check. The values follow from the keys: 011 has two ones, so its check symbol is 0 and the
    // word is 0110; the error 0001 makes it 0111, whose three ones give the syndrome 1.
    const std::string finalDisplay = html.substr(last);
    for (const char* line : {"Корр. код&nbsp;&nbsp;: 0110", "Вектор ош. : 0001",
                             "Искаж. код : 0111", "Синдр. ош. : 1", "Обнар. ош. : Да"})
        EXPECT_NE(finalDisplay.find(line), std::string::npos) << line;
}

// A refusal met in a worked example is part of what the reader should see, so it goes into the
// page; the encode directive throws for a word the bench refuses.
TEST(DirectiveTest, ExampleReportsTheRefusalBox) {
    const std::string html = Directive("example 1 5 K211");
    EXPECT_NE(html.find(kWeightRefusalText), std::string::npos);
}

// The paper form and the report in the program are one description: every field and column of
// the report is on paper, and each table has a row for every row any variant fills.
TEST(DirectiveTest, ReportFormsOnPaperHoldTheProgramsReport) {
    for (const TExperimentForm& form : ReportForms()) {
        const std::string html = Directive("report-form " + std::to_string(form.number));
        for (const TSectionForm& section : form.sections)
            for (const TItemForm& item : section.items) {
                // A parameter's letter is set in italics; the longer captions read as written.
                if (item.caption.size() > 4) {
                    EXPECT_NE(html.find(std::string(item.caption)), std::string::npos)
                        << form.number << " " << item.caption;
                }
                for (const TColumnForm& column : item.columns) {
                    if (column.caption.size() > 4) {
                        EXPECT_NE(html.find(std::string(column.caption)), std::string::npos)
                            << form.number << " " << column.caption;
                    }
                }
                // An item without columns is a single field, with no table whose rows could be
                // counted.
                if (item.columns.empty()) continue;
                const std::size_t start = html.find("id=\"" + std::string(item.id) + "\"");
                ASSERT_NE(start, std::string::npos) << item.id;
                // Cuts out this item's table alone, so that row headings of the tables after it
                // are not counted.
                const std::string table = html.substr(start, html.find("</table>", start) - start);
                int rows = 0;
                for (std::size_t at = table.find("<th scope=\"row\">"); at != std::string::npos;
                     at = table.find("<th scope=\"row\">", at + 1))
                    ++rows;
                // One paper form serves all the variants, so it needs at least as many rows as the
                // fullest of them; a smaller variant leaves some empty, hence "not fewer" and not
                // "equal".
                for (int variant = 1; variant <= kVariantCount; ++variant)
                    EXPECT_GE(rows, RowCount(TasksOfVariant(variant), item))
                        << item.id << " of variant " << variant;
            }
    }
}

// A picture's words say what it shows: codes 1-5 show the syndrome rule's plate, read out with
// the signs in words, an indented line on the one above it and each dash kept to its word.
TEST(DirectiveTest, ExamplePictureReadsTheSyndromeRulePlate) {
    struct TCase {
        const char* directive;
        const char* said;
    };
    for (const TCase& c :
         {TCase{"example 3 1 K211", "S=1\u00A0– ошибка есть и обнаруживается"},
          TCase{"example 3 3 K211", "= 1, то Si = a′i плюс по модулю 2 инверсия b′i."},
          TCase{"example 3 5 K221", "≠ L, то S1 = 1;"}}) {
        const std::string html = Directive(c.directive);
        // The slice runs from the first picture's text to the end of the page, so the search below
        // for an ordinary space before a dash covers what follows the picture as well.
        const std::string alt = html.substr(html.find("alt=\""));
        EXPECT_NE(alt.find("плата с правилом вычисления синдрома"), std::string::npos) << alt;
        EXPECT_NE(alt.find(c.said), std::string::npos) << alt;
        EXPECT_EQ(alt.find(" –"), std::string::npos) << alt;
    }
    // A Hamming code's lower right board has lamps, and no rule.
    EXPECT_EQ(Directive("example 3 6 K211").find("правилом вычисления"), std::string::npos);
}

// A directive with wrong arguments must stop the generation of the help and not leave a plausible
// but false passage in it.
TEST(DirectiveTest, RejectsWhatTheBenchCannotDo) {
    EXPECT_THROW(Directive("no-such-thing 1"), THelpError);
    EXPECT_THROW(Directive("params 8"), THelpError);
    // An argument too many is an error and is not silently dropped.
    EXPECT_THROW(Directive("params 1 2"), THelpError);
    EXPECT_THROW(Directive("encode 1 1010"), THelpError);     // four symbols for k = 3
    EXPECT_THROW(Directive("encode 5 01101"), THelpError);    // the bench refuses a third one
    EXPECT_THROW(Directive("example 1 1 K214"), THelpError);  // not shown for parity
    // The empty group between the two slashes is refused, not taken as a step without clicks.
    EXPECT_THROW(Directive("example 3 1 K211 / / K221"), THelpError);
    EXPECT_THROW(Directive("syndrome-table 1"), THelpError);
    EXPECT_THROW(Directive("matrices 4"), THelpError);        // not linear
    EXPECT_THROW(Directive("decoding 2"), THelpError);        // a1 and b1 share a syndrome
    EXPECT_THROW(Directive("board B22 1 1"), THelpError);     // under the work sheet
    EXPECT_THROW(Directive("codeword 5 00011"), THelpError);  // no information word
    EXPECT_THROW(Directive("accepted-wrong 1"), THelpError);  // no power of ten
    EXPECT_THROW(Directive("worksheets 1"), THelpError);
    EXPECT_THROW(Directive("variants-edition 31"), THelpError);
}

TEST(DirectiveTest, EncodingExampleWritesEachSumOnce) {
    // A copied symbol reads "b1 = a1 = 1", not "b1 = a1 = 1 = 1".
    const std::string html = Directive("encode 2 101");
    EXPECT_NE(html.find("<sub>1</sub> = <i>a</i><sub>1</sub> = 1;"), std::string::npos) << html;
    // In 101 both the first and the third symbol are copied ones, so one search over the whole
    // text covers b1 and b3.
    EXPECT_EQ(html.find("= 1 = 1"), std::string::npos) << html;
}

// Pictures are returned through the second argument in the order of their directives, while the
// page refers to them by file name; the two must agree or the page would show a missing picture.
TEST(DirectiveTest, PicturesAreAskedForByTheirPages) {
    std::vector<THelpPicture> pictures;
    const std::string html = ExpandDirectives(
        "<!--gen:example 3 6 K211 / K225--><!--gen:panel-names--><!--gen:probability-plot-->",
        &pictures);
    ASSERT_EQ(pictures.size(), 3u);
    for (const THelpPicture& picture : pictures)
        EXPECT_NE(html.find("src=\"" + picture.file + "\""), std::string::npos) << picture.file;
    // The example's picture is the bench after its last step, with its keys marked.
    EXPECT_EQ(pictures[0].kind, THelpPicture::TKind::Panel);
    EXPECT_EQ(pictures[0].marked, (std::vector<std::string>{"K211", "K225"}));
    // K225 sets the fifth of seven error symbols, and K211 the first of four information symbols.
    EXPECT_EQ(pictures[0].panel.Row("L22", 7), "0000100");
    EXPECT_EQ(pictures[0].panel.Row("L21", 4), "1000");
}

TEST(ExpandDirectivesTest, ReplacesDirectivesAndKeepsTheRest) {
    // An ordinary comment is no directive and has to come through unchanged.
    EXPECT_EQ(ExpandDirectives("<p>1. <!--gen:name 1--></p><!-- note -->"),
              "<p>1. Код с проверкой на чётность</p><!-- note -->");
    // Caught by hand because the message is checked too: it has to quote the directive, so that
    // the faulty place in a page can be found.
    try {
        ExpandDirectives("<p><!--gen:name 9--></p>");
        FAIL() << "no error";
    } catch (const THelpError& error) {
        EXPECT_NE(std::string(error.what()).find("<!--gen:name 9-->"), std::string::npos);
    }
    // A directive that is never closed is an error, not plain text.
    EXPECT_THROW(ExpandDirectives("<!--gen:name 1"), THelpError);
}

struct TTypesetCase {
    const char* name;
    const char* page;
    const char* expected;
};

void PrintTo(const TTypesetCase& c, std::ostream* os) { *os << c.page; }

// Each case is a small page and the same page after typesetting.
class TypesetTest : public testing::TestWithParam<TTypesetCase> {};

TEST_P(TypesetTest, KeepsFormulasAndDashesOnTheirLine) {
    EXPECT_EQ(Typeset(GetParam().page), GetParam().expected);
}

// Spaces on both sides of a relation sign become no-break, but only the one before a dash or an
// operator, so a line may still break after it. A sign typed directly and one written as a
// reference give the same marked-up result. Titles, attributes, comments and tables of the display
// class stay as they are, and a table that already has a head does not get a second one.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypesetTest,
    testing::Values(
        TTypesetCase{"Relation", "<body><i>n</i> = 7, p ≈ 0,1</body>",
                     "<body><i>n</i>&nbsp;=&nbsp;7, p&nbsp;≈&nbsp;0,1</body>"},
        TTypesetCase{"DashAndOperators", "<body>a — b, a &#8853; b − 1</body>",
                     "<body>a&nbsp;— b, a&nbsp;<span role=\"img\" aria-label=\"плюс "
                     "по модулю 2\">&#8853;</span> b&nbsp;− 1</body>"},
        TTypesetCase{"SignsSpokenAlike", "<body>¬a ⊕ &#172;b</body>",
                     "<body><span role=\"img\" aria-label=\"инверсия\">&#172;</span>a&nbsp;"
                     "<span role=\"img\" aria-label=\"плюс по модулю 2\">&#8853;</span> "
                     "<span role=\"img\" aria-label=\"инверсия\">&#172;</span>b</body>"},
        TTypesetCase{"DashEndingALine", "<body>a —\nb, <i>c</i> —\nd</body>",
                     "<body>a&nbsp;—\nb, <i>c</i>&nbsp;—\nd</body>"},
        TTypesetCase{"HeaderRowsHeadTheTable",
                     "<body><table><caption>c</caption>\n<tr><th scope=\"col\">a</th>"
                     "</tr>\n<tr><th scope=\"row\">1</th><td>2</td></tr></table>"
                     "<table><thead><tr><th>x</th></tr></thead></table></body>",
                     "<body><table><caption>c</caption>\n<thead><tr><th "
                     "scope=\"col\">a</th></tr></thead>\n<tr><th scope=\"row\">1</th>"
                     "<td>2</td></tr></table><table><thead><tr><th>x</th></tr></thead>"
                     "</table></body>"},
        TTypesetCase{"HeadAndTagsStay", "<title>a — b</title><body><img alt=\"a = b\"></body>",
                     "<title>a — b</title><body><img alt=\"a = b\"></body>"},
        TTypesetCase{"DisplayAndCommentsStay",
                     "<body><table class=\"display\"><tr><td>x = y</td></tr></table>"
                     "<!-- a = b --></body>",
                     "<body><table class=\"display\"><tr><td>x = y</td></tr></table>"
                     "<!-- a = b --></body>"}),
    [](const testing::TestParamInfo<TTypesetCase>& info) { return info.param.name; });

// With the flag set, a character outside the code page becomes a decimal reference, U+2295 being
// 8853; without it the call throws and names the character.
TEST(Windows1251Test, RecodesCyrillicAndReferencesTheRest) {
    EXPECT_EQ(ToWindows1251("Ёё№ Жж", true), "\xA8\xB8\xB9 \xC6\xE6");
    EXPECT_EQ(ToWindows1251("a ⊕ b", true), "a &#8853; b");
    try {
        ToWindows1251("a ⊕ b", false);
        FAIL() << "no error";
    } catch (const THelpError& error) {
        EXPECT_NE(std::string(error.what()).find("U+2295"), std::string::npos) << error.what();
    }
    // Broken UTF-8 is an error even with the flag set, as there is no character to refer to: a
    // lead byte with nothing after it, a byte that never occurs in UTF-8, and a lead byte followed
    // by a plain letter.
    EXPECT_THROW(ToWindows1251("\xD0", true), THelpError);
    EXPECT_THROW(ToWindows1251("\xFF\x41", true), THelpError);
    EXPECT_THROW(ToWindows1251("\xD0\x41", true), THelpError);
}

// The declaration has to change along with the bytes, or a browser would decode the page wrongly.
// Both forms of it are covered, and the old name in either case.
TEST(Windows1251Test, RewritesTheCharsetDeclarations) {
    EXPECT_EQ(ToWindows1251(
                  R"(<meta http-equiv="Content-Type" content="text/html; charset=utf-8">)", false),
              R"(<meta http-equiv="Content-Type" content="text/html; charset=windows-1251">)");
    EXPECT_EQ(ToWindows1251(R"(<meta charset="UTF-8">)", false),
              R"(<meta charset="windows-1251">)");
}

// Anchors count whether set by name or by id, and "#top" is looked up in its own page. Web
// addresses are not checked. The findings come page by page, in the order of the links within
// each.
TEST(BrokenLinksTest, FindsMissingPagesAnchorsAndPictures) {
    const std::map<std::string, std::string> pages = {
        {"a.html", R"(<a name="top"></a><a href="b.html#x">b</a> <a href="#top">up</a>
                      <a href="c.html">c</a> <a href="b.html#y">y</a> <img src="p.png">
                      <img src="q.png"> <a href="https://example.org/">web</a>
                      <link href="style.css">)"},
        {"b.html", R"(<h2 id="x">x</h2>)"},
        {"toc.hhc", R"(<param name="Local" value="a.html"><param name="Local" value="d.html">)"},
    };
    EXPECT_EQ(BrokenLinks(pages, {"p.png", "style.css"}),
              (std::vector<std::string>{R"(a.html -> href="c.html")",
                                        R"(a.html -> href="b.html#y")", R"(a.html -> src="q.png")",
                                        R"(toc.hhc -> name="Local" value="d.html")"}));
}

// The section's old entries are dropped and not added to, while the blank line and the section
// after it survive. A project without the section is refused, since there is no place to put the
// list.
TEST(ProjectFilesTest, ListsExactlyTheFilesWritten) {
    const std::string project = "[OPTIONS]\nTitle=x\n\n[FILES]\nold.html\n\n[INFOTYPES]\n";
    EXPECT_EQ(ListProjectFiles(project, {"a.html", "b.png"}),
              "[OPTIONS]\nTitle=x\n\n[FILES]\na.html\nb.png\n\n[INFOTYPES]\n");
    EXPECT_EQ(ListProjectFiles("[FILES]\n", {"a.html"}), "[FILES]\na.html\n");
    EXPECT_THROW(ListProjectFiles("[OPTIONS]\n", {"a.html"}), THelpError);
}

}  // namespace
