#include <QApplication>

#include "unAbout.h"
#include "unPictures.h"
#include "unTrevalon.h"

int main(int argc, char* argv[]) {
    PrepareFontConfiguration();
    QApplication application(argc, argv);
    const TPanelFontLoader fonts;
    QApplication::setWindowIcon(ProgramIcon());

    TfrmTrevalon frmTrevalon;
    TAboutLink about(frmTrevalon);
    frmTrevalon.show();
    return QApplication::exec();
}
