#include <QApplication>

#include "unCheckCommand.h"
#include "unProgram.h"

int main(int argc, char* argv[]) {
    // The teacher's check needs no display, so it starts no window system.
    if (IsCheckCommand(argc, argv)) {
        const QCoreApplication application(argc, argv);
        return RunCheckCommand(QCoreApplication::arguments().mid(1));
    }
    TTrevalonProgram program(argc, argv);
    program.MainWindow().show();
    return QApplication::exec();
}
