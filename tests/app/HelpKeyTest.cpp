#include "WindowFixture.h"

// The help key: where the manual is looked for, and what the student sees when it opens or not.
class HelpKeyTest : public TWindowFixture {
    Q_OBJECT

private slots:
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
};

int RunHelpKeyTests(int argc, char** argv) {
    HelpKeyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HelpKeyTest.moc"
