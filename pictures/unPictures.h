#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <string_view>

class QPainter;
class TPanelModel;

// The panel pictures, drawn by code on demand so they stay sharp at any device pixel ratio.

// The panel's own colours, the same under any desktop theme: the plates (and the display's
// face), and the grey-blue panels they sit on.
inline const QColor kPlateColour(200, 210, 219);
inline const QColor kPanelColour(125, 156, 176);

// Every name in the catalogue.
QStringList PictureNames();

// Logical size of a picture; an invalid QSize for a name that is not in the catalogue.
QSize PictureSize(QStringView name);

// Draws the picture with its top-left corner at (0, 0), in logical coordinates.
// Returns false and draws nothing for a name that is not in the catalogue.
bool DrawPicture(QPainter& painter, QStringView name);

// The whole panel as the bench logic left the model, in the window's logical coordinates: every
// shown element's picture at its place, in stacking order, and the display's text.
void DrawPanel(QPainter& painter, const TPanelModel& panel);

// The picture as an image of PictureSize * ratio pixels carrying that device pixel ratio;
// a null image for an unknown name.
QImage RenderPicture(QStringView name, qreal devicePixelRatio);

// The picture as an element shows it: a pixmap of PictureSize * ratio pixels carrying that
// ratio, drawn over the plate colour. It is drawn the first time it is asked for at a ratio and
// kept in QPixmapCache, so a window moved to a screen of another ratio gets pictures drawn
// afresh for that screen; a null pixmap for an unknown name. Needs the application object.
QPixmap PicturePixmap(QStringView name, qreal devicePixelRatio);

// The program icon in all its sizes.
QIcon ProgramIcon();

// Registers the fonts built into the program; call it once the application object exists.
// Later calls do nothing.
void RegisterPanelFonts();

// The built-in fonts. Their family names are their own, so a font installed on the user's
// machine never stands in for them.
enum class TPanelFont { Sans, Serif, Mono };
QString PanelFontFamily(TPanelFont font);
// A built-in font at a size in pixels, for everything the program draws or shows: the plates,
// the windows' controls, the manual's pictures and the picture sheet.
QFont PanelFont(TPanelFont family, int pixelSize, bool bold = false);
// The display D5's font, in the window and where the panel is drawn alike.
QFont DisplayFont();
// The display's text as it is printed: the bench's lines, which it ends with CR LF, one a line.
QString DisplayPrintedText(std::string_view text);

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
