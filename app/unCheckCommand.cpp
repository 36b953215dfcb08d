/*
 * Runs the report check from the command line: sorts the arguments into options and paths, expands
 * folders into report files, reads them all, has CheckReports() judge the texts together and
 * prints the results. Files that cannot be read become results with an error, so they are listed
 * beside the others and decide the exit status.
 */
#include "unCheckCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <cstdio>
#include <string>

#include "unFileText.h"
#include "unGroupCheck.h"
#include "unReportFile.h"

namespace {

// Writes by length, not as a format, so a percent sign in the text is printed as it is. The flush
// keeps output to the two streams in order.
void Print(FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

const char* const kUsage =
    "Использование: trevalon --check ФАЙЛ|ПАПКА... [--csv]\n"
    "Проверяет отчёты .trevalon-report: названные файлы и все отчёты в названных папках.\n";

// A file named is read whatever its name; a folder gives the reports in it and below it, in
// the order of their paths, so two runs print alike.
QStringList ReportPaths(const QString& argument) {
    const QFileInfo info(argument);
    // A path that does not exist is no folder either and would come back unchanged; the caller
    // tests for existence first.
    if (!info.isDir()) return {argument};
    QStringList paths;
    const QString pattern =
        "*" + QString::fromUtf8(kReportExtension.data(), qsizetype(kReportExtension.size()));
    QDirIterator it(argument, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) paths << it.next();
    paths.sort();
    return paths;
}

// The file's text; empty with a message in `error` when it cannot be read or is too large to be
// a report (checked before it is read).
std::string ReadText(const QString& path, std::string& error) {
    std::string text;
    QString message;
    // Callers must test `error`, not the text: an empty file reads successfully and gives an empty
    // text too.
    error = ReadReportText(path, text, &message) ? std::string() : message.toStdString();
    return text;
}

TReportResult Unreadable(const QString& path, const std::string& error) {
    TReportResult result;
    result.file = path.toStdString();
    result.error = error;
    return result;
}

}  // namespace

// Starts at 1 to skip the program's name, and finds the option at any position.
bool IsCheckCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--check") return true;
    return false;
}

int RunCheckCommand(const QStringList& arguments) {
    bool csv = false;
    QStringList named;
    for (const QString& argument : arguments) {
        if (argument == "--check") continue;
        if (argument == "--csv") {
            csv = true;
        } else if (argument.startsWith("--")) {
            // An unknown option stops the command before any file is read. Only a double dash
            // marks an option; "-x" is taken as a path.
            Print(stderr, "Неизвестный ключ " + argument.toStdString() + ".\n" + kUsage);
            return 2;
        } else {
            named << argument;
        }
    }
    if (named.isEmpty()) {
        Print(stderr, kUsage);
        return 2;
    }

    std::vector<TReportText> files;
    std::vector<TReportResult> unreadable;
    for (const QString& argument : named) {
        if (!QFileInfo::exists(argument)) {
            unreadable.push_back(Unreadable(argument, "Нет такого файла или папки."));
            continue;
        }
        // Paths are not compared with each other: a file named directly and also found in a named
        // folder is passed on twice.
        for (const QString& path : ReportPaths(argument)) {
            std::string error;
            std::string text = ReadText(path, error);
            if (!error.empty())
                unreadable.push_back(Unreadable(path, error));
            else
                files.push_back({path.toStdString(), std::move(text)});
        }
    }
    std::vector<TReportResult> results = CheckReports(files);
    // Unreadable files come after all the checked ones, whatever their place among the arguments.
    results.insert(results.end(), unreadable.begin(), unreadable.end());
    if (results.empty()) {
        Print(stderr, "Отчётов не найдено.\n");
        return 1;
    }
    Print(stdout, csv ? ResultCsv(results) : ResultLines(results));
    // The results are printed even when some failed; one filled `error` is enough for status 1.
    for (const TReportResult& r : results)
        if (!r.error.empty()) return 1;
    return 0;
}
