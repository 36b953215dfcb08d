#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

class QPainter;

// The panel pictures, drawn by code on demand so they stay sharp at any device pixel ratio.

// Every name in the catalogue.
QStringList PictureNames();

// Logical size of a picture; an invalid QSize for a name that is not in the catalogue.
QSize PictureSize(QStringView name);

// Draws the picture with its top-left corner at (0, 0), in logical coordinates.
// Returns false and draws nothing for a name that is not in the catalogue.
bool DrawPicture(QPainter& painter, QStringView name);

// The picture as an image of PictureSize * ratio pixels carrying that device pixel ratio;
// a null image for an unknown name.
QImage RenderPicture(QStringView name, qreal devicePixelRatio);

// The picture as an element shows it: a bitmap of PictureSize * ratio pixels carrying that
// ratio, drawn over `background`. Each picture is drawn once for a ratio and background and then
// handed out again, the way bitmaps built into a program file are; a null image for an unknown
// name.
QImage PictureBitmap(QStringView name, qreal devicePixelRatio, const QColor& background);

// The program icon in all its sizes.
QIcon ProgramIcon();

// Registers the fonts built into the program; call once, after the application object exists.
// Later calls do nothing.
void RegisterPanelFonts();

enum class TPanelFont { Sans, Serif, Mono };
// Family name of an embedded font (registers the fonts first if nobody has yet).
QString PanelFontFamily(TPanelFont font);

// Where a switch picture puts its digits and its pointer, in the picture's logical coordinates.
// Angles are in degrees clockwise from straight up.
struct TDialGeometry {
    QPointF centre;
    QList<QPointF> digitCentres;  // digit 1 first
    QList<qreal> digitAngles;
    qreal pointerAngle = 0;
    QPointF pointerTip;
};
// The dial of S41_n or S42_n; nothing for any other name.
std::optional<TDialGeometry> DialGeometry(QStringView name);

// The ink boxes of every text a picture prints, in logical coordinates; empty for an unknown
// name. Lets a check see that no text runs off its plate or into a lamp, key or another text.
QList<QRectF> PictureTextBoxes(QStringView name);
