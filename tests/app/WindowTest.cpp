/*
 * Drives the real window with simulated mouse input and checks what it then shows: places,
 * visibility, tags, pictures, caption and display text. A slot ending in _data fills the rows for
 * the test of the same name, which reads them with QFETCH by column name and type. TurnTo brings
 * the switches S41 and S42 to a configuration, Click plays a string of steps, and Tag, Row and
 * Shown read the state back. In a step a plain name is a left click, :R a right one, :M a middle
 * one and :D a double click. Message boxes are recorded in closer.
 */
#include "WindowFixture.h"

// The window and its elements: layout, pictures, the mouse on keys and switches, the display.
class WindowTest : public TWindowFixture {
    Q_OBJECT

private slots:
    // The window is built but not shown, so isVisible would be false for everything in it.
    // isHidden tells whether the element itself is hidden, which is what sets the paint boxes
    // apart from the display.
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
        // Works out a rectangle from the digits of the name: row, group (the board column) and
        // index in the group. L134 gives left 24 + 230 * 2 + 30 * 3 = 574 and top 44; K221 gives
        // left 254 and top 124.
        const auto rowItem = [](char letter, int row, int group, int index) {
            const QString name = QString("%1%2%3%4").arg(letter).arg(row).arg(group).arg(index);
            const int left = 24 + 230 * (group - 1) + 30 * (index - 1);
            const int top = letter == 'K' ? 124 : row == 1 ? 44 : 94;
            QTest::newRow(qPrintable(name))
                << name << QRect(left, top, 26, letter == 'K' ? 30 : 26);
        };
        // The groups differ in length between the rows: 7, 7 and 7 lamps in row 1, then 5, 7 and 3
        // in row 2, 36 together.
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
    // The rows expect L134 to L137 at top 44, so the test holds only while no turn to mode 3 has
    // moved them down.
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
        // Many of the points are element centres: K221 at (254, 124), 26 by 30, has its centre at
        // (267, 139), and L134 at (574, 44) has it at (587, 57). Both lie inside B3, which takes
        // the click when it is shown.
        QTest::newRow("work sheet over K221") << 1 << 1 << QPoint(267, 139) << "B3";
        QTest::newRow("work sheet over L134") << 1 << 1 << QPoint(587, 57) << "B3";
        QTest::newRow("K221 without the sheet") << 1 << 2 << QPoint(267, 139) << "K221";
        QTest::newRow("L134 in the sum row") << 1 << 2 << QPoint(587, 57) << "L134";
        QTest::newRow("L134 in the position row") << 6 << 3 << QPoint(587, 107) << "L134";
        // The same point as in the row above, but code 1 hides L134 in mode 3, so the click falls
        // on the board B23 behind it.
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
        // childAt returns the topmost visible child at the point, and null where there is none,
        // hence the check before the name is read.
        const QWidget* front = main->childAt(point);
        QVERIFY(front);
        QCOMPARE(front->objectName(), receiver);
    }

    // The expected lists follow the order in which Shown walks the elements, not the alphabet: B6
    // comes before B5, and B3 is last.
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
        // With equal minimum and maximum sizes resize is clamped, so asking for 900 by 700 must
        // change nothing.
        main->resize(900, 700);
        QCOMPARE(main->size(), QSize(714, 524));
        const Qt::WindowFlags flags = main->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        // Compares the centre of the window, frame included, with the centre of the screen area
        // left free by task bars. The tolerance is on the sum of both distances: 10 across and 15
        // down make 25 and pass.
        const QPoint offset =
            main->frameGeometry().center() - main->screen()->availableGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 30,
                 qPrintable(QString("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
    }

    // Showing the window again (after a hide or a minimise) must not set the bench up anew.
    void showingAgainKeepsTheBench() {
        // Two turns bring S41 to 3 and the key lights L211. A bench set up anew would have the
        // switch at 1 and the lamp off.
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
        // Both switches go 1, 2, 3 and back to 2. Mode 3 moves the lamps down to 94 on the way, so
        // 44 also shows that mode 2 brings them up again.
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
        // Mode 1 leaves L134 to L137 where they stand. The rows that end in mode 1 expect 44
        // because none of them has passed through mode 3.
        for (const char* lamp : {"L134", "L135", "L136", "L137"})
            QCOMPARE(main->Element(lamp)->y(), movedTop);
    }

    // A click that does not turn a switch still starts the experiment afresh.
    void clickAtTheEndStopRestartsTheExperiment() {
        TurnTo(7, 1);
        // Code 7 turns the word 1010 into 1010101, so both lamp rows hold something for the
        // restart to clear.
        Click("K211 K213");
        QCOMPARE(Row("L11", 7), QString("1010101"));
        // The switch cannot go past 7, yet the bench is configured again: word, code word and text
        // return to their start.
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
        // The order of the keys matters. The code starts as 00011; K215 takes a one away and
        // leaves 00010, then K211 makes 10010. With K211 first there would be a third one, which
        // is refused.
        QTest::newRow("constant weight 10010") << 5 << 1 << "K215 K211"
                                               << "L21=10010 L11=10010"
                                               << "Корр. код : 10010";
        // The words 011 and 101 have the code words 0110 and 1010. These differ in two places,
        // which gives the sum 1100, and L23 shows the 2 in binary as 010.
        QTest::newRow("distance 2") << 1 << 2 << "K212 K213 K221 K223"
                                    << "L11=0110 L12=1010 L13=1100 L23=010"
                                    << "Хэм. расст. : 010[2]";
        QTest::newRow("distance 7") << 6 << 2 << "K221 K222 K223 K224"
                                    << "L11=0000000 L12=1111111 L23=111"
                                    << "Хэм. расст. : 111[7]";
        // K212 and K213 make the code word 0110; K224 inverts its fourth symbol, and 0111 has an
        // odd number of ones, so the error is detected.
        QTest::newRow("parity error detected") << 1 << 3 << "K212 K213 K224"
                                               << "L12=0111 L13=1"
                                               << "Обнар. ош. : Да";
        // A single error in the all-zero word: K223 inverts the third symbol, and the display
        // gives that position in brackets.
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
        // contains on a string list compares whole entries, so the expected line must match from
        // end to end, not as part of a longer one.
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
        // K211 and K212 are refused as third ones, K215 clears a one, K211 then fits and K213 is
        // refused again: three warnings in the model, three boxes in the window.
        QTest::newRow("constant weight refusals") << "S41:D S41:D K211 K212 K215 K211 K213";
        QTest::newRow("constant weight distance") << "S41:D S41:D S42 K221 K224 K223 K213";
        QTest::newRow("Hamming syndrome") << "S41:D S41:D S41:D S42:D K211 K222 K227 K214";
        // In mode 1 the sheet B3 lies over K221 to K227, and turning S41 to 2 does not lift it, so
        // the three key steps must do nothing.
        QTest::newRow("keys under the work sheet") << "K221 K227 S41 K224 S42:R";
    }
    void windowRunsTheBenchLogicUnchanged() {
        QFETCH(QString, clicks);
        // The model goes through its own first showing, SetupElements and then ConfigureBench, so
        // that it starts with both switches at 1 like the window.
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
            // The third character is the group. B3 begins at x = 244, so K211 to K215 stay free to
            // the left of it, while K221 to K227 lie beneath it and are skipped.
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
        // Compares the whole layout, not just what was clicked, so a side effect elsewhere is
        // caught too. An entry without a paint box has only its tag compared in the loop.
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
        // Qt keeps sending mouse events to the widget that took the press until the buttons are
        // up. The release over S41 therefore goes to K213: the key comes up, the switch stays at
        // 1, and the word does not change a second time.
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
        // The pointer is over K212, but K211 holds the mouse and gets this press as well. It turns
        // L211 off again, from 100 back to 000.
        QTest::mousePress(Window(), Qt::RightButton, {}, Place("K212").center());
        QCOMPARE(Tag("K211"), 1);
        QCOMPARE(Tag("K212"), 0);
        QCOMPARE(Row("L21", 3), QString("000"));
        // One release brings the key up although the right button is still held; the second
        // release must then change nothing.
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
        // Mode 2 shows K221 and hides the sheet, so the overlap of the two has to be made by hand.
        TurnTo(1, 2);
        Click("K221");
        QCOMPARE(Tag("L221"), 1);
        // The tag comes first: in mode 2 B3 has tag 0 and no picture, and it needs one before it
        // is shown.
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
        // -1 is neither up nor down: if the box never opens and the hook does not run, the
        // comparison with 0 further down fails.
        int keyWhileOpen = -1;
        // Called while the box is open. The tag is read before a release is sent, so it tells the
        // key's state with the button still held.
        closer->whileOpen = [&] {
            keyWhileOpen = Tag("K211");
            if (releaseWhileOpen)
                QTest::mouseRelease(Window(), Qt::LeftButton, {}, Place("K211").center());
        };
        // Code 5 starts as 00011, so K211 asks for a third one. The call returns only after the
        // box has come and gone, which is why the release below it counts as released afterwards.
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
        // The key is already up while the box is open, so its tag does not wait for the button.
        QCOMPARE(keyWhileOpen, 0);
        QCOMPARE(Tag("K211"), 0);
        QCOMPARE(Row("L21", 5), QString("00011"));
        QCOMPARE(main->Display()->Text(), QString("Корр. код : 00011"));
        // Taking a one away is accepted and leaves 00010; the display then says that two are
        // needed.
        Click("K215");
        QCOMPARE(Row("L21", 5), QString("00010"));
        QCOMPARE(main->Display()->Text(),
                 QString("ВНИМАНИЕ!!!\r\nКод с постоянным весом должен содержать две единицы!"));
    }

    // The display shows CR LF as line breaks, wraps long lines and keeps the exact text.
    void displayShowsTheTextAsGiven() {
        TStaticText* display = main->Display();
        const QRect place = display->geometry();
        // Fourteen lines before wrapping, one of them too long for the width. The display must
        // keep its geometry with all of it.
        const std::string text =
            "Перв. код  : 0000\r\nКомментарий очень длинный и не входит в одну строку\r\n"
            "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12";
        main->ShowOnDisplay(text);
        QCoreApplication::processEvents();
        // Text gives back the string exactly as it was set, CR LF included, while the label's own
        // text() holds the form for drawing, without CR.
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
        // Assistive tools read the text through this interface, and they must get the same CR-free
        // text that is drawn.
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(display);
        QVERIFY(reader && reader->textInterface());
        QCOMPARE(reader->textInterface()->text(0, reader->textInterface()->characterCount()),
                 display->text());

        // Drawn as a label with plain line breaks would be: no glyph for the CR.
        QLabel plain;
        // The second label copies what affects the drawing: font, palette, fill, wrapping,
        // alignment and size. With one of them left out the images could differ for a reason other
        // than the line ends.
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
        // These two colours are for buttons and the window background. The text colours are then
        // set light, since text that followed the desktop would turn from black to near white.
        QPalette dark(QColor(53, 53, 53), QColor(35, 35, 35));
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(role, QColor(230, 230, 230));
        QApplication::setPalette(dark);
        QCoreApplication::processEvents();
        const QImage darkened = main->grab().toImage();
        // The palette belongs to the whole application, and the check macros return from the
        // function when they fail. It is put back before the first check so that a failure here
        // does not leave the later tests dark.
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
            // shown.size() counts device pixels. With the element's pixel ratio set, DrawPicture
            // works in the element's own units: at a ratio of 2 a 26 by 26 lamp fills 52 by 52
            // pixels. Both images are RGB32 because QImage takes images of different formats for
            // unequal.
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
        // The names show how pictures are chosen: B11 looks for B1_ and its tag, a lamp or key
        // uses just its letter and the tag, and a switch its full name.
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
        // The message has to be announced before SetTag is called. QtTest then keeps it out of the
        // log, and fails the test if the warning does not come or is worded differently.
        QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
        main->SetTag(name, tag);
        QCoreApplication::processEvents();
        QCOMPARE(OnScreen(*main->Element(name)), before);
    }
};

// Entry point for the common main. The test object is made here, after main has created the
// QApplication that widgets need; the result is 0 when no test failed, and main adds it to those
// of the other classes.
int RunWindowTests(int argc, char** argv) {
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowTest.moc"
