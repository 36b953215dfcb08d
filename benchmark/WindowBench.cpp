#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BenchProbe.h"
#include "FFPBox.h"
#include "unAbout.h"
#include "unLayout.h"
#include "unPictures.h"
#include "unProgram.h"
#include "unTrevalon.h"

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

double Micro(TClock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

// A plain QWidget of the bench's size: the floor under any window that answers a click by
// painting itself.
std::unique_ptr<QWidget> ShowBareWindow() {
    auto bare = std::make_unique<QWidget>();
    bare->setFixedSize(kClientWidth, kClientHeight);
    bare->show();
    if (!QTest::qWaitForWindowExposed(bare.get())) qFatal("the bare window was not exposed");
    QCoreApplication::processEvents();
    return bare;
}

// One click and every repaint it causes, also those that showing an element leaves for the
// next pass of the event loop.
void ClickAndSettle(QWindow* window, Qt::MouseButton button, QPoint at) {
    QTest::mouseClick(window, button, {}, at);
    QCoreApplication::processEvents();
}

// The plain widget clicked the same way and repainted whole.
double BareClick(QWidget& bare, Qt::MouseButton button) {
    const auto start = TClock::now();
    QTest::mouseClick(bare.windowHandle(), button, {}, bare.rect().center());
    bare.repaint();
    QCoreApplication::processEvents();
    return Micro(TClock::now() - start);
}

struct TBench {
    std::unique_ptr<TfrmTrevalon> main;
    std::unique_ptr<TAboutLink> about;

    TBench() {
        main = std::make_unique<TfrmTrevalon>();
        about = std::make_unique<TAboutLink>(*main);
        main->show();
        if (!QTest::qWaitForWindowExposed(main.get())) qFatal("the bench window was not exposed");
        QCoreApplication::processEvents();
    }
    QPoint Centre(std::string_view name) const { return main->Element(name)->geometry().center(); }
    void Click(std::string_view name, Qt::MouseButton button = Qt::LeftButton) {
        ClickAndSettle(main->windowHandle(), button, Centre(name));
    }
    void TurnTo(int codeType, int mode) {
        while (main->Tag("S41") < codeType) Click("S41");
        while (main->Tag("S41") > codeType) Click("S41", Qt::RightButton);
        while (main->Tag("S42") < mode) Click("S42");
        while (main->Tag("S42") > mode) Click("S42", Qt::RightButton);
    }
};

// Clicks on the switches that visit all 21 pairs and come back to (1, 1).
std::vector<std::pair<std::string_view, Qt::MouseButton>> SwitchTour() {
    std::vector<std::pair<std::string_view, Qt::MouseButton>> tour;
    for (int mode = 1; mode <= 3; ++mode) {
        for (int i = 0; i < 6; ++i) tour.emplace_back("S41", Qt::LeftButton);
        for (int i = 0; i < 6; ++i) tour.emplace_back("S41", Qt::RightButton);
        tour.emplace_back("S42", mode < 3 ? Qt::LeftButton : Qt::RightButton);
    }
    tour.emplace_back("S42", Qt::RightButton);
    return tour;
}

void Report(benchmark::State& state, std::vector<double>& times, std::vector<double>& bare) {
    const double median = Median(times), bareMedian = Median(bare);
    state.counters["median_us"] = median;
    state.counters["bare_median_us"] = bareMedian;
    state.counters["x_bare"] = bareMedian > 0 ? median / bareMedian : 0;
}

// A switch click: the switch turns, the bench is laid out afresh and every element it touches
// is repainted.
void SwitchClick(benchmark::State& state) {
    TBench bench;
    const auto bare = ShowBareWindow();
    const auto tour = SwitchTour();
    std::vector<double> times, bareTimes;
    std::size_t step = 0;
    for (auto _ : state) {
        const auto& [knob, button] = tour[step++ % tour.size()];
        const auto start = TClock::now();
        bench.Click(knob, button);
        const double us = Micro(TClock::now() - start);
        state.SetIterationTime(us / 1e6);
        times.push_back(us);
        bareTimes.push_back(BareClick(*bare, button));
    }
    Report(state, times, bareTimes);
}

// A key click: the key goes down, the experiment runs and lights its lamps and display, and the
// key comes up.
void KeyClick(benchmark::State& state, int codeType, int mode, std::vector<std::string_view> keys) {
    TBench bench;
    bench.TurnTo(codeType, mode);
    const auto bare = ShowBareWindow();
    std::vector<double> times, bareTimes;
    std::size_t step = 0;
    for (auto _ : state) {
        const std::string_view key = keys[step++ % keys.size()];
        const auto start = TClock::now();
        bench.Click(key);
        const double us = Micro(TClock::now() - start);
        state.SetIterationTime(us / 1e6);
        times.push_back(us);
        bareTimes.push_back(BareClick(*bare, Qt::LeftButton));
    }
    Report(state, times, bareTimes);
}

// ---- Start-up and memory, each in a process of its own ----

struct TProbeRun {
    double toFrameUs = 0;
    long peakRssKib = 0;
};

// Starts this program again as a probe and waits for it: the time from the start to the
// probe's first complete frame, and the probe's peak resident memory over its whole run as the
// probe itself reads it (a spawned child's rusage would count the parent's memory too).
TProbeRun RunProbe(const char* kind) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) qFatal("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string self = "/proc/self/exe", probe = std::string("--probe=") + kind;
    char* argv[] = {self.data(), probe.data(), nullptr};
    pid_t pid = 0;
    const auto start = TClock::now();
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ) != 0) qFatal("spawn");
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    TProbeRun run;
    char c = 0;
    std::string line;
    while (read(pipeFds[0], &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line == "frame") run.toFrameUs = Micro(TClock::now() - start);
        if (line.starts_with("peak ")) run.peakRssKib = std::stol(line.substr(5));
        line.clear();
    }
    close(pipeFds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("the %s probe failed", kind);
    if (run.toFrameUs == 0 || run.peakRssKib == 0) qFatal("the %s probe did not report", kind);
    return run;
}

// Besides the plain window, a plain window with one line of text in a label: what showing any
// text at all costs (the font database, shaping and glyphs), to read the bench's figure against.
void StartUp(benchmark::State& state) {
    std::vector<double> times, bareTimes, textTimes;
    for (auto _ : state) {
        const TProbeRun bench = RunProbe("bench");
        const TProbeRun bare = RunProbe("bare");
        const TProbeRun text = RunProbe("text");
        state.SetIterationTime(bench.toFrameUs / 1e6);
        times.push_back(bench.toFrameUs);
        bareTimes.push_back(bare.toFrameUs);
        textTimes.push_back(text.toFrameUs);
    }
    Report(state, times, bareTimes);
    const double text = Median(textTimes);
    state.counters["text_median_us"] = text;
    state.counters["x_text"] = text > 0 ? Median(times) / text : 0;
}

void PeakMemory(benchmark::State& state) {
    std::vector<double> peaks, barePeaks, textPeaks;
    for (auto _ : state) {
        const TProbeRun bench = RunProbe("bench");
        const TProbeRun bare = RunProbe("bare");
        const TProbeRun text = RunProbe("text");
        state.SetIterationTime(bench.toFrameUs / 1e6);
        peaks.push_back(double(bench.peakRssKib));
        barePeaks.push_back(double(bare.peakRssKib));
        textPeaks.push_back(double(text.peakRssKib));
    }
    const double peak = Median(peaks), barePeak = Median(barePeaks);
    state.counters["peak_rss_mib"] = peak / 1024;
    state.counters["bare_peak_rss_mib"] = barePeak / 1024;
    state.counters["x_bare"] = barePeak > 0 ? peak / barePeak : 0;
    state.counters["text_peak_rss_mib"] = Median(textPeaks) / 1024;
}

// Notes the first paint of every widget of a window.
class TFrameWatch : public QObject {
public:
    explicit TFrameWatch(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
    ~TFrameWatch() override { qApp->removeEventFilter(this); }

    // Every shown widget on the window has been painted at least once; a window without any
    // has been painted itself. (Where opaque children cover it whole, Qt paints no window.)
    bool Complete() const {
        const auto children = window_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        if (children.isEmpty()) return painted_.count(&window_) != 0;
        return std::all_of(children.begin(), children.end(),
                           [this](QWidget* w) { return !w->isVisible() || painted_.count(w); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted_.insert(watched);
        return false;
    }

private:
    QWidget& window_;
    std::set<const QObject*> painted_;
};

// The peak resident memory of this process so far.
void ReportPeak() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) qFatal("no /proc/self/status");
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            std::printf("peak %s\n", line.mid(6).trimmed().split(' ').value(0).constData());
    std::fflush(stdout);
}

void WaitForFrame(const TFrameWatch& watch) {
    const auto deadline = TClock::now() + std::chrono::seconds(20);
    while (!watch.Complete()) {
        if (TClock::now() > deadline) qFatal("no complete frame");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    std::fputs("frame\n", stdout);
    std::fflush(stdout);
}

}  // namespace

// As the program starts, the main window shown. After the first frame it visits every pair and
// presses a key in each, so its peak memory is that of a session that has drawn every picture.
int RunBenchProbe(int argc, char** argv) {
    TTrevalonProgram program(argc, argv);
    TfrmTrevalon& frmTrevalon = program.MainWindow();
    {
        TFrameWatch watch(frmTrevalon);
        frmTrevalon.show();
        WaitForFrame(watch);
    }
    QWindow* window = frmTrevalon.windowHandle();
    for (const auto& [knob, button] : SwitchTour()) {
        ClickAndSettle(window, button, frmTrevalon.Element(knob)->geometry().center());
        // A key that no code refuses: the constant-weight code would refuse a third one.
        const char* key = frmTrevalon.Tag("S41") == 5 ? "K215" : "K211";
        ClickAndSettle(window, Qt::LeftButton, frmTrevalon.Element(key)->geometry().center());
    }
    ReportPeak();
    return 0;
}

// A plain QWidget of the same size, shown, then clicked and repainted as often; with `withText`
// it also shows one line in a label.
int RunBareProbe(int argc, char** argv, bool withText) {
    QApplication application(argc, argv);
    QWidget bare;
    bare.setFixedSize(kClientWidth, kClientHeight);
    if (withText) {
        auto* label = new QLabel(QStringLiteral("Перв. код : 000"), &bare);
        label->move(484, 234);
    }
    {
        TFrameWatch watch(bare);
        bare.show();
        WaitForFrame(watch);
    }
    for (std::size_t i = 0; i < 2 * SwitchTour().size(); ++i) BareClick(bare, Qt::LeftButton);
    ReportPeak();
    return 0;
}

const bool kWindowBenchmarks = [] {
    benchmark::RegisterBenchmark("Window/SwitchClick", SwitchClick)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(420);
    benchmark::RegisterBenchmark("Window/KeyClick/ParityCorrective",
                                 [](benchmark::State& s) {
                                     KeyClick(s, 1, 1, {"K211", "K212", "K213"});
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(300);
    benchmark::RegisterBenchmark("Window/KeyClick/SystematicHammingSyndrome",
                                 [](benchmark::State& s) {
                                     KeyClick(s, 7, 3, {"K211", "K224", "K227", "K214"});
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(300);
    benchmark::RegisterBenchmark("Window/StartUpToFirstFrame", StartUp)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(30);
    benchmark::RegisterBenchmark("Window/PeakMemory", PeakMemory)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    return true;
}();
