#include "unReportWindow.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCoreApplication>
#include <QDateTime>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "unAnnouncer.h"
#include "unJournalCsv.h"
#include "unScreenReader.h"

namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QColor CellColour(TCellKind kind, TMark mark, bool unobserved) {
    if (unobserved) return QColor(255, 200, 120);
    if (kind == TCellKind::Given || kind == TCellKind::Observed) return QColor(232, 236, 242);
    if (mark == TMark::Right) return QColor(200, 240, 200);
    if (mark == TMark::Wrong) return QColor(250, 200, 200);
    return QColor(Qt::white);
}

// Qt tells a screen reader of a line edit's first caret move, on the first focus, before the
// focus itself; Orca takes the move for the focus and says nothing. The move told once here,
// the first Tab into the field is heard like every later one.
void HeardFromTheFirstFocus(QWidget* parent, QObject* plainFocus) {
    for (QLineEdit* edit : parent->findChildren<QLineEdit*>()) {
        edit->setCursorPosition(edit->cursorPosition());
        if (!qobject_cast<QAbstractSpinBox*>(edit->parent())) edit->installEventFilter(plainFocus);
    }
}

// Tab into a line edit selects its text, and Qt 6.4 tells a screen reader of the selection
// before the focus: Orca said the date twice, «выделен» after each, and «Текст не выделен» on
// leaving. Entered without the selection, a field is said once.
class TPlainFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn || inside_) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) return false;
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        inside_ = true;
        QCoreApplication::sendEvent(watched, &plain);
        inside_ = false;
        return true;
    }

private:
    bool inside_ = false;
};

// A caption broken at spaces into lines of about `width` characters, so that a column is as
// wide as its values or its longest word, not as its whole caption.
QString Wrapped(const QString& caption, int width = 10) {
    QStringList lines;
    for (const QString& word : caption.split(' ', Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && lines.back().size() + 1 + word.size() <= width)
            lines.back() += ' ' + word;
        else
            lines << word;
    }
    return lines.join('\n');
}

// What a screen reader says of a table's cell: its column, row and value, so that a student
// moving by arrows always knows where he is and what the cell holds. Its kind and mark are its
// description, said after it.
QString CellSpeech(const QString& column, int row, const std::string& text) {
    return QStringLiteral("%1, строка %2: %3")
        .arg(column)
        .arg(row)
        .arg(text.empty() ? QStringLiteral("пусто") : Q(ForTheEar(text)));
}

// How long a window's title and focus take to be said once it is active.
constexpr int kAfterActivation = 600;  // ms

}  // namespace

// Qt tells a screen reader of a table's focus after the focus of its current cell, and Orca then
// said the table alone, never the cell; after an edit the focus comes back the same way. The
// cell told again once the focus has settled is heard after the table.
class TReportTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QTableWidget::focusInEvent(event);
        QTimer::singleShot(0, this, [this] { TellCurrentCell(); });
    }

private:
    void TellCurrentCell() {
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this);
        const QModelIndex current = currentIndex();
        if (!hasFocus() || !current.isValid() || !table || !table->tableInterface()) return;
        QAccessibleInterface* cell =
            table->tableInterface()->cellAt(current.row(), current.column());
        if (!cell) return;
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(table->indexOfChild(cell));
        QAccessible::updateAccessibility(&focus);
    }
};

// A field for sentences: several lines, left by Tab like a one-line field, and handed on when
// the student leaves it rather than at every key.
class TWordsEdit : public QPlainTextEdit {
public:
    explicit TWordsEdit(std::function<void()> left) : left_(std::move(left)) {
        setTabChangesFocus(true);
        setFixedHeight(fontMetrics().lineSpacing() * 4 + 12);
    }

protected:
    void focusOutEvent(QFocusEvent* event) override {
        QPlainTextEdit::focusOutEvent(event);
        left_();
    }

private:
    std::function<void()> left_;
};

TReportWindow::TReportWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(QStringLiteral("Отчёт о лабораторной работе"));
    resize(900, 640);  // wide enough for its widest tables, the summary and the error vectors

    plainFocus_ = new TPlainFocus(this);
    tabs_ = new QTabWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabs_);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* title = new QFormLayout;
    student_ = new QLineEdit;
    group_ = new QLineEdit;
    date_ = new QLineEdit;
    variant_ = new QSpinBox;
    variant_->setRange(1, kVariantCount);
    student_->setObjectName(QStringLiteral("student"));
    group_->setObjectName(QStringLiteral("group"));
    date_->setObjectName(QStringLiteral("date"));
    variant_->setObjectName(QStringLiteral("variant"));
    title->addRow(QStringLiteral("&Выполнил (Ф. И. О.):"), student_);
    title->addRow(QStringLiteral("&Группа:"), group_);
    title->addRow(QStringLiteral("&Вариант:"), variant_);
    title->addRow(QStringLiteral("&Дата:"), date_);
    for (QLineEdit* edit : {student_, group_, date_})
        connect(edit, &QLineEdit::editingFinished, this, &TReportWindow::EmitTitle);
    connect(variant_, &QSpinBox::valueChanged, this, [this](int variant) {
        if (!updating_) emit VariantChosen(variant);
    });
    layout->addLayout(title);

    auto* check = new QPushButton(QStringLiteral("&Проверить"));
    check->setObjectName(QStringLiteral("check"));
    check->setAccessibleDescription(
        QStringLiteral("Отмечает каждую рассчитанную ячейку: верно или неверно"));
    connect(check, &QPushButton::clicked, this, &TReportWindow::CheckRequested);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(check);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* missingLabel = new QLabel(QStringLiteral("&Осталось сделать:"));
    missing_ = new QListWidget;
    missing_->setObjectName(QStringLiteral("missing"));
    missing_->setAccessibleName(QStringLiteral("Осталось сделать"));
    missing_->setMaximumHeight(110);
    missingLabel->setBuddy(missing_);
    layout->addWidget(missingLabel);
    layout->addWidget(missing_);

    forms_ = new QWidget;
    formsLayout_ = new QVBoxLayout(forms_);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    // The report is always taller than its window: a scroll bar that came and went would change
    // the width its wrapped captions have, and with it their height, over and over.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(forms_);
    scroll->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(scroll, 1);
    // A screen reader names a tab's panel by its own name, not by the tab's.
    page->setAccessibleName(QStringLiteral("Отчёт"));
    tabs_->addTab(page, QStringLiteral("&Отчёт"));

    auto* journalPage = new QWidget;
    auto* journalLayout = new QVBoxLayout(journalPage);
    journal_ = new QTableWidget(0, 4);
    journal_->setObjectName(QStringLiteral("journal"));
    journal_->setAccessibleName(QStringLiteral("Журнал действий"));
    journal_->setHorizontalHeaderLabels({QStringLiteral("Время"), QStringLiteral("Действие"),
                                         QStringLiteral("Чем"), QStringLiteral("Табло")});
    journal_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    journal_->horizontalHeader()->setStretchLastSection(true);
    journal_->setTabKeyNavigation(false);
    auto* csv = new QPushButton(QStringLiteral("Сохранить журнал в &CSV…"));
    connect(csv, &QPushButton::clicked, this, &TReportWindow::ExportJournalRequested);
    journalLayout->addWidget(journal_);
    journalLayout->addWidget(csv);
    journalPage->setAccessibleName(QStringLiteral("Журнал"));
    tabs_->addTab(journalPage, QStringLiteral("&Журнал"));
    // The tabs' panel is read as a pane of layers; named by the tab shown, it says where one is.
    if (auto* stack = tabs_->findChild<QStackedWidget*>()) {
        const auto name = [this, stack](int index) {
            stack->setAccessibleName(tabs_->tabText(index).remove('&'));
        };
        name(tabs_->currentIndex());
        connect(tabs_, &QTabWidget::currentChanged, stack, name);
    }
    status_ = new QStatusBar;
    status_->setSizeGripEnabled(false);
    announcer_ = new TAnnouncer(status_);
    outer->addWidget(status_);
    HeardFromTheFirstFocus(this, plainFocus_);
}

void TReportWindow::Say(const QString& text) {
    status_->showMessage(text);
    if (isActiveWindow()) {
        announcer_->Say(text);
        return;
    }
    // A window coming up has its title and its focus said first, and a sentence told before that
    // is lost: it is said once the window is active.
    pending_ = text;
}

bool TReportWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !pending_.isEmpty())
        QTimer::singleShot(kAfterActivation, this, [this] {
            if (!pending_.isEmpty()) announcer_->Say(std::exchange(pending_, {}));
        });
    return QWidget::event(event);
}

void TReportWindow::EmitTitle() {
    if (updating_) return;
    emit TitleEdited(student_->text().toStdString(), group_->text().toStdString(),
                     date_->text().toStdString());
}

void TReportWindow::BuildForms(const TReportTasks& tasks) {
    // A variant's forms differ only in their rows, which the student changes rarely: build anew.
    delete forms_->layout();
    for (QWidget* child : forms_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
    formsLayout_ = new QVBoxLayout(forms_);
    cells_.clear();
    QVBoxLayout* boxLayout = nullptr;
    TFormWalk walk;
    walk.experiment = [&](const TExperimentForm& form) {
        // The goal wraps under a short title: a group box's title never wraps, and a long one
        // would make the whole report scroll sideways.
        auto* box = new QGroupBox(QStringLiteral("Опыт %1").arg(form.number));
        box->setAccessibleName(QStringLiteral("Опыт %1. %2").arg(form.number).arg(Q(form.goal)));
        boxLayout = new QVBoxLayout(box);
        auto* goal = new QLabel(Q(form.goal));
        goal->setWordWrap(true);
        boxLayout->addWidget(goal);
        formsLayout_->addWidget(box);
    };
    walk.section = [&](const TExperimentForm&, const TSectionForm& section) {
        auto* heading = new QLabel("<b>" + Q(section.heading).toHtmlEscaped() + "</b>");
        heading->setWordWrap(true);
        boxLayout->addWidget(heading);
    };
    walk.field = [&](const TExperimentForm& form, const TItemForm& item) {
        const std::string id = FieldId(form.number, item.id);
        auto* row = new QFormLayout;
        row->setRowWrapPolicy(QFormLayout::WrapLongRows);
        auto* caption = new QLabel(Q(item.caption) + ":");
        caption->setWordWrap(true);
        QWidget* editor = nullptr;
        if (item.words) {
            auto* words = new TWordsEdit([this, id] {
                const auto view = cells_.find(id);
                if (!updating_ && view != cells_.end() && view->second.words)
                    emit CellTyped(id, view->second.words->toPlainText().toStdString());
            });
            words->setAccessibleName(Q(item.caption));
            cells_[id] = {item.kind, nullptr, words, nullptr, 0, 0};
            editor = words;
        } else {
            auto* edit = new QLineEdit;
            edit->setAccessibleName(Q(item.caption));
            edit->setReadOnly(item.kind == TCellKind::Given || item.kind == TCellKind::Observed);
            connect(edit, &QLineEdit::editingFinished, this, [this, edit, id] {
                if (!updating_ && !edit->isReadOnly())
                    emit CellTyped(id, edit->text().toStdString());
            });
            cells_[id] = {item.kind, edit, nullptr, nullptr, 0, 0};
            editor = edit;
        }
        caption->setBuddy(editor);
        row->addRow(caption, editor);
        boxLayout->addLayout(row);
    };
    walk.table = [&](const TExperimentForm& form, const TItemForm& item, int rows) {
        auto* caption = new QLabel(Q(item.caption));
        caption->setWordWrap(true);
        auto* table = new TReportTable(rows, int(item.columns.size()));
        caption->setBuddy(table);
        table->setAccessibleName(Q(item.caption));
        table->setTabKeyNavigation(false);
        // A selection's colour would hide the cell's own, which shows its mark.
        table->setSelectionMode(QAbstractItemView::NoSelection);
        QStringList heads;
        for (const TColumnForm& column : item.columns) heads << Wrapped(Q(column.caption));
        table->setHorizontalHeaderLabels(heads);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // A long value (a code's name) wraps in a taller row rather than widening its column.
        table->horizontalHeader()->setMaximumSectionSize(
            table->fontMetrics().horizontalAdvance(QStringLiteral("Переданное слово")));
        table->setWordWrap(true);
        // As wide as its columns: the report scrolls as a whole, never a table inside it.
        table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < int(item.columns.size()); ++c) {
                const TColumnForm& column = item.columns[std::size_t(c)];
                const std::string id = CellId(form.number, item.id, r + 1, column.id);
                auto* cell = new QTableWidgetItem;
                cell->setData(Qt::UserRole, Q(id));
                if (column.kind == TCellKind::Given || column.kind == TCellKind::Observed)
                    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
                table->setItem(r, c, cell);
                cells_[id] = {column.kind, nullptr, nullptr, table, r, c};
            }
        table->setMinimumHeight(
            std::min(360, table->horizontalHeader()->sizeHint().height() + 8 +
                              rows * table->verticalHeader()->defaultSectionSize()));
        connect(table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* cell) {
            if (updating_ || !(cell->flags() & Qt::ItemIsEditable)) return;
            emit CellTyped(cell->data(Qt::UserRole).toString().toStdString(),
                           cell->text().toStdString());
        });
        boxLayout->addWidget(caption);
        boxLayout->addWidget(table);
    };
    WalkForms(tasks, walk);
    formsLayout_->addStretch();
    HeardFromTheFirstFocus(forms_, plainFocus_);
}

void TReportWindow::ShowReport(const TReport& report, const std::set<std::string>& unobserved) {
    updating_ = true;
    const bool rebuilt = !built_ || !(shownTasks_ == report.tasks);
    if (rebuilt) {
        BuildForms(report.tasks);
        shownTasks_ = report.tasks;
        built_ = true;
    }
    const auto setText = [](QLineEdit* edit, const std::string& text) {
        if (edit->text().toStdString() != text) edit->setText(Q(text));
    };
    setText(student_, report.student);
    setText(group_, report.group);
    setText(date_, report.date);
    variant_->setValue(report.tasks.variant);
    for (auto& [id, view] : cells_) {
        const auto value = report.cells.find(id);
        const std::string text = value != report.cells.end() ? value->second : std::string();
        const auto marked = report.marks.find(id);
        const TMark mark = marked != report.marks.end() ? marked->second : TMark::None;
        const bool unseen = unobserved.contains(id);
        // Said and shown in its tip: colour alone tells nothing.
        const QString state = Q(CellState(view.kind, mark, text.empty(), unseen));
        if (view.edit) {
            setText(view.edit, text);
            view.edit->setAccessibleDescription(state);
            view.edit->setToolTip(state);
            QPalette palette = view.edit->palette();
            palette.setColor(QPalette::Base, CellColour(view.kind, mark, unseen));
            view.edit->setPalette(palette);
        } else if (view.words) {
            if (view.words->toPlainText().toStdString() != text) view.words->setPlainText(Q(text));
            view.words->setAccessibleDescription(state);
            view.words->setToolTip(state);
        } else if (QTableWidgetItem* cell = view.table->item(view.row, view.column)) {
            if (cell->text().toStdString() != text) cell->setText(Q(text));
            const QString column =
                view.table->model()->headerData(view.column, Qt::Horizontal).toString();
            cell->setData(Qt::AccessibleTextRole,
                          CellSpeech(column.simplified(), view.row + 1, text));
            cell->setData(Qt::AccessibleDescriptionRole, state);
            cell->setToolTip(state);
            cell->setBackground(CellColour(view.kind, mark, unseen));
        }
    }
    // The rows fit the task's values once, when they are laid out: rows that fit themselves
    // at every change of every cell would keep a large report busy.
    if (rebuilt)
        for (QTableWidget* table : forms_->findChildren<QTableWidget*>())
            table->resizeRowsToContents();
    missing_->clear();
    for (const std::string& line : MissingForTasks(report)) missing_->addItem(Q(line));
    if (missing_->count() == 0) missing_->addItem(Q(kAllDone));
    updating_ = false;
}

void TReportWindow::ShowJournal(const std::vector<TJournalEntry>& entries) {
    if (std::size_t(journal_->rowCount()) > entries.size()) journal_->setRowCount(0);
    for (std::size_t i = std::size_t(journal_->rowCount()); i < entries.size(); ++i) {
        const TJournalEntry& entry = entries[i];
        const int row = journal_->rowCount();
        journal_->insertRow(row);
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(entry.action.time);
        const TJournalRow words = JournalRow(entry);
        const QStringList texts = {time.toString(QStringLiteral("HH:mm:ss")), Q(words.action),
                                   Q(words.source), Q(words.display)};
        for (int c = 0; c < texts.size(); ++c)
            journal_->setItem(row, c, new QTableWidgetItem(texts[c]));
    }
}

QLineEdit* TReportWindow::FieldEdit(const std::string& id) const {
    const auto it = cells_.find(id);
    return it != cells_.end() ? it->second.edit : nullptr;
}

QTableWidget* TReportWindow::CellTable(const std::string& id, int* row, int* column) const {
    const auto it = cells_.find(id);
    if (it == cells_.end() || !it->second.table) return nullptr;
    *row = it->second.row;
    *column = it->second.column;
    return it->second.table;
}
