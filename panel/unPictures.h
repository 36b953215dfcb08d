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

// Registers the fonts built into the program, once the application object exists; until then,
// and once they are registered, a call does nothing. While a TPanelFontLoader is registering one
// it waits for that instead.
void RegisterPanelFonts();

// Starts reading the system's font configuration on a thread of its own and returns at once. It
// takes longer than starting Qt and building the windows, and nothing needs it before the first
// text is printed; call it first thing, before the application object.
void PrepareFontConfiguration();

// Registers the display's font on a thread of its own, so that the program builds its windows
// and shows the panel meanwhile; it starts with what PrepareFontConfiguration has read. Whatever
// prints with a built-in font registers it or waits for it first, through PanelFontFamily (and
// PanelFont). The destructor waits too, so no font is still being registered when the application
// object goes. Create it after the application object.
class TPanelFontLoader {
public:
    TPanelFontLoader();
    ~TPanelFontLoader();
    TPanelFontLoader(const TPanelFontLoader&) = delete;
    TPanelFontLoader& operator=(const TPanelFontLoader&) = delete;
};

enum class TPanelFont { Sans, Serif, Mono };
// Family name of an embedded font, registered first if it is not yet.
QString PanelFontFamily(TPanelFont font);
// The same name without waiting for the fonts, for a font given to a widget now that prints
// with it only later.
QString PanelFontName(TPanelFont font);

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
