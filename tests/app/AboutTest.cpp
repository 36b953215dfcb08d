#include "WindowFixture.h"

// The About window: how K62 opens it, where it stands, its lines and credits.
class AboutTest : public TWindowFixture {
    Q_OBJECT

private slots:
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
};

int RunAboutTests(int argc, char** argv) {
    AboutTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AboutTest.moc"
