// The bench of the web page: the bench logic on the in-memory panel, called from the page's
// script through a few C functions. A call runs the logic, which leaves everything it asked of
// the panel in the model's event log; the page takes that log and shows it in order, as the
// window would have shown it.
//
// What a function hands the page is a JSON array of records with named fields, each kind of
// record built by one function here; the page reads it with JSON.parse (web/bench.js).

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "unCompactSession.h"
#include "unElements.h"
#include "unGroupCheck.h"
#include "unJournal.h"
#include "unJournalCsv.h"
#include "unKernel.h"
#include "unKeyboard.h"
#include "unLabSession.h"
#include "unLayout.h"
#include "unPanelModel.h"
#include "unReport.h"
#include "unReportFile.h"
#include "unScreenReader.h"

namespace {

using Json = nlohmann::json;

std::unique_ptr<TPanelModel> gPanel;
// The lab session on the page's bench: every action goes through it.
std::unique_ptr<TLabSession> gSession;
std::string gOut;                 // the text last handed to the page, kept until the next call
std::vector<TReportText> gGroup;  // the files a teacher opened at once

// A text the page copied into the module's memory (trv_alloc), taken as it is: a file's bytes
// are read here as they came, so a file that is not UTF-8 is refused, not mended.
std::string_view Bytes(const char* data, int size) {
    return size > 0 ? std::string_view(data, std::size_t(size)) : std::string_view();
}

// The page is built without exceptions, so the text is written with the one call that cannot
// throw: a byte that is not UTF-8 (none of the bench's texts has one) becomes U+FFFD.
const char* Hand(const Json& records) {
    gOut = records.dump(-1, ' ', false, Json::error_handler_t::replace);
    return gOut.c_str();
}

const char* KindName(TElementKind kind) {
    switch (kind) {
        case TElementKind::Board:
            return "Board";
        case TElementKind::Lamp:
            return "Lamp";
        case TElementKind::Key:
            return "Key";
        case TElementKind::Switch:
            return "Switch";
        case TElementKind::Display:
            return "Display";
    }
    return "";  // not an element kind at all
}

// One event as the page shows it: what happened, to which element or with which text.
Json EventRecord(const TPanelModel::Event& e) {
    using K = TPanelModel::EventKind;
    switch (e.kind) {
        case K::Repaint:
            return {{"event", "repaint"},
                    {"element", e.name},
                    {"tag", e.value},
                    {"picture", PictureName(e.name, e.value)}};
        case K::Show:
            return {{"event", "show"},
                    {"element", e.name},
                    {"tag", e.value},
                    {"picture", PictureName(e.name, e.value)}};
        case K::Hide:
            return {{"event", "hide"}, {"element", e.name}};
        case K::Move:
            return {{"event", "move"}, {"element", e.name}, {"top", e.value}};
        case K::Caption:
            return {{"event", "caption"}, {"text", e.name}};
        case K::Display:
            return {{"event", "display"}, {"text", e.name}, {"lines", DisplayLines(e.name)}};
        case K::Warning:
            return {{"event", "warning"}, {"text", e.name}};
        case K::Help:
            return {{"event", "help"}};
        case K::About:
            return {{"event", "about"}};
    }
    return {{"event", "unknown"}};  // not an event kind at all; the page reports it
}

// The page's key codes, KeyboardEvent.key, as the bench's keyboard rules name them.
TKeyboardKey KeyboardKey(std::string_view key) {
    static constexpr std::pair<std::string_view, TKeyboardKey> kKeys[] = {
        {" ", TKeyboardKey::Space},        {"Enter", TKeyboardKey::Enter},
        {"ArrowLeft", TKeyboardKey::Left}, {"ArrowRight", TKeyboardKey::Right},
        {"ArrowUp", TKeyboardKey::Up},     {"ArrowDown", TKeyboardKey::Down},
        {"F1", TKeyboardKey::F1}};
    for (const auto& [name, code] : kKeys)
        if (name == key) return code;
    return TKeyboardKey::Other;
}

// A mouse button as the bit PointerEvent.buttons gives it, the other way from BenchButton.
int ButtonBit(TMouseButton button) {
    switch (button) {
        case TMouseButton::Left:
            return 1;
        case TMouseButton::Right:
            return 2;
        case TMouseButton::Other:
            return 4;
    }
    return 4;
}

const char* ActionName(TKeyboardAction::TKind kind) {
    using K = TKeyboardAction::TKind;
    switch (kind) {
        case K::Pass:
            return "pass";
        case K::Ignore:
            return "ignore";
        case K::Press:
            return "press";
        case K::Release:
            return "release";
        case K::Click:
            return "click";
        case K::Turn:
            return "turn";
    }
    return "pass";  // not an action at all: the key goes on as any other
}

// One cell as the page shows it: its value, its kind, its mark and whether the journal
// reproduces it.
Json CellRecord(const TReport& report, const std::string& id, TCellKind kind) {
    const auto found = report.cells.find(id);
    const std::string value = found == report.cells.end() ? std::string() : found->second;
    const auto marked = report.marks.find(id);
    const TMark mark = marked == report.marks.end() ? TMark::None : marked->second;
    const bool notObserved = gSession->IsUnobserved(id);
    return {{"id", id},
            {"kind", NameOf(kCellKindNames, kind)},
            {"value", value},
            // A code word is said digit by digit, as the panel's are.
            {"heard", ForTheEar(value)},
            {"mark", NameOf(kMarkNames, mark)},
            {"notObserved", notObserved},
            {"state", CellState(kind, mark, value.empty(), notObserved)}};
}

// The report as its paper forms lay it out, every cell filled in as the report holds it.
Json ReportRecord() {
    const TReport& report = gSession->Report();
    Json experiments = Json::array(), sections, items;
    TFormWalk walk;
    walk.experiment = [&](const TExperimentForm&) { sections = Json::array(); };
    walk.section = [&](const TExperimentForm&, const TSectionForm&) { items = Json::array(); };
    walk.field = [&](const TExperimentForm& form, const TItemForm& item) {
        items.push_back({{"caption", item.caption},
                         {"words", item.words},
                         {"field", CellRecord(report, FieldId(form.number, item.id), item.kind)}});
    };
    walk.table = [&](const TExperimentForm& form, const TItemForm& item, int count) {
        Json columns = Json::array();
        for (const TColumnForm& column : item.columns) columns.push_back(column.caption);
        Json rows = Json::array();
        for (int row = 1; row <= count; ++row) {
            Json cells = Json::array();
            for (const TColumnForm& column : item.columns)
                cells.push_back(
                    CellRecord(report, CellId(form.number, item.id, row, column.id), column.kind));
            rows.push_back(std::move(cells));
        }
        items.push_back({{"caption", item.caption}, {"columns", columns}, {"rows", rows}});
    };
    walk.sectionDone = [&](const TExperimentForm&, const TSectionForm& section) {
        sections.push_back({{"heading", section.heading}, {"items", std::move(items)}});
    };
    walk.experimentDone = [&](const TExperimentForm& form) {
        experiments.push_back(
            {{"number", form.number}, {"goal", form.goal}, {"sections", std::move(sections)}});
    };
    WalkForms(report.tasks, walk);
    Json tasks = Json::array();
    for (const TTask& task : ReportTasks(report))
        tasks.push_back(
            {{"experiment", task.experiment}, {"text", task.text}, {"done", task.done}});
    return {{"student", report.student},
            {"group", report.group},
            {"date", report.date},
            {"checkedBy", report.checkedBy},
            {"grade", report.grade},
            {"variant", report.tasks.variant},
            {"code", report.tasks.code},
            {"codeName", CodeTypeName(report.tasks.code)},
            {"experiments", experiments},
            {"tasks", tasks},
            {"stillToDo", gSession->StillToDo()},
            {"audit", AuditSentences(gSession->Audit())},
            {"unsaved", gSession->Unsaved()},
            {"checks", gSession->Checks()},
            // The marks a resumed or opened report holds, counted as «Проверить» counts them.
            {"tally", gSession->Checks() > 0 ? CheckSummary(report) : std::string()}};
}

TKeyboardRole RoleOf(std::string_view element) {
    for (const TElementPlace& place : kMainLayout)
        if (place.name == element) return KeyboardRole(place.kind);
    return TKeyboardRole::None;
}

}  // namespace

extern "C" {

// The elements of the main window in stacking order.
EMSCRIPTEN_KEEPALIVE const char* trv_layout() {
    Json records = Json::array();
    for (const TElementPlace& place : kMainLayout) {
        records.push_back({{"element", place.name},
                           {"kind", KindName(place.kind)},
                           {"left", place.left},
                           {"top", place.top},
                           {"width", place.width},
                           {"height", place.height}});
    }
    return Hand(records);
}

// The About window's contents in creation order.
EMSCRIPTEN_KEEPALIVE const char* trv_about_layout() {
    Json records = Json::array();
#define ABOUT_ELEMENT(name, kind, left, top, width, height, font, pixelSize, bold, text) \
    records.push_back({{"element", #name},                                               \
                       {"kind", #kind},                                                  \
                       {"left", left},                                                   \
                       {"top", top},                                                     \
                       {"width", width},                                                 \
                       {"height", height},                                               \
                       {"font", #font},                                                  \
                       {"pixelSize", pixelSize},                                         \
                       {"bold", bool(bold)},                                             \
                       {"text", text}});
#include "layout/frmAbout.inc"
#undef ABOUT_ELEMENT
    return Hand(records);
}

// A new bench, as the window starts: elements set up and the pair (1, 1) laid out.
EMSCRIPTEN_KEEPALIVE void trv_start() {
    gPanel = std::make_unique<TPanelModel>();
    StartBench(*gPanel);
    gSession = std::make_unique<TLabSession>(*gPanel);
}

// `keyboard` 1 when the action came from the keyboard, for the journal.
EMSCRIPTEN_KEEPALIVE void trv_press_key(const char* name, int keyboard) {
    gSession->PressKey(name, keyboard ? TInputSource::Keyboard : TInputSource::Mouse);
}
EMSCRIPTEN_KEEPALIVE void trv_release_key(const char* name, int keyboard) {
    gSession->ReleaseKey(name, keyboard ? TInputSource::Keyboard : TInputSource::Mouse);
}

// buttonBit: the button's bit as PointerEvent.buttons gives it, 1 left, 2 right.
EMSCRIPTEN_KEEPALIVE void trv_press_switch(const char* name, int buttonBit, int keyboard) {
    gSession->TurnSwitch(name, BenchButton(buttonBit),
                         keyboard ? TInputSource::Keyboard : TInputSource::Mouse);
}

// What the window does once every mouse button is up: a key still shown pressed, whose release
// a modal box swallowed, comes up without acting.
EMSCRIPTEN_KEEPALIVE void trv_release_stray_keys() { gSession->ReleaseStrayKeys(); }

// What a screen reader and the keyboard get from the panel as the bench now stands: every element
// the pair presents, in reading order, with its name, its place in the Tab order (-1 for none),
// its state and, for a switch, its position read out and its last position.
EMSCRIPTEN_KEEPALIVE const char* trv_access() {
    Json records = Json::array();
    const std::vector<std::string_view> focus = FocusOrder(*gPanel);
    for (const std::string_view element : ReadingOrder(*gPanel)) {
        int tabIndex = -1;
        for (std::size_t i = 0; i < focus.size(); ++i)
            if (focus[i] == element) tabIndex = int(i);
        const int tag = gPanel->Tag(element);
        records.push_back({{"element", element},
                           {"name", AccessibleName(*gPanel, element)},
                           {"tabIndex", tabIndex},
                           {"tag", tag},
                           {"valueText", SwitchValueText(element, tag)},
                           {"lastPosition", SwitchPositions(element)}});
    }
    return Hand(records);
}

// What to say after an action that took the caption and the display from the first two texts
// to the last two; empty when nothing worth saying changed.
EMSCRIPTEN_KEEPALIVE const char* trv_change_announcement(const char* captionBefore,
                                                         const char* displayBefore,
                                                         const char* captionAfter,
                                                         const char* displayAfter) {
    gOut = ChangeAnnouncement(captionBefore, displayBefore, captionAfter, displayAfter);
    return gOut.c_str();
}

// What a key of the page's keyboard does, going down or up (`down` 1 or 0), on the focused
// element (empty for none): the action, the element it is done to (a shortcut's, wherever the
// focus is) and, for a turn, the mouse button's bit.
EMSCRIPTEN_KEEPALIVE const char* trv_keyboard(const char* element, const char* key, int down,
                                              int repeat) {
    const TKeyboardKey code = KeyboardKey(key);
    std::string_view target = element;
    TKeyboardAction action;
    if (const std::string_view shortcut = ShortcutElement(code); down && !shortcut.empty()) {
        target = shortcut;
        action.kind = repeat ? TKeyboardAction::TKind::Ignore : TKeyboardAction::TKind::Click;
    } else {
        action = down ? KeyDownAction(RoleOf(element), code, repeat)
                      : KeyUpAction(RoleOf(element), code, repeat);
    }
    return Hand({{"action", ActionName(action.kind)},
                 {"element", target},
                 {"buttonBit", ButtonBit(action.button)}});
}

// The events since the last call, oldest first, and clears them.
EMSCRIPTEN_KEEPALIVE const char* trv_take_events() {
    Json records = Json::array();
    for (const TPanelModel::Event& e : gPanel->events) records.push_back(EventRecord(e));
    gPanel->events.clear();
    return Hand(records);
}

// ----- the lab report -----

// Room for a file's bytes in the module's memory, which grows to take them; the page frees it.
EMSCRIPTEN_KEEPALIVE char* trv_alloc(int size) {
    return static_cast<char*>(std::malloc(std::size_t(std::max(size, 1))));
}
EMSCRIPTEN_KEEPALIVE void trv_free(char* data) { std::free(data); }

// Why a file of this many bytes is no report, asked before it is read or copied; empty when its
// size is no reason.
EMSCRIPTEN_KEEPALIVE const char* trv_file_size_error(double bytes) {
    gOut =
        bytes > double(kMaxReportFileBytes) ? ReportSizeError(std::size_t(bytes)) : std::string();
    return gOut.c_str();
}

// A new report of a variant (1..30), dated as the page's locale writes today, on a bench as it
// starts; the page shows the bench's events.
EMSCRIPTEN_KEEPALIVE void trv_report_new(int variant, const char* date) {
    gSession->NewReport(variant, date);
}

EMSCRIPTEN_KEEPALIVE const char* trv_report() { return Hand(ReportRecord()); }

// Sets the student's name, group, date or a cell; whether it was set (a given or observed cell
// is not).
EMSCRIPTEN_KEEPALIVE int trv_report_set(const char* id, const char* value) {
    return gSession->Type(id, value) ? 1 : 0;
}

// The forms follow a variant chosen in the title block.
EMSCRIPTEN_KEEPALIVE void trv_report_variant(int variant) { gSession->ChooseVariant(variant); }

// «Проверить»; gives what it found, to be said.
EMSCRIPTEN_KEEPALIVE const char* trv_report_check() {
    gOut = gSession->Check();
    return gOut.c_str();
}

// The report's file as it now stands.
EMSCRIPTEN_KEEPALIVE const char* trv_report_file() {
    gOut = gSession->FileText();
    return gOut.c_str();
}

// The student has his file: the report in hand holds nothing unsaved.
EMSCRIPTEN_KEEPALIVE void trv_report_saved() { gSession->MarkSaved(); }

// Opens a report's file from its bytes: an empty text when it was taken up (the page then shows
// the bench's events), else the Russian message, and nothing has changed.
EMSCRIPTEN_KEEPALIVE const char* trv_report_open(const char* data, int size) {
    gOut = gSession->Open(Bytes(data, size));
    return gOut.c_str();
}

// What the autosave has to keep since the last call: the whole file, or lines to append.
EMSCRIPTEN_KEEPALIVE const char* trv_autosave() {
    const TLabSession::TAutosave keep = gSession->TakeAutosave();
    return Hand({{"whole", keep.whole}, {"text", keep.text}});
}

// What an unfinished report kept in the browser is, to offer it back: whether the student put
// anything in it, whose, of which variant, from when (its last action's time, 0 for none), or
// why it cannot be read. The snapshot and the lines follow one another in the bytes given.
EMSCRIPTEN_KEEPALIVE const char* trv_autosave_peek(const char* data, int snapshotSize,
                                                   int linesSize) {
    TReportFile file;
    const std::string error =
        ReadAutosave(Bytes(data, snapshotSize), Bytes(data + snapshotSize, linesSize), file);
    const bool owned = error.empty() && HoldsWork(file);
    return Hand({{"error", error},
                 {"owned", owned},
                 {"student", file.report.student},
                 {"group", file.report.group},
                 {"variant", file.report.tasks.variant},
                 {"time", file.journal.empty() ? 0.0 : double(file.journal.back().action.time)}});
}

// Takes the unfinished report back; as trv_report_open.
EMSCRIPTEN_KEEPALIVE const char* trv_autosave_resume(const char* data, int snapshotSize,
                                                     int linesSize) {
    gOut = gSession->Resume(Bytes(data, snapshotSize), Bytes(data + snapshotSize, linesSize));
    return gOut.c_str();
}

// The whole file of an unfinished report kept in the browser, to be put aside; empty when it
// cannot be read.
EMSCRIPTEN_KEEPALIVE const char* trv_autosave_whole(const char* data, int snapshotSize,
                                                    int linesSize) {
    TReportFile file;
    gOut =
        ReadAutosave(Bytes(data, snapshotSize), Bytes(data + snapshotSize, linesSize), file).empty()
            ? WriteReportFile(file)
            : std::string();
    return gOut.c_str();
}

// The journal, an action a record with the words both editions show.
EMSCRIPTEN_KEEPALIVE const char* trv_journal() {
    Json records = Json::array();
    for (const TJournalEntry& e : gSession->Journal().Entries()) {
        const TJournalRow row = JournalRow(e);
        records.push_back({{"time", double(e.action.time)},
                           {"action", row.action},
                           {"source", row.source},
                           {"display", row.display}});
    }
    return Hand(records);
}

EMSCRIPTEN_KEEPALIVE const char* trv_journal_csv() {
    gOut = JournalCsv(gSession->Journal().Entries());
    return gOut.c_str();
}

// The teacher's check of the files opened at once: add each, then take the results, which
// also forgets them.
EMSCRIPTEN_KEEPALIVE void trv_group_add(const char* file, const char* data, int size) {
    gGroup.push_back({file, std::string(Bytes(data, size))});
}
EMSCRIPTEN_KEEPALIVE const char* trv_group_check() {
    const std::vector<TReportResult> results = CheckReports(gGroup);
    gGroup.clear();
    Json records = Json::array();
    for (const TReportResult& r : results) {
        Json experiments = Json::array();
        for (const TExperimentResult& e : r.experiments)
            experiments.push_back({{"tasksDone", e.tasksDone},
                                   {"tasks", e.tasks},
                                   {"right", e.right},
                                   {"wrong", e.wrong},
                                   {"unobserved", e.unobserved}});
        records.push_back({{"file", r.file},
                           {"error", r.error},
                           {"student", r.student},
                           {"group", r.group},
                           {"variant", r.variant},
                           {"experiments", experiments},
                           {"checks", r.checks},
                           {"unobservedCells", r.unobservedCells},
                           {"wrongCells", r.wrongCells},
                           {"unreproduced", r.unreproduced},
                           {"tasksOfVariant", r.tasksOfVariant},
                           {"sameJournalAs", r.sameJournalAs}});
    }
    gOut = ResultCsv(results);
    return Hand({{"results", records}, {"csv", gOut}});
}

// ----- a course site (SCORM): the session kept in the learner's state -----

// What the site keeps and is told: the session in at most `room` characters, whether its
// journal was left out (and the sentence that says so), and the marks of the last «Проверить».
EMSCRIPTEN_KEEPALIVE const char* trv_site_state(int room) {
    const TCompactSession kept = gSession->Compact(std::size_t(std::max(room, 0)));
    const TSiteMarks marks = SiteMarks(gSession->Report());
    Json answers = Json::array();
    for (const TCellAnswer& a : marks.answers)
        answers.push_back({{"id", a.id}, {"answer", a.answer}, {"right", a.right}});
    return Hand({{"data", kept.text},
                 {"journalLeftOut", kept.journalLeftOut},
                 {"leftOutSaid", kJournalLeftOut},
                 {"right", marks.right},
                 {"typed", marks.typed},
                 {"complete", marks.complete},
                 {"answers", answers}});
}

// Takes up the session the site kept: the Russian message why not (then nothing has changed),
// or what to tell the student about it (its audit, a journal the site could not keep).
EMSCRIPTEN_KEEPALIVE const char* trv_site_resume(const char* data, int size) {
    bool leftOut = false;
    const std::string error = gSession->ResumeCompact(Bytes(data, size), leftOut);
    std::vector<std::string> said;
    if (error.empty()) said = AuditSentences(gSession->Audit());
    if (leftOut) said.insert(said.begin(), std::string(kJournalNotKept));
    return Hand({{"error", error}, {"said", said}});
}

// The variant the activity's launch data gives this learner; 0: the student chooses.
EMSCRIPTEN_KEEPALIVE int trv_site_variant(const char* launchData, const char* learnerId) {
    return LaunchVariant(launchData, learnerId);
}

}  // extern "C"
