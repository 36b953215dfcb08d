#include "unPictureData.h"

#include <array>

#include "unElements.h"
#include "unKernel.h"
#include "unPanelWords.h"

namespace {

// Verdicts shared by the plates of several codes.
#define ONE_CHECK_VERDICTS \
    "S=0 – ошибки нет или она не обнаруживается", "S=1 – ошибка есть и обнаруживается"
#define THREE_CHECK_VERDICTS \
    "S=000 – ошибки нет или она не обнаруживается", "S=001..111 – ошибка есть и обнаруживается"

// One row per plate B2_10..B2_14; nullptr ends a rule.
constexpr std::array<std::array<const char*, 7>, 5> kSyndromeRules = {{
    // Parity check.
    {"S = S_1", "S_1 = a′_1 ⊕ a′_2 ⊕ a′_3 ⊕ b′_1", ONE_CHECK_VERDICTS},
    // Repetition without inversion.
    {"S = S_3S_2S_1,|S_3 = a′_3 ⊕ b′_3", "|S_2 = a′_2 ⊕ b′_2", "|S_1 = a′_1 ⊕ b′_1",
     THREE_CHECK_VERDICTS},
    // Repetition with inversion.
    {"S = S_3S_2S_1", "если a′_1 ⊕ a′_2 ⊕ a′_3 = 0, то", "\tS_i = a′_i ⊕ b′_i",
     "если a′_1 ⊕ a′_2 ⊕ a′_3 = 1, то", "\tS_i = a′_i ⊕ ~{b′_i}"},
    // Correlation.
    {"S = S_3S_2S_1", "S_i = a′_i ⊕ ~{b′_i}", THREE_CHECK_VERDICTS},
    // Constant weight.
    {"S = S_1", "если a′_1 + a′_2 + a′_3 + a′_4 + a′_5 = L, то S_1 = 0",
     "если a′_1 + a′_2 + a′_3 + a′_4 + a′_5 ≠ L, то S_1 = 1", ONE_CHECK_VERDICTS},
}};

#undef ONE_CHECK_VERDICTS
#undef THREE_CHECK_VERDICTS

// The symbols under "Перв. код" and "Корр. код" are the kernel's.
struct TSheetRecord {
    std::array<int, 10> messages;
    int rows;                          // how many of `messages` the table has
    std::array<const char*, 9> notes;  // nullptr ends the column
};

// The Hamming sheets list sixteen messages with gaps, to keep the table on the plate.
constexpr std::array<int, 10> kHammingRows = {0, 1, kDotsRow, 7, 8, kDotsRow, 12, kDotsRow, 14, 15};
constexpr std::array<const char*, 9> kHammingNotes = {
    "Код разделимый",      "b_1=a_1 ⊕ a_2 ⊕ a_4", "b_2=a_1 ⊕ a_3 ⊕ a_4",
    "b_3=a_2 ⊕ a_3 ⊕ a_4", "k=4, r=3, n=k+r=7",   "N=2^k, N_0=2^n=128",
    "q=k/n=4/7",           "u=(n−k)/k=3/4",       "d=min d_{ij}=3"};

constexpr std::array<TSheetRecord, 7> kWorkSheets = {{
    {{0, 1, 2, 3, 4, 5, 6, 7},
     8,
     {"Код разделимый", "b_1 = a_1 ⊕ a_2 ⊕ a_3", "k=3, r=1, n=k+r=4", "N=2^k=8, N_0=2^n=16",
      "q=k/n=3/4", "u=(n−k)/k=1/3", "d=min d_{ij}=2"}},
    {{0, 1, 2, 3, 4, 5, 6, 7},
     8,
     {"Код разделимый", "b_1=a_1, b_2=a_2, b_3=a_3", "k=3, r=3, n=k+r=6", "N=2^k=8, N_0=2^n=64",
      "q=k/n=1/2", "u=(n−k)/k=1", "d=min d_{ij}=2"}},
    {{0, 1, 2, 3, 4, 5, 6, 7},
     8,
     {"Код разделимый", "если a_1 ⊕ a_2 ⊕ a_3 = 0, то", "\tb_1=a_1, b_2=a_2, b_3=a_3",
      "если a_1 ⊕ a_2 ⊕ a_3 = 1, то", "\tb_1=~{a_1}, b_2=~{a_2}, b_3=~{a_3}", "k=3, r=3, n=k+r=6",
      "N=2^k=8, N_0=2^n=64", "q=k/n=1/2", "u=(n−k)/k=1"}},
    {{0, 1, 2, 3, 4, 5, 6, 7},
     8,
     {"Код разделимый", "b_1=~{a_1}, b_2=~{a_2}, b_3=~{a_3}", "k=3, r=3, n=k+r=6",
      "N=2^k=8, N_0=2^n=64", "q=k/n=1/2", "u=(n−k)/k=1", "d=min d_{ij}=2"}},
    {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
     10,
     {"Код неразделимый", "Число единиц L, число нулей n−L", "L ≈ n/2", "N ≤ C(n, L), n=5, L=2",
      "C(5, 2) = 5!/(2!(5−2)!) = 10", "N=N_0=10", "q=log_2 N / log_2 N_0",
      "u=(log_2 N_0 − log_2 N)/log_2 N", "d=min d_{ij}=2"}},
    {kHammingRows, 10, kHammingNotes},
    {kHammingRows, 10, kHammingNotes},
}};

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QStringList Lines(const auto& table) {
    QStringList lines;
    for (const char* line : table) {
        if (line == nullptr) break;
        lines << QString::fromUtf8(line);
    }
    return lines;
}

}  // namespace

// The captions are the panel's words, which also name the lamps and keys under them for a screen
// reader.
QString UpperPlateCaption(int number) { return Utf8(UpperBoardCaption(number)); }
QString LowerPlateCaption(int number) { return Utf8(LowerBoardCaption(number)); }

QStringList SyndromeRuleLines(int number) {
    if (number < 10 || number > 14) return {};
    return Lines(kSyndromeRules[number - 10]);
}

TWorkSheet WorkSheet(int code) {
    if (code < 1 || code > int(kWorkSheets.size())) return {};
    const TSheetRecord& r = kWorkSheets[code - 1];
    TWorkSheet sheet;
    // The constant-weight code's word is entered whole: it has no information word.
    if (code != ctConstantWeight)
        for (int i = 1; i <= InfoLength(code); ++i)
            sheet.infoSymbols << QStringLiteral("a%1").arg(i);
    for (const std::string& symbol : SymbolNames(code))
        sheet.codeSymbols << QString::fromStdString(symbol);
    sheet.messages = QList<int>(r.messages.begin(), r.messages.begin() + r.rows);
    sheet.notes = Lines(r.notes);
    return sheet;
}

QStringList WorkSheetRow(const TWorkSheet& sheet, int message) {
    const qsizetype cells = 1 + sheet.infoSymbols.size() + sheet.codeSymbols.size();
    if (message == kDotsRow) return QStringList(cells, QStringLiteral("…"));
    QStringList row{QString::number(message)};
    const qsizetype k = sheet.infoSymbols.size();
    for (qsizetype i = 0; i < k; ++i) row << QString::number((message >> (k - 1 - i)) & 1);
    row << QStringList(sheet.codeSymbols.size(), QStringLiteral("?"));
    return row;
}

QString SwitchBoardCaption(int board) { return Utf8(SwitchCaption(board)); }

// The lists name the codes and modes as the rest of the program does.
QStringList SwitchBoardList(int board) {
    QStringList list;
    const auto name = board == 41 ? CodeTypeName : board == 42 ? BenchModeName : nullptr;
    if (name == nullptr) return list;
    for (int i = 1; *name(i) != '\0'; ++i)
        list << QString::number(i) + QStringLiteral(". ") + QString::fromUtf8(name(i));
    return list;
}

QStringList ServiceKeyCaptions() {
    return {Utf8(ServiceKeyCaption(kHelpKey)), Utf8(ServiceKeyCaption(kAboutKey))};
}

TDialScale SwitchDialScale(int switchNumber) {
    // A detent mechanism with an end stop, so the dial leaves a gap between the last and first
    // positions; the three-way switch uses wider steps to spread its digits.
    if (switchNumber == 41) return {SwitchPositions("S41"), 45.0};
    if (switchNumber == 42) return {SwitchPositions("S42"), 60.0};
    return {};
}
