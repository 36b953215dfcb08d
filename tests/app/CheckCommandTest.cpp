/*
 * Starts the built program as a separate process for each check and compares its exit status and
 * both output streams with what is expected. All the tests go through one helper, which sets the
 * environment and the working folder and collects the result. The expected statuses are 0 when the
 * named report is read, 1 when something cannot be read or no report is found, and 2 for a
 * malformed command line.
 */
#include <QProcess>
#include <QtTest>

// The teacher's command run as a teacher runs it, on a folder of handed-in reports: Петров's
// with two wrong values planted, Сидоров's with Петров's journal (times shifted), Козлова's
// (in a subfolder) with a value the bench never showed edited in by hand, Орлов's (there too)
// with an observation in the journal and a task edited, Иванов's cut short, and a note that is
// no report.
class CheckCommandTest : public QObject {
    Q_OBJECT

    struct TRun {
        // Stays -1 when the program does not start, crashes or runs too long. No test expects that
        // value, so such a run fails at the status comparison.
        int status = -1;
        QString out, err;
    };

    // The program, with no display of any kind to find, in the folder of the reports.
    static TRun Run(const QStringList& arguments) {
        QProcess program;
        // The rest of the environment is kept, since the program may need it to start. Only the
        // variables that lead to a display or choose a platform plugin are taken out, so that a
        // run cannot succeed by finding a screen.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        program.setProcessEnvironment(environment);
        // Relative arguments such as "." are resolved against this folder, and the paths in the
        // expected lines begin from it.
        program.setWorkingDirectory(TREVALON_REPORTS);
        program.start(TREVALON_PROGRAM, arguments);
        // The limit is in milliseconds. On a timeout the local process object is destroyed on
        // return, which kills a program still running.
        if (!program.waitForFinished(30000)) return {};
        // An exit code means something only after a normal exit, so a crash is turned into -1.
        return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
                QString::fromUtf8(program.readAllStandardOutput()),
                QString::fromUtf8(program.readAllStandardError())};
    }

private slots:
    void findsExactlyThePlantedFaults() {
        const TRun run = Run({"--check", "."});
        QCOMPARE(run.status, 1);  // Иванов's file could not be read
        // The newline after the last report would give an empty piece; dropping it lets the size
        // below count reports.
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        const QStringList expected = {
            "./late/kozlova.trevalon-report: Козлова Анна, группа ИБ-21, вариант 8; опыт 1: "
            "заданий 0 из 5, верно 5, неверно 2, не наблюдалось на стенде 1; опыт 2: заданий 0 "
            "из 3, верно 0, неверно 0; опыт 3: заданий 0 из 7, верно 0, неверно 0; «Проверить» "
            "нажата 1 раз; неверно: 1.words.3.weight, 1.r; не наблюдалось на стенде: "
            "1.words.2.code",
            "./late/orlov.trevalon-report: Орлов Олег, группа ИБ-21, вариант 1; опыт 1: заданий 0 "
            "из 5, верно 5, неверно 2; опыт 2: заданий 0 из 3, верно 0, неверно 0; опыт 3: "
            "заданий 0 из 7, верно 0, неверно 0; «Проверить» нажата 1 раз; неверно: "
            "1.words.3.weight, 1.r; записи журнала, которых стенд не даёт: 1; задания изменены: "
            "не те, что у варианта",
            "./petrov.trevalon-report: Петров Пётр, группа ИБ-21, вариант 1; опыт 1: заданий 0 "
            "из 5, верно 5, неверно 2; опыт 2: заданий 0 из 3, верно 0, неверно 0; опыт 3: "
            "заданий 0 из 7, верно 0, неверно 0; «Проверить» нажата 1 раз; неверно: "
            "1.words.3.weight, 1.r; тот же журнал, что в ./sidorov.trevalon-report",
            "./sidorov.trevalon-report: Сидоров Иван, группа ИБ-21, вариант 1; опыт 1: заданий 0 "
            "из 5, верно 5, неверно 2; опыт 2: заданий 0 из 3, верно 0, неверно 0; опыт 3: "
            "заданий 0 из 7, верно 0, неверно 0; «Проверить» нажата 1 раз; неверно: "
            "1.words.3.weight, 1.r; тот же журнал, что в ./petrov.trevalon-report",
        };
        // Each line must match whole, but its position is free, so the order in which the folder
        // is walked does not matter.
        for (const QString& line : expected) QVERIFY2(lines.contains(line), qPrintable(run.out));
        const QStringList ivanov = lines.filter("ivanov");
        QCOMPARE(ivanov.size(), 1);
        QVERIFY2(ivanov[0].startsWith("./ivanov.trevalon-report: Файл отчёта обрезан"),
                 qPrintable(ivanov[0]));
        // Four full lines and the one for the cut file make five, so an extra line for the note
        // would fail here.
        QCOMPARE(lines.size(), 5);  // the note is no report
    }

    void writesCsvForASpreadsheet() {
        const TRun run = Run({"--check", "petrov.trevalon-report", "--csv"});
        // Wrong answers in a report do not change the status: this one has two and still gives 0.
        QCOMPARE(run.status, 0);
        // Rows must end in a carriage return and a line feed. With bare line feeds the text would
        // stay in one piece and the row count would fail.
        const QStringList rows = run.out.split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows[0].startsWith("Файл,Студент,Группа,Вариант,Опыт 1: заданий выполнено,"));
        // After the variant come five numbers for each experiment: 0,5,5,2,0 is 0 of 5 tasks done,
        // 5 values right and 2 wrong. The wrong fields are joined by a space, which keeps them in
        // one column.
        QCOMPARE(rows[1],
                 "petrov.trevalon-report,Петров Пётр,ИБ-21,1,0,5,5,2,0,0,3,0,0,0,0,7,0,0,"
                 "0,1,1.words.3.weight 1.r,,,нет,,");
    }

    void refusesAWrongCommand_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("nothing to check") << QStringList{"--check"} << 2 << ""
                                          << "Использование:";
        QTest::newRow("unknown option") << QStringList{"--check", "--all", "."} << 2 << ""
                                        << "Неизвестный ключ --all.";
        // A missing path is reported on standard output, where the report lines go, and the error
        // stream stays empty.
        QTest::newRow("no such folder")
            << QStringList{"--check", "missing"} << 1 << "missing: Нет такого файла или папки.\n"
            << "";
        QTest::newRow("folder without reports") << QStringList{"--check", "notes"} << 1 << ""
                                                << "Отчётов не найдено.";
    }
    void refusesAWrongCommand() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const TRun run = Run(arguments);
        QCOMPARE(run.status, status);
        QCOMPARE(run.out, out);
        // Only the beginning of the error text is compared. An empty expectation needs its own
        // branch, because every string starts with the empty one and the check would pass whatever
        // was printed.
        QVERIFY2(err.isEmpty() ? run.err.isEmpty() : run.err.startsWith(err), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(CheckCommandTest)
#include "CheckCommandTest.moc"
