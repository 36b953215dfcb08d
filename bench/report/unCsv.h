#pragma once

#include <string>
#include <vector>

// One row of a comma-separated table, as LibreOffice Calc and other spreadsheets read it: a field
// with a comma, a quote or a line break in it is quoted, its quotes doubled; the row ends in
// CR LF.
std::string CsvRow(const std::vector<std::string>& fields);
