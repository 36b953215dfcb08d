#pragma once

#include <QWidget>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "unJournal.h"
#include "unReport.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;
class TAnnouncer;

// The lab report beside the bench, in a window of its own that never blocks the panel: the title
// block, the three forms and what is still missing, and the journal as a second tab. It shows
// what it is given and says what the student changed; the main window keeps the report.
class TReportWindow : public QWidget {
    Q_OBJECT

public:
    explicit TReportWindow(QWidget* parent = nullptr);

    // Shows the report; observed cells in `unobserved` are marked as not seen on the bench.
    void ShowReport(const TReport& report, const std::set<std::string>& unobserved);
    // Shows the journal's entries; only those added since the last call are laid out.
    void ShowJournal(const std::vector<TJournalEntry>& entries);
    // Shows a sentence in the window's status line, and has a screen reader say it.
    void Say(const QString& text);

    // The editor of a cell, for a field, or the table holding it with its row and column.
    QLineEdit* FieldEdit(const std::string& id) const;
    QTableWidget* CellTable(const std::string& id, int* row, int* column) const;
    QTabWidget* Tabs() const { return tabs_; }
    QListWidget* Missing() const { return missing_; }

signals:
    void CellTyped(const std::string& id, const std::string& value);
    void TitleEdited(const std::string& student, const std::string& group, const std::string& date);
    void VariantChosen(int variant);
    void CheckRequested();
    void ExportJournalRequested();

protected:
    bool event(QEvent* event) override;

private:
    struct TCellView {
        TCellKind kind;
        QLineEdit* edit = nullptr;
        QPlainTextEdit* words = nullptr;  // a field for sentences
        QTableWidget* table = nullptr;
        int row = 0, column = 0;
    };
    void BuildForms(const TReportTasks& tasks);
    void EmitTitle();

    QTabWidget* tabs_ = nullptr;
    QStatusBar* status_ = nullptr;
    TAnnouncer* announcer_ = nullptr;
    QObject* plainFocus_ = nullptr;  // enters line edits without selecting their text
    QLineEdit *student_ = nullptr, *group_ = nullptr, *date_ = nullptr;
    QSpinBox* variant_ = nullptr;
    QListWidget* missing_ = nullptr;
    QWidget* forms_ = nullptr;
    QVBoxLayout* formsLayout_ = nullptr;
    QTableWidget* journal_ = nullptr;
    std::map<std::string, TCellView> cells_;
    TReportTasks shownTasks_;
    QString pending_;  // to be said once the window is active
    bool built_ = false;
    bool updating_ = false;
};
