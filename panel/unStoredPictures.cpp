#include "unPictureStore.h"

#include <QPainter>
#include <QtMath>

// The stores the picture tool drew while the program was built, linked in as they are: the
// program reads them in place, and only the pages of the pictures shown are ever read from disk.
#define TREVALON_STORE(label, file)                        \
    ".pushsection .rodata.trevalon_pictures, \"a\", @progbits\n" \
    ".balign 16\n" label ":\n"                            \
    ".incbin \"" file "\"\n" label "_end:\n"               \
    ".popsection\n"
asm(TREVALON_STORE("trevalon_pictures_1", TREVALON_PICTURE_STORE_1)
    TREVALON_STORE("trevalon_pictures_2", TREVALON_PICTURE_STORE_2));
#undef TREVALON_STORE

extern "C" const char trevalon_pictures_1[], trevalon_pictures_1_end[];
extern "C" const char trevalon_pictures_2[], trevalon_pictures_2_end[];

QByteArrayView BuiltInPictureStore(int ratio) {
    switch (ratio) {
        case 1:
            return {trevalon_pictures_1, trevalon_pictures_1_end - trevalon_pictures_1};
        case 2:
            return {trevalon_pictures_2, trevalon_pictures_2_end - trevalon_pictures_2};
        default:
            return {};
    }
}

QImage StoredPicture(QStringView name, qreal devicePixelRatio) {
    const int ratio = qRound(devicePixelRatio);
    return StoredPictureIn(BuiltInPictureStore(ratio), name, devicePixelRatio);
}

bool DrawStoredPicture(QPainter& canvas, QStringView name) {
    const qreal ratio = canvas.device() ? canvas.device()->devicePixelRatioF() : 0;
    return DrawStoredPictureFrom(BuiltInPictureStore(qRound(ratio)), canvas, name);
}
