// Starting the way the program starts: the system's font configuration read on a thread of its
// own from the first line, the display's font registered on another while the windows are built,
// the other built-in fonts when first asked for. Run with a font configuration that lists none of
// the system's fonts, so that whatever prints before its font is registered shows up.
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWindow>
#include <QtTest>

#include "FFPBox.h"
#include "unAbout.h"
#include "unPictures.h"
#include "unTrevalon.h"

namespace {

// Pixels of the widget as it paints itself that differ from its first pixel: the ink of its text.
int Ink(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    const QRgb paper = image.pixel(0, 0);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += image.pixel(x, y) != paper;
    return ink;
}

void CompareFace(const QFont& font, const QString& family, bool bold) {
    const QFontInfo face(font);
    QCOMPARE(face.family(), family);
    QCOMPARE(face.bold(), bold);
}

}  // namespace

class FontLoaderTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        main = std::make_unique<TfrmTrevalon>();
        about = std::make_unique<TAboutLink>(*main);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QCoreApplication::processEvents();
    }
    void cleanup() {
        about.reset();
        main.reset();
    }

    void displayPrintsInItsBuiltInFaceFromTheFirstFrame() {
        QVERIFY(Ink(*main->Display()) > 100);
        CompareFace(main->Display()->font(), "Liberation Mono", true);
    }

    // The About window and pictures drawn at a scale the program keeps none for print with the
    // fonts registered after the first frame, and the display still prints once they are.
    void fontsAskedForLaterPrintToo() {
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {},
                          main->Element("K62")->geometry().center());
        TfrmAbout* window = about->Window();
        QVERIFY(window && window->isVisible());
        CompareFace(window->findChild<QLabel*>("lblProduct")->font(), "Liberation Mono", true);
        CompareFace(window->Participants()->font(), "Liberation Sans", false);
        QVERIFY(Ink(*window->findChild<QLabel*>("lblDescription1")) > 100);
        window->close();

        const QImage blank = RenderPicture(u"B2_1", 1.5);
        QVERIFY(QFontDatabase::families().contains("Liberation Serif"));
        QImage plate(blank.size(), blank.format());
        plate.fill(blank.pixel(blank.width() / 2, 2));
        QVERIFY(blank != plate);

        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {},
                          main->Element("K211")->geometry().center());
        CompareFace(main->Display()->font(), "Liberation Mono", true);
        QVERIFY(Ink(*main->Display()) > 100);
    }

private:
    std::unique_ptr<TfrmTrevalon> main;
    std::unique_ptr<TAboutLink> about;
};

int main(int argc, char** argv) {
    PrepareFontConfiguration();
    QApplication application(argc, argv);
    const TPanelFontLoader fonts;
    FontLoaderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FontLoaderTest.moc"
