#include "FFPBox.h"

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

}  // namespace

TFlickerFreePaintBox::TFlickerFreePaintBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void TFlickerFreePaintBox::Refresh() { repaint(); }

void TFlickerFreePaintBox::paintEvent(QPaintEvent*) {
    if (!OnPaint) return;
    const bool drawn = RunGuarded(objectName(), "paint", [&] {
        QPainter canvas(this);
        return OnPaint(*this, canvas);
    });
    // A failed paint leaves on screen what was there before.
    if (!drawn) return;
    painted_ = true;
    paintedTag_ = Tag;
}

void TFlickerFreePaintBox::Press(QMouseEvent* event) {
    event->accept();
    if (!OnMouseDown) return;
    const Qt::MouseButton button = event->button();
    const TModalWatch modal(window());
    RunGuarded(objectName(), "mouse press", [&] {
        OnMouseDown(*this, button);
        return true;
    });
    // The release of a press during which a modal box was open never reaches the element, so a
    // key would stay down: release it now.
    if (modal.Blocked() && OnMouseUp) Release(button);
}

void TFlickerFreePaintBox::mousePressEvent(QMouseEvent* event) { Press(event); }

void TFlickerFreePaintBox::mouseDoubleClickEvent(QMouseEvent* event) { Press(event); }

void TFlickerFreePaintBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (OnMouseUp) Release(event->button());
}

void TFlickerFreePaintBox::Release(Qt::MouseButton button) {
    RunGuarded(objectName(), "mouse release", [&] {
        OnMouseUp(*this, button);
        return true;
    });
}
