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

// Qt's key codes as the bench's keyboard rules name them.
TKeyboardKey KeyboardKey(int key) {
    switch (key) {
        case Qt::Key_Space:
            return TKeyboardKey::Space;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return TKeyboardKey::Enter;
        case Qt::Key_Left:
            return TKeyboardKey::Left;
        case Qt::Key_Right:
            return TKeyboardKey::Right;
        case Qt::Key_Up:
            return TKeyboardKey::Up;
        case Qt::Key_Down:
            return TKeyboardKey::Down;
        case Qt::Key_F1:
            return TKeyboardKey::F1;
        default:
            return TKeyboardKey::Other;
    }
}

Qt::MouseButton QtButton(TMouseButton button) {
    switch (button) {
        case TMouseButton::Left:
            return Qt::LeftButton;
        case TMouseButton::Right:
            return Qt::RightButton;
        case TMouseButton::Other:
            return Qt::MiddleButton;
    }
    return Qt::MiddleButton;
}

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

TFlickerFreePaintBox::TFlickerFreePaintBox(TElementKind kind, QWidget* parent)
    : TFlickerFreePaintBox(parent) {
    kind_ = kind;
    SetKeyboard(KeyboardRole(kind));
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

bool TFlickerFreePaintBox::Press(Qt::MouseButton button, TInputSource source) {
    if (!OnMouseDown) return true;
    const TModalWatch modal(window());
    source_ = source;
    RunGuarded(objectName(), "mouse press", [&] {
        OnMouseDown(*this, button);
        return true;
    });
    // The release of a press during which a modal box was open never reaches the element, so a
    // key would stay down: release it now.
    if (modal.Blocked()) {
        if (OnMouseUp)
            Release(button, source);
        else
            emit Acted();
        return false;
    }
    emit Acted();
    return true;
}

void TFlickerFreePaintBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    Press(event->button(), TInputSource::Mouse);
}

void TFlickerFreePaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    Press(event->button(), TInputSource::Mouse);
}

void TFlickerFreePaintBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (OnMouseUp) Release(event->button(), TInputSource::Mouse);
}

void TFlickerFreePaintBox::Release(Qt::MouseButton button, TInputSource source) {
    source_ = source;
    RunGuarded(objectName(), "mouse release", [&] {
        OnMouseUp(*this, button);
        return true;
    });
    emit Acted();
}

void TFlickerFreePaintBox::Click() {
    if (spaceDown_) return;  // already down: Enter during Space would press it twice
    if (Press(Qt::LeftButton, TInputSource::Keyboard) && OnMouseUp)
        Release(Qt::LeftButton, TInputSource::Keyboard);
}

void TFlickerFreePaintBox::Turn(Qt::MouseButton button) { Press(button, TInputSource::Keyboard); }

void TFlickerFreePaintBox::keyPressEvent(QKeyEvent* event) {
    using TKind = TKeyboardAction::TKind;
    const TKeyboardAction action =
        KeyDownAction(keyboard_, KeyboardKey(event->key()), event->isAutoRepeat());
    switch (action.kind) {
        case TKind::Pass:
            QWidget::keyPressEvent(event);
            return;
        case TKind::Press:
            if (!spaceDown_) {
                spaceDown_ = true;
                // A box that opened took the release of Space; the press was released already.
                if (!Press(QtButton(action.button), TInputSource::Keyboard)) spaceDown_ = false;
            }
            break;
        case TKind::Click:
            Click();
            break;
        case TKind::Turn:
            Turn(QtButton(action.button));
            break;
        case TKind::Ignore:
        case TKind::Release:
            break;
    }
    event->accept();
}

void TFlickerFreePaintBox::keyReleaseEvent(QKeyEvent* event) {
    const TKeyboardAction action =
        KeyUpAction(keyboard_, KeyboardKey(event->key()), event->isAutoRepeat());
    if (action.kind == TKeyboardAction::TKind::Pass) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (action.kind != TKeyboardAction::TKind::Release || !spaceDown_) return;
    spaceDown_ = false;
    if (OnMouseUp) Release(QtButton(action.button), TInputSource::Keyboard);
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
        if (OnMouseUp) Release(Qt::LeftButton, TInputSource::Keyboard);
    }
    if (ringShown_) Refresh();
}
