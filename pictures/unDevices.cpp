#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include "unPictureArt.h"
#include "unPictureData.h"

namespace {

constexpr QPointF kDialCentre(75, 75);
constexpr qreal kDialRadius = 70;
constexpr qreal kDigitRadius = 59.5;
constexpr qreal kScaleRadius = 48;
constexpr qreal kPointerReach = 44;
constexpr qreal kSkirtRadius = 25;
constexpr qreal kCapRadius = 17;

// A point at `radius` from `centre`, `degrees` clockwise from straight up.
QPointF Polar(QPointF centre, qreal radius, qreal degrees) {
    const qreal a = qDegreesToRadians(degrees);
    return {centre.x() + radius * qSin(a), centre.y() - radius * qCos(a)};
}

QColor Grey(int level, int alpha = 255) { return QColor(level, level, level, alpha); }

// A soft round shadow cast down and to the right, as by a light above the bench.
void DrawShadow(QPainter& painter, QPointF centre, qreal radius, int alpha) {
    QRadialGradient shadow(centre, radius);
    shadow.setColorAt(0.75, QColor(0, 0, 0, alpha));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(centre, radius, radius);
}

void DrawHighlight(QPainter& painter, QPointF centre, qreal rx, qreal ry, int alpha) {
    QRadialGradient glare(centre, qMax(rx, ry));
    glare.setColorAt(0, QColor(255, 255, 255, alpha));
    glare.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glare);
    painter.drawEllipse(centre, rx, ry);
}

}  // namespace

void DrawLamp(QPainter& painter, bool lit, bool withPlate) {
    if (withPlate) painter.fillRect(QRectF(0, 0, 26, 26), kPlateColour);
    const QPointF c(13, 13);
    DrawShadow(painter, c + QPointF(0.7, 1.1), 12.9, 90);

    // Chrome bezel of the socket, lit from the upper left, and its inner slope facing away.
    QLinearGradient chrome(QPointF(4, 3), QPointF(22, 23));
    chrome.setColorAt(0, Grey(248));
    chrome.setColorAt(0.5, QColor(176, 184, 191));
    chrome.setColorAt(1, QColor(86, 92, 99));
    painter.setPen(QPen(Grey(45), 0.9));
    painter.setBrush(chrome);
    painter.drawEllipse(c, 11.8, 11.8);
    QLinearGradient slope(QPointF(6, 6), QPointF(20, 20));
    slope.setColorAt(0, QColor(70, 76, 82));
    slope.setColorAt(1, QColor(226, 231, 236));
    painter.setPen(Qt::NoPen);
    painter.setBrush(slope);
    painter.drawEllipse(c, 9.6, 9.6);

    // The lens: dark amber glass, or glowing yellow with its light spilling onto the bezel.
    QRadialGradient lens(c + QPointF(-1.6, -1.8), 9.5);
    if (lit) {
        lens.setColorAt(0, QColor(255, 255, 236));
        lens.setColorAt(0.3, QColor(255, 245, 130));
        lens.setColorAt(0.75, QColor(255, 208, 30));
        lens.setColorAt(1, QColor(226, 150, 0));
    } else {
        lens.setColorAt(0, QColor(150, 132, 88));
        lens.setColorAt(0.55, QColor(96, 80, 46));
        lens.setColorAt(1, QColor(40, 33, 20));
    }
    painter.setPen(QPen(lit ? QColor(170, 110, 0) : QColor(25, 20, 12), 0.7));
    painter.setBrush(lens);
    painter.drawEllipse(c, 8.2, 8.2);
    if (lit) {
        QRadialGradient halo(c, 12);
        halo.setColorAt(0.62, QColor(255, 236, 90, 0));
        halo.setColorAt(0.72, QColor(255, 236, 90, 150));
        halo.setColorAt(1, QColor(255, 236, 90, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(c, 12, 12);
    }
    DrawHighlight(painter, c + QPointF(-3, -3.4), 3.2, 2.3, lit ? 230 : 150);
}

void DrawKey(QPainter& painter, bool pressed, bool withPlate) {
    if (withPlate) painter.fillRect(QRectF(0, 0, 26, 30), kPlateColour);
    const QPointF c(13, 15);

    // The hexagonal nut that holds the key in the panel, corners up and down.
    QPolygonF nut;
    for (int i = 0; i < 6; ++i) nut << Polar(c, 12.8, 60.0 * i);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawPolygon(nut.translated(0.8, 1.2));
    QLinearGradient metal(QPointF(3, 3), QPointF(23, 27));
    metal.setColorAt(0, Grey(246));
    metal.setColorAt(0.45, QColor(196, 199, 203));
    metal.setColorAt(1, QColor(112, 116, 121));
    painter.setPen(QPen(Grey(50), 0.9));
    painter.setBrush(metal);
    painter.drawPolygon(nut);
    // Facet edges from the corners towards the round collar.
    painter.setPen(QPen(QColor(255, 255, 255, 90), 0.6));
    for (int i = 0; i < 6; ++i)
        painter.drawLine(Polar(c, 12.2, 60.0 * i), Polar(c, 10.4, 60.0 * i));
    QLinearGradient collar(QPointF(6, 8), QPointF(20, 22));
    collar.setColorAt(0, QColor(120, 124, 129));
    collar.setColorAt(1, Grey(238));
    painter.setPen(QPen(Grey(90), 0.6));
    painter.setBrush(collar);
    painter.drawEllipse(c, 10.4, 10.4);

    // The black cap: raised with a bright sheen, or pushed into its dark hole.
    const qreal radius = pressed ? 7.4 : 8.3;
    const QPointF cap = pressed ? c + QPointF(0.3, 0.6) : c;
    if (pressed) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Grey(15));
        painter.drawEllipse(c, 8.9, 8.9);
    } else {
        DrawShadow(painter, c + QPointF(0.7, 1.2), 9.4, 120);
    }
    QRadialGradient black(cap + QPointF(-2.6, -3), radius * 1.3);
    black.setColorAt(0, pressed ? Grey(58) : Grey(112));
    black.setColorAt(0.35, pressed ? Grey(28) : Grey(40));
    black.setColorAt(1, Grey(0));
    painter.setPen(QPen(Grey(0), 0.7));
    painter.setBrush(black);
    painter.drawEllipse(cap, radius, radius);
    DrawHighlight(painter, cap + QPointF(-2.8, -3.2), pressed ? 2.2 : 3.0, pressed ? 1.5 : 2.1,
                  pressed ? 70 : 170);
    if (pressed) {
        // The collar's rim shades the upper left of the sunken cap.
        painter.setPen(QPen(QColor(0, 0, 0, 170), 1.6, Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(QRectF(cap.x() - radius + 0.8, cap.y() - radius + 0.8, 2 * radius - 1.6,
                               2 * radius - 1.6),
                        30 * 16, 150 * 16);
    }
}

std::optional<TDialGeometry> SwitchDialGeometry(int switchNumber, int position) {
    const TDialScale scale = SwitchDialScale(switchNumber);
    if (position < 1 || position > scale.positions) return std::nullopt;
    TDialGeometry dial;
    dial.centre = kDialCentre;
    for (int digit = 1; digit <= scale.positions; ++digit) {
        const qreal angle = scale.stepDegrees * (digit - 1);
        dial.digitAngles << angle;
        dial.digitCentres << Polar(kDialCentre, kDigitRadius, angle);
    }
    dial.pointerAngle = dial.digitAngles[position - 1];
    dial.pointerTip = Polar(kDialCentre, kPointerReach, dial.pointerAngle);
    return dial;
}

void DrawSwitchFace(QPainter& painter, int switchNumber) {
    painter.fillRect(QRectF(0, 0, 150, 150), kPlateColour);
    const std::optional<TDialGeometry> geometry = SwitchDialGeometry(switchNumber, 1);
    if (!geometry) return;
    const TDialGeometry& dial = *geometry;
    const QPointF c = dial.centre;

    // The white dial.
    DrawShadow(painter, c + QPointF(1, 1.8), kDialRadius + 2.5, 80);
    QRadialGradient paper(c, kDialRadius);
    paper.setColorAt(0, Grey(255));
    paper.setColorAt(0.85, Grey(250));
    paper.setColorAt(1, Grey(232));
    // Its black rim, 1.5 wide on the dial's edge, is a black disc under a smaller paper one:
    // the same pixels as stroking the edge, for a fraction of the work.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(c, kDialRadius + 0.75, kDialRadius + 0.75);
    painter.setBrush(paper);
    painter.drawEllipse(c, kDialRadius - 0.75, kDialRadius - 0.75);

    // The scale: an arc from the first position to the last, a tick at each, and the digits.
    const qreal first = dial.digitAngles.first(), last = dial.digitAngles.last();
    const QRectF arc(c.x() - kScaleRadius, c.y() - kScaleRadius, 2 * kScaleRadius,
                     2 * kScaleRadius);
    painter.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    // drawArc counts in 1/16 degree, anticlockwise from three o'clock.
    painter.drawArc(arc, qRound((90 - first) * 16), qRound(-(last - first) * 16));
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap));
    for (qreal angle : dial.digitAngles)
        painter.drawLine(Polar(c, kScaleRadius - 2.5, angle), Polar(c, kScaleRadius + 3, angle));

    const QFont digitFont = PanelFont(TPanelFont::Sans, 15, true);
    const QFontMetricsF fm(digitFont);
    painter.setFont(digitFont);
    painter.setPen(Qt::black);
    for (qsizetype i = 0; i < dial.digitCentres.size(); ++i) {
        const QString digit = QString::number(i + 1);
        const QRectF ink = fm.tightBoundingRect(digit);
        const QPointF origin = dial.digitCentres[i] - ink.center();
        painter.drawText(origin, digit);
        if (TextProbeActive()) NoteTextBox(ink.translated(origin));
    }
}

void DrawSwitchPointer(QPainter& painter, int switchNumber, int position) {
    const std::optional<TDialGeometry> geometry = SwitchDialGeometry(switchNumber, position);
    if (!geometry) return;
    const TDialGeometry& dial = *geometry;
    const QPointF c = dial.centre;

    // The pointer knob: a black skirt and a tapering bar that points at the position. Its
    // outline is turned, not the painter, so the light keeps coming from the upper left.
    DrawShadow(painter, c + QPointF(1.6, 2.6), kSkirtRadius + 4, 110);
    // The outline is the same at every position; build it once.
    static const QPainterPath knob = [] {
        QPainterPath skirt;
        skirt.addEllipse(QPointF(0, 0), kSkirtRadius, kSkirtRadius);
        QPainterPath bar;
        bar.moveTo(-10, -10);
        bar.lineTo(-3.8, -kPointerReach + 3);
        bar.quadTo(0, -kPointerReach - 1, 3.8, -kPointerReach + 3);
        bar.lineTo(10, -10);
        bar.closeSubpath();
        return skirt.united(bar);
    }();
    QTransform turn;
    turn.translate(c.x(), c.y());
    turn.rotate(dial.pointerAngle);
    QRadialGradient body(c + QPointF(-9, -11), 44);
    body.setColorAt(0, Grey(92));
    body.setColorAt(0.35, Grey(34));
    body.setColorAt(1, Grey(4));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(body);
    painter.drawPath(turn.map(knob));
    // The raised top of the knob and the white index line along the bar.
    QRadialGradient cap(c + QPointF(-6, -7), 22);
    cap.setColorAt(0, Grey(70));
    cap.setColorAt(1, Grey(10));
    painter.setPen(QPen(Grey(0), 0.8));
    painter.setBrush(cap);
    painter.drawEllipse(c, kCapRadius, kCapRadius);
    painter.setPen(QPen(Grey(245), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(Polar(c, kCapRadius + 3, dial.pointerAngle),
                     Polar(c, kPointerReach - 5, dial.pointerAngle));
    DrawHighlight(painter, c + QPointF(-7, -8), 8, 5.5, 55);
}
