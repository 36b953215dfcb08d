#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The help sources are UTF-8 HTML with directives such as <!--gen:error-table 6--> where the
// manual shows something the bench computes. Expanding them yields the finished page.

struct THelpError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The HTML that one directive stands for, e.g. Directive("params 1"). Throws THelpError for an
// unknown directive or bad arguments.
std::string Directive(std::string_view text);

// Replaces every directive of a page. Throws THelpError naming the directive that failed.
std::string ExpandDirectives(std::string_view page);

// CHM viewers read the contents, the index and the project file in the code page of the
// help file's language, so the compiled help is Windows-1251 throughout. With `entities`,
// a character outside that code page becomes an HTML character reference; without, it is an
// error. Malformed UTF-8 is always an error. A "charset=utf-8" declaration is rewritten.
std::string ToWindows1251(std::string_view utf8, bool entities);

// Local links (href="page.html#anchor") of the pages that lead to no page or no anchor among
// them, as "from -> target". Keys of `pages` are file names.
std::vector<std::string> BrokenLinks(const std::map<std::string, std::string>& pages);
