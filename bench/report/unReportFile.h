#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "unJournal.h"
#include "unReport.h"

// The report's file: UTF-8 JSON holding the report, the journal with the time of every action,
// and the marks. Written and read here once, for the desktop and the page alike; the format is
// described in docs/report-file.md.

inline constexpr std::string_view kReportExtension = ".trevalon-report";
inline constexpr int kReportFormatVersion = 1;
// Far above what a whole lab session writes (a few hundred kilobytes for thousands of actions)
// and checked before the text is parsed, so a huge or deeply nested file costs nothing.
inline constexpr std::size_t kMaxReportFileBytes = std::size_t(32) << 20;
inline constexpr int kMaxReportDepth = 16;

struct TReportFile {
    TReport report;
    std::vector<TJournalEntry> journal;
    bool operator==(const TReportFile&) const = default;
};

std::string WriteReportFile(const TReportFile& file);

// The message for a file of this size when it is too large to be a report, else empty; for a
// reader that can ask before it reads.
std::string ReportSizeError(std::size_t bytes);

// Reads a file's text into `file`. Returns an empty text on success; otherwise a Russian message
// that names what is wrong, and `file` is left exactly as it was.
std::string ReadReportFile(std::string_view text, TReportFile& file);

// Whether an unfinished report holds anything of the student's own: a name or a group, a cell
// he typed, or an action at the bench. Only such a report is offered back at the next start.
bool HoldsWork(const TReportFile& file);

// The autosave: the whole file now and then (on opening, on saving), and after it one line
// appended per finished action or typed cell, so a crash loses nothing up to the last one and a
// click never rewrites a file that grows with the journal.
std::string AutosaveLine(const TJournalEntry& entry);
std::string AutosaveLine(const std::string& cellId, const std::string& value);
// Reads the snapshot and the lines appended since. A last line a crash cut short is left out;
// anything else wrong is refused as ReadReportFile refuses it, leaving `file` as it was.
std::string ReadAutosave(std::string_view snapshot, std::string_view lines, TReportFile& file);
