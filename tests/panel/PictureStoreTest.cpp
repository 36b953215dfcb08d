#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <ostream>

#include "unPictureStore.h"
#include "GuiEnvironment.h"
#include "unPictures.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

const auto* const kGui = ::testing::AddGlobalTestEnvironment(new TGuiEnvironment);

// An opaque test picture: `rows` are written one letter per pixel, each letter a colour.
QImage Picture(const QStringList& rows, qreal ratio = 1) {
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(rows[y][x].unicode() * 7 % 256, rows[y][x].unicode(), 40));
    image.setDevicePixelRatio(ratio);
    return image;
}

// Runs of every length around the shortest one worth coding as a run, single pixels between
// them, rows that start and end with either, a picture one pixel wide, and one name kept at two
// ratios.
QList<TStoredEntry> Samples() {
    return {
        {"B1_1", Picture({"a"})},
        {"B1_2", Picture({"aaaaaaaaaaaaaaaaaaaa", "abababababababababab"})},
        {"B1_3", Picture({"abbcccddddeeeeef", "ffffeeeedddccbba", "aabaaabbbaaaabbbb"})},
        {"L0", Picture({"a", "b", "b", "b", "c"})},
        {"S41_7", Picture({"abcabc", "aaabbb"})},
        {"S41_7", Picture({"cccccccc", "cbbbbbbc", "cbbabbbc", "cccccccc"}, 2)},
    };
}

QImage Opaque(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// ---- The store on pictures given to it ----------------------------------------------------

TEST(PictureStoreTest, GivesBackEveryPictureAtTheRatioItWasKeptFor) {
    const QByteArray store = BuildPictureStore(Samples());
    ASSERT_FALSE(store.isEmpty());
    for (const TStoredEntry& sample : Samples()) {
        const qreal ratio = sample.image.devicePixelRatio();
        const QImage kept = StoredPictureIn(store, sample.name, ratio);
        ASSERT_FALSE(kept.isNull()) << sample.name.toStdString() << " at " << ratio;
        EXPECT_EQ(kept.devicePixelRatio(), ratio);
        EXPECT_EQ(kept, Opaque(sample.image)) << sample.name.toStdString() << " at " << ratio;
    }
    for (const char* missing : {"B1_4", "B1_", "b1_1", "", "S41_7 "})
        EXPECT_TRUE(StoredPictureIn(store, QString(missing), 1).isNull()) << missing;
    for (qreal ratio : {0.0, -1.0, 1.5, 3.0})
        EXPECT_TRUE(StoredPictureIn(store, u"B1_1", ratio).isNull()) << ratio;
}

TEST(PictureStoreTest, RefusesPicturesItCannotKeep) {
    QImage seeThrough(4, 4, QImage::Format_ARGB32);
    seeThrough.fill(Qt::white);
    seeThrough.setPixel(2, 1, qRgba(0, 0, 0, 128));
    const struct {
        const char* why;
        TStoredEntry entry;
    } cases[] = {
        {"no name", {"", Picture({"ab"})}},
        {"a name longer than the table holds", {"B2_123456789", Picture({"ab"})}},
        {"no picture", {"B1_1", QImage()}},
        {"a see-through pixel", {"B1_1", seeThrough}},
        {"a ratio between screen scales", {"B1_1", Picture({"ab"}, 1.5)}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(BuildPictureStore({Samples().first(), c.entry}).isEmpty()) << c.why;
}

// Every single damaged byte, and every cut, of a store gives either no picture or a picture of
// the size kept; never a read or a write outside (which the sanitizer run would report).
TEST(PictureStoreTest, DamagedStoreNeverReadsOrWritesOutside) {
    const QByteArray store = BuildPictureStore(Samples());
    const auto check = [](const QByteArray& damaged, const char* how, qsizetype at) {
        for (const TStoredEntry& sample : Samples()) {
            const qreal ratio = sample.image.devicePixelRatio();
            const QImage kept = StoredPictureIn(damaged, sample.name, ratio);
            if (!kept.isNull()) {
                EXPECT_EQ(kept.size(), sample.image.size()) << how << at;
            }
            QImage canvas(8, 8, QImage::Format_RGB32);
            canvas.fill(Qt::black);
            canvas.setDevicePixelRatio(ratio);
            QPainter painter(&canvas);
            DrawStoredPictureFrom(damaged, painter, sample.name);
        }
    };
    for (qsizetype at = 0; at < store.size(); ++at) {
        QByteArray damaged = store;
        damaged[at] = char(damaged[at] ^ 0xa5);
        check(damaged, "byte ", at);
        check(store.left(at), "cut at ", at);
    }
}

// Straight into the canvas's own pixels where it can, through an image of its own where the
// painter moves or clips what it draws: the same picture either way.
TEST(PictureStoreTest, DrawsThePictureOnAnyCanvas) {
    const QByteArray store = BuildPictureStore(Samples());
    const QImage picture = Opaque(Samples()[2].image);
    const struct {
        const char* how;
        QImage::Format format;
        QSize size;
        QPoint offset;
        QRect clip;
    } cases[] = {
        {"its own size", QImage::Format_RGB32, picture.size(), {}, {}},
        {"a canvas with an alpha channel", QImage::Format_ARGB32_Premultiplied, picture.size(),
         {}, {}},
        {"a larger canvas", QImage::Format_RGB32, {30, 9}, {}, {}},
        {"moved", QImage::Format_RGB32, {30, 9}, {5, 3}, {}},
        {"clipped", QImage::Format_RGB32, picture.size(), {}, {2, 1, 4, 1}},
    };
    for (const auto& c : cases) {
        QImage drawn(c.size, c.format), expected(c.size, c.format);
        drawn.fill(Qt::blue);
        expected.fill(Qt::blue);
        for (QImage* image : {&drawn, &expected}) {
            QPainter painter(image);
            painter.translate(c.offset);
            if (!c.clip.isNull()) painter.setClipRect(c.clip);
            if (image == &drawn) {
                EXPECT_TRUE(DrawStoredPictureFrom(store, painter, u"B1_3")) << c.how;
            } else {
                painter.drawImage(QPoint(), picture);
            }
        }
        EXPECT_EQ(drawn, expected) << c.how;
    }
    QImage canvas(picture.size(), QImage::Format_RGB32);
    canvas.fill(Qt::blue);
    const QImage before = canvas;
    QPainter painter(&canvas);
    EXPECT_FALSE(DrawStoredPictureFrom(store, painter, u"B1_9"));
    painter.end();
    EXPECT_EQ(canvas, before);
}

// ---- The stores built into the program ----------------------------------------------------

// Run once at 100 % and once at 200 %: the pictures kept for the screen's scale are exactly what
// drawing them on that screen gives, so keeping them changes no pixel.
TEST(BuiltInPictureStoreTest, KeepsEveryPictureAsThisScreenDrawsIt) {
    const int ratio = qRound(qApp->devicePixelRatio());
    ASSERT_TRUE(ratio == 1 || ratio == 2);
    for (const QString& name : PictureNames()) {
        const QImage kept = StoredPicture(name, ratio);
        ASSERT_FALSE(kept.isNull()) << name.toStdString();
        EXPECT_EQ(kept, Opaque(RenderPicture(name, ratio))) << name.toStdString();
        const int other = 3 - ratio;
        EXPECT_EQ(StoredPicture(name, other).deviceIndependentSize(), QSizeF(PictureSize(name)))
            << name.toStdString();
    }
    EXPECT_TRUE(BuiltInPictureStore(3).isEmpty());
    EXPECT_TRUE(StoredPicture(u"B0_1", 1.5).isNull());
    EXPECT_TRUE(StoredPicture(u"B0_2", ratio).isNull());
}

}  // namespace
