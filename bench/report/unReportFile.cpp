/*
 * Turns a report and its journal into JSON text and reads such text back, along with the one-line
 * autosave records that extend a snapshot. Reading goes in stages: Parse checks size and depth and
 * builds a tree, then TReader walks it, checking the fields it uses and copying them out, and
 * stops at the first error with a Russian message. An empty returned string means success. The
 * caller's file is replaced only once the whole input is accepted. Writing and reading spell their
 * keys separately, so a changed field has to be changed on both sides.
 */
#include "unReportFile.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "unElements.h"
#include "unKernel.h"
#include "unLayout.h"
#include "unVariants.h"

// The page is built without exceptions: nothing here may make the library throw. The text is
// parsed with a handler that reports errors instead of throwing, every value's type is checked
// before it is read, and the writer replaces what is not UTF-8.

namespace {

using json = nlohmann::json;
// Written in the order of this description, so a person reading the file finds it as documented.
using ordered = nlohmann::ordered_json;

// Written by WriteReportFile and compared by ReadReportFile ahead of the version; changing it
// makes files already saved unreadable.
constexpr std::string_view kFormatName = "trevalon-report";

// ---- writing -------------------------------------------------------------------------------

ordered TasksJson(const TReportTasks& t) {
    // Entered words take the width w, error vectors the full code length n. Tasks derives the same
    // two widths from the code when reading and refuses a word of any other length.
    const auto w = unsigned(EnteredWidth(t.code)), n = unsigned(CodeLength(t.code));
    // Explicit arrays, because a default json value is null: an empty list would be written as
    // null, and TReader::Array would refuse it.
    ordered words1 = ordered::array(), pairs2 = ordered::array(), sent3 = ordered::array(),
            errors3 = ordered::array();
    for (uint8_t word : t.words1) words1.push_back(BitsToText(word, w));
    // On an array, push_back with two braced texts appends a nested array such as ["100","111"],
    // not a key with its value; Tasks expects exactly that shape.
    for (const auto& [a, b] : t.pairs2) pairs2.push_back({BitsToText(a, w), BitsToText(b, w)});
    for (uint8_t word : t.sent3) sent3.push_back(BitsToText(word, w));
    for (uint8_t e : t.errors3) errors3.push_back(BitsToText(e, n));
    return {{"code", t.code},
            {"words1", words1},
            {"pairs2", pairs2},
            {"sent3", sent3},
            {"errors3", errors3}};
}

// One journal entry as an object, shared by the report's journal and the autosave lines, so one
// reader, Entry, serves both. A part the action does not have is left out instead of being written
// empty.
ordered EntryJson(const TJournalEntry& e) {
    ordered j = {{"t", e.action.time}, {"action", NameOf(kActionNames, e.action.kind)}};
    if (!e.action.element.empty()) j["element"] = e.action.element;
    if (e.action.kind == TActionKind::TurnSwitch)
        j["button"] = NameOf(kButtonNames, e.action.button);
    j["source"] = NameOf(kSourceNames, e.action.source);
    if (e.observation) {
        const TObservation& o = *e.observation;
        j["observation"] = {{"s41", o.codeType},  {"s42", o.mode},    {"entered", o.entered},
                            {"second", o.second}, {"lamps", o.lamps}, {"display", o.display}};
    }
    return j;
}

// With the default indent a value comes out on one line, and line breaks inside texts are escaped,
// so a raw '\n' can only separate records. The journal's layout and the splitting in ReadAutosave
// both depend on that.
std::string Dump(const ordered& j, int indent = -1) {
    return j.dump(indent, ' ', false, ordered::error_handler_t::replace);
}

// ---- reading -------------------------------------------------------------------------------

// Nesting deeper than the format's, found by a scan that needs no parse.
bool TooDeep(std::string_view text) {
    // Brackets inside a string must not count: for {"a":"[["} the depth reaches 1, not 3.
    int depth = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so \" does not close the string, while
            // in \\" the second backslash is used up and the quote does close it.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxReportDepth) return true;
        } else if (c == ']' || c == '}') {
            // A stray closer can take the count below zero; the parser stops at that closer at the
            // latest, before any nesting that follows it.
            --depth;
        }
    }
    return false;
}

// The library's tree builder, which also keeps where the text stopped making sense.
struct TTreeBuilder : nlohmann::detail::json_sax_dom_parser<json> {
    // The false turns the base class's exceptions off: on an error it returns false, and sax_parse
    // passes that on.
    explicit TTreeBuilder(json& root) : json_sax_dom_parser(root, false) {}
    // Not an override but a hiding method: sax_parse is a template over the handler's type, so it
    // calls this one. The base version still has to be called at the end to record the failure.
    // The exception type is a parameter because the parser passes more than one, for example
    // out_of_range for a number too large.
    template <class TException>
    bool parse_error(std::size_t position, const std::string& token, const TException& ex) {
        errorAt = position;
        const std::string_view what = ex.what();
        // The cause is told only by the wording of the library's message. Other wording would cost
        // the specific texts in Parse, not the detection of the error.
        endOfInput = what.find("unexpected end of input") != std::string_view::npos;
        notUtf8 = what.find("UTF-8") != std::string_view::npos;
        return json_sax_dom_parser::parse_error(position, token, ex);
    }
    std::size_t errorAt = 0;
    bool endOfInput = false;  // the text stopped where more had to come
    bool notUtf8 = false;     // a text held bytes that are no UTF-8
};

// Parses a text no larger and no deeper than a report; empty on success, else the message.
std::string Parse(std::string_view text, json& root) {
    // Size comes first and depth before parsing, so the scan and the tree builder work only on
    // input already within bounds.
    if (std::string tooLarge = ReportSizeError(text.size()); !tooLarge.empty()) return tooLarge;
    if (text.empty()) return "Файл пуст: в нём нет отчёта.";
    if (TooDeep(text))
        return "Файл не похож на отчёт: вложенность глубже " + std::to_string(kMaxReportDepth) +
               " уровней.";
    TTreeBuilder builder(root);
    if (json::sax_parse(text.begin(), text.end(), &builder)) return {};
    // A text cut inside a string is reported as a missing quote, not as an end of input, but the
    // position also counts the attempt to read past the last byte and so exceeds the size. Tested
    // before the encoding, so a cut in the middle of a Cyrillic letter counts as a truncated file.
    if (builder.endOfInput || builder.errorAt > text.size())
        return "Файл отчёта обрезан: текст кончается посередине.";
    if (builder.notUtf8)
        return "Файл отчёта повреждён: текст не в кодировке UTF-8 (у байта " +
               std::to_string(builder.errorAt) + ").";
    return "Файл отчёта повреждён: это не JSON (ошибка у байта " + std::to_string(builder.errorAt) +
           " из " + std::to_string(text.size()) + ").";
}

// Reads the tree into a report, stopping at the first thing wrong with a message naming it.
class TReader {
public:
    // Meaningful only after a method has returned false; it is not cleared on success.
    std::string error;

    // Returns false so that a check can be written as `condition || Fail(...)`: the message is set
    // only when the condition does not hold.
    bool Fail(const std::string& path, const std::string& what) {
        error = "В файле отчёта поле «" + path + "» " + what + ".";
        return false;
    }

    // Null means the key is absent: checks of required fields turn it into an error, while Entry
    // uses it to skip optional ones. A key holding JSON null gives a real pointer and fails the
    // type check instead. The pointer leads into the tree and is valid only as long as the tree
    // is.
    const json* Member(const json& object, const char* key) {
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    bool Object(const json* j, const std::string& path) {
        if (!j) return Fail(path, "отсутствует");
        return j->is_object() || Fail(path, "должно быть объектом { }");
    }
    bool Array(const json* j, const std::string& path) {
        if (!j) return Fail(path, "отсутствует");
        return j->is_array() || Fail(path, "должно быть списком [ ]");
    }
    // The limit counts UTF-8 bytes, not letters: 200 bytes hold 100 Cyrillic letters. `out`
    // changes only on success.
    bool Text(const json* j, const std::string& path, std::string& out, std::size_t limit = 4000) {
        if (!j) return Fail(path, "отсутствует");
        const auto* text = j->get_ptr<const std::string*>();
        if (!text) return Fail(path, "должно быть текстом в кавычках");
        if (text->size() > limit) return Fail(path, "длиннее " + std::to_string(limit) + " байт");
        out = *text;
        return true;
    }
    bool Integer(const json* j, const std::string& path, int64_t low, int64_t high, int64_t& out) {
        if (!j) return Fail(path, "отсутствует");
        if (!j->is_number_integer()) return Fail(path, "должно быть целым числом");
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // needs its own read. A number written as 1.0 is a float and has already been refused.
        const bool negative = j->is_number_integer() && !j->is_number_unsigned();
        // Clamped before the conversion: 18446744073709551615 would otherwise turn into -1, and
        // now becomes INT64_MAX and meets the range check as a large number.
        const int64_t value = negative ? j->get<int64_t>()
                                       : int64_t(std::min<uint64_t>(j->get<uint64_t>(), INT64_MAX));
        if (value < low || value > high)
            return Fail(path, "должно быть числом от " + std::to_string(low) + " до " +
                                  std::to_string(high));
        out = value;
        return true;
    }
    bool Int(const json* j, const std::string& path, int low, int high, int& out) {
        int64_t value = 0;
        if (!Integer(j, path, low, high, value)) return false;
        // The cast loses nothing, as Integer has already held the value between two int bounds.
        out = int(value);
        return true;
    }
    // Reads the first symbol as the highest bit: "0110" takes `out` through 0, 1, 3, 6. The exact
    // width is checked first, since leading zeros leave no trace in the number.
    bool Word(const json* j, const std::string& path, int width, uint8_t& out) {
        std::string text;
        if (!Text(j, path, text, 16)) return false;
        if (int(text.size()) != width || text.find_first_not_of("01") != std::string::npos)
            return Fail(path, "должно быть словом из " + std::to_string(width) + " нулей и единиц");
        out = 0;
        for (char c : text) out = uint8_t(out << 1 | (c == '1'));
        return true;
    }
    // Unlike Word, sets no exact width: up to 8 symbols, and an empty text passes.
    bool Bits(const json* j, const std::string& path, std::string& out) {
        if (!Text(j, path, out, 8)) return false;
        return out.find_first_not_of("01") == std::string::npos ||
               Fail(path, "должно состоять из нулей и единиц");
    }

    // A list of words of one width, at most `most` of them.
    bool Words(const json* j, const std::string& path, int width, std::size_t most,
               std::vector<uint8_t>& out) {
        if (!Array(j, path)) return false;
        // Tested before `out` is resized, so an overlong list is refused without allocating for
        // it.
        if (j->size() > most) return Fail(path, "длиннее, чем бывает в варианте");
        out.assign(j->size(), 0);
        for (std::size_t i = 0; i < j->size(); ++i)
            if (!Word(&(*j)[i], path + "[" + std::to_string(i) + "]", width, out[i])) return false;
        return true;
    }

    // The code has to be read first: the widths that all the lists below are checked against come
    // from it.
    bool Tasks(const json* j, TReportTasks& t) {
        const std::string path = "report.tasks";
        if (!Object(j, path) || !Int(Member(*j, "code"), path + ".code", 1, 7, t.code))
            return false;
        const int w = EnteredWidth(t.code), n = CodeLength(t.code);
        if (!Words(Member(*j, "words1"), path + ".words1", w, 16, t.words1)) return false;
        const json* pairs2 = Member(*j, "pairs2");
        if (!Array(pairs2, path + ".pairs2")) return false;
        if (pairs2->size() > 16) return Fail(path + ".pairs2", "длиннее, чем бывает в варианте");
        t.pairs2.assign(pairs2->size(), {});
        for (std::size_t i = 0; i < pairs2->size(); ++i) {
            const std::string at = path + ".pairs2[" + std::to_string(i) + "]";
            const json& pair = (*pairs2)[i];
            // Indexing a const json array is unchecked, so the size must be known to be 2 before
            // pair[0] and pair[1] are touched.
            if (!pair.is_array() || pair.size() != 2) return Fail(at, "должно быть парой слов");
            if (!Word(&pair[0], at + "[0]", w, t.pairs2[i].first) ||
                !Word(&pair[1], at + "[1]", w, t.pairs2[i].second))
                return false;
        }
        return Words(Member(*j, "sent3"), path + ".sent3", w, 4, t.sent3) &&
               Words(Member(*j, "errors3"), path + ".errors3", n, 16, t.errors3);
    }

    // The text fields must be present but may be empty. The tasks have to be read before cells and
    // marks, because they decide which cells exist.
    bool Report(const json* j, TReport& r) {
        if (!Object(j, "report")) return false;
        if (!Text(Member(*j, "student"), "report.student", r.student, 200) ||
            !Text(Member(*j, "group"), "report.group", r.group, 100) ||
            !Text(Member(*j, "date"), "report.date", r.date, 100) ||
            !Text(Member(*j, "checkedBy"), "report.checkedBy", r.checkedBy, 200) ||
            !Text(Member(*j, "grade"), "report.grade", r.grade, 100) ||
            !Int(Member(*j, "variant"), "report.variant", 1, kVariantCount, r.tasks.variant) ||
            !Tasks(Member(*j, "tasks"), r.tasks))
            return false;

        // Ids are tested against this set and not through KindOf, which answers Free for an id the
        // forms lack and so cannot reveal a foreign one.
        std::set<std::string> known;
        for (const TReportCell& cell : ReportCells(r.tasks)) known.insert(cell.id);
        const json* cells = Member(*j, "cells");
        if (!Object(cells, "report.cells")) return false;
        for (const auto& [id, value] : cells->items()) {
            const std::string path = "report.cells." + id;
            if (!known.contains(id)) return Fail(path, "не относится ни к одной клетке бланка");
            std::string text;
            if (!Text(&value, path, text)) return false;
            // A report keeps an empty cell absent; storing it would make two equal reports compare
            // as different.
            if (!text.empty()) r.cells[id] = text;
        }
        const json* marks = Member(*j, "marks");
        if (!Object(marks, "report.marks")) return false;
        for (const auto& [id, value] : marks->items()) {
            const std::string path = "report.marks." + id;
            if (!known.contains(id)) return Fail(path, "не относится ни к одной клетке бланка");
            std::string name;
            if (!Text(&value, path, name, 16)) return false;
            const std::optional<TMark> mark = ValueOf(kMarkNames, name);
            // "none" is a known name but still refused here: WriteReportFile leaves such marks
            // out.
            if (!mark || *mark == TMark::None)
                return Fail(path, "должно быть \"right\" или \"wrong\"");
            // Only which cells were marked is taken: the verdicts are worked out again, and a
            // cell that is no longer checked (an older form's) loses its mark.
            if (KindOf(r.tasks, id) == TCellKind::Typed) r.marks[id] = *mark;
        }
        return true;
    }

    bool Observation(const json* j, const std::string& path, TObservation& o) {
        if (!Object(j, path)) return false;
        if (!Int(Member(*j, "s41"), path + ".s41", 1, 7, o.codeType) ||
            !Int(Member(*j, "s42"), path + ".s42", 1, 3, o.mode) ||
            !Bits(Member(*j, "entered"), path + ".entered", o.entered) ||
            !Bits(Member(*j, "second"), path + ".second", o.second) ||
            !Text(Member(*j, "lamps"), path + ".lamps", o.lamps, 64))
            return false;
        // One character for each lamp of kAllLamps, so the length must match exactly; a change in
        // the number of lamps makes older observations unreadable.
        if (o.lamps.size() != kAllLamps.size() ||
            o.lamps.find_first_not_of("01.") != std::string::npos)
            return Fail(path + ".lamps", "должно быть строкой из " +
                                             std::to_string(kAllLamps.size()) +
                                             " знаков 0, 1 или точки");
        const json* display = Member(*j, "display");
        if (!Array(display, path + ".display")) return false;
        if (display->size() > 16) return Fail(path + ".display", "длиннее 16 строк");
        o.display.assign(display->size(), {});
        for (std::size_t i = 0; i < display->size(); ++i)
            if (!Text(&(*display)[i], path + ".display[" + std::to_string(i) + "]", o.display[i],
                      200))
                return false;
        return true;
    }

    // Ties the name to the kind of action: two actions must have no element, TurnSwitch needs a
    // switch of kMainLayout and the others a key. A switch's name on a key action is refused even
    // though the panel has that element.
    bool Element(const std::string& name, TActionKind kind, const std::string& path) {
        if (kind == TActionKind::ReleaseStrayKeys || kind == TActionKind::Check)
            return name.empty() || Fail(path, "лишнее у этого действия");
        const TElementKind wanted =
            kind == TActionKind::TurnSwitch ? TElementKind::Switch : TElementKind::Key;
        for (const TElementPlace& place : kMainLayout)
            if (place.name == name && place.kind == wanted) return true;
        return Fail(path, "называет элемент «" + name + "», которого нет на панели");
    }

    bool Entry(const json& j, const std::string& path, TJournalEntry& e) {
        if (!Object(&j, path)) return false;
        // The upper bound 2^52 lies below 2^53, so an accepted time is also exact when held as a
        // double.
        if (!Integer(Member(j, "t"), path + ".t", 0, int64_t(1) << 52, e.action.time)) return false;
        std::string name;
        if (!Text(Member(j, "action"), path + ".action", name, 32)) return false;
        const std::optional<TActionKind> kind = ValueOf(kActionNames, name);
        if (!kind) return Fail(path + ".action", "называет неизвестное действие «" + name + "»");
        e.action.kind = *kind;
        if (const json* element = Member(j, "element")) {
            if (!Text(element, path + ".element", e.action.element, 16)) return false;
        }
        // Runs even when the key is absent: the empty name then passes only for the actions that
        // take no element.
        if (!Element(e.action.element, e.action.kind, path + ".element")) return false;
        if (const json* button = Member(j, "button")) {
            if (!Text(button, path + ".button", name, 16)) return false;
            const std::optional<TMouseButton> b = ValueOf(kButtonNames, name);
            if (!b) return Fail(path + ".button", "должно быть \"left\", \"right\" или \"other\"");
            e.action.button = *b;
        }
        if (!Text(Member(j, "source"), path + ".source", name, 16)) return false;
        const std::optional<TInputSource> source = ValueOf(kSourceNames, name);
        if (!source) return Fail(path + ".source", "должно быть \"mouse\" или \"keyboard\"");
        e.action.source = *source;
        if (const json* observation = Member(j, "observation")) {
            // Created first so that Observation can fill it in place; a failure leaves it half
            // filled, and the callers then drop the whole entry.
            e.observation.emplace();
            if (!Observation(observation, path + ".observation", *e.observation)) return false;
        }
        return true;
    }

    bool Journal(const json* j, std::vector<TJournalEntry>& entries) {
        if (!Array(j, "journal")) return false;
        entries.assign(j->size(), {});
        int64_t before = 0;
        for (std::size_t i = 0; i < j->size(); ++i) {
            const std::string path = "journal[" + std::to_string(i) + "]";
            if (!Entry((*j)[i], path, entries[i])) return false;
            // Times may repeat but not go back: 5, 5, 7 is accepted, 5, 4 is not.
            if (entries[i].action.time < before)
                return Fail(path + ".t", "раньше времени предыдущего действия");
            before = entries[i].action.time;
        }
        return true;
    }
};

}  // namespace

std::string WriteReportFile(const TReportFile& file) {
    const TReport& r = file.report;
    // An explicit object, so that a report without marks gives { } and not null, which Report
    // would refuse.
    ordered marks = ordered::object();
    for (const auto& [id, mark] : r.marks)
        if (mark != TMark::None) marks[id] = NameOf(kMarkNames, mark);
    // "program" is there for a person looking at the file; ReadReportFile does not check it.
    const ordered head = {
        {"format", kFormatName},
        {"version", kReportFormatVersion},
        {"program", kProductName},
        {"report",
         {{"student", r.student},
          {"group", r.group},
          {"date", r.date},
          {"checkedBy", r.checkedBy},
          {"grade", r.grade},
          {"variant", r.tasks.variant},
          {"tasks", TasksJson(r.tasks)},
          {"cells", r.cells},
          {"marks", marks}}},
    };
    // The journal one action a line, so a long one stays readable and compares line by line.
    std::string text = Dump(head, 1);
    // The last '}' in the text closes the root object, whatever braces the cells contain. It and
    // the line break before it are cut off so that the journal can be appended as one more member;
    // the final lines close the object again.
    text.erase(text.rfind('}'));
    while (!text.empty() && text.back() == '\n') text.pop_back();
    text += ",\n \"journal\": [";
    for (std::size_t i = 0; i < file.journal.size(); ++i)
        text += (i == 0 ? "\n  " : ",\n  ") + Dump(EntryJson(file.journal[i]));
    text += file.journal.empty() ? "]\n}\n" : "\n ]\n}\n";
    return text;
}

// A size equal to the limit is accepted. The shift by 20 rounds down to whole megabytes.
std::string ReportSizeError(std::size_t bytes) {
    if (bytes <= kMaxReportFileBytes) return {};
    return "Файл слишком велик для отчёта: " + std::to_string(bytes >> 20) +
           " МБ, а отчёт не бывает больше " + std::to_string(kMaxReportFileBytes >> 20) + " МБ.";
}

std::string ReadReportFile(std::string_view text, TReportFile& file) {
    json root;
    if (std::string error = Parse(text, root); !error.empty()) return error;

    TReader reader;
    if (!root.is_object()) return "Файл не похож на отчёт: в нём нет объекта { }.";
    std::string format;
    // Format and version are settled before the report is looked at, so a file from a newer
    // program gets the advice to open it there and not a complaint about some field.
    if (!reader.Text(reader.Member(root, "format"), "format", format, 64)) return reader.error;
    if (format != kFormatName) return "Файл не является отчётом Trevalon: формат «" + format + "».";
    int64_t version = 0;
    // No upper limit of its own, so that a large version reaches the comparison below instead of
    // failing as out of range.
    if (!reader.Integer(reader.Member(root, "version"), "version", 1, INT64_MAX, version))
        return reader.error;
    if (version > kReportFormatVersion)
        return "Отчёт записан более новой версией программы (формат " + std::to_string(version) +
               "); эта версия читает формат " + std::to_string(kReportFormatVersion) +
               ". Откройте его в новой версии.";

    TReportFile read;
    if (!reader.Report(reader.Member(root, "report"), read.report) ||
        !reader.Journal(reader.Member(root, "journal"), read.journal))
        return reader.error;
    file = std::move(read);
    return {};
}

// The closing line break is part of the record: ReadAutosave takes a line without one as not fully
// written.
std::string AutosaveLine(const TJournalEntry& entry) { return Dump(EntryJson(entry)) + "\n"; }

// The "cell" key sets this record apart from a journal entry, which EntryJson writes without such
// a key.
std::string AutosaveLine(const std::string& cellId, const std::string& value) {
    return Dump(ordered{{"cell", cellId}, {"value", value}}) + "\n";
}

// Replays the lines in order over the snapshot, so the last value typed into a cell wins. Only an
// unfinished last line is forgiven; a bad complete line, even an empty one, rejects everything.
std::string ReadAutosave(std::string_view snapshot, std::string_view lines, TReportFile& file) {
    TReportFile read;
    if (std::string error = ReadReportFile(snapshot, read); !error.empty()) return error;
    // The snapshot alone was checked inside ReadReportFile; here the limit applies to both parts
    // together.
    if (std::string tooLarge = ReportSizeError(snapshot.size() + lines.size()); !tooLarge.empty())
        return tooLarge;
    std::set<std::string> typeable;
    for (const TReportCell& cell : ReportCells(read.report.tasks))
        if (cell.kind == TCellKind::Typed || cell.kind == TCellKind::Free) typeable.insert(cell.id);
    TReader reader;
    // Carries on from the snapshot's last action, so the order of times holds across the join as
    // well as within the lines.
    int64_t before = read.journal.empty() ? 0 : read.journal.back().action.time;
    for (std::size_t number = 1; !lines.empty(); ++number) {
        const std::size_t end = lines.find('\n');
        if (end == std::string_view::npos) break;  // cut short while it was written
        const std::string_view line = lines.substr(0, end);
        lines.remove_prefix(end + 1);
        const std::string path = "autosave[" + std::to_string(number) + "]";
        json j;
        if (std::string error = Parse(line, j); !error.empty())
            return "Строка " + std::to_string(number) + " автосохранения: " + error;
        if (!reader.Object(&j, path)) return reader.error;
        if (const json* cell = reader.Member(j, "cell")) {
            std::string id, value;
            if (!reader.Text(cell, path + ".cell", id, 64) ||
                !reader.Text(reader.Member(j, "value"), path + ".value", value))
                return reader.error;
            // The set is asked first, so TypeCell sees only ids that the forms have and the
            // student may fill.
            if (!typeable.contains(id) || !TypeCell(read.report, id, value)) {
                reader.Fail(path + ".cell", "не относится к клетке, которую заполняет студент");
                return reader.error;
            }
            continue;
        }
        TJournalEntry entry;
        if (!reader.Entry(j, path, entry)) return reader.error;
        if (entry.action.time < before) {
            reader.Fail(path + ".t", "раньше времени предыдущего действия");
            return reader.error;
        }
        before = entry.action.time;
        read.journal.push_back(std::move(entry));
    }
    file = std::move(read);
    return {};
}

// Tells whether there is anything of the student's own to lose. Given and observed cells do not
// count, as they fill themselves, and neither do the date, the teacher's fields or the choice of
// variant; one journal entry is enough.
bool HoldsWork(const TReportFile& file) {
    if (!file.journal.empty() || !file.report.student.empty() || !file.report.group.empty())
        return true;
    for (const auto& [id, value] : file.report.cells) {
        const TCellKind kind = KindOf(file.report.tasks, id);
        if (!value.empty() && (kind == TCellKind::Typed || kind == TCellKind::Free)) return true;
    }
    return false;
}
