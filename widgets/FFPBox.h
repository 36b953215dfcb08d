#pragma once

#include <QWidget>
#include <functional>

#include "unElements.h"
#include "unKeyboard.h"
#include "unLayout.h"

class QPainter;

// The one control every panel element is built from. It has no look of its own: the owner draws
// it through OnPaint. It never erases its background, as it covers its whole area, and Qt's
// backing store shows each paint in one piece, so an element never flickers while it changes.
//
// A key or a switch also works from the keyboard, through the same handlers as the mouse: it
// takes the focus from Tab only (a click gives it none, so the mouse sees the panel as before),
// and shows a ring while it has a focus that came from the keyboard.
class TFlickerFreePaintBox : public QWidget {
    Q_OBJECT

public:
    // How the keyboard works the element, by the bench's keyboard rules; an element that is
    // neither a button nor a slider takes no focus.
    using TKeyboard = TKeyboardRole;

    // Draws the element; false when it could not, which leaves the screen as it was.
    using TPaintEvent = std::function<bool(TFlickerFreePaintBox& sender, QPainter& canvas)>;
    using TMouseEvent = std::function<void(TFlickerFreePaintBox& sender, Qt::MouseButton button)>;

    explicit TFlickerFreePaintBox(QWidget* parent = nullptr);
    // A panel element of a kind, which also sets how the keyboard works it.
    TFlickerFreePaintBox(TElementKind kind, QWidget* parent);

    TPaintEvent OnPaint;
    // A double click arrives as a second press.
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    // The element's whole state.
    int Tag = 0;

    // What the press or release being handled came from: the mouse, or the keyboard (Space,
    // Enter, an arrow, a screen reader's action), so the bench's journal can tell them apart.
    TInputSource Source() const { return source_; }

    // What the element is on the panel, as it was made; a plain box is a Board.
    TElementKind Kind() const { return kind_; }

    // Paints at once.
    void Refresh();

    TKeyboard Keyboard() const { return keyboard_; }
    void SetKeyboard(TKeyboard keyboard);
    // What Enter does: a press and a release of the left button (a screen reader's press action).
    void Click();
    // What an arrow does to a slider: a press of the left or the right button.
    void Turn(Qt::MouseButton button);
    // The focus ring is drawn: the element has a focus that came from the keyboard.
    bool ShowsFocusRing() const { return hasFocus() && ringShown_; }

    // The element is shown and its last paint drew it in its present state.
    bool ShowsCurrentState() const { return isVisible() && painted_ && paintedTag_ == Tag; }

signals:
    // A press or a release has been handled, from the mouse or the keyboard.
    void Acted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // False when a modal box opened meanwhile and the release has been made already.
    bool Press(Qt::MouseButton button, TInputSource source);
    void Release(Qt::MouseButton button, TInputSource source);

    TElementKind kind_ = TElementKind::Board;
    bool painted_ = false;
    int paintedTag_ = 0;
    TKeyboard keyboard_ = TKeyboard::None;
    TInputSource source_ = TInputSource::Mouse;
    bool spaceDown_ = false;  // Space pressed the element and its release is still to come
    bool ringShown_ = false;
};
