#pragma once

#include <QString>

// The benchmark starts itself again as a probe, a process of its own that the window benchmarks
// measure from outside: a fresh process is the only way to see start-up, peak memory and
// pictures that nothing has drawn yet, and to run the real window at another scale
// (QT_SCALE_FACTOR is read once, when the application object is made).
//
// A probe prints what it measures on its standard output, one line each:
//   frame            its window's first complete frame is painted
//   click US         one click and every paint it caused took US microseconds
//   visit C,M US     the same for a click that brought the bench to pair (C, M) for the first time
//   peak KIB         its peak resident memory, or "peak -" where the system does not tell it
namespace probe {

// The probes, named as on the command line: trevalon_benchmark --probe=NAME.
inline const QString kBenchStart = QStringLiteral("bench-start");
inline const QString kLabelStart = QStringLiteral("label-start");
inline const QString kBenchSession = QStringLiteral("bench-session");
inline const QString kLabelSession = QStringLiteral("label-session");
inline const QString kFirstVisits = QStringLiteral("first-visits");
inline const QString kSwitchClicks = QStringLiteral("switch-clicks");
inline const QString kKeyClicks = QStringLiteral("key-clicks");

inline const QString kOption = QStringLiteral("--probe=");

}  // namespace probe

// Runs the probe `name`; the process's exit code. The application object is made here.
int RunProbe(int argc, char** argv, const QString& name);
