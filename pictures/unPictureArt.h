#pragma once

// The painter code behind the picture catalogue. Everything draws in the picture's logical
// coordinates with its top-left corner at (0, 0); the caller sets up the painter.

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

#include "unPictures.h"

class QPainter;

inline const QColor kFrameColour(190, 214, 216);

void DrawBackground(QPainter& painter);
void DrawUpperPlate(QPainter& painter, int number);
void DrawLowerPlate(QPainter& painter, int number);
void DrawWorkSheet(QPainter& painter, int code);
void DrawSwitchBoard(QPainter& painter, int board);
void DrawDisplayPlate(QPainter& painter);
void DrawServicePlate(QPainter& painter);

// withPlate: fill the element's whole box in the plate colour first, as on the panel.
void DrawKey(QPainter& painter, bool pressed, bool withPlate = true);
void DrawLamp(QPainter& painter, bool lit, bool withPlate = true);
// A switch is its dial, the same at every position, and the pointer knob over it.
void DrawSwitchFace(QPainter& painter, int switchNumber);
void DrawSwitchPointer(QPainter& painter, int switchNumber, int position);

// Dial of switch 41 or 42 standing at `position`; nothing for another switch or position.
std::optional<TDialGeometry> SwitchDialGeometry(int switchNumber, int position);

// While a probe lives, every text the painter code prints notes its ink box in it.
class TTextProbe {
public:
    TTextProbe();
    ~TTextProbe();
    TTextProbe(const TTextProbe&) = delete;
    TTextProbe& operator=(const TTextProbe&) = delete;
    QList<QRectF> boxes;
};
void NoteTextBox(const QRectF& box);
bool TextProbeActive();
