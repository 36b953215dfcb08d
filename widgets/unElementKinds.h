#pragma once

#include <Qt>

class QPainter;
class QWidget;
class TBenchPanel;
class TFlickerFreePaintBox;

// The four kinds of panel element. They hold no data: their handlers are shared by every element
// of a kind and work only on the element they are given, through the bench logic.

class TBoard {
public:
    static bool DoPaint(TFlickerFreePaintBox& sender, QPainter& canvas);
};

class TLamp {
public:
    static bool DoPaint(TFlickerFreePaintBox& sender, QPainter& canvas);
};

class TPushKey {
public:
    static bool DoPaint(TFlickerFreePaintBox& sender, QPainter& canvas);
    static void DoMouseDown(TBenchPanel& panel, TFlickerFreePaintBox& sender,
                            Qt::MouseButton button);
    static void DoMouseUp(TBenchPanel& panel, TFlickerFreePaintBox& sender, Qt::MouseButton button);
};

class TSwitch {
public:
    static bool DoPaint(TFlickerFreePaintBox& sender, QPainter& canvas);
    static void DoMouseDown(TBenchPanel& panel, TFlickerFreePaintBox& sender,
                            Qt::MouseButton button);
};

// Gives every element of the main layout found among the direct children of `window` the
// handlers of its kind; their mouse handlers act on `panel`.
void WireElements(TBenchPanel& panel, QWidget& window);
