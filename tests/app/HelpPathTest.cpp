#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The help file is looked for beside the program, however the program's folder and file are
// named: spaces, Cyrillic letters, quotes, $, ; and a leading - are parts of a path, passed to the
// desktop's opener as one argument, never read by a shell. The program under test is a copy of
// the help probe, which starts the real window and clicks the help key once. The opener is a
// stand-in xdg-open that writes down what it is given and opens a kind of file or fails.

class HelpPathTest : public QObject {
    Q_OBJECT

private:
    struct TRun {
        QStringList opened, warnings;
    };

    // The stand-in opener in a folder of its own, which is the probe's whole PATH; with
    // opener false the folder is empty, as on a desktop without xdg-open.
    struct TOpener {
        QTemporaryDir dir;
        QString bin = dir.path() + "/bin", record = dir.path() + "/opened";

        TOpener(bool opener, bool chmOpens, bool pagesOpen) {
            QVERIFY(QDir().mkpath(bin));
            if (!opener) return;
            QFile script(bin + "/xdg-open");
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(QString("#!/bin/sh\n"
                                 "printf '%s\\n' \"$@\" >>\"$TREVALON_OPENED\"\n"
                                 "case $1 in *.chm) exit %1 ;; esac\n"
                                 "exit %2\n")
                             .arg(chmOpens ? 0 : 4)
                             .arg(pagesOpen ? 0 : 3)
                             .toUtf8());
            script.close();
            QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
        }

        // systemPath: folders searched after the opener's, for the programs a real xdg-open runs.
        TRun Run(const QString& program, const QString& workingDir,
                 const QString& systemPath = {}) const {
            QFile::remove(record);
            QProcess probe;
            probe.setWorkingDirectory(workingDir);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("QT_QPA_PLATFORM", "offscreen");
            environment.insert("PATH", systemPath.isEmpty() ? bin : bin + ':' + systemPath);
            // No desktop that xdg-open would recognise, and no display: its plainest way.
            for (const char* name :
                 {"XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION", "DESKTOP_SESSION",
                  "GNOME_DESKTOP_SESSION_ID", "DISPLAY", "WAYLAND_DISPLAY", "BROWSER"})
                environment.remove(name);
            environment.insert("TREVALON_OPENED", record);
            probe.setProcessEnvironment(environment);
            probe.start(program, {});  // no shell: the path is one argument vector entry
            if (!probe.waitForFinished(60'000)) qFatal("the help probe hangs");
            if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
                qFatal("the help probe failed with %d:\n%s", probe.exitCode(),
                       probe.readAllStandardError().constData());
            TRun run;
            for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split('\n'))
                if (line.startsWith("warning ")) run.warnings << line.mid(8);
            QFile opened(record);
            if (opened.open(QIODevice::ReadOnly))
                run.opened = QString::fromUtf8(opened.readAll()).split('\n', Qt::SkipEmptyParts);
            return run;
        }
    };

    static void WriteFile(const QString& path) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // A copy of the probe under a new name, in a new folder below base.
    static QString CopyProbe(const QString& base, const QString& folder, const QString& program) {
        const QString dir = base + '/' + folder;
        if (!QDir().mkpath(dir)) return {};
        const QString copy = dir + '/' + program;
        const QString probe = QCoreApplication::applicationDirPath() + "/help_probe";
        if (!QFile::copy(probe, copy) || !QFile::setPermissions(copy, QFile::permissions(probe)))
            return {};
        return copy;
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
        const QString copy = CopyProbe(base, folder, program);
        QVERIFY(!copy.isEmpty());
        const QStringList before = Contents(base);
        const TOpener opens(true, true, true);

        // No help file: one warning that names Trevalon.chm, nothing opened.
        TRun missing = opens.Run(copy, base);
        QCOMPARE(missing.warnings, QStringList{"Файл помощи Trevalon.chm не найден!"});
        QVERIFY(missing.opened.isEmpty());

        // The help file beside it: opened as exactly that file.
        const QString helpPath = base + '/' + folder + '/' + help;
        WriteFile(helpPath);
        TRun present = opens.Run(copy, base);
        QVERIFY(present.warnings.isEmpty());
        QCOMPARE(present.opened, QStringList{helpPath});

        // No viewer for it: the pages in the folder named after it, in the browser.
        const QString pagesPath = helpPath.chopped(4) + "-help/index.html";
        WriteFile(pagesPath);
        TRun browsed = TOpener(true, false, true).Run(copy, base);
        QVERIFY(browsed.warnings.isEmpty());
        QCOMPARE(browsed.opened, (QStringList{helpPath, pagesPath}));

        QStringList after = Contents(base);
        for (const QString& made : {helpPath, pagesPath, QFileInfo(pagesPath).path()})
            after.removeOne(made);
        QCOMPARE(after, before);
    }

    // Each way the desktop can answer, in a folder whose name a shell would misread; a box
    // names the packages that would have shown the manual.
    void helpKeyReportsWhatTheDesktopCouldNotOpen_data() {
        QTest::addColumn<bool>("opener");
        QTest::addColumn<bool>("chmOpens");
        QTest::addColumn<bool>("pagesInstalled");
        QTest::addColumn<bool>("pagesOpen");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("boxNames");
        const QStringList none;
        QTest::newRow("the viewer shows the manual")
            << true << true << true << true << QStringList{"chm"} << none;
        QTest::newRow("no viewer, the browser shows the pages")
            << true << false << true << true << QStringList{"chm", "pages"} << none;
        QTest::newRow("no viewer, no browser")
            << true << false << true << false << QStringList{"chm", "pages"}
            << QStringList{"ни веб-браузер", "xchm", "firefox-esr"};
        QTest::newRow("no viewer, no pages") << true << false << false << true << QStringList{"chm"}
                                             << QStringList{"страниц помощи", "xchm"};
        QTest::newRow("no opener") << false << true << true << true << none
                                   << QStringList{"xdg-open", "xdg-utils", "xchm"};
    }

    void helpKeyReportsWhatTheDesktopCouldNotOpen() {
        QFETCH(bool, opener);
        QFETCH(bool, chmOpens);
        QFETCH(bool, pagesInstalled);
        QFETCH(bool, pagesOpen);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, boxNames);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString base = QDir(root.path()).canonicalPath();
        const QString copy = CopyProbe(base, "-x $y; 'z' \"w\" Ы", "-Тре $v;al \"o'n");
        QVERIFY(!copy.isEmpty());
        const QString helpPath = copy + ".chm", pagesPath = copy + "-help/index.html";
        WriteFile(helpPath);
        if (pagesInstalled) WriteFile(pagesPath);

        const TRun run = TOpener(opener, chmOpens, pagesOpen).Run(copy, base);
        QStringList expected;
        for (const QString& kind : opened) expected << (kind == "chm" ? helpPath : pagesPath);
        QCOMPARE(run.opened, expected);
        QCOMPARE(run.warnings.size(), boxNames.isEmpty() ? 0 : 1);
        for (const QString& name : boxNames)
            QVERIFY2(run.warnings.value(0).contains(name), qPrintable(run.warnings.value(0)));
    }

    // Debian's own xdg-open, on a desktop it does not know, hands a file that no program takes
    // to a web browser: the CHM file must not go there, the pages must.
    void realXdgOpenGivesTheBrowserOnlyThePages() {
        if (!QFileInfo::exists("/usr/bin/xdg-open")) QSKIP("no /usr/bin/xdg-open (xdg-utils)");
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString base = QDir(root.path()).canonicalPath();
        const QString copy = CopyProbe(base, "-x $y; 'z' \"w\" Ы", "-Тре $v;al \"o'n");
        QVERIFY(!copy.isEmpty());
        const QString helpPath = copy + ".chm", pagesPath = copy + "-help/index.html";
        WriteFile(helpPath);
        WriteFile(pagesPath);
        // The browser that xdg-open looks for first without a display, writing down its page.
        const TOpener none(false, false, false);
        QFile browser(none.bin + "/www-browser");
        QVERIFY(browser.open(QIODevice::WriteOnly));
        browser.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >>\"$TREVALON_OPENED\"\n");
        browser.close();
        QVERIFY(browser.setPermissions(browser.permissions() | QFile::ExeOwner));

        const TRun run = none.Run(copy, base, "/usr/bin:/bin");
        QCOMPARE(run.opened, QStringList{pagesPath});
        QVERIFY2(run.warnings.isEmpty(), qPrintable(run.warnings.value(0)));
    }
};

QTEST_GUILESS_MAIN(HelpPathTest)
#include "HelpPathTest.moc"
