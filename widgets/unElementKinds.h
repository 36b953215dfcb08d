#pragma once

#include <Qt>

class QPainter;
class QWidget;
class TLabSession;
class TFlickerFreePaintBox;

// What the panel elements do, by kind. The handlers hold no data: they are shared by every
// element of a kind and work only on the element they are given, through the bench logic.

// Every element paints the one picture that its name and tag select.
bool PaintElement(TFlickerFreePaintBox& sender, QPainter& canvas);

class TPushKey {
public:
    static void DoMouseDown(TLabSession& session, TFlickerFreePaintBox& sender,
                            Qt::MouseButton button);
    static void DoMouseUp(TLabSession& session, TFlickerFreePaintBox& sender,
                          Qt::MouseButton button);
};

class TSwitch {
public:
    static void DoMouseDown(TLabSession& session, TFlickerFreePaintBox& sender,
                            Qt::MouseButton button);
};

// Gives every panel element among the direct children of `window` the handlers of the kind it
// was made as; their mouse handlers act through `session`, which records every action.
void WireElements(TLabSession& session, QWidget& window);
