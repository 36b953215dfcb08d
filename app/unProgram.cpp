#include "unProgram.h"

#include <QLibraryInfo>

TTrevalonProgram::TTrevalonProgram(int& argc, char** argv)
    : application_(argc, argv), about_(frmTrevalon_) {
    if (qtWords_.load(QStringLiteral("qtbase_ru"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtWords_);
    QApplication::setWindowIcon(ProgramIcon());
    // Wayland shows a window with the icon and name of the desktop entry of this id.
    QGuiApplication::setDesktopFileName(QStringLiteral(TREVALON_APP_ID));
}
