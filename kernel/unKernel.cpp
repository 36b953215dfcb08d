/*
 * Encodes short words in seven error-control codes, computes their syndromes and plays each key
 * press out on the bench panel. DispatchKey reads the code type from S41 and the mode from S42,
 * then hands the key to that mode's routine. The routine toggles an input lamp, reads the words
 * back from the lamp rows, writes the derived rows and puts a report on the display. The panel's
 * tags are the only state: nothing is kept here between key presses, so inputs must be toggled
 * before the rows that depend on them are read.
 */
#include "unKernel.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "unPanel.h"

const char* const kWeightWarningText =
    "ВНИМАНИЕ!!!\r\nКод с постоянным весом должен содержать две единицы!";
const char* const kWeightRefusalText =
    "Код с постоянным весом должен содержать только две единицы!";

namespace {

// The constant-weight code's word is entered whole, and its check is the weight rule.
uint8_t PassFiveSymbols(uint8_t info) { return info & 0x1F; }
// A one-bit syndrome: 0 for exactly two ones, 1 for any other count, the all-zero word included.
uint8_t WeightCheck(uint8_t word) { return IsWeightNotTwo(word) ? 1 : 0; }

struct TCodeInfo {
    const char* name;
    int k;                // symbols entered with the keys of one row
    int n;                // code symbols
    // SymbolNames splits this at every blank, so a doubled blank would yield an empty name.
    const char* symbols;  // the code word's symbols as written, separated by blanks
    uint8_t (*encode)(uint8_t info);
    uint8_t (*syndrome)(uint8_t word);
};

// Indexed by code type minus 1, so the order of the rows must follow the code type numbers.
constexpr std::array<TCodeInfo, 7> kCodes = {{
    {"Код с проверкой на чётность", 3, 4, "a1 a2 a3 b1", EncodeParity, SyndromeParity},
    {"Код с повторением без инверсии", 3, 6, "a1 a2 a3 b1 b2 b3", EncodeRepetition,
     SyndromeRepetition},
    {"Код с повторением и инверсией", 3, 6, "a1 a2 a3 b1 b2 b3", EncodeRepetitionInverted,
     SyndromeRepetitionInverted},
    {"Корреляционный код", 3, 6, "a1 b1 a2 b2 a3 b3", EncodeCorrelation, SyndromeCorrelation},
    {"Код с постоянным весом", 5, 5, "a1 a2 a3 a4 a5", PassFiveSymbols, WeightCheck},
    {"Несистематический код Хэмминга", 4, 7, "b1 b2 a1 b3 a2 a3 a4", EncodeHammingNonSystematic,
     SyndromeHammingNonSystematic},
    {"Систематический код Хэмминга", 4, 7, "a1 a2 a3 a4 b1 b2 b3", EncodeHammingSystematic,
     SyndromeHammingSystematic},
}};

// Indexed by mode minus 1, in the order of the mode numbers.
constexpr std::array<const char*, 3> kModeNames = {"Корректирующий код", "Хэммингово расстояние",
                                                   "Синдром ошибки"};

bool IsCodeType(int codeType) { return codeType >= ctParity && codeType <= ctHammingSystematic; }

int Bit(uint8_t x, int i) { return (x >> i) & 1; }

// The vector of the symbol a Hamming decoder would correct for this syndrome: the single-symbol
// error whose syndrome it is; all zeros for syndrome 0.
uint8_t LocatedSymbol(int codeType, uint8_t syndrome) {
    if (syndrome == 0) return 0;
    // The checks are linear, so an error vector alone has the same syndrome as any code word
    // distorted by it. In the non-systematic code syndrome 5 matches position 5, vector 0000100;
    // in the systematic code syndrome 3 matches position 1, vector 1000000.
    for (int position = 1; position <= 7; ++position) {
        const uint8_t vector = uint8_t(1u << (7 - position));
        if (Syndrome(codeType, vector) == syndrome) return vector;
    }
    // Not reached for the Hamming codes, whose seven single-symbol errors give the seven different
    // nonzero syndromes.
    return 0;
}

// Lamp and key names by their digits: row r (1 lamps above, 2 inputs), group g, index i.
std::string LampName(int r, int g, int i) { return "L" + std::to_string(r * 100 + g * 10 + i); }
std::string KeyName(int g, int i) { return "K" + std::to_string(200 + g * 10 + i); }

// A row of lamps holds a word with its leftmost lamp as symbol 1.
uint8_t ReadRow(const TBenchPanel& panel, int r, int g, int width) {
    unsigned word = 0;
    // Any nonzero tag counts as lit. Lamps 1, 0, 1 build up 1, 10, 101, that is 5. The result is a
    // byte, so width must not exceed 8.
    for (int i = 1; i <= width; ++i) word = (word << 1) | (panel.Tag(LampName(r, g, i)) != 0);
    return uint8_t(word);
}

void WriteRow(TBenchPanel& panel, int r, int g, uint8_t word, int width) {
    // Symbol i is bit width - i: word 6 at width 3 lights the first two lamps. Bits above the
    // width are dropped.
    for (int i = 1; i <= width; ++i) panel.SetTag(LampName(r, g, i), Bit(word, width - i));
}

void Toggle(TBenchPanel& panel, const std::string& lamp) {
    panel.SetTag(lamp, panel.Tag(lamp) != 0 ? 0 : 1);
}

// The column of key 2gj when it belongs to row g and lies within the first `width` keys; else 0.
// Compared before subtracting: a key number can be any int, and INT_MIN - 210 overflows.
int KeyColumn(int key, int g, int width) {
    // Row 1 starts at key 211, so with width 3 key 213 gives column 3 and key 214 gives 0.
    const int first = 200 + g * 10 + 1;
    return key >= first && key < first + width ? key - first + 1 : 0;
}

// A constant-weight row takes a key only while it does not give the word a third one.
void ToggleWeighted(TBenchPanel& panel, int g, int j) {
    const std::string lamp = LampName(2, g, j);
    // At two ones a lit lamp may still be turned off, which is how a chosen pair gets changed;
    // only lighting another is refused.
    if (CountOnes(ReadRow(panel, 2, g, 5)) != 2 || panel.Tag(lamp) != 0) {
        Toggle(panel, lamp);
        return;
    }
    // Released before the box, so the key does not stay down behind it.
    panel.SetTag(KeyName(g, j), 0);
    panel.ShowWarning(kWeightRefusalText);
}

}  // namespace

const char* CodeTypeName(int codeType) {
    return IsCodeType(codeType) ? kCodes[codeType - 1].name : "";
}

const char* BenchModeName(int mode) {
    return mode >= mdCorrectiveCode && mode <= mdErrorSyndrome ? kModeNames[mode - 1] : "";
}

int InfoLength(int codeType) { return IsCodeType(codeType) ? kCodes[codeType - 1].k : 0; }
int CodeLength(int codeType) { return IsCodeType(codeType) ? kCodes[codeType - 1].n : 0; }

std::vector<std::string> SymbolNames(int codeType) {
    std::vector<std::string> names;
    if (!IsCodeType(codeType)) return names;
    std::string_view list = kCodes[codeType - 1].symbols;
    while (!list.empty()) {
        // The last name has no blank after it, so find returns npos; the clamp turns that into the
        // rest of the list.
        const std::size_t end = std::min(list.find(' '), list.size());
        names.emplace_back(list.substr(0, end));
        // Skips the blank as well. After the last name end + 1 lies past the end, and the clamp
        // empties the view so that the loop stops.
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return names;
}

bool IsHammingCode(int codeType) {
    return codeType == ctHammingNonSystematic || codeType == ctHammingSystematic;
}

// Appends the XOR of the three symbols, making the number of ones even: 101 becomes 1010.
uint8_t EncodeParity(uint8_t info) {
    const uint8_t a = info & 7;
    return uint8_t(a << 1 | (Bit(a, 2) ^ Bit(a, 1) ^ Bit(a, 0)));
}

// Multiplying by 9 is a shift by 3 plus the word itself, and three bits cannot carry into the
// copy: 101 becomes 101101.
uint8_t EncodeRepetition(uint8_t info) { return uint8_t((info & 7) * 9); }

// The second half is inverted when the first has an odd number of ones: 100 becomes 100011, while
// 110 becomes 110110.
uint8_t EncodeRepetitionInverted(uint8_t info) {
    const uint8_t a = info & 7;
    const int p = Bit(a, 2) ^ Bit(a, 1) ^ Bit(a, 0);
    return uint8_t(a << 3 | (p ? a ^ 7 : a));
}

// Each symbol is followed by its inverse, so a valid pair is 10 or 01: 101 becomes 100110.
uint8_t EncodeCorrelation(uint8_t info) {
    unsigned word = 0;
    for (int i = 2; i >= 0; --i) word = word << 2 | (Bit(info, i) ? 0b10 : 0b01);
    return uint8_t(word);
}

namespace {
struct THammingSymbols {
    int a1, a2, a3, a4, b1, b2, b3;
};
// Both Hamming codes share these check sums and differ only in the order of the symbols. For 1010
// the checks b1 b2 b3 are 1, 0, 1. SyndromeHammingSystematic repeats the sums and must change
// together with them.
THammingSymbols HammingSymbols(uint8_t info) {
    THammingSymbols s{Bit(info, 3), Bit(info, 2), Bit(info, 1), Bit(info, 0), 0, 0, 0};
    s.b1 = s.a1 ^ s.a2 ^ s.a4;
    s.b2 = s.a1 ^ s.a3 ^ s.a4;
    s.b3 = s.a2 ^ s.a3 ^ s.a4;
    return s;
}
// The first argument lands in bit 6, the leftmost symbol. Each must be 0 or 1, or it would spill
// into its neighbours.
uint8_t Pack7(int c1, int c2, int c3, int c4, int c5, int c6, int c7) {
    return uint8_t(c1 << 6 | c2 << 5 | c3 << 4 | c4 << 3 | c5 << 2 | c6 << 1 | c7);
}
}  // namespace

// Checks stand at positions 1, 2 and 4, which lets the syndrome read as a position. Word 1010
// becomes 1011010.
uint8_t EncodeHammingNonSystematic(uint8_t info) {
    const auto s = HammingSymbols(info);
    return Pack7(s.b1, s.b2, s.a1, s.b3, s.a2, s.a3, s.a4);
}

// The information symbols stay together in front: 1010 becomes 1010101.
uint8_t EncodeHammingSystematic(uint8_t info) {
    const auto s = HammingSymbols(info);
    return Pack7(s.a1, s.a2, s.a3, s.a4, s.b1, s.b2, s.b3);
}

int CountOnes(uint8_t x) {
    int count = 0;
    for (int i = 0; i < 8; ++i) count += Bit(x, i);
    return count;
}

bool IsWeightNotTwo(uint8_t x) { return CountOnes(x) != 2; }

// Zero for an even number of ones, so an even number of flipped symbols goes unnoticed.
uint8_t SyndromeParity(uint8_t word) {
    return uint8_t(Bit(word, 3) ^ Bit(word, 2) ^ Bit(word, 1) ^ Bit(word, 0));
}

uint8_t SyndromeRepetition(uint8_t word) {
    // a1 a2 a3 b1 b2 b3 in bits 5..0; the comparison of a1 with b1 lands in bit 0.
    return uint8_t((Bit(word, 3) ^ Bit(word, 0)) << 2 | (Bit(word, 4) ^ Bit(word, 1)) << 1 |
                   (Bit(word, 5) ^ Bit(word, 2)));
}

// An odd first half means the checks were sent inverted, so all three comparisons are reversed.
// Take 110110: flipping a1 also changes the parity and gives syndrome 110, while flipping b3 gives
// 100.
uint8_t SyndromeRepetitionInverted(uint8_t word) {
    const int p = Bit(word, 5) ^ Bit(word, 4) ^ Bit(word, 3);
    return uint8_t(SyndromeRepetition(word) ^ (p ? 7 : 0));
}

uint8_t SyndromeCorrelation(uint8_t word) {
    // Gives 1 when both symbols of a pair are equal, which a valid pair never is. Flipping both
    // turns 10 into 01 and is not seen.
    const auto pairSame = [word](int high) { return 1 ^ Bit(word, high) ^ Bit(word, high - 1); };
    return uint8_t(pairSame(1) << 2 | pairSame(3) << 1 | pairSame(5));
}

uint8_t SyndromeHammingNonSystematic(uint8_t word) {
    // Positions count from 1 at the left. Sum s0 covers the positions with binary digit 1 set, s1
    // those with 2, s2 those with 4, so one flipped symbol spells its own position: for position 6
    // the sums s2 s1 s0 are 110.
    const auto c = [word](int p) { return Bit(word, 7 - p); };
    const int s0 = c(1) ^ c(3) ^ c(5) ^ c(7);
    const int s1 = c(2) ^ c(3) ^ c(6) ^ c(7);
    const int s2 = c(4) ^ c(5) ^ c(6) ^ c(7);
    return uint8_t(s2 << 2 | s1 << 1 | s0);
}

// Recomputes each check and compares it with the received one. The result is not a position here:
// a flipped a1 gives 3 and a flipped b3 gives 4, which is why LocatedSymbol searches.
uint8_t SyndromeHammingSystematic(uint8_t word) {
    const int a1 = Bit(word, 6), a2 = Bit(word, 5), a3 = Bit(word, 4), a4 = Bit(word, 3);
    const int s0 = a1 ^ a2 ^ a4 ^ Bit(word, 2);
    const int s1 = a1 ^ a3 ^ a4 ^ Bit(word, 1);
    const int s2 = a2 ^ a3 ^ a4 ^ Bit(word, 0);
    return uint8_t(s2 << 2 | s1 << 1 | s0);
}

uint8_t Encode(int codeType, uint8_t info) {
    return IsCodeType(codeType) ? kCodes[codeType - 1].encode(info) : 0;
}

uint8_t Syndrome(int codeType, uint8_t word) {
    return IsCodeType(codeType) ? kCodes[codeType - 1].syndrome(word) : 0;
}

// Unlike InfoLength and CodeLength, an unknown type does not give 0 here but 3.
int SyndromeLength(int codeType) {
    return codeType == ctParity || codeType == ctConstantWeight ? 1 : 3;
}

// Bit i is position 7 - i, so 0000100 gives "5" and an empty vector "0". With several bits set the
// leftmost symbol wins, being tested last.
std::string ErrorPositionText(uint8_t vector) {
    std::string text = "0";
    for (int i = 0; i <= 6; ++i)
        if (Bit(vector, i)) text = std::to_string(7 - i);
    return text;
}

// Always returns at least one line: empty text gives one empty line, and a trailing break adds an
// empty last line.
std::vector<std::string> DisplayLines(std::string_view text) {
    std::vector<std::string> lines;
    for (;;) {
        const std::size_t end = text.find("\r\n");
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) return lines;
        text.remove_prefix(end + 2);
    }
}

std::string BitsToText(uint8_t value, unsigned n) {
    std::string text(n, '0');
    // Bits past the eighth stay '0', as the value has no more; a value wider than n loses its high
    // bits.
    for (unsigned j = 0; j < n && j < 8; ++j)
        if (Bit(value, int(j))) text[n - 1 - j] = '1';
    return text;
}

void RunCorrectiveCode(TBenchPanel& panel, int codeType, int key) {
    if (!IsCodeType(codeType)) return;
    const int k = InfoLength(codeType);
    const int n = CodeLength(codeType);

    // Stays 0 when the key belongs to neither input row; then no lamps are rewritten.
    int row = 0;
    for (int g = 1; g <= 2; ++g) {
        const int j = KeyColumn(key, g, k);
        if (j == 0) continue;
        if (codeType == ctConstantWeight)
            ToggleWeighted(panel, g, j);
        else
            Toggle(panel, LampName(2, g, j));
        row = g;
    }
    if (row != 0) WriteRow(panel, 1, row, Encode(codeType, ReadRow(panel, 2, row, k)), n);

    // The other two modes call this routine for its lamp work and compose their own display text.
    if (panel.Tag("S42") != mdCorrectiveCode) return;
    // The display describes row 1 as its lamps stand, whichever key came.
    const uint8_t info = ReadRow(panel, 2, 1, k);
    std::string text;
    if (codeType == ctConstantWeight) {
        text = IsWeightNotTwo(info) ? kWeightWarningText : "Корр. код : " + BitsToText(info, n);
    } else {
        text = "Перв. код : " + BitsToText(info, k) +
               "\r\nКорр. код : " + BitsToText(Encode(codeType, info), n);
    }
    panel.ShowOnDisplay(text);
}

void RunHammingDistance(TBenchPanel& panel, int codeType, int key) {
    // Must come first: it toggles the input and re-encodes its row, and the reads below take both
    // from the lamps.
    RunCorrectiveCode(panel, codeType, key);
    if (!IsCodeType(codeType)) return;
    const int k = InfoLength(codeType);
    const int n = CodeLength(codeType);

    const uint8_t infoI = ReadRow(panel, 2, 1, k);
    const uint8_t codeI = ReadRow(panel, 1, 1, n);
    const uint8_t infoJ = ReadRow(panel, 2, 2, k);
    const uint8_t codeJ = ReadRow(panel, 1, 2, n);
    const bool weightsValid =
        codeType != ctConstantWeight || (!IsWeightNotTwo(infoI) && !IsWeightNotTwo(infoJ));

    // A one marks each symbol where the words differ, so the count of ones is the distance. Parity
    // words 1010 and 1001 give 0011, distance 2, shown on the lamps as 010. Three lamps suffice,
    // as no code word is longer than 7.
    const uint8_t sum = codeI ^ codeJ;
    WriteRow(panel, 1, 3, sum, n);
    const int distance = CountOnes(sum);
    WriteRow(panel, 2, 3, uint8_t(distance), 3);

    // The lamps already show the sum and distance at this point; a wrong weight replaces only the
    // report.
    if (!weightsValid) {
        panel.ShowOnDisplay(kWeightWarningText);
        return;
    }
    std::string text;
    if (codeType != ctConstantWeight) text += "Перв. код I : " + BitsToText(infoI, k) + "\r\n";
    text += "Корр. код I : " + BitsToText(codeI, n) + "\r\n";
    if (codeType != ctConstantWeight) text += "Перв. код J : " + BitsToText(infoJ, k) + "\r\n";
    text += "Корр. код J : " + BitsToText(codeJ, n) + "\r\n";
    text += "Сум. код IJ : " + BitsToText(sum, n) + "\r\n";
    text +=
        "Хэм. расст. : " + BitsToText(uint8_t(distance), 3) + "[" + std::to_string(distance) + "]";
    panel.ShowOnDisplay(text);
}

void RunErrorSyndrome(TBenchPanel& panel, int codeType, int key) {
    if (!IsCodeType(codeType)) return;
    const int k = InfoLength(codeType);
    const int n = CodeLength(codeType);

    // Only row 1 keys go to RunCorrectiveCode. It would take a row 2 key for an information
    // symbol, whereas here row 2 holds an error vector as long as the code word, n keys instead of
    // k.
    if (KeyColumn(key, 1, k) != 0) {
        RunCorrectiveCode(panel, codeType, key);
    } else if (const int j = KeyColumn(key, 2, n); j != 0) {
        Toggle(panel, LampName(2, 2, j));  // no weight rule for the error vector
    }

    const uint8_t info = ReadRow(panel, 2, 1, k);
    const uint8_t code = ReadRow(panel, 1, 1, n);
    const uint8_t error = ReadRow(panel, 2, 2, n);
    const bool weightValid = codeType != ctConstantWeight || !IsWeightNotTwo(info);

    // A one in the error vector flips that symbol of the code word.
    const uint8_t distorted = code ^ error;
    WriteRow(panel, 1, 2, distorted, n);
    const int s = SyndromeLength(codeType);
    const uint8_t syndrome = Syndrome(codeType, distorted);
    WriteRow(panel, 1, 3, syndrome, s);

    const bool hamming = IsHammingCode(codeType);
    std::string locatedText;
    if (hamming) {
        const uint8_t located = LocatedSymbol(codeType, syndrome);
        // The located-symbol row runs on from L233 into the moved lamps, which stand in row 2 now.
        for (int i = 0; i < 3; ++i) panel.SetTag(LampName(2, 3, i + 1), Bit(located, 6 - i));
        // The first three symbols went to L231 to L233; the other four, bits 3 to 0, go to the
        // moved lamps in order.
        for (int i = 3; i < 7; ++i)
            panel.SetTag(kMovedLamps[std::size_t(i - 3)], Bit(located, 6 - i));
        locatedText = BitsToText(located, 7) + "[" + ErrorPositionText(located) + "]";
    }

    if (!weightValid) {
        panel.ShowOnDisplay(kWeightWarningText);
        return;
    }
    const char* const yes = "Да";
    const char* const no = "Нет";
    std::string text;
    if (codeType != ctConstantWeight) text += "Перв. код  : " + BitsToText(info, k) + "\r\n";
    text += "Корр. код  : " + BitsToText(code, n) + "\r\n";
    text += "Вектор ош. : " + BitsToText(error, n) + "\r\n";
    text += "Искаж. код : " + BitsToText(distorted, n) + "\r\n";
    text += "Синдр. ош. : " + BitsToText(syndrome, s) + "\r\n";
    // Existence comes from the error vector, detection from the syndrome alone, so they can
    // disagree: error 1100 in the parity code exists but is not detected.
    text += std::string("Сущес. ош. : ") + (error != 0 ? yes : no) + "\r\n";
    text += std::string("Обнар. ош. : ") + (syndrome != 0 ? yes : no) + "\r\n";
    if (hamming) {
        const int v = CountOnes(error);
        std::string comment, verdict;
        if (v == 0) {
            comment = "V=0", verdict = "Ошибка отсутствует";
        } else if (v == 1) {
            comment = "V=1", verdict = "Ошибка исправляется";
        } else {
            comment = "V>1 (V=" + std::to_string(v) + ")";
            // Two errors, say at positions 1 and 2 of the non-systematic code, give syndrome 3 and
            // point at a sound symbol. Errors at 1, 2 and 3 cancel to 0 and pass for a valid word.
            verdict = syndrome == 0 ? "Ошибка не обнаруживается" : "Ошибка неверно исправляется";
        }
        text += "Иск. симв. : " + locatedText + "\r\n";
        text += "Коммент.   : " + comment + "\r\n";
        text += verdict + "\r\n";
    }
    panel.ShowOnDisplay(text);
}

void DispatchKey(TBenchPanel& panel, int key) {
    const int codeType = panel.Tag("S41");
    const int mode = panel.Tag("S42");
    // Help and About are tested before the mode, so they work whatever S42 holds.
    if (key == kHelpKey) {
        panel.RunHelp();
        return;
    }
    if (key == kAboutKey) {
        panel.RunAbout();
        return;
    }
    switch (mode) {
        case mdCorrectiveCode:
            RunCorrectiveCode(panel, codeType, key);
            break;
        case mdHammingDistance:
            RunHammingDistance(panel, codeType, key);
            break;
        case mdErrorSyndrome:
            RunErrorSyndrome(panel, codeType, key);
            break;
        default:
            break;
    }
}
