#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QtMath>
#include <algorithm>
#include <chrono>

#include "unPictures.h"

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::duration d) { return std::chrono::duration<double>(d).count(); }

// The plain widget's time per iteration and how many times the bench's measure is.
void ReportBare(benchmark::State& state, double seconds, double bareSeconds) {
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["bare_us"] = bareSeconds / n * 1e6;
    state.counters["x_bare"] = bareSeconds > 0 ? seconds / bareSeconds : 0;
}

// The element's paint: a fresh off-screen image at the screen's ratio, filled with the button
// colour, with the picture drawn on it, as every repaint of an element does.
void DrawOnce(const QString& name, QSize size, qreal ratio, const QColor& fill) {
    QImage image(qCeil(size.width() * ratio), qCeil(size.height() * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(fill);
    QPainter canvas(&image);
    DrawPicture(canvas, name);
    canvas.end();
    benchmark::DoNotOptimize(image.constBits());
}

// A plain QWidget of the picture's size painted into the same kind of image.
void DrawBare(QWidget& bare, QSize size, qreal ratio) {
    QImage image(qCeil(size.width() * ratio), qCeil(size.height() * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    bare.render(&image);
    benchmark::DoNotOptimize(image.constBits());
}

// Each iteration draws the picture and paints the plain widget; the drawing's time is the
// benchmark's, the plain widget's goes beside it as a counter.
void Picture(benchmark::State& state, QString name, qreal ratio) {
    const QSize size = PictureSize(name);
    QWidget bare;
    bare.resize(size);
    const QColor fill = bare.palette().color(QPalette::Button);
    double seconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        const auto start = TClock::now();
        DrawOnce(name, size, ratio, fill);
        const auto drawn = TClock::now();
        DrawBare(bare, size, ratio);
        seconds += Seconds(drawn - start);
        bareSeconds += Seconds(TClock::now() - drawn);
        state.SetIterationTime(Seconds(drawn - start));
    }
    ReportBare(state, seconds, bareSeconds);
}

}  // namespace

// Registered at start-up, one pair of benchmarks per picture and scale.
const bool kPictureBenchmarks = [] {
    for (const QString& name : PictureNames()) {
        for (qreal ratio : {1.0, 2.0}) {
            benchmark::RegisterBenchmark(
                ("Picture/" + name + "/x" + QString::number(ratio)).toStdString().c_str(),
                [name, ratio](benchmark::State& state) { Picture(state, name, ratio); })
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();
