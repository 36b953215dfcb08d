#include <benchmark/benchmark.h>

#include <QApplication>

#include "Benchmarks.h"
#include "ProbeProcess.h"
#include "unPictures.h"

int main(int argc, char** argv) {
    // The real window, with nothing shown on the desktop and no display needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 2) {
        const QString option = QString::fromLocal8Bit(argv[1]);
        if (option.startsWith(probe::kOption))
            return RunProbe(argc, argv, option.mid(probe::kOption.size()));
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    QApplication application(argc, argv);
    RegisterPanelFonts();
    RegisterWindowBenchmarks();
    RegisterPictureBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
