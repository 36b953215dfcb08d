/*
 * Packs a report file into one line of plain characters and reads it back. Writing joins six
 * fields with dots, the last holding either the journal's actions or, when they do not fit or
 * cannot be numbered, the observed cells. Reading splits the same fields, rebuilds the variant's
 * report first because the cell numbers depend on it, replays the actions on a fresh journal, and
 * hands the result over after it has passed the report file's own checks. Cells, controls and
 * marks are stored as positions in lists, so writer and reader must build those lists in the same
 * order.
 */
#include "unCompactSession.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "unElements.h"
#include "unJournal.h"
#include "unLayout.h"
#include "unReport.h"

// The form, fields joined by '.':
//   T1 . variant . title . typed cells . marks . J actions | O observed cells
// Texts (the title, the cells) are base64url of UTF-8, so a name in Cyrillic survives any site.
// An action is one letter for what was done (kind, source, button), one for the key or switch
// when it has one, and the milliseconds since the action before (the first: since 1970) as a
// number whose digits say where it ends. A whole variant's action costs about five letters.

namespace {

// The reader takes any other two-character tag starting with T as the mark of a newer form and
// says so, instead of calling the text damaged.
constexpr std::string_view kMagic = "T1";
// A letter's place is its six-bit value. The dot is not among the letters, so encoded fields can
// be split at dots without escaping.
constexpr std::string_view kLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// Base 32: every digit of a number but its last from kMore, the last from kLast.
constexpr std::string_view kMore = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef";
// Shares no letter with kMore, which is how a reader knows a number has ended without a separator.
constexpr std::string_view kLast = "ghijklmnopqrstuvwxyz0123456789-_";
// A letter's place here is the numeric value of its TMark, and both directions cast by it, so the
// order must follow the enum.
constexpr std::string_view kMarkLetters = "nrw";  // none, right, wrong
// These are the radixes by which kind, source and button are packed into one letter. The reader
// accepts five kinds, so 5 * 2 * 3 = 30 codes fit the 64 letters.
constexpr int kSources = 2, kButtons = 3;

// The keys and switches, what an action is done to, numbered in layout order.
const std::vector<std::string_view>& ActedOn() {
    // Saved actions hold places in this list, so reordering the keys and switches in kMainLayout
    // changes what an already saved session means.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> found;
        for (const TElementPlace& place : kMainLayout)
            if (place.kind == TElementKind::Key || place.kind == TElementKind::Switch)
                found.push_back(place.name);
        return found;
    }();
    return names;
}

// Digits are gathered lowest first and written highest first. For 1000 = 31 * 32 + 8 the result is
// "fo": kMore[31], then kLast[8]. Zero still writes one digit, "g", because the loop body runs
// before its test. A 64-bit number needs at most 13 digits.
void PutNumber(std::string& out, uint64_t n) {
    std::array<char, 16> digits{};
    int count = 0;
    do {
        digits[std::size_t(count++)] = char(n % 32);
        n /= 32;
    } while (n);
    for (int i = count - 1; i > 0; --i) out += kMore[std::size_t(digits[std::size_t(i)])];
    out += kLast[std::size_t(digits[0])];
}

// Each text as its length in bytes, ':' and its bytes, so any byte may be in it.
void PutText(std::string& out, std::string_view text) {
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

// No '=' padding is written. Bits already used are left in the accumulator and masked off when a
// letter is taken, so their overflow out of the top is harmless.
std::string Base64(std::string_view bytes) {
    std::string out;
    uint32_t bits = 0;
    int held = 0;
    for (const char c : bytes) {
        // The cast stops bytes of 0x80 and above, as in Cyrillic UTF-8, from being sign-extended
        // over the bits already held.
        bits = (bits << 8) | uint8_t(c);
        held += 8;
        while (held >= 6) {
            held -= 6;
            out += kLetters[(bits >> held) & 63];
        }
    }
    // Two or four bits may be left over, and zeros fill them up on the right. The single byte "A"
    // (01000001) becomes 010000 and 010000, that is "QQ".
    if (held) out += kLetters[(bits << (6 - held)) & 63];
    return out;
}

// Accepts just the spelling Base64 produces: a foreign character, a stray single letter at the end
// or non-zero filling bits give nullopt. "QQ" gives 12 bits, of which 8 make "A" and the last 4
// must be zero.
std::optional<std::string> FromBase64(std::string_view text) {
    std::string out;
    uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        const std::size_t value = kLetters.find(c);
        if (value == std::string_view::npos) return std::nullopt;
        bits = (bits << 6) | uint32_t(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out += char((bits >> held) & 0xFF);
        }
    }
    // Left-over bits are the padding of the last byte: fewer than a byte, all zero.
    if (held >= 6 || (bits & ((1u << held) - 1)) != 0) return std::nullopt;
    return out;
}

// Reads one field's texts and numbers in order; any fault leaves it failed.
struct TReader {
    std::string_view text;
    std::size_t at = 0;
    // Once false it stays false, so a caller can read several items in a row and test it once at
    // the end.
    bool ok = true;

    bool AtEnd() const { return at >= text.size(); }
    uint64_t Number() {
        uint64_t n = 0;
        for (int digits = 0; ok; ++digits) {
            // Allows 13 digits, the most PutNumber writes for 64 bits, and fails on a 14th or when
            // the field ends before a closing digit.
            if (AtEnd() || digits > 12) return ok = false, 0;
            const char c = text[at++];
            if (const std::size_t d = kMore.find(c); d != std::string_view::npos) {
                n = n * 32 + d;
            } else if (const std::size_t last = kLast.find(c); last != std::string_view::npos) {
                return n * 32 + last;
            } else {
                ok = false;
            }
        }
        return 0;
    }
    std::string Text() {
        std::size_t length = 0, digits = 0;
        // At most six digits are taken, which keeps the length far from overflow. A seventh digit
        // then stands where ':' is expected and fails the read.
        while (ok && !AtEnd() && text[at] >= '0' && text[at] <= '9' && digits++ < 6)
            length = length * 10 + std::size_t(text[at++] - '0');
        // AtEnd is tested before the subtraction, so text.size() - at - 1 cannot wrap below zero.
        // It is the number of bytes left after the colon.
        if (!ok || digits == 0 || AtEnd() || text[at] != ':' || text.size() - at - 1 < length) {
            ok = false;
            return {};
        }
        std::string out(text.substr(at + 1, length));
        at += 1 + length;
        return out;
    }
    // Stops at the first character that is not a digit and leaves it unread, so the caller must
    // check what follows, either a comma or the end.
    std::size_t Decimal() {
        std::size_t n = 0, digits = 0;
        while (!AtEnd() && text[at] >= '0' && text[at] <= '9' && digits++ < 6)
            n = n * 10 + std::size_t(text[at++] - '0');
        if (digits == 0) ok = false;
        return n;
    }
};

// Empty parts are kept: "a..b" gives "a", "" and "b", and an empty text gives one empty part. The
// result therefore has a first element to look at.
std::vector<std::string> Split(std::string_view text, char at) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = text.find(at, from);
        parts.emplace_back(text.substr(from, end - from));
        if (end == std::string_view::npos) return parts;
        from = end + 1;
    }
}

// The ids come in ReportCells order for the given tasks, and a cell is stored as its place in this
// list. Typed and free cells go together, observed ones separately.
std::vector<std::string> CellsOf(const TReportTasks& tasks, bool observed) {
    std::vector<std::string> ids;
    for (const TReportCell& cell : ReportCells(tasks))
        if (observed ? cell.kind == TCellKind::Observed
                     : cell.kind == TCellKind::Typed || cell.kind == TCellKind::Free)
            ids.push_back(cell.id);
    return ids;
}

// The filled cells of `ids`: each its number in `ids` then its text.
std::string CellTexts(const TReport& report, const std::vector<std::string>& ids) {
    std::string plain;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto found = report.cells.find(ids[i]);
        if (found == report.cells.end() || found->second.empty()) continue;
        // Cell 4 holding "7" is written as "4,1:7". The byte count marks where the text ends, so
        // entries need no separator between them.
        plain += std::to_string(i) + ',';
        PutText(plain, found->second);
    }
    return Base64(plain);
}

bool ReadCellTexts(std::string_view field, const std::vector<std::string>& ids, TReport& report) {
    const std::optional<std::string> plain = FromBase64(field);
    if (!plain) return false;
    // The reader holds a view into the decoded string, which must outlive it.
    TReader reader{*plain};
    // The lowest number the next cell may have. Numbers must rise, as CellTexts writes them, so a
    // repeated or out-of-order cell is refused.
    std::size_t next = 0;
    while (reader.ok && !reader.AtEnd()) {
        const std::size_t index = reader.Decimal();
        if (!reader.ok || index < next || index >= ids.size() || reader.AtEnd() ||
            plain->at(reader.at++) != ',')
            return false;
        // A text that fails to read leaves an empty cell behind, but the function then returns
        // false and the caller drops the whole report.
        report.cells[ids[index]] = reader.Text();
        next = index + 1;
    }
    return reader.ok;
}

// The actions, or nothing when one is done to an element the form does not number.
std::optional<std::string> Actions(const std::vector<TJournalEntry>& journal) {
    const std::vector<std::string_view>& elements = ActedOn();
    std::string out;
    int64_t last = 0;
    for (const TJournalEntry& entry : journal) {
        const TAction& a = entry.action;
        // A mixed-radix number: kind 1, source 1, button 2 give (1 * 2 + 1) * 3 + 2 = 11, the
        // letter L. ReadActions takes it apart as 11 / 6 = 1, 11 / 3 % 2 = 1 and 11 % 3 = 2.
        const int what = (int(a.kind) * kSources + int(a.source)) * kButtons + int(a.button);
        out += kLetters[std::size_t(what)];
        if (a.kind == TActionKind::PressKey || a.kind == TActionKind::ReleaseKey ||
            a.kind == TActionKind::TurnSwitch) {
            std::size_t index = 0;
            while (index < elements.size() && elements[index] != a.element) ++index;
            // Giving up here makes WriteCompactSession keep the observed cells in place of the
            // journal.
            if (index >= elements.size() || index >= kLetters.size()) return std::nullopt;
            out += kLetters[index];
        }
        // A clock that went back would give a negative step, which the unsigned form cannot hold,
        // so it counts as zero. Times 100, 90, 120 are written as 100, 0, 20 and come back as 100,
        // 100, 120.
        PutNumber(out, uint64_t(std::max<int64_t>(a.time - last, 0)));
        last = std::max(last, a.time);
    }
    return out;
}

// The actions read back, each played on a journal's bench for the observation it makes.
std::optional<std::vector<TJournalEntry>> ReadActions(std::string_view field) {
    const std::vector<std::string_view>& elements = ActedOn();
    int64_t time = 0;
    // The clock captures time by reference, so time must be moved on before each Record for the
    // entry to get its own moment.
    TJournal journal([&time] { return time; });
    TReader reader{field};
    while (!reader.AtEnd()) {
        const std::size_t what = kLetters.find(field[reader.at++]);
        // Also catches npos, and keeps the casts below within five kinds, two sources and three
        // buttons.
        if (what == std::string_view::npos || what >= std::size_t(5 * kSources * kButtons))
            return std::nullopt;
        TAction action;
        action.kind = TActionKind(what / (kSources * kButtons));
        action.source = TInputSource(what / kButtons % kSources);
        action.button = TMouseButton(what % kButtons);
        if (action.kind == TActionKind::PressKey || action.kind == TActionKind::ReleaseKey ||
            action.kind == TActionKind::TurnSwitch) {
            if (reader.AtEnd()) return std::nullopt;
            const std::size_t index = kLetters.find(field[reader.at++]);
            // A letter outside the alphabet gives npos, which this comparison refuses as well.
            if (index >= elements.size()) return std::nullopt;
            action.element = std::string(elements[index]);
        }
        const uint64_t step = reader.Number();
        // Compares with the room left below the int64_t maximum, so the addition below cannot
        // overflow.
        if (!reader.ok || step > uint64_t(std::numeric_limits<int64_t>::max() - time))
            return std::nullopt;
        time += int64_t(step);
        // A kind of action the form cannot hold, or one that changes nothing, is no journal's.
        if (!journal.Record(action)) return std::nullopt;
    }
    return journal.Entries();
}

const std::string kDamaged = "Работа, сохранённая на сайте курса, повреждена: ";

}  // namespace

// Builds the part that is always kept, then adds the actions if the total fits the room. The room
// is not compared again for the form without a journal.
TCompactSession WriteCompactSession(const TReportFile& file, std::size_t room) {
    const TReport& report = file.report;
    std::string title;
    // ReadCompactSession fills the same five fields in this order, and nothing in the text names
    // them.
    for (const std::string* text :
         {&report.student, &report.group, &report.date, &report.checkedBy, &report.grade})
        PutText(title, *text);
    std::string marks;
    for (const TReportCell& cell : ReportCells(report.tasks)) {
        // Every typed cell gets a letter, "n" when it has no mark, so the reader can match letters
        // to cells by position alone.
        if (cell.kind != TCellKind::Typed) continue;
        const auto mark = report.marks.find(cell.id);
        marks += kMarkLetters[std::size_t(mark == report.marks.end() ? TMark::None : mark->second)];
    }
    const std::string head = std::string(kMagic) + '.' + std::to_string(report.tasks.variant) +
                             '.' + Base64(title) + '.' +
                             CellTexts(report, CellsOf(report.tasks, false)) + '.' + marks + '.';
    // The added 1 is the letter J in front of the actions. A text exactly as long as the room
    // still fits.
    if (const std::optional<std::string> actions = Actions(file.journal))
        if (head.size() + 1 + actions->size() <= room) return {head + 'J' + *actions, false};
    return {head + 'O' + CellTexts(report, CellsOf(report.tasks, true)), true};
}

std::string ReadCompactSession(std::string_view text, TReportFile& file, bool& journalLeftOut) {
    if (text.empty()) return kDamaged + "она пуста.";
    const std::vector<std::string> fields = Split(text, '.');
    if (fields[0] != kMagic)
        return fields[0].size() == 2 && fields[0][0] == 'T'
                   ? "Работа на сайте курса записана более новой версией стенда: откройте её в ней."
                   : kDamaged + "это не запись стенда.";
    // Both ways of ending, J and O, fill one field, so the count is six whichever was written.
    // Fields left empty still count.
    if (fields.size() != 6) return kDamaged + "она обрезана или изменена.";
    TReader variantReader{fields[1]};
    const std::size_t variant = variantReader.Decimal();
    if (!variantReader.ok || !variantReader.AtEnd() || variant < 1 || variant > kVariantCount)
        return kDamaged + "вариант не от 1 до " + std::to_string(kVariantCount) + ".";

    // Everything is read into a local file, so an early return leaves the caller's arguments
    // untouched.
    TReportFile read;
    TReport& report = read.report;
    // The variant's tasks decide which cells exist, so this must come before any cell or mark is
    // read.
    report = NewReport(int(variant));
    const std::optional<std::string> title = FromBase64(fields[2]);
    if (!title) return kDamaged + "титульный лист не читается.";
    TReader titleReader{*title};
    for (std::string* into :
         {&report.student, &report.group, &report.date, &report.checkedBy, &report.grade})
        *into = titleReader.Text();
    if (!titleReader.ok || !titleReader.AtEnd()) return kDamaged + "титульный лист не читается.";
    if (!ReadCellTexts(fields[3], CellsOf(report.tasks, false), report))
        return kDamaged + "клетки отчёта не читаются.";

    std::vector<std::string> typed;
    for (const TReportCell& cell : ReportCells(report.tasks))
        if (cell.kind == TCellKind::Typed) typed.push_back(cell.id);
    // Equal lengths make the indexing below valid, and the letter check guarantees that find gives
    // a TMark value and not npos.
    if (fields[4].size() != typed.size() ||
        fields[4].find_first_not_of(kMarkLetters) != std::string::npos)
        return kDamaged + "отметки не совпадают с клетками варианта.";
    for (std::size_t i = 0; i < typed.size(); ++i)
        if (const TMark mark = TMark(kMarkLetters.find(fields[4][i])); mark != TMark::None)
            report.marks[typed[i]] = mark;

    const std::string_view rest = fields[5];
    const bool leftOut = rest.starts_with('O');
    if (leftOut) {
        if (!ReadCellTexts(rest.substr(1), CellsOf(report.tasks, true), report))
            return kDamaged + "наблюдения не читаются.";
    } else if (rest.starts_with('J')) {
        std::optional<std::vector<TJournalEntry>> journal = ReadActions(rest.substr(1));
        if (!journal) return kDamaged + "журнал действий не читается.";
        read.journal = std::move(*journal);
    } else {
        return kDamaged + "она обрезана или изменена.";
    }
    // What the site gave back passes every check a report's file does.
    TReportFile checked;
    if (std::string error = ReadReportFile(WriteReportFile(read), checked); !error.empty())
        return kDamaged + error;
    // Taken from the reread copy, so the caller gets exactly what opening a saved report file
    // would give.
    file = std::move(checked);
    journalLeftOut = leftOut;
    return {};
}

// Unmarked cells count in typed but get no answer: with 10 typed cells, 6 marked right and 2
// wrong, right is 6, typed is 10 and there are 8 answers.
TSiteMarks SiteMarks(const TReport& report) {
    TSiteMarks marks;
    for (const TReportCell& cell : ReportCells(report.tasks)) {
        if (cell.kind != TCellKind::Typed) continue;
        ++marks.typed;
        const auto mark = report.marks.find(cell.id);
        if (mark == report.marks.end() || mark->second == TMark::None) continue;
        const auto value = report.cells.find(cell.id);
        const bool right = mark->second == TMark::Right;
        marks.right += right;
        marks.answers.push_back(
            {cell.id, value == report.cells.end() ? std::string() : value->second, right});
    }
    // Depends on what the tasks still lack, not on the marks, so a report with wrong answers can
    // be complete.
    marks.complete = MissingForTasks(report).empty();
    return marks;
}

// The first pair named "variant" decides. If its value is neither "learner" nor a number in range,
// the answer is 0 and later pairs are not looked at.
int LaunchVariant(std::string_view launchData, std::string_view learnerId) {
    for (const std::string& pair : Split(launchData, '&'))
        for (const std::string& part : Split(pair, ';')) {
            const std::size_t equals = part.find('=');
            if (equals == std::string::npos) continue;
            auto trimmed = [](std::string_view s) {
                while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
                while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
                return s;
            };
            if (trimmed(std::string_view(part).substr(0, equals)) != "variant") continue;
            const std::string_view value = trimmed(std::string_view(part).substr(equals + 1));
            if (value == "learner") {
                // FNV-1a: the same learner id gives the same variant on every site and launch.
                uint32_t hash = 2166136261u;
                // Unsigned arithmetic wraps modulo 2^32, as the hash requires. The cast makes the
                // result independent of whether char is signed.
                for (const char c : learnerId) hash = (hash ^ uint8_t(c)) * 16777619u;
                // The remainder runs from 0 to kVariantCount - 1, hence the added 1.
                return int(hash % kVariantCount) + 1;
            }
            TReader reader{value};
            const std::size_t variant = reader.Decimal();
            // "choice" has no digits, so Decimal fails and 0 is returned. The AtEnd test refuses
            // values such as "7x".
            if (reader.ok && reader.AtEnd() && variant >= 1 && variant <= kVariantCount)
                return int(variant);
            return 0;
        }
    return 0;
}
