/*
 * Gives the panel's elements their look and their reaction to the mouse. WireElements walks the
 * layout table, finds each element's widget by name and installs callbacks according to its kind.
 * A paint then goes through PaintPicture, which picks the picture from the widget's name and Tag,
 * while a press goes on to the bench logic through the panel interface. No element state is kept
 * here: the name and Tag are read from the sender on each call.
 */
#include "unElementKinds.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include "FFPBox.h"
#include "unElements.h"
#include "unLayout.h"
#include "unPictureStore.h"
#include "unPictures.h"

namespace {

std::string ElementName(const TFlickerFreePaintBox& element) {
    return element.objectName().toStdString();
}

// Every kind paints the one picture that its name and tag select. At the screen scales the
// program keeps its pictures for, the paint copies the kept picture in; at any other scale boards
// draw it afresh on every paint, while lamps, keys and switches show a bitmap of it drawn once:
// nearly every click repaints some of them, and drawing those 14 small pictures anew took most of
// a click's time.
bool PaintPicture(TFlickerFreePaintBox& sender, QPainter& canvas, bool fromBitmap) {
    const QString picture = QString::fromStdString(PictureName(ElementName(sender), sender.Tag));
    if (DrawStoredPicture(canvas, picture)) return true;
    if (fromBitmap) {
        // The background is the colour the element's off-screen image was filled with, so the
        // parts of the opaque bitmap that the picture leaves bare blend in. The bitmap carries the
        // device ratio: at 1.5 a 26 by 26 lamp is 39 by 39 pixels and still covers 26 by 26 units.
        const QImage bitmap = PictureBitmap(picture, canvas.device()->devicePixelRatioF(),
                                            sender.palette().color(QPalette::Button));
        if (!bitmap.isNull()) {
            canvas.drawImage(QPointF(0, 0), bitmap);
            return true;
        }
    } else if (DrawPicture(canvas, picture)) {
        return true;
    }
    // Returning false makes the element skip its copy to the screen, so the previous look stays.
    qWarning("%s: no picture \"%s\"", qPrintable(sender.objectName()), qPrintable(picture));
    return false;
}

TMouseButton BenchButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return TMouseButton::Left;
        case Qt::RightButton:
            return TMouseButton::Right;
        default:
            return TMouseButton::Other;
    }
}

}  // namespace

bool TBoard::DoPaint(TFlickerFreePaintBox& sender, QPainter& canvas) {
    return PaintPicture(sender, canvas, false);
}

bool TLamp::DoPaint(TFlickerFreePaintBox& sender, QPainter& canvas) {
    return PaintPicture(sender, canvas, true);
}

bool TKnob::DoPaint(TFlickerFreePaintBox& sender, QPainter& canvas) {
    return PaintPicture(sender, canvas, true);
}

// The button is dropped, so a key reacts alike to each mouse button.
void TKnob::DoMouseDown(TBenchPanel& panel, TFlickerFreePaintBox& sender, Qt::MouseButton) {
    PressKey(panel, ElementName(sender));
}

// Can also run from within the press event, when a modal box opened by the press took the real
// release.
void TKnob::DoMouseUp(TBenchPanel& panel, TFlickerFreePaintBox& sender, Qt::MouseButton) {
    ReleaseKey(panel, ElementName(sender));
}

bool TSwitch::DoPaint(TFlickerFreePaintBox& sender, QPainter& canvas) {
    return PaintPicture(sender, canvas, true);
}

void TSwitch::DoMouseDown(TBenchPanel& panel, TFlickerFreePaintBox& sender,
                          Qt::MouseButton button) {
    PressSwitch(panel, ElementName(sender), BenchButton(button));
}

// The widgets must already exist as direct children of the window, with their object names set.
// The callbacks hold the panel by reference, so it must outlive them.
void WireElements(TBenchPanel& panel, QWidget& window) {
    for (const TElementPlace& place : kMainLayout) {
        auto* element = window.findChild<TFlickerFreePaintBox*>(
            QString::fromUtf8(place.name.data(), qsizetype(place.name.size())),
            Qt::FindDirectChildrenOnly);
        if (!element) continue;
        switch (place.kind) {
            case TElementKind::Board:
                element->OnPaint = &TBoard::DoPaint;
                break;
            case TElementKind::Lamp:
                element->OnPaint = &TLamp::DoPaint;
                break;
            case TElementKind::Key:
                element->OnPaint = &TKnob::DoPaint;
                element->OnMouseDown = [&panel](TFlickerFreePaintBox& sender, Qt::MouseButton b) {
                    TKnob::DoMouseDown(panel, sender, b);
                };
                element->OnMouseUp = [&panel](TFlickerFreePaintBox& sender, Qt::MouseButton b) {
                    TKnob::DoMouseUp(panel, sender, b);
                };
                break;
            // No release callback: a switch acts on the press alone, and the paint box ignores a
            // release without a handler.
            case TElementKind::Switch:
                element->OnPaint = &TSwitch::DoPaint;
                element->OnMouseDown = [&panel](TFlickerFreePaintBox& sender, Qt::MouseButton b) {
                    TSwitch::DoMouseDown(panel, sender, b);
                };
                break;
            case TElementKind::Display:
                break;
        }
    }
}
