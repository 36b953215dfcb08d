#pragma once

#include <QString>
#include <functional>
#include <string>

class QObject;

// The help key's action: the manual Trevalon.chm beside the program, shown by the desktop's CHM
// viewer, or, where there is none, as the web pages beside it. `warn` shows a box that tells the
// student why the manual is not shown and what to install; `opened` gets what a screen reader
// should say once it is shown; `done` runs once the action has ended, shown or not. The window
// goes on meanwhile; `context` ends the wait when it goes.
void OpenHelp(QObject* context, const std::function<void(const std::string&)>& warn,
              const std::function<void(const QString&)>& opened, const std::function<void()>& done);

// The help file beside a program file: its path with the extension replaced by, or where it has
// none given, ".chm".
QString HelpFilePath(const QString& programPath);

// The first of the manual's UTF-8 pages for a web browser, in the folder beside the help file
// named after it: "Trevalon.chm" has "Trevalon-help/index.html".
QString HelpPagesPath(const QString& programPath);
