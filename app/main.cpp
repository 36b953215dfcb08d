#include <QApplication>

#include "unProgram.h"

int main(int argc, char* argv[]) {
    TTrevalonProgram program(argc, argv);
    program.MainWindow().show();
    return QApplication::exec();
}
