#include "unRichText.h"

#include <QFontMetricsF>
#include <QList>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr QChar kOplus(0x2295);
constexpr qreal kScriptScale = 0.72;
constexpr qreal kSubDrop = 0.22;  // em of the line's font
constexpr qreal kSupRise = 0.42;
constexpr qreal kOplusAdvance = 0.74;
constexpr qreal kOplusDiameter = 0.58;

struct TRun {
    QString text;
    int level = 0;  // -1 subscript, 0 on the line, 1 superscript
    int bar = 0;    // 0 or the number of the barred group the run belongs to
    bool oplus = false;
};

// The group after a markup sign: "{...}" (braces may nest) or one character. Moves `i` onto
// the group's last character.
QStringView TakeGroup(QStringView s, qsizetype& i) {
    if (i >= s.size()) return {};
    if (s[i] != u'{') return s.mid(i, 1);
    int depth = 0;
    const qsizetype open = i;
    for (; i < s.size(); ++i) {
        if (s[i] == u'{') ++depth;
        if (s[i] == u'}' && --depth == 0) return s.mid(open + 1, i - open - 1);
    }
    return s.mid(open + 1);
}

void Parse(QStringView s, int level, int bar, QList<TRun>& out, int& lastBar) {
    QString plain;
    const auto flush = [&] {
        if (!plain.isEmpty()) out.append({plain, level, bar, false});
        plain.clear();
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'_' || c == u'^' || c == u'~') {
            flush();
            ++i;
            const QStringView group = TakeGroup(s, i);
            if (c == u'~')
                Parse(group, level, ++lastBar, out, lastBar);
            else
                Parse(group, c == u'_' ? -1 : 1, bar, out, lastBar);
        } else if (c == kOplus) {
            flush();
            out.append({QString(c), level, bar, true});
        } else {
            plain += c;
        }
    }
    flush();
}

QList<TRun> Runs(const QString& markup) {
    QList<TRun> runs;
    int lastBar = 0;
    Parse(markup, 0, 0, runs, lastBar);
    return runs;
}

struct TPlacedRun {
    const TRun* run;
    qreal x, width, dy;  // dy: baseline shift, down positive
};

QFont ScriptFont(const QFont& font) {
    QFont small(font);
    small.setPixelSize(qMax(1, qRound(font.pixelSize() * kScriptScale)));
    return small;
}

QList<TPlacedRun> Place(const QList<TRun>& runs, const QFont& font, const QFont& small) {
    const QFontMetricsF fm(font), sm(small);
    const qreal em = font.pixelSize();
    QList<TPlacedRun> placed;
    qreal x = 0;
    for (const TRun& run : runs) {
        qreal width = 0;
        if (run.oplus)
            width = kOplusAdvance * em * (run.level == 0 ? 1.0 : kScriptScale);
        else
            width = (run.level == 0 ? fm : sm).horizontalAdvance(run.text);
        const qreal dy = run.level < 0 ? kSubDrop * em : run.level > 0 ? -kSupRise * em : 0.0;
        placed.append({&run, x, width, dy});
        x += width;
    }
    return placed;
}

// The bar sits a little above the capitals so it clears primes and ascenders alike.
qreal BarHeight(const QFont& font) {
    return QFontMetricsF(font).capHeight() + 0.16 * font.pixelSize();
}

}  // namespace

qreal RichTextWidth(const QString& markup, const QFont& font) {
    const QList<TRun> runs = Runs(markup);
    const QList<TPlacedRun> placed = Place(runs, font, ScriptFont(font));
    return placed.isEmpty() ? 0.0 : placed.last().x + placed.last().width;
}

void DrawRichText(QPainter& painter, QPointF origin, const QString& markup, const QFont& font) {
    const QList<TRun> runs = Runs(markup);
    const QFont small = ScriptFont(font);
    const QList<TPlacedRun> placed = Place(runs, font, small);
    const qreal em = font.pixelSize();
    const QColor ink = painter.pen().color();
    const qreal stroke = qMax(0.8, em * 0.065);

    painter.save();
    for (const TPlacedRun& p : placed) {
        const QPointF at(origin.x() + p.x, origin.y() + p.dy);
        if (p.run->oplus) {
            // A circle with a cross, centred on the maths axis like "+".
            const QFont& f = p.run->level == 0 ? font : small;
            const qreal size = f.pixelSize();
            const qreal axis = QFontMetricsF(f).boundingRect(QChar(u'+')).center().y();
            const qreal r = kOplusDiameter * size / 2;
            const QPointF c(at.x() + p.width / 2, at.y() + axis);
            painter.setPen(QPen(ink, stroke));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(c, r, r);
            painter.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
            painter.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
            continue;
        }
        painter.setPen(ink);
        painter.setFont(p.run->level == 0 ? font : small);
        painter.drawText(at, p.run->text);
    }
    // Bars over inverted groups, one line across each whole group.
    const qreal barY = origin.y() - BarHeight(font);
    for (qsizetype i = 0; i < placed.size();) {
        const int bar = placed[i].run->bar;
        qsizetype j = i + 1;
        while (j < placed.size() && placed[j].run->bar == bar) ++j;
        if (bar != 0) {
            const qreal left = origin.x() + placed[i].x + 0.05 * em;
            const qreal right = origin.x() + placed[j - 1].x + placed[j - 1].width;
            painter.setPen(QPen(ink, stroke, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(left, barY), QPointF(right, barY));
        }
        i = j;
    }
    painter.restore();
}

QRectF RichTextInkBox(QPointF origin, const QString& markup, const QFont& font) {
    const QList<TRun> runs = Runs(markup);
    const QFont small = ScriptFont(font);
    const QList<TPlacedRun> placed = Place(runs, font, small);
    const qreal em = font.pixelSize();
    QRectF box;
    for (const TPlacedRun& p : placed) {
        const QFont& f = p.run->level == 0 ? font : small;
        QRectF ink;
        if (p.run->oplus) {
            const qreal axis = QFontMetricsF(f).boundingRect(QChar(u'+')).center().y();
            const qreal r = kOplusDiameter * f.pixelSize() / 2;
            ink = QRectF(p.width / 2 - r, axis - r, 2 * r, 2 * r);
        } else {
            ink = QFontMetricsF(f).tightBoundingRect(p.run->text);
        }
        box |= ink.translated(origin.x() + p.x, origin.y() + p.dy);
        if (p.run->bar != 0)
            box |= QRectF(origin.x() + p.x, origin.y() - BarHeight(font) - 0.05 * em, p.width,
                          0.1 * em);
    }
    return box;
}

QString RichPlainText(const QString& markup) {
    QString plain;
    const QList<TRun> runs = Runs(markup);
    int bar = 0;
    for (const TRun& run : runs) {
        if (run.bar != 0 && run.bar != bar) plain += u'~';
        bar = run.bar;
        if (run.level > 0) plain += u'^';
        plain += run.text;
    }
    return plain;
}
