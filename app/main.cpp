#include <QApplication>

#include "unAbout.h"
#include "unPictures.h"
#include "unTrevalon.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    RegisterPanelFonts();
    QApplication::setWindowIcon(ProgramIcon());

    TfrmTrevalon frmTrevalon;
    TfrmAbout frmAbout(frmTrevalon);
    frmTrevalon.show();
    return QApplication::exec();
}
