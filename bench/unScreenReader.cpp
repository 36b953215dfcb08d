/*
 * Puts the bench panel into Russian words for a screen reader: names of lamps and keys, the order
 * to visit them, and spoken forms of display text. The two switch positions select a
 * configuration, which tells whether an element is shown, where it stands and which picture its
 * board carries; the picture decides what its symbol means. Announcements compare the caption and
 * display from before and after a change and pass the new parts through ForTheEar. Nothing is kept
 * between calls, so callers must hold the earlier texts themselves.
 */
#include "unScreenReader.h"

#include <array>
#include <cctype>
#include <utility>

#include "unElements.h"
#include "unKernel.h"
#include "unLayout.h"
#include "unPanel.h"

namespace {

// The second form is in the genitive and in lower case, so that it can follow a symbol directly,
// as in "a₁ первичного кода".
struct TCaption {
    std::string_view onBoard;  // as printed
    std::string_view of;       // after a symbol's name
};

// Picture numbers count from 1, so picture 5 is the fifth entry. The order is tied to
// kDistortedPicture and kSyndromePicture below; moving an entry means changing those numbers too.
constexpr std::array<TCaption, 6> kUpperCaptions = {{
    {"КОРРЕКТИРУЮЩИЙ КОД", "корректирующего кода"},
    {"КОРРЕКТИРУЮЩИЙ КОД I", "корректирующего кода I"},
    {"КОРРЕКТИРУЮЩИЙ КОД J", "корректирующего кода J"},
    {"СУММАРНЫЙ КОД IJ", "суммарного кода IJ"},
    {"ИСКАЖЁННЫЙ КОД", "искажённого кода"},
    {"СИНДРОМ ОШИБКИ", "синдрома ошибки"},
}};

// Ordered by picture number as well, which kInfoPictures and the constants for pictures 7 to 9
// repeat.
constexpr std::array<TCaption, 9> kLowerCaptions = {{
    {"ПЕРВИЧНЫЙ КОД", "первичного кода"},
    {"КОРРЕКТИРУЮЩИЙ КОД", "корректирующего кода"},
    {"ПЕРВИЧНЫЙ КОД I", "первичного кода I"},
    {"КОРРЕКТИРУЮЩИЙ КОД I", "корректирующего кода I"},
    {"ПЕРВИЧНЫЙ КОД J", "первичного кода J"},
    {"КОРРЕКТИРУЮЩИЙ КОД J", "корректирующего кода J"},
    {"ХЭММИНГОВО РАССТОЯНИЕ", "хэммингова расстояния"},
    {"ВЕКТОР ОШИБКИ", "вектора ошибки"},
    {"ПОЗИЦИЯ\nИСКАЖЁННОГО СИМВОЛА", "искажённого символа"},
}};

// The pictures whose lamps hold something other than a code word's symbols.
constexpr int kDistortedPicture = 5;        // upper
constexpr int kSyndromePicture = 6;         // upper
constexpr int kInfoPictures[] = {1, 3, 5};  // lower: an information word
constexpr int kDistancePicture = 7;         // lower
constexpr int kErrorPicture = 8;            // lower
constexpr int kPositionPicture = 9;         // lower

// Lamps always shown and keys always shown, as the elements are set up.
constexpr std::array<std::string_view, 4> kFixedLamps = {"L111", "L112", "L113", "L114"};
constexpr std::array<std::string_view, 3> kFixedKeys = {"K211", "K212", "K213"};

// A picture number outside the table gives an empty caption, which covers the 0 that PictureOf
// returns for an unknown board.
template <std::size_t N>
std::string_view At(const std::array<TCaption, N>& table, int picture, bool of) {
    if (picture < 1 || picture > int(N)) return {};
    return of ? table[std::size_t(picture - 1)].of : table[std::size_t(picture - 1)].onBoard;
}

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

// The pair moves L134-L137 down into the lower row, under L231-L233, rather than along the upper.
bool MovedDown(const TBenchConfig& config) {
    // The pair has moved down when its configured top equals the top of L231 in the layout, so a
    // change to that layout entry changes the answer here.
    for (const TElementPlace& place : kMainLayout)
        if (place.name == "L231") return config.MovedLampsTop == place.top;
    return false;
}

// The default, board 0 and index 0, stands for an element that is on none of these boards.
struct TPlace {
    int board = 0;  // 11..13, 21..23
    int index = 0;  // 1-based place in the board's row
};

// Where a lamp or key of the lower boards stands on the pair's panel.
TPlace PlaceOf(std::string_view element, const TBenchConfig& config) {
    // The name itself holds the place: "L134" is row 1, column 3, index 4, so board 13. When moved
    // down it becomes board 23 with index 4 kept. Shorter names, such as "S41" or "K61", get the
    // empty place.
    if (element.size() != 4) return {};
    const int row = element[1] - '0', column = element[2] - '0', index = element[3] - '0';
    if (Contains(kMovedLamps, element) && MovedDown(config))
        return {23, index};  // moved under L231-L233: positions 4..7
    return {row * 10 + column, index};
}

// The picture a board shows, from the pair's record.
int PictureOf(int board, const TBenchConfig& config) {
    // The record lists the three upper boards first and then the three lower ones, each from
    // column 1 to 3.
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
    // An index outside the code's symbols gives an empty text. This also catches the empty place,
    // which counts as upper because board 0 is below 20, and so ends without a name.
    const auto codeSymbol = [&](bool primed) -> std::string {
        if (place.index < 1 || place.index > int(codeSymbols.size())) return {};
        return Symbol(codeSymbols[std::size_t(place.index - 1)], primed);
    };
    std::string symbol;
    if (upper && picture == kSyndromePicture) {
        // Printed S = S₃S₂S₁: the leftmost lamp is the highest symbol.
        const int length = SyndromeLength(codeType);
        // With length 3, index 1 gives S₃ and index 3 gives S₁. Places past the length stay
        // without a symbol.
        if (place.index <= length) symbol = Symbol("S" + std::to_string(length - place.index + 1));
    } else if (upper) {
        symbol = codeSymbol(picture == kDistortedPicture);
    } else if (IsInfoPicture(picture)) {
        if (place.index <= InfoLength(codeType)) symbol = Symbol("a" + std::to_string(place.index));
    } else if (picture == kDistancePicture) {
        // The three lamps show the distance in binary: indexes 1, 2 and 3 have the weights 4, 2
        // and 1. An index above 3 would make the shift negative.
        symbol = "разряд " + std::to_string(1 << (3 - place.index));
    } else if (picture == kErrorPicture) {
        if (place.index <= CodeLength(codeType)) symbol = Symbol("e" + std::to_string(place.index));
    } else if (picture == kPositionPicture) {
        // L231-L233 are positions 1..3, the moved L134-L137 positions 4..7.
        symbol = "позиция " + std::to_string(place.index);
    } else {
        symbol = codeSymbol(false);  // a code word entered directly
    }
    // No symbol means no name at all, so a caption is not spoken alone for a place the code does
    // not use.
    if (symbol.empty()) return {};
    const std::string_view of = upper ? UpperBoardCaptionOf(picture) : LowerBoardCaptionOf(picture);
    return symbol + " " + std::string(of);
}

bool Shown(std::string_view element, const TBenchConfig& config) {
    if (Contains(kFixedLamps, element) || Contains(kFixedKeys, element)) return true;
    // Bit i of VisibleLamps belongs to entry i of kSwitchableLamps, counted from the lowest bit,
    // so reordering that list changes which lamps count as shown. The keys below work the same
    // way.
    for (std::size_t i = 0; i < kSwitchableLamps.size(); ++i)
        if (kSwitchableLamps[i] == element) return (config.VisibleLamps >> i & 1u) != 0;
    for (std::size_t i = 0; i < kSwitchableKeys.size(); ++i)
        if (kSwitchableKeys[i] == element) return (config.VisibleKeys >> i & 1u) != 0;
    return element == "S41" || element == "S42" || element == "D5" || element == "K61" ||
           element == "K62";
}

// Lines of a display text, split at CR LF.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The bound includes text.size(), so an empty text gives one empty line and a text ending in
    // CR LF gives an empty last one. ChangeAnnouncement passes over empty lines.
    while (start <= text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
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
    // Bytes from 0x80 up count as letters, which covers Cyrillic in UTF-8. Taking unsigned char
    // matters, because std::isalpha is undefined for negative values other than EOF.
    const auto letter = [](unsigned char c) { return std::isalpha(c) || c >= 0x80; };
    const bool startsWord = letter((unsigned char)text[at]);
    // Signs such as ">" and "=" need no word boundary. "V" does: it matches in "V=2" but not in
    // "VI".
    if (!startsWord) return true;
    return (at == 0 || !letter((unsigned char)text[at - 1])) &&
           (at + length == text.size() || !letter((unsigned char)text[at + length]));
}

// Multiple blanks as one, none before a comma, a colon or a full stop, none at the ends.
std::string Tidy(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        // Removing one blank is enough, since the line above has already reduced a run of blanks
        // to one.
        if ((c == ',' || c == ':' || c == '.') && !out.empty() && out.back() == ' ') out.pop_back();
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

std::string_view UpperBoardCaption(int picture) { return At(kUpperCaptions, picture, false); }
std::string_view LowerBoardCaption(int picture) { return At(kLowerCaptions, picture, false); }
std::string_view UpperBoardCaptionOf(int picture) { return At(kUpperCaptions, picture, true); }
std::string_view LowerBoardCaptionOf(int picture) { return At(kLowerCaptions, picture, true); }

std::string_view SwitchCaption(int switchNumber) {
    if (switchNumber == 41) return "ЛАБОРАТОРНАЯ РАБОТА №";
    if (switchNumber == 42) return "РЕЖИМ ВЫЧИСЛЕНИЙ";
    return {};
}

std::string_view ServiceKeyCaption(int key) {
    if (key == kHelpKey) return "ПОМОЩЬ";
    if (key == kAboutKey) return "О ПРОГРАММЕ";
    return {};
}

int SwitchPositions(std::string_view switchName) {
    if (switchName == "S41") return ctHammingSystematic;
    if (switchName == "S42") return mdErrorSyndrome;
    return 0;
}

std::string SwitchValueText(std::string_view switchName, int position) {
    const char* name = switchName == "S41"   ? CodeTypeName(position)
                       : switchName == "S42" ? BenchModeName(position)
                                             : "";
    // An empty name, as for a switch that is neither S41 nor S42, gives an empty text and not a
    // bare number.
    if (*name == '\0') return {};
    return std::to_string(position) + ". " + name;
}

std::string AccessibleName(const TBenchPanel& panel, std::string_view element) {
    const int codeType = panel.Tag("S41");
    const TBenchConfig config = BenchConfigFor(codeType, panel.Tag("S42"));
    // A hidden element has an empty name, which is tested before the fixed names and the symbols.
    if (!Shown(element, config)) return {};
    if (element == "S41") return "Лабораторная работа";
    if (element == "S42") return "Режим вычислений";
    if (element == "D5") return "Дисплей";
    if (element == "K61") return "Помощь";
    if (element == "K62") return "О программе";
    std::string name = SymbolOnBoard(codeType, PlaceOf(element, config), config);
    // Only lamps have a lit state, so a key's name ends here. An empty name must not gain a state
    // either.
    if (name.empty() || element.front() != 'L') return name;
    return name + (panel.Tag(element) != 0 ? ": горит" : ": не горит");
}

// The display and the lamps are left out, as they take no input; ReadingOrder includes them.
std::vector<std::string_view> FocusOrder(const TBenchPanel& panel) {
    const TBenchConfig config = BenchConfigFor(panel.Tag("S41"), panel.Tag("S42"));
    std::vector<std::string_view> order;
    for (std::string_view key : kBenchKeys)
        if (Shown(key, config)) order.push_back(key);
    for (std::string_view rest : {"S41", "S42", "K61", "K62"}) order.push_back(rest);
    return order;
}

// Goes through the upper lamps, then boards 21 and 22 with lamps before keys, then L231-L233. The
// moved lamps are held back from the upper row and read after L233, where they serve as positions
// 4 to 7.
std::vector<std::string_view> ReadingOrder(const TBenchPanel& panel) {
    const TBenchConfig config = BenchConfigFor(panel.Tag("S41"), panel.Tag("S42"));
    const bool moved = MovedDown(config);
    std::vector<std::string_view> order;
    const auto add = [&](std::string_view element) {
        if (Shown(element, config)) order.push_back(element);
    };
    for (std::string_view lamp : kAllLamps)
        if (lamp[1] == '1' && !(moved && Contains(kMovedLamps, lamp))) add(lamp);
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

std::string ForTheEar(std::string_view text) {
    static constexpr std::array<std::string_view, 10> kSubscripts = {"₀", "₁", "₂", "₃", "₄",
                                                                     "₅", "₆", "₇", "₈", "₉"};
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        bool replaced = false;
        // The first match wins, so an entry that begins another must come after it. Replaced text
        // is not scanned again, as the position moves past it.
        for (const auto& [written, said] : kSpokenWords) {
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
            out += ' ';
            out += char('0' + d);
            at += kSubscripts[d].size();
            replaced = true;
        }
        if (replaced) continue;
        // Together with the subscripts above, "a′₁" is spoken as "a штрих 1".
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
            out += c;
            ++at;
        }
    }
    // The replacements add blanks freely and Tidy removes the extra ones: "V>1 (V=2)" ends as "вэ
    // больше 1, вэ равно 2", with the blank before the bracket gone.
    return Tidy(out);
}

std::string ChangeAnnouncement(const std::string& captionBefore, const std::string& displayBefore,
                               const std::string& captionAfter, const std::string& displayAfter) {
    // A new caption is spoken alone, without the display's changes, and without the product name
    // if it begins with it.
    if (captionAfter != captionBefore) {
        const std::string product = std::string(kProductName) + " - ";
        return ForTheEar(captionAfter.starts_with(product)
                             ? std::string_view(captionAfter).substr(product.size())
                             : std::string_view(captionAfter));
    }
    const std::vector<std::string> before = Lines(displayBefore), after = Lines(displayAfter);
    std::string said;
    // Lines are compared by position, so a line inserted at the top makes the shifted lines below
    // count as changed unless they happen to match. Lines that vanished or became empty are not
    // spoken, and the result may be empty.
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i < before.size() && before[i] == after[i]) continue;
        if (after[i].empty()) continue;
        // A line that ends a sentence of its own ("ВНИМАНИЕ!!!") takes no full stop after it.
        if (!said.empty()) said += said.back() == '!' || said.back() == '.' ? " " : ". ";
        said += ForTheEar(after[i]);
    }
    return said;
}

std::string TurnAnnouncement(std::string_view switchName, int position,
                             const std::string& captionBefore, const std::string& displayBefore,
                             const std::string& captionAfter, const std::string& displayAfter) {
    std::string said = ForTheEar(SwitchValueText(switchName, position));
    const std::string change =
        ChangeAnnouncement(captionBefore, displayBefore, captionAfter, displayAfter);
    // The stop is added only between two texts, so a turn that changes nothing else speaks just
    // the new position.
    if (!said.empty() && !change.empty()) said += ". ";
    return said + change;
}
