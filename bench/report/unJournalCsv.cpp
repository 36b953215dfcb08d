/*
 * Turns journal entries into words for a person, either as one table row (JournalRow) or as CSV
 * text with a header (JournalCsv). Both take their wording for the action and its source from
 * ActionWords and SourceWords, so the table and the spreadsheet agree. The functions share no
 * state and depend only on the entries given, so they can be called in any order.
 */
#include "unJournalCsv.h"

#include <cstdio>

#include "unCsv.h"

namespace {

// A word or the lamps with a blank between symbols: a spreadsheet would take "0110" for the
// number 110 and a row of forty lamps for a number in exponent form.
std::string Spaced(const std::string& symbols) {
    std::string spaced;
    for (const char c : symbols) {
        if (!spaced.empty()) spaced += ' ';
        spaced += c;
    }
    return spaced;
}

// "2026-12-16 01:02:03.456" from milliseconds since 1970, without the C library's time zone
// state: days to a civil date by the proleptic Gregorian calendar.
std::string TimeText(int64_t ms) {
    // Division rounds toward zero, so a time before 1970 leaves negative remainders; the two
    // corrections borrow from the larger unit. For -1 ms they give second 86399 of day -1 and 999
    // ms, that is 1969-12-31 23:59:59.999.
    int64_t seconds = ms / 1000, millis = ms % 1000;
    if (millis < 0) millis += 1000, --seconds;
    int64_t days = seconds / 86400, rest = seconds % 86400;
    if (rest < 0) rest += 86400, --days;
    // Days now count from 1 March of year 0, so a leap day is the last of its year and needs no
    // special case. Day 0 becomes 719468: era 4, doe 135080, yoe 369, doy 306, mp 10, which gives
    // 1 January and, with the year carried for months 1 and 2, 1970.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char text[128];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld.%03lld",
                  static_cast<long long>(year), static_cast<long long>(month),
                  static_cast<long long>(day), static_cast<long long>(rest / 3600),
                  static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60),
                  static_cast<long long>(millis));
    return text;
}

}  // namespace

std::string ActionWords(const TAction& action) {
    switch (action.kind) {
        case TActionKind::PressKey:
            return "нажата клавиша";
        case TActionKind::ReleaseKey:
            return "отпущена клавиша";
        case TActionKind::TurnSwitch:
            return action.button == TMouseButton::Right ? "переключатель назад"
                                                        : "переключатель вперёд";
        case TActionKind::ReleaseStrayKeys:
            return "отпущены зависшие клавиши";
        case TActionKind::Check:
            return "«Проверить»";
    }
    return {};
}

std::string SourceWords(const TAction& action) {
    // The session records a check with the mouse as a mere filler, so no source is named for it.
    if (action.kind == TActionKind::Check) return {};
    return action.source == TInputSource::Keyboard ? "клавиатура" : "мышь";
}

TJournalRow JournalRow(const TJournalEntry& entry) {
    TJournalRow row{ActionWords(entry.action), SourceWords(entry.action), {}};
    if (!entry.action.element.empty()) row.action += " " + entry.action.element;
    if (entry.observation)
        for (const std::string& line : entry.observation->display)
            row.display += (row.display.empty() ? "" : " | ") + line;
    return row;
}

std::string JournalCsv(const std::vector<TJournalEntry>& entries) {
    std::string csv = "\xEF\xBB\xBF" + CsvRow({"Время (UTC)", "Действие", "Элемент", "Чем", "S41",
                                               "S42", "Введено", "Второе слово", "Лампы", "Табло"});
    for (const TJournalEntry& entry : entries) {
        const TAction& a = entry.action;
        std::vector<std::string> row = {TimeText(a.time), ActionWords(a), a.element,
                                        SourceWords(a)};
        // An action that changed nothing ends its row after the first four fields; the six bench
        // columns are filled only where an observation was kept.
        if (const auto& seen = entry.observation) {
            std::string display;
            for (const std::string& line : seen->display)
                display += (display.empty() ? "" : "\n") + line;
            row.insert(row.end(),
                       {std::to_string(seen->codeType), std::to_string(seen->mode),
                        Spaced(seen->entered), Spaced(seen->second), Spaced(seen->lamps), display});
        }
        csv += CsvRow(row);
    }
    return csv;
}
