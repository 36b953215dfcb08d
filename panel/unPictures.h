#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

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

// The program icon in all its sizes.
QIcon ProgramIcon();

// Registers the fonts built into the program; call once, after the application object exists.
void RegisterPanelFonts();

enum class TPanelFont { Sans, Serif, Mono };
// Family name of an embedded font (valid after RegisterPanelFonts).
QString PanelFontFamily(TPanelFont font);
