#pragma once

#include <string>
#include <vector>

#include "unJournal.h"

// The journal as a spreadsheet: one row per action with its time (UTC), what was done, with what,
// and what the bench then showed. Comma-separated, so LibreOffice Calc opens it as it is, the
// words and lamps kept as text; a byte order mark tells it the text is UTF-8.
std::string JournalCsv(const std::vector<TJournalEntry>& entries);

// An action as the journal shows it to a person: "нажата клавиша", "переключатель назад".
std::string ActionWords(const TAction& action);

// An entry as the journal's table shows it to a person on either edition: what was done and to
// which element, with what, and the display it left (its lines joined by " | "; empty when
// nothing changed).
struct TJournalRow {
    std::string action, source, display;
};
TJournalRow JournalRow(const TJournalEntry& entry);
