// Prints the keyboard examples of the manual's keyboard page one key at a time, with what the
// program says after each key, for the speech test to compare with what Orca speaks:
//   example MODE CODE
//   KEY <tab> NAME <tab> CHANGE <tab> WARNING
// The texts come from the bench's own screen reader functions, never from the test.
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>

#include "HelpParts.h"

namespace {

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    return text;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: keyboard_presses KEYBOARD_PAGE.html\n";
        return 2;
    }
    std::ifstream file(argv[1]);
    std::stringstream page;
    page << file.rdbuf();
    if (!file) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string text = page.str();
    const std::regex directive(R"(<!--gen:keyboard-example ([^>]*)-->)");
    int examples = 0;
    try {
        for (auto it = std::sregex_iterator(text.begin(), text.end(), directive);
             it != std::sregex_iterator(); ++it) {
            std::istringstream args((*it)[1].str());
            int mode = 0, code = 0;
            args >> mode >> code;
            std::vector<std::vector<std::string>> groups(1);
            for (std::string word; args >> word;) {
                if (word == "/")
                    groups.emplace_back();
                else
                    groups.back().push_back(word);
            }
            std::cout << "example " << mode << " " << code << "\n";
            for (const manual::TKeyPress& press : manual::KeyboardPresses(mode, code, groups))
                std::cout << press.key << "\t" << OneLine(press.name) << "\t"
                          << OneLine(press.change) << "\t" << OneLine(press.warning) << "\n";
            ++examples;
        }
    } catch (const std::exception& e) {
        std::cerr << "example " << examples + 1 << ": " << e.what() << "\n";
        return 1;
    }
    if (examples == 0) {
        std::cerr << "no keyboard example in " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
