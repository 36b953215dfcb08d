#pragma once

#include <QApplication>
#include <QTranslator>

#include "unAbout.h"
#include "unPictures.h"
#include "unTrevalon.h"

// The program as it starts: the application, the built-in fonts, the main window, and the link
// that builds the About window when it is first asked for. The program, its benchmark and its
// help probe all start here, so they start alike; showing the main window is left to the caller.
class TTrevalonProgram {
public:
    TTrevalonProgram(int& argc, char** argv);

    TfrmTrevalon& MainWindow() { return frmTrevalon_; }

private:
    QApplication application_;
    // Qt's own words (a box's buttons, a text field's menu) in Russian, as the rest of the
    // interface, whatever the system's language.
    QTranslator qtWords_;
    // Right after the application object, which the font database needs.
    struct TBuiltInFonts {
        TBuiltInFonts() { RegisterPanelFonts(); }
    } fonts_;
    TfrmTrevalon frmTrevalon_;
    TAboutLink about_;
};
