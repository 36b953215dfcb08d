#include "FFPBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <exception>

namespace {

// Qt event handlers must not throw: a failure is reported as Qt reports warnings and the event
// ends there.
template <typename Action>
bool RunGuarded(const QString& element, const char* what, Action&& action) {
    try {
        return action();
    } catch (const std::exception& error) {
        qWarning("%s: %s failed: %s", qPrintable(element), what, error.what());
    } catch (...) {
        qWarning("%s: %s failed", qPrintable(element), what);
    }
    return false;
}

// Notes whether a modal window blocked the watched window while it was being watched. Qt then
// drops the release of the press in progress, whenever it comes.
class TModalWatch : public QObject {
public:
    explicit TModalWatch(QObject* watched) : watched_(watched) {
        watched->installEventFilter(this);
    }
    ~TModalWatch() override {
        if (watched_) watched_->removeEventFilter(this);
    }
    bool Blocked() const { return blocked_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked) blocked_ = true;
        return false;
    }

private:
    QPointer<QObject> watched_;
    bool blocked_ = false;
};

// Two pixels of black around two of yellow, inside the element's edge: the black stands out
// from the plate and the yellow from the black keys, each by far more than 3:1.
void DrawFocusRing(QPainter& canvas, const QRect& area) {
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    canvas.drawRect(QRectF(area).adjusted(1, 1, -1, -1));
    canvas.setPen(QPen(QColor(255, 214, 0), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    canvas.drawRect(QRectF(area).adjusted(3, 3, -3, -3));
}

}  // namespace

TFlickerFreePaintBox::TFlickerFreePaintBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void TFlickerFreePaintBox::Refresh() { repaint(); }

void TFlickerFreePaintBox::SetKeyboard(TKeyboard keyboard) {
    keyboard_ = keyboard;
    setFocusPolicy(keyboard == TKeyboard::None ? Qt::NoFocus : Qt::TabFocus);
}

void TFlickerFreePaintBox::paintEvent(QPaintEvent*) {
    if (!OnPaint) return;
    const bool drawn = RunGuarded(objectName(), "paint", [&] {
        QPainter canvas(this);
        if (!OnPaint(*this, canvas)) return false;
        if (ShowsFocusRing()) DrawFocusRing(canvas, rect());
        return true;
    });
    // A failed paint leaves on screen what was there before.
    if (!drawn) return;
    painted_ = true;
    paintedTag_ = Tag;
}

bool TFlickerFreePaintBox::Press(Qt::MouseButton button) {
    if (!OnMouseDown) return true;
    const TModalWatch modal(window());
    RunGuarded(objectName(), "mouse press", [&] {
        OnMouseDown(*this, button);
        return true;
    });
    // The release of a press during which a modal box was open never reaches the element, so a
    // key would stay down: release it now.
    if (modal.Blocked()) {
        if (OnMouseUp)
            Release(button);
        else
            emit Acted();
        return false;
    }
    emit Acted();
    return true;
}

void TFlickerFreePaintBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    Press(event->button());
}

void TFlickerFreePaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    Press(event->button());
}

void TFlickerFreePaintBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (OnMouseUp) Release(event->button());
}

void TFlickerFreePaintBox::Release(Qt::MouseButton button) {
    RunGuarded(objectName(), "mouse release", [&] {
        OnMouseUp(*this, button);
        return true;
    });
    emit Acted();
}

void TFlickerFreePaintBox::Click() {
    if (spaceDown_) return;  // already down: Enter during Space would press it twice
    if (Press(Qt::LeftButton) && OnMouseUp) Release(Qt::LeftButton);
}

void TFlickerFreePaintBox::Turn(Qt::MouseButton button) { Press(button); }

void TFlickerFreePaintBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (keyboard_ == TKeyboard::Button && key == Qt::Key_Space) {
        // Held down, Space repeats; the element stays down as under a held mouse button.
        if (!event->isAutoRepeat() && !spaceDown_) {
            spaceDown_ = true;
            // A box that opened took the release of Space; the press was released already.
            if (!Press(Qt::LeftButton)) spaceDown_ = false;
        }
    } else if (keyboard_ == TKeyboard::Button && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        if (!event->isAutoRepeat()) Click();
    } else if (keyboard_ == TKeyboard::Slider && (key == Qt::Key_Right || key == Qt::Key_Up)) {
        Turn(Qt::LeftButton);
    } else if (keyboard_ == TKeyboard::Slider && (key == Qt::Key_Left || key == Qt::Key_Down)) {
        Turn(Qt::RightButton);
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TFlickerFreePaintBox::keyReleaseEvent(QKeyEvent* event) {
    if (keyboard_ == TKeyboard::Button && event->key() == Qt::Key_Space) {
        event->accept();
        if (event->isAutoRepeat() || !spaceDown_) return;
        spaceDown_ = false;
        if (OnMouseUp) Release(Qt::LeftButton);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TFlickerFreePaintBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Only a focus the keyboard gave shows the ring; one that merely comes back with the window
    // shows it as it was.
    switch (event->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            ringShown_ = true;
            break;
        case Qt::MouseFocusReason:
            ringShown_ = false;
            break;
        default:
            break;
    }
    if (ShowsFocusRing()) Refresh();
}

void TFlickerFreePaintBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Space that went down here comes up elsewhere: the element comes up now, as a released
    // mouse button would make it.
    if (spaceDown_ && event->reason() != Qt::ActiveWindowFocusReason &&
        event->reason() != Qt::PopupFocusReason) {
        spaceDown_ = false;
        if (OnMouseUp) Release(Qt::LeftButton);
    }
    if (ringShown_) Refresh();
}
