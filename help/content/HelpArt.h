#pragma once

#include <QImage>
#include <QString>

#include "HelpDirectives.h"

// The manual's pictures, drawn with the program's own drawing code. Needs the application object
// with the panel fonts registered.

// The picture a page asks for.
QImage DrawHelpPicture(const THelpPicture& picture);

// Writes a picture as PNG with a palette of at most 256 of its colours, which keeps the manual's
// drawings small: the web page that carries the manual has to stay small.
bool SaveHelpPicture(const QImage& image, const QString& path);
