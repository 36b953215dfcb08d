#include "unRichText.h"

#include <QPainter>

namespace {

constexpr QChar kOplus(0x2295);
constexpr qreal kScriptScale = 0.72;
constexpr qreal kSubDrop = 0.22;  // em of the line's font
constexpr qreal kSupRise = 0.42;
constexpr qreal kOplusAdvance = 0.74;
constexpr qreal kOplusDiameter = 0.58;

using TRun = TRichLine::TRun;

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

QFont ScriptFont(const QFont& font) {
    QFont small(font);
    small.setPixelSize(qMax(1, qRound(font.pixelSize() * kScriptScale)));
    return small;
}

// Where "+" has its middle: the maths axis, on which "⊕" is centred. Asked only where a line
// has one: asking loads the font, and the script font of most plates is never used.
qreal PlusAxis(const QFontMetricsF& metrics) {
    return metrics.boundingRect(QChar(u'+')).center().y();
}

}  // namespace

TRichFont::TRichFont(const QFont& lineFont)
    : font(lineFont),
      script(ScriptFont(lineFont)),
      metrics(font),
      scriptMetrics(script),
      em(font.pixelSize()),
      // The bar sits a little above the capitals so it clears primes and ascenders alike.
      barHeight(metrics.capHeight() + 0.16 * font.pixelSize()) {}

TRichLine::TRichLine(const QString& markup, const TRichFont& font)
    : font_(&font), markup_(markup), runs_(Runs(markup)) {
    const qreal em = font.em;
    for (TRun& run : runs_) {
        if (run.oplus)
            run.width = kOplusAdvance * em * (run.level == 0 ? 1.0 : kScriptScale);
        else if (run.text.size() == 1)
            // One character is measured without shaping, which most cells of a work sheet are.
            run.width = (run.level == 0 ? font.metrics : font.scriptMetrics)
                            .horizontalAdvance(run.text.front());
        else
            run.width =
                (run.level == 0 ? font.metrics : font.scriptMetrics).horizontalAdvance(run.text);
        run.dy = run.level < 0 ? kSubDrop * em : run.level > 0 ? -kSupRise * em : 0.0;
        run.x = width_;
        width_ += run.width;
    }
}

void TRichLine::Draw(QPainter& painter, QPointF origin) const {
    const TRichFont& f = *font_;
    const qreal em = f.em;
    const QColor ink = painter.pen().color();
    const qreal stroke = qMax(0.8, em * 0.065);
    // The painter keeps the line's font: each font set anew costs the font database a look-up
    // at the next print, and the lines of a plate mostly share theirs.
    if (painter.font() != f.font) painter.setFont(f.font);

    painter.save();
    for (const TRun& run : runs_) {
        const QPointF at(origin.x() + run.x, origin.y() + run.dy);
        const bool onLine = run.level == 0;
        if (run.oplus) {
            // A circle with a cross, centred on the maths axis like "+".
            const qreal r = kOplusDiameter * (onLine ? f.font : f.script).pixelSize() / 2;
            const QPointF c(at.x() + run.width / 2,
                            at.y() + PlusAxis(onLine ? f.metrics : f.scriptMetrics));
            painter.setPen(QPen(ink, stroke));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(c, r, r);
            painter.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
            painter.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
            continue;
        }
        painter.setPen(ink);
        const QFont& font = onLine ? f.font : f.script;
        if (painter.font() != font) painter.setFont(font);
        painter.drawText(at, run.text);
    }
    // Bars over inverted groups, one line across each whole group.
    const qreal barY = origin.y() - f.barHeight;
    for (qsizetype i = 0; i < runs_.size();) {
        const int bar = runs_[i].bar;
        qsizetype j = i + 1;
        while (j < runs_.size() && runs_[j].bar == bar) ++j;
        if (bar != 0) {
            const qreal left = origin.x() + runs_[i].x + 0.05 * em;
            const qreal right = origin.x() + runs_[j - 1].x + runs_[j - 1].width;
            painter.setPen(QPen(ink, stroke, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(left, barY), QPointF(right, barY));
        }
        i = j;
    }
    painter.restore();
}

QRectF TRichLine::InkBox(QPointF origin) const {
    const TRichFont& f = *font_;
    QRectF box;
    for (const TRun& run : runs_) {
        const bool onLine = run.level == 0;
        QRectF ink;
        if (run.oplus) {
            const qreal axis = PlusAxis(onLine ? f.metrics : f.scriptMetrics);
            const qreal r = kOplusDiameter * (onLine ? f.font : f.script).pixelSize() / 2;
            ink = QRectF(run.width / 2 - r, axis - r, 2 * r, 2 * r);
        } else {
            ink = (onLine ? f.metrics : f.scriptMetrics).tightBoundingRect(run.text);
        }
        box |= ink.translated(origin.x() + run.x, origin.y() + run.dy);
        if (run.bar != 0)
            box |= QRectF(origin.x() + run.x, origin.y() - f.barHeight - 0.05 * f.em, run.width,
                          0.1 * f.em);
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
