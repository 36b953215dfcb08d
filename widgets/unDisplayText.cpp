/*
 * Sets up an inert label and feeds it converted text.
 */
#include "unDisplayText.h"

#include "unPictures.h"

TStaticText::TStaticText(QWidget* parent) : QLabel(parent) {
    // Without this, text that looks like HTML would be rendered as markup.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
    setMargin(0);
    setIndent(0);
    setFocusPolicy(Qt::NoFocus);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void TStaticText::SetText(const QString& text) {
    text_ = text;
    setText(DisplayPrintedText(text.toStdString()));
}
