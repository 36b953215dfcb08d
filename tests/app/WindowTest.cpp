#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "FFPBox.h"
#include "unAbout.h"
#include "unAnnouncer.h"
#include "unElements.h"
#include "unLayout.h"
#include "unPanelModel.h"
#include "unPictures.h"
#include "unScreenReader.h"
#include "unTrevalon.h"

namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Every character of a fixed-pitch font is as wide as any other.
bool IsFixedPitch(const QFont& font) {
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance('i') == metrics.horizontalAdvance('W');
}

// What the screen shows of a widget: its window's surface as the platform keeps it.
QImage OnScreen(QWidget& widget) {
    QWidget* window = widget.window();
    const QPoint at = widget.mapTo(window, QPoint());
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage();
}

// Every message box that opens is noted and closed with its OK button, as a student would.
class TBoxCloser : public QObject {
public:
    struct Box {
        QString title, text;
        QMessageBox::Icon icon;
        int buttons;
        bool ok, modal;
        QWidget* parent;
    };

    TBoxCloser() {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { CloseOpenBox(); });
        timer_.start();
    }

    std::vector<Box> boxes;
    std::function<void()> whileOpen;  // runs once for each box, before it is closed

private:
    void CloseOpenBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        boxes.push_back({box->windowTitle(), box->text(), box->icon(), int(box->buttons().size()),
                         box->button(QMessageBox::Ok) != nullptr, box->isModal(),
                         box->parentWidget()});
        if (whileOpen) whileOpen();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }
    QTimer timer_;
};

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TfrmTrevalon> main;
    std::unique_ptr<TAboutLink> aboutLink;
    std::unique_ptr<TBoxCloser> closer;
    QString helpFile;

    QWindow* Window() const { return main->windowHandle(); }
    TfrmAbout* About() const { return aboutLink->Window(); }
    bool AboutShown() const { return About() && About()->isVisible(); }

    QRect Place(const QString& name) const {
        if (TFlickerFreePaintBox* element = main->Element(name.toStdString()))
            return element->geometry();
        return main->Display()->geometry();
    }

    int Tag(const char* name) const { return main->Tag(name); }

    // The tags of the lamps prefix+"1" .. prefix+width as a word, e.g. Row("L11", 4) == "0011".
    QString Row(const QString& prefix, int width) const {
        QString word;
        for (int i = 1; i <= width; ++i)
            word += main->Tag((prefix + QString::number(i)).toStdString()) != 0 ? '1' : '0';
        return word;
    }

    // The named elements that are shown, of those in `names`, in layout order.
    QString Shown(TElementKind kind) const {
        QStringList names;
        for (const TElementPlace& place : kMainLayout) {
            if (place.kind != kind) continue;
            const QWidget* w = main->Element(place.name);
            if (!w) w = main->Display();
            if (w->isVisible()) names << Q(place.name);
        }
        return names.join(' ');
    }

    // A click sequence: "S41" left click, "S41:R" right, "S41:M" middle, "K211:D" double click.
    void Click(const QString& sequence) {
        for (const QString& step : sequence.split(' ', Qt::SkipEmptyParts)) {
            const QString name = step.section(':', 0, 0);
            const QString how = step.section(':', 1);
            const QPoint at = Place(name).center();
            if (how == "D") {
                QTest::mouseDClick(Window(), Qt::LeftButton, {}, at);
                continue;
            }
            const Qt::MouseButton button = how == "R"   ? Qt::RightButton
                                           : how == "M" ? Qt::MiddleButton
                                                        : Qt::LeftButton;
            QTest::mouseClick(Window(), button, {}, at);
        }
    }

    void TurnTo(int codeType, int mode) {
        for (int i = 1; i < codeType; ++i) Click("S41");
        for (int i = 1; i < mode; ++i) Click("S42");
        QCOMPARE(Tag("S41"), codeType);
        QCOMPARE(Tag("S42"), mode);
    }

    static QAccessibleInterface* Reader(QObject* object) {
        return QAccessible::queryAccessibleInterface(object);
    }

    // The main window active, as a student's is, so the focus moves as on the desktop.
    void Activate() {
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
    }

    // Tab until the element has the focus; false if it is never reached.
    bool TabTo(const char* name) {
        const QWidget* target = main->Widget(name);
        for (int i = 0; i < 20 && main->focusWidget() != target; ++i)
            QTest::keyClick(Window(), Qt::Key_Tab);
        return main->focusWidget() == target;
    }

    // Keys on the focused element: "Space" down and up, "Enter", "Right"/"Left" arrows; a name
    // such as "K213" is reached by Tab first.
    void Keys(const QString& sequence) {
        for (const QString& step : sequence.split(' ', Qt::SkipEmptyParts)) {
            if (step == "Space") {
                QTest::keyPress(Window(), Qt::Key_Space);
                QTest::keyRelease(Window(), Qt::Key_Space);
            } else if (step == "Enter") {
                QTest::keyClick(Window(), Qt::Key_Return);
            } else if (step == "Right" || step == "Left") {
                QTest::keyClick(Window(), step == "Right" ? Qt::Key_Right : Qt::Key_Left);
            } else {
                QVERIFY2(TabTo(qPrintable(step)), qPrintable(step));
            }
        }
    }

    // A lamp row as a screen reader reads it: "1" for each lamp named lit.
    QString ReadRow(const QString& prefix, int width) const {
        QString word;
        for (int i = 1; i <= width; ++i) {
            QWidget* lamp = main->Widget((prefix + QString::number(i)).toStdString());
            const QString name = Reader(lamp)->text(QAccessible::Name);
            word += name.endsWith(": горит") ? '1' : name.endsWith(": не горит") ? '0' : '?';
        }
        return word;
    }

    // Words written as "L11=0011 L23=010": each row of lamps holds the word, symbol 1 first.
    void CompareLamps(const QString& expected) {
        for (const QString& item : expected.split(' ', Qt::SkipEmptyParts)) {
            const QString prefix = item.section('=', 0, 0);
            const QString word = item.section('=', 1);
            QCOMPARE(prefix + "=" + Row(prefix, int(word.size())), item);
        }
    }

private slots:
    void initTestCase() { RegisterPanelFonts(); }

    void init() {
        main = std::make_unique<TfrmTrevalon>();
        aboutLink = std::make_unique<TAboutLink>(*main);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        closer = std::make_unique<TBoxCloser>();
        helpFile = HelpFilePath(QCoreApplication::applicationFilePath());
        QFile::remove(helpFile);
    }

    void cleanup() {
        QFile::remove(helpFile);
        closer.reset();
        aboutLink.reset();
        main.reset();
    }

    void beforeItIsShownEveryPaintBoxIsHiddenAndTheDisplayEmpty() {
        TfrmTrevalon fresh;
        for (const TElementPlace& place : kMainLayout) {
            if (place.kind == TElementKind::Display) continue;
            QVERIFY2(fresh.Element(place.name)->isHidden(), place.name.data());
            QCOMPARE(fresh.Tag(place.name), 0);
        }
        QVERIFY(!fresh.Display()->isHidden());
        QVERIFY(fresh.Display()->text().isEmpty());
    }

    // Lamps and keys stand by the panel's rule (a 30-pixel pitch in a row, boards at a
    // 230-pixel pitch); the rest by their own places.
    void elementsStandWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        const auto rowItem = [](char letter, int row, int group, int index) {
            const QString name = QString("%1%2%3%4").arg(letter).arg(row).arg(group).arg(index);
            const int left = 24 + 230 * (group - 1) + 30 * (index - 1);
            const int top = letter == 'K' ? 124 : row == 1 ? 44 : 94;
            QTest::newRow(qPrintable(name))
                << name << QRect(left, top, 26, letter == 'K' ? 30 : 26);
        };
        for (int row = 1; row <= 2; ++row) {
            for (int i = 1; i <= (row == 1 ? 7 : 5); ++i) rowItem('L', row, 1, i);
            for (int i = 1; i <= 7; ++i) rowItem('L', row, 2, i);
            for (int i = 1; i <= (row == 1 ? 7 : 3); ++i) rowItem('L', row, 3, i);
        }
        for (int i = 1; i <= 5; ++i) rowItem('K', 2, 1, i);
        for (int i = 1; i <= 7; ++i) rowItem('K', 2, 2, i);
        const struct {
            const char* name;
            QRect place;
        } others[] = {
            {"B0", {0, 0, 714, 524}},     {"B11", {14, 14, 226, 66}},
            {"B12", {244, 14, 226, 66}},  {"B13", {474, 14, 226, 66}},
            {"B21", {14, 84, 226, 116}},  {"B22", {244, 84, 226, 116}},
            {"B23", {474, 84, 226, 116}}, {"B3", {244, 14, 456, 186}},
            {"B41", {14, 224, 226, 286}}, {"B42", {244, 224, 226, 286}},
            {"B5", {474, 224, 226, 198}}, {"B6", {474, 426, 226, 84}},
            {"K61", {484, 436, 26, 30}},  {"K62", {484, 470, 26, 30}},
            {"S41", {52, 254, 150, 150}}, {"S42", {282, 254, 150, 150}},
            {"D5", {484, 234, 206, 178}},
        };
        for (const auto& item : others) QTest::newRow(item.name) << item.name << item.place;
    }
    void elementsStandWhereTheLayoutPutsThem() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QCOMPARE(Place(name), place);
    }

    // Which element a click at a point reaches, in a given configuration.
    void frontElementTakesTheClick_data() {
        QTest::addColumn<int>("codeType");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("receiver");
        QTest::newRow("work sheet over K221") << 1 << 1 << QPoint(267, 139) << "B3";
        QTest::newRow("work sheet over L134") << 1 << 1 << QPoint(587, 57) << "B3";
        QTest::newRow("K221 without the sheet") << 1 << 2 << QPoint(267, 139) << "K221";
        QTest::newRow("L134 in the sum row") << 1 << 2 << QPoint(587, 57) << "L134";
        QTest::newRow("L134 in the position row") << 6 << 3 << QPoint(587, 107) << "L134";
        QTest::newRow("syndrome rule, L134 hidden") << 1 << 3 << QPoint(587, 107) << "B23";
        QTest::newRow("switch over its board") << 1 << 1 << QPoint(127, 329) << "S41";
        QTest::newRow("switch board") << 1 << 1 << QPoint(20, 500) << "B41";
        QTest::newRow("display over its board") << 1 << 1 << QPoint(587, 323) << "D5";
        QTest::newRow("display board margin") << 1 << 1 << QPoint(479, 300) << "B5";
        QTest::newRow("help key") << 1 << 1 << QPoint(497, 451) << "K61";
        QTest::newRow("key board") << 1 << 1 << QPoint(650, 480) << "B6";
        QTest::newRow("gap between boards") << 1 << 1 << QPoint(242, 100) << "B0";
    }
    void frontElementTakesTheClick() {
        QFETCH(int, codeType);
        QFETCH(int, mode);
        QFETCH(QPoint, point);
        QFETCH(QString, receiver);
        TurnTo(codeType, mode);
        const QWidget* front = main->childAt(point);
        QVERIFY(front);
        QCOMPARE(front->objectName(), receiver);
    }

    void startsWithBothSwitchesAtOne() {
        QCOMPARE(Tag("S41"), 1);
        QCOMPARE(Tag("S42"), 1);
        QCOMPARE(main->windowTitle(),
                 QString("Trevalon v1.0 - Код с проверкой на чётность - Корректирующий код"));
        QCOMPARE(main->Display()->Text(), QString("Перв. код : 000\r\nКорр. код : 0000"));
        QCOMPARE(Shown(TElementKind::Board), QString("B0 B11 B21 B41 B42 B6 B5 B3"));
        QCOMPARE(Shown(TElementKind::Lamp), QString("L111 L112 L113 L114 L211 L212 L213"));
        QCOMPARE(Shown(TElementKind::Key), QString("K211 K212 K213 K61 K62"));
        QCOMPARE(Shown(TElementKind::Switch), QString("S41 S42"));
        for (const char* board : {"B0", "B11", "B21", "B3", "B41", "B42", "B5", "B6"})
            QCOMPARE(Tag(board), 1);
        for (const char* board : {"B12", "B13", "B22", "B23"}) QCOMPARE(Tag(board), 0);
        for (const TElementPlace& place : kMainLayout)
            if (place.kind == TElementKind::Lamp || place.kind == TElementKind::Key)
                QCOMPARE(main->Tag(place.name), 0);
    }

    void windowIsFixedCentredAndHasNoMaximiseButton() {
        QCOMPARE(main->size(), QSize(714, 524));
        QCOMPARE(main->minimumSize(), QSize(714, 524));
        QCOMPARE(main->maximumSize(), QSize(714, 524));
        main->resize(900, 700);
        QCOMPARE(main->size(), QSize(714, 524));
        const Qt::WindowFlags flags = main->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        const QPoint offset =
            main->frameGeometry().center() - main->screen()->availableGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 30,
                 qPrintable(QString("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
    }

    // Showing the window again (after a hide or a minimise) must not set the bench up anew.
    void showingAgainKeepsTheBench() {
        Click("S41 S41 K211");
        main->hide();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QCOMPARE(Tag("S41"), 3);
        QCOMPARE(Tag("L211"), 1);
    }

    void switchesTurnWithinTheirBounds_data() {
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<int>("codeType");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("movedTop");
        QTest::newRow("left turns the code on")
            << "S41" << 2 << 1 << "Код с повторением без инверсии - Корректирующий код" << 44;
        QTest::newRow("code stops at 7")
            << "S41 S41 S41 S41 S41 S41 S41 S41" << 7 << 1
            << "Систематический код Хэмминга - Корректирующий код" << 44;
        QTest::newRow("right at 1 stays")
            << "S41:R S42:R" << 1 << 1 << "Код с проверкой на чётность - Корректирующий код" << 44;
        QTest::newRow("right turns back")
            << "S41 S41 S41:R S42 S42 S42:R" << 2 << 2
            << "Код с повторением без инверсии - Хэммингово расстояние" << 44;
        QTest::newRow("middle does not turn")
            << "S41 S41:M S42:M" << 2 << 1 << "Код с повторением без инверсии - Корректирующий код"
            << 44;
        QTest::newRow("mode stops at 3 and moves L134-L137 down")
            << "S42 S42 S42 S42" << 1 << 3 << "Код с проверкой на чётность - Синдром ошибки" << 94;
        QTest::newRow("code turned in mode 3 leaves them down")
            << "S42 S42 S41" << 2 << 3 << "Код с повторением без инверсии - Синдром ошибки" << 94;
        QTest::newRow("double click turns two steps")
            << "S41:D S42:D" << 3 << 3 << "Код с повторением и инверсией - Синдром ошибки" << 94;
    }
    void switchesTurnWithinTheirBounds() {
        QFETCH(QString, clicks);
        QFETCH(int, codeType);
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(int, movedTop);
        Click(clicks);
        QCOMPARE(Tag("S41"), codeType);
        QCOMPARE(Tag("S42"), mode);
        QCOMPARE(main->windowTitle(), "Trevalon v1.0 - " + caption);
        QCOMPARE(main->Display()->Text(), Q(BenchConfigFor(codeType, mode).DisplayText));
        for (const char* lamp : {"L134", "L135", "L136", "L137"})
            QCOMPARE(main->Element(lamp)->y(), movedTop);
    }

    // A click that does not turn a switch still starts the experiment afresh.
    void clickAtTheEndStopRestartsTheExperiment() {
        TurnTo(7, 1);
        Click("K211 K213");
        QCOMPARE(Row("L11", 7), QString("1010101"));
        Click("S41");
        QCOMPARE(Tag("S41"), 7);
        QCOMPARE(Row("L21", 4), QString("0000"));
        QCOMPARE(Row("L11", 7), QString("0000000"));
        QCOMPARE(main->Display()->Text(), Q(BenchConfigFor(7, 1).DisplayText));
    }

    void keyClicksRunTheExperiment_data() {
        QTest::addColumn<int>("codeType");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<QString>("lamps");
        QTest::addColumn<QString>("displayLine");
        QTest::newRow("parity 001") << 1 << 1 << "K213"
                                    << "L21=001 L11=0011"
                                    << "Корр. код : 0011";
        QTest::newRow("parity back to 000") << 1 << 1 << "K213 K213"
                                            << "L21=000 L11=0000"
                                            << "Корр. код : 0000";
        QTest::newRow("double click is two presses") << 1 << 1 << "K211:D"
                                                     << "L21=000 L11=0000"
                                                     << "Перв. код : 000";
        QTest::newRow("systematic Hamming 1000") << 7 << 1 << "K211"
                                                 << "L21=1000 L11=1000110"
                                                 << "Корр. код : 1000110";
        QTest::newRow("constant weight 10010") << 5 << 1 << "K215 K211"
                                               << "L21=10010 L11=10010"
                                               << "Корр. код : 10010";
        QTest::newRow("distance 2") << 1 << 2 << "K212 K213 K221 K223"
                                    << "L11=0110 L12=1010 L13=1100 L23=010"
                                    << "Хэм. расст. : 010[2]";
        QTest::newRow("distance 7") << 6 << 2 << "K221 K222 K223 K224"
                                    << "L11=0000000 L12=1111111 L23=111"
                                    << "Хэм. расст. : 111[7]";
        QTest::newRow("parity error detected") << 1 << 3 << "K212 K213 K224"
                                               << "L12=0111 L13=1"
                                               << "Обнар. ош. : Да";
        QTest::newRow("Hamming error at 3") << 6 << 3 << "K223"
                                            << "L22=0010000 L23=001 L13=0110000"
                                            << "Иск. симв. : 0010000[3]";
    }
    void keyClicksRunTheExperiment() {
        QFETCH(int, codeType);
        QFETCH(int, mode);
        QFETCH(QString, clicks);
        QFETCH(QString, lamps);
        QFETCH(QString, displayLine);
        TurnTo(codeType, mode);
        Click(clicks);
        CompareLamps(lamps);
        const QStringList lines = main->Display()->Text().split("\r\n");
        QVERIFY2(lines.contains(displayLine), qPrintable(main->Display()->Text()));
        for (const TElementPlace& place : kMainLayout)
            if (place.kind == TElementKind::Key) QCOMPARE(main->Tag(place.name), 0);
    }

    // The same clicks on the window and on the in-memory panel leave the same bench: nothing
    // is lost or added on the way from the mouse to the bench logic.
    void windowRunsTheBenchLogicUnchanged_data() {
        QTest::addColumn<QString>("clicks");
        QTest::newRow("turns and keys") << "S41:D S42 K211 K212 K221 S41:R K213";
        QTest::newRow("bounds and other buttons") << "S42 S42 S42 S42:M S41:R S41:M K223 K221";
        QTest::newRow("constant weight refusals") << "S41:D S41:D K211 K212 K215 K211 K213";
        QTest::newRow("constant weight distance") << "S41:D S41:D S42 K221 K224 K223 K213";
        QTest::newRow("Hamming syndrome") << "S41:D S41:D S41:D S42:D K211 K222 K227 K214";
        QTest::newRow("keys under the work sheet") << "K221 K227 S41 K224 S42:R";
    }
    void windowRunsTheBenchLogicUnchanged() {
        QFETCH(QString, clicks);
        TPanelModel model;
        SetupElements(model);
        ConfigureBench(model);
        for (const QString& step : clicks.split(' ')) {
            const std::string name = step.section(':', 0, 0).toStdString();
            const QString how = step.section(':', 1);
            const TMouseButton button = how == "R"   ? TMouseButton::Right
                                        : how == "M" ? TMouseButton::Other
                                                     : TMouseButton::Left;
            // Under the work sheet a key is not reached at all.
            if (name[0] == 'K' && !model.at(name).visible) continue;
            if (model.at("B3").visible && name[0] == 'K' && name[2] != '1') continue;
            for (int press = 0; press < (how == "D" ? 2 : 1); ++press) {
                if (name[0] == 'S')
                    PressSwitch(model, name, button);
                else {
                    PressKey(model, name);
                    ReleaseKey(model, name);
                }
            }
        }
        Click(clicks);
        for (const TElementPlace& place : kMainLayout) {
            const TPanelModel::Element& expected = model.at(place.name);
            QCOMPARE(main->Tag(place.name), expected.tag);
            const QWidget* w = main->Element(place.name);
            if (!w) continue;
            QVERIFY2(w->isVisible() == expected.visible, place.name.data());
            QCOMPARE(w->y(), expected.top);
        }
        QCOMPARE(main->windowTitle(), Q(model.caption));
        QCOMPARE(main->Display()->Text(), Q(model.display));
        QCOMPARE(int(closer->boxes.size()),
                 int(model.EventsOf(TPanelModel::EventKind::Warning).size()));
    }

    // A bench key acts when it goes down and comes up on release, wherever the pointer is by
    // then; the release never reaches what lies under the pointer.
    void keyActsOnPressAndComesUpOnRelease() {
        QTest::mousePress(Window(), Qt::LeftButton, {}, Place("K213").center());
        QCOMPARE(Tag("K213"), 1);
        QCOMPARE(Row("L21", 3), QString("001"));
        QCOMPARE(main->Display()->Text(), QString("Перв. код : 001\r\nКорр. код : 0011"));
        QTest::mouseMove(Window(), Place("S41").center());
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, Place("S41").center());
        QCOMPARE(Tag("K213"), 0);
        QCOMPARE(Tag("S41"), 1);
        QCOMPARE(Row("L21", 3), QString("001"));
    }

    // A second button pressed on a held key is another press of the same key, wherever the
    // pointer is; the key is up once any of the buttons is let go.
    void secondButtonOnAHeldKey() {
        QTest::mousePress(Window(), Qt::LeftButton, {}, Place("K211").center());
        QTest::mousePress(Window(), Qt::RightButton, {}, Place("K212").center());
        QCOMPARE(Tag("K211"), 1);
        QCOMPARE(Tag("K212"), 0);
        QCOMPARE(Row("L21", 3), QString("000"));
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, Place("K212").center());
        QCOMPARE(Tag("K211"), 0);
        QTest::mouseRelease(Window(), Qt::RightButton, {}, Place("K212").center());
        QCOMPARE(Tag("K211"), 0);
        QCOMPARE(Tag("K212"), 0);
        Click("K212");
        QCOMPARE(Row("L21", 3), QString("010"));
    }

    // Where the work sheet B3 is shown it takes every click on its area, even over a key that
    // is shown beneath it.
    void workSheetCoversTheKeysBeneathIt() {
        TurnTo(1, 2);
        Click("K221");
        QCOMPARE(Tag("L221"), 1);
        main->SetTag("B3", 1);
        main->SetVisible("B3", true);
        QVERIFY(main->Element("K221")->isVisible());
        Click("K221 K221:R K221:M");  // three presses: any that got through would show
        QCOMPARE(Tag("L221"), 1);
        QCOMPARE(Tag("K221"), 0);
        main->SetVisible("B3", false);
        Click("K221");
        QCOMPARE(Tag("L221"), 0);
    }

    // The refused third one: the box opens while the key is held; the key is up again when the
    // box has gone, whether the button came up while it was open or only afterwards.
    void refusalBoxLeavesNoKeyDown_data() {
        QTest::addColumn<bool>("releaseWhileOpen");
        QTest::newRow("released while the box is open") << true;
        QTest::newRow("released after the box") << false;
    }
    void refusalBoxLeavesNoKeyDown() {
        QFETCH(bool, releaseWhileOpen);
        TurnTo(5, 1);
        int keyWhileOpen = -1;
        closer->whileOpen = [&] {
            keyWhileOpen = Tag("K211");
            if (releaseWhileOpen)
                QTest::mouseRelease(Window(), Qt::LeftButton, {}, Place("K211").center());
        };
        QTest::mousePress(Window(), Qt::LeftButton, {}, Place("K211").center());
        if (!releaseWhileOpen)
            QTest::mouseRelease(Window(), Qt::LeftButton, {}, Place("K211").center());
        QCOMPARE(int(closer->boxes.size()), 1);
        const TBoxCloser::Box& box = closer->boxes.front();
        QCOMPARE(box.title, QString("ВНИМАНИЕ!!!"));
        QCOMPARE(box.text, QString("Код с постоянным весом должен содержать только две единицы!"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.buttons, 1);
        QVERIFY(box.ok);
        QVERIFY(box.modal);
        QCOMPARE(box.parent, main.get());
        QCOMPARE(keyWhileOpen, 0);
        QCOMPARE(Tag("K211"), 0);
        QCOMPARE(Row("L21", 5), QString("00011"));
        QCOMPARE(main->Display()->Text(), QString("Корр. код : 00011"));
        Click("K215");
        QCOMPARE(Row("L21", 5), QString("00010"));
        QCOMPARE(main->Display()->Text(),
                 QString("ВНИМАНИЕ!!!\r\nКод с постоянным весом должен содержать две единицы!"));
    }

    void helpPathFollowsTheProgramFile_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("help");
        QTest::newRow("no extension") << "/opt/bench/Trevalon"
                                      << "/opt/bench/Trevalon.chm";
        QTest::newRow("extension replaced") << "/opt/bench/Trevalon.exe"
                                            << "/opt/bench/Trevalon.chm";
        QTest::newRow("other base name") << "/home/u/stend.bin"
                                         << "/home/u/stend.chm";
        QTest::newRow("dot in a folder only") << "/opt/v1.0/Trevalon"
                                              << "/opt/v1.0/Trevalon.chm";
        QTest::newRow("last extension only") << "/opt/Trevalon.x86.run"
                                             << "/opt/Trevalon.x86.chm";
        QTest::newRow("Windows path") << "C:/Program Files/TREVALON.EXE"
                                      << "C:/Program Files/TREVALON.chm";
    }
    void helpPathFollowsTheProgramFile() {
        QFETCH(QString, program);
        QFETCH(QString, help);
        QCOMPARE(HelpFilePath(program), help);
    }

    // K61 does nothing but go down; on release it looks for the help file anew each time. With
    // the file there and no program to open it (an empty PATH), the box says what to install.
    void helpKeyOpensTheFileOrWarns() {
        const QString bench = main->Display()->Text();
        QTest::mousePress(Window(), Qt::LeftButton, {}, Place("K61").center());
        QCOMPARE(Tag("K61"), 1);
        QCOMPARE(int(closer->boxes.size()), 0);
        int keyWhileOpen = -1;
        closer->whileOpen = [&] { keyWhileOpen = Tag("K61"); };
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, Place("K61").center());
        QCOMPARE(int(closer->boxes.size()), 1);
        QCOMPARE(keyWhileOpen, 0);
        // The text names Trevalon.chm whatever the program file is called (here the test's).
        QCOMPARE(closer->boxes[0].text, QString("Файл помощи Trevalon.chm не найден!"));
        QCOMPARE(closer->boxes[0].title, QString("ВНИМАНИЕ!!!"));
        QCOMPARE(closer->boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(closer->boxes[0].parent, main.get());
        Click("K61");
        QCOMPARE(int(closer->boxes.size()), 2);

        QFile file(helpFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QTemporaryDir emptyPath;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", emptyPath.path().toLocal8Bit());
        QSignalSpy done(main.get(), &TfrmTrevalon::HelpDone);
        Click("K61");
        QVERIFY(QTest::qWaitFor([&] { return !done.isEmpty(); }));
        qputenv("PATH", path);
        QCOMPARE(int(closer->boxes.size()), 3);
        QVERIFY2(closer->boxes[2].text.contains("xdg-utils"), qPrintable(closer->boxes[2].text));
        QCOMPARE(closer->boxes[2].parent, main.get());

        QVERIFY(QFile::remove(helpFile));
        Click("K61");
        QCOMPARE(int(closer->boxes.size()), 4);
        QCOMPARE(closer->boxes[3].text, QString("Файл помощи Trevalon.chm не найден!"));
        QCOMPARE(main->Display()->Text(), bench);
        QCOMPARE(Tag("K61"), 0);
    }

    void aboutKeyShowsAboutAndDisablesTheBench() {
        Click("S41 K211 K213");
        const QString bench = main->Display()->Text();
        const QString lamps = Row("L11", 6) + Row("L21", 3);
        const QImage displayBefore = OnScreen(*main->Display());

        // Not built before it is first asked for, so that starting the program does not wait
        // for it.
        QTest::mousePress(Window(), Qt::LeftButton, {}, Place("K62").center());
        QCOMPARE(Tag("K62"), 1);
        QVERIFY(!About());
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, Place("K62").center());
        QCOMPARE(Tag("K62"), 0);
        TfrmAbout* about = About();
        QVERIFY(about && about->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QVERIFY(!main->isEnabled());
        QVERIFY(!about->isModal());
        // The bench waits unchanged behind the About window; it does not grey out.
        QCOMPARE(OnScreen(*main->Display()), displayBefore);

        // Centred over the main window the first time.
        const QPoint offset = about->frameGeometry().center() - main->frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2,
                 qPrintable(QString("off centre by %1, %2").arg(offset.x()).arg(offset.y())));

        // The bench takes no clicks and cannot be closed meanwhile.
        Click("S41 K212 K62");
        QCOMPARE(Tag("S41"), 2);
        QCOMPARE(Row("L11", 6) + Row("L21", 3), lamps);
        QVERIFY(!main->close());
        QVERIFY(main->isVisible());

        QVERIFY(about->close());
        QVERIFY(!about->isVisible());
        QVERIFY(main->isEnabled());
        QCOMPARE(main->Display()->Text(), bench);
        QCOMPARE(Row("L11", 6) + Row("L21", 3), lamps);
        Click("K212");
        QCOMPARE(Row("L21", 3), QString("111"));
    }

    // Hidden, not destroyed: the next showing is the same window at the place it was left,
    // even if the main window has moved since.
    void aboutKeepsItsPlace() {
        Click("K62");
        TfrmAbout* about = About();
        QVERIFY(about);
        QPointer<TfrmAbout> shown = about;
        about->move(40, 30);
        QTRY_COMPARE(about->pos(), QPoint(40, 30));
        about->close();
        main->move(60, 50);
        QTRY_COMPARE(main->pos(), QPoint(60, 50));
        Click("K62");
        QVERIFY(shown);
        QCOMPARE(About(), about);
        QVERIFY(about->isVisible());
        QCOMPARE(about->pos(), QPoint(40, 30));
        about->close();
        QVERIFY(main->isEnabled());
    }

    void aboutWindowLayout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("fixedPitch");
        QTest::newRow("product") << "lblProduct" << QRect(8, 7, 360, 34) << "Trevalon v1.0" << 19
                                 << true << true;
        QTest::newRow("description 1") << "lblDescription1" << QRect(8, 56, 360, 34)
                                       << "Эмулятор лабораторного стенда" << 13 << false << true;
        QTest::newRow("description 2")
            << "lblDescription2" << QRect(8, 85, 360, 34) << "для изучения корректирующих кодов"
            << 13 << false << true;
        QTest::newRow("description 3")
            << "lblDescription3" << QRect(8, 117, 360, 34)
            << "Дисциплина : Теория Передачи Информации" << 13 << false << true;
        QTest::newRow("credits") << "memParticipants" << QRect(8, 160, 360, 178) << "" << 11
                                 << false << false;
        QTest::newRow("icon") << "imgIcon" << QRect(8, 8, 32, 32) << "" << 0 << false << false;
        QTest::newRow("base bevel")
            << "bvlBase" << QRect(0, 0, 376, 346) << "" << 0 << false << false;
        QTest::newRow("upper rule")
            << "bvlDelimeter1" << QRect(8, 48, 360, 8) << "" << 0 << false << false;
        QTest::newRow("lower rule")
            << "bvlDelimeter2" << QRect(8, 151, 360, 8) << "" << 0 << false << false;
    }
    void aboutWindowLayout() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(bool, fixedPitch);
        Click("K62");
        TfrmAbout* about = About();
        QVERIFY(about);
        about->close();
        QCOMPARE(about->windowTitle(), QString("О Программе"));
        QCOMPARE(about->size(), QSize(376, 346));
        QCOMPARE(about->minimumSize(), about->maximumSize());
        const Qt::WindowFlags flags = about->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));

        auto* item = about->findChild<QWidget*>(name);
        QVERIFY(item);
        QCOMPARE(item->geometry(), place);
        if (pixelSize != 0) {
            QCOMPARE(item->font().pixelSize(), pixelSize);
            QCOMPARE(item->font().bold(), bold);
            QCOMPARE(IsFixedPitch(item->font()), fixedPitch);
        }
        if (!text.isEmpty()) {
            auto* label = qobject_cast<QLabel*>(item);
            QVERIFY(label);
            QCOMPARE(label->text(), text);
            QCOMPARE(label->alignment(), Qt::Alignment(Qt::AlignCenter));
            QVERIFY(label->autoFillBackground());
        }
    }

    // The list of people: a title, then role groups of names, one blank line between groups.
    void creditsListFollowsItsStructure() {
        Click("K62");
        TfrmAbout* about = About();
        QVERIFY(about);
        about->close();
        QPlainTextEdit* list = about->Participants();
        // The list is the built-in file as a department wrote it, whatever its groups.
        QFile file(":/credits.txt");
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QCOMPARE(list->toPlainText() + '\n', QString::fromUtf8(file.readAll()));

        // A title, an empty line, then groups: a heading and at least one name each, one empty
        // line between two groups and none after the last.
        const QStringList lines = list->toPlainText().split('\n');
        QVERIFY(lines.size() >= 4);
        QVERIFY2(lines[0].endsWith(" :"), qPrintable(lines[0]));
        QCOMPARE(lines[1], QString());
        int groups = 0;
        for (qsizetype i = 2; i < lines.size();) {
            QVERIFY2(!lines[i].isEmpty(), qPrintable(QString("two empty lines at %1").arg(i)));
            const QString heading = lines[i++];
            int names = 0;
            for (; i < lines.size() && !lines[i].isEmpty(); ++i) ++names;
            QVERIFY2(names > 0, qPrintable(heading + " has no names"));
            ++groups;
            if (i < lines.size()) {
                ++i;  // the empty line between groups
                QVERIFY2(i < lines.size(), "the list ends with an empty line");
            }
        }
        QVERIFY(groups > 0);

        QVERIFY(list->isReadOnly());
        QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(list->palette().color(QPalette::Base), QColor(Qt::black));
        QCOMPARE(list->palette().color(QPalette::Text), QColor(Qt::white));
        for (QWidget* w : about->findChildren<QWidget*>())
            if (w->focusPolicy() & Qt::TabFocus)
                QVERIFY2(w == list, qPrintable(w->objectName() + " takes the focus"));
        Click("K62");
        QTRY_COMPARE(QApplication::focusWidget(), list);
        about->close();
    }

    // The display shows CR LF as line breaks, wraps long lines and keeps the exact text.
    void displayShowsTheTextAsGiven() {
        TStaticText* display = main->Display();
        const QRect place = display->geometry();
        const std::string text =
            "Перв. код  : 0000\r\nКомментарий очень длинный и не входит в одну строку\r\n"
            "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12";
        main->ShowOnDisplay(text);
        QCoreApplication::processEvents();
        QCOMPARE(display->Text(), Q(text));
        QVERIFY(!display->text().contains('\r'));
        QCOMPARE(display->geometry(), place);
        QVERIFY(display->wordWrap());
        QCOMPARE(display->alignment(), Qt::AlignLeft | Qt::AlignTop);
        QCOMPARE(display->focusPolicy(), Qt::NoFocus);
        QVERIFY(display->font().bold());
        QCOMPARE(display->font().pixelSize(), 13);
        QVERIFY(IsFixedPitch(display->font()));
        // The built-in face itself, whatever the system has of similar names.
        QCOMPARE(QFontInfo(display->font()).family(), PanelFontFamily(TPanelFont::Mono));
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(display);
        QVERIFY(reader && reader->textInterface());
        QCOMPARE(reader->textInterface()->text(0, reader->textInterface()->characterCount()),
                 display->text());

        // Drawn as a label with plain line breaks would be: no glyph for the CR.
        QLabel plain;
        plain.setFont(display->font());
        plain.setPalette(display->palette());
        plain.setAutoFillBackground(true);
        plain.setWordWrap(true);
        plain.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        plain.setFixedSize(display->size());
        plain.setText(Q(text).replace("\r\n", "\n"));
        QCOMPARE(display->grab().toImage(), plain.grab().toImage());
        QCOMPARE(display->grab().toImage().pixelColor(display->width() - 2, display->height() - 2),
                 QColor(200, 210, 219));
    }

    // A panel has its own colours: under a dark desktop theme every element, the display's text
    // included, looks as it does under the light one.
    void panelLooksTheSameUnderADarkTheme() {
        TurnTo(6, 3);
        Click("K211 K225");
        const QImage light = main->grab().toImage();
        const QPalette saved = QApplication::palette();
        QPalette dark(QColor(53, 53, 53), QColor(35, 35, 35));
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(role, QColor(230, 230, 230));
        QApplication::setPalette(dark);
        QCoreApplication::processEvents();
        const QImage darkened = main->grab().toImage();
        QApplication::setPalette(saved);
        QCOMPARE(main->Display()->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY(darkened == light);
    }

    void clicksOnBoardsLampsAndDisplayDoNothing() {
        TurnTo(1, 2);
        Click("K212");
        const QString title = main->windowTitle();
        const QString text = main->Display()->Text();
        const QString lamps = Row("L11", 4) + Row("L12", 4) + Row("L13", 4) + Row("L21", 3);
        Click("B11 B21 B5 B6 B12 B13 B22 B23 L111 L212 L221 D5 L212:R D5:D");
        QCOMPARE(main->windowTitle(), title);
        QCOMPARE(main->Display()->Text(), text);
        QCOMPARE(Row("L11", 4) + Row("L12", 4) + Row("L13", 4) + Row("L21", 3), lamps);
        QVERIFY(closer->boxes.empty());
        QVERIFY(!AboutShown());
    }

    // Every shown element shows the picture that its name and tag select.
    void elementsShowTheirPictures_data() {
        QTest::addColumn<int>("codeType");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("clicks");
        QTest::newRow("start") << 1 << 1 << "";
        QTest::newRow("correlation distance") << 4 << 2 << "K211 K222";
        QTest::newRow("Hamming syndrome") << 6 << 3 << "K211 K225";
    }
    void elementsShowTheirPictures() {
        QFETCH(int, codeType);
        QFETCH(int, mode);
        QFETCH(QString, clicks);
        TurnTo(codeType, mode);
        Click(clicks);
        for (const TElementPlace& place : kMainLayout) {
            TFlickerFreePaintBox* element = main->Element(place.name);
            if (!element || !element->isVisible()) continue;
            // A fresh drawing over the plate colour, cut where the screen's pixels end.
            const QImage shown = element->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QImage expected(shown.size(), QImage::Format_RGB32);
            expected.setDevicePixelRatio(element->devicePixelRatioF());
            expected.fill(kPlateColour);
            QPainter painter(&expected);
            QVERIFY2(DrawPicture(painter, Q(PictureName(place.name, element->Tag))),
                     place.name.data());
            painter.end();
            QVERIFY2(shown == expected, place.name.data());
        }
    }

    // A tag without a picture is reported as a warning and leaves the element as it was, for
    // every kind of element.
    void missingPictureLeavesTheElementAlone_data() {
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("picture");
        QTest::newRow("board") << "B11" << 99 << "B1_99";
        QTest::newRow("lamp") << "L111" << 2 << "L2";
        QTest::newRow("key") << "K211" << -1 << "K-1";
        QTest::newRow("switch") << "S41" << 8 << "S41_8";
    }
    void missingPictureLeavesTheElementAlone() {
        QFETCH(QString, element);
        QFETCH(int, tag);
        QFETCH(QString, picture);
        const std::string name = element.toStdString();
        const QImage before = OnScreen(*main->Element(name));
        const QString warning = element + ": no picture \"" + picture + "\"";
        QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
        main->SetTag(name, tag);
        QCoreApplication::processEvents();
        QCOMPARE(OnScreen(*main->Element(name)), before);
    }

    // Every element the pair shows is an object of the window, in reading order, named and
    // valued as the bench logic says, at its place on the screen; nothing else is.
    void screenReaderGetsEveryShownElement_data() {
        QTest::addColumn<int>("codeType");
        QTest::addColumn<int>("mode");
        for (int codeType = 1; codeType <= 7; ++codeType)
            for (int mode = 1; mode <= 3; ++mode)
                QTest::addRow("%d.%d", codeType, mode) << codeType << mode;
    }
    void screenReaderGetsEveryShownElement() {
        QFETCH(int, codeType);
        QFETCH(int, mode);
        TurnTo(codeType, mode);
        Click("K211 K222");
        QAccessibleInterface* window = Reader(main.get());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), main->windowTitle());
        const std::vector<std::string_view> order = ReadingOrder(*main);
        QCOMPARE(window->childCount(), int(order.size()));
        for (int i = 0; i < int(order.size()); ++i) {
            const std::string_view name = order[std::size_t(i)];
            QWidget* widget = main->Widget(name);
            QAccessibleInterface* element = window->child(i);
            QVERIFY2(element && element->object() == widget, name.data());
            QCOMPARE(window->indexOfChild(element), i);
            QCOMPARE(element->parent()->object(), main.get());
            QVERIFY2(widget->isVisible(), name.data());
            QCOMPARE(element->text(QAccessible::Name), Q(AccessibleName(*main, name)));
            QCOMPARE(element->rect(), QRect(widget->mapToGlobal(QPoint()), widget->size()));
            const QAccessible::State state = element->state();
            QVERIFY(!state.invisible);
            switch (name.front()) {
                case 'L':
                    QCOMPARE(element->role(), QAccessible::Graphic);
                    QVERIFY(state.readOnly && !state.focusable);
                    QVERIFY(element->text(QAccessible::Name)
                                .endsWith(main->Tag(name) ? ": горит" : ": не горит"));
                    break;
                case 'K':
                    QCOMPARE(element->role(), QAccessible::Button);
                    QVERIFY(state.focusable && !state.pressed);
                    QCOMPARE(element->actionInterface()->actionNames().front(),
                             QAccessibleActionInterface::pressAction());
                    break;
                case 'S': {
                    QCOMPARE(element->role(), QAccessible::Slider);
                    QVERIFY(state.focusable);
                    QAccessibleValueInterface* value = element->valueInterface();
                    QVERIFY(value);
                    QCOMPARE(value->currentValue().toInt(), main->Tag(name));
                    QCOMPARE(value->minimumValue().toInt(), 1);
                    QCOMPARE(value->maximumValue().toInt(), SwitchPositions(name));
                    QCOMPARE(element->text(QAccessible::Value),
                             Q(SwitchValueText(name, main->Tag(name))));
                    break;
                }
                default:
                    QCOMPARE(element->role(), QAccessible::StatusBar);
                    QCOMPARE(element->textInterface()->text(0, 10000), main->Display()->text());
            }
        }
        // Nothing shown is left out, boards aside.
        int shown = 0;
        for (const TElementPlace& place : kMainLayout)
            shown += place.kind != TElementKind::Board && main->Widget(place.name)->isVisible();
        QCOMPARE(window->childCount(), shown);
    }

    // Tab walks the shown keys and switches in the bench's order and comes round again;
    // Shift+Tab walks back. A click gives no element the focus.
    void tabFollowsTheBenchOrder_data() { screenReaderGetsEveryShownElement_data(); }
    void tabFollowsTheBenchOrder() {
        QFETCH(int, codeType);
        QFETCH(int, mode);
        Activate();
        TurnTo(codeType, mode);
        Click("K211");
        QCOMPARE(main->focusWidget(), main.get());
        Activate();  // again, after a refusal box
        QStringList expected, forward, back;
        for (std::string_view name : FocusOrder(*main)) expected << Q(name);
        for (qsizetype i = 0; i <= expected.size(); ++i) {
            QTest::keyClick(Window(), Qt::Key_Tab);
            QWidget* focused = main->focusWidget();
            QVERIFY(focused && focused->isVisible());
            QVERIFY(Reader(focused)->state().focused);
            forward << focused->objectName();
        }
        QCOMPARE(forward, expected + QStringList{expected.front()});
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QTest::keyClick(Window(), Qt::Key_Backtab, Qt::ShiftModifier);
            back.prepend(main->focusWidget()->objectName());
        }
        QCOMPARE(back, expected);
    }

    // One worked example of each experiment with the keyboard alone, read back as a screen
    // reader reads it: the lamps by their names, the display by its text.
    void keyboardAloneRunsEachExperiment_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("lamps");
        QTest::addColumn<QString>("displayLine");
        QTest::newRow("constant weight code") << "S41 Right Right Right Right K215 Space K211 Enter"
                                              << "L11=10010"
                                              << "Корр. код : 10010";
        QTest::newRow("Hamming distance") << "S42 Right K212 Space K213 Enter K221 Space K223 Space"
                                          << "L11=0110 L12=1010 L13=1100 L23=010"
                                          << "Хэм. расст. : 010[2]";
        QTest::newRow("error syndrome")
            << "S41 Right Right Right Right Right Left Right S42 Right Right Left Right K223 Space"
            << "L22=0010000 L23=001 L13=0110000"
            << "Иск. симв. : 0010000[3]";
    }
    void keyboardAloneRunsEachExperiment() {
        QFETCH(QString, keys);
        QFETCH(QString, lamps);
        QFETCH(QString, displayLine);
        Activate();
        Keys(keys);
        for (const QString& item : lamps.split(' ')) {
            const QString prefix = item.section('=', 0, 0), word = item.section('=', 1);
            QCOMPARE(prefix + "=" + ReadRow(prefix, int(word.size())), item);
        }
        QAccessibleTextInterface* display = Reader(main->Display())->textInterface();
        const QStringList lines = display->text(0, display->characterCount()).split('\n');
        QVERIFY2(lines.contains(displayLine), qPrintable(lines.join('|')));
        QVERIFY(closer->boxes.empty());
        for (const TElementPlace& place : kMainLayout)
            if (place.kind == TElementKind::Key) QCOMPARE(main->Tag(place.name), 0);
    }

    // Space holds a key down as a held button does, an arrow at an end stop restarts the
    // experiment as a click there does; the element acted on tells what changed, until the
    // focus moves on.
    void keysWorkAsTheMouseAndAreAnnounced() {
        Activate();
        Keys("K213");
        QTest::keyPress(Window(), Qt::Key_Space);
        QCOMPARE(Tag("K213"), 1);
        QVERIFY(Reader(main->Widget("K213"))->state().pressed);
        // Held down, Space repeats; the key is not pressed again.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                         true);
        QCoreApplication::sendEvent(main->Element("K213"), &repeat);
        QCOMPARE(Row("L21", 3), QString("001"));
        QTest::keyRelease(Window(), Qt::Key_Space);
        QCOMPARE(Tag("K213"), 0);
        QCOMPARE(Reader(main->Widget("K213"))->text(QAccessible::Description),
                 QString("Первичный код: 0 0 1. Корректирующий код: 0 0 1 1"));
        // Said by a notification inside the status bar, which Orca speaks without a role word.
        auto* announcer = main->Display()->findChild<TAnnouncer*>();
        QVERIFY(announcer && announcer->isVisible());
        QAccessibleInterface* notification = Reader(announcer);
        QCOMPARE(notification->role(), QAccessible::Notification);
        QCOMPARE(notification->text(QAccessible::Name),
                 QString("Первичный код: 0 0 1. Корректирующий код: 0 0 1 1"));
        QCOMPARE(notification->parent()->role(), QAccessible::StatusBar);

        Keys("S41 Left");
        QCOMPARE(Tag("S41"), 1);
        QCOMPARE(Row("L21", 3), QString("000"));  // restarted, as a right click there does
        Keys("Right");
        QCOMPARE(Tag("S41"), 2);
        QCOMPARE(main->focusWidget(), main->Widget("S41"));
        // The position once, with its name, then the new caption.
        QCOMPARE(Reader(main->Widget("S41"))->text(QAccessible::Description),
                 "2. Код с повторением без инверсии. " +
                     main->windowTitle().mid(Q(kProductName).size() + 3));
        QCOMPARE(announcer->Text(), Reader(main->Widget("S41"))->text(QAccessible::Description));
        Keys("K211");
        QVERIFY(Reader(main->Widget("S41"))->text(QAccessible::Description).isEmpty());
    }

    // The focus goes back to the key that opened a warning box or the About window; Enter or
    // Escape closes the box, Escape the About window, F1 is the help key anywhere.
    void focusComesBackAfterBoxesAndAbout() {
        Activate();
        TurnTo(5, 1);
        QAccessible::Role boxRole = QAccessible::NoRole;
        closer->whileOpen = [&] {
            QWidget* box = QApplication::activeModalWidget();
            boxRole = Reader(box)->role();
            QTest::keyClick(box, Qt::Key_Escape);
        };
        Keys("K211 Space");
        QCOMPARE(int(closer->boxes.size()), 1);
        QCOMPARE(boxRole, QAccessible::AlertMessage);
        QCOMPARE(Tag("K211"), 0);
        Activate();
        QCOMPARE(QApplication::focusWidget(), main->Widget("K211"));
        QVERIFY(main->Element("K211")->ShowsFocusRing());

        closer->whileOpen = [&] {
            QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
        };
        QTest::keyClick(Window(), Qt::Key_F1);
        QCOMPARE(int(closer->boxes.size()), 2);
        QCOMPARE(closer->boxes.back().text, QString("Файл помощи Trevalon.chm не найден!"));
        Activate();
        QCOMPARE(QApplication::focusWidget(), main->Widget("K211"));

        Keys("K62 Enter");
        QVERIFY(AboutShown());
        QVERIFY(QTest::qWaitForWindowActive(About()));
        QAccessibleInterface* about = Reader(About());
        QCOMPARE(about->text(QAccessible::Name), QString("О Программе"));
        QAccessibleInterface* credits = Reader(About()->Participants());
        QVERIFY(credits->state().focused);
        QVERIFY(credits->textInterface()->characterCount() > 0);
        QTest::keyClick(About()->windowHandle(), Qt::Key_Escape);
        QVERIFY(!AboutShown());
        Activate();
        QCOMPARE(QApplication::focusWidget(), main->Widget("K62"));
        QVERIFY(main->Element("K62")->ShowsFocusRing());
    }

    // With the mouse the window looks as it always has: no element takes the focus, no ring is
    // drawn. The ring shows only for a focus from the keyboard, stands out from the plate and
    // the keys, and leaves nothing behind when the focus goes.
    void mouseSeesThePanelUnchanged() {
        Activate();
        const QImage start = main->grab().toImage();
        Click("S41 S41:R K211 K211 S42 S42:R");
        QCOMPARE(main->focusWidget(), main.get());
        QVERIFY(main->grab().toImage() == start);

        Keys("K211");
        TFlickerFreePaintBox* key = main->Element("K211");
        QVERIFY(key->ShowsFocusRing());
        const QImage ringed = key->grab().toImage();
        const qreal ratio = ringed.devicePixelRatio();
        const auto at = [&](int x, int y) {
            return ringed.pixelColor(int(x * ratio), int(y * ratio));
        };
        QCOMPARE(at(0, key->height() / 2), QColor(Qt::black));
        QCOMPARE(at(3, key->height() / 2), QColor(255, 214, 0));
        QVERIFY(main->grab().toImage() != start);

        // The mouse on a focused key changes nothing of the ring, and the focus leaving it
        // restores every pixel.
        key->clearFocus();
        QVERIFY(!key->ShowsFocusRing());
        QVERIFY(main->grab().toImage() == start);
    }
};

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
