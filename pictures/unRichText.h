#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// One line of formula text, as printed on the plates. The markup is the text itself plus
//   _x or _{xy}   a subscript (a_1, d_{ij}),
//   ^x or ^{xy}   a superscript (2^k),
//   ~x or ~{...}  a bar over the group, the inverted symbol (~{b′_i}).
// "⊕" is drawn by hand: the embedded fonts have no glyph for it, and a fallback font from the
// user's machine would change the look.

qreal RichTextWidth(const QString& markup, const QFont& font);

// Draws the line with its baseline starting at `origin`.
void DrawRichText(QPainter& painter, QPointF origin, const QString& markup, const QFont& font);

// The ink box of the line drawn at `origin`.
QRectF RichTextInkBox(QPointF origin, const QString& markup, const QFont& font);

// The line as plain text: subscripts inline, "^" before a superscript, "~" before a barred
// group. "S_1 = a′_1 ⊕ ~{b′_1}" reads "S1 = a′1 ⊕ ~b′1".
QString RichPlainText(const QString& markup);
