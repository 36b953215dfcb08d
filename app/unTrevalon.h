#pragma once

#include <QPointer>
#include <QWidget>
#include <map>
#include <string>
#include <string_view>

#include "unDisplayText.h"
#include "unLabSession.h"
#include "unPanel.h"
#include "unPictures.h"

class TFlickerFreePaintBox;
class TAnnouncer;

// The main window: the whole bench, laid out from the layout table. It is the panel the bench
// logic runs on.
class TfrmTrevalon : public QWidget, public TBenchPanel {
    Q_OBJECT

public:
    // Without a parent the panel is a window of its own; in the program it sits under the menu
    // bar of the main window, and passes its caption up to it.
    explicit TfrmTrevalon(QWidget* parent = nullptr);

    // The lab session every action at the panel goes through.
    TLabSession& Session() { return session_; }

    // The paint box of a panel element; nullptr for D5 and unknown names.
    TFlickerFreePaintBox* Element(std::string_view name) const;
    TStaticText* Display() const { return D5; }
    // The widget of any element, D5 included; nullptr for unknown names.
    QWidget* Widget(std::string_view name) const;

    // What was said after the last action if `element` is the one acted on, until the focus
    // moves on; otherwise empty.
    QString Announcement(const QWidget& element) const;
    // Has a screen reader say a sentence that no element's change says.
    void Say(const QString& text);

    int Tag(std::string_view name) const override;
    void SetTag(std::string_view name, int tag) override;
    void SetVisible(std::string_view name, bool visible) override;
    void SetTop(std::string_view name, int top) override;
    void SetCaption(const std::string& caption) override;
    void ShowOnDisplay(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void RunHelp() override;
    void RunAbout() override;

signals:
    // K62 was released; the About window answers.
    void AboutRequested();
    // The help key's action has ended: the manual is shown, or a box has told why not.
    void HelpDone();
    // A key or a switch has been acted on, or stray keys came up: the journal has grown.
    void BenchActed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift+Tab follow the bench's order of the shown keys and switches.
    bool focusNextPrevChild(bool next) override;

private:
    void FormShow();
    void ReleaseStrayKeys();
    // After a press or a release on `element`: tells a screen reader what changed.
    void Announce(QWidget* element);
    // F1: the help key, pressed and released.
    void HelpKey();

    std::map<std::string, TFlickerFreePaintBox*, std::less<>> elements_;
    TStaticText* D5 = nullptr;
    bool shown_ = false;
    // What a screen reader was last told of, to say only what changed since.
    std::string spokenCaption_, spokenDisplay_;
    QString announcement_;
    QPointer<QWidget> announcedOn_;
    TAnnouncer* announcer_ = nullptr;
    TLabSession session_{*this};
};
