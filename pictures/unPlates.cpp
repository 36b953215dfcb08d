#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "unPictureArt.h"
#include "unPictureData.h"
#include "unRichText.h"

namespace {

constexpr qreal kPlateRadius = 8;  // of the outline's outer edge
constexpr int kCaptionSize = 12;   // bold capitals along a plate's edge
constexpr int kFormulaSize = 11;   // the small serif print of rules and work sheets
constexpr qreal kIndent = 14;      // of a line that continues the one above

// A rounded shape in `fill` with a black outline two pixels wide along its edge (`radius` at its
// corners), and a faint light line just inside the outline that gives it its thickness. Each
// line is filled between its two edges: filling costs a fraction of what stroking the same line
// does, most of all at 200 %.
void DrawOutlined(QPainter& painter, const QRectF& edge, qreal radius, const QColor& fill,
                  int lightAlpha) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(edge, radius, radius);
    const QRectF inside = edge.adjusted(2, 2, -2, -2);
    painter.setBrush(fill);
    painter.drawRoundedRect(inside, radius - 2, radius - 2);
    QPainterPath light;
    light.addRoundedRect(inside, radius - 2, radius - 2);
    light.addRoundedRect(inside.adjusted(1, 1, -1, -1), radius - 3, radius - 3);
    painter.fillPath(light, QColor(255, 255, 255, lightAlpha));
}

// A rounded plate in the plate colour with a black outline, its corners outside the outline in
// the panel's grey-blue, as the plates sit on the panels of the background.
void DrawPlate(QPainter& painter, QSizeF size) {
    const QRectF box(QPointF(0, 0), size);
    painter.fillRect(box, kPanelColour);
    DrawOutlined(painter, box, kPlateRadius, kPlateColour, 110);
}

void NoteInk(QPainter& painter, const QRectF& box) {
    NoteTextBox(painter.transform().mapRect(box));
}

// Plain text with its baseline starting at `origin`.
void PrintText(QPainter& painter, QPointF origin, const QString& text, const QFont& font) {
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(origin, text);
    if (TextProbeActive())
        NoteInk(painter, QFontMetricsF(font).tightBoundingRect(text).translated(origin));
}

// Lines of text, each centred in `box` horizontally, the block centred vertically.
void PrintCentred(QPainter& painter, const QRectF& box, const QString& text, const QFont& font) {
    const QFontMetricsF fm(font);
    const QStringList lines = text.split(u'\n');
    // Room for the accents of Ё and Й under a line with the tails of Ц and Щ.
    const qreal lineHeight = fm.height() + 2;
    // Centre on the capitals, not on ascent + descent, so a caption sits visually centred.
    qreal baseline = box.center().y() - (lines.size() - 1) * lineHeight / 2 + fm.capHeight() / 2;
    for (const QString& line : lines) {
        const qreal width = fm.horizontalAdvance(line);
        PrintText(painter, QPointF(box.center().x() - width / 2, baseline), line, font);
        baseline += lineHeight;
    }
}

void PrintFormula(QPainter& painter, QPointF origin, const TRichLine& line) {
    painter.setPen(Qt::black);
    line.Draw(painter, origin);
    if (TextProbeActive()) NoteInk(painter, line.InkBox(origin));
}

struct TFormulaPiece {
    TRichLine line;
    qreal x = 0;
};
using TFormulaLine = QList<TFormulaPiece>;

// Lays out formula lines for a column `width` wide. A line starting with a tab is indented; a
// "|" is a tab stop that the next lines starting with "|" align to; a line too wide is broken
// at a blank, and a verdict ("S=0 – ...") continues under its text.
QList<TFormulaLine> LayOutFormulas(const QStringList& lines, const TRichFont& font, qreal width) {
    QList<TFormulaLine> laidOut;
    qreal tabStop = 0;
    for (QString line : lines) {
        TFormulaLine pieces;
        qreal at = 0;
        if (line.startsWith(u'\t')) {
            line.remove(0, 1);
            at = kIndent;
        }
        const qsizetype stop = line.indexOf(u'|');
        if (stop == 0) {
            line.remove(0, 1);
            at = tabStop;
        } else if (stop > 0) {
            const TRichLine head(line.left(stop), font);
            pieces.append({head, at});
            at = tabStop = at + head.Width() + 0.5 * font.font.pixelSize();
            line.remove(0, stop + 1);
        }
        TRichLine rest(line, font);
        if (at + rest.Width() > width) {
            const qsizetype dash = line.indexOf(QStringLiteral("– "));
            const qreal hang =
                at + (dash > 0 ? TRichLine(line.left(dash + 2), font).Width() : kIndent);
            while (at + rest.Width() > width) {
                qsizetype cut = line.lastIndexOf(u' ');
                while (cut > 0 && at + TRichLine(line.left(cut), font).Width() > width)
                    cut = line.lastIndexOf(u' ', cut - 1);
                if (cut <= 0) break;
                pieces.append({TRichLine(line.left(cut), font), at});
                laidOut.append(pieces);
                pieces.clear();
                line.remove(0, cut + 1);
                rest = TRichLine(line, font);
                at = hang;
            }
        }
        pieces.append({rest, at});
        laidOut.append(pieces);
    }
    return laidOut;
}

// The same pieces in another font, where they stay.
TFormulaLine InFont(const TFormulaLine& line, const TRichFont& font) {
    TFormulaLine pieces;
    for (const TFormulaPiece& piece : line)
        pieces.append({TRichLine(piece.line.Markup(), font), piece.x});
    return pieces;
}

qreal FormulaBlockWidth(const QList<TFormulaLine>& lines) {
    qreal widest = 0;
    for (const TFormulaLine& line : lines)
        for (const TFormulaPiece& piece : line) widest = qMax(widest, piece.x + piece.line.Width());
    return widest;
}

// Formula lines from `topLeft` down, `lineHeight` apart.
void PrintFormulaLines(QPainter& painter, QPointF topLeft, qreal lineHeight,
                       const QList<TFormulaLine>& lines, const TRichFont& font) {
    qreal baseline = topLeft.y() + font.metrics.ascent();
    for (const TFormulaLine& line : lines) {
        for (const TFormulaPiece& piece : line)
            PrintFormula(painter, QPointF(topLeft.x() + piece.x, baseline), piece.line);
        baseline += lineHeight;
    }
}

// "a1" → "a_1": symbol names keep their index as a subscript.
QString SymbolMarkup(const QString& symbol) {
    qsizetype digits = symbol.size();
    while (digits > 0 && symbol[digits - 1].isDigit()) --digits;
    if (digits == 0 || digits == symbol.size()) return symbol;
    return symbol.left(digits) + QStringLiteral("_{") + symbol.mid(digits) + u'}';
}

void PrintSyndromeRule(QPainter& painter, int number) {
    const TRichFont font(PanelFont(TPanelFont::Serif, kFormulaSize));
    const QRectF area(12, 8, 226 - 24, 116 - 16);
    const QList<TFormulaLine> lines = LayOutFormulas(SyndromeRuleLines(number), font, area.width());
    const QFontMetricsF& fm = font.metrics;
    const qreal lineHeight = qMin<qreal>(17, area.height() / lines.size());
    const qreal blockHeight = lineHeight * (lines.size() - 1) + fm.ascent() + fm.descent();
    const QPointF topLeft(area.left(), area.top() + (area.height() - blockHeight) / 2);
    PrintFormulaLines(painter, topLeft, lineHeight, lines, font);
}

}  // namespace

void DrawBackground(QPainter& painter) {
    painter.fillRect(QRect(0, 0, 714, 524), kFrameColour);
    // The panels cover x 4..709 and y 4..209 and 214..519, outline included.
    for (const QRectF panel : {QRectF(4, 4, 706, 206), QRectF(4, 214, 706, 306)})
        DrawOutlined(painter, panel, 13, kPanelColour, 70);
}

void DrawUpperPlate(QPainter& painter, int number) {
    DrawPlate(painter, {226, 66});
    // The caption stays above the lamps, which stand from y 30 down.
    PrintCentred(painter, QRectF(6, 5, 214, 22), UpperPlateCaption(number),
                 PanelFont(TPanelFont::Sans, kCaptionSize, true));
}

void DrawLowerPlate(QPainter& painter, int number) {
    DrawPlate(painter, {226, 116});
    if (number >= 10) {
        PrintSyndromeRule(painter, number);
        return;
    }
    // The caption stays below the keys, which reach down to y 70.
    PrintCentred(painter, QRectF(6, 76, 214, 34), LowerPlateCaption(number),
                 PanelFont(TPanelFont::Sans, kCaptionSize, true));
}

void DrawWorkSheet(QPainter& painter, int code) {
    DrawPlate(painter, {456, 186});
    const TWorkSheet sheet = WorkSheet(code);
    const TRichFont cellFont(PanelFont(TPanelFont::Serif, kFormulaSize));
    const TRichFont headFont(PanelFont(TPanelFont::Serif, kFormulaSize, true));
    const QFontMetricsF& cellMetrics = cellFont.metrics;

    // The table takes what the right-hand column leaves, within a readable cell width.
    constexpr int kMargin = 10, kNumberWidth = 46, kColumnGap = 16;
    // Laid out in the cells' font; the first line, the kind of code, is printed bold.
    QList<TFormulaLine> notes = LayOutFormulas(sheet.notes, cellFont, 456);
    notes.first() = InFont(notes.first(), headFont);
    const qreal notesWidth = FormulaBlockWidth(notes);
    const qsizetype k = sheet.infoSymbols.size();
    const qsizetype columns = 1 + k + sheet.codeSymbols.size();
    const int room = 456 - 2 * (kMargin + 2) - kColumnGap - qCeil(notesWidth) - kNumberWidth;
    const int symbolWidth = qBound(17, room / int(columns - 1), 24);
    const int rows = 2 + int(sheet.messages.size());
    const int rowHeight = qMin(17, (186 - 2 * kMargin) / rows);
    const int tableWidth = kNumberWidth + int(columns - 1) * symbolWidth;
    const int tableHeight = rowHeight * rows;
    const int left = kMargin + 2, top = (186 - tableHeight) / 2;

    const auto columnLeft = [&](qsizetype c) {
        return left + (c == 0 ? 0 : kNumberWidth + int(c - 1) * symbolWidth);
    };
    const auto columnWidth = [&](qsizetype c) { return c == 0 ? kNumberWidth : symbolWidth; };
    const qreal capHeight = cellMetrics.capHeight();
    const auto cellBaseline = [&](int row) {
        return top + row * rowHeight + (rowHeight + capHeight) / 2.0;
    };
    const auto printInCell = [&](qsizetype first, qsizetype span, int row, const QString& markup,
                                 const TRichFont& font) {
        const TRichLine text(markup, font);
        const qreal x0 = columnLeft(first);
        const qreal x1 = columnLeft(first + span - 1) + columnWidth(first + span - 1);
        PrintFormula(painter, QPointF((x0 + x1 - text.Width()) / 2, cellBaseline(row)), text);
    };

    // Rules: thin cell lines; the frame, the line under the header and the borders between the
    // number, the information word and the code word twice as heavy.
    const auto rule = [&](int x, int y, int w, int h) {
        painter.fillRect(QRect(x, y, w, h), Qt::black);
    };
    for (int r = 1; r < rows; ++r) {
        // The group captions span their columns, so the line between the two header rows runs
        // under the groups only, not under "Сообщ.".
        const int x = r == 1 ? columnLeft(1) : left;
        rule(x, top + r * rowHeight, left + tableWidth - x, r == 2 ? 2 : 1);
    }
    for (qsizetype c = 1; c < columns; ++c) {
        const bool blockBorder = c == 1 || c == 1 + k;
        const int y = blockBorder ? top : top + rowHeight;
        rule(columnLeft(c), y, blockBorder ? 2 : 1, top + tableHeight - y);
    }
    rule(left, top, tableWidth, 2);
    rule(left, top + tableHeight - 1, tableWidth + 1, 2);
    rule(left, top, 2, tableHeight);
    rule(left + tableWidth - 1, top, 2, tableHeight + 1);

    // Header: "Сообщ." over "№", and each group's caption over its symbols.
    printInCell(0, 1, 0, QStringLiteral("Сообщ."), headFont);
    printInCell(0, 1, 1, QStringLiteral("№"), headFont);
    if (k > 0) printInCell(1, k, 0, QStringLiteral("Перв. код"), headFont);
    printInCell(1 + k, sheet.codeSymbols.size(), 0, QStringLiteral("Корр. код"), headFont);
    const QStringList symbols = sheet.infoSymbols + sheet.codeSymbols;
    for (qsizetype c = 0; c < symbols.size(); ++c)
        printInCell(1 + c, 1, 1, SymbolMarkup(symbols[c]), cellFont);

    for (int r = 0; r < int(sheet.messages.size()); ++r) {
        const QStringList cells = WorkSheetRow(sheet, sheet.messages[r]);
        for (qsizetype c = 0; c < cells.size(); ++c) printInCell(c, 1, 2 + r, cells[c], cellFont);
    }

    // The right-hand column: what kind of code it is, its rule and its parameters.
    const qreal lineHeight = qMin<qreal>(18, (186 - 2 * kMargin) / qreal(notes.size()));
    const qreal blockHeight =
        lineHeight * (notes.size() - 1) + cellMetrics.ascent() + cellMetrics.descent();
    // The column stands in the middle of the room right of the table.
    const qreal free = 456 - kMargin - (left + tableWidth) - notesWidth;
    const qreal notesLeft = left + tableWidth + qMax<qreal>(kColumnGap, free / 2);
    PrintFormulaLines(painter, QPointF(notesLeft, (186 - blockHeight) / 2), lineHeight, notes,
                      cellFont);
}

void DrawSwitchBoard(QPainter& painter, int board) {
    DrawPlate(painter, {226, 286});
    // The switch stands at (38, 30) and is 150 x 150: the caption goes above it, the list below.
    PrintCentred(painter, QRectF(6, 5, 214, 22), SwitchBoardCaption(board),
                 PanelFont(TPanelFont::Sans, kCaptionSize, true));

    const QFont font = PanelFont(TPanelFont::Sans, 11);
    const QFontMetricsF fm(font);
    const QStringList list = SwitchBoardList(board);
    qreal widest = 0;
    for (const QString& line : list) widest = qMax(widest, fm.horizontalAdvance(line));
    const QRectF area(8, 184, 210, 96);
    const qreal lineHeight = qMin<qreal>(20, area.height() / list.size());
    const qreal blockHeight = lineHeight * (list.size() - 1) + fm.capHeight();
    qreal baseline = area.top() + (area.height() - blockHeight) / 2 + fm.capHeight();
    // A left-aligned list, centred as a block under the switch.
    const qreal x = area.left() + (area.width() - widest) / 2;
    for (const QString& line : list) {
        PrintText(painter, QPointF(x, baseline), line, font);
        baseline += lineHeight;
    }
}

void DrawDisplayPlate(QPainter& painter) { DrawPlate(painter, {226, 198}); }

void DrawServicePlate(QPainter& painter) {
    DrawPlate(painter, {226, 84});
    // Each caption stands to the right of its key, K61 at y 10..40 and K62 at y 44..74.
    const QFont font = PanelFont(TPanelFont::Sans, kCaptionSize, true);
    const qreal capHeight = QFontMetricsF(font).capHeight();
    const QStringList captions = ServiceKeyCaptions();
    const qreal keyCentres[] = {25, 59};
    for (qsizetype i = 0; i < captions.size(); ++i)
        PrintText(painter, QPointF(46, keyCentres[i] + capHeight / 2), captions[i], font);
}
