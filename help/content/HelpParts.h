#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "HelpContent.h"
#include "HelpDirectives.h"

// The parts of the manual that the directives stand for, each a piece of HTML computed from the
// bench. Every function throws THelpError where the bench has nothing to show.
namespace manual {

// ---- codes: parameters, rules, matrices (HelpTables.cpp) ----
std::string ParamValue(int code, const std::string& name);
std::string ParamsTable(int code);
std::string ParamsSummary();
std::string DistanceNote(int code);
std::string CheckRules(int code);
// The encoding of a word: an information word, or for a code without one its code word.
std::string EncodeExample(int code, uint8_t word);
std::string Matrices(int code);
std::string Capabilities();
// What each key of the information word changes in the code word, the same on every word.
std::string KeyChanges(int code);
// The distances between code words whose information words differ in 1, 2, .. symbols.
std::string InfoDistances(int code);
// The pairs of code words at the greatest distance.
std::string FarthestPairs(int code);

// ---- errors and probabilities (HelpTables.cpp) ----
std::string SyndromeText(int code, uint8_t syndrome);
std::string SingleErrors(int code);
std::string ErrorTable(int code);
std::string DecodingTableHtml(int code);
std::string LocatedTable(int code);
std::string Verdicts(int code);
// Where the wrong corrections of each weight point: at a corrupted or an intact symbol.
std::string MiscorrectionTable(int code);
// Where the syndrome of a Hamming code points, weight by weight, as a clause of a sentence.
std::string LampWeights();
// A count of an error table per sent word: a whole number, or a decimal over the words.
std::string PerWord(const TErrorTable& table, int count);
std::string Spectrum();
std::string ProbabilityTable();

// ---- the bench as the student sees it (HelpBench.cpp) ----
// The boards of the two rows, where the lamps and the keys stand.
inline constexpr std::array<std::string_view, 6> kRowBoards = {"B11", "B12", "B13",
                                                               "B21", "B22", "B23"};
std::string BoardCaption(std::string_view board, int tag);
std::string DisplayBox(const std::string& text);
TPanelModel BenchAt(int code, int mode);
std::string PairBoards(int code, int mode);
// A worked example: groups of keys clicked one group a step, each step shown with its lamps and
// display, and a picture of the bench at the end.
std::string Example(int code, int mode, const std::vector<std::vector<std::string>>& groups,
                    std::vector<THelpPicture>* pictures);
std::string PanelNames(std::vector<THelpPicture>* pictures);
std::string Picture(const std::string& file, const std::string& alt);

// ---- a lab session (HelpLab.cpp) ----
// The variants for a group: the code each student takes and the words of each experiment.
std::string VariantsTable(int students);
// The table's edition mark, the same on the table and in the teacher's booklet.
std::string VariantsEditionNote(int students);
// Their answers, for the teacher.
std::string VariantAnswers(int students);
// The summary of the codes filled in, for the teacher, with the report's own columns.
std::string FilledSummary();
// The title block every report form starts with: who did it, the variant and lab work, who
// checked it and the mark.
std::string ReportTitle();
// An experiment's report form to print, from the same description as the report in the
// program, its tables with room for the largest variant.
std::string ReportForm(int experiment);
// The columns of a CSV table the program writes: "journal" («Журнал в CSV») or "check"
// (--check --csv), as a numbered list in the program's own order.
std::string CsvColumns(std::string_view table);
// How many cells a variant's report has for the student to work out, "от 83 до 91": the score a
// course site gets is out of these.
std::string TypedCellsRange();

// ---- what each code detects, for the pages and the teacher (HelpDetection.cpp) ----
// The multiplicities of error every one of which the code detects on every word: "1, 2, 5 и 6".
std::string AlwaysDetected(int code);
// Those none of which it detects, or "нет".
std::string NeverDetected(int code);
// With retransmission on detection: the chance per transmission that an error passes, and the
// chance that the word finally accepted is wrong, at p = 10^-exponent.
std::string AcceptedWrong(int code, int exponent);
// Each code's least multiplicity of an undetectable error, with an example.
std::string SmallestUndetected();
// Every code word of every code, as the filled worksheet of experiment 1.
std::string Worksheets();

// ---- the keyboard and the screen reader (HelpKeyboard.cpp) ----
// The names Tab reaches in a pair, in its order.
std::string FocusOrderList(int code, int mode);
// Every element a screen reader presents in a pair: what it is and its name.
std::string ReadingList(int code, int mode);
// A worked example done with the keyboard from the program's start: the keys to press and what
// the screen reader says after each.
std::string KeyboardExample(int code, int mode,
                            const std::vector<std::vector<std::string>>& groups);

// The same example one keyboard key at a time, with what the program says after each: the
// keys by the names xdotool gives them ("Tab", "shift+Tab", "Right", "Left", "space",
// "Return"); on a Tab the name of the element reached, on an arrow or Space what changed, on
// a refused press the warning's text, and on the Return that closes it the key's name again.
struct TKeyPress {
    std::string key;
    std::string name;     // of the element the focus reached; empty if it did not move
    std::string change;   // the announcement of what changed, empty when nothing did
    std::string warning;  // the text of the warning box the press opened
};
std::vector<TKeyPress> KeyboardPresses(int mode, int code,
                                       const std::vector<std::vector<std::string>>& groups);

}  // namespace manual
