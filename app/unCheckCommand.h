#pragma once

#include <QStringList>

// The teacher's command, `trevalon --check FILE|FOLDER... [--csv]`: checks the reports named, and
// every report in the folders named, and prints a line (or a CSV row) per report. No window: it
// runs where there is no display.

// Whether the arguments ask for the check rather than the bench.
bool IsCheckCommand(int argc, char** argv);

// Runs the check on the arguments after the program's name; returns the exit status: 0 when
// every report was read, 1 when one could not be, or none was found, 2 for a wrong command.
int RunCheckCommand(const QStringList& arguments);
