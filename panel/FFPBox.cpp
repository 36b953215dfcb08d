#include "FFPBox.h"

#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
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
}  // namespace

TFlickerFreePaintBox::TFlickerFreePaintBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void TFlickerFreePaintBox::Refresh() { repaint(); }

void TFlickerFreePaintBox::paintEvent(QPaintEvent*) {
    if (!OnPaint) return;
    const qreal ratio = devicePixelRatioF();
    QImage image(qCeil(width() * ratio), qCeil(height() * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(palette().color(QPalette::Button));
    const bool drawn = RunGuarded(objectName(), "paint", [&] {
        QPainter canvas(&image);
        canvas.setFont(font());
        return OnPaint(*this, canvas);
    });
    // A failed paint leaves on screen what was there before.
    if (drawn) QPainter(this).drawImage(0, 0, image);
}

void TFlickerFreePaintBox::Press(QMouseEvent* event) {
    event->accept();
    if (!OnMouseDown) return;
    const Qt::MouseButton button = event->button();
    const bool heldBefore = QGuiApplication::mouseButtons().testFlag(button);
    RunGuarded(objectName(), "mouse press", [&] {
        OnMouseDown(*this, button);
        return true;
    });
    // A modal box opened by the handler takes a release that happens while it is open; the
    // element would never see it and a key would stay down. Deliver it now.
    if (heldBefore && !QGuiApplication::mouseButtons().testFlag(button) && OnMouseUp)
        Release(button);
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
