#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Benchmarks.h"
#include "ProbeProcess.h"

// The measures on the real window, each taken in probes: processes of their own, at 100 % or
// with QT_SCALE_FACTOR=2 at 200 %. The figures are in the counters; the time column is the
// mean over the iterations of what each benchmark says it times.

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kTimeoutMs = 120'000;

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

struct TProbeReport {
    double frameMs = 0;  // from starting the process to its first complete frame
    std::optional<double> peakMiB;
    std::vector<double> clicksUs;
    std::map<QString, double> visitsUs;  // by pair, "C,M"
};

void Read(TProbeReport& report, const QByteArray& line, double sinceStartMs) {
    const QList<QByteArray> words = line.trimmed().split(' ');
    const QByteArray& what = words[0];
    if (what == "frame") report.frameMs = sinceStartMs;
    if (what == "click" && words.size() == 2) report.clicksUs.push_back(words[1].toDouble());
    if (what == "visit" && words.size() == 3)
        report.visitsUs[QString::fromLatin1(words[1])] = words[2].toDouble();
    if (what == "peak" && words.size() == 2 && words[1] != "-")
        report.peakMiB = words[1].toDouble() / 1024;
}

// Starts this program again as the probe `name` at `scalePercent` and reads what it says until
// it ends. The time to its first frame is taken here, from before the process is started.
TProbeReport RunProbeProcess(const QString& name, int scalePercent) {
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    if (scalePercent != 100)
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"),
                           QString::number(scalePercent / 100.0));
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.setProgram(QCoreApplication::applicationFilePath());
    probe.setArguments({probe::kOption + name});

    TProbeReport report;
    const auto start = TClock::now();
    probe.start();
    if (!probe.waitForStarted(kTimeoutMs))
        qFatal("the %s probe did not start: %s", qPrintable(name), qPrintable(probe.errorString()));
    const auto readLines = [&] {
        while (probe.canReadLine())
            Read(report, probe.readLine(),
                 std::chrono::duration<double, std::milli>(TClock::now() - start).count());
    };
    while (probe.waitForReadyRead(kTimeoutMs)) readLines();
    probe.waitForFinished(kTimeoutMs);
    readLines();
    if (probe.state() != QProcess::NotRunning) {
        probe.kill();
        probe.waitForFinished();
        qFatal("the %s probe did not end", qPrintable(name));
    }
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        qFatal("the %s probe failed: %s", qPrintable(name), qPrintable(probe.errorString()));
    if (report.frameMs == 0) qFatal("the %s probe showed no frame", qPrintable(name));
    return report;
}

std::string Goal(const char* goal, bool holds) {
    return std::string("goal ") + goal + (holds ? ": holds" : ": missed");
}

// Clicks on a bench that has drawn all it shows: the median over every click of the probes.
void Clicks(benchmark::State& state, const QString& probeName, int scalePercent) {
    std::vector<double> all;
    for (auto _ : state) {
        const TProbeReport report = RunProbeProcess(probeName, scalePercent);
        if (report.clicksUs.empty()) qFatal("the %s probe clicked nothing", qPrintable(probeName));
        state.SetIterationTime(Median(report.clicksUs) / 1e6);
        all.insert(all.end(), report.clicksUs.begin(), report.clicksUs.end());
    }
    const double median = Median(all);
    state.counters["median_us"] = median;
    state.SetLabel(Goal("under 1 ms", median < 1000));
}

// The first visit of each of the 20 pairs after the first, each in a fresh process, so that
// the pictures are drawn then. Each pair's figure is its median over the processes.
void FirstVisits(benchmark::State& state, int scalePercent) {
    std::map<QString, std::vector<double>> byPair;
    for (auto _ : state) {
        const TProbeReport report = RunProbeProcess(probe::kFirstVisits, scalePercent);
        if (report.visitsUs.size() != 20)
            qFatal("the first-visit probe saw %zu new pairs, not 20", report.visitsUs.size());
        std::vector<double> visits;
        for (const auto& [pair, us] : report.visitsUs) {
            byPair[pair].push_back(us);
            visits.push_back(us);
        }
        state.SetIterationTime(Median(visits) / 1e6);
    }
    std::vector<double> medians;
    QString slowest;
    double worst = 0;
    for (const auto& [pair, times] : byPair) {
        medians.push_back(Median(times));
        if (medians.back() > worst) {
            worst = medians.back();
            slowest = pair;
        }
    }
    state.counters["median_ms"] = Median(medians) / 1000;
    state.counters["slowest_ms"] = worst / 1000;
    state.SetLabel("slowest (" + slowest.toStdString() + "), " +
                   Goal("under 16 ms", worst < 16'000));
}

// The bench's median and the label window's side by side, and how many times the label's the
// bench's is; the goal is for 100 %.
void ReportAgainstLabel(benchmark::State& state, const std::vector<double>& bench,
                        const std::vector<double>& label, const std::string& unit, int scalePercent,
                        const char* goalText, double goal) {
    const double ratio = Median(bench) / Median(label);
    state.counters["bench_" + unit] = Median(bench);
    state.counters["label_" + unit] = Median(label);
    state.counters["x_label"] = ratio;
    if (scalePercent == 100) state.SetLabel(Goal(goalText, ratio <= goal));
}

// From starting the process to the first complete frame: the bench as the program starts it,
// and beside it a plain window of the same size with one line of text in a label, started in
// turn so that both meet the same load.
void StartUp(benchmark::State& state, int scalePercent) {
    std::vector<double> bench, label;
    for (auto _ : state) {
        bench.push_back(RunProbeProcess(probe::kBenchStart, scalePercent).frameMs);
        label.push_back(RunProbeProcess(probe::kLabelStart, scalePercent).frameMs);
        state.SetIterationTime(bench.back() / 1e3);
    }
    ReportAgainstLabel(state, bench, label, "ms", scalePercent, "at most 1.3 x label", 1.3);
}

// The peak resident memory of a session that visits every pair and clicks a key in each,
// beside the window with one label clicked as often. The time column is the bench's session.
void PeakMemory(benchmark::State& state, int scalePercent) {
    std::vector<double> bench, label;
    for (auto _ : state) {
        const auto start = TClock::now();
        const TProbeReport report = RunProbeProcess(probe::kBenchSession, scalePercent);
        state.SetIterationTime(std::chrono::duration<double>(TClock::now() - start).count());
        const TProbeReport labelReport = RunProbeProcess(probe::kLabelSession, scalePercent);
        if (report.peakMiB && labelReport.peakMiB) {
            bench.push_back(*report.peakMiB);
            label.push_back(*labelReport.peakMiB);
        }
    }
    if (bench.empty()) {
        state.SetLabel("not measured: this system does not tell a process's peak memory");
        return;
    }
    ReportAgainstLabel(state, bench, label, "mib", scalePercent, "at most 1.25 x label", 1.25);
}

template <typename Function>
void Register(const std::string& name, int scalePercent, int iterations, benchmark::TimeUnit unit,
              Function measure) {
    benchmark::RegisterBenchmark(
        ("Window/" + name + "/" + std::to_string(scalePercent) + "%").c_str(),
        [measure, scalePercent](benchmark::State& state) { measure(state, scalePercent); })
        ->UseManualTime()
        ->Unit(unit)
        ->Iterations(iterations);
}

}  // namespace

void RegisterWindowBenchmarks() {
    for (int scale : {100, 200}) {
        Register("SwitchClick", scale, 3, benchmark::kMicrosecond,
                 [](benchmark::State& s, int p) { Clicks(s, probe::kSwitchClicks, p); });
        Register("KeyClick", scale, 3, benchmark::kMicrosecond,
                 [](benchmark::State& s, int p) { Clicks(s, probe::kKeyClicks, p); });
    }
    Register("FirstVisit", 200, 5, benchmark::kMillisecond, FirstVisits);
    for (int scale : {100, 200}) Register("StartUp", scale, 30, benchmark::kMillisecond, StartUp);
    for (int scale : {100, 200})
        Register("PeakMemory", scale, 3, benchmark::kMillisecond, PeakMemory);
}
