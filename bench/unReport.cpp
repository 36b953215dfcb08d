/*
 * Models a laboratory report on error-correcting codes as a map from cell id to text, and fills,
 * checks and tallies it. MakeForms fixes the ids; CellId and FieldId build them and ParseId takes
 * them apart. Observations pass through FilledCells into given and observed cells, while the
 * student's own text enters through TypeCell. CheckReport marks typed cells by working the right
 * answers out again from the kernel's functions, so no table of answers is stored. Fill from the
 * journal before checking, because some typed cells are judged against observed ones.
 */
#include "unReport.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "unKernel.h"
#include "unVariants.h"

namespace {

// The kind decides who may write a cell. Given and observed cells come from FilledCells and are
// refused by TypeCell; typed cells are accepted and marked by CheckReport; free cells are accepted
// but get no mark.
constexpr TCellKind G = TCellKind::Given;
constexpr TCellKind O = TCellKind::Observed;
constexpr TCellKind T = TCellKind::Typed;
constexpr TCellKind F = TCellKind::Free;

// The empty column list is what makes an item a field: ReportCells and KindOf test it and then
// treat the item as one cell without a row.
TItemForm Field(std::string_view id, std::string_view caption, TCellKind kind) {
    return {id, caption, kind, {}, TRows::Fixed, 0};
}
// Table cells take their kind from their column, not from the F given here. The rows argument
// counts only with TRows::Fixed.
TItemForm Table(std::string_view id, std::string_view caption, std::vector<TColumnForm> columns,
                TRows rowsFrom, int rows = 0) {
    return {id, caption, F, std::move(columns), rowsFrom, rows};
}

TSectionForm Conclusion(std::string_view question) {
    return {
        "Вывод",
        {Field("conclusion", question, F), Field("answers", "Ответы на контрольные вопросы", F)}};
}

// The ids here are repeated as literals in FilledCells, IsRightValue and ReportTasks, so renaming
// one means changing it there too. The row counts 16, 18 and 12 are repeated as limits in the same
// way: raising one here alone adds rows that the journal does not fill. An id must hold no dot,
// since ParseId splits at dots.
std::vector<TExperimentForm> MakeForms() {
    return {
        {1,
         "Изучить правило построения кода и вычислить его параметры.",
         {{"Правило построения кода",
           {Field("info", "Информационные символы", F),
            Field("rule", "Проверочные символы через информационные", F),
            Table("G", "Порождающая матрица G: строка на информационный символ",
                  {{"row", "Строка G", T}}, TRows::Generator)}},
          {"Кодовые слова",
           {Table("words", "Рабочий лист: кодовые слова, показанные стендом",
                  {{"entered", "Первичный код", O},
                   {"code", "Кодовое слово (стенд)", O},
                   {"weight", "Вес слова", T}},
                  TRows::Fixed, 16),
            Table("hand", "Расчёт вручную для первичных кодов варианта",
                  {{"entered", "Первичный код", G},
                   {"check", "Проверочные символы: расчёт", T},
                   {"code", "Кодовое слово", T},
                   {"matches", "Совпадает со стендом?", F}},
                  TRows::VariantWords)}},
          {"Параметры кода",
           {Field("k", "k", T), Field("r", "r", T), Field("n", "n", T), Field("N", "N", T),
            Field("N0", "N₀", T), Field("q", "q", T), Field("u", "u", T), Field("d", "d", T)}},
          Conclusion("Как меняется кодовое слово, когда меняется один символ первичного кода")}},
        {2,
         "Измерить хэммингово расстояние между кодовыми словами, найти кодовое расстояние кода и "
         "определить по нему, ошибки какой кратности код обнаруживает и исправляет.",
         {{"Пары слов",
           {Table("pairs", "Пары I, J: кодовые слова, сумма и расстояние",
                  {{"I", "I", O},
                   {"J", "J", O},
                   {"codeI", "Кодовое слово I", O},
                   {"codeJ", "Кодовое слово J", O},
                   {"sum", "Сумма по модулю 2", O},
                   {"distance", "Расстояние", O}},
                  TRows::Fixed, 18),
            Table("tasks", "Расчёт вручную для пар варианта",
                  {{"I", "I", G},
                   {"J", "J", G},
                   {"codeI", "Кодовое слово I", T},
                   {"codeJ", "Кодовое слово J", T},
                   {"sum", "Сумма по модулю 2", T},
                   {"distance", "Расстояние", T}},
                  TRows::VariantWords)}},
          {"Результат",
           {Field("d", "Кодовое расстояние d", T), Field("dPair", "Достигается на паре", F),
            Field("detects", "Код обнаруживает все ошибки кратности до", T),
            Field("corrects", "Код исправляет все ошибки кратности до", T)}},
          Conclusion("Вывод")}},
        {3,
         "Изучить, как код обнаруживает (а коды Хэмминга — исправляют) ошибки, по синдрому "
         "искажённого слова.",
         {{"Правило вычисления синдрома",
           {Field("rule", "Правило вычисления синдрома", F),
            Table("H", "Проверочная матрица H: строка на символ синдрома", {{"row", "Строка H", T}},
                  TRows::Check)}},
          {"Ошибки",
           {Field("sent", "Переданное кодовое слово", O),
            Table("errors", "Векторы ошибки и что показал стенд",
                  {{"error", "Вектор ошибки", O},
                   {"weight", "Кратность", T},
                   {"distorted", "Искажённое слово", O},
                   {"syndrome", "Синдром", O},
                   {"detected", "Обнаружена?", O},
                   {"position", "Указанная позиция (коды Хэмминга)", O},
                   {"verdict", "Вывод стенда", O},
                   {"corrected", "Исправлено вручную", T}},
                  TRows::Fixed, 12)}},
          {"Вероятность необнаруженной ошибки",
           {Field("pUndetected", "Pн.о. при p = 10⁻²", F),
            Field("ratio", "Во сколько раз код уменьшает вероятность незамеченной ошибки", F)}},
          {"Сводная таблица",
           {Table("summary", "Сводная таблица кодов",
                  {{"code", "Код", G},
                   {"k", "k", T},
                   {"r", "r", T},
                   {"n", "n", T},
                   {"d", "d", T},
                   {"detects", "Обнаруживает все ошибки кратности до", T},
                   {"corrects", "Исправляет на стенде все ошибки кратности до", T}},
                  TRows::Codes)}},
          Conclusion("Вывод")}},
    };
}

// A code counts as separable when at least one symbol name begins with b. Names must not be empty,
// because front() reads the first character.
bool Separable(int codeType) {
    for (const std::string& name : SymbolNames(codeType))
        if (name.front() == 'b') return true;
    return false;
}

// Symbols count from 1 at the left, the highest bit: Unit(7, 1) is 1000000 and Unit(7, 7) is
// 0000001. The symbol must lie in 1..width, and the width may not exceed 8.
uint8_t Unit(int width, int symbol) { return uint8_t(1u << (width - symbol)); }

// Rows of G: the code word of each information symbol alone; none when the code is not linear.
std::vector<std::string> GeneratorRows(int code) {
    if (!Separable(code)) return {};
    const int k = InfoLength(code), n = CodeLength(code);
    // Tests Encode(a ^ b) = Encode(a) ^ Encode(b) for every pair, 256 pairs when k = 4. The pair
    // 0, 0 also demands that the zero word encodes to zero. Without linearity the rows could not
    // be added up to give the other code words.
    for (unsigned a = 0; a < (1u << k); ++a)
        for (unsigned b = 0; b < (1u << k); ++b)
            if (Encode(code, uint8_t(a ^ b)) !=
                (Encode(code, uint8_t(a)) ^ Encode(code, uint8_t(b))))
                return {};
    std::vector<std::string> rows;
    for (int i = 1; i <= k; ++i) rows.push_back(BitsToText(Encode(code, Unit(k, i)), unsigned(n)));
    return rows;
}

// Rows of H: symbol j of the syndrome of each single error; none when the check is not linear.
std::vector<std::string> CheckRows(int code) {
    const int n = CodeLength(code), s = SyndromeLength(code);
    // The same test for the syndrome, over all words of n symbols, because a distorted word can be
    // any of them: 16384 pairs for n = 7.
    for (unsigned x = 0; x < (1u << n); ++x)
        for (unsigned y = 0; y < (1u << n); ++y)
            if (Syndrome(code, uint8_t(x ^ y)) !=
                (Syndrome(code, uint8_t(x)) ^ Syndrome(code, uint8_t(y))))
                return {};
    std::vector<std::string> rows;
    for (int j = 1; j <= s; ++j) {
        std::string row;
        // Column p of H is the syndrome of an error in symbol p alone, so row j takes one bit from
        // each of n syndromes. Syndrome symbol 1 is the highest bit: with s = 3, row 1 shifts by 2
        // and row 3 by 0.
        for (int p = 1; p <= n; ++p)
            row += (Syndrome(code, Unit(n, p)) >> (s - j) & 1) != 0 ? '1' : '0';
        rows.push_back(row);
    }
    return rows;
}

std::vector<uint8_t> CodeWords(int code) {
    std::vector<uint8_t> words;
    for (uint8_t entered : EnteredWords(code)) words.push_back(CodeWordOf(code, entered));
    return words;
}

int CodeDistance(int code) {
    const std::vector<uint8_t> words = CodeWords(code);
    // Two words of n symbols differ in at most n places, so the pairs can only keep or lower this
    // start.
    int d = CodeLength(code);
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = i + 1; j < words.size(); ++j)
            d = std::min(d, CountOnes(uint8_t(words[i] ^ words[j])));
    return d;
}

// The word a student corrects by hand: the one code word nearest the received word, "—" when
// two are as near.
std::string NearestCodeWord(int code, uint8_t received) {
    // 99 exceeds any distance between 8-bit words, so the first code word always replaces it. Ties
    // count at the current best distance only: distances 2, 2, 1 raise ties to 1, then reset it to
    // 0 for the third word.
    int best = 99, ties = 0;
    uint8_t nearest = 0;
    for (uint8_t word : CodeWords(code)) {
        const int distance = CountOnes(uint8_t(word ^ received));
        if (distance < best)
            best = distance, nearest = word, ties = 0;
        else if (distance == best)
            ++ties;
    }
    return ties == 0 ? BitsToText(nearest, unsigned(CodeLength(code))) : "—";
}

std::string Text(int value) { return std::to_string(value); }

// The number a display value ends with in brackets: "100[4]" gives "4".
std::string Bracketed(const std::string& value) {
    const std::size_t open = value.find('['), close = value.find(']');
    // Missing or reversed brackets give an empty text, which makes FilledCells skip a distance row
    // and leave out a position cell.
    return open != std::string::npos && close != std::string::npos && close > open
               ? value.substr(open + 1, close - open - 1)
               : std::string();
}

std::optional<uint8_t> Bits(const std::string& text) {
    if (text.empty() || text.size() > 8) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c != '0' && c != '1') return std::nullopt;
        value = value << 1 | unsigned(c == '1');
    }
    return uint8_t(value);
}

// A value as a student may write it: blanks gone, a decimal comma as a point, every dash one.
std::string Normal(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == ' ' || c == '\t') continue;
        if (c == ',') {
            out += '.';
        } else if (value.compare(i, 3, "—") == 0 || value.compare(i, 3, "–") == 0) {
            out += '-';
            // These dashes take three bytes in UTF-8: i moves on by two here and by one more in
            // the loop header.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// "3/4", "0.75", "0,75" as a number.
std::optional<double> Number(const std::string& normal) {
    if (normal.empty()) return std::nullopt;
    // Splits at the first slash and reads each side with this same function, so "0.75/3" gives
    // 0.25. An unreadable side or a zero denominator gives no number.
    const std::size_t slash = normal.find('/');
    if (slash != std::string::npos) {
        const auto top = Number(normal.substr(0, slash)), bottom = Number(normal.substr(slash + 1));
        if (!top || !bottom || *bottom == 0) return std::nullopt;
        return *top / *bottom;
    }
    // Only digits and one point pass, so signs, exponents and letters never reach std::stod. The
    // digit flag turns away a lone point.
    bool point = false, digit = false;
    for (char c : normal) {
        if (c == '.' && !point)
            point = true;
        else if (c >= '0' && c <= '9')
            digit = true;
        else
            return std::nullopt;
    }
    if (!digit) return std::nullopt;
    return std::stod(normal);
}

struct TParams {
    int k = 0, r = 0, n = 0, N = 0, N0 = 0, d = 0;
    double q = 0, u = 0;
    bool separable = false;
};

TParams ParamsOf(int code) {
    TParams p;
    p.separable = Separable(code);
    p.n = CodeLength(code);
    p.k = p.separable ? InfoLength(code) : 0;
    p.r = p.separable ? p.n - p.k : 0;
    p.N = int(EnteredWords(code).size());
    p.N0 = 1 << p.n;
    p.d = CodeDistance(code);
    // A code without information symbols counts them as log2 N.
    const double k = p.separable ? p.k : std::log2(double(p.N));
    // With k = 4 and n = 7, q is 0.571 and u is 0.75. A code without information symbols, with N =
    // 10 and n = 5, would use k = 3.32 and get q = 0.664 and u = 0.505.
    p.q = k / p.n;
    p.u = (p.n - k) / k;
    return p;
}

// The tolerance admits rounding to two places: for 4/7 = 0.5714 both "0,57" and "4/7" are right,
// while "0.56" is 0.0114 away and wrong.
bool SameNumber(const std::string& value, double right) {
    const auto x = Number(Normal(value));
    return x && std::fabs(*x - right) < 0.005;
}

// Both sides go through Normal, so "1 0 1" equals "101", but the comparison is still one of text:
// "07" is not "7". An empty value is never right.
bool SameText(const std::string& value, const std::string& right) {
    return !value.empty() && Normal(value) == Normal(right);
}

// The answer to a parameter named as in the forms.
bool RightParam(int code, std::string_view name, const std::string& value) {
    const TParams p = ParamsOf(code);
    if (name == "k" || name == "r")
        return p.separable ? SameText(value, Text(name == "k" ? p.k : p.r)) : SameText(value, "—");
    if (name == "n") return SameText(value, Text(p.n));
    if (name == "N") return SameText(value, Text(p.N));
    if (name == "N0") return SameText(value, Text(p.N0));
    if (name == "d") return SameText(value, Text(p.d));
    if (name == "q") return SameNumber(value, p.q);
    if (name == "u") return SameNumber(value, p.u);
    // Fewer than d changed symbols cannot turn one code word into another, so errors of up to d -
    // 1 symbols are detected: d = 3 gives 2.
    if (name == "detects") return SameText(value, Text(p.d - 1));
    // "corrects" ends up here as wrong; IsRightValue handles it before calling, since its answer
    // differs between experiment 2 and the summary table.
    return false;
}

// Pieces of a cell id "1.words.3.code".
struct TCellName {
    int experiment = 0;
    std::string item;
    int row = 0;  // 0 for a field
    std::string column;
};

// Reverses FieldId and CellId: "1.k" has two pieces and names a field, "1.words.3.code" has four
// and names a table cell. Whether the item and column exist is left to KindOf.
std::optional<TCellName> ParseId(const std::string& id) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t dot = id.find('.', from);
        // When no dot is left, dot - from is still a huge count, which substr cuts at the end of
        // the text, so the last piece is stored before the loop ends.
        parts.push_back(id.substr(from, dot - from));
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    if (parts.size() != 2 && parts.size() != 4) return std::nullopt;
    if (parts[0].size() != 1 || parts[0][0] < '1' || parts[0][0] > '3') return std::nullopt;
    TCellName name{parts[0][0] - '0', parts[1], 0, {}};
    if (parts.size() == 4) {
        const auto row = Number(parts[2]);
        if (!row || *row < 1 || *row > 99 || parts[2].find('.') != std::string::npos)
            return std::nullopt;
        name.row = int(*row);
        name.column = parts[3];
    }
    return name;
}

// An absent cell and an empty one look the same to callers. Put and TypeCell keep to this by
// storing no empty values.
std::string Get(const std::map<std::string, std::string>& cells, const std::string& id) {
    const auto it = cells.find(id);
    return it == cells.end() ? std::string() : it->second;
}

void Put(std::map<std::string, std::string>& cells, const std::string& id, std::string value) {
    if (!value.empty()) cells[id] = std::move(value);
}

std::string Word(uint8_t word, int width) { return BitsToText(word, unsigned(width)); }

}  // namespace

const std::vector<TExperimentForm>& ReportForms() {
    static const std::vector<TExperimentForm> forms = MakeForms();
    return forms;
}

// The values reach the members of TReportTasks by position, so their order here must follow the
// order of its declaration.
TReportTasks TasksOfVariant(int variant) {
    const TVariant v = Variant(variant);
    return {variant, v.code1, v.code2, v.code3, v.words1, v.pairs2, v.word3, v.errors3};
}

int CodeOf(const TReportTasks& tasks, int experiment) {
    return experiment == 1 ? tasks.code1 : experiment == 2 ? tasks.code2 : tasks.code3;
}

std::string FieldId(int experiment, std::string_view field) {
    return Text(experiment) + "." + std::string(field);
}

std::string CellId(int experiment, std::string_view table, int row, std::string_view column) {
    return Text(experiment) + "." + std::string(table) + "." + Text(row) + "." +
           std::string(column);
}

// The number depends on the variant as well as the form: the G and H tables have no rows, and so
// no cells, when the variant's code fails the linearity test.
int RowCount(const TReportTasks& tasks, int experiment, const TItemForm& table) {
    const int code = CodeOf(tasks, experiment);
    switch (table.rowsFrom) {
        case TRows::Fixed:
            return table.rows;
        case TRows::VariantWords:
            return experiment == 1 ? int(tasks.words1.size()) : int(tasks.pairs2.size());
        case TRows::Generator:
            return int(GeneratorRows(code).size());
        case TRows::Check:
            return int(CheckRows(code).size());
        case TRows::Codes:
            // One row per code type. The row number is itself the code type, which FilledCells and
            // IsRightValue depend on.
            return ctHammingSystematic;
    }
    return 0;
}

std::vector<TReportCell> ReportCells(const TReportTasks& tasks) {
    std::vector<TReportCell> cells;
    for (const TExperimentForm& form : ReportForms())
        for (const TSectionForm& section : form.sections)
            for (const TItemForm& item : section.items) {
                if (item.columns.empty()) {
                    cells.push_back({FieldId(form.number, item.id), item.kind});
                    continue;
                }
                const int rows = RowCount(tasks, form.number, item);
                for (int row = 1; row <= rows; ++row)
                    for (const TColumnForm& column : item.columns)
                        cells.push_back(
                            {CellId(form.number, item.id, row, column.id), column.kind});
            }
    return cells;
}

// Searches the forms for the id. Whatever does not match them, such as a badly shaped id, an
// unknown column or a row past the table's end, is Free: "1.words.17.code" is Free because that
// table has 16 rows.
TCellKind KindOf(const TReportTasks& tasks, const std::string& id) {
    const auto name = ParseId(id);
    if (!name) return TCellKind::Free;
    for (const TExperimentForm& form : ReportForms()) {
        if (form.number != name->experiment) continue;
        for (const TSectionForm& section : form.sections)
            for (const TItemForm& item : section.items) {
                if (item.id != name->item) continue;
                if (item.columns.empty()) return name->row == 0 ? item.kind : TCellKind::Free;
                if (name->row == 0 || name->row > RowCount(tasks, form.number, item)) break;
                for (const TColumnForm& column : item.columns)
                    if (column.id == name->column) return column.kind;
            }
    }
    return TCellKind::Free;
}

TReport NewReport(int variant) {
    TReport report;
    report.tasks = TasksOfVariant(variant);
    // Without observations this gives just the given cells: the variant's words and pairs and the
    // code names.
    report.cells = FilledCells(report.tasks, {});
    return report;
}

// Depends on nothing but its arguments, so the same observations always land in the same rows.
// UnobservedCells relies on this when it fills the cells again to compare them.
std::map<std::string, std::string> FilledCells(const TReportTasks& t,
                                               const std::vector<TObservation>& observations) {
    std::map<std::string, std::string> cells;
    const int w1 = EnteredWidth(t.code1), w2 = EnteredWidth(t.code2), w3 = EnteredWidth(t.code3);
    for (std::size_t i = 0; i < t.words1.size(); ++i)
        Put(cells, CellId(1, "hand", int(i) + 1, "entered"), Word(t.words1[i], w1));
    for (std::size_t i = 0; i < t.pairs2.size(); ++i) {
        Put(cells, CellId(2, "tasks", int(i) + 1, "I"), Word(t.pairs2[i].first, w2));
        Put(cells, CellId(2, "tasks", int(i) + 1, "J"), Word(t.pairs2[i].second, w2));
    }
    for (int code = ctParity; code <= ctHammingSystematic; ++code)
        Put(cells, CellId(3, "summary", code, "code"), Text(code) + ". " + CodeTypeName(code));

    // Each table takes a row per different thing seen, in the order first seen, while it has
    // rows left.
    std::set<std::string> words1, pairs2, errors3;
    // Observations of experiment 3 with another entered word are left out, so all error rows
    // belong to the one transmitted word.
    const std::string sent3 = Word(t.word3, w3);
    for (const TObservation& o : observations) {
        const auto value = [&o](std::string_view label) { return DisplayValue(o.display, label); };
        if (o.mode == mdCorrectiveCode && o.codeType == t.code1) {
            const std::string code = value("Корр. код");
            // The order of the tests matters. The insert runs only when a code word was displayed
            // and a row is left, so the size of the set is the number of rows used, and an
            // observation without a code word does not use up its entered word.
            if (code.empty() || words1.size() >= 16 || !words1.insert(o.entered).second) continue;
            const int row = int(words1.size());
            Put(cells, CellId(1, "words", row, "entered"), o.entered);
            Put(cells, CellId(1, "words", row, "code"), code);
        } else if (o.mode == mdHammingDistance && o.codeType == t.code2) {
            const std::string distance = Bracketed(value("Хэм. расст."));
            if (distance.empty() || pairs2.size() >= 18 ||
                !pairs2.insert(o.entered + "|" + o.second).second)
                continue;
            const int row = int(pairs2.size());
            Put(cells, CellId(2, "pairs", row, "I"), o.entered);
            Put(cells, CellId(2, "pairs", row, "J"), o.second);
            Put(cells, CellId(2, "pairs", row, "codeI"), value("Корр. код I"));
            Put(cells, CellId(2, "pairs", row, "codeJ"), value("Корр. код J"));
            Put(cells, CellId(2, "pairs", row, "sum"), value("Сум. код IJ"));
            Put(cells, CellId(2, "pairs", row, "distance"), distance);
        } else if (o.mode == mdErrorSyndrome && o.codeType == t.code3 && o.entered == sent3) {
            const std::string code = value("Корр. код");
            if (code.empty()) continue;
            // Written before the error vector is looked at, so a run without an error still
            // records the transmitted word.
            Put(cells, FieldId(3, "sent"), code);
            const std::string error = value("Вектор ош.");
            // A zero vector and a text that cannot be read as bits both give 0 here and take no
            // row.
            if (Bits(error).value_or(0) == 0 || errors3.size() >= 12 ||
                !errors3.insert(error).second)
                continue;
            const int row = int(errors3.size());
            Put(cells, CellId(3, "errors", row, "error"), error);
            Put(cells, CellId(3, "errors", row, "distorted"), value("Искаж. код"));
            Put(cells, CellId(3, "errors", row, "syndrome"), value("Синдр. ош."));
            Put(cells, CellId(3, "errors", row, "detected"), value("Обнар. ош."));
            // For other codes the position and verdict cells stay absent. The verdict is the last
            // entry of the display, not a labelled value.
            if (IsHammingCode(o.codeType)) {
                Put(cells, CellId(3, "errors", row, "position"), Bracketed(value("Иск. симв.")));
                Put(cells, CellId(3, "errors", row, "verdict"), o.display.back());
            }
        }
    }
    return cells;
}

void FillFromJournal(TReport& report, const std::vector<TObservation>& observations) {
    // Clearing comes first because the new observations may fill fewer rows, and old observed
    // values would otherwise remain. Typed and free cells are kept, so the student's own work
    // survives a refill.
    std::erase_if(report.cells, [&report](const auto& cell) {
        const TCellKind kind = KindOf(report.tasks, cell.first);
        return kind == TCellKind::Given || kind == TCellKind::Observed;
    });
    for (auto& [id, value] : FilledCells(report.tasks, observations)) report.cells[id] = value;
}

bool TypeCell(TReport& report, const std::string& id, const std::string& value) {
    const TCellKind kind = KindOf(report.tasks, id);
    if (kind == TCellKind::Given || kind == TCellKind::Observed) return false;
    // Entering the same text again keeps the mark. A real change drops it, because the mark judged
    // the old value.
    if (Get(report.cells, id) == value) return true;
    report.marks.erase(id);
    if (value.empty())
        report.cells.erase(id);
    else
        report.cells[id] = value;
    return true;
}

// False covers a wrong value, an empty one and a cell that is not typed, so a caller that must
// tell them apart has to test first, as CheckReport does.
bool IsRightValue(const TReport& report, const std::string& id, const std::string& value) {
    const TReportTasks& t = report.tasks;
    const auto name = ParseId(id);
    if (!name || KindOf(t, id) != TCellKind::Typed || value.empty()) return false;
    const int code = CodeOf(t, name->experiment);
    const int n = CodeLength(code);
    // KindOf has returned Typed by now, so a table row lies within RowCount and this index is in
    // range below. For a field, row 0 wraps round to a huge number, but the field branch returns
    // before using it.
    const std::size_t index = std::size_t(name->row - 1);
    // Reads a neighbouring cell of the same row as bits. If it is absent, the typed value has
    // nothing to be measured against and counts as wrong.
    const auto observed = [&](std::string_view column) {
        return Bits(Get(report.cells, CellId(name->experiment, name->item, name->row, column)));
    };

    if (name->row == 0) {
        // Integer division rounds down: d = 3 and d = 4 both give 1, and d = 2 gives 0. Here the
        // distance alone decides, whatever the code type.
        if (name->experiment == 2 && name->item == "corrects")
            return SameText(value, Text((ParamsOf(code).d - 1) / 2));
        return RightParam(code, name->item, value);
    }
    if (name->item == "G") return SameText(value, GeneratorRows(code)[index]);
    if (name->item == "H") return SameText(value, CheckRows(code)[index]);
    if (name->item == "words") {
        const auto word = observed("code");
        return word && SameText(value, Text(CountOnes(*word)));
    }
    if (name->item == "hand") {
        const uint8_t word = CodeWordOf(code, t.words1[index]);
        if (name->column == "code") return SameText(value, Word(word, n));
        std::string check;
        const std::vector<std::string> symbols = SymbolNames(code);
        // Picks the check symbols out of the code word in the order they stand there, wherever
        // they are: with symbols b1, b2, a1 the word 101 gives "10". If there are none, a dash is
        // expected.
        for (int p = 1; p <= n; ++p)
            if (symbols[std::size_t(p - 1)].front() == 'b')
                check += (word & Unit(n, p)) != 0 ? '1' : '0';
        return SameText(value, check.empty() ? "—" : check);
    }
    if (name->item == "tasks") {
        const uint8_t a = CodeWordOf(code, t.pairs2[index].first);
        const uint8_t b = CodeWordOf(code, t.pairs2[index].second);
        if (name->column == "codeI") return SameText(value, Word(a, n));
        if (name->column == "codeJ") return SameText(value, Word(b, n));
        if (name->column == "sum") return SameText(value, Word(uint8_t(a ^ b), n));
        return SameText(value, Text(CountOnes(uint8_t(a ^ b))));
    }
    if (name->item == "errors") {
        if (name->column == "weight") {
            const auto error = observed("error");
            return error && SameText(value, Text(CountOnes(*error)));
        }
        // The typed column left is the hand correction. It is judged by the distorted word alone,
        // not by the syndrome or verdict on display.
        const auto distorted = observed("distorted");
        return distorted && SameText(value, NearestCodeWord(code, *distorted));
    }
    if (name->item == "summary") {
        const int row = name->row;
        if (name->column == "corrects") {
            const int d = ParamsOf(row).d;
            // For codes other than Hamming codes, both 0 and a dash are accepted, whatever their
            // distance.
            return IsHammingCode(row) ? SameText(value, Text((d - 1) / 2))
                                      : SameText(value, "0") || SameText(value, "—");
        }
        return RightParam(row, name->column, value);
    }
    return false;
}

void CheckReport(TReport& report, TJournal& journal) {
    // Dropping all marks first leaves none on a cell emptied since the last check; an empty typed
    // cell stays unmarked, not wrong.
    report.marks.clear();
    for (const TReportCell& cell : ReportCells(report.tasks)) {
        if (cell.kind != TCellKind::Typed) continue;
        const std::string value = Get(report.cells, cell.id);
        if (!value.empty())
            report.marks[cell.id] =
                IsRightValue(report, cell.id, value) ? TMark::Right : TMark::Wrong;
    }
    journal.RecordCheck();
}

std::vector<std::string> UnobservedCells(const TReport& report,
                                         const std::vector<TJournalEntry>& journal) {
    return UnobservedCells(report, Replay(journal).observations);
}

// Lists observed cells whose text the observations do not bear out. Cells are compared by id, so a
// true value in the wrong row is listed too. Something observed that the report lacks is not
// listed.
std::vector<std::string> UnobservedCells(const TReport& report,
                                         const std::vector<TObservation>& replayed) {
    const std::map<std::string, std::string> seen = FilledCells(report.tasks, replayed);
    std::vector<std::string> unobserved;
    for (const auto& [id, value] : report.cells)
        if (KindOf(report.tasks, id) == TCellKind::Observed && Get(seen, id) != value)
            unobserved.push_back(id);
    return unobserved;
}

// Done means filled in, not right: wrong answers complete a task as well. Free text, such as the
// conclusions, belongs to no task.
std::vector<TTask> ReportTasks(const TReport& report) {
    const TReportTasks& t = report.tasks;
    const auto has = [&report](const std::string& id) { return !Get(report.cells, id).empty(); };
    const auto all = [&](int experiment, std::string_view item, int rows,
                         std::initializer_list<std::string_view> columns) {
        for (int row = 1; row <= rows; ++row)
            for (std::string_view column : columns)
                if (!has(CellId(experiment, item, row, column))) return false;
        return true;
    };
    const auto inColumn = [&report](int experiment, std::string_view item, int rows,
                                    std::string_view column, const std::string& value) {
        for (int row = 1; row <= rows; ++row)
            if (Get(report.cells, CellId(experiment, item, row, column)) == value) return true;
        return false;
    };
    std::vector<TTask> tasks;

    const int w1 = EnteredWidth(t.code1);
    bool allWords = true;
    for (uint8_t entered : EnteredWords(t.code1))
        allWords = allWords && inColumn(1, "words", 16, "entered", Word(entered, w1));
    tasks.push_back({1, "Рабочий лист: все кодовые слова кода " + Text(t.code1), allWords});
    for (std::size_t i = 0; i < t.words1.size(); ++i) {
        const int row = int(i) + 1;
        tasks.push_back(
            {1, "Расчёт вручную для первичного кода " + Word(t.words1[i], w1),
             has(CellId(1, "hand", row, "check")) && has(CellId(1, "hand", row, "code"))});
    }
    bool params = true;
    for (const char* p : {"k", "r", "n", "N", "N0", "q", "u", "d"})
        params = params && has(FieldId(1, p));
    tasks.push_back({1, "Параметры кода", params});
    // A code without a G gets no such task; with 0 rows, all() would report it as done.
    if (const int rows = int(GeneratorRows(t.code1).size()); rows > 0)
        tasks.push_back({1, "Порождающая матрица G", all(1, "G", rows, {"row"})});

    const int w2 = EnteredWidth(t.code2);
    for (std::size_t i = 0; i < t.pairs2.size(); ++i) {
        const std::string a = Word(t.pairs2[i].first, w2), b = Word(t.pairs2[i].second, w2);
        bool seen = false;
        // Either order of the two words counts, because the sum and the distance are the same both
        // ways.
        for (int row = 1; row <= 18; ++row) {
            const std::string I = Get(report.cells, CellId(2, "pairs", row, "I"));
            const std::string J = Get(report.cells, CellId(2, "pairs", row, "J"));
            seen = seen || (I == a && J == b) || (I == b && J == a);
        }
        tasks.push_back({2, "Пара " + a + " и " + b + " на стенде", seen});
        tasks.push_back({2, "Расчёт вручную для пары " + a + " и " + b,
                         all(2, "tasks", int(i) + 1, {"codeI", "codeJ", "sum", "distance"})});
    }
    tasks.push_back(
        {2, "Кодовое расстояние и кратности ошибок",
         has(FieldId(2, "d")) && has(FieldId(2, "detects")) && has(FieldId(2, "corrects"))});

    const int n3 = CodeLength(t.code3);
    tasks.push_back(
        {3, "Передать слово " + Word(t.word3, EnteredWidth(t.code3)), has(FieldId(3, "sent"))});
    // One vector per symbol: for n = 7 these are 1000000 to 0000001, seven of the table's twelve
    // rows.
    bool singles = true;
    for (int p = 1; p <= n3; ++p)
        singles = singles && inColumn(3, "errors", 12, "error", Word(Unit(n3, p), n3));
    tasks.push_back({3, "Все одиночные ошибки", singles});
    for (uint8_t e : t.errors3)
        tasks.push_back(
            {3, "Вектор ошибки " + Word(e, n3), inColumn(3, "errors", 12, "error", Word(e, n3))});
    if (const int rows = int(CheckRows(t.code3).size()); rows > 0)
        tasks.push_back({3, "Проверочная матрица H", all(3, "H", rows, {"row"})});
    tasks.push_back(
        {3, "Сводная таблица",
         all(3, "summary", ctHammingSystematic, {"k", "r", "n", "d", "detects", "corrects"})});
    return tasks;
}

std::vector<std::string> MissingForTasks(const TReport& report) {
    std::vector<std::string> missing;
    for (const TTask& task : ReportTasks(report))
        if (!task.done) missing.push_back("Опыт " + Text(task.experiment) + ": " + task.text);
    return missing;
}
