/*
 * Lays out the report's forms for the three experiments and works out, from a variant's tasks,
 * what kind each cell is, what the bench puts in it and whether a typed value is right. Cells sit
 * in one flat map under ids such as "1.words.3.code": FieldId and CellId build an id, ParseId
 * takes it apart and KindOf looks it up in the forms. FilledCells derives the given and observed
 * cells from tasks and observations, FillFromJournal writes them into the report, and TypeCell
 * takes what the student enters. MarkTypedCells judges the typed cells through IsRightValue, and
 * CheckSummary counts the marks, so it has to come after. UnobservedCells sets the report against
 * what FilledCells gives for a journal, and ReportTasks lists what is filled and what is not.
 */
#include "unReport.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "unCodeFacts.h"
#include "unKernel.h"
#include "unVariants.h"

namespace {

// Short names that keep the form tables below readable. A bare G there is a cell kind, while the
// quoted "G" is the id of the generator matrix table.
constexpr TCellKind G = TCellKind::Given;
constexpr TCellKind O = TCellKind::Observed;
constexpr TCellKind T = TCellKind::Typed;
constexpr TCellKind F = TCellKind::Free;

// An item with no columns is a field: WalkForms and KindOf tell fields from tables by the empty
// column list alone.
TItemForm Field(std::string_view id, std::string_view caption, TCellKind kind) {
    return {id, caption, kind, {}, TRows::Fixed, 0, false};
}
// As Field, but with the last flag set and the kind fixed at Free, so what is written here is
// never marked.
TItemForm Words(std::string_view id, std::string_view caption) {
    return {id, caption, TCellKind::Free, {}, TRows::Fixed, 0, true};
}
// The item's own kind is a filler for a table, since KindOf and ReportCells take the kind of each
// column instead. `rows` counts only with TRows::Fixed; for the other sources RowCount works the
// number out from the tasks.
TItemForm Table(std::string_view id, std::string_view caption, std::vector<TColumnForm> columns,
                TRows rowsFrom, int rows = 0) {
    return {id, caption, F, std::move(columns), rowsFrom, rows, false};
}

// The same item serves all three experiments; the ids stay distinct because each begins with the
// experiment's number, as in "1.answers.2.answer" and "3.answers.2.answer".
TItemForm Answers() {
    return Table("answers", "Ответы на контрольные вопросы", {{"answer", "Ответ", F}}, TRows::Fixed,
                 5);
}

// The ids are repeated as plain strings in FilledCells, IsRightValue and ReportTasks, so renaming
// one here means renaming it there, and cells already stored under the old id would no longer be
// found. An id must hold no dot, because ParseId splits on dots, and item ids must differ within
// an experiment.
std::vector<TExperimentForm> MakeForms() {
    return {
        {1,
         "Изучить правило построения кода и вычислить его параметры.",
         {{"Правило построения кода",
           {Field("info", "Информационные символы", F),
            Words("rule", "Проверочные символы через информационные"),
            Table("G",
                  "Порождающая матрица G: строка на информационный символ (у нелинейных кодов 4 "
                  "и 5 матрицы G нет: в строках прочерк, правило построения записано выше)",
                  {{"row", "Строка G", T}}, TRows::Generator)}},
          {"Кодовые слова",
           {Table("words", "Рабочий лист: кодовые слова, показанные стендом",
                  {{"message", "Сообщение", F},
                   {"entered", "Первичный код", O},
                   {"code", "Кодовое слово (стенд)", O},
                   {"weight", "Вес слова", T}},
                  TRows::Fixed, 16),
            Table("hand", "Расчёт вручную для слов варианта",
                  {{"entered", "Первичный код", G},
                   // Working in the student's own form: only the word it gives is marked.
                   {"check", "Проверочные символы: расчёт", F},
                   {"code", "Кодовое слово", T},
                   {"matches", "Совпадает со стендом?", F}},
                  TRows::VariantWords)}},
          {"Параметры кода",
           {Field("k", "k", T), Field("r", "r", T), Field("n", "n", T), Field("N", "N", T),
            Field("N0", "N₀", T), Field("q", "q", T), Field("u", "u", T), Field("d", "d", T)}},
          {"Вывод",
           {Words("conclusion",
                  "Как меняется кодовое слово, когда меняется один символ первичного кода")}},
          {"Ответы на контрольные вопросы", {Answers()}}}},
        {2,
         "Измерить хэммингово расстояние между кодовыми словами, найти кодовое расстояние кода и "
         "определить по нему, ошибки какой кратности код может обнаруживать и какой — исправлять.",
         {{"Пары слов",
           {Table("pairs",
                  "Пары I, J: кодовые слова, сумма и расстояние (первые — пары варианта, затем "
                  "пары, по которым найдено d)",
                  {{"I", "I", O},
                   {"J", "J", O},
                   {"codeI", "Кодовое слово I", O},
                   {"codeJ", "Кодовое слово J", O},
                   {"sum", "Сумма по модулю 2", O},
                   {"distance", "Расстояние", O}},
                  TRows::Pairs)}},
          {"Результат",
           {Field("d", "Кодовое расстояние d", T), Field("dPair", "Достигается на паре", F),
            Words("proof", "Как доказано, что меньшего расстояния нет"),
            Field("detects", "Код может обнаруживать все ошибки кратности до", T),
            Field("corrects", "или исправлять все ошибки кратности до", T)}},
          {"Вывод", {Words("conclusion", "Вывод")}},
          {"Ответы на контрольные вопросы", {Answers()}}}},
        {3,
         "Изучить, как код обнаруживает (а коды Хэмминга — исправляют) ошибки, по синдрому "
         "искажённого слова.",
         {{"Правило вычисления синдрома",
           {Words("rule", "Правило вычисления синдрома"),
            Table("H",
                  "Проверочная матрица H: строка на символ синдрома (у нелинейных кодов 4 и 5 "
                  "матрицы H нет: в строках прочерк, синдром вычисляют по правилу выше)",
                  {{"row", "Строка H", T}}, TRows::Check)}},
          {"Одиночные ошибки",
           {Table("sent", "Переданные кодовые слова",
                  {{"entered", "Первичный код", G}, {"code", "Переданное кодовое слово", O}},
                  TRows::VariantSent),
            Table("singles", "Одиночные ошибки на переданном слове 1",
                  {{"position", "Позиция", G},
                   {"error", "Вектор ошибки", G},
                   {"distorted", "Искажённое слово", O},
                   {"syndrome", "Синдром", O},
                   {"corrected", "Исправленное вручную слово (коды 3, 6, 7)", T},
                   {"verdict", "Вывод стенда (коды Хэмминга)", O}},
                  TRows::Symbols)}},
          {"Ошибки варианта",
           {Table("errors", "Векторы ошибки варианта на каждом переданном слове",
                  {{"sent", "Переданное слово (1 или 2)", G},
                   {"error", "Вектор ошибки", G},
                   {"weight", "Кратность", T},
                   {"distorted", "Искажённое слово", O},
                   // Worked out before the bench shows it, so the rule is practised, not read.
                   {"syndromeHand", "Синдром вручную: H·eᵀ (коды 4, 5 — по правилу)", T},
                   {"syndrome", "Синдром", O},
                   {"detected", "Обнаружена?", O},
                   {"position", "Указанная позиция (коды Хэмминга)", O},
                   {"verdict", "Вывод стенда", O}},
                  TRows::VariantErrors),
            Field("undetected", "Вектор необнаруживаемой ошибки наименьшей кратности", T),
            Field("undetectedWeight", "Кратность этой ошибки", T),
            Words("why", "Почему проверка её не замечает")}},
          {"Вероятность необнаруженной ошибки",
           {Field("pUndetected", "Pн.о. кода при p = 10⁻²", F),
            // The bench corrects with a Hamming code: a wrong word comes out of either failure.
            Field("pDecoding", "Pо.д. = Pн.о. + Pн.и. при p = 10⁻² (коды Хэмминга)", F),
            Field("pUncoded",
                  "Вероятность, что без кодирования первичный код придёт искажённым (код 5: k = 4)",
                  F),
            Field("ratio",
                  "Во сколько раз код уменьшает вероятность принять неверное слово (коды "
                  "Хэмминга — по Pо.д.)",
                  F)}},
          {"Сводная таблица",
           {Table("summary", "Сводная таблица кодов",
                  {{"code", "Код", G},
                   {"k", "k", T},
                   {"r", "r", T},
                   {"n", "n", T},
                   {"d", "d", T},
                   // A Hamming code does one or the other, never both at once.
                   {"detects", "Может обнаруживать все ошибки кратности до", T},
                   // What the bench does, not what the code could: code 3 is not corrected.
                   {"corrects",
                    "или исправлять все ошибки кратности до — на стенде (0, если стенд код не "
                    "исправляет: коды 1–5)",
                    T},
                   {"undetected", "Необнаруживаемых векторов ошибки на слово", F},
                   {"pUndetected", "Pн.о. при p = 10⁻²", F},
                   {"pDecoding", "Pо.д. при p = 10⁻² (коды Хэмминга)", F}},
                  TRows::Codes)}},
          {"Вывод", {Words("conclusion", "Вывод")}},
          {"Ответы на контрольные вопросы", {Answers()}}}},
    };
}

// The error vector with a single one at `symbol`, counted from 1 at the left: width 7 and symbol 3
// give 1 << 4, written 0010000. The symbol must lie in 1..width.
uint8_t Unit(int width, int symbol) { return uint8_t(1u << (width - symbol)); }

// The word a student corrects by hand: the one code word nearest the received word, "—" when
// two are as near.
std::string NearestCodeWord(int code, uint8_t received) {
    // 99 is beyond any distance between two bytes, so the first code word always becomes the
    // nearest. A closer word resets `ties`: distances 2, 1, 1 leave best = 1 and ties = 1, which
    // gives the dash.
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
    // Takes the first bracket of each sort. Without a proper pair the result is empty, which Put
    // then declines to store and the distance branch of FilledCells skips.
    const std::size_t open = value.find('['), close = value.find(']');
    return open != std::string::npos && close != std::string::npos && close > open
               ? value.substr(open + 1, close - open - 1)
               : std::string();
}

// Reads the leftmost symbol as the highest bit, "101" giving 5. More than eight symbols would not
// fit the byte and are refused. Leading zeros leave no trace ("0101" is 5 too), so a caller to
// whom the width matters has to compare the length itself.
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
    // Works byte by byte. Each long dash takes three bytes in UTF-8, so the match skips two more
    // and the loop's own step the third. "1, 5" becomes "1.5" and " — " becomes "-".
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == ' ' || c == '\t') continue;
        if (c == ',') {
            out += '.';
        } else if (value.compare(i, 3, "—") == 0 || value.compare(i, 3, "–") == 0) {
            out += '-';
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// "3/4", "0.75", "0,75" (already with a point) as a number. Read digit by digit, so the
// process's locale, which Qt sets from the user's, has no say, and any length is answered.
std::optional<double> Number(std::string_view normal) {
    if (normal.empty()) return std::nullopt;
    // The slash is looked for before the sign, so "-3/4" is -3 divided by 4. Each side is read by
    // the same function, and a zero or unreadable denominator gives no number rather than an
    // infinity.
    const std::size_t slash = normal.find('/');
    if (slash != std::string_view::npos) {
        const auto top = Number(normal.substr(0, slash)), bottom = Number(normal.substr(slash + 1));
        if (!top || !bottom || *bottom == 0) return std::nullopt;
        return *top / *bottom;
    }
    if (normal.front() == '-') {
        const auto value = Number(normal.substr(1));
        return value ? std::optional<double>(-*value) : std::nullopt;
    }
    // `scale` shrinks tenfold with each digit after the point: "0.75" adds 7 * 0.1 and then 5 *
    // 0.01. A second point falls through to the last branch and is refused.
    double value = 0, scale = 1;
    bool point = false, digit = false;
    for (char c : normal) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digit = true;
            if (point)
                value += (c - '0') * (scale /= 10);
            else
                value = value * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    // A lone "." passes the loop without a digit and is no number, while ".5" and "5." are.
    if (!digit) return std::nullopt;
    return value;
}

// The margin accepts an answer rounded to two decimals: for 4/7 = 0.5714 both "0.57" and "4/7" are
// right, "0.56" is 0.011 off and wrong.
bool SameNumber(const std::string& value, double right) {
    const auto x = Number(Normal(value));
    return x && std::fabs(*x - right) < 0.005;
}

// A whole number in any usual form: "4", "4,0", "4.00", "8/2".
bool SameWhole(const std::string& value, int right) {
    // The tiny margin only absorbs the rounding of fractions and decimals; "4.01" is not 4.
    const auto x = Number(Normal(value));
    return x && std::fabs(*x - right) < 1e-9;
}

// Both sides are normalised, so "101 1010" matches "1011010" and any dash matches the "—" expected
// where there is no value. An empty cell is never right, whatever the expected text.
bool SameText(const std::string& value, const std::string& right) {
    return !value.empty() && Normal(value) == Normal(right);
}

// The answer to a parameter named as in the forms.
bool RightParam(int code, std::string_view name, const std::string& value) {
    // `code` need not be the report's own: the summary table passes the code of its row.
    // "corrects" is not answered here, because the field of experiment 2 and the summary column
    // expect different things and IsRightValue settles each.
    const TCodeParams& p = CodeParams(code);
    // k = 0 stands for a code that has no k and r of its own; the right answer is then a dash, and
    // a typed 0 is wrong.
    if (name == "k" || name == "r")
        return p.k != 0 ? SameWhole(value, name == "k" ? p.k : p.r) : SameText(value, "—");
    if (name == "n") return SameWhole(value, p.n);
    if (name == "N") return SameWhole(value, p.N);
    if (name == "N0") return SameWhole(value, p.N0);
    if (name == "d") return SameWhole(value, p.d);
    if (name == "q") return SameNumber(value, p.q);
    if (name == "u") return SameNumber(value, p.u);
    // A code of distance d detects every error of up to d - 1 symbols: d = 3 gives 2.
    if (name == "detects") return SameWhole(value, p.d - 1);
    return false;
}

// Pieces of a cell id "1.words.3.code".
struct TCellName {
    int experiment = 0;
    std::string item;
    int row = 0;  // 0 for a field
    std::string column;
};

// The inverse of FieldId and CellId. Two parts make a field with row 0, as "1.k"; four make a
// table cell, as "1.words.3.code"; any other number of parts is no cell. Only the shape is checked
// here, and whether such an item, row or column exists is for KindOf to say.
std::optional<TCellName> ParseId(const std::string& id) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t dot = id.find('.', from);
        // At the last part `dot` is npos, and the huge count that results makes substr take all
        // that is left.
        parts.push_back(id.substr(from, dot - from));
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    if (parts.size() != 2 && parts.size() != 4) return std::nullopt;
    if (parts[0].size() != 1 || parts[0][0] < '1' || parts[0][0] > '3') return std::nullopt;
    TCellName name{parts[0][0] - '0', parts[1], 0, {}};
    if (parts.size() == 4) {
        // The range is tested while the row is still a double, so a very long run of digits is
        // refused before the conversion to int. Row 0 is refused too, since 0 means a field.
        const auto row = Number(parts[2]);
        if (!row || *row < 1 || *row > 99 || parts[2].find('.') != std::string::npos)
            return std::nullopt;
        name.row = int(*row);
        name.column = parts[3];
    }
    return name;
}

// A missing cell and an empty one read the same, which lets callers test for "filled" with empty()
// alone.
std::string Get(const std::map<std::string, std::string>& cells, const std::string& id) {
    const auto it = cells.find(id);
    return it == cells.end() ? std::string() : it->second;
}

// Never stores an empty value, so a display line that is absent leaves the cell as it was. A
// non-empty value replaces the earlier one, so for a repeated observation the later reading
// stands.
void Put(std::map<std::string, std::string>& cells, const std::string& id, std::string value) {
    if (!value.empty()) cells[id] = std::move(value);
}

std::string Word(uint8_t word, int width) { return BitsToText(word, unsigned(width)); }

}  // namespace

// Built on the first call and kept until the program ends, so references to the forms, such as
// those WalkForms hands to its callbacks, stay valid.
const std::vector<TExperimentForm>& ReportForms() {
    static const std::vector<TExperimentForm> forms = MakeForms();
    return forms;
}

// Variants are numbered from 1 and the list from 0. The index is not checked here, so `variant`
// must lie in 1..kVariantCount.
TReportTasks TasksOfVariant(int variant) {
    const TVariant v = Variants(kVariantCount)[std::size_t(variant - 1)];
    return {variant, v.code, v.words1, v.pairs2, v.sent3, v.errors3};
}

std::string FieldId(int experiment, std::string_view field) {
    return Text(experiment) + "." + std::string(field);
}

// Rows count from 1; row 0 is how ParseId marks a field.
std::string CellId(int experiment, std::string_view table, int row, std::string_view column) {
    return Text(experiment) + "." + std::string(table) + "." + Text(row) + "." +
           std::string(column);
}

// The number of rows depends on the variant and its code, so the same cell id can exist for one
// variant and not for another. A code without a matrix gives 0 rows here, and WalkForms then
// passes the table over.
int RowCount(const TReportTasks& tasks, const TItemForm& table) {
    const int code = tasks.code;
    switch (table.rowsFrom) {
        case TRows::Fixed:
            return table.rows;
        case TRows::VariantWords:
            return int(tasks.words1.size());
        case TRows::VariantSent:
            return int(tasks.sent3.size());
        case TRows::VariantErrors:
            // One row for each error on each sent word: 2 words and 3 errors make 6 rows.
            return int(tasks.sent3.size() * tasks.errors3.size());
        case TRows::Symbols:
            return CodeLength(code);
        case TRows::Generator:
            return int(GeneratorRows(code).size());
        case TRows::Check:
            return int(CheckRows(code).size());
        case TRows::Codes:
            // In the summary table a code's number is its row, so the last code's number is also
            // the row count.
            return ctHammingSystematic;
        case TRows::Pairs:
            return int(NeededPairs(tasks).size());
    }
    return 0;
}

// The variant's own pairs come first and in their own order, which ReportTasks relies on when it
// takes row i + 1 for pair i. The order also fixes the rows of the "pairs" table, so changing it
// moves observed cells to other ids.
std::vector<std::pair<uint8_t, uint8_t>> NeededPairs(const TReportTasks& tasks) {
    std::vector<std::pair<uint8_t, uint8_t>> pairs;
    // A pair counts as the same whichever word comes first, so one the variant already asks for
    // gets no second row.
    const auto add = [&pairs](uint8_t a, uint8_t b) {
        for (const auto& [x, y] : pairs)
            if ((x == a && y == b) || (x == b && y == a)) return;
        pairs.emplace_back(a, b);
    };
    for (const auto& [a, b] : tasks.pairs2) add(a, b);
    // A linear code's distances are the weights of its words; a non-linear one has no shortcut.
    const bool linear = !GeneratorRows(tasks.code).empty();
    const std::vector<uint8_t> words = EnteredWords(tasks.code);
    // With a linear code only the pairs that contain the zero word are added: for 8 words that is
    // 7 pairs instead of all 28. Without a generator matrix every pair has to be measured to prove
    // d.
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = i + 1; j < words.size(); ++j)
            if (!linear || words[i] == 0 || words[j] == 0) add(words[i], words[j]);
    return pairs;
}

// Goes through the forms in their printed order, which is also the order of the cells in
// ReportCells. Each callback may be left unset. `rowsOf` is asked about tables only, and a table
// with no rows is skipped without a call.
void WalkForms(const std::function<int(const TItemForm&)>& rowsOf, const TFormWalk& walk) {
    for (const TExperimentForm& form : ReportForms()) {
        if (walk.experiment) walk.experiment(form);
        for (const TSectionForm& section : form.sections) {
            if (walk.section) walk.section(form, section);
            for (const TItemForm& item : section.items) {
                if (item.columns.empty()) {
                    if (walk.field) walk.field(form, item);
                } else if (const int rows = rowsOf(item); rows > 0 && walk.table) {
                    walk.table(form, item, rows);
                }
            }
            if (walk.sectionDone) walk.sectionDone(form, section);
        }
        if (walk.experimentDone) walk.experimentDone(form);
    }
}

void WalkForms(const TReportTasks& tasks, const TFormWalk& walk) {
    WalkForms([&tasks](const TItemForm& table) { return RowCount(tasks, table); }, walk);
}

// Lists every cell the tasks have, filled or not, row by row and column by column within a table.
// MarkTypedCells and CheckSummary go by this list, which is how empty cells come to be counted.
std::vector<TReportCell> ReportCells(const TReportTasks& tasks) {
    std::vector<TReportCell> cells;
    TFormWalk walk;
    walk.field = [&cells](const TExperimentForm& form, const TItemForm& item) {
        cells.push_back({FieldId(form.number, item.id), item.kind});
    };
    walk.table = [&cells](const TExperimentForm& form, const TItemForm& item, int rows) {
        for (int row = 1; row <= rows; ++row)
            for (const TColumnForm& column : item.columns)
                cells.push_back({CellId(form.number, item.id, row, column.id), column.kind});
    };
    WalkForms(tasks, walk);
    return cells;
}

// Free is also the answer for an id that fits no cell of these tasks, so such an id is never
// marked, never taken for an observed cell and never removed by FillFromJournal.
TCellKind KindOf(const TReportTasks& tasks, const std::string& id) {
    const auto name = ParseId(id);
    if (!name) return TCellKind::Free;
    for (const TExperimentForm& form : ReportForms()) {
        if (form.number != name->experiment) continue;
        for (const TSectionForm& section : form.sections)
            for (const TItemForm& item : section.items) {
                if (item.id != name->item) continue;
                if (item.columns.empty()) return name->row == 0 ? item.kind : TCellKind::Free;
                // The row is held against the present tasks: with a code of 7 symbols
                // "3.singles.8.syndrome" is no cell. IsRightValue depends on this check when it
                // uses the row as an index.
                if (name->row == 0 || name->row > RowCount(tasks, item)) break;
                for (const TColumnForm& column : item.columns)
                    if (column.id == name->column) return column.kind;
            }
    }
    return TCellKind::Free;
}

TReport NewReport(int variant) {
    TReport report;
    report.tasks = TasksOfVariant(variant);
    // With no observations FilledCells gives only the cells the variant itself sets, so the
    // observed ones start empty.
    report.cells = FilledCells(report.tasks, {});
    return report;
}

// Depends on nothing but its arguments, so the same tasks and observations always give the same
// cells. UnobservedCells rests on that when it compares a report with a replay. The result holds
// only given and observed cells, never one the student types, and the order of the observations
// matters.
std::map<std::string, std::string> FilledCells(const TReportTasks& t,
                                               const std::vector<TObservation>& observations) {
    std::map<std::string, std::string> cells;
    // Primary words are written `w` symbols wide, code words and error vectors `n`. Observations
    // carry words as text, so a wrong width would make equal words differ.
    const int w = EnteredWidth(t.code), n = CodeLength(t.code);
    for (std::size_t i = 0; i < t.words1.size(); ++i)
        Put(cells, CellId(1, "hand", int(i) + 1, "entered"), Word(t.words1[i], w));
    for (std::size_t i = 0; i < t.sent3.size(); ++i)
        Put(cells, CellId(3, "sent", int(i) + 1, "entered"), Word(t.sent3[i], w));
    for (int p = 1; p <= n; ++p) {
        Put(cells, CellId(3, "singles", p, "position"), Text(p));
        Put(cells, CellId(3, "singles", p, "error"), Word(Unit(n, p), n));
    }
    for (std::size_t s = 0; s < t.sent3.size(); ++s)
        for (std::size_t e = 0; e < t.errors3.size(); ++e) {
            // The rows run through all errors of word 1, then all of word 2: with 3 errors, s = 1
            // and e = 0 give row 4. IsRightValue undoes this with a division and a remainder, and
            // ReportTasks repeats it, so the three must change together.
            const int row = int(s * t.errors3.size() + e) + 1;
            Put(cells, CellId(3, "errors", row, "sent"), Text(int(s) + 1));
            Put(cells, CellId(3, "errors", row, "error"), Word(t.errors3[e], n));
        }
    for (int code = ctParity; code <= ctHammingSystematic; ++code)
        Put(cells, CellId(3, "summary", code, "code"), Text(code) + ". " + CodeTypeName(code));

    // The worksheet takes a row per word seen, in the order first seen, while it has rows left.
    std::set<std::string> words1, pairs2;
    std::vector<std::pair<std::string, std::string>> needed;
    // Turned into text once, because the observations below hold their words as text.
    for (const auto& [a, b] : NeededPairs(t)) needed.emplace_back(Word(a, w), Word(b, w));
    for (const TObservation& o : observations) {
        // The student may try other codes at the bench; those observations stay in the journal but
        // fill nothing here.
        if (o.codeType != t.code) continue;
        const auto value = [&o](std::string_view label) { return DisplayValue(o.display, label); };
        if (o.mode == mdCorrectiveCode) {
            const std::string code = value("Корр. код");
            // The order of the tests matters: a word without a code, or one that comes when 16
            // rows are taken, is turned away before it enters the set. The set's size after the
            // insertion is then the new word's row, 1 for the first.
            if (code.empty() || words1.size() >= 16 || !words1.insert(o.entered).second) continue;
            const int row = int(words1.size());
            Put(cells, CellId(1, "words", row, "entered"), o.entered);
            Put(cells, CellId(1, "words", row, "code"), code);
        } else if (o.mode == mdHammingDistance) {
            const std::string distance = Bracketed(value("Хэм. расст."));
            // Each pair the task asks has its own row, whichever word is I; the pairs a
            // student passes through while typing are not the task's and take none.
            if (distance.empty() || !pairs2.insert(o.entered + "|" + o.second).second) continue;
            int row = 0;
            for (std::size_t i = 0; i < needed.size() && row == 0; ++i)
                if (std::minmax(o.entered, o.second) ==
                    std::minmax(needed[i].first, needed[i].second))
                    row = int(i) + 1;
            if (row == 0) continue;
            Put(cells, CellId(2, "pairs", row, "I"), o.entered);
            Put(cells, CellId(2, "pairs", row, "J"), o.second);
            Put(cells, CellId(2, "pairs", row, "codeI"), value("Корр. код I"));
            Put(cells, CellId(2, "pairs", row, "codeJ"), value("Корр. код J"));
            Put(cells, CellId(2, "pairs", row, "sum"), value("Сум. код IJ"));
            Put(cells, CellId(2, "pairs", row, "distance"), distance);
        } else if (o.mode == mdErrorSyndrome) {
            const std::string code = value("Корр. код");
            const auto error = Bits(value("Вектор ош."));
            // An error vector that is missing or not made of zeros and ones matches no row, so the
            // observation is left out.
            if (code.empty() || !error) continue;
            for (std::size_t s = 0; s < t.sent3.size(); ++s) {
                if (o.entered != Word(t.sent3[s], w)) continue;
                Put(cells, CellId(3, "sent", int(s) + 1, "code"), code);
                // `detail` is true for the "errors" table alone; "singles" has no columns for
                // detection or the indicated position. For codes other than Hamming ones the
                // verdict and position cells stay empty.
                const auto fill = [&](const std::string& table, int row, bool detail) {
                    Put(cells, CellId(3, table, row, "distorted"), value("Искаж. код"));
                    Put(cells, CellId(3, table, row, "syndrome"), value("Синдр. ош."));
                    if (IsHammingCode(t.code))
                        Put(cells, CellId(3, table, row, "verdict"), o.display.back());
                    if (!detail) return;
                    Put(cells, CellId(3, table, row, "detected"), value("Обнар. ош."));
                    if (IsHammingCode(t.code))
                        Put(cells, CellId(3, table, row, "position"),
                            Bracketed(value("Иск. симв.")));
                };
                // Single errors are asked on the first sent word only, hence s == 0. One
                // observation can fill a row here and another in "errors", when the variant's own
                // vector has a single one.
                for (int p = 1; p <= n; ++p)
                    if (s == 0 && *error == Unit(n, p)) fill("singles", p, false);
                for (std::size_t e = 0; e < t.errors3.size(); ++e)
                    if (*error == t.errors3[e])
                        fill("errors", int(s * t.errors3.size() + e) + 1, true);
            }
        }
    }
    return cells;
}

void FillFromJournal(TReport& report, const std::vector<TObservation>& observations) {
    // Old values go first, otherwise those the tasks or the journal no longer give would remain
    // after a change of variant. Typed and free cells stay, and so do the marks: the weight of a
    // worksheet word is judged by an observed cell, so its mark may need RemarkCells afterwards.
    std::erase_if(report.cells, [&report](const auto& cell) {
        const TCellKind kind = KindOf(report.tasks, cell.first);
        return kind == TCellKind::Given || kind == TCellKind::Observed;
    });
    for (auto& [id, value] : FilledCells(report.tasks, observations)) report.cells[id] = value;
}

bool TypeCell(TReport& report, const std::string& id, const std::string& value) {
    const TCellKind kind = KindOf(report.tasks, id);
    if (kind == TCellKind::Given || kind == TCellKind::Observed) return false;
    // Entering the same value again leaves the mark standing; only a real change drops it.
    if (Get(report.cells, id) == value) return true;
    // The mark judged the former value. Without one the cell counts as unchecked until the next
    // MarkTypedCells.
    report.marks.erase(id);
    if (value.empty())
        report.cells.erase(id);
    else
        report.cells[id] = value;
    return true;
}

// Judges `value` as if it stood in cell `id`, whatever the report holds there. The KindOf test
// also guarantees that the row exists for these tasks, which the unchecked indexing below needs.
bool IsRightValue(const TReport& report, const std::string& id, const std::string& value) {
    const TReportTasks& t = report.tasks;
    const auto name = ParseId(id);
    if (!name || KindOf(t, id) != TCellKind::Typed || value.empty()) return false;
    const int code = t.code;
    const int n = CodeLength(code);
    // Meaningful for table cells only; for a field, row 0 makes it wrap to a huge number, and the
    // field branch never uses it.
    const std::size_t index = std::size_t(name->row - 1);
    // Reads another column of the same row, for answers that depend on what the bench showed
    // there.
    const auto cell = [&](std::string_view column) {
        return Bits(Get(report.cells, CellId(name->experiment, name->item, name->row, column)));
    };

    if (name->row == 0) {
        // What the code's distance allows: d = 3 and d = 4 both give 1. The summary column of the
        // same name asks what the bench does and is judged apart.
        if (name->item == "corrects") return SameWhole(value, (CodeParams(code).d - 1) / 2);
        if (name->item == "undetected" || name->item == "undetectedWeight") {
            // Any error of the least weight that the check misses on the first word sent.
            const uint8_t sent = CodeWordOf(code, t.sent3.empty() ? 0 : t.sent3[0]);
            // Starts one above any possible weight, so a value still above n after the loop means
            // the check misses no error, and the right answer is a dash. The loop tries every
            // non-zero vector of n symbols, 127 of them for n = 7.
            int least = n + 1;
            for (unsigned e = 1; e < (1u << n); ++e)
                if (Syndrome(code, uint8_t(sent ^ e)) == 0)
                    least = std::min(least, CountOnes(uint8_t(e)));
            if (name->item == "undetectedWeight")
                return least <= n ? SameWhole(value, least) : SameText(value, "—");
            if (least > n) return SameText(value, "—");
            const auto e = Bits(Normal(value));
            // Any vector of the least weight is accepted, not one set answer. The length is
            // compared because Bits drops leading zeros: for n = 7, "11" would otherwise pass for
            // "0000011".
            return e && Normal(value).size() == std::size_t(n) && CountOnes(*e) == least &&
                   Syndrome(code, uint8_t(sent ^ *e)) == 0;
        }
        return RightParam(code, name->item, value);
    }
    if (name->item == "G") return SameText(value, GeneratorRows(code)[index]);
    if (name->item == "H") return SameText(value, CheckRows(code)[index]);
    if (name->item == "words") {
        // Judged against the code word in the student's own row, since the worksheet's order is
        // the order in which he saw the words. While that cell is empty, every weight is wrong.
        const auto word = cell("code");
        return word && SameWhole(value, CountOnes(*word));
    }
    if (name->item == "hand") return SameText(value, Word(CodeWordOf(code, t.words1[index]), n));
    if (name->item == "singles") {
        // The word a student corrects by hand from the received one; the bench need not have
        // shown it.
        const uint8_t sent = CodeWordOf(code, t.sent3.empty() ? 0 : t.sent3[0]);
        // With d of 3 or more the nearest code word after a single error is the sent one. With d =
        // 2 another may be just as near, and then the dash is the right answer.
        return SameText(value, NearestCodeWord(code, uint8_t(sent ^ Unit(n, name->row))));
    }
    if (name->item == "errors") {
        // Takes the row apart again: with 3 errors, row 5 has index 4, so the error is number 4 %
        // 3 = 1 and the word number 4 / 3 = 1, both counted from 0.
        const uint8_t error = t.errors3[index % t.errors3.size()];
        if (name->column == "weight") return SameWhole(value, CountOnes(error));
        // The syndrome of the received word: H·eᵀ for a linear check, the rule for the others.
        const uint8_t sent = CodeWordOf(code, t.sent3[index / t.errors3.size()]);
        return SameText(value, Word(Syndrome(code, uint8_t(sent ^ error)), SyndromeLength(code)));
    }
    if (name->item == "summary") {
        // Here the row is the number of the code being described, so the report's own code plays
        // no part.
        const int row = name->row;
        if (name->column == "corrects") {
            const int d = CodeParams(row).d;
            return IsHammingCode(row) ? SameWhole(value, (d - 1) / 2)
                                      : SameWhole(value, 0) || SameText(value, "—");
        }
        return RightParam(row, name->column, value);
    }
    // A typed column added to a table not named above would end here and be marked wrong whatever
    // is in it, so it needs a branch of its own.
    return false;
}

// Marks afresh from the values: old marks are dropped first, and an empty cell gets none, neither
// right nor wrong.
void MarkTypedCells(TReport& report) {
    report.marks.clear();
    for (const TReportCell& cell : ReportCells(report.tasks)) {
        if (cell.kind != TCellKind::Typed) continue;
        const std::string value = Get(report.cells, cell.id);
        if (!value.empty())
            report.marks[cell.id] =
                IsRightValue(report, cell.id, value) ? TMark::Right : TMark::Wrong;
    }
}

// Judges again only the cells that already have a mark, so a cell the student has not yet had
// checked does not give its answer away. A mark goes when its cell is now empty or, under the
// present tasks, no longer typed.
void RemarkCells(TReport& report) {
    for (auto it = report.marks.begin(); it != report.marks.end();) {
        const std::string value = Get(report.cells, it->first);
        if (value.empty() || KindOf(report.tasks, it->first) != TCellKind::Typed) {
            // Erasing gives the next element, so this path must not step the iterator again.
            it = report.marks.erase(it);
            continue;
        }
        it->second = IsRightValue(report, it->first, value) ? TMark::Right : TMark::Wrong;
        ++it;
    }
}

// `mark` counts for typed cells only and `unobserved` for observed ones only, where it comes
// before `empty`.
std::string CellState(TCellKind kind, TMark mark, bool empty, bool unobserved) {
    switch (kind) {
        case TCellKind::Given:
            return "задание варианта, только чтение";
        case TCellKind::Observed:
            if (unobserved) return std::string(kNotObserved);
            return empty ? "заполнится со стенда, только чтение" : "со стенда, только чтение";
        case TCellKind::Typed:
            if (mark == TMark::Right) return "верно";
            if (mark == TMark::Wrong) return "неверно";
            return "вводится, проверяется кнопкой «Проверить»";
        case TCellKind::Free:
            return "свободный текст";
    }
    return {};
}

// Goes by the marks and not the values: a filled cell that has not been checked counts as not
// filled in. The three numbers add up to the typed cells the tasks have.
std::string CheckSummary(const TReport& report) {
    int right = 0, wrong = 0, empty = 0;
    for (const TReportCell& cell : ReportCells(report.tasks)) {
        if (cell.kind != TCellKind::Typed) continue;
        const auto mark = report.marks.find(cell.id);
        if (mark == report.marks.end() || mark->second == TMark::None)
            ++empty;
        else
            ++(mark->second == TMark::Right ? right : wrong);
    }
    return "Проверено: верно " + Text(right) + ", неверно " + Text(wrong) + ", не заполнено " +
           Text(empty) + ".";
}

std::vector<std::string> UnobservedCells(const TReport& report,
                                         const std::vector<TJournalEntry>& journal) {
    // Replays the journal for its observations; a caller that has already replayed it uses the
    // other overload and spares the second run.
    return UnobservedCells(report, Replay(journal).observations);
}

std::vector<std::string> UnobservedCells(const TReport& report,
                                         const std::vector<TObservation>& replayed) {
    // Looks only at cells the report holds. A value that differs from the replay's, or that the
    // replay lacks, is listed; one the replay gives and the report lacks is not.
    const std::map<std::string, std::string> seen = FilledCells(report.tasks, replayed);
    std::vector<std::string> unobserved;
    for (const auto& [id, value] : report.cells)
        if (KindOf(report.tasks, id) == TCellKind::Observed && Get(seen, id) != value)
            unobserved.push_back(id);
    return unobserved;
}

// A task is done once its cells are filled, right or wrong: marks are not looked at. The list
// follows the experiments' order, and its length depends on the variant and the code.
std::vector<TTask> ReportTasks(const TReport& report) {
    const TReportTasks& t = report.tasks;
    const auto has = [&report](const std::string& id) { return !Get(report.cells, id).empty(); };
    // True for no rows at all, which is why the matrix tasks below are added only when the code
    // has rows.
    const auto all = [&](int experiment, std::string_view item, int rows,
                         std::initializer_list<std::string_view> columns) {
        for (int row = 1; row <= rows; ++row)
            for (std::string_view column : columns)
                if (!has(CellId(experiment, item, row, column))) return false;
        return true;
    };
    const int w = EnteredWidth(t.code), n = CodeLength(t.code);
    std::vector<TTask> tasks;

    bool allWords = true;
    // The worksheet is filled in the order words were seen, so each word is searched for through
    // all 16 rows instead of being expected in a fixed one.
    for (uint8_t entered : EnteredWords(t.code)) {
        bool seen = false;
        for (int row = 1; row <= 16; ++row)
            seen =
                seen || Get(report.cells, CellId(1, "words", row, "entered")) == Word(entered, w);
        allWords = allWords && seen;
    }
    tasks.push_back({1, "Рабочий лист: все кодовые слова кода " + Text(t.code), allWords});
    for (std::size_t i = 0; i < t.words1.size(); ++i) {
        const int row = int(i) + 1;
        tasks.push_back(
            {1, "Расчёт вручную для первичного кода " + Word(t.words1[i], w),
             has(CellId(1, "hand", row, "check")) && has(CellId(1, "hand", row, "code"))});
    }
    bool params = true;
    for (const char* p : {"k", "r", "n", "N", "N0", "q", "u", "d"})
        params = params && has(FieldId(1, p));
    tasks.push_back({1, "Параметры кода", params});
    // A code without a generator matrix gets no such task, since there would be no cell to fill.
    if (const int rows = int(GeneratorRows(t.code).size()); rows > 0)
        tasks.push_back({1, "Порождающая матрица G", all(1, "G", rows, {"row"})});

    // Row i + 1 belongs to pair i because NeededPairs puts the variant's pairs first, provided the
    // variant names no pair twice. The further pairs needed to prove d are not tasks of their own.
    for (std::size_t i = 0; i < t.pairs2.size(); ++i)
        tasks.push_back({2,
                         "Пара " + Word(t.pairs2[i].first, w) + " и " +
                             Word(t.pairs2[i].second, w) + " на стенде",
                         has(CellId(2, "pairs", int(i) + 1, "distance"))});
    tasks.push_back(
        {2, "Кодовое расстояние и кратности ошибок",
         has(FieldId(2, "d")) && has(FieldId(2, "detects")) && has(FieldId(2, "corrects"))});

    if (const int rows = int(CheckRows(t.code).size()); rows > 0)
        tasks.push_back({3, "Проверочная матрица H", all(3, "H", rows, {"row"})});
    for (std::size_t i = 0; i < t.sent3.size(); ++i)
        tasks.push_back({3, "Передать слово " + Word(t.sent3[i], w),
                         has(CellId(3, "sent", int(i) + 1, "code"))});
    // Needs a syndrome for each of the n positions; one missing position leaves the whole task
    // open.
    tasks.push_back({3, "Все одиночные ошибки на слове 1", all(3, "singles", n, {"syndrome"})});
    for (std::size_t s = 0; s < t.sent3.size(); ++s)
        for (std::size_t e = 0; e < t.errors3.size(); ++e)
            tasks.push_back(
                {3, "Вектор ошибки " + Word(t.errors3[e], n) + " на слове " + Text(int(s) + 1),
                 has(CellId(3, "errors", int(s * t.errors3.size() + e) + 1, "syndrome"))});
    tasks.push_back({3, "Необнаруживаемая ошибка наименьшей кратности",
                     has(FieldId(3, "undetected")) && has(FieldId(3, "undetectedWeight"))});
    // Requires the columns that are marked. The free ones, with the probabilities and the number
    // of undetected vectors, do not hold the task back.
    tasks.push_back(
        {3, "Сводная таблица",
         all(3, "summary", ctHammingSystematic, {"k", "r", "n", "d", "detects", "corrects"})});
    return tasks;
}

// Empty once every task is done; the wording for that case is left to the caller.
std::vector<std::string> MissingForTasks(const TReport& report) {
    std::vector<std::string> missing;
    for (const TTask& task : ReportTasks(report))
        if (!task.done) missing.push_back("Опыт " + Text(task.experiment) + ": " + task.text);
    return missing;
}
