#pragma once

#include <QString>
#include <set>
#include <string>

#include "unReport.h"

class QPrinter;

// The report as the paper form prints it: the title block, then each experiment's tables with
// the values filled in; a typed cell carries its mark, an observed cell that the journal does not
// reproduce says so.
// `parameterWidth`: the width in pixels of a parameter's column (k, n, d…).
QString ReportHtml(const TReport& report, const std::set<std::string>& unobserved,
                   int parameterWidth);

// Prints on A4 through the printer given (a real one, or a PDF file).
void PrintReport(const TReport& report, const std::set<std::string>& unobserved, QPrinter& printer);
