#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the plates print, as data: the painter code only lays these tables out. The captions are
// the panel's words (unPanelWords.h), here as Qt strings; the formulas and tables are the plates'
// own. Formula lines use the markup of unRichText.h.

// Captions of the upper-row plates B1_1..B1_6 and of the lower-row plates B2_1..B2_9; "\n"
// breaks a caption into lines. Empty outside those numbers.
QString UpperPlateCaption(int number);
QString LowerPlateCaption(int number);

// The syndrome rule printed on B2_10..B2_14, line by line. A line starting with a tab is
// indented under the one before it; a "|" is a tab stop, and a line starting with "|" starts
// at the stop of the line above. Empty outside those numbers.
QStringList SyndromeRuleLines(int number);

// The work sheet B3_n of code n.
struct TWorkSheet {
    QStringList infoSymbols;  // "a1".., under "Перв. код"; empty when the code has no info word
    QStringList codeSymbols;  // under "Корр. код", in the order the code word is written
    QList<int> messages;      // the message number of each table row; kDotsRow for a gap
    QStringList notes;        // the right-hand column, one formula line each
};
inline constexpr int kDotsRow = -1;

// Empty outside 1..7.
TWorkSheet WorkSheet(int code);

// The cells of one table row: message number, information symbols (its binary form, a1 the
// most significant), and "?" under every code symbol; "…" in every cell of a row of dots.
QStringList WorkSheetRow(const TWorkSheet& sheet, int message);

// The switch boards B41_1 and B42_1: the caption over the switch and the numbered list under it.
QString SwitchBoardCaption(int board);
QStringList SwitchBoardList(int board);

// The service-key plate B6_1: the caption beside K61 and beside K62.
QStringList ServiceKeyCaptions();

// Dial of a switch: how many positions it has and the angle between two of them.
struct TDialScale {
    int positions = 0;
    qreal stepDegrees = 0;
};
// 41 or 42; zero positions for anything else.
TDialScale SwitchDialScale(int switchNumber);
