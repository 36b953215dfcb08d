/*
 * Turns the directives embedded in a help page into the HTML they stand for. ExpandDirectives
 * walks the page once, copies the text between markers unchanged and hands the body of each marker
 * to Directive. That function splits the body at whitespace, takes the first word as the name and
 * looks for it in a chain of comparisons. The helpers ahead of it read the arguments and throw
 * THelpError on a bad one, so a mistyped directive stops the page instead of leaving a gap in it.
 * Pictures are not drawn here: they are queued in the caller's list, and the HTML refers to them
 * by file name.
 */
#include "HelpDirectives.h"

#include <algorithm>
#include <sstream>

#include "HelpHtml.h"
#include "HelpParts.h"
#include "unElements.h"
#include "unKernel.h"

using namespace manual;

namespace {

using TArgs = std::vector<std::string>;

// Reads args[i] as a whole number from low to high, both included. The message counts from 1 while
// i counts from 0, and the directive's name is already gone from args, so "params" without a code
// reports argument 1 as missing.
int IntArg(const TArgs& args, std::size_t i, int low, int high) {
    if (i >= args.size()) throw THelpError("missing argument " + std::to_string(i + 1));
    // stoi accepts a number followed by other characters, so used records how far it read. For
    // "3x" the value is 3 and used is 1, which differs from the size 2, and the argument is
    // refused.
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(args[i], &used);
    } catch (const std::exception&) {
        // stoi throws for text that does not begin with a number and for one too large for int.
        // Split yields no empty words, so 0 differs from the size of the argument and both cases
        // end in the range message below.
        used = 0;
    }
    if (used != args[i].size() || value < low || value > high)
        throw THelpError("argument '" + args[i] + "' is not a number from " + std::to_string(low) +
                         " to " + std::to_string(high));
    return value;
}

// The word must have exactly width symbols, the leftmost becoming the highest bit. The result
// keeps eight bits, so a width above 8 would lose the leading symbols.
uint8_t BitsArg(const TArgs& args, std::size_t i, std::size_t width) {
    if (i >= args.size()) throw THelpError("missing word argument");
    const std::string& bits = args[i];
    if (bits.size() != width || bits.find_first_not_of("01") != std::string::npos)
        throw THelpError("'" + bits + "' is not a word of " + std::to_string(width) + " symbols");
    unsigned value = 0;
    // For "101" the value goes 0, 1, 2, 5. The shift binds tighter than the bitwise or, so each
    // new symbol lands in the lowest bit that the shift has just freed.
    for (char c : bits) value = value << 1 | (c == '1');
    return uint8_t(value);
}

// IntArg throws for an absent or out-of-range argument, so whatever receives the result gets a
// code from 1 to 7, or a mode from 1 to 3.
int CodeArg(const TArgs& args, std::size_t i) { return IntArg(args, i, 1, 7); }
int ModeArg(const TArgs& args, std::size_t i) { return IntArg(args, i, 1, 3); }

// Refuses surplus arguments only. A missing one passes here and has to be caught by whoever reads
// it: IntArg and BitsArg check the index themselves, while a direct args[0] needs its own test.
void NoMoreArgs(const TArgs& args, std::size_t count) {
    if (args.size() > count) throw THelpError("unexpected argument '" + args[count] + "'");
}

// Any run of whitespace, line breaks included, separates two words, so a long directive may be
// wrapped in the page source. Blank text gives an empty list.
TArgs Split(std::string_view text) {
    TArgs words;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Keys in groups separated by "/", from args[first] on.
std::vector<std::vector<std::string>> KeyGroups(const TArgs& args, std::size_t first) {
    // One group is open from the start, so keys ahead of the first separator have a place to go.
    // Empty groups are kept: two separators in a row make one, and no arguments at all still give
    // a single empty group.
    std::vector<std::vector<std::string>> groups(1);
    for (std::size_t i = first; i < args.size(); ++i) {
        // The separator is tested first, so KeyNumber is not asked about it. Dividing by 10 drops
        // the last digit and leaves the row: 213 gives 21 and 224 gives 22.
        if (args[i] == "/")
            groups.emplace_back();
        else if (KeyNumber(args[i]) / 10 == 21 || KeyNumber(args[i]) / 10 == 22)
            groups.back().push_back(args[i]);
        else
            throw THelpError("'" + args[i] + "' is no key of the rows K21x, K22x");
    }
    return groups;
}

}  // namespace

// Each branch returns or throws, so reaching the end means that no name matched. A branch that
// reads args[i] directly must first make sure that the argument exists.
std::string Directive(std::string_view text, std::vector<THelpPicture>* pictures) {
    TArgs args = Split(text);
    if (args.empty()) throw THelpError("empty directive");
    // The name is copied, not referenced, because the erase that follows moves the other words
    // down. From then on args[0] is the first real argument.
    const std::string name = args.front();
    args.erase(args.begin());
    // Serves the directives whose sole argument is a code. It runs only when called in the
    // matching branch, so the arguments of other directives are not held to this rule.
    const auto code = [&args] {
        NoMoreArgs(args, 1);
        return CodeArg(args, 0);
    };
    if (name == "name") return Esc(CodeTypeName(code()));
    if (name == "mode-name") {
        NoMoreArgs(args, 1);
        return Esc(BenchModeName(ModeArg(args, 0)));
    }
    if (name == "caption" || name == "start-text" || name == "pair-boards") {
        NoMoreArgs(args, 2);
        const int c = CodeArg(args, 0), m = ModeArg(args, 1);
        if (name == "caption")
            return Esc(std::string(kProductName) + BenchConfigFor(c, m).CaptionSuffix);
        if (name == "start-text") return DisplayBox(BenchAt(c, m).display);
        // The condition around this admits three names and two have returned, which leaves
        // pair-boards. A fourth name added there would need a test of its own ahead of this line.
        return PairBoards(c, m);
    }
    if (name == "board") {
        // The caption a board carries in a pair: "board B21 5 1".
        NoMoreArgs(args, 3);
        // The test for an empty list comes first because NoMoreArgs lets a short list through, and
        // args[0] would then not exist.
        if (args.empty() ||
            std::find(kRowBoards.begin(), kRowBoards.end(), args[0]) == kRowBoards.end())
            throw THelpError("board takes B11..B23, a code and a mode");
        const TPanelModel panel = BenchAt(CodeArg(args, 1), ModeArg(args, 2));
        // A board hidden with that code and mode is an error, so a page cannot quote a caption
        // that the reader would not find on the bench.
        if (!panel.Visible(args[0])) throw THelpError(args[0] + " is not shown there");
        return Esc(BoardCaption(args[0], panel.Tag(args[0])));
    }
    if (name == "param") {
        // An exact count is demanded because args[1] is read without a check of its own.
        if (args.size() != 2) throw THelpError("param takes a code and a name");
        return ParamValue(CodeArg(args, 0), args[1]);
    }
    if (name == "params") return ParamsTable(code());
    if (name == "params-summary") {
        NoMoreArgs(args, 0);
        return ParamsSummary();
    }
    if (name == "distance") return DistanceNote(code());
    if (name == "checks") return CheckRules(code());
    if (name == "matrices") return Matrices(code());
    if (name == "key-changes") return KeyChanges(code());
    if (name == "info-distances") return InfoDistances(code());
    if (name == "farthest") return FarthestPairs(code());
    if (name == "miscorrections") return MiscorrectionTable(code());
    if (name == "lamp-weights") {
        NoMoreArgs(args, 0);
        return LampWeights();
    }
    if (name == "encode") {
        // An information word, or the code word of a code without one: "encode 3 101".
        NoMoreArgs(args, 2);
        const int c = CodeArg(args, 0);
        // A code without rules for check symbols takes a full code word, any other its information
        // symbols alone. For "encode 3 101" the width has to come out as 3, or BitsArg refuses the
        // word.
        const int width = CheckSymbolRules(c).empty() ? CodeLength(c) : InfoLength(c);
        return EncodeExample(c, BitsArg(args, 1, std::size_t(width)));
    }
    if (name == "codeword") {
        // The code word of an information word: "codeword 1 110".
        NoMoreArgs(args, 2);
        const int c = CodeArg(args, 0);
        if (CheckSymbolRules(c).empty()) throw THelpError("the code has no information word");
        return Word(Encode(c, BitsArg(args, 1, std::size_t(InfoLength(c)))), CodeLength(c));
    }
    if (name == "syndrome") {
        // The syndrome of a received word: "syndrome 7 1000000".
        NoMoreArgs(args, 2);
        const int c = CodeArg(args, 0);
        return SyndromeText(c, Syndrome(c, BitsArg(args, 1, std::size_t(CodeLength(c)))));
    }
    if (name == "undetected") {
        // How many non-zero error vectors pass unnoticed, per sent word.
        const TErrorTable table = CountErrors(code());
        int total = 0;
        for (const TWeightCounts& row : table.rows) total += row.undetected;
        return PerWord(table, total);
    }
    if (name == "capabilities") {
        NoMoreArgs(args, 0);
        return Capabilities();
    }
    if (name == "always-detected") return AlwaysDetected(code());
    if (name == "accepted-wrong") {
        NoMoreArgs(args, 2);
        return AcceptedWrong(CodeArg(args, 0), IntArg(args, 1, 1, 6));
    }
    if (name == "never-detected") return NeverDetected(code());
    if (name == "smallest-undetected" || name == "worksheets") {
        NoMoreArgs(args, 0);
        return name == "worksheets" ? Worksheets() : SmallestUndetected();
    }
    if (name == "single-errors") return SingleErrors(code());
    if (name == "error-table") return ErrorTable(code());
    if (name == "decoding") return DecodingTableHtml(code());
    if (name == "syndrome-table") return LocatedTable(code());
    if (name == "verdicts") return Verdicts(code());
    if (name == "spectrum") {
        NoMoreArgs(args, 0);
        return Spectrum();
    }
    if (name == "probability-table") {
        NoMoreArgs(args, 0);
        return ProbabilityTable();
    }
    if (name == "probability-plot") {
        NoMoreArgs(args, 0);
        // The list is optional. Without it the HTML still names probability.png, but nothing is
        // queued for drawing. The name here and the one passed to Picture must stay the same.
        if (pictures)
            pictures->push_back({THelpPicture::TKind::ProbabilityPlot, "probability.png", {}, {}});
        return Picture("probability.png",
                       "График в двойном логарифмическом масштабе: вероятность необнаруженной "
                       "ошибки для семи кодов и вероятность неверного исправления для кодов "
                       "Хэмминга в зависимости от вероятности искажения символа p; числа для трёх "
                       "значений p&nbsp;— "
                       "в таблице выше");
    }
    if (name == "variants" || name == "variant-answers" || name == "variants-edition") {
        NoMoreArgs(args, 1);
        const int students = IntArg(args, 0, 1, 30);
        if (name == "variants-edition") return VariantsEditionNote(students);
        return name == "variants" ? VariantsTable(students) : VariantAnswers(students);
    }
    if (name == "summary") {
        NoMoreArgs(args, 1);
        // The word is required although there is just one choice, so a bare "summary" is an error
        // too.
        if (args.empty() || args[0] != "filled") throw THelpError("summary takes filled");
        return FilledSummary();
    }
    if (name == "report-title") {
        NoMoreArgs(args, 0);
        return ReportTitle();
    }
    if (name == "typed-cells") {
        NoMoreArgs(args, 0);
        return TypedCellsRange();
    }
    if (name == "csv-columns") {
        NoMoreArgs(args, 1);
        // Only the absence of the argument is caught here; its value goes on to CsvColumns as
        // written.
        if (args.empty()) throw THelpError("csv-columns takes journal or check");
        return CsvColumns(args[0]);
    }
    if (name == "report-form") {
        NoMoreArgs(args, 1);
        return ReportForm(IntArg(args, 0, 1, 3));
    }
    if (name == "focus-order" || name == "reading-order") {
        NoMoreArgs(args, 2);
        const int c = CodeArg(args, 0), m = ModeArg(args, 1);
        return name == "focus-order" ? FocusOrderList(c, m) : ReadingList(c, m);
    }
    if (name == "keyboard-example") {
        // The mode comes first here, the reverse of caption or focus-order, although the call
        // below takes the code first. So "keyboard-example 2 5 K212 / K213" is mode 2, code 5 and
        // two groups of one key. There is no NoMoreArgs because everything from args[2] on belongs
        // to the groups.
        const int m = ModeArg(args, 0), c = CodeArg(args, 1);
        return KeyboardExample(c, m, KeyGroups(args, 2));
    }
    if (name == "panel-names") {
        NoMoreArgs(args, 0);
        return PanelNames(pictures);
    }
    if (name == "example") {
        // A mode, a code, then keys in groups separated by "/", a group a step.
        const int m = ModeArg(args, 0), c = CodeArg(args, 1);
        return Example(c, m, KeyGroups(args, 2), pictures);
    }
    if (name == "text") {
        // The size is tested ahead of args[0], so a bare "text" and one with surplus words both
        // fall through to the error.
        if (args.size() == 1 && args[0] == "weight-warning") return DisplayBox(kWeightWarningText);
        if (args.size() == 1 && args[0] == "weight-refusal") return Esc(kWeightRefusalText);
        throw THelpError("no such text");
    }
    throw THelpError("unknown directive '" + name + "'");
}

// The output of a directive is not searched again, so a marker inside generated HTML would stay as
// it is.
std::string ExpandDirectives(std::string_view page, std::vector<THelpPicture>* pictures) {
    static constexpr std::string_view open = "<!--gen:";
    static constexpr std::string_view close = "-->";
    std::string out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t start = page.find(open, from);
        if (start == std::string_view::npos) break;
        // The opening mark does not contain the closing one, so searching from start cannot match
        // too early. An empty body is found as such and refused by Directive.
        const std::size_t end = page.find(close, start);
        if (end == std::string_view::npos) throw THelpError("unterminated directive");
        out.append(page.substr(from, start - from));
        // In "a", then the marker for "name 1", then "b", start is 1 and end is 15. The opening
        // mark has 8 characters, so the body has 15 - 1 - 8 = 6, and from becomes 18, the place of
        // "b".
        const std::string_view body = page.substr(start + open.size(), end - start - open.size());
        try {
            out += Directive(body, pictures);
        } catch (const std::exception& error) {
            // Standard exceptions from the computing code are caught as well as THelpError, so
            // these failures also tell which directive of the page to look at.
            throw THelpError("<!--gen:" + std::string(body) + "-->: " + error.what());
        }
        from = end + close.size();
    }
    // Copies what follows the last directive, or the whole page if it has none.
    out.append(page.substr(from));
    return out;
}
