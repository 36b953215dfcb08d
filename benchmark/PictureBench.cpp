#include <benchmark/benchmark.h>

#include <QPixmap>
#include <QPixmapCache>
#include <chrono>

#include "Benchmarks.h"
#include "unPictures.h"

namespace {

// A picture drawn as an element's first paint at a ratio draws it: PicturePixmap with nothing
// kept. A switch's figure includes its dial face, which is drawn once for all its positions.
// Glyphs that Qt has rasterised stay cached from one iteration to the next.
void Picture(benchmark::State& state, const QString& name, qreal ratio) {
    for (auto _ : state) {
        QPixmapCache::clear();
        const auto start = std::chrono::steady_clock::now();
        const QPixmap pixmap = PicturePixmap(name, ratio);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(pixmap.cacheKey());
    }
    QPixmapCache::clear();
}

}  // namespace

void RegisterPictureBenchmarks() {
    for (const QString& name : PictureNames()) {
        for (int scale : {100, 200}) {
            benchmark::RegisterBenchmark(
                ("Picture/" + name + "/" + QString::number(scale) + "%").toStdString().c_str(),
                [name, scale](benchmark::State& state) { Picture(state, name, scale / 100.0); })
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(10);
        }
    }
}
