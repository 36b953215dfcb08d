#include <QEventLoop>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <stdexcept>

#include "FFPBox.h"

namespace {

constexpr QColor kGreen(0, 160, 0);

// What the screen shows of a widget: the window's own surface, as the platform keeps it.
QImage OnScreen(QWidget& widget) {
    QWidget* window = widget.window();
    const QPoint at = widget.mapTo(window, QPoint());
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage();
}

bool IsPlain(const QImage& image, QColor colour) {
    if (image.isNull()) return false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() != colour.rgb()) return false;
    return true;
}

bool PaintGreen(TFlickerFreePaintBox& sender, QPainter& canvas) {
    canvas.fillRect(sender.rect(), kGreen);
    return true;
}

}  // namespace

class PaintBoxTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        window = std::make_unique<QWidget>();
        window->setFixedSize(200, 120);
        // A parent that paints red wherever it is asked to: red on screen means the box let
        // its background be erased.
        QPalette red = window->palette();
        red.setColor(QPalette::Window, Qt::red);
        window->setPalette(red);
        window->setAutoFillBackground(true);
        box = new TFlickerFreePaintBox(window.get());
        box->setObjectName("B11");
        box->setGeometry(20, 30, 60, 40);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    // The handler draws on the box itself, at the box's own pixel ratio; Qt's backing store
    // shows the finished paint in one piece.
    void paintsOnItselfAtItsPixelRatio() {
        const TFlickerFreePaintBox* sender = nullptr;
        const QPaintDevice* device = nullptr;
        qreal ratio = 0;
        box->OnPaint = [&](TFlickerFreePaintBox& s, QPainter& canvas) {
            sender = &s;
            device = canvas.device();
            ratio = canvas.device()->devicePixelRatioF();
            return PaintGreen(s, canvas);
        };
        box->Refresh();
        QCOMPARE(sender, box);
        QCOMPARE(device, box);
        QCOMPARE(ratio, box->devicePixelRatioF());
        QVERIFY(IsPlain(OnScreen(*box), kGreen));
    }

    // After a green paint, a repaint that draws nothing must leave green, never the red of the
    // parent's background.
    void failedOrMissingPaintLeavesTheScreenAlone_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("warning");
        QTest::newRow("no handler") << "none"
                                    << "";
        QTest::newRow("handler fails") << "fails"
                                       << "";
        QTest::newRow("handler throws") << "throws"
                                        << "B11: paint failed: no such picture";
        QTest::newRow("handler draws nothing") << "nothing"
                                               << "";
    }
    void failedOrMissingPaintLeavesTheScreenAlone() {
        QFETCH(QString, how);
        QFETCH(QString, warning);
        box->OnPaint = &PaintGreen;
        box->show();
        box->Refresh();
        QVERIFY(IsPlain(OnScreen(*box), kGreen));

        if (how == "none") box->OnPaint = nullptr;
        if (how == "fails") box->OnPaint = [](TFlickerFreePaintBox&, QPainter&) { return false; };
        if (how == "nothing") box->OnPaint = [](TFlickerFreePaintBox&, QPainter&) { return true; };
        if (how == "throws")
            box->OnPaint = [](TFlickerFreePaintBox&, QPainter&) -> bool {
                throw std::runtime_error("no such picture");
            };
        if (!warning.isEmpty()) QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        box->Refresh();
        window->update();  // the parent repaints too; the box still covers its area
        QCoreApplication::processEvents();
        QVERIFY(IsPlain(OnScreen(*box), kGreen));
    }

    // A box painted while another is painting (here drawn into an image by the other's handler)
    // spoils neither picture.
    void boxPaintedDuringAnothersPaintKeepsBothPictures() {
        auto* inner = new TFlickerFreePaintBox(window.get());
        inner->setGeometry(84, 30, 14, 40);
        inner->OnPaint = [](TFlickerFreePaintBox& sender, QPainter& canvas) {
            canvas.fillRect(sender.rect(), Qt::blue);
            return true;
        };
        inner->show();
        QImage innerDrawn;
        box->OnPaint = [&](TFlickerFreePaintBox& sender, QPainter& canvas) {
            PaintGreen(sender, canvas);
            innerDrawn = inner->grab().toImage();
            return true;
        };
        box->Refresh();
        QVERIFY(IsPlain(OnScreen(*box), kGreen));
        QVERIFY(IsPlain(innerDrawn, Qt::blue));
        inner->Refresh();
        QVERIFY(IsPlain(OnScreen(*inner), Qt::blue));
        QVERIFY(IsPlain(OnScreen(*box), kGreen));
    }

    // A box takes the focus only if the keyboard works it, and then only from Tab: a click
    // leaves the focus where it was.
    void takesTheFocusOnlyFromTab_data() {
        QTest::addColumn<TFlickerFreePaintBox::TKeyboard>("keyboard");
        QTest::newRow("board") << TFlickerFreePaintBox::TKeyboard::None;
        QTest::newRow("key") << TFlickerFreePaintBox::TKeyboard::Button;
    }
    void takesTheFocusOnlyFromTab() {
        QFETCH(TFlickerFreePaintBox::TKeyboard, keyboard);
        box->SetKeyboard(keyboard);
        auto* edit = new QLineEdit(window.get());
        edit->setGeometry(100, 30, 80, 20);
        edit->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        edit->setFocus();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(40, 50));
        QCOMPARE(QApplication::focusWidget(), edit);
        QTest::keyClick(edit, Qt::Key_Tab);
        const bool takes = keyboard != TFlickerFreePaintBox::TKeyboard::None;
        QCOMPARE(QApplication::focusWidget() == box, takes);
        QCOMPARE(box->ShowsFocusRing(), takes);
    }

    // The keyboard reaches the same handlers as the mouse: Space down and up as the left button
    // (its repeats ignored), Enter as a click, arrows on a slider as the left (forward) and the
    // right (back) button; keys the element does not take do nothing.
    void keysReachTheHandlersAsTheMouse_data() {
        QTest::addColumn<TFlickerFreePaintBox::TKeyboard>("keyboard");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        using K = TFlickerFreePaintBox::TKeyboard;
        QTest::newRow("Space held and let go") << K::Button << "+Space *Space *Space -Space"
                                               << "down:1 up:1";
        QTest::newRow("Enter") << K::Button << "+Enter -Enter"
                               << "down:1 up:1";
        QTest::newRow("arrows on a key") << K::Button << "+Right +Left"
                                         << "";
        QTest::newRow("forward") << K::Slider << "+Right +Up"
                                 << "down:1 down:1";
        QTest::newRow("back") << K::Slider << "+Left +Down"
                              << "down:2 down:2";
        QTest::newRow("held arrow turns on") << K::Slider << "+Right *Right"
                                             << "down:1 down:1";
        QTest::newRow("Space on a slider") << K::Slider << "+Space -Space"
                                           << "";
    }
    void keysReachTheHandlersAsTheMouse() {
        QFETCH(TFlickerFreePaintBox::TKeyboard, keyboard);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        box->SetKeyboard(keyboard);
        QStringList log;
        box->OnMouseDown = [&](TFlickerFreePaintBox&, Qt::MouseButton b) {
            log << QString("down:%1").arg(int(b));
        };
        box->OnMouseUp = [&](TFlickerFreePaintBox&, Qt::MouseButton b) {
            log << QString("up:%1").arg(int(b));
        };
        const QMap<QString, Qt::Key> named = {{"Space", Qt::Key_Space}, {"Enter", Qt::Key_Return},
                                              {"Right", Qt::Key_Right}, {"Left", Qt::Key_Left},
                                              {"Up", Qt::Key_Up},       {"Down", Qt::Key_Down}};
        for (const QString& step : keys.split(' ')) {
            // "+" goes down, "*" repeats while held, "-" comes up.
            const bool up = step.startsWith('-');
            QKeyEvent event(up ? QEvent::KeyRelease : QEvent::KeyPress, named.value(step.mid(1)),
                            Qt::NoModifier, QString(), step.startsWith('*'));
            QCoreApplication::sendEvent(box, &event);
        }
        QCOMPARE(log.join(' '), expected);
    }

    // Every press, the second of a double click included, and every release reach the handlers
    // with the button that made them.
    void mouseEventsReachTheHandlers_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QString>("expected");
        QTest::newRow("left click") << Qt::LeftButton << false << "down:1 up:1";
        QTest::newRow("right click") << Qt::RightButton << false << "down:2 up:2";
        QTest::newRow("middle click") << Qt::MiddleButton << false << "down:4 up:4";
        QTest::newRow("left double click") << Qt::LeftButton << true << "down:1 up:1 down:1 up:1";
        QTest::newRow("right double click") << Qt::RightButton << true << "down:2 up:2 down:2 up:2";
    }
    void mouseEventsReachTheHandlers() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, doubleClick);
        QFETCH(QString, expected);
        QStringList log;
        box->OnMouseDown = [&](TFlickerFreePaintBox&, Qt::MouseButton b) {
            log << QString("down:%1").arg(int(b));
        };
        box->OnMouseUp = [&](TFlickerFreePaintBox&, Qt::MouseButton b) {
            log << QString("up:%1").arg(int(b));
        };
        if (doubleClick)
            QTest::mouseDClick(window->windowHandle(), button, {}, QPoint(40, 50));
        else
            QTest::mouseClick(window->windowHandle(), button, {}, QPoint(40, 50));
        QCOMPARE(log.join(' '), expected);
    }

    // Qt drops the release of a press whose handler ran a modal window, whether the button
    // comes up while the window is open or after; the box must still hand the release to its
    // handler, once.
    void releaseTakenByAModalLoopIsStillDelivered_data() {
        QTest::addColumn<bool>("releasedDuringLoop");
        QTest::newRow("released while the box is open") << true;
        QTest::newRow("held until after the box") << false;
    }
    void releaseTakenByAModalLoopIsStillDelivered() {
        QFETCH(bool, releasedDuringLoop);
        int ups = 0;
        box->OnMouseUp = [&](TFlickerFreePaintBox&, Qt::MouseButton) { ++ups; };
        box->OnMouseDown = [&](TFlickerFreePaintBox&, Qt::MouseButton) {
            QWidget modal;
            modal.setWindowModality(Qt::ApplicationModal);
            modal.show();
            QEventLoop loop;
            QTimer::singleShot(0, [&] {
                if (releasedDuringLoop)
                    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, QPoint(40, 50));
                loop.quit();
            });
            loop.exec();
        };
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, QPoint(40, 50));
        QCOMPARE(ups, 1);
        if (!releasedDuringLoop)
            QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, QPoint(40, 50));
        QCOMPARE(ups, 1);
    }

private:
    std::unique_ptr<QWidget> window;
    TFlickerFreePaintBox* box = nullptr;
};

QTEST_MAIN(PaintBoxTest)
#include "PaintBoxTest.moc"
