#include "HelpArt.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "HelpContent.h"
#include "unKernel.h"
#include "unLayout.h"
#include "unPictures.h"

namespace {

QRectF Bounds(const TPanelModel& panel, std::string_view name) {
    const TElementPlace& place = PlaceOf(name);
    return QRectF(place.left, panel.at(name).top, place.width, place.height);
}

QImage Canvas(QSize size, qreal ratio) {
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

// ---- worked examples: the upper half of the panel ---------------------------------------------

// The two rows of boards with their lamps and keys: the panel's frame down to its lower panel.
constexpr int kUpperHalf = 212;

QImage ExamplePicture(const THelpPicture& picture) {
    QImage image = Canvas(QSize(kClientWidth, kUpperHalf), 1);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawPanel(painter, picture.panel);
    painter.setPen(QPen(QColor(220, 20, 20), 2.5));
    painter.setBrush(Qt::NoBrush);
    for (const std::string& key : picture.marked)
        painter.drawRoundedRect(Bounds(picture.panel, key).adjusted(-2, -2, 2, 2), 5, 5);
    return image;
}

// ---- the panel with every element's name -----------------------------------------------------

constexpr qreal kNamesRatio = 1.25;

void Label(QPainter& painter, const QRectF& box, const QString& text, const QColor& ink) {
    painter.setPen(QPen(ink, 1));
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRoundedRect(box, 3, 3);
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter, text);
}

// A label of the text's width plus a margin, its centre or its top-left corner at a point.
QRectF LabelBox(const QFont& font, const QString& text, QPointF at, bool centred) {
    const QSizeF size(QFontMetricsF(font).horizontalAdvance(text) + 6,
                      QFontMetricsF(font).height() + 1);
    return centred ? QRectF(at - QPointF(size.width() / 2, size.height() / 2), size)
                   : QRectF(at, size);
}

QImage NamesPicture(const THelpPicture& picture) {
    const TPanelModel& panel = picture.panel;
    QImage image = Canvas(QSize(kClientWidth, kClientHeight), kNamesRatio);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    DrawPanel(painter, panel);

    const QColor deviceInk(20, 20, 20), boardInk(0, 70, 160);
    const QFont deviceFont = PanelFont(TPanelFont::Sans, 9, true),
                boardFont = PanelFont(TPanelFont::Sans, 11, true);

    // The work sheet takes the place of four boards in the first experiment.
    const QRectF sheet = Bounds(panel, "B3");
    painter.setPen(QPen(boardInk, 1.5, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(sheet.adjusted(-2, -2, 2, 2), 8, 8);
    // The display's face is the colour of its board: its edge is drawn to show where it is.
    painter.drawRect(Bounds(panel, "D5"));

    painter.setFont(boardFont);
    for (const TElementPlace& place : kMainLayout) {
        if (place.kind != TElementKind::Board) continue;
        if (!panel.Visible(place.name) && place.name != "B3") continue;
        const QString name = QString::fromUtf8(place.name.data(), qsizetype(place.name.size()));
        const QRectF bounds = Bounds(panel, place.name);
        // Upper boards print their caption at the top, lower ones at the bottom: the name
        // takes the free corner. The switch boards' names stand under their captions, the
        // sheet's below the boards it covers, the background's in its frame.
        QPointF at = bounds.topLeft() + QPointF(3, 3);
        if (place.name.starts_with("B2")) at = bounds.bottomLeft() + QPointF(3, -17);
        if (place.name == "B41" || place.name == "B42") at += QPointF(0, 26);
        if (place.name == "B3") at = QPointF(sheet.right() - 26, sheet.bottom() - 17);
        if (place.name == "B0") at = QPointF(bounds.right() - 30, bounds.bottom() - 17);
        Label(painter, LabelBox(boardFont, name, at, false), name, boardInk);
    }
    painter.setFont(deviceFont);
    for (const TElementPlace& place : kMainLayout) {
        if (place.kind == TElementKind::Board || !panel.Visible(place.name)) continue;
        const QString name = QString::fromUtf8(place.name.data(), qsizetype(place.name.size()));
        const QRectF bounds = Bounds(panel, place.name);
        // Switch names go to a corner, clear of the knob.
        const bool corner = place.kind == TElementKind::Switch;
        const bool large = corner || place.kind == TElementKind::Display;
        const QFont& font = large ? boardFont : deviceFont;
        painter.setFont(font);
        Label(painter,
              LabelBox(font, name, corner ? bounds.topLeft() + QPointF(2, 2) : bounds.center(),
                       !corner),
              name, large ? boardInk : deviceInk);
    }
    return image;
}

// ---- the probability plot --------------------------------------------------------------------

constexpr QSize kPlotSize(660, 470);
constexpr QRectF kPlotArea(84, 14, 556, 330);
constexpr int kFirstDecadeP = -4, kLastDecadeP = 0;  // p on the horizontal axis
constexpr int kFirstDecadeP0 = -14;                  // the probabilities, up to 10^0
constexpr double kHighestP = 0.5;

QPointF PlotPoint(double p, double probability) {
    const double x = (std::log10(p) - kFirstDecadeP) / (kLastDecadeP - kFirstDecadeP);
    const double y = (std::log10(probability) - kFirstDecadeP0) / -kFirstDecadeP0;
    return {kPlotArea.left() + x * kPlotArea.width(), kPlotArea.bottom() - y * kPlotArea.height()};
}

// "10" with its exponent raised, centred on or right-aligned to a point.
void PowerLabel(QPainter& painter, QPointF at, int exponent, bool rightAligned) {
    const QFont base = PanelFont(TPanelFont::Sans, 12), raised = PanelFont(TPanelFont::Sans, 9);
    const QString power = exponent == 0 ? QString() : QString::number(exponent).replace(u'-', u'−');
    const qreal baseWidth = QFontMetricsF(base).horizontalAdvance(QStringLiteral("10"));
    const qreal width = baseWidth + QFontMetricsF(raised).horizontalAdvance(power);
    const qreal left = rightAligned ? at.x() - width : at.x() - width / 2;
    const qreal baseline = at.y() + QFontMetricsF(base).capHeight() / 2;
    painter.setPen(Qt::black);
    painter.setFont(base);
    painter.drawText(QPointF(left, baseline),
                     exponent == 0 ? QStringLiteral("1") : QStringLiteral("10"));
    painter.setFont(raised);
    if (exponent != 0) painter.drawText(QPointF(left + baseWidth, baseline - 6), power);
}

struct TCurve {
    QList<int> codes;             // codes whose curve this is
    std::vector<double> perWord;  // A_w per sent word, w = 1..n: the curve's shape
    TErrorTable table;            // of its first code
    int TWeightCounts::*outcome;  // the outcome whose probability it shows
};

// Codes with the same counts per sent word have the same curve; they share one line.
QList<TCurve> Curves(int TWeightCounts::*outcome, bool hammingOnly) {
    QList<TCurve> curves;
    for (int code = ctParity; code <= ctHammingSystematic; ++code) {
        if (hammingOnly && !IsHammingCode(code)) continue;
        const TErrorTable table = CountErrors(code);
        TCurve curve{{code}, {}, table, outcome};
        for (const TWeightCounts& row : table.rows)
            curve.perWord.push_back(double(row.*outcome) / (table.overWords ? table.words : 1));
        bool joined = false;
        for (TCurve& other : curves)
            if (other.perWord == curve.perWord) {
                other.codes << code;
                joined = true;
            }
        if (!joined) curves << curve;
    }
    return curves;
}

QPainterPath CurvePath(const TCurve& curve) {
    QPainterPath path;
    constexpr int kSteps = 240;
    bool started = false;
    for (int i = 0; i <= kSteps; ++i) {
        const double p =
            std::pow(10.0, kFirstDecadeP + (std::log10(kHighestP) - kFirstDecadeP) * i / kSteps);
        const double value = curve.table.Probability(curve.outcome, p);
        if (value <= 0) continue;
        const QPointF point = PlotPoint(p, std::max(value, std::pow(10.0, kFirstDecadeP0)));
        if (started)
            path.lineTo(point);
        else
            path.moveTo(point);
        started = true;
    }
    return path;
}

// A colour-blind reader tells the curves apart by three things at once: the colours of the
// Okabe–Ito palette (no red–green pair), the dash pattern and the marker. Curves drawn first
// are wider, so one that a later curve nearly covers still shows at its edges.
enum class TMarker { Circle, Square, Triangle, Diamond, Cross, Star };
struct TCurveStyle {
    QColor colour;
    Qt::PenStyle line;
    TMarker marker;
};
const TCurveStyle kCurveStyles[] = {
    {QColor(0, 114, 178), Qt::SolidLine, TMarker::Circle},       // blue
    {QColor(230, 159, 0), Qt::DashLine, TMarker::Square},        // orange
    {QColor(0, 158, 115), Qt::SolidLine, TMarker::Triangle},     // bluish green
    {QColor(204, 121, 167), Qt::DashDotLine, TMarker::Diamond},  // reddish purple
    {QColor(0, 0, 0), Qt::DotLine, TMarker::Cross},              // black
    {QColor(213, 94, 0), Qt::DashLine, TMarker::Star},           // vermilion
};

void DrawMarker(QPainter& painter, QPointF at, const TCurveStyle& style) {
    constexpr qreal r = 4.5;
    painter.save();
    painter.setPen(QPen(style.colour, 1.5));
    painter.setBrush(style.marker == TMarker::Cross || style.marker == TMarker::Star
                         ? QBrush(Qt::NoBrush)
                         : QBrush(Qt::white));
    switch (style.marker) {
        case TMarker::Circle:
            painter.drawEllipse(at, r, r);
            break;
        case TMarker::Square:
            painter.drawRect(QRectF(at - QPointF(r, r), QSizeF(2 * r, 2 * r)));
            break;
        case TMarker::Triangle:
            painter.drawPolygon(QPolygonF(
                {at + QPointF(0, -r), at + QPointF(r, r * 0.8), at + QPointF(-r, r * 0.8)}));
            break;
        case TMarker::Diamond:
            painter.drawPolygon(QPolygonF({at + QPointF(0, -r), at + QPointF(r, 0),
                                           at + QPointF(0, r), at + QPointF(-r, 0)}));
            break;
        case TMarker::Cross:
            painter.drawLine(at + QPointF(-r, -r), at + QPointF(r, r));
            painter.drawLine(at + QPointF(-r, r), at + QPointF(r, -r));
            break;
        case TMarker::Star:
            painter.drawLine(at + QPointF(-r, 0), at + QPointF(r, 0));
            painter.drawLine(at + QPointF(0, -r), at + QPointF(0, r));
            painter.drawLine(at + QPointF(-r * 0.7, -r * 0.7), at + QPointF(r * 0.7, r * 0.7));
            painter.drawLine(at + QPointF(-r * 0.7, r * 0.7), at + QPointF(r * 0.7, -r * 0.7));
            break;
    }
    painter.restore();
}

// The curve, its line as wide as its place in the drawing order asks, and its markers, each
// curve's a little apart from the others' so that curves lying close show all of theirs.
void DrawCurve(QPainter& painter, const TCurve& curve, const TCurveStyle& style, int index) {
    QPen pen(style.colour, 4.0 - 0.45 * index, style.line);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(CurvePath(curve));
    for (double e = kFirstDecadeP + 0.25 + 0.14 * index; e <= std::log10(kHighestP); e += 0.8) {
        const double value = curve.table.Probability(curve.outcome, std::pow(10.0, e));
        if (value >= std::pow(10.0, kFirstDecadeP0))
            DrawMarker(painter, PlotPoint(std::pow(10.0, e), value), style);
    }
}

QImage ProbabilityPlot() {
    QImage image = Canvas(kPlotSize, 1);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    painter.setPen(QPen(QColor(215, 215, 215), 1));
    for (int e = kFirstDecadeP; e <= kLastDecadeP; ++e) {
        const qreal x = PlotPoint(std::pow(10.0, e), 1).x();
        painter.drawLine(QPointF(x, kPlotArea.top()), QPointF(x, kPlotArea.bottom()));
    }
    for (int e = kFirstDecadeP0; e <= 0; e += 2) {
        const qreal y = PlotPoint(1, std::pow(10.0, e)).y();
        painter.drawLine(QPointF(kPlotArea.left(), y), QPointF(kPlotArea.right(), y));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(kPlotArea);
    for (int e = kFirstDecadeP; e <= kLastDecadeP; ++e)
        PowerLabel(painter, QPointF(PlotPoint(std::pow(10.0, e), 1).x(), kPlotArea.bottom() + 14),
                   e, false);
    for (int e = kFirstDecadeP0; e <= 0; e += 2)
        PowerLabel(painter, QPointF(kPlotArea.left() - 6, PlotPoint(1, std::pow(10.0, e)).y()), e,
                   true);
    painter.setFont(PanelFont(TPanelFont::Sans, 12));
    painter.drawText(QRectF(kPlotArea.left(), kPlotArea.bottom() + 24, kPlotArea.width(), 18),
                     Qt::AlignCenter, QStringLiteral("p — вероятность искажения символа"));
    painter.save();
    painter.translate(16, kPlotArea.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-kPlotArea.height() / 2, -10, kPlotArea.height(), 20), Qt::AlignCenter,
                     QStringLiteral("вероятность Pн.о. или Pн.и."));
    painter.restore();

    struct TLegend {
        int order;  // the code's number; the wrong corrections after all codes
        TCurveStyle style;
        int index;  // the curve's place in the drawing order
        QString text;
    };
    QList<TLegend> legend;
    painter.setClipRect(kPlotArea.adjusted(-6, -6, 6, 6));
    int index = 0;
    const auto draw = [&](const TCurve& curve) {
        const TCurveStyle& style = kCurveStyles[std::size_t(index) % std::size(kCurveStyles)];
        DrawCurve(painter, curve, style, index);
        return TLegend{0, style, index++, {}};
    };
    for (const TCurve& curve : Curves(&TWeightCounts::undetected, false)) {
        const TLegend drawn = draw(curve);
        for (int code : curve.codes)
            legend.append(
                {code, drawn.style, drawn.index,
                 QStringLiteral("%1. %2").arg(code).arg(QString::fromUtf8(CodeTypeName(code)))});
    }
    for (const TCurve& curve : Curves(&TWeightCounts::wronglyCorrected, true)) {
        const TLegend drawn = draw(curve);
        QStringList codes;
        for (int code : curve.codes) codes << QString::number(code);
        legend.append({ctHammingSystematic + 1, drawn.style, drawn.index,
                       QStringLiteral("%1: Pн.и., неверное исправление")
                           .arg(codes.join(QStringLiteral(", ")))});
    }
    painter.setClipping(false);
    std::stable_sort(legend.begin(), legend.end(),
                     [](const TLegend& a, const TLegend& b) { return a.order < b.order; });

    // Two columns under the plot; codes with one curve share its colour.
    painter.setFont(PanelFont(TPanelFont::Sans, 12));
    const qreal top = kPlotArea.bottom() + 52, rowHeight = 18, column = 290;
    const int rows = int((legend.size() + 1) / 2);
    for (int i = 0; i < legend.size(); ++i) {
        const QPointF at(kPlotArea.left() + (i / rows) * column, top + (i % rows) * rowHeight);
        QPen pen(legend[i].style.colour, 4.0 - 0.45 * legend[i].index, legend[i].style.line);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(at + QPointF(0, 9), at + QPointF(34, 9));
        DrawMarker(painter, at + QPointF(17, 9), legend[i].style);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(at + QPointF(40, 0), QSizeF(column - 44, rowHeight)),
                         Qt::AlignLeft | Qt::AlignVCenter, legend[i].text);
    }
    return image;
}

}  // namespace

QImage DrawHelpPicture(const THelpPicture& picture) {
    switch (picture.kind) {
        case THelpPicture::TKind::Panel:
            return ExamplePicture(picture);
        case THelpPicture::TKind::PanelNames:
            return NamesPicture(picture);
        case THelpPicture::TKind::ProbabilityPlot:
            return ProbabilityPlot();
    }
    return {};
}

namespace {

int Distance(QRgb a, QRgb b) {
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

// At most 256 colours: all of them where the picture has no more, else the mean colours of the
// most crowded cells of a 32 × 32 × 32 grid, every pixel taking the nearest one, without
// dithering. The drawings are flat plates with a few gradients and soft edges, so a reader sees
// no difference, and the file is less than half as large.
QImage WithPalette(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    struct TCell {
        qint64 red = 0, green = 0, blue = 0, count = 0;
    };
    // Ordered containers, so the same drawing gives the same file in every run: a hash's
    // order changes from process to process.
    std::map<int, TCell> cells;
    std::set<QRgb> colours;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = line[x];
            colours.insert(c);
            TCell& cell = cells[(qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qBlue(c) >> 3)];
            cell.red += qRed(c), cell.green += qGreen(c), cell.blue += qBlue(c), ++cell.count;
        }
    }
    QList<QRgb> palette;
    if (colours.size() <= 256) {
        palette = QList<QRgb>(colours.begin(), colours.end());
    } else {
        QList<TCell> crowded;
        for (const auto& [key, cell] : cells) crowded << cell;
        std::stable_sort(crowded.begin(), crowded.end(),
                         [](const TCell& a, const TCell& b) { return a.count > b.count; });
        for (qsizetype i = 0; i < std::min<qsizetype>(256, crowded.size()); ++i) {
            const TCell& cell = crowded[i];
            palette << qRgb(int(cell.red / cell.count), int(cell.green / cell.count),
                            int(cell.blue / cell.count));
        }
    }
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    indexed.setDevicePixelRatio(rgb.devicePixelRatio());
    indexed.setColorTable(palette);
    QHash<QRgb, uchar> nearest;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            auto it = nearest.constFind(in[x]);
            if (it == nearest.constEnd()) {
                int best = 0;
                for (int i = 1; i < palette.size(); ++i)
                    if (Distance(in[x], palette[i]) < Distance(in[x], palette[best])) best = i;
                it = nearest.insert(in[x], uchar(best));
            }
            out[x] = *it;
        }
    }
    return indexed;
}

}  // namespace

bool SaveHelpPicture(const QImage& image, const QString& path) {
    QImageWriter writer(path, "png");
    writer.setQuality(0);  // the strongest compression
    return writer.write(WithPalette(image));
}
