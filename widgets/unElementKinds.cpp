#include "unElementKinds.h"

#include <QPainter>
#include <QPixmap>
#include <QString>

#include "FFPBox.h"
#include "unElements.h"
#include "unLayout.h"
#include "unPictures.h"

namespace {

std::string ElementName(const TFlickerFreePaintBox& element) {
    return element.objectName().toStdString();
}

// Every kind paints the one picture that its name and tag select, drawn once for the screen's
// pixel ratio and kept.
bool PaintPicture(TFlickerFreePaintBox& sender, QPainter& canvas) {
    const QString picture = QString::fromStdString(PictureName(ElementName(sender), sender.Tag));
    const QPixmap pixmap = PicturePixmap(picture, sender.devicePixelRatioF());
    if (pixmap.isNull()) {
        qWarning("%s: no picture \"%s\"", qPrintable(sender.objectName()), qPrintable(picture));
        return false;
    }
    canvas.drawPixmap(0, 0, pixmap);
    return true;
}

}  // namespace

bool TBoard::DoPaint(TFlickerFreePaintBox& sender, QPainter& canvas) {
    return PaintPicture(sender, canvas);
}

bool TLamp::DoPaint(TFlickerFreePaintBox& sender, QPainter& canvas) {
    return PaintPicture(sender, canvas);
}

bool TPushKey::DoPaint(TFlickerFreePaintBox& sender, QPainter& canvas) {
    return PaintPicture(sender, canvas);
}

void TPushKey::DoMouseDown(TBenchPanel& panel, TFlickerFreePaintBox& sender, Qt::MouseButton) {
    PressKey(panel, ElementName(sender));
}

void TPushKey::DoMouseUp(TBenchPanel& panel, TFlickerFreePaintBox& sender, Qt::MouseButton) {
    ReleaseKey(panel, ElementName(sender));
}

bool TSwitch::DoPaint(TFlickerFreePaintBox& sender, QPainter& canvas) {
    return PaintPicture(sender, canvas);
}

void TSwitch::DoMouseDown(TBenchPanel& panel, TFlickerFreePaintBox& sender,
                          Qt::MouseButton button) {
    PressSwitch(panel, ElementName(sender), BenchButton(int(button)));
}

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
                element->OnPaint = &TPushKey::DoPaint;
                element->SetKeyboard(TFlickerFreePaintBox::TKeyboard::Button);
                element->OnMouseDown = [&panel](TFlickerFreePaintBox& sender, Qt::MouseButton b) {
                    TPushKey::DoMouseDown(panel, sender, b);
                };
                element->OnMouseUp = [&panel](TFlickerFreePaintBox& sender, Qt::MouseButton b) {
                    TPushKey::DoMouseUp(panel, sender, b);
                };
                break;
            case TElementKind::Switch:
                element->OnPaint = &TSwitch::DoPaint;
                element->SetKeyboard(TFlickerFreePaintBox::TKeyboard::Slider);
                element->OnMouseDown = [&panel](TFlickerFreePaintBox& sender, Qt::MouseButton b) {
                    TSwitch::DoMouseDown(panel, sender, b);
                };
                break;
            case TElementKind::Display:
                break;
        }
    }
}
