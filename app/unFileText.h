#pragma once

#include <QString>
#include <string>

// Whole files in and out, the same way for every report, journal and autosave the program keeps.

// Written to a temporary file and renamed, so a crash or a kill while writing leaves the old
// file whole. False with a Russian message in `error` (when given).
bool WriteWholeFile(const QString& path, const std::string& text, QString* error);

// A report's text, refused before it is read when the file is too large to be one.
bool ReadReportText(const QString& path, std::string& text, QString* error);
