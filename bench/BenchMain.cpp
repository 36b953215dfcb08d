#include <benchmark/benchmark.h>

#include <QApplication>

#include "unPictures.h"

int main(int argc, char** argv) {
    // The real window, with nothing shown on the desktop and no display needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    RegisterPanelFonts();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
