#include "unProgram.h"

TTrevalonProgram::TTrevalonProgram(int& argc, char** argv)
    : application_(argc, argv), about_(frmTrevalon_) {
    QApplication::setWindowIcon(ProgramIcon());
}
