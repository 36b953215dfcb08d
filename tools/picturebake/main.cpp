// Draws every panel picture at one screen scale and writes them as a picture store, which the
// build links into the program.
//
// Run it for a scale as a screen at that scale would run the program: Qt sets fonts without
// hinting once its high-DPI scaling is on, so the store for 200 % is drawn with QT_SCALE_FACTOR=2.
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

#include "unPictureStore.h"
#include "unPictures.h"

int main(int argc, char** argv) {
    // Drawing needs no screen, so the build runs the same with or without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    bool ok = false;
    const int ratio = args.size() == 2 ? args[1].toInt(&ok) : 0;
    if (!ok || ratio < 1) {
        std::fprintf(stderr, "usage: picturebake STORE RATIO\n");
        return 2;
    }
    RegisterPanelFonts();
    QList<TStoredEntry> entries;
    for (const QString& name : PictureNames()) entries.append({name, RenderPicture(name, ratio)});
    const QByteArray store = BuildPictureStore(entries);
    if (store.isEmpty()) {
        std::fprintf(stderr, "picturebake: a picture cannot be stored\n");
        return 1;
    }
    QSaveFile out(args.first());
    if (!out.open(QIODevice::WriteOnly) || out.write(store) != store.size() || !out.commit()) {
        std::fprintf(stderr, "picturebake: cannot write %s\n", qPrintable(args.first()));
        return 1;
    }
    return 0;
}
