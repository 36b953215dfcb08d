/*
 * Turns the position of the two bench switches into everything the panel shows: boards, lamps,
 * keys, caption and starting display text. A constant table holds one record for each pair of code
 * type and mode, BenchConfigFor looks the pair up, and ConfigureBench applies the result through
 * TBenchPanel. The chosen pair is kept only in the tags of S41 and S42, so SetupElements has to
 * set those before the first ConfigureBench. Presses and releases of keys and switches come in as
 * element names, change tags, and then either dispatch a key number or configure the bench anew.
 */
#include "unElements.h"

#include <charconv>
#include <optional>
#include <stdexcept>

#include "unKernel.h"
#include "unLayout.h"
#include "unPanel.h"

namespace {

// A set of names written as in the bench tables ("L115 L116 L121-L126") turned into a bit mask
// over `order`. Evaluated at compile time, so a misspelt name stops the build.
template <std::size_t N>
consteval uint32_t NameSet(const std::array<std::string_view, N>& order, std::string_view list) {
    // The position in the order array becomes the bit number, so reordering that array changes the
    // meaning of each mask built over it.
    const auto indexOf = [&order](std::string_view name) -> std::size_t {
        for (std::size_t i = 0; i < N; ++i)
            if (order[i] == name) return i;
        // Reaching a throw while a consteval function is evaluated is a compile error, and that is
        // how a misspelt name is caught.
        throw std::invalid_argument("unknown element name");
    };
    uint32_t mask = 0;
    while (!list.empty()) {
        const std::size_t end = list.find(' ');
        const std::string_view token = list.substr(0, end);
        // The last token needs its own case: npos + 1 wraps to 0, so substr would return the whole
        // list again and the loop would never end.
        list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
        if (token.empty()) continue;
        const std::size_t dash = token.find('-');
        const std::size_t first = indexOf(token.substr(0, dash));
        const std::size_t last =
            dash == std::string_view::npos ? first : indexOf(token.substr(dash + 1));
        // A range follows positions in the order array, not the digits in the names, so both its
        // ends must stand there in ascending order.
        if (last < first) throw std::invalid_argument("range runs backwards");
        // Positions 2 to 4, for example, add binary 11100. A position of 32 or more would be an
        // invalid shift and stop the build.
        for (std::size_t i = first; i <= last; ++i) mask |= 1u << i;
    }
    return mask;
}

// The run-time lookup reports a miss instead of throwing, because callers go on to the next table
// or treat the name as an ordinary one.
template <std::size_t N>
std::optional<std::size_t> IndexIn(const std::array<std::string_view, N>& names,
                                   std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return i;
    return std::nullopt;
}

const TElementPlace* LayoutPlace(std::string_view name) {
    for (const TElementPlace& place : kMainLayout)
        if (place.name == name) return &place;
    return nullptr;
}

int LayoutTop(std::string_view name) {
    const TElementPlace* place = LayoutPlace(name);
    return place ? place->top : 0;
}

// The first table that holds the name decides. An element in none of the three is shown for every
// pair as long as it has a place in the layout, and an unknown name counts as hidden.
bool ShownIn(std::string_view element, const TBenchConfig& config) {
    if (const auto i = IndexIn(kConfiguredBoards, element)) return config.BoardImage[*i] != 0;
    if (const auto i = IndexIn(kSwitchableLamps, element))
        return (config.VisibleLamps >> *i & 1u) != 0;
    if (const auto i = IndexIn(kSwitchableKeys, element))
        return (config.VisibleKeys >> *i & 1u) != 0;
    return LayoutPlace(element) != nullptr;
}

// One row of the bench table. The three masks count bits over kSwitchableLamps, kStartLitLamps and
// kSwitchableKeys respectively, so a bit number means a different element in each.
struct TBenchRecord {
    int codeType, mode;
    // Entry i belongs to kConfiguredBoards[i], so the two orders must agree. Zero hides the board;
    // another value becomes its tag and so selects its picture.
    std::array<uint8_t, 7> boards;  // B11 B12 B13 B21 B22 B23 B3
    uint32_t lamps;
    uint16_t lit;
    uint16_t keys;
    const char* displayText;
};

consteval uint32_t Lamps(std::string_view list) { return NameSet(kSwitchableLamps, list); }
// The cast keeps the low 16 bits only, so a name at position 16 or later in kStartLitLamps would
// be lost without an error.
consteval uint16_t Lit(std::string_view list) { return uint16_t(NameSet(kStartLitLamps, list)); }
consteval uint16_t Keys(std::string_view list) { return uint16_t(NameSet(kSwitchableKeys, list)); }

// Starting display texts that several pairs share.
#define MODE2_3(info, code)                                                   \
    "Перв. код I : " info "\r\nКорр. код I : " code "\r\nПерв. код J : " info \
    "\r\nКорр. код J : " code "\r\nСум. код IJ : "
// A macro, because only literals join with their neighbours at compile time, and some records add
// an ending of their own. The code word appears twice: with a zero error vector the distorted word
// equals the sent one.
#define MODE3_7(info, code, zeros, syndrome)                                \
    "Перв. код  : " info "\r\nКорр. код  : " code "\r\nВектор ош. : " zeros \
    "\r\nИскаж. код : " code "\r\nСиндр. ош. : " syndrome                   \
    "\r\nСущес. ош. : Нет\r\nОбнар. ош. : Нет"

// clang-format off
constexpr const char* kHammingMode3Text =
    MODE3_7("0000", "0000000", "0000000", "000")
    "\r\nИск. симв. : 0000000[0]\r\nКоммент.   : V=0\r\nОшибка отсутствует";

// Seven code types in each of three modes. Lit lamps and text describe the same word and must
// change together: for type 4 in mode 1 the text says 010101, and L112, L114 and L116, the second,
// fourth and sixth lamps of the row, are lit.
constexpr std::array<TBenchRecord, 21> kBenchRecords = {{
    // Mode 1: the work sheet B3 covers the right-hand boards.
    {1, 1, {1, 0, 0, 1, 0, 0, 1}, Lamps("L211-L213"), Lit(""), Keys(""),
     "Перв. код : 000\r\nКорр. код : 0000"},
    {2, 1, {1, 0, 0, 1, 0, 0, 2}, Lamps("L115 L116 L211-L213"), Lit(""), Keys(""),
     "Перв. код : 000\r\nКорр. код : 000000"},
    {3, 1, {1, 0, 0, 1, 0, 0, 3}, Lamps("L115 L116 L211-L213"), Lit(""), Keys(""),
     "Перв. код : 000\r\nКорр. код : 000000"},
    {4, 1, {1, 0, 0, 1, 0, 0, 4}, Lamps("L115 L116 L211-L213"), Lit("L112 L114 L116"), Keys(""),
     "Перв. код : 000\r\nКорр. код : 010101"},
    {5, 1, {1, 0, 0, 2, 0, 0, 5}, Lamps("L115"), Lit("L114 L115 L214 L215"), Keys("K214 K215"),
     "Корр. код : 00011"},
    {6, 1, {1, 0, 0, 1, 0, 0, 6}, Lamps("L115-L117 L211-L214"), Lit(""), Keys("K214"),
     "Перв. код : 0000\r\nКорр. код : 0000000"},
    {7, 1, {1, 0, 0, 1, 0, 0, 7}, Lamps("L115-L117 L211-L214"), Lit(""), Keys("K214"),
     "Перв. код : 0000\r\nКорр. код : 0000000"},

    // Mode 2: code words I and J, their sum (L131 on, with L134-L137 in row 1) and distance.
    {1, 2, {2, 3, 4, 3, 5, 7, 0},
     Lamps("L121-L124 L131-L134 L211-L213 L221-L223 L231-L233"), Lit(""), Keys("K221-K223"),
     MODE2_3("000", "0000") "0000\r\nХэм. расст. : 000[0]"},
    {2, 2, {2, 3, 4, 3, 5, 7, 0},
     Lamps("L115 L116 L121-L126 L131-L136 L211-L213 L221-L223 L231-L233"), Lit(""),
     Keys("K221-K223"), MODE2_3("000", "000000") "000000\r\nХэм. расст. : 000[0]"},
    {3, 2, {2, 3, 4, 3, 5, 7, 0},
     Lamps("L115 L116 L121-L126 L131-L136 L211-L213 L221-L223 L231-L233"), Lit(""),
     Keys("K221-K223"), MODE2_3("000", "000000") "000000\r\nХэм. расст. : 000[0]"},
    {4, 2, {2, 3, 4, 3, 5, 7, 0},
     Lamps("L115 L116 L121-L126 L131-L136 L211-L213 L221-L223 L231-L233"),
     Lit("L112 L114 L116 L122 L124 L126"), Keys("K221-K223"),
     MODE2_3("000", "010101") "000000\r\nХэм. расст. : 000[0]"},
    {5, 2, {2, 3, 4, 4, 6, 7, 0}, Lamps("L115 L121-L125 L131-L135 L231-L233"),
     Lit("L114 L115 L124 L125 L214 L215 L224 L225"), Keys("K214 K215 K221-K225"),
     "Корр. код I : 00011\r\nКорр. код J : 00011\r\nСум. код IJ : 00000\r\n"
     "Хэм. расст. : 000[0]"},
    {6, 2, {2, 3, 4, 3, 5, 7, 0},
     Lamps("L115-L117 L121-L127 L131-L137 L211-L214 L221-L224 L231-L233"), Lit(""),
     Keys("K214 K221-K224"), MODE2_3("0000", "0000000") "0000000\r\nХэм. расст. : 000[0]"},
    {7, 2, {2, 3, 4, 3, 5, 7, 0},
     Lamps("L115-L117 L121-L127 L131-L137 L211-L214 L221-L224 L231-L233"), Lit(""),
     Keys("K214 K221-K224"), MODE2_3("0000", "0000000") "0000000\r\nХэм. расст. : 000[0]"},

    // Mode 3: error vector, distorted word, syndrome; L134-L137 move down to the position row.
    {1, 3, {1, 5, 6, 1, 8, 10, 0}, Lamps("L121-L124 L131 L211-L213 L221-L224"), Lit(""),
     Keys("K221-K224"), MODE3_7("000", "0000", "0000", "0")},
    {2, 3, {1, 5, 6, 1, 8, 11, 0}, Lamps("L115 L116 L121-L126 L131-L133 L211-L213 L221-L226"),
     Lit(""), Keys("K221-K226"), MODE3_7("000", "000000", "000000", "000")},
    {3, 3, {1, 5, 6, 1, 8, 12, 0}, Lamps("L115 L116 L121-L126 L131-L133 L211-L213 L221-L226"),
     Lit(""), Keys("K221-K226"), MODE3_7("000", "000000", "000000", "000")},
    {4, 3, {1, 5, 6, 1, 8, 13, 0}, Lamps("L115 L116 L121-L126 L131-L133 L211-L213 L221-L226"),
     Lit("L112 L114 L116 L122 L124 L126"), Keys("K221-K226"),
     MODE3_7("000", "010101", "000000", "000")},
    {5, 3, {1, 5, 6, 2, 8, 14, 0}, Lamps("L115 L121-L125 L131 L221-L225"),
     Lit("L114 L115 L124 L125 L214 L215"), Keys("K214 K215 K221-K225"),
     "Корр. код  : 00011\r\nВектор ош. : 00000\r\nИскаж. код : 00011\r\nСиндр. ош. : 0\r\n"
     "Сущес. ош. : Нет\r\nОбнар. ош. : Нет"},
    {6, 3, {1, 5, 6, 1, 8, 9, 0},
     Lamps("L115-L117 L121-L127 L131-L137 L211-L214 L221-L227 L231-L233"), Lit(""),
     Keys("K214 K221-K227"), kHammingMode3Text},
    {7, 3, {1, 5, 6, 1, 8, 9, 0},
     Lamps("L115-L117 L121-L127 L131-L137 L211-L214 L221-L227 L231-L233"), Lit(""),
     Keys("K214 K221-K227"), kHammingMode3Text},
}};
// clang-format on

#undef MODE2_3
#undef MODE3_7

}  // namespace

// A pair without a record gets the default-constructed config back, with no error raised.
TBenchConfig BenchConfigFor(int codeType, int mode) {
    TBenchConfig config;
    for (const TBenchRecord& r : kBenchRecords) {
        if (r.codeType != codeType || r.mode != mode) continue;
        config.CaptionSuffix =
            std::string(" - ") + CodeTypeName(codeType) + " - " + BenchModeName(mode);
        config.DisplayText = r.displayText;
        config.BoardImage = r.boards;
        config.VisibleLamps = r.lamps;
        config.LitLamps = r.lit;
        config.VisibleKeys = r.keys;
        config.MovedLampsTop = MovedLampsTop(mode);
        break;
    }
    return config;
}

TBenchConfig BenchConfigFor(TBenchPair pair) { return BenchConfigFor(pair.code, pair.mode); }

// Switch positions count from 1 and serve directly as code type and mode, with no conversion
// between them.
TBenchPair PairOf(const TBenchPanel& panel) { return {panel.Tag("S41"), panel.Tag("S42")}; }

bool IsShown(std::string_view element, TBenchPair pair) {
    return ShownIn(element, BenchConfigFor(pair));
}

// The distance mode returns the lamps' own layout row rather than 0, since they may still stand in
// the lower row from the syndrome mode. Zero tells ConfigureBench to leave them where they are;
// the records of mode 1 show none of them.
int MovedLampsTop(int mode) {
    if (mode == mdErrorSyndrome) return LayoutTop("L231");
    if (mode == mdHammingDistance) return LayoutTop(kMovedLamps.front());
    return 0;
}

bool LampsMovedDown(TBenchPair pair) {
    return BenchConfigFor(pair).MovedLampsTop == LayoutTop("L231");
}

// The result points into the static array, never into the local string, so it stays valid after
// the return. L121 gives B12, S41 gives B41, and L134 gives B13 or, once moved down, B23. Boards
// and unknown names give an empty view.
std::string_view BoardOf(std::string_view element, TBenchPair pair) {
    static constexpr std::array<std::string_view, 10> kBoards = {"B11", "B12", "B13", "B21", "B22",
                                                                 "B23", "B41", "B42", "B5",  "B6"};
    const TElementPlace* place = LayoutPlace(element);
    if (!place) return {};
    std::string board;
    switch (place->kind) {
        case TElementKind::Board:
            return {};
        case TElementKind::Lamp:
        case TElementKind::Key:
            // The digits name the row and the board of the row, except where a pair moved it.
            if (IndexIn(kMovedLamps, element) && LampsMovedDown(pair)) return "B23";
            // K61 would otherwise give B61, which is no board: row 6 has a single one.
            board = element[1] == '6' ? "B6" : "B" + std::string(element.substr(1, 2));
            break;
        case TElementKind::Switch:
            board = "B" + std::string(element.substr(1));
            break;
        case TElementKind::Display:
            board = "B5";
            break;
    }
    const auto i = IndexIn(kBoards, board);
    return i ? kBoards[*i] : std::string_view{};
}

// The highest position equals the number of positions, as they start at 1. Zero means the name is
// no switch, which callers use as a test.
int SwitchPositions(std::string_view switchName) {
    if (switchName == "S41") return ctHammingSystematic;
    if (switchName == "S42") return mdErrorSyndrome;
    return 0;
}

// Runs at the first show and after every switch press. It sets the whole starting state of the
// pair, so lamps and display text changed by earlier work are overwritten.
void ConfigureBench(TBenchPanel& panel) {
    const TBenchConfig config = BenchConfigFor(PairOf(panel));

    const auto isLit = [&config](std::string_view lamp) {
        for (std::size_t i = 0; i < kStartLitLamps.size(); ++i)
            if (kStartLitLamps[i] == lamp) return (config.LitLamps >> i & 1u) != 0;
        return false;
    };

    if (config.MovedLampsTop != 0)
        for (std::string_view lamp : kMovedLamps) panel.SetTop(lamp, config.MovedLampsTop);
    panel.SetCaption(std::string(kProductName) + config.CaptionSuffix);
    panel.ShowOnDisplay(config.DisplayText);

    // An element about to be shown gets its new state first, so it is never drawn with the
    // state it held while hidden.
    for (std::size_t i = 1; i < kConfiguredBoards.size(); ++i) {
        // B11, at index 0, is passed over by the loop's start in the same way. SetupElements shows
        // both, and no record has a zero for either.
        if (i == 3) continue;  // B21 is always shown
        const bool shown = ShownIn(kConfiguredBoards[i], config);
        if (shown) panel.SetTag(kConfiguredBoards[i], config.BoardImage[i]);
        panel.SetVisible(kConfiguredBoards[i], shown);
    }
    // This pass reaches B11 and B21, skipped above, and gives the hidden boards their zero tag.
    for (std::size_t i = 0; i < kConfiguredBoards.size(); ++i)
        panel.SetTag(kConfiguredBoards[i], config.BoardImage[i]);

    for (std::size_t i = 0; i < kSwitchableLamps.size(); ++i) {
        const bool shown = ShownIn(kSwitchableLamps[i], config);
        if (shown) panel.SetTag(kSwitchableLamps[i], isLit(kSwitchableLamps[i]) ? 1 : 0);
        panel.SetVisible(kSwitchableLamps[i], shown);
    }
    // Covers the lamps that are shown for every pair and those now hidden, so no lamp keeps a lit
    // state from the previous pair.
    for (std::string_view lamp : kAllLamps) panel.SetTag(lamp, isLit(lamp) ? 1 : 0);

    // Only visibility changes here. A key's tag tells whether it is held down, and belongs to the
    // press and release functions.
    for (std::size_t i = 0; i < kSwitchableKeys.size(); ++i)
        panel.SetVisible(kSwitchableKeys[i], ShownIn(kSwitchableKeys[i], config));
}

// Must run before ConfigureBench, which reads the pair from the switch tags set here; position 1
// on both selects the first record. The paint boxes are created hidden, so whatever is shown for
// every pair has to be made visible here.
void SetupElements(TBenchPanel& panel) {
    for (std::string_view board :
         {"B0", "B11", "B12", "B13", "B21", "B22", "B23", "B3", "B41", "B42", "B5", "B6"})
        panel.SetTag(board, 1);
    for (std::string_view board : {"B0", "B11", "B21", "B3", "B41", "B42", "B5", "B6"})
        panel.SetVisible(board, true);
    for (std::string_view lamp : {"L111", "L112", "L113", "L114", "L211", "L212", "L213"})
        panel.SetVisible(lamp, true);
    for (std::string_view key : {"K211", "K212", "K213", "K61", "K62"}) panel.SetVisible(key, true);
    for (std::string_view knob : {"S41", "S42"}) {
        panel.SetTag(knob, 1);
        panel.SetVisible(knob, true);
    }
}

int KeyNumber(std::string_view keyName) {
    if (keyName.size() < 2) return 0;
    int number = 0;
    const char* first = keyName.data() + 1;
    const char* last = keyName.data() + keyName.size();
    const auto [end, error] = std::from_chars(first, last, number);
    // The digits must reach the end of the name: K214 gives 214, while K21x or a number too large
    // for int gives 0.
    return error == std::errc{} && end == last ? number : 0;
}

// Lamps and keys share pictures by state alone, so K214 with tag 1 gives K1. Boards and switches
// keep their name: B12 with tag 3 gives B1_3, B41 with tag 1 gives B41_1, and S42 with tag 2 gives
// S42_2.
std::string PictureName(std::string_view elementName, int tag) {
    const std::string number = std::to_string(tag);
    if (elementName.empty()) return {};
    switch (elementName.front()) {
        case 'L':
        case 'K':
            return std::string(1, elementName.front()) + number;
        case 'B':
            // The three boards of each of the two upper rows share one set of pictures.
            if (elementName.size() == 3 && (elementName[1] == '1' || elementName[1] == '2') &&
                elementName[2] >= '1' && elementName[2] <= '3')
                return std::string(elementName.substr(0, 2)) + "_" + number;
            return std::string(elementName) + "_" + number;
        default:
            return std::string(elementName) + "_" + number;
    }
}

void PressKey(TBenchPanel& panel, std::string_view keyName) {
    panel.SetTag(keyName, 1);
    const int key = KeyNumber(keyName);
    // The help and about keys only go down here; their action waits for ReleaseKey.
    if (key != kHelpKey && key != kAboutKey) DispatchKey(panel, key);
}

void ReleaseKey(TBenchPanel& panel, std::string_view keyName) {
    // The tag is cleared before the dispatch, so the key is already up when its action starts.
    panel.SetTag(keyName, 0);
    const int key = KeyNumber(keyName);
    if (key == kHelpKey || key == kAboutKey) DispatchKey(panel, key);
}

// Expects a single button bit; a combination such as 3 counts as Other.
TMouseButton BenchButton(int buttonBit) {
    switch (buttonBit) {
        case 1:
            return TMouseButton::Left;
        case 2:
            return TMouseButton::Right;
        default:
            return TMouseButton::Other;
    }
}

// Left steps up and right steps down, stopping at the ends without wrapping: at position 1 a right
// press stays at 1. The bench is configured anew even when the position did not change, which
// returns the pair to its starting state.
void PressSwitch(TBenchPanel& panel, std::string_view switchName, TMouseButton button) {
    const int upper = SwitchPositions(switchName);
    int position = panel.Tag(switchName);
    if (button == TMouseButton::Left && position < upper) ++position;
    if (button == TMouseButton::Right && position > 1) --position;
    // The new position has to be stored first, as ConfigureBench reads the pair back from the
    // panel.
    panel.SetTag(switchName, position);
    ConfigureBench(panel);
}

// Clears the tags directly instead of calling ReleaseKey, so the help and about keys come up
// without acting.
void ReleaseStrayKeys(TBenchPanel& panel) {
    for (const TElementPlace& place : kMainLayout)
        if (place.kind == TElementKind::Key && panel.Tag(place.name) != 0)
            panel.SetTag(place.name, 0);
}
