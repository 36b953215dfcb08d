#include <QApplication>
#include <QMessageBox>

#include "unCheckCommand.h"
#include "unProgram.h"

int main(int argc, char* argv[]) {
    // The teacher's check needs no display, so it starts no window system.
    if (IsCheckCommand(argc, argv)) {
        const QCoreApplication application(argc, argv);
        return RunCheckCommand(QCoreApplication::arguments().mid(1));
    }
    TTrevalonProgram program(argc, argv);
    TMainWindow& window = program.Window();
    // A report named on the command line (the file manager's "open with") is opened at once, in
    // place of any unfinished one.
    const QStringList files = QCoreApplication::arguments().mid(1);
    if (!files.isEmpty()) window.OpenAtStart(files.front());
    window.show();
    return QApplication::exec();
}
