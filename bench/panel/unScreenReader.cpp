/*
 * Builds the Russian texts a screen reader speaks: an element's name, the order in which elements
 * are visited, and what an action changed. A name is worked out from the pair at the switches:
 * BoardOf gives the board, the pair's record gives its picture, and the picture decides which
 * symbol the place stands for. Switch values, captions and display lines pass through ForTheEar
 * before they are announced. Nothing is remembered between calls, so a caller must take the
 * caption and display texts before the action to learn what changed after it.
 */
#include "unScreenReader.h"

#include <array>
#include <cctype>
#include <utility>

#include "unElements.h"
#include "unKernel.h"
#include "unLayout.h"
#include "unPanel.h"
#include "unPanelWords.h"

namespace {

// The pictures whose lamps hold something other than a code word's symbols.
constexpr int kDistortedPicture = 5;        // upper
constexpr int kSyndromePicture = 6;         // upper
// These numbers follow the caption tables in unPanelWords.cpp and must change with them. Lower
// pictures 2, 4 and 6 have no constant: SymbolOnBoard names their places in its last branch, as
// plain code symbols.
constexpr int kInfoPictures[] = {1, 3, 5};  // lower: an information word
constexpr int kDistancePicture = 7;         // lower
constexpr int kErrorPicture = 8;            // lower
constexpr int kPositionPicture = 9;         // lower

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

// "a1" -> "a₁", with a prime after the letter for a distorted symbol: "a′₁".
std::string Symbol(std::string_view name, bool primed = false) {
    static constexpr std::array<std::string_view, 10> kSubscripts = {"₀", "₁", "₂", "₃", "₄",
                                                                     "₅", "₆", "₇", "₈", "₉"};
    std::string out;
    bool letters = true;
    for (char c : name) {
        if (c >= '0' && c <= '9') {
            // The prime goes in once, before the first digit: "a12" becomes "a′₁₂". A name without
            // digits gets none.
            if (letters && primed) out += "′";
            letters = false;
            out += kSubscripts[std::size_t(c - '0')];
        } else {
            out += c;
        }
    }
    return out;
}

struct TPlace {
    int board = 0;  // 11..13, 21..23
    int index = 0;  // 1-based place in the board's row
};

// Where a lamp or key of the row boards stands on the pair's panel: a moved lamp keeps its
// number, which goes on from L231-L233 as positions 4..7.
TPlace PlaceOf(std::string_view element, TBenchPair pair) {
    const std::string_view board = BoardOf(element, pair);
    // The two lengths let through just the lamps and keys of the row boards: "B5" and "B6" are too
    // short as boards, and "S41" on "B41" is too short as an element. "L115" on "B11" gives {11,
    // 5}; a moved "L134" on "B23" gives {23, 4}.
    if (board.size() != 3 || element.size() != 4) return {};
    return {(board[1] - '0') * 10 + (board[2] - '0'), element[3] - '0'};
}

// The picture a board shows, from the pair's record.
int PictureOf(int board, const TBenchConfig& config) {
    // The indexes follow the order of BoardImage. Its seventh entry, B3, has no case because no
    // lamp or key is named from it.
    switch (board) {
        case 11:
            return config.BoardImage[0];
        case 12:
            return config.BoardImage[1];
        case 13:
            return config.BoardImage[2];
        case 21:
            return config.BoardImage[3];
        case 22:
            return config.BoardImage[4];
        case 23:
            return config.BoardImage[5];
        default:
            return 0;
    }
}

bool IsInfoPicture(int picture) {
    for (int p : kInfoPictures)
        if (p == picture) return true;
    return false;
}

// The name of a lamp or bench key without its state: "a₁ первичного кода".
std::string SymbolOnBoard(int codeType, const TPlace& place, const TBenchConfig& config) {
    const int picture = PictureOf(place.board, config);
    const bool upper = place.board < 20;
    const std::vector<std::string> codeSymbols = SymbolNames(codeType);
    const auto codeSymbol = [&](bool primed) -> std::string {
        // An empty place (board 0, index 0) comes here as an upper one with picture 0 and is
        // turned away by its index, so an element off the row boards ends with an empty name. A
        // place beyond the code's last symbol ends the same way.
        if (place.index < 1 || place.index > int(codeSymbols.size())) return {};
        return Symbol(codeSymbols[std::size_t(place.index - 1)], primed);
    };
    std::string symbol;
    if (upper && picture == kSyndromePicture) {
        // Printed S = S₃S₂S₁: the leftmost lamp is the highest symbol.
        const int length = SyndromeLength(codeType);
        // With a length of 3, place 1 gives S₃ and place 3 gives S₁; a place past the length has
        // no symbol.
        if (place.index <= length) symbol = Symbol("S" + std::to_string(length - place.index + 1));
    } else if (upper) {
        symbol = codeSymbol(picture == kDistortedPicture);
    } else if (IsInfoPicture(picture)) {
        if (place.index <= InfoLength(codeType)) symbol = Symbol("a" + std::to_string(place.index));
    } else if (picture == kDistancePicture) {
        // The row reads as a binary number: places 1, 2 and 3 have the weights 4, 2 and 1. The
        // shift is defined for places up to 3.
        symbol = "разряд " + std::to_string(1 << (3 - place.index));
    } else if (picture == kErrorPicture) {
        if (place.index <= CodeLength(codeType)) symbol = Symbol("e" + std::to_string(place.index));
    } else if (picture == kPositionPicture) {
        // L231-L233 are positions 1..3, the moved L134-L137 positions 4..7.
        symbol = "позиция " + std::to_string(place.index);
    } else {
        symbol = codeSymbol(false);  // a code word entered directly
    }
    // Without a symbol the caption alone would mislead, so the whole name stays empty.
    if (symbol.empty()) return {};
    const std::string_view of = upper ? UpperBoardCaptionOf(picture) : LowerBoardCaptionOf(picture);
    return symbol + " " + std::string(of);
}

// The display's abbreviations and what a voice should say for them, longest first where one
// begins another.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kSpokenWords = {{
    {"Перв. код", "Первичный код"},
    {"Корр. код", "Корректирующий код"},
    {"Сум. код", "Суммарный код"},
    {"Искаж. код", "Искажённый код"},
    {"Хэм. расст.", "Хэммингово расстояние"},
    {"Вектор ош.", "Вектор ошибки"},
    {"Синдр. ош.", "Синдром ошибки"},
    {"Сущес. ош.", "Существование ошибки"},
    {"Обнар. ош.", "Обнаружение ошибки"},
    {"Иск. симв.", "Искажённый символ"},
    {"Коммент.", "Комментарий"},
    {"IJ", "I J"},
    {"V", "вэ"},
    {">", " больше "},
    {"=", " равно "},
}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A whole word of the text: not part of a longer one.
bool WholeWordAt(std::string_view text, std::size_t at, std::size_t length) {
    // Cyrillic letters in UTF-8 consist of bytes from 0x80 up, so such a byte counts as part of a
    // word.
    const auto letter = [](unsigned char c) { return std::isalpha(c) || c >= 0x80; };
    const bool startsWord = letter((unsigned char)text[at]);
    // Entries that begin with a sign, ">" and "=", match anywhere. "IJ" and "V" need no letter on
    // either side: the V of "V>1" is replaced, that of "VI" is not.
    if (!startsWord) return true;
    return (at == 0 || !letter((unsigned char)text[at - 1])) &&
           (at + length == text.size() || !letter((unsigned char)text[at + length]));
}

// Multiple blanks as one, none before a comma, a colon or a full stop, none at the ends.
std::string Tidy(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        // Removing one blank is enough, since the line above never lets two in a row into `out`.
        if ((c == ',' || c == ':' || c == '.') && !out.empty() && out.back() == ' ') out.pop_back();
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

std::string SwitchValueText(std::string_view switchName, int position) {
    const char* name = switchName == "S41"   ? CodeTypeName(position)
                       : switchName == "S42" ? BenchModeName(position)
                                             : "";
    // An unknown switch, or a position whose name is empty, gives no text rather than a bare
    // number.
    if (*name == '\0') return {};
    return std::to_string(position) + ". " + name;
}

std::string AccessibleName(const TBenchPanel& panel, std::string_view element) {
    const TBenchPair pair = PairOf(panel);
    // Comes first so that a hidden element has no name at all. It also turns away an empty element
    // name, on which front() below would be undefined.
    if (!IsShown(element, pair)) return {};
    if (const std::string_view control = ControlName(element); !control.empty())
        return std::string(control);
    std::string name = SymbolOnBoard(pair.code, PlaceOf(element, pair), BenchConfigFor(pair));
    // A shown lamp whose place carries no symbol stays nameless, without a state either; a key has
    // a name but no state.
    if (name.empty() || element.front() != 'L') return name;
    return name + (panel.Tag(element) != 0 ? ": горит" : ": не горит");
}

std::vector<std::string_view> FocusOrder(const TBenchPanel& panel) {
    const TBenchPair pair = PairOf(panel);
    std::vector<std::string_view> order;
    for (std::string_view key : kBenchKeys)
        if (IsShown(key, pair)) order.push_back(key);
    // These four are added without asking IsShown. The display is left out, as its keyboard role
    // is None.
    for (std::string_view rest : {"S41", "S42", "K61", "K62"}) order.push_back(rest);
    return order;
}

// Goes from the top of the panel down: the upper lamps, then boards 21 and 22, L231-L233 with any
// moved lamps, and last the controls. Unlike FocusOrder it takes in lamps and the display, which
// are read but not operated.
std::vector<std::string_view> ReadingOrder(const TBenchPanel& panel) {
    const TBenchPair pair = PairOf(panel);
    const bool moved = LampsMovedDown(pair);
    std::vector<std::string_view> order;
    const auto add = [&](std::string_view element) {
        if (IsShown(element, pair)) order.push_back(element);
    };
    // Moved lamps keep their upper-row names but stand below, so they are skipped here and added
    // after L233; without the test they would be read twice.
    for (std::string_view lamp : kAllLamps)
        if (lamp[1] == '1' && !(moved && Contains(kMovedLamps, lamp))) add(lamp);
    // Board by board, so that the lamps of a board are followed by its own keys before the next
    // board begins.
    for (std::string_view board : {"21", "22"}) {
        for (std::string_view lamp : kAllLamps)
            if (lamp.substr(1, 2) == board) add(lamp);
        for (std::string_view key : kBenchKeys)
            if (key.substr(1, 2) == board) add(key);
    }
    for (std::string_view lamp : {"L231", "L232", "L233"}) add(lamp);
    if (moved)
        for (std::string_view lamp : kMovedLamps) add(lamp);
    for (std::string_view rest : {"S41", "S42", "D5", "K61", "K62"}) order.push_back(rest);
    return order;
}

// Reads the text once from left to right, trying whole abbreviations first, then subscripts, the
// prime, digit runs and brackets. What is written to `out` is not scanned again, so a replacement
// cannot set off another. "V>1 (V=2)" becomes "вэ больше 1, вэ равно 2".
std::string ForTheEar(std::string_view text) {
    static constexpr std::array<std::string_view, 10> kSubscripts = {"₀", "₁", "₂", "₃", "₄",
                                                                     "₅", "₆", "₇", "₈", "₉"};
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        bool replaced = false;
        for (const auto& [written, said] : kSpokenWords) {
            // substr stops at the end of the text, so a tail shorter than the entry simply
            // compares unequal.
            if (text.substr(at, written.size()) == written &&
                WholeWordAt(text, at, written.size())) {
                out += said;
                at += written.size();
                replaced = true;
                break;
            }
        }
        if (replaced) continue;
        for (std::size_t d = 0; d < kSubscripts.size() && !replaced; ++d) {
            if (text.substr(at, kSubscripts[d].size()) != kSubscripts[d]) continue;
            // The blank parts the digit from its letter: "a₁" is spoken as "a 1", and "a′₁" as "a
            // штрих 1".
            out += ' ';
            out += char('0' + d);
            at += kSubscripts[d].size();
            replaced = true;
        }
        if (replaced) continue;
        if (text.substr(at, std::string_view("′").size()) == "′") {
            out += " штрих";
            at += std::string_view("′").size();
            continue;
        }
        const char c = text[at];
        if (IsDigit(c)) {
            // A run of digits: a code word (only 0 and 1, more than one) is read digit by digit,
            // any other number as a number.
            std::size_t end = at;
            bool binary = true;
            while (end < text.size() && IsDigit(text[end])) binary &= text[end++] <= '1';
            const std::string_view run = text.substr(at, end - at);
            // "101" becomes "1 0 1", while "12" or a lone "1" is copied whole. So "011[3]" ends as
            // "0 1 1, то есть 3".
            if (binary && run.size() > 1) {
                for (std::size_t i = 0; i < run.size(); ++i) {
                    if (i > 0) out += ' ';
                    out += run[i];
                }
            } else {
                out += run;
            }
            at = end;
        } else if (c == '[') {  // "011[3]": the same number in decimal
            out += ", то есть ";
            ++at;
        } else if (c == '(') {  // "V>1 (V=2)"
            out += ", ";
            ++at;
        } else if (c == ']' || c == ')') {
            ++at;
        } else {
            // Copied byte by byte; the bytes of a multi-byte character follow one another through
            // here and arrive unchanged.
            out += c;
            ++at;
        }
    }
    // The replacements add blanks freely around words and commas, and this last step takes out the
    // surplus.
    return Tidy(out);
}

std::string ChangeAnnouncement(const std::string& captionBefore, const std::string& displayBefore,
                               const std::string& captionAfter, const std::string& displayAfter) {
    // A new caption is spoken alone, without its product prefix, and the display is then not
    // compared at all.
    if (captionAfter != captionBefore) {
        const std::string product = std::string(kProductName) + " - ";
        return ForTheEar(captionAfter.starts_with(product)
                             ? std::string_view(captionAfter).substr(product.size())
                             : std::string_view(captionAfter));
    }
    const std::vector<std::string> before = DisplayLines(displayBefore);
    const std::vector<std::string> after = DisplayLines(displayAfter);
    std::string said;
    // Lines are compared by their place: with "A", "B" before and "A", "C" after, just "C" is
    // spoken. A line that vanished or became empty is passed over, and one inserted at the top
    // makes the lines it pushes down count as changed.
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i < before.size() && before[i] == after[i]) continue;
        if (after[i].empty()) continue;
        // A line that ends a sentence of its own ("ВНИМАНИЕ!!!") takes no full stop after it.
        if (!said.empty()) said += said.back() == '!' || said.back() == '.' ? " " : ". ";
        said += ForTheEar(after[i]);
    }
    return said;
}

// Speaks the switch's new value first and then what the turn changed. The texts before must be
// taken ahead of the press, and `position` is the one reached after it.
std::string TurnAnnouncement(std::string_view switchName, int position,
                             const std::string& captionBefore, const std::string& displayBefore,
                             const std::string& captionAfter, const std::string& displayAfter) {
    std::string said = ForTheEar(SwitchValueText(switchName, position));
    const std::string change =
        ChangeAnnouncement(captionBefore, displayBefore, captionAfter, displayAfter);
    // The full stop joins two parts that both have words; if either is empty, the other is spoken
    // as it is.
    if (!said.empty() && !change.empty()) said += ". ";
    return said + change;
}
