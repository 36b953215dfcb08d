#pragma once

// The real main window on the offscreen platform, driven with mouse and key events: the fixture
// every window test starts from, and the helpers they share.

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "FFPBox.h"
#include "unAbout.h"
#include "unElements.h"
#include "unHelpOpener.h"
#include "unLayout.h"
#include "unPanelModel.h"
#include "unPictures.h"
#include "unScreenReader.h"
#include "unTrevalon.h"

inline QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Every character of a fixed-pitch font is as wide as any other.
inline bool IsFixedPitch(const QFont& font) {
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance('i') == metrics.horizontalAdvance('W');
}

// What the screen shows of a widget: its window's surface as the platform keeps it.
inline QImage OnScreen(QWidget& widget) {
    QWidget* window = widget.window();
    const QPoint at = widget.mapTo(window, QPoint());
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage();
}

// Every message box that opens is noted and closed with its OK button, as a student would.
class TBoxCloser : public QObject {
public:
    struct Box {
        QString title, text;
        QMessageBox::Icon icon;
        int buttons;
        bool ok, modal;
        QWidget* parent;
    };

    TBoxCloser() {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { CloseOpenBox(); });
        timer_.start();
    }

    std::vector<Box> boxes;
    std::function<void()> whileOpen;  // runs once for each box, before it is closed

private:
    void CloseOpenBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        boxes.push_back({box->windowTitle(), box->text(), box->icon(), int(box->buttons().size()),
                         box->button(QMessageBox::Ok) != nullptr, box->isModal(),
                         box->parentWidget()});
        if (whileOpen) whileOpen();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }
    QTimer timer_;
};

class TWindowFixture : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<TfrmTrevalon> main;
    std::unique_ptr<TAboutLink> aboutLink;
    std::unique_ptr<TBoxCloser> closer;
    QString helpFile;

    QWindow* Window() const { return main->windowHandle(); }
    TfrmAbout* About() const { return aboutLink->Window(); }
    bool AboutShown() const { return About() && About()->isVisible(); }

    QRect Place(const QString& name) const {
        if (TFlickerFreePaintBox* element = main->Element(name.toStdString()))
            return element->geometry();
        return main->Display()->geometry();
    }

    int Tag(const char* name) const { return main->Tag(name); }

    // The tags of the lamps prefix+"1" .. prefix+width as a word, e.g. Row("L11", 4) == "0011".
    QString Row(const QString& prefix, int width) const {
        QString word;
        for (int i = 1; i <= width; ++i)
            word += main->Tag((prefix + QString::number(i)).toStdString()) != 0 ? '1' : '0';
        return word;
    }

    // The named elements that are shown, of those in `names`, in layout order.
    QString Shown(TElementKind kind) const {
        QStringList names;
        for (const TElementPlace& place : kMainLayout) {
            if (place.kind != kind) continue;
            const QWidget* w = main->Element(place.name);
            if (!w) w = main->Display();
            if (w->isVisible()) names << Q(place.name);
        }
        return names.join(' ');
    }

    // A click sequence: "S41" left click, "S41:R" right, "S41:M" middle, "K211:D" double click.
    void Click(const QString& sequence) {
        for (const QString& step : sequence.split(' ', Qt::SkipEmptyParts)) {
            const QString name = step.section(':', 0, 0);
            const QString how = step.section(':', 1);
            const QPoint at = Place(name).center();
            if (how == "D") {
                QTest::mouseDClick(Window(), Qt::LeftButton, {}, at);
                continue;
            }
            const Qt::MouseButton button = how == "R"   ? Qt::RightButton
                                           : how == "M" ? Qt::MiddleButton
                                                        : Qt::LeftButton;
            QTest::mouseClick(Window(), button, {}, at);
        }
    }

    void TurnTo(int codeType, int mode) {
        for (int i = 1; i < codeType; ++i) Click("S41");
        for (int i = 1; i < mode; ++i) Click("S42");
        QCOMPARE(Tag("S41"), codeType);
        QCOMPARE(Tag("S42"), mode);
    }

    static QAccessibleInterface* Reader(QObject* object) {
        return QAccessible::queryAccessibleInterface(object);
    }

    // The main window active, as a student's is, so the focus moves as on the desktop.
    void Activate() {
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
    }

    // Tab until the element has the focus; false if it is never reached.
    bool TabTo(const char* name) {
        const QWidget* target = main->Widget(name);
        for (int i = 0; i < 20 && main->focusWidget() != target; ++i)
            QTest::keyClick(Window(), Qt::Key_Tab);
        return main->focusWidget() == target;
    }

    // Keys on the focused element: "Space" down and up, "Enter", "Right"/"Left" arrows; a name
    // such as "K213" is reached by Tab first.
    void Keys(const QString& sequence) {
        for (const QString& step : sequence.split(' ', Qt::SkipEmptyParts)) {
            if (step == "Space") {
                QTest::keyPress(Window(), Qt::Key_Space);
                QTest::keyRelease(Window(), Qt::Key_Space);
            } else if (step == "Enter") {
                QTest::keyClick(Window(), Qt::Key_Return);
            } else if (step == "Right" || step == "Left") {
                QTest::keyClick(Window(), step == "Right" ? Qt::Key_Right : Qt::Key_Left);
            } else {
                QVERIFY2(TabTo(qPrintable(step)), qPrintable(step));
            }
        }
    }

    // A lamp row as a screen reader reads it: "1" for each lamp named lit.
    QString ReadRow(const QString& prefix, int width) const {
        QString word;
        for (int i = 1; i <= width; ++i) {
            QWidget* lamp = main->Widget((prefix + QString::number(i)).toStdString());
            const QString name = Reader(lamp)->text(QAccessible::Name);
            word += name.endsWith(": горит") ? '1' : name.endsWith(": не горит") ? '0' : '?';
        }
        return word;
    }

    // Words written as "L11=0011 L23=010": each row of lamps holds the word, symbol 1 first.
    void CompareLamps(const QString& expected) {
        for (const QString& item : expected.split(' ', Qt::SkipEmptyParts)) {
            const QString prefix = item.section('=', 0, 0);
            const QString word = item.section('=', 1);
            QCOMPARE(prefix + "=" + Row(prefix, int(word.size())), item);
        }
    }

    // One row for each of the 21 pairs: codeType, mode.
    static void EveryPair() {
        QTest::addColumn<int>("codeType");
        QTest::addColumn<int>("mode");
        for (int codeType = 1; codeType <= 7; ++codeType)
            for (int mode = 1; mode <= 3; ++mode)
                QTest::addRow("%d.%d", codeType, mode) << codeType << mode;
    }

private slots:
    void initTestCase() { RegisterPanelFonts(); }

    void init() {
        main = std::make_unique<TfrmTrevalon>();
        aboutLink = std::make_unique<TAboutLink>(*main);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        closer = std::make_unique<TBoxCloser>();
        helpFile = HelpFilePath(QCoreApplication::applicationFilePath());
        QFile::remove(helpFile);
    }

    void cleanup() {
        QFile::remove(helpFile);
        closer.reset();
        aboutLink.reset();
        main.reset();
    }
};
