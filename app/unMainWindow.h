#pragma once

#include <QFile>
#include <QLockFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "unLabSession.h"

class TfrmTrevalon;
class TReportWindow;

// The program's window: a menu bar over the unchanged panel. It shows the panel's lab session
// (the student's report and the journal of the bench), saves it on request and, line by line, in
// an autosave of its own in the user's data folder, so a crash loses nothing up to the last
// finished action and two programs running at once never write over each other.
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
    TLabSession& Session() const;
    const TReport& Report() const;
    const TJournal& Journal() const;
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

    // The unfinished report an earlier run left in an autosave no running program holds, if any,
    // as a line for the student: whose it is and from when; empty when there is none.
    QString UnfinishedReport();
    // What the student answers when offered it: take it back, put it aside (kept in the folder of
    // put-aside reports, which the menu opens) and start anew, or decide later (it is offered
    // again at the next start, and this run keeps its own autosave meanwhile).
    enum class TUnfinishedAnswer { Resume, PutAside, Later };
    void TakeUnfinished(TUnfinishedAnswer answer);
    // Where put-aside reports are kept.
    QString PutAsideFolder() const;

    // Asked before the report in hand is replaced while it holds unsaved work: Сохранить, Не
    // сохранять or Отмена. Tests answer it instead of a person.
    using TAsk = std::function<QMessageBox::StandardButton(const QString& question)>;
    void SetAsk(TAsk ask) { ask_ = std::move(ask); }
    // Whether the report in hand may be replaced: nothing unsaved, saved now, or let go.
    bool MayReplaceReport();

    // What the user does through the menu, with the dialogs.
    void NewReportAsked();
    void Open();
    void OpenPutAside();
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
    void TypeCell(const std::string& id, const std::string& value);
    void Check();
    // Keeps what the session has done since the last time, before the next action is taken.
    void Autosave();
    void AutosaveFailed(const QString& why);
    // This run's own autosave, held locked so that no other run takes it; made on first use.
    bool OwnSlot();
    void Began(const QString& path);
    void OfferUnfinished();
    void OpenNamed(const QString& path);
    void PlaceReportWindow();

    TfrmTrevalon* panel_ = nullptr;
    TReportWindow* reportWindow_ = nullptr;
    QList<QAction*> reportActions_;  // the menu's, answered in the report's window too
    QString path_;
    QString folder_;
    QString slot_;  // this run's autosave, without its endings
    std::unique_ptr<QLockFile> slotLock_;
    QFile lines_;
    QString unfinished_;  // the earlier run's autosave offered, without its endings
    std::unique_ptr<QLockFile> unfinishedLock_;
    TAsk ask_;
    bool autosaveFailed_ = false;
    bool refreshQueued_ = false;
    bool shown_ = false;
    bool offered_ = false;
    QString openAtStart_;
};
