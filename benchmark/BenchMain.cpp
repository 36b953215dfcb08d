#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstring>

#include "BenchProbe.h"
#include "unPictures.h"

int main(int argc, char** argv) {
    // The real window, with nothing shown on the desktop and no display needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 2 && std::strcmp(argv[1], "--probe=bench") == 0) return RunBenchProbe(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--probe=bare") == 0)
        return RunBareProbe(argc, argv, false);
    if (argc == 2 && std::strcmp(argv[1], "--probe=text") == 0)
        return RunBareProbe(argc, argv, true);

    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    RegisterPanelFonts();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
