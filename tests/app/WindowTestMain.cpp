#include <QApplication>
#include <QtTest>

// The window tests, a class for each thing they test, run in one program as QTEST_MAIN would run
// one of them: with 96 dpi fonts and the sources found for the failure messages.
int RunWindowTests(int argc, char** argv);
int RunAboutTests(int argc, char** argv);
int RunHelpKeyTests(int argc, char** argv);
int RunAccessibilityTests(int argc, char** argv);
int RunKeyboardTests(int argc, char** argv);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    int failed = 0;
    for (const auto run :
         {RunWindowTests, RunAboutTests, RunHelpKeyTests, RunAccessibilityTests, RunKeyboardTests})
        failed += run(argc, argv);
    return failed;
}
