#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cstdio>

#include "FFPBox.h"
#include "unProgram.h"

// The program as a student starts it, with one click on the help key. The desktop's opener is
// whatever xdg-open the PATH it was given holds. Prints every box, one per line with its line
// breaks as spaces, closes them, and ends once the help key's action has ended.

namespace {

class TBoxRecorder : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            const QString text = box->text().replace('\n', ' ');
            std::printf("warning %s\n", text.toUtf8().constData());
            QMetaObject::invokeMethod(box, &QMessageBox::accept, Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    TTrevalonProgram program(argc, argv);
    TfrmTrevalon& frmTrevalon = program.MainWindow();
    TBoxRecorder recorder;
    qApp->installEventFilter(&recorder);
    QSignalSpy done(&frmTrevalon, &TfrmTrevalon::HelpDone);

    QTemporaryDir autosave;
    TMainWindow& window = program.Window();
    window.SetAutosaveFolder(autosave.path());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 2;
    const QPoint key =
        frmTrevalon.Element("K61")->mapTo(&window, frmTrevalon.Element("K61")->rect().center());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, key);
    if (!QTest::qWaitFor([&] { return !done.isEmpty(); }, 30'000)) return 3;
    std::fflush(stdout);
    return 0;
}
