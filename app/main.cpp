#include <QApplication>

#include "unAbout.h"
#include "unPictures.h"
#include "unTrevalon.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    RegisterPanelFonts();
    QApplication::setWindowIcon(ProgramIcon());

    TfrmTrevalon frmTrevalon;
    TAboutLink about(frmTrevalon);
    frmTrevalon.show();
    return QApplication::exec();
}
