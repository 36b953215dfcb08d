#include "unMainWindow.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>

#include "unFileText.h"
#include "unJournalCsv.h"
#include "unPictures.h"
#include "unReportPrint.h"
#include "unReportWindow.h"
#include "unTrevalon.h"

namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

const QString kSnapshotName = QStringLiteral("unfinished.trevalon-report");
const QString kLinesName = QStringLiteral("unfinished.lines");

QString FileFilter() { return QStringLiteral("Отчёт Trevalon (*%1)").arg(Q(kReportExtension)); }

}  // namespace

TMainWindow::TMainWindow(QString autosaveFolder) : folder_(std::move(autosaveFolder)) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(ProgramIcon());
    panel_ = new TfrmTrevalon(this);
    setCentralWidget(panel_);
    // The window is the panel and the bar above it, never more.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(panel_, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    connect(panel_, &TfrmTrevalon::BenchActed, this, &TMainWindow::AfterAction);

    if (folder_.isEmpty())
        folder_ = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    BuildMenu();
    report_ = ::NewReport(1);
    report_.date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
}

TMainWindow::~TMainWindow() { AttachJournal(*panel_, nullptr); }

void TMainWindow::BuildMenu() {
    // F10 opens the first menu, as in the desktop's other programs: with a Russian keyboard the
    // menus' Alt letters are Cyrillic, and Alt alone opens nothing in Qt's style here.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(menuBar()->actions().constFirst()); });
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    file->addAction(QStringLiteral("&Новый отчёт"), QKeySequence::New, this,
                    [this] { NewReport(report_.tasks.variant); });
    file->addAction(QStringLiteral("&Открыть…"), QKeySequence::Open, this, &TMainWindow::Open);
    file->addAction(QStringLiteral("&Сохранить"), QKeySequence::Save, this, &TMainWindow::Save);
    file->addAction(QStringLiteral("Сохранить &как…"), QKeySequence::SaveAs, this,
                    &TMainWindow::SaveAs);
    file->addAction(QStringLiteral("&Печать…"), QKeySequence::Print, this, &TMainWindow::Print);
    file->addSeparator();
    file->addAction(QStringLiteral("В&ыход"), QKeySequence::Quit, this, &QWidget::close);

    QMenu* report = menuBar()->addMenu(QStringLiteral("&Отчёт"));
    report->addAction(QStringLiteral("&Показать отчёт"), QKeySequence(Qt::CTRL | Qt::Key_R), this,
                      &TMainWindow::ShowReport);
    report->addAction(QStringLiteral("Про&верить"), QKeySequence(Qt::CTRL | Qt::Key_K), this,
                      &TMainWindow::Check);
    report->addAction(QStringLiteral("&Журнал в CSV…"), this, &TMainWindow::ExportJournal);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Справка"));
    // The panel's own keys do the work, so the menu and the keys act alike.
    help->addAction(QStringLiteral("&Руководство"), this, [this] { panel_->RunHelp(); });
    help->addAction(QStringLiteral("&О программе"), this, [this] { panel_->RunAbout(); });
    // The report's own window answers the same shortcuts: a student typing there saves with
    // Ctrl+S and checks with Ctrl+K without going back to the bench.
    reportActions_ = file->actions() + report->actions();
}

void TMainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    if (const QScreen* desktop = screen()) {
        QRect placed(QPoint(), size());
        placed.moveCenter(desktop->availableGeometry().center());
        move(placed.topLeft());
    }
    // A report taken in before the window was shown: the panel has just set itself up as a
    // bench starts, so it is brought to the journal's bench now.
    if (!journal_.Entries().empty()) RestoreBench(*panel_, journal_.Bench());
    AttachJournal(*panel_, &journal_);
    // Asked once the window is up, so the question has the bench behind it.
    QTimer::singleShot(0, this, &TMainWindow::OfferUnfinished);
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    // While the About window is open the panel takes no input, and the window does not close.
    if (!panel_->isEnabled()) {
        event->ignore();
        return;
    }
    if (reportWindow_) reportWindow_->close();
    QMainWindow::closeEvent(event);
}

void TMainWindow::OfferUnfinished() {
    // Once a run: taken back or declined, the report in the autosave is this run's own.
    if (offered_) return;
    offered_ = true;
    if (!openAtStart_.isEmpty()) {
        Snapshot();
        OpenNamed(openAtStart_);
        return;
    }
    const QString whose = UnfinishedReport();
    if (whose.isEmpty()) {
        Snapshot();
        return;
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Незавершённый отчёт"),
                    whose + QStringLiteral("\n\nПродолжить этот отчёт? «Нет» начнёт новый отчёт, "
                                           "а незавершённый останется в папке данных программы."),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::Yes);
    TakeUnfinished(box.exec() == QMessageBox::Yes);
}

QString TMainWindow::UnfinishedReport() const {
    std::string snapshot, lines;
    if (!ReadReportText(QDir(folder_).filePath(kSnapshotName), snapshot, nullptr)) return {};
    ReadReportText(QDir(folder_).filePath(kLinesName), lines, nullptr);
    TReportFile file;
    if (!ReadAutosave(snapshot, lines, file).empty()) return {};
    if (!HoldsWork(file)) return {};
    QDateTime when = QFileInfo(QDir(folder_).filePath(kSnapshotName)).lastModified();
    const QFileInfo linesInfo(QDir(folder_).filePath(kLinesName));
    if (linesInfo.exists() && linesInfo.lastModified() > when) when = linesInfo.lastModified();
    const QString student =
        file.report.student.empty() ? QStringLiteral("без имени") : Q(file.report.student);
    return QStringLiteral(
               "Найден незавершённый отчёт: %1, группа %2, вариант %3, последнее "
               "изменение %4.")
        .arg(student, file.report.group.empty() ? QStringLiteral("—") : Q(file.report.group))
        .arg(file.report.tasks.variant)
        .arg(QLocale(QLocale::Russian).toString(when, QStringLiteral("d MMMM yyyy, HH:mm")));
}

void TMainWindow::TakeUnfinished(bool resume) {
    offered_ = true;
    std::string snapshot, lines;
    ReadReportText(QDir(folder_).filePath(kSnapshotName), snapshot, nullptr);
    ReadReportText(QDir(folder_).filePath(kLinesName), lines, nullptr);
    TReportFile file;
    const bool readable = ReadAutosave(snapshot, lines, file).empty();
    if (resume && readable) {
        Adopt(std::move(file), {});
        return;
    }
    // Lab computers are shared: the next student declines, and the work stays on the disk.
    if (readable)
        WriteWholeFile(QDir(folder_).filePath(
                           QStringLiteral("unfinished-%1.trevalon-report")
                               .arg(QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"))),
                       WriteReportFile(file), nullptr);
    NewReport(report_.tasks.variant);
}

void TMainWindow::NewReport(int variant) {
    TJournal fresh;
    RestoreBench(*panel_, fresh.Bench());
    journal_ = std::move(fresh);
    report_ = ::NewReport(variant);
    report_.date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    path_.clear();
    unobserved_.clear();
    filled_ = true;
    Snapshot();
    Refresh();
}

void TMainWindow::Adopt(TReportFile file, const QString& path) {
    TJournal journal = TJournal::FromEntries(std::move(file.journal));
    RestoreBench(*panel_, journal.Bench());
    journal_ = std::move(journal);
    report_ = std::move(file.report);
    // As the file has it: an observed cell edited by hand stays, to be shown as not observed.
    filled_ = true;
    path_ = path;
    unobserved_ = Unobserved();
    Snapshot();
    Refresh();
}

std::set<std::string> TMainWindow::Unobserved() const {
    const std::vector<std::string> cells = UnobservedCells(report_, journal_.Observations());
    return {cells.begin(), cells.end()};
}

bool TMainWindow::OpenFile(const QString& path, QString* error) {
    std::string text;
    QString message;
    TReportFile file;
    if (ReadReportText(path, text, &message)) message = Q(ReadReportFile(text, file));
    if (!message.isEmpty()) {
        if (error) *error = message;
        return false;
    }
    Adopt(std::move(file), path);
    return true;
}

TReportFile TMainWindow::FileInHand() const { return {report_, journal_.Entries()}; }

bool TMainWindow::SaveFile(const QString& path, QString* error) {
    Fill();
    if (!WriteWholeFile(path, WriteReportFile(FileInHand()), error)) return false;
    path_ = path;
    Snapshot();
    return true;
}

void TMainWindow::Open() {
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Открыть отчёт"), {}, FileFilter());
    if (!path.isEmpty()) OpenNamed(path);
}

void TMainWindow::OpenNamed(const QString& path) {
    QString error;
    if (!OpenFile(path, &error))
        QMessageBox::warning(this, QStringLiteral("Отчёт не открыт"),
                             QStringLiteral("Файл %1 не открыт: %2\nОтчёт, с которым вы работали, "
                                            "не изменился.")
                                 .arg(QDir::toNativeSeparators(path), error));
    else
        ShowReport();
}

bool TMainWindow::Save() {
    if (path_.isEmpty()) return SaveAs();
    QString error;
    if (SaveFile(path_, &error)) return true;
    QMessageBox::warning(this, QStringLiteral("Отчёт не сохранён"), error);
    return false;
}

bool TMainWindow::SaveAs() {
    QString suggested = path_;
    if (suggested.isEmpty())
        suggested =
            QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                .filePath((report_.student.empty() ? QStringLiteral("Отчёт") : Q(report_.student)) +
                          Q(kReportExtension));
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить отчёт"), suggested,
                                                FileFilter());
    if (path.isEmpty()) return false;
    if (!path.endsWith(Q(kReportExtension))) path += Q(kReportExtension);
    QString error;
    if (SaveFile(path, &error)) return true;
    QMessageBox::warning(this, QStringLiteral("Отчёт не сохранён"), error);
    return false;
}

void TMainWindow::PrintToPdf(const QString& path) {
    Fill();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    PrintReport(report_, unobserved_, printer);
}

void TMainWindow::Print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Печать отчёта"));
    Fill();
    if (dialog.exec() == QDialog::Accepted) PrintReport(report_, unobserved_, printer);
}

void TMainWindow::ExportJournal() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Сохранить журнал"),
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QStringLiteral("Журнал.csv")),
        QStringLiteral("Таблица CSV (*.csv)"));
    if (path.isEmpty()) return;
    QString error;
    if (!WriteWholeFile(path, JournalCsv(journal_.Entries()), &error))
        QMessageBox::warning(this, QStringLiteral("Журнал не сохранён"), error);
}

TReportWindow& TMainWindow::ReportWindow() {
    if (reportWindow_) return *reportWindow_;
    // Made when first asked for: its widgets load the desktop's own font, which the bench alone
    // never needs, and a start that opens no report should not wait for it.
    reportWindow_ = new TReportWindow(this);
    connect(reportWindow_, &TReportWindow::CellTyped, this, &TMainWindow::TypeCell);
    connect(reportWindow_, &TReportWindow::CheckRequested, this, &TMainWindow::Check);
    connect(reportWindow_, &TReportWindow::ExportJournalRequested, this,
            &TMainWindow::ExportJournal);
    connect(reportWindow_, &TReportWindow::TitleEdited, this,
            [this](const std::string& student, const std::string& group, const std::string& date) {
                report_.student = student;
                report_.group = group;
                report_.date = date;
                Snapshot();
            });
    connect(reportWindow_, &TReportWindow::VariantChosen, this, [this](int variant) {
        // The forms follow the variant; what the student wrote of the title stays.
        TReport changed = ::NewReport(variant);
        changed.student = report_.student;
        changed.group = report_.group;
        changed.date = report_.date;
        report_ = std::move(changed);
        filled_ = false;
        Snapshot();
        Refresh();
    });
    reportWindow_->addActions(reportActions_);
    return *reportWindow_;
}

void TMainWindow::ShowReport() {
    ReportWindow();
    if (!reportWindow_->isVisible()) {
        // Beside the bench, where the screen has room.
        QRect beside(frameGeometry().topRight() + QPoint(8, 0), reportWindow_->size());
        if (const QScreen* desktop = screen())
            if (!desktop->availableGeometry().contains(beside))
                beside.moveTopRight(desktop->availableGeometry().topRight());
        reportWindow_->move(beside.topLeft());
    }
    reportWindow_->show();
    Refresh();
    reportWindow_->raise();
    reportWindow_->activateWindow();
    // The keyboard starts where the report does: the student's name.
    if (!reportWindow_->focusWidget())
        if (auto* first = reportWindow_->findChild<QWidget*>(QStringLiteral("student")))
            first->setFocus(Qt::ActiveWindowFocusReason);
}

void TMainWindow::AfterAction() {
    // One short line per finished action: a click never rewrites a file that grows with the
    // journal, and the report window catches up once the events of the click are done.
    const std::vector<TJournalEntry>& entries = journal_.Entries();
    for (; savedEntries_ < entries.size(); ++savedEntries_)
        AppendLine(AutosaveLine(entries[savedEntries_]));
    filled_ = false;
    if (!refreshQueued_ && reportWindow_ && reportWindow_->isVisible()) {
        refreshQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            refreshQueued_ = false;
            Refresh();
        });
    }
}

void TMainWindow::Fill() {
    if (filled_) return;
    FillFromJournal(report_, journal_.Observations());
    unobserved_.clear();  // every observed cell is the journal's now
    filled_ = true;
}

void TMainWindow::Refresh() {
    if (!reportWindow_ || !reportWindow_->isVisible()) return;
    Fill();
    reportWindow_->ShowReport(report_, unobserved_);
    reportWindow_->ShowJournal(journal_.Entries());
}

void TMainWindow::TypeCell(const std::string& id, const std::string& value) {
    if (!::TypeCell(report_, id, value)) return;
    AppendLine(AutosaveLine(id, value));
    Refresh();
}

void TMainWindow::Check() {
    Fill();
    CheckReport(report_, journal_);
    Snapshot();
    // The marks are read in the report, which comes up if it was not shown.
    ShowReport();
    reportWindow_->Say(Q(CheckSummary(report_)));
}

void TMainWindow::Snapshot() {
    if (folder_.isEmpty() || !QDir().mkpath(folder_)) return;
    Fill();
    lines_.close();
    WriteWholeFile(QDir(folder_).filePath(kSnapshotName), WriteReportFile(FileInHand()), nullptr);
    savedEntries_ = journal_.Entries().size();
    lines_.setFileName(QDir(folder_).filePath(kLinesName));
    lines_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
}

void TMainWindow::AppendLine(const std::string& line) {
    if (lines_.isOpen()) lines_.write(line.data(), qint64(line.size()));
}
