// The panel prints in its own fonts whatever the machine has installed. This test runs where the
// font configuration holds faces that go by the names of the fonts the panel's were made from
// (the ctest entry sets FONTCONFIG_FILE), and compares every picture with the same picture drawn
// by a copy of itself where the configuration holds no font at all.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <cstdio>
#include <map>

#include "unKernel.h"
#include "unLayout.h"
#include "unPanelModel.h"
#include "unPictures.h"

namespace {

// Half-way ratios draw text unhinted at sizes no other ratio uses, so they are in too.
constexpr qreal kRatios[] = {1.0, 1.25, 2.0};

// "name@ratio" -> digest of the pixels, for every picture, and for the whole panel with the
// display's text.
std::map<std::string, std::string> PictureDigests() {
    std::map<std::string, std::string> digests;
    const auto note = [&digests](const QString& key, const QImage& image) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(QByteArrayView(image.constBits(), image.sizeInBytes()));
        digests[key.toStdString()] = hash.result().toHex().toStdString();
    };
    for (qreal ratio : kRatios) {
        const QString at = QStringLiteral("@") + QString::number(ratio);
        for (const QString& name : PictureNames()) note(name + at, RenderPicture(name, ratio));
        // The whole panel with its display full of text, drawn as the manual and the web page
        // draw it.
        TPanelModel bench;
        TurnBenchTo(bench, ctHammingNonSystematic, mdErrorSyndrome);
        ClickKey(bench, "K223");
        QImage panel(QSize(kClientWidth, kClientHeight) * ratio, QImage::Format_RGB32);
        panel.setDevicePixelRatio(ratio);
        panel.fill(Qt::white);
        QPainter painter(&panel);
        DrawPanel(painter, bench);
        painter.end();
        note(QStringLiteral("panel") + at, panel);
    }
    return digests;
}

std::map<std::string, std::string> DigestsWithoutSystemFonts() {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), QStringLiteral(NO_SYSTEM_FONTS));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--digests")});
    std::map<std::string, std::string> digests;
    if (!child.waitForFinished(120000) || child.exitCode() != 0) return digests;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2) digests[fields[0].toStdString()] = fields[1].toStdString();
    }
    return digests;
}

TEST(PanelFonts, ImpostersOfTheSameNameAreReallyInstalled) {
    // Without them the next test would prove nothing.
    const QStringList families = QFontDatabase::families();
    for (const char* family : {"Liberation Sans", "Liberation Serif", "Liberation Mono"})
        EXPECT_TRUE(families.contains(QLatin1StringView(family))) << family;
}

TEST(PanelFonts, PicturesAreTheSameWhateverFontsAreInstalled) {
    const std::map<std::string, std::string> expected = DigestsWithoutSystemFonts();
    ASSERT_FALSE(expected.empty()) << "the run without system fonts failed";
    const std::map<std::string, std::string> actual = PictureDigests();
    EXPECT_EQ(actual.size(), expected.size());
    for (const auto& [key, digest] : expected) {
        const auto found = actual.find(key);
        ASSERT_NE(found, actual.end()) << key;
        EXPECT_EQ(found->second, digest) << key << " is printed in another face";
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    RegisterPanelFonts();
    if (argc == 2 && QByteArrayView(argv[1]) == "--digests") {
        for (const auto& [key, digest] : PictureDigests())
            std::printf("%s %s\n", key.c_str(), digest.c_str());
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
