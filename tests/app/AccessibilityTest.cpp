/*
 * Sets the bench to the code type and mode of each data row, presses two keys, then walks the
 * accessibility tree of the main window. Children are matched one by one against the expected
 * reading order, by object, name, place and state, with further checks chosen by the kind of
 * element. A final count over the layout table covers the opposite direction, finding shown
 * elements that the reading order misses.
 */
#include "WindowFixture.h"

// What a screen reader gets from the window.
class AccessibilityTest : public TWindowFixture {
    Q_OBJECT

private slots:
    // Every element the pair shows is an object of the window, in reading order, named and
    // valued as the bench logic says, at its place on the screen; nothing else is.
    void screenReaderGetsEveryShownElement_data() { EveryPair(); }
    void screenReaderGetsEveryShownElement() {
        QFETCH(int, codeType);
        QFETCH(int, mode);
        TurnTo(codeType, mode);
        Click("K211 K222");
        QAccessibleInterface* window = Reader(main.get());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), main->windowTitle());
        const std::vector<std::string_view> order = ReadingOrder(*main);
        // The counts must agree before the loop, because the same index is used for the expected
        // name and for the child.
        QCOMPARE(window->childCount(), int(order.size()));
        for (int i = 0; i < int(order.size()); ++i) {
            const std::string_view name = order[std::size_t(i)];
            QWidget* widget = main->Widget(name);
            QAccessibleInterface* element = window->child(i);
            // The null check comes first, as the checks below dereference the element. The name is
            // passed on as a C string, so its characters must end in a null.
            QVERIFY2(element && element->object() == widget, name.data());
            QCOMPARE(window->indexOfChild(element), i);
            QCOMPARE(element->parent()->object(), main.get());
            QVERIFY2(widget->isVisible(), name.data());
            QCOMPARE(element->text(QAccessible::Name), Q(AccessibleName(*main, name)));
            // Accessible rectangles are in screen coordinates, hence the widget's own origin is
            // mapped to global.
            QCOMPARE(element->rect(), QRect(widget->mapToGlobal(QPoint()), widget->size()));
            const QAccessible::State state = element->state();
            QVERIFY(!state.invisible);
            // The first letter of the name selects the checks. A name with any other letter is
            // compared with the display's text, so a new kind of element needs its own case.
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
                    // Positions count from 1 and the tag is the value itself: a switch with three
                    // positions has the range 1 to 3.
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
        // The bool adds 0 or 1, and a board is ruled out before its widget is looked up.
        for (const TElementPlace& place : kMainLayout)
            shown += place.kind != TElementKind::Board && main->Widget(place.name)->isVisible();
        QCOMPARE(window->childCount(), shown);
    }
};

int RunAccessibilityTests(int argc, char** argv) {
    AccessibilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AccessibilityTest.moc"
