#include "unPictures.h"

#include <QPainter>

// Interim catalogue: the names and sizes are final, the drawing is a plain plate until the
// panel artwork lands.

namespace {
struct TPictureSet {
    const char* prefix;
    int first, last;  // numbered pictures prefix_first..prefix_last; last 0: the name alone
    int width, height;
};
constexpr TPictureSet kPictureSets[] = {
    {"B0_", 1, 1, 714, 524},    {"B1_", 1, 6, 226, 66},     {"B2_", 1, 14, 226, 116},
    {"B3_", 1, 7, 456, 186},    {"B41_", 1, 1, 226, 286},   {"B42_", 1, 1, 226, 286},
    {"B5_", 1, 1, 226, 198},    {"B6_", 1, 1, 226, 84},     {"K", 0, 1, 26, 30},
    {"L", 0, 1, 26, 26},        {"S41_", 1, 7, 150, 150},   {"S42_", 1, 3, 150, 150},
};
}  // namespace

QStringList PictureNames() {
    QStringList names;
    for (const TPictureSet& set : kPictureSets)
        for (int i = set.first; i <= set.last; ++i) names << QString::fromLatin1(set.prefix) + QString::number(i);
    return names;
}

QSize PictureSize(QStringView name) {
    for (const TPictureSet& set : kPictureSets) {
        const QLatin1StringView prefix(set.prefix);
        if (!name.startsWith(prefix)) continue;
        bool ok = false;
        const int number = name.mid(prefix.size()).toInt(&ok);
        if (ok && number >= set.first && number <= set.last &&
            name.mid(prefix.size()) == QString::number(number))
            return {set.width, set.height};
    }
    return {};
}

bool DrawPicture(QPainter& painter, QStringView name) {
    const QSize size = PictureSize(name);
    if (!size.isValid()) return false;
    painter.fillRect(QRect(QPoint(0, 0), size), QColor(200, 210, 219));
    return true;
}

QImage RenderPicture(QStringView name, qreal devicePixelRatio) {
    const QSize size = PictureSize(name);
    if (!size.isValid()) return {};
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    DrawPicture(painter, name);
    return image;
}

QIcon ProgramIcon() { return {}; }
void RegisterPanelFonts() {}
QString PanelFontFamily(TPanelFont) { return {}; }
