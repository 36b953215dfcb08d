// The checks on the pages as a whole: every link and picture leads somewhere, and the project
// file compiles in every file written.
#include <regex>

#include "HelpDirectives.h"

std::vector<std::string> BrokenLinks(const std::map<std::string, std::string>& pages,
                                     const std::set<std::string>& files) {
    static const std::regex anchor(R"re((?:name|id)\s*=\s*"([^"]+)")re");
    // Links and pictures of the pages, and the pages that the contents and the index point to.
    static const std::regex link(
        R"re((?:href|src|name="Local"\s+value)\s*=\s*"([^"#:]*)(?:#([^"]*))?")re");
    std::map<std::string, std::set<std::string>> anchors;
    for (const auto& [file, text] : pages)
        for (auto it = std::sregex_iterator(text.begin(), text.end(), anchor);
             it != std::sregex_iterator(); ++it)
            anchors[file].insert((*it)[1]);
    std::vector<std::string> broken;
    for (const auto& [file, text] : pages)
        for (auto it = std::sregex_iterator(text.begin(), text.end(), link);
             it != std::sregex_iterator(); ++it) {
            const std::string target = (*it)[1].str().empty() ? file : (*it)[1].str();
            const std::string fragment = (*it)[2];
            const bool found = (pages.contains(target) &&
                                (fragment.empty() || anchors[target].contains(fragment))) ||
                               (files.contains(target) && fragment.empty());
            if (!found) broken.push_back(file + " -> " + (*it)[0].str());
        }
    return broken;
}

std::string ListProjectFiles(std::string_view project, const std::set<std::string>& files) {
    static constexpr std::string_view section = "[FILES]";
    const std::size_t start = project.find(section);
    if (start == std::string_view::npos) throw THelpError("the project has no [FILES] section");
    const std::size_t next = project.find("\n[", start);
    std::string out(project.substr(0, start + section.size()));
    out += "\n";
    for (const std::string& file : files) out += file + "\n";
    if (next != std::string_view::npos) out += project.substr(next);
    return out;
}