// Turns the help sources into the pages that the CHM compiler takes: directives expanded from
// the bench's own computations, text in the code page that CHM viewers expect. With --utf8 it
// also writes the same pages as UTF-8, as a browser reads them (the web page carries those).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string_view>

#include "HelpPages.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    int first = 2;
    fs::path utf8Dir;
    if (argc > 3 && std::string_view(argv[2]) == "--utf8") {
        utf8Dir = argv[3];
        first = 4;
    }
    if (argc <= first) {
        std::cerr << "usage: helpgen OUTDIR [--utf8 DIR] SOURCE...\n";
        return 2;
    }
    const fs::path outDir = argv[1];
    std::map<std::string, std::string> pages;  // file name -> expanded UTF-8 text
    try {
        for (int i = first; i < argc; ++i) {
            const fs::path source = argv[i];
            std::ifstream in(source, std::ios::binary);
            if (!in) throw THelpError("cannot read " + source.string());
            std::ostringstream text;
            text << in.rdbuf();
            const std::string ext = source.extension().string();
            std::string page = text.str();
            if (ext == ".html" || ext == ".hhc" || ext == ".hhk") {
                try {
                    page = ExpandDirectives(page);
                } catch (const THelpError& error) {
                    throw THelpError(source.filename().string() + ": " + error.what());
                }
            }
            pages[source.filename().string()] = page;
        }
        bool broken = false;
        for (const std::string& link : BrokenLinks(pages)) {
            std::cerr << "helpgen: broken link " << link << "\n";
            broken = true;
        }
        if (broken) return 1;

        const auto write = [](const fs::path& path, const std::string& text) {
            std::ofstream out(path, std::ios::binary);
            out << text;
            if (!out) throw THelpError("cannot write " + path.string());
        };
        if (!utf8Dir.empty()) {
            fs::create_directories(utf8Dir);
            for (const auto& [name, page] : pages) write(utf8Dir / name, page);
        }
        fs::create_directories(outDir);
        for (const auto& [name, page] : pages) {
            const std::string ext = fs::path(name).extension().string();
            std::string encoded = page;
            if (ext == ".html" || ext == ".hhc" || ext == ".hhk" || ext == ".hhp") {
                try {
                    encoded = ToWindows1251(page, ext == ".html");
                } catch (const THelpError& error) {
                    throw THelpError(name + ": " + error.what());
                }
            }
            write(outDir / name, encoded);
        }
    } catch (const std::exception& error) {
        std::cerr << "helpgen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
