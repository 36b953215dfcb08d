#include "unPictures.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QResource>
#include <QtMath>
#include <array>

#include "unElements.h"
#include "unPictureArt.h"

namespace {

using TDrawFunction = void (*)(QPainter&, int number);

struct TPictureSet {
    const char* prefix;
    int first, last;  // numbered pictures prefix+first .. prefix+last
    int width, height;
    TDrawFunction draw;
    // Where every picture of the set shares most of its drawing (a switch's dial), that part is
    // drawn once per ratio and kept; `draw` then adds only what the number changes.
    void (*face)(QPainter&) = nullptr;
};

// The catalogue. "K" and "L" are numbered by the tag (0 up or dark, 1 pressed or lit).
const std::array<TPictureSet, 12> kPictureSets = {{
    {"B0_", 1, 1, 714, 524, [](QPainter& p, int) { DrawBackground(p); }},
    {"B1_", 1, 6, 226, 66, DrawUpperPlate},
    {"B2_", 1, 14, 226, 116, DrawLowerPlate},
    {"B3_", 1, 7, 456, 186, DrawWorkSheet},
    {"B41_", 1, 1, 226, 286, [](QPainter& p, int) { DrawSwitchBoard(p, 41); }},
    {"B42_", 1, 1, 226, 286, [](QPainter& p, int) { DrawSwitchBoard(p, 42); }},
    {"B5_", 1, 1, 226, 198, [](QPainter& p, int) { DrawDisplayPlate(p); }},
    {"B6_", 1, 1, 226, 84, [](QPainter& p, int) { DrawServicePlate(p); }},
    {"K", 0, 1, 26, 30, [](QPainter& p, int n) { DrawKey(p, n == 1); }},
    {"L", 0, 1, 26, 26, [](QPainter& p, int n) { DrawLamp(p, n == 1); }},
    {"S41_", 1, SwitchPositions("S41"), 150, 150,
     [](QPainter& p, int n) { DrawSwitchPointer(p, 41, n); },
     [](QPainter& p) { DrawSwitchFace(p, 41); }},
    {"S42_", 1, SwitchPositions("S42"), 150, 150,
     [](QPainter& p, int n) { DrawSwitchPointer(p, 42, n); },
     [](QPainter& p) { DrawSwitchFace(p, 42); }},
}};

struct TFound {
    const TPictureSet* set = nullptr;
    int number = 0;
};

// The name must be a prefix followed by a number in range written without sign or leading zero.
TFound Find(QStringView name) {
    for (const TPictureSet& set : kPictureSets) {
        const QLatin1StringView prefix(set.prefix);
        if (!name.startsWith(prefix)) continue;
        const QStringView digits = name.mid(prefix.size());
        bool ok = false;
        const int number = digits.toInt(&ok);
        if (ok && number >= set.first && number <= set.last && digits == QString::number(number))
            return {&set, number};
    }
    return {};
}

// Each family's regular and bold faces, in TPanelFont order. They are the Liberation 2 faces
// renamed by the build, so that no installed font of the same family can take their place.
constexpr std::array<std::array<const char*, 2>, 3> kFontFiles = {{
    {"TrevalonSans-Regular.ttf", "TrevalonSans-Bold.ttf"},
    {"TrevalonSerif-Regular.ttf", "TrevalonSerif-Bold.ttf"},
    {"TrevalonMono-Regular.ttf", "TrevalonMono-Bold.ttf"},
}};

const std::array<QString, 3> kFamilies = {QStringLiteral("Trevalon Sans"),
                                          QStringLiteral("Trevalon Serif"),
                                          QStringLiteral("Trevalon Mono")};

// Room for every picture of a panel at 200 %, so turning the switches never evicts one that is
// still shown. Qt's default of 10 MiB holds less than the background alone at that ratio.
constexpr int kPictureCacheKiB = 32 * 1024;

void PrepareForDrawing(QPainter& painter, const TPictureSet& set) {
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setClipRect(QRect(0, 0, set.width, set.height), Qt::IntersectClip);
}

// A pixmap of a picture's size at a ratio, filled with the plate colour. The panel's own colours
// are fixed, so nothing of the desktop's palette ever shows through a picture's soft edge.
QPixmap PlatePixmap(const TPictureSet& set, qreal ratio) {
    QPixmap pixmap(qCeil(set.width * ratio), qCeil(set.height * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(kPlateColour);
    return pixmap;
}

QString CacheKey(QStringView name, qreal ratio) {
    return name.toString() + QLatin1Char('@') + QString::number(ratio);
}

QPixmap FacePixmap(const TPictureSet& set, qreal ratio) {
    const QString key = CacheKey(QLatin1StringView(set.prefix) + QStringLiteral("face"), ratio);
    QPixmap face;
    if (QPixmapCache::find(key, &face)) return face;
    face = PlatePixmap(set, ratio);
    QPainter painter(&face);
    PrepareForDrawing(painter, set);
    set.face(painter);
    painter.end();
    QPixmapCache::insert(key, face);
    return face;
}

QPixmap IconPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(size / 64.0, size / 64.0);
    // A small grey panel with a lit and a dark lamp over two black keys.
    QLinearGradient grey(QPointF(0, 0), QPointF(64, 64));
    grey.setColorAt(0, QColor(196, 204, 211));
    grey.setColorAt(1, QColor(120, 132, 143));
    // About one device pixel of outline at the small sizes, a little more at the large ones.
    painter.setPen(QPen(Qt::black, qMax(1.5, 64.0 / size)));
    painter.setBrush(grey);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 9, 9);
    const auto place = [&painter](qreal x, qreal y, auto draw) {
        painter.save();
        painter.translate(x, y);
        painter.scale(1.02, 1.02);
        draw();
        painter.restore();
    };
    place(5, 4, [&] { DrawLamp(painter, true, false); });
    place(32, 4, [&] { DrawLamp(painter, false, false); });
    place(5, 30, [&] { DrawKey(painter, false, false); });
    place(32, 30, [&] { DrawKey(painter, false, false); });
    return pixmap;
}

}  // namespace

QStringList PictureNames() {
    QStringList names;
    for (const TPictureSet& set : kPictureSets)
        for (int i = set.first; i <= set.last; ++i)
            names << QLatin1StringView(set.prefix) + QString::number(i);
    return names;
}

QSize PictureSize(QStringView name) {
    const TFound found = Find(name);
    if (found.set == nullptr) return {};
    return {found.set->width, found.set->height};
}

bool DrawPicture(QPainter& painter, QStringView name) {
    const TFound found = Find(name);
    if (found.set == nullptr) return false;
    painter.save();
    PrepareForDrawing(painter, *found.set);
    if (found.set->face) found.set->face(painter);
    found.set->draw(painter, found.number);
    painter.restore();
    return true;
}

QImage RenderPicture(QStringView name, qreal devicePixelRatio) {
    const QSize size = PictureSize(name);
    if (!size.isValid() || devicePixelRatio <= 0) return {};
    QImage image((QSizeF(size) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    DrawPicture(painter, name);
    return image;
}

QPixmap PicturePixmap(QStringView name, qreal devicePixelRatio) {
    const TFound found = Find(name);
    if (found.set == nullptr || devicePixelRatio <= 0) return {};
    if (QPixmapCache::cacheLimit() < kPictureCacheKiB)
        QPixmapCache::setCacheLimit(kPictureCacheKiB);
    const QString key = CacheKey(name, devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    pixmap = PlatePixmap(*found.set, devicePixelRatio);
    QPainter painter(&pixmap);
    PrepareForDrawing(painter, *found.set);
    if (found.set->face) painter.drawPixmap(0, 0, FacePixmap(*found.set, devicePixelRatio));
    found.set->draw(painter, found.number);
    painter.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

namespace {

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// Draws the icon at a size only when one is asked for, and only once: the program, both windows
// and the About box's picture all take the icon at start-up, and drawing all six sizes for each
// took longer than building both windows; the window system often asks for one size or none.
class TProgramIconEngine final : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const int side = qMax(1, qMin(size.width(), size.height()));
        auto drawn = drawn_.find(side);
        if (drawn == drawn_.end()) drawn = drawn_.insert(side, IconPixmap(side));
        if (mode == QIcon::Normal) return *drawn;
        return QIcon(*drawn).pixmap(QSize(side, side), mode, state);  // greyed as Qt greys icons
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, drawn);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = qMin(size.width(), size.height());
        return {side, side};
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int side : kIconSizes) sizes << QSize(side, side);
        return sizes;
    }
    QIconEngine* clone() const override { return new TProgramIconEngine(*this); }
    QString key() const override { return QStringLiteral("TProgramIconEngine"); }

private:
    QHash<int, QPixmap> drawn_;
};

}  // namespace

QIcon ProgramIcon() {
    // One icon for the whole program, so each size is drawn once however often it is shown.
    static const QIcon icon(new TProgramIconEngine);
    return icon;
}

void RegisterPanelFonts() {
    static bool registered = false;
    if (registered || QGuiApplication::instance() == nullptr) return;
    registered = true;
    for (std::size_t family = 0; family < kFontFiles.size(); ++family) {
        for (const char* file : kFontFiles[family]) {
            const QResource font(QStringLiteral(":/fonts/") + QLatin1StringView(file));
            // Stored uncompressed, so the font database reads them in place from the program
            // file instead of keeping a copy of every font in memory.
            const QByteArray data =
                font.compressionAlgorithm() == QResource::NoCompression
                    ? QByteArray::fromRawData(reinterpret_cast<const char*>(font.data()),
                                              qsizetype(font.size()))
                    : font.uncompressedData();
            const int id = data.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(data);
            if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(kFamilies[family]))
                qWarning("Built-in font %s could not be loaded", file);
        }
    }
}

QString PanelFontFamily(TPanelFont font) { return kFamilies[static_cast<std::size_t>(font)]; }

QFont PanelFont(TPanelFont family, int pixelSize, bool bold) {
    QFont font(PanelFontFamily(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Only the built-in faces: never borrow glyphs from whatever the user's machine has.
    font.setStyleStrategy(QFont::NoFontMerging);
    // Outlines as designed, as Qt prints them at any scale above 100 % anyway: the plates look
    // alike at every scale and whatever hinting the desktop asks for, and a glyph drawn
    // unhinted costs a fraction of a hinted one.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont DisplayFont() { return PanelFont(TPanelFont::Mono, 13, true); }

QString DisplayPrintedText(std::string_view text) {
    QStringList lines;
    for (const std::string& line : DisplayLines(text)) lines << QString::fromStdString(line);
    return lines.join(QLatin1Char('\n'));
}

std::optional<TDialGeometry> DialGeometry(QStringView name) {
    const TFound found = Find(name);
    if (found.set == nullptr) return std::nullopt;
    const QLatin1StringView prefix(found.set->prefix);
    if (prefix == QLatin1StringView("S41_")) return SwitchDialGeometry(41, found.number);
    if (prefix == QLatin1StringView("S42_")) return SwitchDialGeometry(42, found.number);
    return std::nullopt;
}

QList<QRectF> PictureTextBoxes(QStringView name) {
    const QSize size = PictureSize(name);
    if (!size.isValid()) return {};
    QImage scratch(size, QImage::Format_ARGB32_Premultiplied);
    TTextProbe probe;
    QPainter painter(&scratch);
    DrawPicture(painter, name);
    painter.end();
    return probe.boxes;
}

namespace {
// The one probe alive, if any.
QList<QRectF>* gProbe = nullptr;
}  // namespace

TTextProbe::TTextProbe() { gProbe = &boxes; }
TTextProbe::~TTextProbe() { gProbe = nullptr; }

void NoteTextBox(const QRectF& box) {
    if (gProbe != nullptr) gProbe->append(box);
}

bool TextProbeActive() { return gProbe != nullptr; }
