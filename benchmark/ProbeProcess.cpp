#include "ProbeProcess.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "FFPBox.h"
#include "unLayout.h"
#include "unProgram.h"
#include "unTrevalon.h"

namespace {

using TClock = std::chrono::steady_clock;

void Say(const QByteArray& line) {
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The peak resident memory of this process in KiB, where the system tells it: Linux keeps it in
// /proc. Elsewhere there is no such file, and the figure is not measured.
std::optional<long> PeakResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("VmHWM:")) continue;
        bool ok = false;
        const long kib = line.mid(6).trimmed().split(' ').value(0).toLong(&ok);
        if (ok) return kib;
    }
    return std::nullopt;
}

void SayPeak() {
    const std::optional<long> kib = PeakResidentKiB();
    Say("peak " + (kib ? QByteArray::number(qlonglong(*kib)) : QByteArray("-")));
}

// Sees every paint in the application.
class TPaintWatch : public QObject {
public:
    TPaintWatch() { qApp->installEventFilter(this); }
    ~TPaintWatch() override { qApp->removeEventFilter(this); }

    // Every shown widget on the window has been painted at least once; a window without any
    // has been painted itself. (Where opaque children cover it whole, Qt paints no window.)
    bool Complete(const QWidget& window) const {
        const auto children = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        if (children.isEmpty()) return painted_.count(&window) != 0;
        return std::all_of(children.begin(), children.end(),
                           [this](QWidget* w) { return !w->isVisible() || painted_.count(w); });
    }

    void WaitForFrame(const QWidget& window) {
        const auto deadline = TClock::now() + std::chrono::seconds(60);
        while (!Complete(window)) {
            if (TClock::now() > deadline) qFatal("no complete frame");
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        Say("frame");
    }

    // Every paint that what was just done caused: passes of the event loop until one paints
    // nothing, as showing an element paints it on a later pass.
    void Settle() {
        for (;;) {
            const long before = paints_;
            QCoreApplication::processEvents();
            if (paints_ == before) return;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted_.insert(watched);
            ++paints_;
        }
        return false;
    }

private:
    std::set<const QObject*> painted_;
    long paints_ = 0;
};

double MicrosecondsSince(TClock::time_point start) {
    return std::chrono::duration<double, std::micro>(TClock::now() - start).count();
}

using TClick = std::pair<std::string_view, Qt::MouseButton>;

// Clicks on the switches that visit all 21 pairs and come back to (1, 1).
std::vector<TClick> SwitchTour() {
    std::vector<TClick> tour;
    for (int mode = 1; mode <= 3; ++mode) {
        for (int i = 0; i < 6; ++i) tour.emplace_back("S41", Qt::LeftButton);
        for (int i = 0; i < 6; ++i) tour.emplace_back("S41", Qt::RightButton);
        tour.emplace_back("S42", mode < 3 ? Qt::LeftButton : Qt::RightButton);
    }
    tour.emplace_back("S42", Qt::RightButton);
    return tour;
}

// The bench as the program starts it, shown; it says "frame" once the panel is painted whole.
class TProbedWindow {
public:
    // The program's own window, journal and autosave on, the autosave in a folder of its own.
    TProbedWindow(int& argc, char** argv)
        : program_(argc, argv), window_(program_.Window()), main_(program_.MainWindow()) {
        window_.SetAutosaveFolder(autosave_.path());
        window_.show();
        watch_.WaitForFrame(main_);
    }

    // One click on an element and every paint it caused, in microseconds.
    double Click(std::string_view name, Qt::MouseButton button = Qt::LeftButton) {
        const TFlickerFreePaintBox* element = main_.Element(name);
        const QPoint at = element->mapTo(&window_, element->rect().center());
        const auto start = TClock::now();
        QTest::mouseClick(window_.windowHandle(), button, {}, at);
        watch_.Settle();
        return MicrosecondsSince(start);
    }

    std::pair<int, int> Pair() const { return {main_.Tag("S41"), main_.Tag("S42")}; }

    void TurnTo(int codeType, int mode) {
        while (main_.Tag("S41") < codeType) Click("S41");
        while (main_.Tag("S41") > codeType) Click("S41", Qt::RightButton);
        while (main_.Tag("S42") < mode) Click("S42");
        while (main_.Tag("S42") > mode) Click("S42", Qt::RightButton);
    }

private:
    QTemporaryDir autosave_;
    TTrevalonProgram program_;
    TMainWindow& window_;
    TfrmTrevalon& main_;
    TPaintWatch watch_;
};

// A session that has drawn every picture: it visits every pair and clicks a key in each.
void Session(TProbedWindow& bench) {
    for (const auto& [knob, button] : SwitchTour()) {
        bench.Click(knob, button);
        // A key that no code refuses: the constant-weight code would refuse a third one.
        bench.Click(bench.Pair().first == 5 ? "K215" : "K211");
    }
    SayPeak();
}

// Each click that brings the bench to a pair for the first time in this process, when every
// picture of the pair that an earlier pair did not show is drawn.
void FirstVisits(TProbedWindow& bench) {
    std::set<std::pair<int, int>> seen = {bench.Pair()};
    for (const auto& [knob, button] : SwitchTour()) {
        const double us = bench.Click(knob, button);
        const auto [codeType, mode] = bench.Pair();
        if (seen.insert({codeType, mode}).second)
            Say("visit " + QByteArray::number(codeType) + ',' + QByteArray::number(mode) + ' ' +
                QByteArray::number(us, 'f', 1));
    }
}

void SayClick(double us) { Say("click " + QByteArray::number(us, 'f', 1)); }

// Switch clicks on a bench that has shown every pair once, so every picture is drawn: ten tours.
void SwitchClicks(TProbedWindow& bench) {
    const std::vector<TClick> tour = SwitchTour();
    for (const auto& [knob, button] : tour) bench.Click(knob, button);
    for (int round = 0; round < 10; ++round)
        for (const auto& [knob, button] : tour) SayClick(bench.Click(knob, button));
}

// Key clicks where one key changes the most lamps: the systematic Hamming code in its third
// experiment, on keys that each light and put out several lamps.
void KeyClicks(TProbedWindow& bench) {
    bench.TurnTo(7, 3);
    const std::string_view keys[] = {"K211", "K224", "K227", "K214"};
    for (std::string_view key : keys) bench.Click(key);
    for (int i = 0; i < 300; ++i) SayClick(bench.Click(keys[i % std::size(keys)]));
}

// A plain window of the bench's size with one line of text in a label, in the desktop's font:
// the floor of any Qt program that prints text. In a session it is clicked and repainted whole
// as often as the bench's session clicks.
int LabelProbe(int argc, char** argv, bool session) {
    QApplication application(argc, argv);
    TPaintWatch watch;
    QWidget window;
    window.setFixedSize(kClientWidth, kClientHeight);
    auto* label = new QLabel(QStringLiteral("Перв. код : 000"), &window);
    label->move(484, 234);
    window.show();
    watch.WaitForFrame(window);
    if (!session) return 0;
    for (std::size_t i = 0; i < 2 * SwitchTour().size(); ++i) {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, window.rect().center());
        window.repaint();
        watch.Settle();
    }
    SayPeak();
    return 0;
}

}  // namespace

int RunProbe(int argc, char** argv, const QString& name) {
    using namespace probe;
    if (name == kLabelStart || name == kLabelSession)
        return LabelProbe(argc, argv, name == kLabelSession);
    const std::pair<QString, void (*)(TProbedWindow&)> probes[] = {
        {kBenchStart, [](TProbedWindow&) {}}, {kBenchSession, Session}, {kFirstVisits, FirstVisits},
        {kSwitchClicks, SwitchClicks},        {kKeyClicks, KeyClicks},
    };
    for (const auto& [probeName, run] : probes) {
        if (probeName != name) continue;
        TProbedWindow bench(argc, argv);
        run(bench);
        return 0;
    }
    std::fprintf(stderr, "no probe named %s\n", qPrintable(name));
    return 2;
}
