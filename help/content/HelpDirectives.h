#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "HelpContent.h"
#include "unPanelModel.h"

// The help sources are UTF-8 HTML with directives such as <!--gen:error-table 6--> where the
// manual shows something the bench computes. Expanding them yields the finished page.

// A picture that a page shows, drawn once the pages are expanded.
struct THelpPicture {
    enum class TKind { Panel, PanelNames, ProbabilityPlot };
    TKind kind = TKind::Panel;
    std::string file;                 // "ex31-212-213-224.png"
    TPanelModel panel;                // Panel and PanelNames: the bench to draw
    std::vector<std::string> marked;  // Panel: the keys the example pressed
};

// The HTML that one directive stands for, e.g. Directive("params 1"). Pictures it shows are
// added to `pictures` when given. Throws THelpError for an unknown directive or bad arguments.
std::string Directive(std::string_view text, std::vector<THelpPicture>* pictures = nullptr);

// Replaces every directive of a page. Throws THelpError naming the directive that failed.
std::string ExpandDirectives(std::string_view page, std::vector<THelpPicture>* pictures = nullptr);

// CHM viewers read the contents, the index and the project file in the code page of the
// help file's language, so the compiled help is Windows-1251 throughout. With `entities`,
// a character outside that code page becomes an HTML character reference; without, it is an
// error. Malformed UTF-8 is always an error. A "charset=utf-8" declaration is rewritten.
std::string ToWindows1251(std::string_view utf8, bool entities);

// Local links (href="page.html#anchor") and pictures (src="file.png") of the pages that lead to
// no page, anchor or other file among them, as "from -> target". Keys of `pages` are file names;
// `files` are the other files written beside them.
std::vector<std::string> BrokenLinks(const std::map<std::string, std::string>& pages,
                                     const std::set<std::string>& files = {});

// The project file with its [FILES] section listing exactly `files`, so that every page and
// picture written is compiled in.
std::string ListProjectFiles(std::string_view project, const std::set<std::string>& files);
