#pragma once

#include <QFile>
#include <QMainWindow>
#include <QString>
#include <set>
#include <string>

#include "unJournal.h"
#include "unReport.h"
#include "unReportFile.h"

class TfrmTrevalon;
class TReportWindow;

// The program's window: a menu bar over the unchanged panel. It keeps the student's report and
// the journal of the bench, saves them on request and, line by line, in the user's data folder,
// so a crash loses nothing up to the last finished action.
class TMainWindow : public QMainWindow {
    Q_OBJECT

public:
    // `autosaveFolder` empty: the user's data folder.
    explicit TMainWindow(QString autosaveFolder = {});
    ~TMainWindow() override;

    // Before the window is first shown: where the autosave goes (a test's or a benchmark's own).
    void SetAutosaveFolder(const QString& folder) { folder_ = folder; }

    TfrmTrevalon& Panel() const { return *panel_; }
    // The report's window, made on first use.
    TReportWindow& ReportWindow();
    const TReport& Report() const { return report_; }
    const TJournal& Journal() const { return journal_; }
    QString FilePath() const { return path_; }

    // Opens this file when the window is first shown, instead of offering an unfinished report;
    // a bad file is reported in a box.
    void OpenAtStart(const QString& path) { openAtStart_ = path; }

    // Opens a report file; false with a Russian message (the report in hand unchanged).
    bool OpenFile(const QString& path, QString* error = nullptr);
    bool SaveFile(const QString& path, QString* error = nullptr);
    // Prints the report, as the paper form, to a PDF file.
    void PrintToPdf(const QString& path);
    // Starts a new report of the variant over a bench started afresh.
    void NewReport(int variant);

    // The unfinished report the last run left in the autosave, if any, as a line for the
    // student: whose it is and from when; empty when there is none.
    QString UnfinishedReport() const;
    // Takes the unfinished report back, or keeps it aside under a dated name and starts anew.
    void TakeUnfinished(bool resume);

    // What the user does through the menu, with the dialogs.
    void Open();
    bool Save();
    bool SaveAs();
    void Print();
    void ExportJournal();
    void ShowReport();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenu();
    void AfterAction();
    void Refresh();
    // Brings the report's observed cells up to the journal; done when they are needed, not on
    // every click.
    void Fill();
    void TypeCell(const std::string& id, const std::string& value);
    void Check();
    // The autosave's whole file now, and its lines begun afresh.
    void Snapshot();
    void AppendLine(const std::string& line);
    TReportFile FileInHand() const;
    std::set<std::string> Unobserved() const;
    void Adopt(TReportFile file, const QString& path);
    void OfferUnfinished();
    void OpenNamed(const QString& path);

    TfrmTrevalon* panel_ = nullptr;
    TReportWindow* reportWindow_ = nullptr;
    QList<QAction*> reportActions_;  // the menu's, answered in the report's window too
    TReport report_;
    TJournal journal_;
    QString path_;
    QString folder_;
    QFile lines_;
    std::size_t savedEntries_ = 0;  // journal entries in the autosave
    std::set<std::string> unobserved_;
    bool refreshQueued_ = false;
    bool filled_ = true;
    bool shown_ = false;
    bool offered_ = false;
    QString openAtStart_;
};
