#pragma once

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;
class TfrmTrevalon;

// The About window. Created hidden with the main window and kept until the program ends; while
// it is shown the main window takes no input.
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
    QPlainTextEdit* memParticipants = nullptr;
    bool placed_ = false;
};
