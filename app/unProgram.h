#pragma once

#include <QApplication>

#include "unAbout.h"
#include "unPictures.h"
#include "unTrevalon.h"

// The program as it starts, in the order that lets the slow parts overlap: the system's font
// configuration read from the first step on, then the application, the display's font registered
// while both windows are built. The program, its benchmark and its help probe all start here, so
// they start alike; showing the main window is left to the caller.
class TTrevalonProgram {
public:
    TTrevalonProgram(int& argc, char** argv);

    TfrmTrevalon& MainWindow() { return frmTrevalon_; }

private:
    // Comes first, so that the reading starts before the application object is made.
    struct TFontConfiguration {
        TFontConfiguration() { PrepareFontConfiguration(); }
    } fontConfiguration_;
    QApplication application_;
    TPanelFontLoader fonts_;
    TfrmTrevalon frmTrevalon_;
    TAboutLink about_;
};
