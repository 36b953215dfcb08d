#include "unPictureStore.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Layout of a store (all numbers 32-bit, in the byte order of the machine that builds and runs
// the program):
//   magic "TRVPIC01", count, 0,
//   count entries of { name (NUL-padded), ratio, width, height, offset, length },
//   the pictures: `length` bytes at `offset` from the start of the store, each row a sequence of
//   words (count << 1 | same): same = 1: the next word is the colour of `count` pixels;
//   same = 0: the next `count` words are single pixels.
constexpr char kMagic[8] = {'T', 'R', 'V', 'P', 'I', 'C', '0', '1'};
constexpr std::size_t kNameSize = 12;

struct TEntry {
    char name[kNameSize];
    std::uint32_t ratio, width, height, offset, length;
};
static_assert(sizeof(TEntry) == 32);

constexpr std::size_t kHeaderSize = sizeof(kMagic) + 2 * sizeof(std::uint32_t);
// Larger than any panel picture at any ratio kept, small enough that no size overflows.
constexpr std::uint32_t kMaxSide = 8192;
// Runs shorter than this cost less as single pixels.
constexpr int kShortestRun = 3;

std::uint32_t ReadWord(const char* at) {
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

void AppendWord(QByteArray& out, std::uint32_t word) {
    out.append(reinterpret_cast<const char*>(&word), sizeof word);
}

void EncodeRow(QByteArray& out, const QRgb* row, int width) {
    int x = 0;
    while (x < width) {
        int same = 1;
        while (x + same < width && row[x + same] == row[x]) ++same;
        if (same >= kShortestRun) {
            AppendWord(out, std::uint32_t(same) << 1 | 1);
            AppendWord(out, row[x]);
            x += same;
            continue;
        }
        // Single pixels up to the next run worth coding as one.
        int end = x + same;
        while (end < width) {
            int next = 1;
            while (end + next < width && row[end + next] == row[end]) ++next;
            if (next >= kShortestRun) break;
            end += next;
        }
        AppendWord(out, std::uint32_t(end - x) << 1);
        out.append(reinterpret_cast<const char*>(row + x), qsizetype(end - x) * 4);
        x = end;
    }
}

QByteArray EncodePicture(const QImage& image) {
    QByteArray out;
    for (int y = 0; y < image.height(); ++y)
        EncodeRow(out, reinterpret_cast<const QRgb*>(image.constScanLine(y)), image.width());
    return out;
}

bool IsOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (!std::all_of(row, row + image.width(), [](QRgb px) { return qAlpha(px) == 255; }))
            return false;
    }
    return true;
}

// Reads the words of one picture into `image`; false at the first thing that does not fit.
bool DecodePicture(const char* data, std::size_t length, QImage& image) {
    const char* at = data;
    const char* const end = data + length;
    const auto words = [&](std::size_t n) { return std::size_t(end - at) / 4 >= n; };
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::uint32_t x = 0;
        const std::uint32_t width = std::uint32_t(image.width());
        while (x < width) {
            if (!words(1)) return false;
            const std::uint32_t op = ReadWord(at);
            at += 4;
            const std::uint32_t count = op >> 1;
            if (count == 0 || count > width - x) return false;
            if (op & 1) {
                if (!words(1)) return false;
                std::fill_n(row + x, count, ReadWord(at) | 0xff000000u);
                at += 4;
            } else {
                if (!words(count)) return false;
                std::memcpy(row + x, at, std::size_t(count) * 4);
                at += std::size_t(count) * 4;
            }
            x += count;
        }
    }
    return at == end;
}

}  // namespace

QByteArray BuildPictureStore(const QList<TStoredEntry>& entries) {
    QByteArray table, pictures;
    const std::size_t start = kHeaderSize + std::size_t(entries.size()) * sizeof(TEntry);
    for (const TStoredEntry& stored : entries) {
        const QByteArray name = stored.name.toLatin1();
        const QImage image = stored.image.convertToFormat(QImage::Format_RGB32);
        const qreal ratio = stored.image.devicePixelRatio();
        if (name.isEmpty() || std::size_t(name.size()) >= kNameSize || image.isNull() ||
            ratio != qRound(ratio) || ratio < 1 || image.width() > int(kMaxSide) ||
            image.height() > int(kMaxSide) || !IsOpaque(stored.image.convertToFormat(
                                                  QImage::Format_ARGB32)))
            return {};
        TEntry entry{};
        std::memcpy(entry.name, name.constData(), std::size_t(name.size()));
        entry.ratio = std::uint32_t(qRound(ratio));
        entry.width = std::uint32_t(image.width());
        entry.height = std::uint32_t(image.height());
        const QByteArray coded = EncodePicture(image);
        entry.offset = std::uint32_t(start + std::size_t(pictures.size()));
        entry.length = std::uint32_t(coded.size());
        table.append(reinterpret_cast<const char*>(&entry), sizeof entry);
        pictures += coded;
    }
    QByteArray store(kMagic, sizeof kMagic);
    AppendWord(store, std::uint32_t(entries.size()));
    AppendWord(store, 0);
    return store + table + pictures;
}

namespace {

// Where the picture `name` for `ratio` lies in `store`, with its size; nothing when the store
// has no such picture or its entry does not fit the store.
struct TPlace {
    const char* data = nullptr;
    std::size_t length = 0;
    int width = 0, height = 0;
};

TPlace FindPicture(QByteArrayView store, QStringView name, qreal devicePixelRatio) {
    const int ratio = qRound(devicePixelRatio);
    if (ratio < 1 || !qFuzzyCompare(devicePixelRatio, qreal(ratio))) return {};
    const std::size_t size = std::size_t(store.size());
    if (size < kHeaderSize || std::memcmp(store.data(), kMagic, sizeof kMagic) != 0) return {};
    const std::uint32_t count = ReadWord(store.data() + sizeof kMagic);
    if (count > (size - kHeaderSize) / sizeof(TEntry)) return {};
    for (std::uint32_t i = 0; i < count; ++i) {
        TEntry entry;
        std::memcpy(&entry, store.data() + kHeaderSize + i * sizeof(TEntry), sizeof entry);
        const auto nameLength = std::size_t(
            std::find(entry.name, entry.name + kNameSize, '\0') - entry.name);
        if (entry.ratio != std::uint32_t(ratio) || nameLength == kNameSize ||
            name != QLatin1StringView(entry.name, qsizetype(nameLength)))
            continue;
        if (entry.width == 0 || entry.height == 0 || entry.width > kMaxSide ||
            entry.height > kMaxSide || entry.offset > size || entry.length > size - entry.offset)
            return {};
        return {store.data() + entry.offset, entry.length, int(entry.width), int(entry.height)};
    }
    return {};
}

// The picture at `place` as an image of its own carrying `devicePixelRatio`; null if it does not
// decode.
QImage Decoded(const TPlace& place, qreal devicePixelRatio) {
    if (place.data == nullptr) return {};
    QImage image(place.width, place.height, QImage::Format_RGB32);
    if (image.isNull() || !DecodePicture(place.data, place.length, image)) return {};
    image.setDevicePixelRatio(qRound(devicePixelRatio));
    return image;
}

}  // namespace

QImage StoredPictureIn(QByteArrayView store, QStringView name, qreal devicePixelRatio) {
    return Decoded(FindPicture(store, name, devicePixelRatio), devicePixelRatio);
}

bool DrawStoredPictureFrom(QByteArrayView store, QPainter& canvas, QStringView name) {
    QPaintDevice* const device = canvas.device();
    if (device == nullptr) return false;
    const TPlace place = FindPicture(store, name, device->devicePixelRatioF());
    if (place.data == nullptr) return false;
    // On an opaque image drawn on as it stands, the picture is read straight into the image's
    // pixels: a plain copy, with no image of its own to fill and copy again.
    if (device->devType() == QInternal::Image && canvas.worldTransform().isIdentity() &&
        !canvas.hasClipping()) {
        auto* target = static_cast<QImage*>(device);
        if (target->format() == QImage::Format_RGB32 && target->width() == place.width &&
            target->height() == place.height) {
            // A picture that turns out not to fit leaves what it wrote; it cannot write outside.
            return DecodePicture(place.data, place.length, *target);
        }
    }
    const QImage image = Decoded(place, device->devicePixelRatioF());
    if (image.isNull()) return false;
    canvas.drawImage(QPointF(0, 0), image);
    return true;
}
