#pragma once

#include <QWidget>
#include <functional>

class QPainter;

// The one control every panel element is built from. It has no look of its own: the owner draws
// it through OnPaint. It never erases its background, as it covers its whole area, and Qt's
// backing store shows each paint in one piece, so an element never flickers while it changes.
class TFlickerFreePaintBox : public QWidget {
    Q_OBJECT

public:
    // Draws the element; false when it could not, which leaves the screen as it was.
    using TPaintEvent = std::function<bool(TFlickerFreePaintBox& sender, QPainter& canvas)>;
    using TMouseEvent = std::function<void(TFlickerFreePaintBox& sender, Qt::MouseButton button)>;

    explicit TFlickerFreePaintBox(QWidget* parent = nullptr);

    TPaintEvent OnPaint;
    // A double click arrives as a second press.
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    // The element's whole state.
    int Tag = 0;

    // Paints at once.
    void Refresh();

    // The element is shown and its last paint drew it in its present state.
    bool ShowsCurrentState() const { return isVisible() && painted_ && paintedTag_ == Tag; }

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
