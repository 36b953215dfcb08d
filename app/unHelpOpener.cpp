#include "unHelpOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QUrl>

namespace {

enum class TOpened { Yes, Failed, NoOpener };

// Hands a local file to the desktop's program for its type and reports, once the outcome is
// known, whether it opened. On X11 and Wayland desktops QDesktopServices starts xdg-open without
// waiting and reports success whatever follows, so xdg-open is run here and its exit status read;
// elsewhere the platform's own call answers at once and truly. The window goes on meanwhile.
void OpenDocument(const QString& path, QObject* context, const std::function<void(TOpened)>& done) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    auto* opener = new QProcess(context);
    // A browser started in the foreground may write much and read nothing.
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->setStandardInputFile(QProcess::nullDevice());
    // On a desktop that xdg-open does not know, it gives a file that no program takes to a web
    // browser, which would only download the manual and count as success; only pages go there.
    if (!path.endsWith(QLatin1String(".html"))) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BROWSER"), QStringLiteral("false"));
        opener->setProcessEnvironment(environment);
    }
    QObject::connect(opener, &QProcess::errorOccurred, context,
                     [opener, done](QProcess::ProcessError error) {
                         // Any other error is followed by finished().
                         if (error != QProcess::FailedToStart) return;
                         opener->deleteLater();
                         done(TOpened::NoOpener);
                     });
    QObject::connect(opener, &QProcess::finished, context,
                     [opener, done](int code, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         const bool ok = status == QProcess::NormalExit && code == 0;
                         done(ok ? TOpened::Yes : TOpened::Failed);
                     });
    // One argument, never a command line: the path is passed as it is, whatever it holds.
    opener->start(QStringLiteral("xdg-open"), {path});
#else
    const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    QMetaObject::invokeMethod(
        context, [done, opened] { done(opened ? TOpened::Yes : TOpened::Failed); },
        Qt::QueuedConnection);
#endif
}

// What a student is told when the manual is there but nothing could show it, and what to install.
std::string HelpNotShownText(TOpened opened, bool pagesFound) {
    if (opened == TOpened::NoOpener)
        return "Помощь Trevalon.chm не открыта: не найдена программа xdg-open, которая открывает "
               "файлы.\nУстановите пакет xdg-utils и программу для просмотра файлов CHM (пакет "
               "xchm или kchmviewer) или веб-браузер (например, пакет firefox-esr или chromium).";
    if (!pagesFound)
        return "Помощь Trevalon.chm не открыта: не найдена программа для просмотра файлов CHM, "
               "а страниц помощи для веб-браузера рядом с программой нет.\nУстановите программу "
               "для просмотра файлов CHM: пакет xchm или kchmviewer.";
    return "Помощь Trevalon.chm не открыта: не найдены ни программа для просмотра файлов CHM, ни "
           "веб-браузер.\nУстановите программу для просмотра файлов CHM (пакет xchm или "
           "kchmviewer) или веб-браузер (например, пакет firefox-esr или chromium).";
}

}  // namespace

QString HelpFilePath(const QString& programPath) {
    const qsizetype nameStart = programPath.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = programPath.lastIndexOf(QLatin1Char('.'));
    const qsizetype baseEnd = dot >= nameStart ? dot : programPath.size();
    return programPath.left(baseEnd) + QStringLiteral(".chm");
}

QString HelpPagesPath(const QString& programPath) {
    QString chm = HelpFilePath(programPath);
    chm.chop(4);
    return chm + QStringLiteral("-help/index.html");
}

void OpenHelp(QObject* context, const std::function<void(const std::string&)>& warn,
              const std::function<void(const QString&)>& opened,
              const std::function<void()>& done) {
    // Looked for on every use, so a help file put beside the program later is found.
    const QString program = QCoreApplication::applicationFilePath();
    const QString path = HelpFilePath(program);
    if (!QFileInfo::exists(path)) {
        warn("Файл помощи Trevalon.chm не найден!");
        done();
        return;
    }
    // Without a CHM viewer the same manual is shown as web pages; a box tells what is missing
    // only when neither can be shown.
    OpenDocument(path, context, [context, warn, opened, done, program](TOpened viewer) {
        const QString pages = HelpPagesPath(program);
        const bool pagesFound = QFileInfo::exists(pages);
        if (viewer == TOpened::Yes) {
            opened(QStringLiteral("Помощь Trevalon.chm открыта"));
            done();
        } else if (viewer == TOpened::NoOpener || !pagesFound) {
            warn(HelpNotShownText(viewer, pagesFound));
            done();
        } else {
            OpenDocument(pages, context, [warn, opened, done](TOpened browser) {
                if (browser == TOpened::Yes)
                    opened(QStringLiteral("Помощь открыта в веб-браузере"));
                else
                    warn(HelpNotShownText(browser, true));
                done();
            });
        }
    });
}
