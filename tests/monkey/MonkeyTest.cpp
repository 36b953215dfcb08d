#include <QAbstractButton>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>
#include <QtTest>
#include <memory>

#include "FFPBox.h"
#include "Monkey.h"
#include "unAbout.h"
#include "unElements.h"
#include "unHelpOpener.h"
#include "unJournal.h"
#include "unPanelModel.h"
#include "unTrevalon.h"

// The monkey on the real window: random storms of presses, releases and double clicks with all
// three buttons anywhere in the client area, sent through the window's QWindow so that the
// stacking of the elements decides who gets them, mixed with Space on a key and arrows on a
// switch, sent to the window with that element focused. After every event the window must show what
// the oracle says, with no warning from Qt, every element painted in its current state and no
// element painted while hidden.

namespace {

using namespace std::chrono_literals;

Qt::MouseButton QtButton(TOracleButton button) {
    switch (button) {
        case TOracleButton::Left:
            return Qt::LeftButton;
        case TOracleButton::Right:
            return Qt::RightButton;
        default:
            return Qt::MiddleButton;
    }
}

// Qt's warnings while the storm runs; any of them is a failure.
QStringList gMessages;
bool gCollecting = false;
QtMessageHandler gPreviousHandler = nullptr;

// The offscreen platform says so when a window is shown at a fixed size or raised; that is about
// the test platform, not about the bench.
bool IsPlatformNoise(const QString& text) {
    return text.startsWith(QLatin1String("This plugin does not support "));
}

void CollectMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (IsPlatformNoise(text)) return;
    if (gCollecting && type != QtDebugMsg && type != QtInfoMsg)
        gMessages << text;
    else if (gPreviousHandler)
        gPreviousHandler(type, context, text);
}

// The real windows. Warning boxes are closed with their OK button as soon as they are shown,
// inside the handler that opened them; paints of every element are noted.
class TWindowTarget final : public QObject, public TMonkeyTarget {
    Q_OBJECT

public:
    TWindowTarget() {
        qApp->installEventFilter(this);
        QDesktopServices::setUrlHandler("file", this, "OpenUrl");
    }
    ~TWindowTarget() override {
        Close();  // first: letting go of a button may still open a box to close
        QDesktopServices::unsetUrlHandler("file");
        qApp->removeEventFilter(this);
    }

    void Restart() override {
        Close();
        main_ = std::make_unique<TfrmTrevalon>();
        // Every storm is journalled by the window's own session, as a student's would be.
        about_ = std::make_unique<TAboutLink>(*main_);
        const auto& elements = TBenchOracle::Elements();
        for (std::size_t i = 0; i < kOracleElementCount; ++i) {
            const std::string_view name = elements[i].name;
            widgets_[i] = main_->Element(name);
            if (!widgets_[i]) widgets_[i] = main_->Display();
            painted_[i] = {};
        }
        main_->show();
        if (!QTest::qWaitForWindowExposed(main_.get())) qFatal("the main window was not exposed");
        QCoreApplication::processEvents();
    }

    bool TakesKeys() const override { return true; }

    TOracleReaction Apply(const TMonkeyEvent& e) override {
        reaction_ = {};
        const bool aboutBefore = AboutShown();
        for (std::size_t i = 0; i < kOracleElementCount; ++i) {
            tagsBefore_[i] = main_->Tag(TBenchOracle::Elements()[i].name);
            painted_[i].duringEvent = false;
        }
        gMessages.clear();
        gCollecting = true;
        QWindow* window = main_->windowHandle();
        const QPoint at(e.x, e.y);
        switch (e.kind) {
            case TMonkeyEvent::TKind::Press:
                QTest::mousePress(window, QtButton(e.button), {}, at);
                held_ |= 1u << int(e.button);
                break;
            case TMonkeyEvent::TKind::Release:
                QTest::mouseRelease(window, QtButton(e.button), {}, at);
                held_ &= ~(1u << int(e.button));
                break;
            case TMonkeyEvent::TKind::DoubleClick:
                QTest::mouseDClick(window, QtButton(e.button), {}, at);
                break;
            case TMonkeyEvent::TKind::CloseAbout:
                if (about_->Window()) about_->Window()->close();
                break;
            case TMonkeyEvent::TKind::SpaceDown:
                Focus(at);
                QTest::keyPress(window, Qt::Key_Space);
                break;
            case TMonkeyEvent::TKind::SpaceUp:
                QTest::keyRelease(window, Qt::Key_Space);
                break;
            case TMonkeyEvent::TKind::Arrow: {
                Focus(at);
                // Either arrow of the direction, by the point, so both are used.
                const bool forward = e.button == TOracleButton::Left, second = (e.x + e.y) % 2;
                QTest::keyClick(window, forward ? (second ? Qt::Key_Up : Qt::Key_Right)
                                                : (second ? Qt::Key_Down : Qt::Key_Left));
                break;
            }
        }
        repaintedAtOnce_ = RepaintedAtOnce();
        // Showing an element paints it on the next pass of the event loop.
        QCoreApplication::processEvents();
        gCollecting = false;
        reaction_.aboutShown = !aboutBefore && AboutShown();
        return reaction_;
    }

    std::string Check(const TBenchOracle& expected) override {
        TObservedPanel observed;
        std::string screen = repaintedAtOnce_;
        repaintedAtOnce_.clear();
        const auto& elements = TBenchOracle::Elements();
        for (std::size_t i = 0; i < kOracleElementCount; ++i) {
            const QWidget* w = widgets_[i];
            const QRect g = w->geometry();
            observed.elements[i] = {main_->Tag(elements[i].name),
                                    w->isVisible(),
                                    {g.x(), g.y(), g.width(), g.height()}};
            if (w == main_->Display()) continue;
            const TPaint& paint = painted_[i];
            if (paint.whileHidden)
                screen += "  " + std::string(elements[i].name) + " was painted while hidden\n";
            if (w->isVisible() && (!paint.ever || paint.tag != observed.elements[i].tag))
                screen += "  " + std::string(elements[i].name) + " shows tag " +
                          (paint.ever ? std::to_string(paint.tag) : "nothing") + ", holds " +
                          std::to_string(observed.elements[i].tag) + "\n";
        }
        observed.display = main_->Display()->Text().toStdString();
        observed.caption = main_->windowTitle().toStdString();
        observed.enabled = main_->isEnabled();
        for (const QString& message : std::as_const(gMessages))
            screen += "  Qt warned: " + message.toStdString() + "\n";
        gMessages.clear();
        // The journal's own bench saw every action the window passed to the bench.
        const TPanelModel& witness = main_->Session().Journal().Bench();
        for (const std::string_view lamp : kAllLamps)
            if (witness.Tag(lamp) != main_->Tag(lamp) ||
                witness.Visible(lamp) != main_->Element(lamp)->isVisible())
                screen += "  the journal's bench differs at " + std::string(lamp) + "\n";
        if (witness.display != observed.display || witness.Tag("S41") != main_->Tag("S41") ||
            witness.Tag("S42") != main_->Tag("S42"))
            screen += "  the journal's bench shows another pair or display\n";
        return Compare(expected, observed) + screen;
    }

public slots:
    void OpenUrl(const QUrl&) { reaction_.helpOpened = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const auto* box = qobject_cast<TFlickerFreePaintBox*>(watched);
            const std::size_t i = box ? Index(box) : kOracleElementCount;
            if (i < kOracleElementCount) {
                TPaint& paint = painted_[i];
                paint.ever = paint.duringEvent = true;
                paint.tag = box->Tag;
                paint.whileHidden |= !box->isVisible();
            }
        }
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                reaction_.warnings.push_back(box->text().toStdString());
                // Closed from the box's own event loop, as a student clicking OK would.
                QMetaObject::invokeMethod(
                    box,
                    [box = QPointer<QMessageBox>(box)] {
                        if (box && box->button(QMessageBox::Ok))
                            box->button(QMessageBox::Ok)->click();
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    struct TPaint {
        bool ever = false, duringEvent = false, whileHidden = false;
        int tag = 0;
    };

    std::size_t Index(const QWidget* w) const {
        for (std::size_t i = 0; i < kOracleElementCount; ++i)
            if (widgets_[i] == w) return i;
        return kOracleElementCount;
    }

    // Every shown element whose state changed was painted in its new state before the event
    // was over: the bench repaints at once, not on some later pass.
    std::string RepaintedAtOnce() const {
        std::string out;
        for (std::size_t i = 0; i < kOracleElementCount; ++i) {
            const QWidget* w = widgets_[i];
            if (w == main_->Display() || !w->isVisible()) continue;
            const int tag = main_->Tag(TBenchOracle::Elements()[i].name);
            if (tag != tagsBefore_[i] && (!painted_[i].duringEvent || painted_[i].tag != tag))
                out += "  " + std::string(TBenchOracle::Elements()[i].name) + " went from " +
                       std::to_string(tagsBefore_[i]) + " to " + std::to_string(tag) +
                       " without being repainted at once\n";
        }
        return out;
    }

    // The element at the point takes the focus, as Tab would give it.
    void Focus(const QPoint& at) {
        if (QWidget* element = main_->childAt(at)) element->setFocus(Qt::TabFocusReason);
    }

    void Close() {
        if (main_) {
            // Leaves Qt's test mouse with every button up for the next window.
            for (TOracleButton b :
                 {TOracleButton::Left, TOracleButton::Right, TOracleButton::Middle})
                if (held_ & 1u << int(b)) QTest::mouseRelease(main_->windowHandle(), QtButton(b));
        }
        held_ = 0;
        about_.reset();
        main_.reset();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TfrmTrevalon> main_;
    std::unique_ptr<TAboutLink> about_;

    bool AboutShown() const { return about_->Window() && about_->Window()->isVisible(); }
    std::array<QWidget*, kOracleElementCount> widgets_{};
    std::array<TPaint, kOracleElementCount> painted_{};
    std::array<int, kOracleElementCount> tagsBefore_{};
    std::string repaintedAtOnce_;
    TOracleReaction reaction_;
    unsigned held_ = 0;
};

}  // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The help key must find no help file beside this program: the oracle expects the box.
        QVERIFY(!QFileInfo::exists(HelpFilePath(QCoreApplication::applicationFilePath())));
        RegisterPanelFonts();
        gPreviousHandler = qInstallMessageHandler(CollectMessages);
    }
    void cleanupTestCase() { qInstallMessageHandler(gPreviousHandler); }

    // Rows of ten storms of a thousand events each, every storm on a new window; a failure names
    // the seed of its storm, and TREVALON_MONKEY_SEED with that seed repeats it first.
    void stormsOfClicksAgreeWithTheOracle_data() {
        QTest::addColumn<uint64_t>("seed");
        QTest::addColumn<qsizetype>("events");
        const uint64_t seed = MonkeySeed();
        const std::size_t events = MonkeyEvents(100'000);
        qInfo("monkey: %zu events from seed %llu", events, static_cast<unsigned long long>(seed));
        for (std::size_t done = 0, row = 0; done < events; done += kRowEvents, ++row) {
            const std::size_t rowEvents = std::min(kRowEvents, events - done);
            const uint64_t rowSeed = seed + row * (kRowEvents / kStormEvents);
            QTest::addRow("seed %llu", static_cast<unsigned long long>(rowSeed))
                << rowSeed << qsizetype(rowEvents);
        }
    }

    void stormsOfClicksAgreeWithTheOracle() {
        QFETCH(uint64_t, seed);
        QFETCH(qsizetype, events);
        TWindowTarget target;
        const TStormResult result =
            RunStorms(target, seed, std::size_t(events), kStormEvents, 120s);
        QVERIFY2(result.passed, result.report.c_str());
        QCOMPARE(result.eventsRun, std::size_t(events));
    }

private:
    static constexpr std::size_t kStormEvents = 1'000;
    static constexpr std::size_t kRowEvents = 10'000;
};

QTEST_MAIN(MonkeyTest)
#include "MonkeyTest.moc"
