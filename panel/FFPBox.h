#pragma once

#include <QWidget>
#include <functional>

class QPainter;

// The one control every panel element is built from. It has no look of its own: the owner draws
// it through OnPaint. The background is never erased and each paint is composed off-screen and
// shown in one copy, so an element never flickers while it changes.
class TFlickerFreePaintBox : public QWidget {
    Q_OBJECT

public:
    // Draws the element on the off-screen canvas; false when it could not, which leaves the
    // screen as it was.
    using TFFPaintEvent = std::function<bool(TFlickerFreePaintBox& sender, QPainter& canvas)>;
    using TMouseEvent = std::function<void(TFlickerFreePaintBox& sender, Qt::MouseButton button)>;

    explicit TFlickerFreePaintBox(QWidget* parent = nullptr);

    TFFPaintEvent OnPaint;
    // A double click arrives as a second press.
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    // The element's whole state.
    int Tag = 0;

    // Invalidates and paints at once.
    void Refresh();

    // The element is shown and its last paint drew it in its present state.
    bool ShowsCurrentState() const { return isVisible() && paintedTag_ == Tag && painted_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Press(QMouseEvent* event);
    void Release(Qt::MouseButton button);

    bool painted_ = false;
    int paintedTag_ = 0;
};
