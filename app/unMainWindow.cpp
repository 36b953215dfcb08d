#include "unMainWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

#include "unFileText.h"
#include "unJournalCsv.h"
#include "unPictures.h"
#include "unReportPrint.h"
#include "unReportWindow.h"
#include "unTrevalon.h"

namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// An autosave is a snapshot of the whole report and the lines appended since, under one base
// name, locked by the run that writes it.
const QString kSlotPrefix = QStringLiteral("unfinished");
QString Snapshot(const QString& slot) { return slot + QStringLiteral(".trevalon-report"); }
QString Lines(const QString& slot) { return slot + QStringLiteral(".lines"); }
QString Lock(const QString& slot) { return slot + QStringLiteral(".lock"); }

QString FileFilter() { return QStringLiteral("Отчёт Trevalon (*%1)").arg(Q(kReportExtension)); }

QString Today() { return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")); }

// An open menu holds the keyboard, but on X the window takes it back for a moment when Right
// closes one menu before the next opens, and Qt tells a screen reader that the window is active
// and focused again, after the new menu's item: Orca then said the window, or the bench's key
// last reached, where the menu was to be heard. While a menu is open, nothing outside the menus
// is told to have the focus or to be active.
bool OutsideTheMenus(const QAccessibleEvent& event) {
    if (qobject_cast<QMenu*>(event.object()) || qobject_cast<QMenuBar*>(event.object()))
        return false;
    if (event.type() == QAccessible::Focus) return true;
    return event.type() == QAccessible::StateChanged &&
           static_cast<const QAccessibleStateChangeEvent&>(event).changedStates().active;
}

// Orca drops a menu's name when its item's focus follows at once; the item waits a little.
constexpr int kItemAfterMenuName = 300;  // ms

QAccessible::UpdateHandler beforeTheMenus = nullptr;  // the handler while no menu is open

void TellInsideTheMenus(QAccessibleEvent* event) {
    static QElapsedTimer sinceMenuName;
    if (OutsideTheMenus(*event)) return;
    if (event->type() == QAccessible::Focus) {
        if (qobject_cast<QMenuBar*>(event->object())) sinceMenuName.start();
        auto* menu = qobject_cast<QMenu*>(event->object());
        if (menu && sinceMenuName.isValid() && sinceMenuName.elapsed() < kItemAfterMenuName) {
            const int child = event->child();
            QTimer::singleShot(kItemAfterMenuName, menu, [menu, child] {
                if (!menu->isVisible()) return;
                QAccessibleEvent later(menu, QAccessible::Focus);
                later.setChild(child);
                QAccessible::updateAccessibility(&later);
            });
            return;
        }
    }
    // Handed on as Qt would: to the handler before, or without one to the screen reader.
    QAccessible::installUpdateHandler(beforeTheMenus);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&TellInsideTheMenus);
}

void HearMenusOnly(bool menuOpen) {
    static bool on = false;
    if (menuOpen == on) return;
    on = menuOpen;
    if (on)
        beforeTheMenus = QAccessible::installUpdateHandler(&TellInsideTheMenus);
    else
        QAccessible::installUpdateHandler(beforeTheMenus);
}

// The autosave a run left: its snapshot and lines read into a session's file.
bool ReadSlot(const QString& slot, std::string& snapshot, std::string& lines) {
    if (!ReadReportText(Snapshot(slot), snapshot, nullptr)) return false;
    ReadReportText(Lines(slot), lines, nullptr);
    return true;
}

// A box with one button, «ОК» as Russian writes it (Qt's own is Latin).
void Tell(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("ОК"));
    box.exec();
}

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
    Session().NewReport(1, Today().toStdString());
}

TMainWindow::~TMainWindow() = default;

TLabSession& TMainWindow::Session() const { return panel_->Session(); }
const TReport& TMainWindow::Report() const { return Session().Report(); }
const TJournal& TMainWindow::Journal() const { return Session().Journal(); }

void TMainWindow::BuildMenu() {
    // F10 opens the first menu, as in the desktop's other programs: with a Russian keyboard the
    // menus' Alt letters are Cyrillic, and Alt alone opens nothing in Qt's style here.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] {
        QAction* first = menuBar()->actions().constFirst();
        HearMenusOnly(true);
        menuBar()->setActiveAction(first);
        // Opened on its first item, as Down would: a menu with nothing highlighted says nothing.
        if (QMenu* menu = first->menu(); menu && !menu->actions().isEmpty())
            menu->setActiveAction(menu->actions().constFirst());
    });
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    file->addAction(QStringLiteral("&Новый отчёт"), QKeySequence::New, this,
                    &TMainWindow::NewReportAsked);
    file->addAction(QStringLiteral("&Открыть…"), QKeySequence::Open, this, &TMainWindow::Open);
    file->addAction(QStringLiteral("Открыть &отложенный…"), this, &TMainWindow::OpenPutAside);
    file->addAction(QStringLiteral("&Сохранить"), QKeySequence::Save, this, &TMainWindow::Save);
    // Not every desktop names a key for "save as"; the manual promises this one.
    file->addAction(QStringLiteral("Сохранить &как…"),
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this, &TMainWindow::SaveAs);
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
    // A menu is named by its title, so that an item reached in another menu is heard with it.
    for (QMenu* menu : {file, report, help}) {
        menu->setAccessibleName(menu->title().remove('&'));
        connect(menu, &QMenu::aboutToShow, this, [] { HearMenusOnly(true); });
        connect(menu, &QMenu::aboutToHide, this, [this] {
            QTimer::singleShot(0, this, [] { HearMenusOnly(QApplication::activePopupWidget()); });
        });
    }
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

// ---- the autosave ----

bool TMainWindow::OwnSlot() {
    if (slotLock_) return true;
    if (!QDir().mkpath(folder_)) return false;
    // A name no other run has: the time to the millisecond, and the process.
    slot_ = QDir(folder_).filePath(
        QStringLiteral("%1-%2-%3")
            .arg(kSlotPrefix, QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss-zzz"))
            .arg(QCoreApplication::applicationPid()));
    auto lock = std::make_unique<QLockFile>(Lock(slot_));
    lock->setStaleLockTime(0);  // held for the whole run, however long
    if (!lock->tryLock(0)) return false;
    slotLock_ = std::move(lock);
    return true;
}

void TMainWindow::Autosave() {
    // Before the window shows, the question about an earlier run's report is still to come, and
    // nothing of this run is worth keeping yet.
    if (!offered_) return;
    const TLabSession::TAutosave keep = Session().TakeAutosave();
    // After a failure the lines written since the last whole file are not all there: the whole
    // report goes out again, with what the failed writes missed.
    const bool whole = keep.whole || autosaveFailed_;
    if (!whole && keep.text.empty()) return;
    if (!OwnSlot()) {
        AutosaveFailed(QStringLiteral("папка %1 недоступна для записи")
                           .arg(QDir::toNativeSeparators(folder_)));
        return;
    }
    QString error;
    if (whole) {
        lines_.close();
        if (!WriteWholeFile(Snapshot(slot_), keep.whole ? keep.text : Session().FileText(),
                            &error)) {
            AutosaveFailed(error);
            return;
        }
        lines_.setFileName(Lines(slot_));
        if (!lines_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
            AutosaveFailed(lines_.errorString());
            return;
        }
    } else if (!lines_.isOpen() || lines_.write(keep.text.data(), qint64(keep.text.size())) !=
                                       qint64(keep.text.size())) {
        AutosaveFailed(lines_.errorString());
        return;
    }
    autosaveFailed_ = false;
}

void TMainWindow::AutosaveFailed(const QString& why) {
    // Said once, until the autosave works again: a full disk would otherwise ask at every click.
    lines_.close();
    if (autosaveFailed_) return;
    autosaveFailed_ = true;
    Tell(this, QMessageBox::Warning, QStringLiteral("Автосохранение не удалось"),
         QStringLiteral("Отчёт не удаётся сохранять автоматически: %1\nВсё сделанное остаётся в "
                        "программе; сохраните отчёт в файл (Файл → Сохранить, Ctrl+S).")
             .arg(why));
}

void TMainWindow::OfferUnfinished() {
    // Once a run: taken back, put aside or left for later, the question is not asked again.
    if (offered_) return;
    offered_ = true;
    if (!openAtStart_.isEmpty()) {
        Autosave();
        OpenNamed(openAtStart_);
        return;
    }
    const QString whose = UnfinishedReport();
    if (whose.isEmpty()) {
        Autosave();
        return;
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Незавершённый отчёт"),
                    whose + QStringLiteral("\n\nПродолжить этот отчёт? «Отложить» начнёт новый "
                                           "отчёт, а незавершённый останется в папке отложенных "
                                           "(Файл → Открыть отложенный). Закрытое окно — "
                                           "решить позже."),
                    QMessageBox::NoButton, this);
    QPushButton* resume = box.addButton(QStringLiteral("Продолжить"), QMessageBox::YesRole);
    QPushButton* aside = box.addButton(QStringLiteral("Отложить"), QMessageBox::NoRole);
    box.addButton(QStringLiteral("Решить позже"), QMessageBox::RejectRole);
    box.setDefaultButton(resume);
    box.exec();
    TakeUnfinished(box.clickedButton() == resume  ? TUnfinishedAnswer::Resume
                   : box.clickedButton() == aside ? TUnfinishedAnswer::PutAside
                                                  : TUnfinishedAnswer::Later);
}

QString TMainWindow::UnfinishedReport() {
    unfinished_.clear();
    unfinishedLock_.reset();
    // The newest autosave that no running program holds and that holds the student's work.
    QFileInfoList found =
        QDir(folder_).entryInfoList({kSlotPrefix + "*.trevalon-report"}, QDir::Files, QDir::Time);
    for (const QFileInfo& info : found) {
        const QString slot = info.absoluteFilePath().chopped(int(Snapshot("").size()));
        if (slot == slot_) continue;
        auto lock = std::make_unique<QLockFile>(Lock(slot));
        if (!lock->tryLock(0)) continue;  // another run's, still working
        std::string snapshot, lines;
        TReportFile file;
        // One this version cannot read (a newer version's, say) is left as it is.
        if (!ReadSlot(slot, snapshot, lines) || !ReadAutosave(snapshot, lines, file).empty())
            continue;
        if (!HoldsWork(file)) {
            // A run that ended with nothing of the student's in it leaves nothing behind.
            QFile::remove(Snapshot(slot));
            QFile::remove(Lines(slot));
            continue;
        }
        QDateTime when = info.lastModified();
        const QFileInfo linesInfo(Lines(slot));
        if (linesInfo.exists() && linesInfo.lastModified() > when) when = linesInfo.lastModified();
        unfinished_ = slot;
        unfinishedLock_ = std::move(lock);
        const QString student =
            file.report.student.empty() ? QStringLiteral("без имени") : Q(file.report.student);
        return QStringLiteral(
                   "Найден незавершённый отчёт: %1, группа %2, вариант %3, последнее "
                   "изменение %4.")
            .arg(student, file.report.group.empty() ? QStringLiteral("—") : Q(file.report.group))
            .arg(file.report.tasks.variant)
            .arg(QLocale(QLocale::Russian).toString(when, QStringLiteral("d MMMM yyyy, HH:mm")));
    }
    return {};
}

QString TMainWindow::PutAsideFolder() const {
    return QDir(folder_).filePath(QStringLiteral("Отложенные отчёты"));
}

void TMainWindow::TakeUnfinished(TUnfinishedAnswer answer) {
    offered_ = true;
    std::string snapshot, lines;
    if (unfinished_.isEmpty() || !ReadSlot(unfinished_, snapshot, lines)) {
        Autosave();
        return;
    }
    if (answer == TUnfinishedAnswer::Later) {
        // Left as it is, unlocked, to be offered at the next start; this run keeps its own.
        unfinishedLock_.reset();
        Autosave();
        return;
    }
    if (answer == TUnfinishedAnswer::Resume && Session().Resume(snapshot, lines).empty()) {
        // The earlier run's autosave becomes this run's, so nothing is kept twice.
        slot_ = unfinished_;
        slotLock_ = std::move(unfinishedLock_);
        Began({});
        return;
    }
    // Lab computers are shared: the next student puts it aside, and the work stays on the disk.
    // Kept as the autosave has it: opening it later audits it.
    TReportFile file;
    QString kept;
    if (ReadAutosave(snapshot, lines, file).empty() && QDir().mkpath(PutAsideFolder())) {
        const QString name =
            QStringLiteral("%1-%2%3")
                .arg(file.report.student.empty() ? QStringLiteral("отчёт") : Q(file.report.student))
                .arg(QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"), Q(kReportExtension));
        kept = QDir(PutAsideFolder()).filePath(QString(name).replace('/', '_'));
        if (!WriteWholeFile(kept, WriteReportFile(file), nullptr)) kept.clear();
    }
    if (!kept.isEmpty()) {
        QFile::remove(Snapshot(unfinished_));
        QFile::remove(Lines(unfinished_));
    }
    unfinishedLock_.reset();
    unfinished_.clear();
    Autosave();
    if (!kept.isEmpty())
        Tell(this, QMessageBox::Information, QStringLiteral("Отчёт отложен"),
             QStringLiteral("Незавершённый отчёт сохранён в файле %1.\nОткрыть его можно в меню "
                            "Файл → Открыть отложенный…")
                 .arg(QDir::toNativeSeparators(kept)));
}

// ---- beginning a session ----

bool TMainWindow::MayReplaceReport() {
    if (!Session().Unsaved()) return true;
    const QString question = QStringLiteral(
        "В отчёте есть несохранённая работа. Сохранить её перед тем, как его "
        "заменить?");
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    if (ask_) {
        answer = ask_(question);
    } else {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Несохранённый отчёт"), question,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
        box.button(QMessageBox::Save)->setText(QStringLiteral("Сохранить"));
        box.button(QMessageBox::Discard)->setText(QStringLiteral("Не сохранять"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
        box.setDefaultButton(QMessageBox::Save);
        answer = QMessageBox::StandardButton(box.exec());
    }
    if (answer == QMessageBox::Save) return Save();
    return answer == QMessageBox::Discard;
}

void TMainWindow::NewReportAsked() {
    if (!MayReplaceReport()) return;
    NewReport(Report().tasks.variant);
    // The bench and the report start afresh with nothing to show it: said in the window asked.
    const QString said = QStringLiteral("Новый отчёт, вариант %1. Стенд в начальном состоянии.")
                             .arg(Report().tasks.variant);
    if (reportWindow_ && reportWindow_->isActiveWindow())
        reportWindow_->Say(said);
    else
        panel_->Say(said);
}

void TMainWindow::NewReport(int variant) {
    Session().NewReport(variant, Today().toStdString());
    Began({});
}

void TMainWindow::Began(const QString& path) {
    path_ = path;
    Autosave();
    Refresh();
}

bool TMainWindow::OpenFile(const QString& path, QString* error) {
    std::string text;
    QString message;
    if (ReadReportText(path, text, &message)) message = Q(Session().Open(text));
    if (!message.isEmpty()) {
        if (error) *error = message;
        return false;
    }
    Began(path);
    return true;
}

bool TMainWindow::SaveFile(const QString& path, QString* error) {
    if (!WriteWholeFile(path, Session().FileText(), error)) return false;
    path_ = path;
    Session().MarkSaved();
    return true;
}

void TMainWindow::Open() {
    if (!MayReplaceReport()) return;
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Открыть отчёт"), {}, FileFilter());
    if (!path.isEmpty()) OpenNamed(path);
}

void TMainWindow::OpenPutAside() {
    if (!MayReplaceReport()) return;
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Открыть отложенный отчёт"), PutAsideFolder(), FileFilter());
    if (!path.isEmpty()) OpenNamed(path);
}

void TMainWindow::OpenNamed(const QString& path) {
    QString error;
    if (!OpenFile(path, &error)) {
        Tell(this, QMessageBox::Warning, QStringLiteral("Отчёт не открыт"),
             QStringLiteral("Файл %1 не открыт: %2\nОтчёт, с которым вы работали, "
                            "не изменился.")
                 .arg(QDir::toNativeSeparators(path), error));
        return;
    }
    ShowReport();
    // What the file's own journal and variant do not bear out is said at once.
    QStringList found;
    for (const std::string& sentence : AuditSentences(Session().Audit())) found << Q(sentence);
    if (!found.isEmpty()) reportWindow_->Say(found.join(' '));
}

bool TMainWindow::Save() {
    if (path_.isEmpty()) return SaveAs();
    QString error;
    if (SaveFile(path_, &error)) return true;
    Tell(this, QMessageBox::Warning, QStringLiteral("Отчёт не сохранён"), error);
    return false;
}

bool TMainWindow::SaveAs() {
    QString suggested = path_;
    if (suggested.isEmpty())
        suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                        .filePath((Report().student.empty() ? QStringLiteral("Отчёт")
                                                            : Q(Report().student)) +
                                  Q(kReportExtension));
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить отчёт"), suggested,
                                                FileFilter());
    if (path.isEmpty()) return false;
    if (!path.endsWith(Q(kReportExtension))) path += Q(kReportExtension);
    QString error;
    if (SaveFile(path, &error)) return true;
    Tell(this, QMessageBox::Warning, QStringLiteral("Отчёт не сохранён"), error);
    return false;
}

void TMainWindow::PrintToPdf(const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    PrintReport(Report(), Session().Unobserved(), printer);
}

void TMainWindow::Print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Печать отчёта"));
    if (dialog.exec() == QDialog::Accepted) PrintReport(Report(), Session().Unobserved(), printer);
}

void TMainWindow::ExportJournal() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Сохранить журнал"),
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QStringLiteral("Журнал.csv")),
        QStringLiteral("Таблица CSV (*.csv)"));
    if (path.isEmpty()) return;
    QString error;
    if (!WriteWholeFile(path, JournalCsv(Journal().Entries()), &error))
        Tell(this, QMessageBox::Warning, QStringLiteral("Журнал не сохранён"), error);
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
                Session().Type("student", student);
                Session().Type("group", group);
                Session().Type("date", date);
                Autosave();
            });
    connect(reportWindow_, &TReportWindow::VariantChosen, this, [this](int variant) {
        Session().ChooseVariant(variant);
        Autosave();
        Refresh();
    });
    reportWindow_->addActions(reportActions_);
    return *reportWindow_;
}

void TMainWindow::PlaceReportWindow() {
    // Beside the bench where the screen has room, right or left; where it has none, on the side
    // with more room, leaving as much of the panel (its display is on the right) in view.
    const QScreen* desktop = screen();
    const QRect frame = frameGeometry();
    QRect beside(frame.topRight() + QPoint(8, 0), reportWindow_->frameGeometry().size());
    if (!desktop) {
        reportWindow_->move(beside.topLeft());
        return;
    }
    const QRect room = desktop->availableGeometry();
    if (!room.contains(beside)) {
        QRect left = beside;
        left.moveRight(frame.left() - 8);
        if (room.contains(left))
            beside = left;
        else if (frame.left() - room.left() > room.right() - frame.right())
            beside.moveLeft(room.left());
        else
            beside.moveRight(room.right());
        if (beside.bottom() > room.bottom()) beside.moveBottom(room.bottom());
        if (beside.top() < room.top()) beside.moveTop(room.top());
    }
    reportWindow_->move(beside.topLeft());
}

void TMainWindow::ShowReport() {
    ReportWindow();
    if (!reportWindow_->isVisible()) PlaceReportWindow();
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
    // One short line per finished action, kept before the next one is taken; the report window
    // catches up once the events of the click are done.
    Autosave();
    if (!refreshQueued_ && reportWindow_ && reportWindow_->isVisible()) {
        refreshQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            refreshQueued_ = false;
            Refresh();
        });
    }
}

void TMainWindow::Refresh() {
    if (!reportWindow_ || !reportWindow_->isVisible()) return;
    reportWindow_->ShowReport(Report(), Session().Unobserved());
    reportWindow_->ShowJournal(Journal().Entries());
}

void TMainWindow::TypeCell(const std::string& id, const std::string& value) {
    if (!Session().Type(id, value)) return;
    Autosave();
    Refresh();
}

void TMainWindow::Check() {
    const std::string found = Session().Check();
    Autosave();
    // The marks are read in the report, which comes up if it was not shown.
    ShowReport();
    reportWindow_->Say(Q(found));
}
