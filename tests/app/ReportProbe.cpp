#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <cstdio>

#include "FFPBox.h"
#include "unFileText.h"
#include "unJournal.h"
#include "unLayout.h"
#include "unProgram.h"
#include "unReportWindow.h"

// The program with its autosave in a folder given. "work FOLDER [FILE]": a student types his
// name and works the bench, then says what the display shows and waits to be killed, or saves
// his report to FILE and ends. "resume FOLDER": says what the next start offers, takes it back
// and says what the display then shows. "write FOLDER FILE": writes a text far longer than a
// report to FILE over and over the way the program saves, saying "writing" first, until killed.
namespace {

void Say(const QString& line) {
    std::fputs(qPrintable(line + '\n'), stdout);
    std::fflush(stdout);
}

void Click(TMainWindow& window, const char* name) {
    const TFlickerFreePaintBox* element = window.Panel().Element(name);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      element->mapTo(&window, element->rect().center()));
}

// The lamps lit, the switches and the display, as the panel shows them.
QString PanelShows(TMainWindow& window) {
    QString shown;
    for (const TElementPlace& place : kMainLayout)
        if (place.kind == TElementKind::Lamp || place.kind == TElementKind::Switch)
            shown += QString::number(window.Panel().Tag(place.name));
    return shown + " " + window.Panel().Display()->Text().simplified();
}

}  // namespace

int main(int argc, char* argv[]) {
    TTrevalonProgram program(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) return 2;
    TMainWindow& window = program.Window();
    window.SetAutosaveFolder(arguments[2]);
    if (arguments[1] == "write" && arguments.size() == 4) {
        // Far more than any report, so the kill lands while the bytes are still going out.
        const std::string text(std::size_t(256) << 20, 'x');
        Say("writing");
        for (;;)
            if (!WriteWholeFile(arguments[3], text, nullptr)) return 6;
    }
    if (arguments[1] == "resume") {
        Say("offer " + window.UnfinishedReport());
        window.TakeUnfinished(TMainWindow::TUnfinishedAnswer::Resume);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) return 3;
        Say("student " + QString::fromStdString(window.Report().student));
        Say("display " + PanelShows(window));
        return 0;
    }
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 3;
    window.ShowReport();
    auto* student = window.ReportWindow().findChild<QLineEdit*>(QStringLiteral("student"));
    student->setFocus();
    for (const QChar letter : QStringLiteral("Иванов И. И.")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(student, &press);
    }
    QTest::keyClick(student, Qt::Key_Return);
    for (const char* name : {"S41", "S41", "K211", "K213"}) Click(window, name);
    QCoreApplication::processEvents();
    Say("display " + PanelShows(window));
    if (arguments.size() == 4) return window.SaveFile(arguments[3]) ? 0 : 6;
    return QApplication::exec();
}
