#include "WindowFixture.h"
#include "unAnnouncer.h"
#include "unJournal.h"

// The bench worked from the keyboard alone, and a mouse that sees no change.
class KeyboardTest : public TWindowFixture {
    Q_OBJECT

private slots:
    // Tab walks the shown keys and switches in the bench's order and comes round again;
    // Shift+Tab walks back. A click gives no element the focus.
    void tabFollowsTheBenchOrder_data() { EveryPair(); }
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
        // Once the focus has moved on, the switch tells its position's name alone, which
        // follows the bare number a screen reader reads from its value.
        Keys("K211");
        QCOMPARE(Reader(main->Widget("S41"))->text(QAccessible::Description),
                 QString("Код с повторением без инверсии"));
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
    // The journal keeps which hand did what: Space, Enter and the arrows are the keyboard's,
    // clicks the mouse's, through the same handlers.
    void journalTellsKeyboardFromMouse() {
        Activate();
        const std::size_t before = main->Session().Journal().Entries().size();
        Keys("K211 Space K212 Enter S41 Right");
        Click("K213 S41:R");
        QStringList heard;
        const std::vector<TJournalEntry>& entries = main->Session().Journal().Entries();
        for (std::size_t i = before; i < entries.size(); ++i) {
            const TJournalEntry& entry = entries[i];
            if (entry.action.kind == TActionKind::ReleaseStrayKeys) continue;
            heard << Q(entry.action.element) +
                         (entry.action.source == TInputSource::Keyboard ? ":keyboard" : ":mouse");
        }
        QCOMPARE(heard,
                 QStringList({"K211:keyboard", "K211:keyboard", "K212:keyboard", "K212:keyboard",
                              "S41:keyboard", "K213:mouse", "K213:mouse", "S41:mouse"}));
    }
};

int RunKeyboardTests(int argc, char** argv) {
    KeyboardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "KeyboardTest.moc"
