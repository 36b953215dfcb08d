#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The help file is looked for beside the program, however the program's folder and file are
// named: spaces, Cyrillic letters, quotes, $, ; and a leading - are parts of a path, opened as a
// file, never read by a shell. The program under test is a copy of the help probe, which starts
// the real window and clicks the help key once.

class HelpPathTest : public QObject {
    Q_OBJECT

private:
    struct TRun {
        QStringList urls, files, warnings;
    };

    static TRun Run(const QString& program, const QString& workingDir) {
        QProcess probe;
        probe.setWorkingDirectory(workingDir);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        probe.setProcessEnvironment(environment);
        probe.start(program, {});  // no shell: the path is one argument vector entry
        if (!probe.waitForFinished(60'000)) qFatal("the help probe hangs");
        if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            qFatal("the help probe failed with %d:\n%s", probe.exitCode(),
                   probe.readAllStandardError().constData());
        TRun run;
        for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split('\n')) {
            if (line.startsWith("url ")) run.urls << line.mid(4);
            if (line.startsWith("file ")) run.files << line.mid(5);
            if (line.startsWith("warning ")) run.warnings << line.mid(8);
        }
        return run;
    }

    // Everything below the folder, to see that nothing was created by a command hidden in a name.
    static QStringList Contents(const QString& dir) {
        QStringList all;
        QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) all << it.next();
        all.sort();
        return all;
    }

private slots:
    void helpFileBesideAnyProgramPath_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("help");
        QTest::newRow("spaces") << "bench with spaces"
                                << "Trevalon lab"
                                << "Trevalon lab.chm";
        QTest::newRow("Cyrillic") << "Лаборатория кодов"
                                  << "Тревалон"
                                  << "Тревалон.chm";
        QTest::newRow("quotes") << "it's \"ours\""
                                << "Tre\"val'on"
                                << "Tre\"val'on.chm";
        QTest::newRow("dollar") << "$HOME"
                                << "$(touch pwned)"
                                << "$(touch pwned).chm";
        QTest::newRow("semicolon") << "a;b"
                                   << "Trevalon;touch pwned"
                                   << "Trevalon;touch pwned.chm";
        QTest::newRow("leading dash") << "-rf"
                                      << "-Trevalon"
                                      << "-Trevalon.chm";
        QTest::newRow("URL characters") << "50% #1?"
                                        << "Trevalon#2 %41"
                                        << "Trevalon#2 %41.chm";
        QTest::newRow("extension replaced") << "-v 1.0"
                                            << "Trevalon.x86_64"
                                            << "Trevalon.chm";
        QTest::newRow("everything at once") << "-x $y; 'z' \"w\" Ы"
                                            << "-Тре $v;al \"o'n"
                                            << "-Тре $v;al \"o'n.chm";
    }

    void helpFileBesideAnyProgramPath() {
        QFETCH(QString, folder);
        QFETCH(QString, program);
        QFETCH(QString, help);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString base = QDir(root.path()).canonicalPath();
        const QString dir = base + '/' + folder;
        QVERIFY(QDir().mkpath(dir));
        const QString copy = dir + '/' + program;
        const QString probe = QCoreApplication::applicationDirPath() + "/help_probe";
        QVERIFY(QFile::copy(probe, copy));
        QVERIFY(QFile::setPermissions(copy, QFile::permissions(probe)));
        const QStringList before = Contents(base);

        // No help file: one warning that names Trevalon.chm, nothing opened.
        TRun missing = Run(copy, base);
        QCOMPARE(missing.warnings, QStringList{"Файл помощи Trevalon.chm не найден!"});
        QVERIFY(missing.urls.isEmpty());

        // The help file beside it: opened as exactly that file.
        const QString helpPath = dir + '/' + help;
        QFile file(helpPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        TRun present = Run(copy, base);
        QVERIFY(present.warnings.isEmpty());
        QCOMPARE(present.files, QStringList{helpPath});
        QCOMPARE(present.urls,
                 QStringList{QUrl::fromLocalFile(helpPath).toString(QUrl::FullyEncoded)});
        QVERIFY(QUrl(present.urls.value(0)).isLocalFile());

        QStringList after = Contents(base);
        after.removeOne(helpPath);
        QCOMPARE(after, before);
    }
};

QTEST_GUILESS_MAIN(HelpPathTest)
#include "HelpPathTest.moc"
