#pragma once

#include <QString>
#include <QWidget>

// Makes a screen reader say a sentence after an action, whatever holds the focus. With Qt 6.4 on
// Linux a change of a name or a description reaches Orca without its text and is not spoken;
// what is spoken is a notification shown again. Placed inside an object that reads as a status
// bar, it is said as a status bar's message: the sentence alone, without the word
// «уведомление» before it.
class TAnnouncer : public QWidget {
    Q_OBJECT

public:
    // `statusBar` must be presented to screen readers as a status bar.
    explicit TAnnouncer(QWidget* statusBar);

    // Says `text` once; an empty text says nothing.
    void Say(const QString& text);
    // The last sentence said: the notification's name.
    QString Text() const { return text_; }

private:
    QString text_;
};

// Makes Qt present announcers as notifications; once per program, before any is read.
void InstallAnnouncerAccessibility();
