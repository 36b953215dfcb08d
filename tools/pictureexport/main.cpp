// pictureexport OUTDIR [--time] [--pictures]
// Writes every panel picture at scale 1 and 2 (OUTDIR/x1, OUTDIR/x2) and the program icon at
// several sizes (OUTDIR/icon-N.png), a contact sheet of all of them at each scale, and the whole
// panel in each of the 21 switch positions as the bench logic lays it out. With --pictures it
// writes only the pictures, the icons and OUTDIR/panel.json, which the web page carries; with
// --time it also prints how long each picture takes to draw.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cstdio>

#include "unElements.h"
#include "unLayout.h"
#include "unPanelModel.h"
#include "unPictures.h"

namespace {

// At zlib's highest compression: the web page carries these files, and every byte of it is read
// before the bench starts.
bool Save(const QImage& image, const QString& path) {
    if (image.save(path, "PNG", 0)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

QImage ContactSheet(qreal ratio) {
    constexpr int kWidth = 1500, kGap = 14, kLabel = 18;
    struct TPlaced {
        QString name;
        QPoint at;
    };
    QList<TPlaced> placed;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const QString& name : PictureNames()) {
        const QSize size = PictureSize(name);
        if (x + size.width() + kGap > kWidth) {
            x = kGap;
            y += rowHeight + kLabel + kGap;
            rowHeight = 0;
        }
        placed.append({name, QPoint(x, y)});
        x += std::max(size.width(), 60) + kGap;
        rowHeight = std::max(rowHeight, size.height());
    }
    const int height = y + rowHeight + kLabel + kGap;
    QImage sheet(QSize(kWidth, height) * ratio, QImage::Format_RGB32);
    sheet.setDevicePixelRatio(ratio);
    sheet.fill(QColor(250, 250, 250));
    QPainter painter(&sheet);
    const QFont label = PanelFont(TPanelFont::Sans, 11);
    for (const TPlaced& p : placed) {
        painter.save();
        painter.translate(p.at);
        DrawPicture(painter, p.name);
        painter.restore();
        painter.setFont(label);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(p.at.x(), p.at.y() + PictureSize(p.name).height() + 13), p.name);
    }
    return sheet;
}

QImage PaintPanel(const TPanelModel& panel, qreal ratio) {
    QImage image(QSize(kClientWidth, kClientHeight) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawPanel(painter, panel);
    return image;
}

// What the web page takes from the program besides the pictures: the panel's size and colours,
// and the pictures of the started bench, which the page puts first so that they are read first.
bool WritePanelFacts(const QString& path) {
    TPanelModel panel;
    StartBench(panel);
    QJsonArray start;
    for (const TElementPlace& place : kMainLayout) {
        if (place.kind == TElementKind::Display || !panel.Visible(place.name)) continue;
        const QString name =
            QString::fromStdString(PictureName(place.name, panel.at(place.name).tag));
        if (!start.contains(name)) start.append(name);
    }
    const QJsonObject facts{{"width", kClientWidth},
                            {"height", kClientHeight},
                            {"panelColour", kPanelColour.name()},
                            {"plateColour", kPlateColour.name()},
                            {"start", start}};
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(facts).toJson()) > 0)
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

void PrintTimings() {
    std::printf("%-8s %10s %10s   (microseconds per draw, median of 41)\n", "picture", "ratio 1",
                "ratio 2");
    double total[2] = {0, 0};
    for (const QString& name : PictureNames()) {
        double median[2] = {0, 0};
        for (int r = 0; r < 2; ++r) {
            const qreal ratio = r + 1;
            QImage image(PictureSize(name) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            QList<double> times;
            for (int i = 0; i < 41; ++i) {
                QElapsedTimer timer;
                timer.start();
                QPainter painter(&image);
                DrawPicture(painter, name);
                painter.end();
                times << timer.nsecsElapsed() / 1000.0;
            }
            std::sort(times.begin(), times.end());
            median[r] = times[times.size() / 2];
            total[r] += median[r];
        }
        std::printf("%-8s %10.0f %10.0f\n", qPrintable(name), median[0], median[1]);
    }
    std::printf("%-8s %10.0f %10.0f\n", "all 46", total[0], total[1]);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: pictureexport OUTDIR [--time] [--pictures]\n");
        return 2;
    }
    RegisterPanelFonts();
    const QDir out(args.first());
    const bool picturesOnly = args.contains(QStringLiteral("--pictures"));
    bool ok = true;
    for (int scale : {1, 2}) {
        const QString folder = QStringLiteral("x%1").arg(scale);
        out.mkpath(folder);
        for (const QString& name : PictureNames())
            // Every picture covers its element whole: no alpha channel to store.
            ok &= Save(RenderPicture(name, scale).convertToFormat(QImage::Format_RGB32),
                       out.filePath(folder + u'/' + name + ".png"));
        if (!picturesOnly)
            ok &=
                Save(ContactSheet(scale), out.filePath(QStringLiteral("sheet-x%1.png").arg(scale)));
    }
    for (int size : {16, 32, 48, 64, 128, 256})
        ok &= Save(ProgramIcon().pixmap(size).toImage(),
                   out.filePath(QStringLiteral("icon-%1.png").arg(size)));
    ok &= WritePanelFacts(out.filePath(QStringLiteral("panel.json")));
    if (picturesOnly) return ok ? 0 : 1;

    out.mkpath(QStringLiteral("panel"));
    for (int codeType = 1; codeType <= 7; ++codeType) {
        for (int mode = 1; mode <= 3; ++mode) {
            TPanelModel panel;
            TurnBenchTo(panel, codeType, mode);
            for (int scale : {1, 2})
                ok &= Save(
                    PaintPanel(panel, scale),
                    out.filePath(
                        QStringLiteral("panel/%1%2-x%3.png").arg(codeType).arg(mode).arg(scale)));
        }
    }
    if (args.contains(QStringLiteral("--time"))) PrintTimings();
    return ok ? 0 : 1;
}
