#include "unPictures.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QtMath>
#include <fontconfig/fontconfig.h>

#include <array>
#include <future>
#include <system_error>

#include "unPictureArt.h"

namespace {

using TDrawFunction = void (*)(QPainter&, int number);

struct TPictureSet {
    const char* prefix;
    int first, last;  // numbered pictures prefix+first .. prefix+last
    int width, height;
    TDrawFunction draw;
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
    {"S41_", 1, 7, 150, 150, [](QPainter& p, int n) { DrawSwitch(p, 41, n); }},
    {"S42_", 1, 3, 150, 150, [](QPainter& p, int n) { DrawSwitch(p, 42, n); }},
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

// Each family's regular and bold faces, in TPanelFont order.
constexpr std::array<std::array<const char*, 2>, 3> kFontFiles = {{
    {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
    {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf"},
    {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf"},
}};

// The names the built-in fonts go by. They also stand in for a font that failed to load, so
// that the same family from the system is used where there is one.
const std::array<QString, 3> kFamilies = {QStringLiteral("Liberation Sans"),
                                          QStringLiteral("Liberation Serif"),
                                          QStringLiteral("Liberation Mono")};

// The font state is kept by the thread of the application object; the loader's thread only
// registers the family it was given while that thread waits for it, if it must, in gLoading.
std::array<bool, 3> gRegistered = {};
std::future<void> gLoading;
// PrepareFontConfiguration's reading, until the loader takes it over.
std::future<void> gPreparing;

// The family the display prints with, the one text on the panel not kept as a picture.
constexpr TPanelFont kLoaderFamily = TPanelFont::Mono;

void RegisterNow(TPanelFont family) {
    const std::size_t index = static_cast<std::size_t>(family);
    for (const char* file : kFontFiles[index]) {
        const QResource font(QStringLiteral(":/fonts/") + QLatin1StringView(file));
        // The fonts are stored uncompressed, so the database reads them in place from the program
        // file instead of keeping a copy of every font in memory.
        const QByteArray data =
            font.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char*>(font.data()),
                                          qsizetype(font.size()))
                : font.uncompressedData();
        const int id = data.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(data);
        if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(kFamilies[index]))
            qWarning("Built-in font %s could not be loaded", file);
    }
}

// Registers `family` unless it is already; waits for the loader first, as it may be registering
// it.
void RegisterFamily(TPanelFont family) {
    if (gLoading.valid()) gLoading.get();
    // The font database needs the application object; without one, try again on a later call.
    bool& registered = gRegistered[static_cast<std::size_t>(family)];
    if (registered || QGuiApplication::instance() == nullptr) return;
    registered = true;
    RegisterNow(family);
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
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setClipRect(QRect(0, 0, found.set->width, found.set->height), Qt::IntersectClip);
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

QImage PictureBitmap(QStringView name, qreal devicePixelRatio, const QColor& background) {
    // Keyed by name, ratio and background; the bench uses one ratio per screen and one background,
    // so this holds each picture asked for once.
    static QHash<QString, QImage> drawn;
    const QString key = name.toString() + QLatin1Char('@') + QString::number(devicePixelRatio) +
                        QLatin1Char('/') + background.name(QColor::HexArgb);
    if (const auto found = drawn.constFind(key); found != drawn.constEnd()) return *found;
    const QSize size = PictureSize(name);
    if (!size.isValid() || devicePixelRatio <= 0) return {};
    // Opaque, in the format of the elements' own off-screen images, so that showing it is a plain
    // copy of its pixels.
    QImage image(qCeil(size.width() * devicePixelRatio), qCeil(size.height() * devicePixelRatio),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(background);
    QPainter painter(&image);
    DrawPicture(painter, name);
    painter.end();
    return drawn.insert(key, image).value();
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
    for (TPanelFont family : {TPanelFont::Sans, TPanelFont::Serif, TPanelFont::Mono})
        RegisterFamily(family);
}

// The font database may be used from any thread. The loader registers only the display's family:
// each registration makes the database read itself afresh, and nothing else on the panel prints
// while the pictures kept in the program are shown.
TPanelFontLoader::TPanelFontLoader() {
    bool& registered = gRegistered[static_cast<std::size_t>(kLoaderFamily)];
    if (registered || gLoading.valid() || QGuiApplication::instance() == nullptr) return;
    registered = true;
    try {
        gLoading = std::async(std::launch::async, [prepared = std::move(gPreparing)] {
            if (prepared.valid()) prepared.wait();
            RegisterNow(kLoaderFamily);
            // Registering leaves the database to be read afresh by its next user: read it here,
            // not in the display's first paint.
            QFontDatabase::families();
        });
    } catch (const std::system_error&) {
        RegisterNow(kLoaderFamily);  // no thread to be had: register it now
    }
}

TPanelFontLoader::~TPanelFontLoader() {
    if (gLoading.valid()) gLoading.get();
}

void PrepareFontConfiguration() {
    if (gPreparing.valid() || gLoading.valid()) return;
    try {
        // The configuration fontconfig reads once for the whole process, which Qt's font
        // database then finds ready. Where Qt asks for it first, fontconfig keeps one of the two.
        gPreparing = std::async(std::launch::async, [] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: the font database reads it when it is first used.
    }
}

QString PanelFontFamily(TPanelFont font) {
    RegisterFamily(font);
    return PanelFontName(font);
}

QString PanelFontName(TPanelFont font) { return kFamilies[static_cast<std::size_t>(font)]; }

QFont PanelFont(TPanelFont family, int pixelSize, bool bold) {
    QFont font(PanelFontFamily(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Only the built-in faces: never borrow glyphs from whatever the user's machine has.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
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
// Pictures are drawn on the thread that paints; a probe watches that thread only.
thread_local QList<QRectF>* gProbe = nullptr;
}  // namespace

TTextProbe::TTextProbe() { gProbe = &boxes; }
TTextProbe::~TTextProbe() { gProbe = nullptr; }

void NoteTextBox(const QRectF& box) {
    if (gProbe != nullptr) gProbe->append(box);
}

bool TextProbeActive() { return gProbe != nullptr; }
