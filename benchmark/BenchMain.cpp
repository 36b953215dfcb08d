/*
 * Runs the whole benchmark suite, or a single probe when the command line names one. The window
 * benchmarks start this same executable again for each probe, so main settles that choice before
 * it sets up anything for the suite.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "Benchmarks.h"
#include "ProbeProcess.h"
#include "unCompactSession.h"
#include "unPictures.h"

namespace {

// What a course site keeps of the longest lab session the tests record, against its room.
void PrintCompactSession() {
    std::ifstream in(TREVALON_LONGEST_SESSION, std::ios::binary);
    TReportFile file;
    if (const std::string error =
            ReadReportFile(std::string(std::istreambuf_iterator<char>(in), {}), file);
        !error.empty()) {
        // A session that can't be read costs only this printed line; the benchmarks still run.
        std::fprintf(stderr, "%s: %s\n", TREVALON_LONGEST_SESSION, error.c_str());
        return;
    }
    // Written against the 2004 room alone; the SCORM 1.2 room is printed just for comparison.
    const TCompactSession kept = WriteCompactSession(file, kRoomScorm2004);
    std::printf(
        "Longest lab session: %zu actions, %zu characters in a course site (SCORM 1.2 keeps %zu, "
        "2004 keeps %zu)\n",
        file.journal.size(), kept.text.size(), kRoomScorm12, kRoomScorm2004);
}

}  // namespace

int main(int argc, char** argv) {
    // The real window, with nothing shown on the desktop and no display needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 2) {
        const QString option = QString::fromLocal8Bit(argv[1]);
        // RunProbe makes its own QApplication, and a process may hold only one, so this must
        // return before the one below. "--probe=key-clicks" passes on "key-clicks".
        if (option.startsWith(probe::kOption))
            return RunProbe(argc, argv, option.mid(probe::kOption.size()));
    }

    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so an argument still left is an error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    QApplication application(argc, argv);
    RegisterPanelFonts();
    RegisterWindowBenchmarks();
    RegisterPictureBenchmarks();
    PrintCompactSession();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
