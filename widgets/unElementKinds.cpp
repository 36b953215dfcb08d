/*
 * Connects the panel's boxes to the bench logic and paints them. WireElements sets the callbacks
 * on boxes that already exist; a press or release then reaches the session under the box's object
 * name, and painting turns that name and the Tag into a picture. Renaming a box therefore changes
 * both its picture lookup and the name the session receives.
 */
#include "unElementKinds.h"

#include <QPainter>
#include <QPixmap>
#include <QString>

#include "FFPBox.h"
#include "unElements.h"
#include "unLabSession.h"
#include "unLayout.h"
#include "unPictures.h"

namespace {

std::string ElementName(const TFlickerFreePaintBox& element) {
    return element.objectName().toStdString();
}

}  // namespace

// Drawn once for the screen's pixel ratio and kept.
bool PaintElement(TFlickerFreePaintBox& sender, QPainter& canvas) {
    const QString picture = QString::fromStdString(PictureName(ElementName(sender), sender.Tag));
    const QPixmap pixmap = PicturePixmap(picture, sender.devicePixelRatioF());
    if (pixmap.isNull()) {
        qWarning("%s: no picture \"%s\"", qPrintable(sender.objectName()), qPrintable(picture));
        return false;
    }
    canvas.drawPixmap(0, 0, pixmap);
    return true;
}

void TPushKey::DoMouseDown(TLabSession& session, TFlickerFreePaintBox& sender, Qt::MouseButton) {
    session.PressKey(ElementName(sender), sender.Source());
}

void TPushKey::DoMouseUp(TLabSession& session, TFlickerFreePaintBox& sender, Qt::MouseButton) {
    session.ReleaseKey(ElementName(sender), sender.Source());
}

// Unlike a key, a switch passes the button on, since left and right are different turns.
void TSwitch::DoMouseDown(TLabSession& session, TFlickerFreePaintBox& sender,
                          Qt::MouseButton button) {
    session.TurnSwitch(ElementName(sender), BenchButton(int(button)), sender.Source());
}

void WireElements(TLabSession& session, QWidget& window) {
    // A box nested deeper, or added after this call, stays unwired.
    for (auto* element :
         window.findChildren<TFlickerFreePaintBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        element->OnPaint = &PaintElement;
        switch (element->Kind()) {
            case TElementKind::Key:
                // The session is captured by reference, so it must outlive any use of these
                // handlers.
                element->OnMouseDown = [&session](TFlickerFreePaintBox& sender, Qt::MouseButton b) {
                    TPushKey::DoMouseDown(session, sender, b);
                };
                element->OnMouseUp = [&session](TFlickerFreePaintBox& sender, Qt::MouseButton b) {
                    TPushKey::DoMouseUp(session, sender, b);
                };
                break;
            // A switch acts on the press alone, so no release handler is set.
            case TElementKind::Switch:
                element->OnMouseDown = [&session](TFlickerFreePaintBox& sender, Qt::MouseButton b) {
                    TSwitch::DoMouseDown(session, sender, b);
                };
                break;
            // These kinds get no mouse handlers, only the OnPaint set above.
            case TElementKind::Board:
            case TElementKind::Lamp:
            case TElementKind::Display:
                break;
        }
    }
}
