/*
 * Writes and reads whole files for the rest of the program, turning each failure into a false
 * result and an optional message.
 */
#include "unFileText.h"

#include <QFile>
#include <QSaveFile>

#include "unReportFile.h"

bool WriteWholeFile(const QString& path, const std::string& text, QString* error) {
    QSaveFile file(path);
    // The order matters: commit() replaces the old file only after every byte was accepted. On a
    // short write it is never reached, and QSaveFile discards the temporary file.
    if (file.open(QIODevice::WriteOnly) &&
        file.write(text.data(), qint64(text.size())) == qint64(text.size()) && file.commit())
        return true;
    if (error) *error = QStringLiteral("Не удаётся записать файл: %1.").arg(file.errorString());
    return false;
}

bool ReadReportText(const QString& path, std::string& text, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Не удаётся прочитать файл: %1.").arg(file.errorString());
        return false;
    }
    if (const std::string tooLarge = ReportSizeError(std::size_t(file.size())); !tooLarge.empty()) {
        if (error) *error = QString::fromStdString(tooLarge);
        return false;
    }
    text = file.readAll().toStdString();
    return true;
}
