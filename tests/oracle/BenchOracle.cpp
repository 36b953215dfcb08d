/*
 * Works out, from tables and a few rules, how a bench for error-detecting codes must look after
 * each input event. The state is one tag per element plus the record of buttons, grab, Space and
 * the About window. Mouse and keyboard calls find the key or switch concerned. A switch ends in
 * Configure, which restarts the lamps; a word key ends in Dispatch, which updates them for the
 * current mode. Both finish with ShowResults, which builds the display text from the lamps.
 * Visibility and caption are not stored but derived from the two switch tags when asked for.
 */
#include "BenchOracle.h"

#include <map>
#include <stdexcept>

namespace {

using TKind = TOracleKind;

// One code: its words as the work sheets print them, and the syndrome of each single wrong
// symbol. Every syndrome here is linear in the received word, the correlation code's up to the
// constant 111, so these columns give the syndrome of any word.
struct TCode {
    std::string_view name;
    // Information symbols, code symbols and syndrome symbols. They size the tables: where filled,
    // words has 2^k entries of n symbols and columns has n entries of s symbols. They also decide
    // how many lamps and keys of a row are shown.
    int k, n, s;
    std::vector<std::string_view> words;    // code word of the information word i; none: entered
    std::vector<std::string_view> columns;  // syndrome of an error at position 1..n
    bool affine = false;                    // the all-zero word has syndrome 111
    std::vector<std::string_view> located;  // Hamming: vector named by syndrome 000..111
};

// Entry i belongs to position i + 1 of S41, so callers index with the tag minus one. The
// constant-weight entry leaves words and columns empty, and Encode and SyndromeOf test for that
// before they index the tables.
const std::array<TCode, 7>& Codes() {
    static const std::array<TCode, 7> codes = {{
        {"Код с проверкой на чётность",
         3,
         4,
         1,
         {"0000", "0011", "0101", "0110", "1001", "1010", "1100", "1111"},
         {"1", "1", "1", "1"},
         false,
         {}},
        {"Код с повторением без инверсии",
         3,
         6,
         3,
         {"000000", "001001", "010010", "011011", "100100", "101101", "110110", "111111"},
         {"001", "010", "100", "001", "010", "100"},
         false,
         {}},
        {"Код с повторением и инверсией",
         3,
         6,
         3,
         {"000000", "001110", "010101", "011011", "100011", "101101", "110110", "111000"},
         {"110", "101", "011", "001", "010", "100"},
         false,
         {}},
        {"Корреляционный код",
         3,
         6,
         3,
         {"010101", "010110", "011001", "011010", "100101", "100110", "101001", "101010"},
         {"001", "001", "010", "010", "100", "100"},
         true,
         {}},
        {"Код с постоянным весом", 5, 5, 1, {}, {}, false, {}},
        {"Несистематический код Хэмминга",
         4,
         7,
         3,
         {"0000000", "1101001", "0101010", "1000011", "1001100", "0100101", "1100110", "0001111",
          "1110000", "0011001", "1011010", "0110011", "0111100", "1010101", "0010110", "1111111"},
         {"001", "010", "011", "100", "101", "110", "111"},
         false,
         {"0000000", "1000000", "0100000", "0010000", "0001000", "0000100", "0000010", "0000001"}},
        {"Систематический код Хэмминга",
         4,
         7,
         3,
         {"0000000", "0001111", "0010011", "0011100", "0100101", "0101010", "0110110", "0111001",
          "1000110", "1001001", "1010101", "1011010", "1100011", "1101100", "1110000", "1111111"},
         {"011", "101", "110", "111", "001", "010", "100"},
         false,
         {"0000000", "0000100", "0000010", "1000000", "0000001", "0100000", "0010000", "0001000"}},
    }};
    return codes;
}

constexpr std::array<std::string_view, 3> kModeNames = {"Корректирующий код",
                                                        "Хэммингово расстояние", "Синдром ошибки"};
// The S41 position of the constant-weight code; it has to agree with that code's place in Codes().
constexpr int kConstantWeight = 5;

// Takes the first symbol as the highest bit, so "011" gives 3. The rows of words and located are
// arranged by this value.
unsigned Value(const std::string& word) {
    unsigned v = 0;
    for (char c : word) v = v << 1 | (c == '1');
    return v;
}

int Ones(const std::string& word) {
    int count = 0;
    for (char c : word) count += c == '1';
    return count;
}

// Adds two words symbol by symbol modulo 2. The result has the length of a, so b must be at least
// as long.
std::string Xor(const std::string& a, std::string_view b) {
    std::string out = a;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = a[i] == b[i] ? '0' : '1';
    return out;
}

// Fills from the right: 5 in width 3 gives "101". Bits above the width are dropped, but a distance
// is at most 7 and fits three symbols.
std::string Binary(unsigned value, int width) {
    std::string out(width, '0');
    for (int i = width - 1; i >= 0; --i, value >>= 1) out[i] = value & 1 ? '1' : '0';
    return out;
}

// The value of info is the row number, so info must have exactly k symbols. For the parity code
// "101" is row 5, the word 1010.
std::string Encode(const TCode& code, const std::string& info) {
    return code.words.empty() ? info : std::string(code.words[Value(info)]);
}

// Adds up the columns of the positions that hold a one. In the first Hamming code the word 0010100
// has ones at 3 and 5, and 011 plus 101 gives 110.
std::string SyndromeOf(const TCode& code, const std::string& word) {
    // Here the check is the number of ones, not a sum of columns. Errors that keep two ones, such
    // as 00011 turned into 00101, therefore leave the syndrome at 0.
    if (code.words.empty()) return Ones(word) == 2 ? "0" : "1";
    std::string s(code.s, '0');
    // Starting from 111 brings valid words out at 000: 010101 has ones at 2, 4 and 6, whose
    // columns 001, 010 and 100 add up to 111.
    if (code.affine) s = "111";
    for (int p = 0; p < code.n; ++p)
        if (word[p] == '1') s = Xor(s, code.columns[p]);
    return s;
}

// Counts from one, so "0010000" gives "3"; a vector without a one gives "0".
std::string PositionOf(const std::string& vector) {
    const std::size_t first = vector.find('1');
    return first == std::string::npos ? "0" : std::to_string(first + 1);
}

constexpr std::string_view kWeightWarning =
    "ВНИМАНИЕ!!!\r\nКод с постоянным весом должен содержать две единицы!";

// Layout: the boards by place, lamps and keys by the pitch rule, in creation order.
const std::vector<std::string>& CreationOrder() {
    static const std::vector<std::string> order = [] {
        std::vector<std::string> o;
        const auto row = [&o](const char* prefix, int from, int to) {
            for (int i = from; i <= to; ++i) o.push_back(prefix + std::to_string(i));
        };
        // These boards come before the lamps and keys that lie on them. ElementAt prefers later
        // elements, so a board moved behind its keys in this list would swallow their clicks.
        for (auto b : {"B0", "B23", "B22", "B12", "B13", "B11", "B21"}) o.emplace_back(b);
        row("L11", 1, 7), row("L12", 1, 7), row("L13", 1, 3);
        row("L21", 1, 5), row("L22", 1, 7), row("L23", 1, 3);
        row("L13", 4, 7);
        row("K21", 1, 5), row("K22", 1, 7);
        // B3 follows the lamps and keys because it lies over the second and third groups in mode
        // 1. K61 and K62 must follow B6, the switches their boards, and D5 must follow B5.
        for (auto b : {"B41", "B42", "B6", "B5", "K61", "K62", "B3", "S41", "S42", "D5"})
            o.emplace_back(b);
        return o;
    }();
    return order;
}

std::array<TOracleElement, kOracleElementCount> MakeElements() {
    const std::vector<std::string>* order = &CreationOrder();
    std::array<TOracleElement, kOracleElementCount> elements{};
    // The count is a constant in the header. A list that no longer matches it stops here, before
    // the loop below could run past the array.
    if (order->size() != kOracleElementCount) throw std::logic_error("element list");
    // Places that follow no pitch. A name found here skips the formulas below, which read the row,
    // group and index out of the digits of the name.
    const std::map<std::string_view, TOracleRect> boards = {
        {"B0", {0, 0, 714, 524}},      {"B3", {244, 14, 456, 186}},  {"B41", {14, 224, 226, 286}},
        {"B42", {244, 224, 226, 286}}, {"B5", {474, 224, 226, 198}}, {"B6", {474, 426, 226, 84}},
        {"K61", {484, 436, 26, 30}},   {"K62", {484, 470, 26, 30}},  {"S41", {52, 254, 150, 150}},
        {"S42", {282, 254, 150, 150}}, {"D5", {484, 234, 206, 178}},
    };
    for (std::size_t e = 0; e < order->size(); ++e) {
        const std::string_view name = (*order)[e];
        TOracleElement& el = elements[e];
        // The name is a view into the static list, so that list must not be changed once it is
        // built.
        el.name = name;
        switch (name[0]) {
            case 'B':
                el.kind = TKind::Board;
                break;
            case 'L':
                el.kind = TKind::Lamp;
                break;
            case 'K':
                el.kind = TKind::Key;
                break;
            case 'S':
                el.kind = TKind::Switch;
                break;
            default:
                el.kind = TKind::Display;
                break;
        }
        if (const auto it = boards.find(name); it != boards.end()) {
            el.place = it->second;
        } else if (name[0] == 'B') {  // B1g and B2g
            const int row = name[1] - '0', g = name[2] - '0';
            // Groups are 230 apart. B12 gets left 14 + 230 = 244, top 14 and height 66; B22 has
            // the same left, top 84 and height 116.
            el.place = {14 + 230 * (g - 1), row == 1 ? 14 : 84, 226, row == 1 ? 66 : 116};
        } else {  // Lrgi and K2gi
            const int row = name[1] - '0', g = name[2] - '0', i = name[3] - '0';
            // Within a group the pitch is 30. K225 gets 24 + 230 + 120 = 374.
            const int left = 24 + 230 * (g - 1) + 30 * (i - 1);
            if (name[0] == 'L')
                el.place = {left, row == 1 ? 44 : 94, 26, 26};
            else
                el.place = {left, 124, 26, 30};
        }
    }
    return elements;
}

// These four lamps serve two rows: symbols 4 to 7 of the sum in mode 2, and the tail of the
// located-symbol row in mode 3. Their left edges fit the pitch of both rows, so only the top
// changes.
bool IsMovedLamp(std::string_view name) {
    return name == "L134" || name == "L135" || name == "L136" || name == "L137";
}

// Entry i is the lamp for symbol i of a located vector, which lets EnterSyndromeInput copy the
// vector in one loop across the two name groups.
constexpr std::array<std::string_view, 7> kLocatedRow = {"L231", "L232", "L233", "L134",
                                                         "L135", "L136", "L137"};

}  // namespace

const std::array<TOracleElement, kOracleElementCount>& TBenchOracle::Elements() {
    static const auto elements = MakeElements();
    return elements;
}

std::size_t TBenchOracle::IndexOf(std::string_view name) {
    // Built once from Elements(), so the numbers follow the creation order. Callers that index
    // tags_ with the result must pass a name from that list.
    static const std::map<std::string_view, std::size_t> index = [] {
        std::map<std::string_view, std::size_t> m;
        for (std::size_t i = 0; i < kOracleElementCount; ++i) m[Elements()[i].name] = i;
        return m;
    }();
    const auto it = index.find(name);
    return it == index.end() ? kOracleElementCount : it->second;
}

TBenchOracle::TBenchOracle(bool helpFilePresent) : helpFilePresent_(helpFilePresent) {
    // These five boards keep tag 1 from here on; Configure writes the tags of the other seven.
    for (std::string_view board : {"B0", "B41", "B42", "B5", "B6"}) TagOf(board) = 1;
    TurnTo(1, 1);
}

// Needs codeType from 1 to 7 and mode from 1 to 3. Both tags have to be in place before Configure,
// which picks the code and the starting words by them.
void TBenchOracle::TurnTo(int codeType, int mode) {
    TagOf("S41") = codeType;
    TagOf("S42") = mode;
    Configure();
}

bool TBenchOracle::Visible(std::size_t element) const {
    const std::string_view name = Elements()[element].name;
    const int type = tags_[IndexOf("S41")], mode = tags_[IndexOf("S42")];
    const TCode& code = Codes()[type - 1];
    const bool cw = type == kConstantWeight;
    const bool hamming = !code.located.empty();
    const int k = code.k, n = code.n;

    switch (Elements()[element].kind) {
        case TKind::Board:
            if (name == "B3") return mode == 1;
            if (name == "B12" || name == "B13" || name == "B22" || name == "B23") return mode != 1;
            return true;
        case TKind::Switch:
        case TKind::Display:
            return true;
        case TKind::Key: {
            if (name == "K61" || name == "K62") return true;
            const int g = name[2] - '0', i = name[3] - '0';
            if (g == 1) return i <= k;
            // The second key row enters word J in mode 2 and the error vector in mode 3. A Hamming
            // code therefore shows four of these keys in mode 2 and seven in mode 3.
            return mode == 2 ? i <= k : mode == 3 && i <= n;
        }
        case TKind::Lamp:
            break;
    }
    const int r = name[1] - '0', g = name[2] - '0', i = name[3] - '0';
    if (r == 1 && g == 1) return i <= n;         // the code word
    if (r == 2 && g == 1) return i <= k && !cw;  // information word; the constant-weight word hides
    switch (mode) {
        case 1:
            return false;
        case 2:
            if (g == 3 && r == 2) return true;  // distance
            if (r == 2) return i <= k && !cw;   // word J
            return i <= n;                      // code word J and the sum
        default:
            if (r == 1 && g == 2) return i <= n;                 // distorted word
            if (r == 2 && g == 2) return i <= n;                 // error vector
            if (r == 1 && g == 3 && i <= 3) return i <= code.s;  // syndrome
            return hamming;  // the located-symbol row L231-L233, L134-L137
    }
}

TOracleRect TBenchOracle::Place(std::size_t element) const {
    TOracleRect place = Elements()[element].place;
    if (IsMovedLamp(Elements()[element].name)) place.top = movedTop_;
    return place;
}

std::string TBenchOracle::Caption() const {
    const int type = tags_[IndexOf("S41")], mode = tags_[IndexOf("S42")];
    return "Trevalon v1.0 - " + std::string(Codes()[type - 1].name) + " - " +
           std::string(kModeNames[mode - 1]);
}

std::size_t TBenchOracle::ElementAt(int x, int y) const {
    // The search runs from the front to the back, so a board is found only where nothing shown
    // lies over it.
    for (std::size_t e = kOracleElementCount; e-- > 0;)
        if (Visible(e) && Place(e).Contains(x, y)) return e;
    return kOracleElementCount;
}

bool TBenchOracle::ButtonDown(TOracleButton button) const {
    return (buttons_ >> int(button) & 1u) != 0;
}

// While a button is down, the element pressed first takes every press and release (Qt's implicit
// grab). A modal box takes the mouse from the main window: the releases still to come are lost,
// and until all buttons are up a press goes to whatever is under the pointer. The window releases
// a key whose press brought a box at once, and any key still down once the last button is up.
TOracleReaction TBenchOracle::Press(TOracleButton button, int x, int y) {
    if (buttons_ == 0) grab_ = ElementAt(x, y);
    // Recorded even while the About window is open, so that the later release finds its bit and
    // buttons_ can return to zero.
    buttons_ |= 1u << int(button);
    const std::size_t receiver = grab_ != kOracleElementCount ? grab_ : ElementAt(x, y);
    if (!MainEnabled() || receiver == kOracleElementCount) return {};
    const TOracleElement& element = Elements()[receiver];
    TOracleReaction reaction;
    if (element.kind == TKind::Key) reaction = PressKey(element.name);
    if (element.kind == TKind::Switch) PressSwitch(element.name, button);
    if (!reaction.warnings.empty()) {
        grab_ = kOracleElementCount;
        // Only the refusal in EnterWord can bring a box during a press, because 61 and 62 act on
        // release. This call therefore just clears the tag, and its empty reaction can be dropped.
        if (element.kind == TKind::Key) ReleaseKey(element.name);
    }
    return reaction;
}

TOracleReaction TBenchOracle::Release(TOracleButton button) {
    buttons_ &= ~(1u << int(button));
    // Read before the grab is cleared, since the release of the last button still belongs to the
    // grabbed key.
    const std::size_t receiver = grab_;
    if (buttons_ == 0) grab_ = kOracleElementCount;
    TOracleReaction reaction;
    if (MainEnabled() && receiver != kOracleElementCount &&
        Elements()[receiver].kind == TKind::Key) {
        reaction = ReleaseKey(Elements()[receiver].name);
        // With two buttons held on K61 and no help file, the first release brings the box and the
        // second finds no receiver, so there is one box and not two.
        if (!reaction.warnings.empty()) grab_ = kOracleElementCount;
    }
    // Brings up keys whose own release went elsewhere. A key held by Space loses its tag here too,
    // but spaceKey_ stays, so SpaceUp still acts on it.
    if (buttons_ == 0 && MainEnabled())
        for (std::size_t e = 0; e < kOracleElementCount; ++e)
            if (Elements()[e].kind == TKind::Key) tags_[e] = 0;
    return reaction;
}

TOracleReaction TBenchOracle::SpaceDown(std::string_view key) {
    // A repeated Space down is ignored until SpaceUp, so holding the bar toggles a symbol once.
    if (!MainEnabled() || SpaceHeld()) return {};
    TOracleReaction reaction = PressKey(key);
    if (reaction.warnings.empty())
        spaceKey_ = IndexOf(key);
    else
        ReleaseKey(key);
    return reaction;
}

TOracleReaction TBenchOracle::SpaceUp() {
    // There is no test for the About window here: a key held down when it opened is still
    // released.
    if (!SpaceHeld()) return {};
    const std::string_view key = Elements()[spaceKey_].name;
    spaceKey_ = kOracleElementCount;
    return ReleaseKey(key);
}

void TBenchOracle::Arrow(std::string_view knob, bool forward) {
    if (MainEnabled()) PressSwitch(knob, forward ? TOracleButton::Left : TOracleButton::Right);
}

// Word keys act on the way down, 61 and 62 on the way up, so a full click dispatches once for
// either kind. The number is the name without its letter: K213 gives 213.
TOracleReaction TBenchOracle::PressKey(std::string_view key) {
    TagOf(key) = 1;
    const int number = std::stoi(std::string(key.substr(1)));
    if (number == 61 || number == 62) return {};
    return Dispatch(number);
}

TOracleReaction TBenchOracle::ReleaseKey(std::string_view key) {
    TagOf(key) = 0;
    const int number = std::stoi(std::string(key.substr(1)));
    if (number != 61 && number != 62) return {};
    return Dispatch(number);
}

void TBenchOracle::PressSwitch(std::string_view knob, TOracleButton button) {
    int& position = TagOf(knob);
    const int last = knob == "S41" ? 7 : 3;
    if (button == TOracleButton::Left && position < last) ++position;
    if (button == TOracleButton::Right && position > 1) --position;
    // Runs even if the position did not move. The middle button, or the left one with S41 already
    // at 7, still restarts the lamps and discards the entered words.
    Configure();
}

// Looks up each lamp by name, so L131 to L137 read as one word although they are not adjacent in
// the element list.
std::string TBenchOracle::Word(std::string_view prefix, int from, int width) const {
    std::string word;
    for (int i = from; i < from + width; ++i)
        word += tags_[IndexOf(std::string(prefix) + std::to_string(i))] != 0 ? '1' : '0';
    return word;
}

// Writes as many lamps as the word has symbols and leaves the rest of the row alone. A
// three-symbol syndrome in L13 does not touch L134 to L137.
void TBenchOracle::SetWord(std::string_view prefix, int from, const std::string& word) {
    for (std::size_t i = 0; i < word.size(); ++i)
        TagOf(std::string(prefix) + std::to_string(from + int(i))) = word[i] == '1';
}

// A lamp row of the bench starts over: the starting words on the inputs and what the experiment
// makes of them on the outputs.
void TBenchOracle::Configure() {
    const int type = tags_[IndexOf("S41")], mode = tags_[IndexOf("S42")];
    const TCode& code = Codes()[type - 1];
    const bool cw = type == kConstantWeight;
    // Mode 1 hides the four lamps and keeps their last height, which Place goes on reporting.
    if (mode != 1) movedTop_ = mode == 2 ? 44 : 94;

    const std::array<std::string_view, 7> boards = {"B11", "B12", "B13", "B21", "B22", "B23", "B3"};
    std::array<int, 7> pictures{};
    switch (mode) {
        case 1:
            pictures = {1, 0, 0, cw ? 2 : 1, 0, 0, type};
            break;
        case 2:
            pictures = {2, 3, 4, cw ? 4 : 3, cw ? 6 : 5, 7, 0};
            break;
        default:
            // Both Hamming codes share tag 9 on B23; the other types 1 to 5 get 10 to 14.
            pictures = {1, 5, 6, cw ? 2 : 1, 8, code.located.empty() ? 9 + type : 9, 0};
    }
    for (std::size_t b = 0; b < boards.size(); ++b) TagOf(boards[b]) = pictures[b];

    // Has to come before the words are set, because the code words below are encoded from the L21
    // and L22 lamps. Key tags are left as they are.
    for (std::size_t e = 0; e < kOracleElementCount; ++e)
        if (Elements()[e].kind == TKind::Lamp) tags_[e] = 0;
    // A zero word would break the rule of two ones, so this code starts from 00011. In mode 3 the
    // L22 row is the error vector and must start at zero.
    if (cw) {
        SetWord("L21", 1, "00011");
        if (mode == 2) SetWord("L22", 1, "00011");
    }
    const int k = code.k;
    // A zero information word still needs encoding: the correlation code turns 000 into 010101.
    SetWord("L11", 1, Encode(code, Word("L21", 1, k)));
    if (mode == 2) {
        SetWord("L12", 1, Encode(code, Word("L22", 1, k)));
        // Both words start equal, so the sum is zero, and the distance lamps cleared above already
        // agree with it.
        SetWord("L13", 1, Xor(Word("L11", 1, code.n), Word("L12", 1, code.n)));
    }
    if (mode == 3) {
        const std::string distorted = Word("L11", 1, code.n);  // no error yet
        SetWord("L12", 1, distorted);
        SetWord("L13", 1, SyndromeOf(code, distorted));
    }
    ShowResults(true);
}

// Toggles one information symbol, in row 1 for keys from 211 and in row 2 for keys from 221, then
// encodes that row again. A key beyond the k symbols of both rows changes nothing.
void TBenchOracle::EnterWord(int key, TOracleReaction& reaction) {
    const int type = tags_[IndexOf("S41")];
    const TCode& code = Codes()[type - 1];
    for (int row = 1; row <= 2; ++row) {
        const int first = 200 + 10 * row + 1;
        if (key < first || key >= first + code.k) continue;
        const std::string digits = std::to_string(key);
        int& lamp = TagOf("L" + digits);
        const std::string rowPrefix = "L2" + std::to_string(row);
        // Only a third one is refused. From 00011 the key 211 brings the box; after 214 has turned
        // its lamp off, giving 00001, the same key is accepted and gives 10001.
        if (type == kConstantWeight && Ones(Word(rowPrefix, 1, 5)) == 2 && lamp == 0) {
            TagOf("K" + digits) = 0;
            reaction.warnings.emplace_back(kOracleRefusal);
        } else {
            lamp ^= 1;
        }
        SetWord("L1" + std::to_string(row), 1, Encode(code, Word(rowPrefix, 1, code.k)));
    }
}

void TBenchOracle::EnterSyndromeInput(int key, TOracleReaction& reaction) {
    const TCode& code = Codes()[tags_[IndexOf("S41")] - 1];
    if (key >= 211 && key < 211 + code.k) {
        EnterWord(key, reaction);
    } else if (key >= 221 && key < 221 + code.n) {
        // An error symbol is toggled directly. EnterWord would accept only k positions, hold the
        // vector to two ones and encode it as if it were an information word.
        TagOf("L" + std::to_string(key)) ^= 1;
    }
    // Worked out after every key, since either word may have changed. A key that matched nothing
    // leads to the same values again.
    const std::string distorted = Xor(Word("L11", 1, code.n), Word("L22", 1, code.n));
    SetWord("L12", 1, distorted);
    const std::string syndrome = SyndromeOf(code, distorted);
    SetWord("L13", 1, syndrome);
    if (!code.located.empty()) {
        // With the systematic code and key 221 on a fresh bench, the distorted word is 1000000 and
        // its syndrome 011. That is row 3, the vector 1000000, so L231 lights up.
        const std::string_view located = code.located[Value(syndrome)];
        for (std::size_t i = 0; i < kLocatedRow.size(); ++i)
            TagOf(kLocatedRow[i]) = located[i] == '1';
    }
}

TOracleReaction TBenchOracle::Dispatch(int key) {
    TOracleReaction reaction;
    if (key == 61) {
        if (helpFilePresent_)
            reaction.helpOpened = true;
        else
            reaction.warnings.emplace_back(kOracleHelpMissing);
        // Returning here leaves lamps and display untouched, whatever the mode.
        return reaction;
    }
    if (key == 62) {
        aboutOpen_ = true;
        reaction.aboutShown = true;
        return reaction;
    }
    const TCode& code = Codes()[tags_[IndexOf("S41")] - 1];
    switch (tags_[IndexOf("S42")]) {
        case 1:
            EnterWord(key, reaction);
            break;
        case 2: {
            EnterWord(key, reaction);
            // Taken after EnterWord, which has just encoded the changed row into L11 or L12.
            const std::string sum = Xor(Word("L11", 1, code.n), Word("L12", 1, code.n));
            SetWord("L13", 1, sum);
            SetWord("L23", 1, Binary(Ones(sum), 3));
            break;
        }
        default:
            EnterSyndromeInput(key, reaction);
    }
    ShowResults(false);
    return reaction;
}

// The display, read back from the lamps as the experiment left them. Right after a switch the
// starting text ends without a line break after its last line.
void TBenchOracle::ShowResults(bool fresh) {
    const int type = tags_[IndexOf("S41")], mode = tags_[IndexOf("S42")];
    const TCode& code = Codes()[type - 1];
    const bool cw = type == kConstantWeight;
    const int k = code.k, n = code.n;
    const std::string info = Word("L21", 1, k);
    std::string text;

    if (mode == 1) {
        if (cw)
            text = Ones(info) != 2 ? std::string(kWeightWarning) : "Корр. код : " + info;
        else
            text = "Перв. код : " + info + "\r\nКорр. код : " + Encode(code, info);
    } else if (mode == 2) {
        const std::string infoJ = Word("L22", 1, k);
        const std::string codeI = Word("L11", 1, n), codeJ = Word("L12", 1, n);
        const std::string sum = Xor(codeI, codeJ);
        // Turning one symbol off to move it leaves a single one for a while, and the results are
        // withheld until there are two again.
        if (cw && (Ones(info) != 2 || Ones(infoJ) != 2)) {
            text = kWeightWarning;
        } else {
            if (!cw) text += "Перв. код I : " + info + "\r\n";
            text += "Корр. код I : " + codeI + "\r\n";
            if (!cw) text += "Перв. код J : " + infoJ + "\r\n";
            text += "Корр. код J : " + codeJ + "\r\n";
            text += "Сум. код IJ : " + sum + "\r\n";
            text += "Хэм. расст. : " + Binary(Ones(sum), 3) + "[" + std::to_string(Ones(sum)) + "]";
        }
    } else {
        const std::string codeWord = Word("L11", 1, n), error = Word("L22", 1, n);
        const std::string distorted = Xor(codeWord, error);
        const std::string syndrome = SyndromeOf(code, distorted);
        if (cw && Ones(info) != 2) {
            text = kWeightWarning;
        } else {
            const auto yesNo = [](bool yes) { return std::string(yes ? "Да" : "Нет"); };
            if (!cw) text += "Перв. код  : " + info + "\r\n";
            text += "Корр. код  : " + codeWord + "\r\n";
            text += "Вектор ош. : " + error + "\r\n";
            text += "Искаж. код : " + distorted + "\r\n";
            text += "Синдр. ош. : " + syndrome + "\r\n";
            // Existence is read from the error vector and detection from the syndrome, so they can
            // differ. Two errors in the parity code add 1 and 1 to 0: an error exists but is not
            // detected.
            text += "Сущес. ош. : " + yesNo(Ones(error) != 0) + "\r\n";
            text += "Обнар. ош. : " + yesNo(Ones(syndrome) != 0) + "\r\n";
            if (!code.located.empty()) {
                const std::string located(code.located[Value(syndrome)]);
                // The comment rests on the true number of errors, which the syndrome alone does
                // not give. In the first Hamming code errors at 1 and 2 give 011 and point at
                // symbol 3, a wrong correction; errors at 1, 2 and 3 give 000 and go undetected.
                const int v = Ones(error);
                const std::string multiplicity = "V>1 (V=" + std::to_string(v) + ")";
                text += "Иск. симв. : " + located + "[" + PositionOf(located) + "]\r\n";
                if (v == 0)
                    text += "Коммент.   : V=0\r\nОшибка отсутствует\r\n";
                else if (v == 1)
                    text += "Коммент.   : V=1\r\nОшибка исправляется\r\n";
                else if (located == "0000000")
                    text += "Коммент.   : " + multiplicity + "\r\nОшибка не обнаруживается\r\n";
                else
                    text += "Коммент.   : " + multiplicity + "\r\nОшибка неверно исправляется\r\n";
            }
            // Every line above ends in a carriage return and a line feed, so two characters are
            // dropped.
            if (fresh) text.resize(text.size() - 2);
        }
    }
    display_ = text;
}
