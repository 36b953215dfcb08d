#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

class QPlainTextEdit;
class TfrmTrevalon;

// The About window. Once built it is kept, hidden when closed, until the program ends; while it
// is shown the main window takes no input.
class TfrmAbout : public QWidget {
    Q_OBJECT

public:
    explicit TfrmAbout(TfrmTrevalon& owner);

    QPlainTextEdit* Participants() const { return memParticipants; }

public slots:
    // Shows the window without waiting for it and disables the main window until it closes.
    void Execute();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void PlaceOverOwner();

    QPointer<TfrmTrevalon> owner_;
    // The main window's element that had the focus, to have it back once this window closes.
    QPointer<QWidget> ownerFocus_;
    QPlainTextEdit* memParticipants = nullptr;
    bool placed_ = false;
};

// Answers the main window's requests for the About window. The window is built on the first
// request and kept from then on, so starting the program does not pay for a window that most
// sessions never open; the student sees the same window either way.
class TAboutLink : public QObject {
public:
    explicit TAboutLink(TfrmTrevalon& owner);
    ~TAboutLink() override;

    // The About window; null until the main window first asks for it.
    TfrmAbout* Window() const { return about_.get(); }

private:
    std::unique_ptr<TfrmAbout> about_;
};
