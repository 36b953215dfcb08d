/*
 * Draws and measures the panel's pictures and compares the results with a catalogue, dial
 * positions and printed texts written out here. The expected list of names and sizes serves twice:
 * it is compared with the names the program offers, and it is multiplied by five pixel ratios into
 * the cases for rendering and for the cached pixmaps. Other groups check that unknown names draw
 * nothing, that dial pointers meet their digits, that formulas read correctly, that plate texts
 * stay clear of what stands on the plates, and that the fonts and the icon are complete.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <ostream>
#include <set>

#include "GuiEnvironment.h"
#include "unLayout.h"
#include "unPictureData.h"
#include "unPictures.h"
#include "unRichText.h"

// Readable test parameters in failure reports.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// Registered during static initialisation, so it is in place before the tests start. GoogleTest
// takes ownership of the environment and deletes it, so nothing here may delete it through this
// pointer.
const auto* const kGui = ::testing::AddGlobalTestEnvironment(new TGuiEnvironment);

// ---- Catalogue: names and sizes -----------------------------------------------------------

struct TSizedPicture {
    // The size is in logical pixels; tests multiply it by a ratio to get device pixels.
    QString name;
    QSize size;
};

// The bench's pictures and the sizes of the elements that show them.
std::vector<TSizedPicture> BenchPictures() {
    // One run of numbered names: the prefix followed by each number from first to last, both
    // included, all sharing one size.
    struct TGroup {
        const char* prefix;
        int first, last, width, height;
    };
    // The runs add up to 46 names. For example, {"K", 0, 1, 26, 30} gives K0 and K1, each 26 wide
    // and 30 high. A picture added to the catalogue needs its place here too, or the comparison of
    // names fails.
    const TGroup groups[] = {
        {"B0_", 1, 1, 714, 524}, {"B1_", 1, 6, 226, 66},   {"B2_", 1, 14, 226, 116},
        {"B3_", 1, 7, 456, 186}, {"B41_", 1, 1, 226, 286}, {"B42_", 1, 1, 226, 286},
        {"B5_", 1, 1, 226, 198}, {"B6_", 1, 1, 226, 84},   {"K", 0, 1, 26, 30},
        {"L", 0, 1, 26, 26},     {"S41_", 1, 7, 150, 150}, {"S42_", 1, 3, 150, 150},
    };
    std::vector<TSizedPicture> pictures;
    for (const TGroup& g : groups)
        for (int i = g.first; i <= g.last; ++i)
            pictures.push_back(
                {QString::fromLatin1(g.prefix) + QString::number(i), QSize(g.width, g.height)});
    return pictures;
}

// GoogleTest accepts only letters, digits and underscores in parameter names, so the point of a
// ratio has to go: "B1_1_x1.25" becomes "B1_1_x1_25".
std::string TestName(QString text) {
    text.replace(u'.', u'_');
    return text.toStdString();
}

TEST(PictureCatalogue, HoldsExactlyTheBenchPictures) {
    const QStringList names = PictureNames();
    std::set<QString> expected, actual(names.begin(), names.end());
    for (const TSizedPicture& p : BenchPictures()) expected.insert(p.name);
    EXPECT_EQ(actual, expected);
    // The set has already swallowed repeated names, so the comparison of sets cannot see them; a
    // set smaller than the list gives a duplicate away.
    EXPECT_EQ(actual.size(), std::size_t(names.size())) << "a name is listed twice";
}

struct TSizeCase {
    TSizedPicture picture;
    qreal ratio;
};

void PrintTo(const TSizeCase& c, std::ostream* os) {
    *os << c.picture.name.toStdString() << " at ratio " << c.ratio;
}

// Both tests on this fixture run for every picture at every ratio from SizeCases, which makes 230
// cases each.
class PictureSizeTest : public ::testing::TestWithParam<TSizeCase> {};

TEST_P(PictureSizeTest, RendersItsElementSizeOpaque) {
    const auto& [picture, ratio] = GetParam();
    EXPECT_EQ(PictureSize(picture.name), picture.size);

    const QImage image = RenderPicture(picture.name, ratio);
    ASSERT_FALSE(image.isNull());
    // The size is rounded, not cut: B1_1 is 226 by 66, which at 1.25 is 282.5 by 82.5 and must
    // come out as 283 by 83.
    EXPECT_EQ(image.size(), (QSizeF(picture.size) * ratio).toSize());
    // The picture covers its element whole: no pixel is left see-through, but for the last
    // column and row where the picture ends part-way into them.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Only the device pixels that the picture covers completely are counted. For a width of 282.5
    // that is columns 0 to 281; column 282 is half covered and may be partly transparent.
    const int width = qFloor(picture.size.width() * ratio);
    const int height = qFloor(picture.size.height() * ratio);
    int holes = 0;
    for (int y = 0; y < height; ++y) {
        // Reading a row as QRgb values relies on the conversion to ARGB32 above, which has four
        // bytes per pixel. Rows are fetched one at a time so that nothing depends on how they are
        // laid out in memory.
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        holes += int(std::count_if(line, line + width, [](QRgb px) { return qAlpha(px) != 255; }));
    }
    EXPECT_EQ(holes, 0);
}

// An element shows the picture exactly as a fresh drawing over the plate colour would, at every
// ratio and however often it is shown (a switch's dial is kept apart from its pointer); the
// drawing itself is done once.
TEST_P(PictureSizeTest, ElementPixmapIsTheFreshDrawing) {
    const auto& [picture, ratio] = GetParam();
    const QPixmap shown = PicturePixmap(picture.name, ratio);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.devicePixelRatio(), ratio);
    // Whole device pixels: the last column and row are drawn where the picture ends part-way.
    EXPECT_EQ(shown.size(),
              QSize(qCeil(picture.size.width() * ratio), qCeil(picture.size.height() * ratio)));

    // The reference has no alpha channel and starts in the plate colour, so a partly covered last
    // column or row blends with that colour just as the shown pixmap must. The ratio is set before
    // the painter is opened, so that DrawPicture works in logical coordinates.
    QImage fresh(shown.size(), QImage::Format_RGB32);
    fresh.setDevicePixelRatio(ratio);
    fresh.fill(kPlateColour);
    QPainter painter(&fresh);
    ASSERT_TRUE(DrawPicture(painter, picture.name));
    // The painter is closed before the image is read, since drawing has to be finished before
    // pixels are compared.
    painter.end();
    EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_RGB32), fresh);
    // Equal cache keys mean that both pixmaps share the same contents. A second drawing with
    // identical pixels would have a different key, so this is what proves that the picture was
    // drawn once.
    EXPECT_EQ(PicturePixmap(picture.name, ratio).cacheKey(), shown.cacheKey());
}

// The quarter steps matter because they give half pixels for many pictures: 26 at 1.25 is 32.5 and
// at 1.75 is 45.5, where rounding and edge coverage come into play.
std::vector<TSizeCase> SizeCases() {
    std::vector<TSizeCase> cases;
    for (const TSizedPicture& p : BenchPictures())
        for (qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0}) cases.push_back({p, ratio});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllPictures, PictureSizeTest, ::testing::ValuesIn(SizeCases()),
                         [](const auto& info) {
                             return TestName(info.param.picture.name + QStringLiteral("_x") +
                                             QString::number(info.param.ratio));
                         });

// The window draws a picture into its element's off-screen image through its own painter.
TEST(PictureCatalogue, DrawsInsideItsBoxAndLeavesThePainterAsItWas) {
    // The painter gets a shift, an unusual pen and a fractional ratio beforehand, so a drawing
    // that resets the painter to its defaults instead of restoring it is caught.
    for (const TSizedPicture& p : BenchPictures()) {
        SCOPED_TRACE(p.name.toStdString());
        QImage image(p.size + QSize(20, 20), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(1.5);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        painter.translate(5, 5);
        const QFont font = painter.font();
        const QPen pen(Qt::green, 3);
        painter.setPen(pen);
        const QTransform transform = painter.transform();
        ASSERT_TRUE(DrawPicture(painter, p.name));
        EXPECT_EQ(painter.transform(), transform);
        EXPECT_EQ(painter.pen(), pen);
        EXPECT_EQ(painter.font(), font);
        // Logical position 5 at ratio 1.5 is device position 7.5, and the expected box starts at
        // 8. Device columns and rows 0 to 7 must therefore keep the magenta fill.
        painter.end();
        // Everything outside (5, 5, width, height) in logical pixels is still magenta.
        const QRect inside(QPoint(8, 8), (QSizeF(p.size) * 1.5).toSize());
        int strays = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!inside.contains(x, y) && image.pixel(x, y) != QColor(Qt::magenta).rgb())
                    ++strays;
        EXPECT_EQ(strays, 0);
    }
}

// Every function that takes a picture name has its own way of saying that there is none: an
// invalid size, a null image or pixmap, no value, an empty list, or false.
class UnknownPictureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(UnknownPictureTest, FailsWithoutDrawing) {
    const QString name = QString::fromUtf8(GetParam());
    EXPECT_FALSE(PictureSize(name).isValid());
    EXPECT_TRUE(RenderPicture(name, 2).isNull());
    EXPECT_TRUE(PicturePixmap(name, 1).isNull());
    EXPECT_FALSE(DialGeometry(name).has_value());
    EXPECT_TRUE(PictureTextBoxes(name).isEmpty());

    // A failed drawing must also leave the canvas alone, so the whole image is compared with a
    // copy made before the painter was opened.
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    const QImage before = image;
    QPainter painter(&image);
    EXPECT_FALSE(DrawPicture(painter, name));
    painter.end();
    EXPECT_EQ(image, before);
}

// The names are near misses: numbers just outside a run, a leading zero, a sign, a stray space or
// letter, the wrong case, a digit from another script. A name must match exactly, so a lenient
// number parser that takes "01" or "+1" as 1 fails here. The tests are named by index because
// these strings are not valid test names.
INSTANTIATE_TEST_SUITE_P(Names, UnknownPictureTest,
                         ::testing::Values("", "B0", "B0_0", "B0_2", "B1_0", "B1_7", "B2_15",
                                           "B3_8", "B41_2", "B5_0", "b1_1", "B1-1", "B1_01",
                                           "B1_+1", "B1_1 ", " L0", "L2", "L-1", "K", "K00",
                                           "S41_0", "S41_8", "S42_4", "S43_1", "B4_1", "B11_1",
                                           "L1x", "K٣"),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// ---- Switch dials ---------------------------------------------------------------------------

struct TDialCase {
    const char* name;
    int positions;
    // Counted from 1, like the digits on the dial, so the matching entry in digitCentres is at
    // pointsAt - 1.
    int pointsAt;
};

void PrintTo(const TDialCase& c, std::ostream* os) { *os << c.name; }

class DialTest : public ::testing::TestWithParam<TDialCase> {};

// Gives degrees from 0 up to 360, with 0 straight up and growing clockwise. The x difference goes
// first into qAtan2, and the y difference is reversed because y grows downwards. From centre (75,
// 75), the point (100, 75) gives 90, (75, 100) gives 180, and (50, 75) gives -90, which becomes
// 270.
qreal ClockwiseFromUp(QPointF centre, QPointF p) {
    const qreal degrees = qRadiansToDegrees(qAtan2(p.x() - centre.x(), centre.y() - p.y()));
    return degrees < 0 ? degrees + 360 : degrees;
}

TEST_P(DialTest, NumbersRunClockwiseFromTheTopAndThePointerFindsItsDigit) {
    const auto& [name, positions, pointsAt] = GetParam();
    const std::optional<TDialGeometry> dial = DialGeometry(QString::fromLatin1(name));
    ASSERT_TRUE(dial.has_value());
    // The count must be right before the indexing by pointsAt further down, so a mismatch stops
    // the test here.
    ASSERT_EQ(dial->digitCentres.size(), positions);
    const QPointF c = dial->centre;
    EXPECT_TRUE(QRectF(0, 0, 150, 150).contains(c));

    // Digit 1 straight above the centre, then each digit further round clockwise, less than
    // one full turn in all.
    const QPointF one = dial->digitCentres.first();
    EXPECT_NEAR(one.x(), c.x(), 1e-9);
    EXPECT_LT(one.y(), c.y());
    // Each digit has to stand more than 10 degrees beyond the one before it. Staying under 350
    // also keeps the last digit away from digit 1 at the top, so the numbers never wrap round.
    for (qsizetype i = 1; i < dial->digitCentres.size(); ++i) {
        const qreal angle = ClockwiseFromUp(c, dial->digitCentres[i]);
        EXPECT_GT(angle, ClockwiseFromUp(c, dial->digitCentres[i - 1]) + 10)
            << "digit " << i + 1 << " must stand clockwise of digit " << i;
        EXPECT_LT(angle, 350);
    }
    for (const QPointF& digit : dial->digitCentres)
        EXPECT_TRUE(QRectF(0, 0, 150, 150).contains(digit));

    // The pointer lies on the ray from the centre to its digit, short of the digit, and no
    // other digit is nearer to its tip.
    const QPointF target = dial->digitCentres[pointsAt - 1];
    // The angle is checked twice, once worked out from the tip and once as the stored
    // pointerAngle, so that the two fields of the geometry cannot drift apart.
    EXPECT_NEAR(ClockwiseFromUp(c, dial->pointerTip), ClockwiseFromUp(c, target), 1e-6);
    EXPECT_NEAR(dial->pointerAngle, ClockwiseFromUp(c, target), 1e-6);
    EXPECT_LT(QLineF(c, dial->pointerTip).length(), QLineF(c, target).length());
    const qreal toTarget = QLineF(dial->pointerTip, target).length();
    for (qsizetype i = 0; i < dial->digitCentres.size(); ++i) {
        // The digit the pointer is meant for is left out, because its distance cannot be greater
        // than itself.
        if (i == pointsAt - 1) continue;
        EXPECT_GT(QLineF(dial->pointerTip, dial->digitCentres[i]).length(), toTarget)
            << "digit " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, DialTest,
                         ::testing::Values(TDialCase{"S41_1", 7, 1}, TDialCase{"S41_2", 7, 2},
                                           TDialCase{"S41_3", 7, 3}, TDialCase{"S41_4", 7, 4},
                                           TDialCase{"S41_5", 7, 5}, TDialCase{"S41_6", 7, 6},
                                           TDialCase{"S41_7", 7, 7}, TDialCase{"S42_1", 3, 1},
                                           TDialCase{"S42_2", 3, 2}, TDialCase{"S42_3", 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// This runs over all catalogue names, so boards, keys and lamps are checked to have no dial as
// well as switches to have one.
TEST(Dial, OnlySwitchPicturesHaveOne) {
    for (const QString& name : PictureNames())
        EXPECT_EQ(DialGeometry(name).has_value(), name.startsWith(u'S')) << name.toStdString();
}

// ---- Work sheets ----------------------------------------------------------------------------

struct TSheetCase {
    int code;
    // The info symbols are empty for a code that has no separate information part; its rows then
    // go straight from the message number to the code word.
    QStringList info, codeWord;
    QList<int> messages;
    const char* title;
};

void PrintTo(const TSheetCase& c, std::ostream* os) { *os << "work sheet " << c.code; }

class WorkSheetTest : public ::testing::TestWithParam<TSheetCase> {};

// A row is laid out as the message number, then the information symbols, then the code word. Code
// 6 therefore has 1 + 4 + 7 = 12 cells and code 5 has 1 + 0 + 5 = 6.
TEST_P(WorkSheetTest, HoldsTheRowsAndSymbolOrderOfItsCode) {
    const TSheetCase& expected = GetParam();
    const TWorkSheet sheet = WorkSheet(expected.code);
    EXPECT_EQ(sheet.infoSymbols, expected.info);
    EXPECT_EQ(sheet.codeSymbols, expected.codeWord);
    EXPECT_EQ(sheet.messages, expected.messages);
    // This stops the test on an empty list, since the title is read from the first note.
    ASSERT_FALSE(sheet.notes.isEmpty());
    EXPECT_EQ(sheet.notes.first(), QString::fromUtf8(expected.title));

    for (int message : sheet.messages) {
        SCOPED_TRACE(message);
        const QStringList row = WorkSheetRow(sheet, message);
        ASSERT_EQ(row.size(), 1 + expected.info.size() + expected.codeWord.size());
        // A dots row stands for messages left out, so every cell holds an ellipsis and the binary
        // check below does not apply to it.
        if (message == kDotsRow) {
            EXPECT_EQ(row, QStringList(row.size(), QStringLiteral("…")));
            continue;
        }
        EXPECT_EQ(row.first(), QString::number(message));
        // The information symbols spell the message number in binary, a1 first.
        QString bits;
        for (qsizetype i = 0; i < expected.info.size(); ++i) bits += row[1 + i];
        // The number is padded with zeros to the count of information symbols: message 5 with
        // three symbols gives "101", so a1 is 1, a2 is 0 and a3 is 1. Without information symbols
        // both sides are empty.
        EXPECT_EQ(bits,
                  expected.info.isEmpty()
                      ? QString()
                      : QString::number(message, 2).rightJustified(expected.info.size(), u'0'));
        // The code word cells hold question marks, not the solution, whichever message the row is
        // for.
        EXPECT_EQ(row.mid(1 + expected.info.size()),
                  QStringList(expected.codeWord.size(), QStringLiteral("?")));
    }
}

const QStringList kA123 = {"a1", "a2", "a3"};
const QStringList kA1234 = {"a1", "a2", "a3", "a4"};
const QList<int> kEight = {0, 1, 2, 3, 4, 5, 6, 7};
// With four information symbols there are 16 messages, and the sheet lists only some: the dots
// stand in turn for 2 to 6, 9 to 11, and 13.
const QList<int> kHammingRows = {0, 1, kDotsRow, 7, 8, kDotsRow, 12, kDotsRow, 14, 15};

// Codes 2, 3 and 4 have the same symbols, but code 4 puts each check symbol right after its
// information symbol. Codes 6 and 7 also differ only in order: code 6 has its check symbols at
// positions 1, 2 and 4, code 7 has them at the end.
INSTANTIATE_TEST_SUITE_P(
    Codes, WorkSheetTest,
    ::testing::Values(
        TSheetCase{1, kA123, {"a1", "a2", "a3", "b1"}, kEight, "Код разделимый"},
        TSheetCase{2, kA123, {"a1", "a2", "a3", "b1", "b2", "b3"}, kEight, "Код разделимый"},
        TSheetCase{3, kA123, {"a1", "a2", "a3", "b1", "b2", "b3"}, kEight, "Код разделимый"},
        TSheetCase{4, kA123, {"a1", "b1", "a2", "b2", "a3", "b3"}, kEight, "Код разделимый"},
        TSheetCase{5,
                   {},
                   {"a1", "a2", "a3", "a4", "a5"},
                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                   "Код неразделимый"},
        TSheetCase{
            6, kA1234, {"b1", "b2", "a1", "b3", "a2", "a3", "a4"}, kHammingRows, "Код разделимый"},
        TSheetCase{
            7, kA1234, {"a1", "a2", "a3", "a4", "b1", "b2", "b3"}, kHammingRows, "Код разделимый"}),
    [](const auto& info) { return "code" + std::to_string(info.param.code); });

// The parameter column as it reads, sub- and superscripts written inline.
TEST(WorkSheet, ParametersReadAsPrinted) {
    // Tabs are removed along with the markup, so the expected strings hold the wording alone, not
    // the alignment.
    const auto plain = [](int code) {
        QStringList lines;
        for (const QString& line : WorkSheet(code).notes)
            lines << RichPlainText(line).remove(u'\t');
        return lines;
    };
    EXPECT_EQ(plain(1),
              QStringList({"Код разделимый", "b1 = a1 ⊕ a2 ⊕ a3", "k=3, r=1, n=k+r=4",
                           "N=2^k=8, N0=2^n=16", "q=k/n=3/4", "u=(n−k)/k=1/3", "d=min dij=2"}));
    EXPECT_EQ(plain(3),
              QStringList({"Код разделимый", "если a1 ⊕ a2 ⊕ a3 = 0, то", "b1=a1, b2=a2, b3=a3",
                           "если a1 ⊕ a2 ⊕ a3 = 1, то", "b1=~a1, b2=~a2, b3=~a3",
                           "k=3, r=3, n=k+r=6", "N=2^k=8, N0=2^n=64", "q=k/n=1/2", "u=(n−k)/k=1"}));
    // The first three notes are skipped here, and the comparison starts at the bound on N.
    EXPECT_EQ(plain(5).mid(3),
              QStringList({"N ≤ C(n, L), n=5, L=2", "C(5, 2) = 5!/(2!(5−2)!) = 10", "N=N0=10",
                           "q=log2 N / log2 N0", "u=(log2 N0 − log2 N)/log2 N", "d=min dij=2"}));
    EXPECT_EQ(plain(6), QStringList({"Код разделимый", "b1=a1 ⊕ a2 ⊕ a4", "b2=a1 ⊕ a3 ⊕ a4",
                                     "b3=a2 ⊕ a3 ⊕ a4", "k=4, r=3, n=k+r=7", "N=2^k, N0=2^n=128",
                                     "q=k/n=4/7", "u=(n−k)/k=3/4", "d=min dij=3"}));
    // The two codes differ in the order of their symbols, not in their equations, so the notes
    // must be identical.
    EXPECT_EQ(plain(7), plain(6));
    // Only the line with the check equations is compared for these two codes: code 2 repeats the
    // information symbols and code 4 inverts them.
    EXPECT_EQ(plain(2)[1], "b1=a1, b2=a2, b3=a3");
    EXPECT_EQ(plain(4)[1], "b1=~a1, b2=~a2, b3=~a3");
}

// ---- Syndrome rules -------------------------------------------------------------------------

TEST(SyndromeRule, ReadsAsPrinted) {
    // Bars are turned into spaces and the ends trimmed, so a bar at either end of a line leaves no
    // trace in the comparison.
    const auto plain = [](int number) {
        QStringList lines;
        for (const QString& line : SyndromeRuleLines(number))
            lines << RichPlainText(line).remove(u'\t').replace(u'|', u' ').trimmed();
        return lines;
    };
    const QString noError = "ошибки нет или она не обнаруживается";
    const QString error = "ошибка есть и обнаруживается";
    // Rules 10 to 14 follow the equations of codes 1 to 5, written for received symbols, which
    // carry a prime. The condition in the sheet of code 3, for instance, returns in rule 12 as a
    // check symbol that is inverted when the sum is 1.
    EXPECT_EQ(plain(10), QStringList({"S = S1", "S1 = a′1 ⊕ a′2 ⊕ a′3 ⊕ b′1", "S=0 – " + noError,
                                      "S=1 – " + error}));
    EXPECT_EQ(plain(11),
              QStringList({"S = S3S2S1, S3 = a′3 ⊕ b′3", "S2 = a′2 ⊕ b′2", "S1 = a′1 ⊕ b′1",
                           "S=000 – " + noError, "S=001..111 – " + error}));
    EXPECT_EQ(plain(12),
              QStringList({"S = S3S2S1", "если a′1 ⊕ a′2 ⊕ a′3 = 0, то", "Si = a′i ⊕ b′i",
                           "если a′1 ⊕ a′2 ⊕ a′3 = 1, то", "Si = a′i ⊕ ~b′i"}));
    EXPECT_EQ(plain(13), QStringList({"S = S3S2S1", "Si = a′i ⊕ ~b′i", "S=000 – " + noError,
                                      "S=001..111 – " + error}));
    EXPECT_EQ(plain(14), QStringList({"S = S1", "если a′1 + a′2 + a′3 + a′4 + a′5 = L, то S1 = 0",
                                      "если a′1 + a′2 + a′3 + a′4 + a′5 ≠ L, то S1 = 1",
                                      "S=0 – " + noError, "S=1 – " + error}));
}

TEST(RichText, MarkupReadsAsPlainText) {
    // Subscript marks and all braces vanish while the caret stays, so plain text no longer shows
    // how far an exponent reaches: 2^{k+1} reads as 2^k+1.
    EXPECT_EQ(RichPlainText("d_{ij}=2^{k+1}"), "dij=2^k+1");
    EXPECT_EQ(RichPlainText("~{b′_i} ⊕ ~a"), "~b′i ⊕ ~a");
    EXPECT_EQ(RichPlainText("no markup"), "no markup");
    QFont serif(PanelFontFamily(TPanelFont::Serif));
    serif.setPixelSize(11);
    const TRichFont font(serif);
    const auto width = [&font](const char* markup) { return TRichLine(markup, font).Width(); };
    // Scripts are set smaller than the line, and the hand-drawn ⊕ takes room like a glyph.
    EXPECT_LT(width("a_1"), width("a1"));
    // The right side has the same letters and both spaces, so the difference in width is that of
    // the sign alone.
    EXPECT_GT(width("a ⊕ b"), width("a  b"));
}

// ---- Texts on the plates --------------------------------------------------------------------

// The elements that stand in front of a board in some configuration, in the board's own
// coordinates: no text of the board may run under them.
QList<QRectF> CoveringElements(QStringView picture) {
    // Pairs a prefix of picture names with the board whose place in the layout is used for
    // measuring. Pictures with other prefixes get no covering elements.
    struct TShownOn {
        const char* prefix;
        std::string_view board;
    };
    const TShownOn boards[] = {{"B1_", "B11"},  {"B2_", "B21"}, {"B41_", "B41"},
                               {"B42_", "B42"}, {"B5_", "B5"},  {"B6_", "B6"}};
    QList<QRectF> covered;
    for (const TShownOn& b : boards) {
        if (!picture.startsWith(QLatin1StringView(b.prefix))) continue;
        // The syndrome rules stand on B23 in configurations that hide its lamps.
        if (picture.startsWith(u"B2_") && picture.mid(3).toInt() >= 10) return {};
        // The iterator is used without a check, so every board named in the table must exist in
        // kMainLayout.
        const auto board = std::find_if(kMainLayout.begin(), kMainLayout.end(),
                                        [&](const auto& e) { return e.name == b.board; });
        const QRect area(board->left, board->top, board->width, board->height);
        for (const TElementPlace& e : kMainLayout) {
            const QRect rect(e.left, e.top, e.width, e.height);
            // Only elements lying entirely within the board count, and other boards are skipped.
            // Subtracting the board's corner turns window coordinates into the coordinates that
            // the text boxes use.
            if (e.name != b.board && e.kind != TElementKind::Board && area.contains(rect))
                covered << QRectF(rect.translated(-area.topLeft()));
        }
    }
    // L134-L137 come down to the second row and stand on B23 beside L231-L233.
    if (picture.startsWith(u"B2_"))
        for (int i = 0; i < 4; ++i) covered << QRectF(100 + 30 * i, 10, 26, 26);
    // For the B2_ pictures below 10, the list now also has four boxes of 26 by 26 at x = 100, 130,
    // 160 and 190; the last ends at 216 on a plate 226 wide.
    return covered;
}

class PlateTextTest : public ::testing::TestWithParam<QString> {};

TEST_P(PlateTextTest, FitsItsPlateClearOfLampsKeysAndOtherTexts) {
    const QString name = GetParam();
    const QList<QRectF> boxes = PictureTextBoxes(name);
    const bool printsText =
        !(name == "B0_1" || name == "B5_1" || name.startsWith(u'K') || name.startsWith(u'L'));
    // The check works both ways: a plate that should print text must report boxes, and a picture
    // without text must report none. Without it, a plate with no boxes would pass the loops below
    // unnoticed.
    EXPECT_EQ(!boxes.isEmpty(), printsText);

    // Clear of the rounded outline (2 px) and its corners.
    const QRectF inside = QRectF(QPointF(0, 0), PictureSize(name)).adjusted(4, 3, -4, -3);
    const QList<QRectF> covered = CoveringElements(name);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const QRectF& box = boxes[i];
        EXPECT_TRUE(inside.contains(box)) << "text " << i << " runs off the plate";
        for (const QRectF& element : covered)
            EXPECT_FALSE(box.intersects(element)) << "text " << i << " under an element";
        // Starting at i + 1 compares each pair once and never a box with itself. Boxes that merely
        // share an edge do not intersect and so pass.
        for (qsizetype j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(box.intersects(boxes[j])) << "texts " << i << " and " << j << " touch";
    }
}

INSTANTIATE_TEST_SUITE_P(AllPictures, PlateTextTest, ::testing::ValuesIn(PictureNames()),
                         [](const auto& info) { return TestName(info.param); });

// ---- Fonts and icon -------------------------------------------------------------------------

TEST(PanelFonts, AreBuiltInWithCyrillicAndACourierWideDisplayFont) {
    for (const char* file :
         {"TrevalonSans-Regular.ttf", "TrevalonSans-Bold.ttf", "TrevalonSerif-Regular.ttf",
          "TrevalonSerif-Bold.ttf", "TrevalonMono-Regular.ttf", "TrevalonMono-Bold.ttf"})
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/fonts/") + QLatin1StringView(file))) << file;

    // Application font ids count up from 0; the panel's six are among the first few.
    QStringList embedded;
    // An id that is not in use gives an empty list, so going past the last registered font does no
    // harm.
    for (int id = 0; id < 16; ++id) embedded << QFontDatabase::applicationFontFamilies(id);
    for (TPanelFont f : {TPanelFont::Sans, TPanelFont::Serif, TPanelFont::Mono}) {
        const QString family = PanelFontFamily(f);
        // The family must come from a font registered by the application, so a system font that
        // happens to have the name is not enough.
        EXPECT_TRUE(embedded.contains(family)) << family.toStdString();
        QFont font(family);
        font.setPixelSize(13);
        const QFontMetricsF fm(font);
        for (QChar c : QStringLiteral("ЁЖЩЪЯёжщъя№–′≈≤≠−…"))
            EXPECT_TRUE(fm.inFontUcs4(c.unicode()))
                << family.toStdString() << " lacks U+" << std::hex << int(c.unicode());
    }
    // Bold 13 px display text keeps Courier New's 0.6 em pitch, Cyrillic included.
    QFont display(PanelFontFamily(TPanelFont::Mono));
    display.setPixelSize(13);
    display.setBold(true);
    const QFontMetricsF fm(display);
    EXPECT_TRUE(QFontInfo(display).fixedPitch());
    // The expected advance is 13 * 0.6 = 7.8 pixels, and the tolerance of 0.5 leaves room for
    // rounding to whole pixels.
    EXPECT_NEAR(fm.horizontalAdvance(u'0'), 13 * 0.6, 0.5);
    // The text is exactly 20 characters long, so in a fixed pitch it must be as wide as 20 zeros.
    // A Cyrillic letter taken from another font would upset the sum.
    EXPECT_EQ(fm.horizontalAdvance(QStringLiteral("Искаж. код : 0000000")),
              20 * fm.horizontalAdvance(u'0'));
}

TEST(ProgramIcon, ComesInEverySizeAndIsDrawn) {
    const QIcon icon = ProgramIcon();
    QList<QSize> sizes = icon.availableSizes();
    // Sorting by width makes the comparison independent of the order in which the icon reports its
    // sizes.
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes,
              QList<QSize>({{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    for (QSize size : sizes) {
        const QImage image = icon.pixmap(size).toImage();
        // The exact size matters for the two lookups below, which take the middle and the corner
        // from the size asked for.
        ASSERT_EQ(image.size(), size);
        // Opaque panel in the middle, transparent outside its rounded corners.
        EXPECT_EQ(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 255);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
}

}  // namespace
