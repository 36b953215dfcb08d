// Writes the program icon as the PNG files of a desktop icon theme:
//   icongen THEMEDIR NAME SIZE... -> THEMEDIR/SIZExSIZE/apps/NAME.png
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include "unPictures.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        err << "usage: icongen THEMEDIR NAME SIZE...\n";
        return 2;
    }
    const QIcon icon = ProgramIcon();
    if (icon.isNull()) {
        err << "icongen: the program icon is empty\n";
        return 1;
    }
    for (const QString& sizeText : args.mid(3)) {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        if (!ok || size <= 0) {
            err << "icongen: bad size " << sizeText << "\n";
            return 2;
        }
        // An icon without this exact size gives a smaller pixmap; centre it on a clear square.
        const QPixmap pixmap = icon.pixmap(QSize(size, size), 1.0);
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.drawPixmap((size - pixmap.width()) / 2, (size - pixmap.height()) / 2, pixmap);
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(args[1]).arg(size);
        const QString file = dir + "/" + args[2] + ".png";
        if (!QDir().mkpath(dir) || !image.save(file, "PNG")) {
            err << "icongen: cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
