#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QList>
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

// A font for formula lines and what placing a line needs from it: the smaller font of the
// scripts and the metrics of both. Made once for a drawing, so that the font database is asked
// once, not for every line.
struct TRichFont {
    explicit TRichFont(const QFont& font);

    QFont font, script;
    QFontMetricsF metrics, scriptMetrics;
    qreal em;
    qreal barHeight;  // over the baseline
};

// A formula line parsed and measured once: drawing it and asking its width or its ink measure
// nothing again. Keeps a reference to its font.
class TRichLine {
public:
    TRichLine(const QString& markup, const TRichFont& font);

    QString Markup() const { return markup_; }
    qreal Width() const { return width_; }
    // With the baseline starting at `origin`, in the pen's colour; the painter is left with the
    // line's font.
    void Draw(QPainter& painter, QPointF origin) const;
    QRectF InkBox(QPointF origin) const;

    struct TRun {
        QString text;
        int level = 0;  // -1 subscript, 0 on the line, 1 superscript
        int bar = 0;    // 0 or the number of the barred group the run belongs to
        bool oplus = false;
        qreal x = 0, width = 0, dy = 0;  // dy: baseline shift, down positive
    };

private:
    const TRichFont* font_;
    QString markup_;
    QList<TRun> runs_;
    qreal width_ = 0;
};

// The line as plain text: subscripts inline, "^" before a superscript, "~" before a barred
// group. "S_1 = a′_1 ⊕ ~{b′_1}" reads "S1 = a′1 ⊕ ~b′1".
QString RichPlainText(const QString& markup);
