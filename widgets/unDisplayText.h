#pragma once

#include <QLabel>
#include <QString>

// The display D5: plain static text of a fixed size. The bench logic writes CR LF line ends; the
// label shows them as line breaks and keeps the text exactly as it was given.
class TStaticText : public QLabel {
    Q_OBJECT

public:
    explicit TStaticText(QWidget* parent = nullptr);

    QString Text() const { return text_; }
    void SetText(const QString& text);

private:
    QString text_;
};
