// Turns the help sources into the pages that the CHM compiler takes: directives expanded from
// the bench's own computations, text in the code page that CHM viewers expect, and the pictures
// the pages show, drawn with the program's drawing code. With --utf8 it also writes the same
// pages and pictures for a browser, the pages in UTF-8 (the web page carries those).
#include <QGuiApplication>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "HelpArt.h"
#include "HelpDirectives.h"
#include "HelpHtml.h"
#include "unPictures.h"

namespace fs = std::filesystem;

// One page on its own, outside the manual: its directives expanded, UTF-8, no pictures.
int WritePage(const fs::path& out, const fs::path& source) {
    try {
        std::ifstream in(source, std::ios::binary);
        if (!in) throw THelpError("cannot read " + source.string());
        std::ostringstream text;
        text << in.rdbuf();
        std::vector<THelpPicture> pictures;
        const std::string page = Typeset(ExpandDirectives(text.str(), &pictures));
        if (!pictures.empty()) throw THelpError(source.filename().string() + " shows pictures");
        std::ofstream file(out, std::ios::binary);
        file << page;
        if (!file) throw THelpError("cannot write " + out.string());
    } catch (const std::exception& error) {
        std::cerr << "helpgen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "--page") {
        QGuiApplication app(argc, argv);
        return WritePage(argv[2], argv[3]);
    }
    int first = 2;
    fs::path utf8Dir;
    if (argc > 3 && std::string_view(argv[2]) == "--utf8") {
        utf8Dir = argv[3];
        first = 4;
    }
    if (argc <= first) {
        std::cerr << "usage: helpgen OUTDIR [--utf8 DIR] SOURCE...\n"
                     "       helpgen --page OUT.html SOURCE\n";
        return 2;
    }
    const fs::path outDir = argv[1];
    const std::vector<std::string> sources(argv + first, argv + argc);
    QGuiApplication app(argc, argv);
    RegisterPanelFonts();

    std::map<std::string, std::string> pages;  // file name -> expanded UTF-8 text
    std::vector<THelpPicture> pictures;
    try {
        for (const fs::path source : sources) {
            std::ifstream in(source, std::ios::binary);
            if (!in) throw THelpError("cannot read " + source.string());
            std::ostringstream text;
            text << in.rdbuf();
            const std::string ext = source.extension().string();
            std::string page = text.str();
            if (ext == ".html" || ext == ".hhc" || ext == ".hhk") {
                try {
                    page = ExpandDirectives(page, &pictures);
                    if (ext == ".html") page = Typeset(page);
                } catch (const THelpError& error) {
                    throw THelpError(source.filename().string() + ": " + error.what());
                }
            }
            pages[source.filename().string()] = page;
        }
        std::set<std::string> pictureFiles;
        for (const THelpPicture& picture : pictures) pictureFiles.insert(picture.file);
        bool broken = false;
        for (const std::string& link : BrokenLinks(pages, pictureFiles)) {
            std::cerr << "helpgen: broken link " << link << "\n";
            broken = true;
        }
        if (broken) return 1;

        // The project compiles in every page and picture written.
        std::set<std::string> compiled = pictureFiles;
        for (const auto& [name, page] : pages) {
            const std::string ext = fs::path(name).extension().string();
            if (ext == ".html" || ext == ".css") compiled.insert(name);
        }
        for (auto& [name, page] : pages)
            if (fs::path(name).extension() == ".hhp") page = ListProjectFiles(page, compiled);

        const auto write = [](const fs::path& path, const std::string& text) {
            std::ofstream out(path, std::ios::binary);
            out << text;
            if (!out) throw THelpError("cannot write " + path.string());
        };
        std::vector<fs::path> dirs{outDir};
        if (!utf8Dir.empty()) dirs.push_back(utf8Dir);
        for (const fs::path& dir : dirs) fs::create_directories(dir);
        std::set<std::string> drawn;
        for (const THelpPicture& picture : pictures) {
            if (!drawn.insert(picture.file).second) continue;
            const fs::path saved = outDir / picture.file;
            if (!SaveHelpPicture(DrawHelpPicture(picture), QString::fromStdString(saved.string())))
                throw THelpError("cannot write " + saved.string());
            // The same file in the other folder: reducing its colours again would cost as much.
            if (!utf8Dir.empty())
                fs::copy_file(saved, utf8Dir / picture.file, fs::copy_options::overwrite_existing);
        }
        if (!utf8Dir.empty())
            for (const auto& [name, page] : pages) write(utf8Dir / name, page);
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
