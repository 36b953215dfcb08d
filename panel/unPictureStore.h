#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringView>

class QPainter;

// Pictures drawn ahead of time and kept in the program, for the screen scales the bench is most
// often shown at (100 % and 200 %). Showing one of them is a copy of its pixels instead of a
// drawing, which is what lets the bench open with its whole panel at once.
//
// The store is a small table of contents followed by the pictures, each coded row by row as runs
// of one colour and stretches of single pixels: the pictures are flat plates and lines, so this
// keeps the store small and reading a picture back as fast as copying it.

// The device pixel ratios whose pictures are kept.
inline constexpr int kStoredRatios[] = {1, 2};

struct TStoredEntry {
    QString name;
    QImage image;  // opaque; its device pixel ratio is the ratio it is kept for
};

// The store holding `entries`; empty if a name is longer than the table allows, an image is
// not opaque or not at a whole ratio.
QByteArray BuildPictureStore(const QList<TStoredEntry>& entries);

// The picture `name` kept in `store` for `devicePixelRatio`, as an opaque image carrying that
// ratio; a null image when the store has no such picture or is not a well-formed store.
QImage StoredPictureIn(QByteArrayView store, QStringView name, qreal devicePixelRatio);

// Draws the picture `name` kept in `store` for the canvas's device pixel ratio with its top-left
// corner at (0, 0); false, having drawn nothing, when the store has no such picture.
bool DrawStoredPictureFrom(QByteArrayView store, QPainter& canvas, QStringView name);

// The store of the pictures for `ratio` (one of kStoredRatios) built into the program; empty for
// any other ratio.
QByteArrayView BuiltInPictureStore(int ratio);

// StoredPictureIn and DrawStoredPictureFrom over the built-in store for the ratio.
QImage StoredPicture(QStringView name, qreal devicePixelRatio);
bool DrawStoredPicture(QPainter& canvas, QStringView name);
