#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <cstdio>

#include "FFPBox.h"
#include "unProgram.h"

// The program as a student starts it, with one click on the help key. Prints every URL the
// desktop was asked to open and every warning box, one per line, and closes the boxes.

namespace {

class TRecorder : public QObject {
    Q_OBJECT

public slots:
    void Open(const QUrl& url) {
        std::printf("url %s\nfile %s\n", url.toString(QUrl::FullyEncoded).toUtf8().constData(),
                    url.toLocalFile().toUtf8().constData());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            std::printf("warning %s\n", box->text().toUtf8().constData());
            QMetaObject::invokeMethod(box, &QMessageBox::accept, Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    TTrevalonProgram program(argc, argv);
    TfrmTrevalon& frmTrevalon = program.MainWindow();
    TRecorder recorder;
    qApp->installEventFilter(&recorder);
    // Every scheme a path could be mistaken for ends up here too, never in a viewer or a shell.
    const char* const schemes[] = {"file", "http", "https", "ftp", "mailto"};
    for (const char* scheme : schemes) QDesktopServices::setUrlHandler(scheme, &recorder, "Open");

    frmTrevalon.show();
    if (!QTest::qWaitForWindowExposed(&frmTrevalon)) return 2;
    const QPoint key = frmTrevalon.Element("K61")->geometry().center();
    QTest::mouseClick(frmTrevalon.windowHandle(), Qt::LeftButton, {}, key);
    QCoreApplication::processEvents();
    for (const char* scheme : schemes) QDesktopServices::unsetUrlHandler(scheme);
    std::fflush(stdout);
    return 0;
}

#include "HelpProbe.moc"
