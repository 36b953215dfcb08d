/*
 * Holds the panel's Russian wording in two tables indexed by picture number and in a few direct
 * comparisons. The caption functions share the lookup At, which picks either the printed form or
 * the form that follows a symbol's name. Whatever is not found gives an empty view, and callers
 * use that as an answer. The views point at string literals, so they stay valid for the whole run.
 */
#include "unPanelWords.h"

#include <array>

#include "unKernel.h"

namespace {

struct TCaption {
    std::string_view onBoard;  // as printed
    std::string_view of;       // after a symbol's name
};

constexpr std::array<TCaption, 6> kUpperCaptions = {{
    {"КОРРЕКТИРУЮЩИЙ КОД", "корректирующего кода"},
    {"КОРРЕКТИРУЮЩИЙ КОД I", "корректирующего кода I"},
    {"КОРРЕКТИРУЮЩИЙ КОД J", "корректирующего кода J"},
    {"СУММАРНЫЙ КОД IJ", "суммарного кода IJ"},
    {"ИСКАЖЁННЫЙ КОД", "искажённого кода"},
    {"СИНДРОМ ОШИБКИ", "синдрома ошибки"},
}};

// The order is the picture number less one, so a row must not be moved or inserted in the middle.
// The last row's second form leaves out the word for position, because the screen reader puts
// "позиция 3" before it.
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

template <std::size_t N>
std::string_view At(const std::array<TCaption, N>& table, int picture, bool of) {
    // Pictures count from 1, and 0 means a hidden board: 0 gives nothing, 1 reads table[0], and N
    // reads the last row.
    if (picture < 1 || picture > int(N)) return {};
    return of ? table[std::size_t(picture - 1)].of : table[std::size_t(picture - 1)].onBoard;
}

}  // namespace

std::string_view UpperBoardCaption(int picture) { return At(kUpperCaptions, picture, false); }
std::string_view LowerBoardCaption(int picture) { return At(kLowerCaptions, picture, false); }
std::string_view UpperBoardCaptionOf(int picture) { return At(kUpperCaptions, picture, true); }
std::string_view LowerBoardCaptionOf(int picture) { return At(kLowerCaptions, picture, true); }

std::string_view BoardCaption(std::string_view board, int picture) {
    if (board == "B11" || board == "B12" || board == "B13") return UpperBoardCaption(picture);
    if (board == "B21" || board == "B22" || board == "B23") return LowerBoardCaption(picture);
    return {};
}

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

// AccessibleName takes an empty answer as the sign of a lamp or a row key; a name added here for
// one of those would replace its symbol and its state.
std::string_view ControlName(std::string_view element) {
    if (element == "S41") return "Лабораторная работа";
    if (element == "S42") return "Режим вычислений";
    if (element == "D5") return "Дисплей";
    if (element == "K61") return "Помощь";
    if (element == "K62") return "О программе";
    return {};
}
