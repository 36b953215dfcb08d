#include <QDir>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "FFPBox.h"
#include "unJournal.h"
#include "unMainWindow.h"
#include "unPictures.h"
#include "unReport.h"
#include "unReportFile.h"
#include "unReportWindow.h"
#include "unTrevalon.h"

// The report beside the bench, driven as a student drives it: the bench fills what it showed,
// the student types the rest, checks it, saves, opens again and prints.
class ReportWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    static void Click(TMainWindow& window, const char* name) {
        const TFlickerFreePaintBox* element = window.Panel().Element(name);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          element->mapTo(&window, element->rect().center()));
    }
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        // Typed as a keyboard types it, letter by letter (QTest's own takes only Latin-1).
        for (const QChar letter : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
            QApplication::sendEvent(edit, &press);
        }
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QString Folder(const char* name) const { return folder_.filePath(name); }

private slots:
    void initTestCase() {
        RegisterPanelFonts();
        QVERIFY(folder_.isValid());
    }

    // The whole way of a report: the panel under the menu bar is the panel as it was, observed
    // cells fill themselves and take no typing, «Проверить» marks typed cells without the
    // answer, and the file saved opens to the same report and bench and prints with the values.
    void reportFilledSavedReopenedPrinted() {
        TMainWindow window(Folder("autosave1"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.Panel().size(), QSize(714, 524));
        QCOMPARE(window.Panel().mapTo(&window, QPoint()).x(), 0);
        QCOMPARE(window.height(), window.Panel().mapTo(&window, QPoint()).y() + 524);
        // F10 opens the first menu, the keyboard's way into the menus whatever the layout.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F10);
        QCOMPARE(window.menuBar()->activeAction(), window.menuBar()->actions().constFirst());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        window.ShowReport();
        TReportWindow& report = window.ReportWindow();
        Type(report.findChild<QLineEdit*>("student"), "Петрова А. С.");
        Type(report.findChild<QLineEdit*>("group"), "ИВТ-21");

        // The variant's code, and a word entered on it.
        for (int code = 1; code < window.Report().tasks.code; ++code) Click(window, "S41");
        for (const char* name : {"K211", "K213"}) Click(window, name);
        QCOMPARE(window.Journal().Entries().back().action.source, TInputSource::Mouse);
        const std::string shown =
            DisplayValue(Observe(window.Journal().Bench()).display, "Корр. код");
        QVERIFY(!shown.empty());
        std::string codeCell;
        for (const auto& [id, value] : window.Report().cells)
            if (id.starts_with("1.words.") && id.ends_with(".code") && value == shown)
                codeCell = id;
        QVERIFY2(!codeCell.empty(), shown.c_str());
        int row = 0, column = 0;
        QTableWidget* table = report.CellTable(codeCell, &row, &column);
        QVERIFY(table);
        QTRY_COMPARE(table->item(row, column)->text(), QString::fromStdString(shown));
        QVERIFY(!(table->item(row, column)->flags() & Qt::ItemIsEditable));
        QCOMPARE(table->item(row, column)->data(Qt::AccessibleDescriptionRole).toString(),
                 "со стенда, только чтение");

        // k is the primary code's length; typed wrong, then right, each press recorded.
        const QString k = QString::number(
            DisplayValue(Observe(window.Journal().Bench()).display, "Перв. код").size());
        QLineEdit* kEdit = report.FieldEdit("1.k");
        QVERIFY(kEdit && !kEdit->isReadOnly());
        auto* check = report.findChild<QPushButton*>("check");
        // Checked with the button, then with the menu's Ctrl+K typed in the report's window;
        // each time the status line (and a screen reader) says what was found.
        const struct {
            QString typed;
            TMark mark;
            const char* said;
            bool byKey;
            const char* found;
        } attempts[] = {{k + "1", TMark::Wrong, "неверно", false, "верно 0, неверно 1,"},
                        {k, TMark::Right, "верно", true, "верно 1, неверно 0,"}};
        for (const auto& attempt : attempts) {
            Type(kEdit, attempt.typed);
            if (attempt.byKey) {
                report.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&report));
                QTest::keyClick(&report, Qt::Key_K, Qt::ControlModifier);
            } else {
                check->click();
            }
            QCOMPARE(window.Report().marks.at("1.k"), attempt.mark);
            QVERIFY2(report.findChild<QStatusBar*>()->currentMessage().contains(attempt.found),
                     qPrintable(report.findChild<QStatusBar*>()->currentMessage()));
            QCOMPARE(kEdit->accessibleDescription(), attempt.said);
            QCOMPARE(kEdit->text(), attempt.typed);
            QCOMPARE(window.Journal().Entries().back().action.kind, TActionKind::Check);
        }

        const QString path = Folder("Петрова.trevalon-report");
        QString error;
        QVERIFY2(window.SaveFile(path, &error), qPrintable(error));

        TMainWindow reopened(Folder("autosave2"));
        reopened.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reopened));
        QVERIFY2(reopened.OpenFile(path, &error), qPrintable(error));
        QCOMPARE(reopened.Report(), window.Report());
        QCOMPARE(reopened.Journal().Entries(), window.Journal().Entries());
        QCOMPARE(reopened.Panel().Display()->Text(), window.Panel().Display()->Text());
        QCOMPARE(reopened.windowTitle(), window.windowTitle());
        for (const char* name : {"S41", "S42", "L11", "L12", "L13", "L14", "L15", "L16", "L17"})
            QCOMPARE(reopened.Panel().Tag(name), window.Panel().Tag(name));

        const QString pdf = Folder("report.pdf");
        reopened.PrintToPdf(pdf);
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished(30'000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        for (const QString& value : {QStringLiteral("Петрова А. С."), QStringLiteral("ИВТ-21"),
                                     QString::fromStdString(shown), QStringLiteral("Оценка")})
            QVERIFY2(printed.contains(value), qPrintable(value));
    }

    // However the report in hand was begun (a new one, a file opened, an unfinished one taken
    // back), the bench's later actions are recorded, kept in the autosave and fill the report;
    // nothing unsaved is replaced without the question, and a report put aside is kept.
    void laterWorkKeptWhateverTheBeginning() {
        const QString autosave = Folder("autosave-ways");
        QMessageBox::StandardButton answer = QMessageBox::Cancel;
        QStringList asked;
        const auto acted = [](TMainWindow& window, const char* key) {
            const std::size_t before = window.Journal().Entries().size();
            Click(window, key);
            return window.Journal().Entries().size() == before + 2 &&
                   window.Journal().Entries().back().action.element == key;
        };
        const QString saved = Folder("ways.trevalon-report");
        {
            TMainWindow window(autosave);
            window.SetAsk([&](const QString& question) {
                asked << question;
                return answer;
            });
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(acted(window, "K211"));
            QString error;
            QVERIFY2(window.SaveFile(saved, &error), qPrintable(error));
            QVERIFY(!window.Session().Unsaved());
            window.NewReportAsked();  // nothing unsaved: no question
            QVERIFY(asked.isEmpty());
            QVERIFY(window.Journal().Entries().empty());
            QVERIFY(acted(window, "K212"));

            answer = QMessageBox::Cancel;  // unsaved work: asked, and kept
            window.NewReportAsked();
            QCOMPARE(asked.size(), 1);
            QVERIFY(!window.Journal().Entries().empty());
            answer = QMessageBox::Discard;
            window.NewReportAsked();
            QCOMPARE(asked.size(), 2);
            QVERIFY(window.Journal().Entries().empty());

            QVERIFY2(window.OpenFile(saved, &error), qPrintable(error));
            QVERIFY(acted(window, "K213"));
            QVERIFY(window.Session().Unsaved());
            QVERIFY(window.Report().cells.contains(CellId(1, "words", 2, "code")));
        }
        {
            // The run above ended with its work unsaved: the next start offers it, and the
            // autosave holds the action after the opening.
            TMainWindow window(autosave);
            QVERIFY(window.UnfinishedReport().contains("вариант 1"));
            window.TakeUnfinished(TMainWindow::TUnfinishedAnswer::Resume);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(window.Journal().Entries().back().action.element, "K213");
            QVERIFY(acted(window, "K211"));
        }
        {
            // Decided later: offered again. Put aside: kept where the menu opens it, and offered
            // no more.
            TMainWindow later(autosave);
            QVERIFY(!later.UnfinishedReport().isEmpty());
            later.TakeUnfinished(TMainWindow::TUnfinishedAnswer::Later);
        }
        TMainWindow window(autosave);
        QVERIFY(!window.UnfinishedReport().isEmpty());
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget()) box->close();
        });
        window.TakeUnfinished(TMainWindow::TUnfinishedAnswer::PutAside);
        QVERIFY(window.UnfinishedReport().isEmpty());
        const QStringList aside = QDir(window.PutAsideFolder()).entryList({"*.trevalon-report"});
        QCOMPARE(aside.size(), 1);
        QString error;
        QVERIFY2(window.OpenFile(QDir(window.PutAsideFolder()).filePath(aside[0]), &error),
                 qPrintable(error));
        QCOMPARE(window.Journal().Entries().back().action.element, "K211");
    }

    // Runs that ended with nothing of the student's leave no autosave behind for long: the next
    // start offers nothing and clears them away.
    void emptyRunsLeaveNothing() {
        const QString autosave = Folder("autosave-empty");
        for (int run = 0; run < 2; ++run) {
            TMainWindow window(autosave);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTRY_VERIFY(!QDir(autosave).entryList({"unfinished*.trevalon-report"}).isEmpty());
        }
        TMainWindow next(autosave);
        QVERIFY(next.UnfinishedReport().isEmpty());
        QCOMPARE(QDir(autosave).entryList({"unfinished*"}), QStringList());
    }

    // A file whose journal or variant does not bear it out opens, and says so at once.
    void forgedFileIsNamedOnOpening() {
        TMainWindow window(Folder("autosave-forged"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString error;
        QVERIFY2(window.OpenFile(TREVALON_REPORTS "/late/orlov.trevalon-report", &error),
                 qPrintable(error));
        QVERIFY(!window.Session().Audit().tasksOfVariant);
        QCOMPARE(window.Session().Audit().unreproduced, std::vector<int>{1});
    }

    // A file that is no report, in any of the ways one goes wrong, leaves the report in hand.
    void badFileLeavesTheReportInHand_data() {
        QTest::addColumn<QByteArray>("content");
        const std::string good = WriteReportFile({NewReport(3), {}});
        QTest::newRow("truncated") << QByteArray::fromStdString(good.substr(0, good.size() / 2));
        QTest::newRow("not JSON") << QByteArray("Отчёт Сидорова");
        QTest::newRow("future version")
            << QByteArray::fromStdString(good).replace("\"version\": 1", "\"version\": 99");
        QTest::newRow("nested") << QByteArray(5000, '[') + QByteArray(5000, ']');
        QTest::newRow("empty") << QByteArray();
    }
    void badFileLeavesTheReportInHand() {
        QFETCH(QByteArray, content);
        TMainWindow window(folder_.filePath(QStringLiteral("autosave-") + QTest::currentDataTag()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.ShowReport();
        Type(window.ReportWindow().findChild<QLineEdit*>("student"), "Сидоров");
        Click(window, "S41");
        const TReport before = window.Report();
        const auto entries = window.Journal().Entries();
        QFile file(Folder("bad.trevalon-report"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QString error;
        QVERIFY(!window.OpenFile(file.fileName(), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(window.Report(), before);
        QCOMPARE(window.Journal().Entries(), entries);
        QCOMPARE(window.ReportWindow().findChild<QLineEdit*>("student")->text(), "Сидоров");
    }

    // Killed mid-session, the program offers the report back at the next start, saying whose,
    // and taking it back restores the bench as it was left.
    void killedSessionIsOfferedBack() {
        const QString autosave = Folder("autosave-killed");
        QProcess work;
        work.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        work.start(TREVALON_REPORT_PROBE, {"work", autosave});
        QVERIFY(work.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(work.canReadLine(), 30'000);
        const QString before = QString::fromUtf8(work.readLine()).trimmed();
        QVERIFY(before.startsWith("display "));
        work.kill();  // SIGKILL: nothing runs on the way out
        QVERIFY(work.waitForFinished());
        QCOMPARE(work.exitStatus(), QProcess::CrashExit);

        QProcess resume;
        resume.start(TREVALON_REPORT_PROBE, {"resume", autosave});
        QVERIFY(resume.waitForFinished(60'000));
        const QStringList said = QString::fromUtf8(resume.readAllStandardOutput()).split('\n');
        QVERIFY2(said.value(0).contains("Иванов И. И."), qPrintable(said.value(0)));
        QCOMPARE(said.value(1), "student Иванов И. И.");
        QCOMPARE(said.value(2), before);
    }

    // Killed while saving, the program leaves the file at its name whole: the report that was
    // there, or all of the new text, never a part of it.
    void killedWhileSavingLeavesTheOldFile() {
        const QString path = Folder("saved-over.trevalon-report");
        TReportFile old{NewReport(4), {}};
        old.report.student = "Старая запись";
        const QByteArray oldText = QByteArray::fromStdString(WriteReportFile(old));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(oldText);
        file.close();
        for (const int delay : {0, 20, 100}) {
            QProcess write;
            write.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            write.start(TREVALON_REPORT_PROBE, {"write", Folder("autosave-write"), path});
            QVERIFY(write.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(write.canReadLine(), 60'000);
            QCOMPARE(write.readLine().trimmed(), "writing");
            QThread::msleep(ulong(delay));
            write.kill();
            QVERIFY(write.waitForFinished());
            QCOMPARE(write.exitStatus(), QProcess::CrashExit);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            file.close();
            if (text.size() == 256 << 20) {
                QVERIFY(text.count('x') == text.size());
                continue;  // a write that ended before the kill, whole
            }
            QCOMPARE(text, oldText);
            TReportFile read;
            QCOMPARE(QString::fromStdString(ReadReportFile(text.toStdString(), read)), QString());
            QCOMPARE(read, old);
        }
    }

    // At its normal size the report shows every column of every table without scrolling
    // sideways, a screen reader hears a cell by its column and row with its value, the new
    // value once one is entered, and sentences are typed on several lines.
    void reportFitsItsWindowAndNamesItsCells() {
        TMainWindow window(Folder("autosave-fit"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.ShowReport();
        TReportWindow& report = window.ReportWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&report));
        QTRY_COMPARE(report.findChild<QScrollArea*>()->horizontalScrollBar()->maximum(), 0);
        for (QTableWidget* table : report.findChildren<QTableWidget*>())
            if (table->objectName() != "journal")
                QVERIFY2(table->horizontalHeader()->length() <= table->viewport()->width(),
                         qPrintable(QString("%1 px too wide: %2")
                                        .arg(table->horizontalHeader()->length() -
                                             table->viewport()->width())
                                        .arg(table->accessibleName())));

        int row = 0, column = 0;
        QTableWidget* table = report.CellTable("1.words.2.weight", &row, &column);
        QVERIFY(table);
        QTableWidgetItem* cell = table->item(row, column);
        QCOMPARE(cell->data(Qt::AccessibleTextRole).toString(), "Вес слова, строка 2: пусто");
        cell->setText("3");
        QCOMPARE(window.Report().cells.at("1.words.2.weight"), "3");
        QCOMPARE(cell->data(Qt::AccessibleTextRole).toString(), "Вес слова, строка 2: 3");

        // A field for sentences keeps its lines, handed on when the student leaves it by Tab.
        report.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&report));
        QPlainTextEdit* proof = nullptr;
        for (QPlainTextEdit* edit : report.findChildren<QPlainTextEdit*>())
            if (edit->accessibleName() == "Как доказано, что меньшего расстояния нет") proof = edit;
        QVERIFY(proof);
        proof->setFocus();
        proof->setPlainText("d = 2\nall pairs");
        QTest::keyClick(proof, Qt::Key_Tab);
        QVERIFY(!proof->hasFocus());
        QCOMPARE(window.Report().cells.at("2.proof"), "d = 2\nall pairs");
    }

    // The form printed on A4 as a student fills it by hand: the summary's captions break
    // between words only, a parameter's column has room for «N₀ =», and the list of what is
    // left to do, which is for the screen, is not on the paper.
    void printedFormFitsA4() {
        TMainWindow window(Folder("autosave-print"));
        const QString pdf = Folder("form.pdf");
        window.PrintToPdf(pdf);
        QProcess info;
        info.start("pdfinfo", {pdf});
        QVERIFY(info.waitForFinished(30'000));
        QVERIFY2(QString::fromUtf8(info.readAllStandardOutput()).contains("(A4)"), "not A4");

        QProcess boxes;
        boxes.start("pdftotext", {"-bbox", pdf, "-"});
        QVERIFY(boxes.waitForFinished(30'000));
        struct TWord {
            QString text;
            double left, right;
        };
        std::vector<TWord> words;
        static const QRegularExpression word(
            R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
        const QString bbox = QString::fromUtf8(boxes.readAllStandardOutput());
        for (const auto& found : word.globalMatch(bbox))
            words.push_back(
                {found.captured(3), found.captured(1).toDouble(), found.captured(2).toDouble()});
        // Nothing runs off the paper's right edge.
        static const QRegularExpression page(R"re(<page width="([\d.]+)")re");
        const double pageWidth = page.match(bbox).captured(1).toDouble();
        QVERIFY(pageWidth > 0);
        QString printed;
        for (const TWord& w : words) {
            printed += w.text + ' ';
            QVERIFY2(w.right <= pageWidth, qPrintable(w.text + " is off the paper"));
        }
        for (const char* screenOnly : {"Осталось сделать", "Ещё не сделано", "Всё сделано"})
            QVERIFY2(!printed.contains(QString::fromUtf8(screenOnly)), screenOnly);

        const auto at = [&](const QString& text, std::size_t from) {
            for (std::size_t i = from; i < words.size(); ++i)
                if (words[i].text == text) return i;
            return words.size();
        };
        // The summary: from its caption on (the text reads a table's columns in any order; only
        // the last conclusion and the answers follow it).
        const std::size_t begin = at(QStringLiteral("Сводная"), 0);
        const std::size_t end = words.size();
        QVERIFY2(begin < end, "no summary table printed");
        QStringList inSummary;
        for (std::size_t i = begin; i < end; ++i) inSummary << words[i].text;
        for (const TExperimentForm& form : ReportForms())
            for (const TSectionForm& section : form.sections)
                for (const TItemForm& item : section.items)
                    if (item.id == "summary")
                        for (const TColumnForm& column : item.columns)
                            for (const QString& part :
                                 QString::fromUtf8(column.caption.data(),
                                                   qsizetype(column.caption.size()))
                                     .split(' ', Qt::SkipEmptyParts))
                                QVERIFY2(inSummary.contains(part),
                                         qPrintable(part + " broken in: " + inSummary.join(' ')));

        // The captions k, r, n, d stand centred over their columns, one after another.
        QFont font(QStringLiteral("sans-serif"));
        font.setPointSizeF(9);
        QPdfWriter measure(Folder("measure.pdf"));
        const double needed =
            QFontMetricsF(font, &measure).horizontalAdvance("N₀ =") * 72.0 / measure.resolution();
        std::vector<double> centres;
        for (const char* name : {"k", "r", "n", "d"}) {
            const std::size_t i = at(QString::fromUtf8(name), begin);
            QVERIFY2(i < end, qPrintable(name));
            centres.push_back((words[i].left + words[i].right) / 2);
        }
        for (std::size_t i = 1; i < centres.size(); ++i)
            QVERIFY2(centres[i] - centres[i - 1] >= needed,
                     qPrintable(QString("column %1 is %2 pt, «N₀ =» needs %3 pt")
                                    .arg(i)
                                    .arg(centres[i] - centres[i - 1])
                                    .arg(needed)));
    }
};

QTEST_MAIN(ReportWindowTest)
#include "ReportWindowTest.moc"
