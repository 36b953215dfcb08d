/*
 * Builds a fixed-size window from a table of elements and shows it over the main window, which
 * stays disabled until this one closes. The constructor walks the table once and makes a child
 * widget per row. Execute() and closeEvent() are a pair: the first remembers the main window's
 * focused widget and disables that window, the second enables it and gives the focus back.
 * TAboutLink connects the main window's request to Execute() and builds the window on the first
 * one.
 */
#include "unAbout.h"

#include <QCloseEvent>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <array>

#include "unPictures.h"
#include "unTrevalon.h"

namespace {

enum class TAboutKind { RaisedBox, LoweredTopLine, Label, Image, Memo };

// One row of the layout table. What `text` means depends on the kind: a label's caption, or the
// resource path a memo's contents are read from; bevels and images ignore it.
struct TAboutElement {
    const char* name;
    TAboutKind kind;
    int left, top, width, height;
    TPanelFont font;
    int pixelSize;
    bool bold;
    const char* text;
};

// clang-format off
constexpr std::array kAboutLayout = {
#define ABOUT_ELEMENT(name, kind, left, top, width, height, font, pixelSize, bold, text) \
    TAboutElement{#name, TAboutKind::kind, left, top, width, height, TPanelFont::font,   \
                  pixelSize, bold, text},
#include "layout/frmAbout.inc"
#undef ABOUT_ELEMENT
};
// clang-format on

constexpr int kClientWidth = 376;
constexpr int kClientHeight = 346;

// A bevel: a raised box around its area, or a lowered (etched) line along its top edge.
class TBevel : public QWidget {
public:
    TBevel(TAboutKind shape, QWidget* parent) : QWidget(parent), shape_(shape) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor light = palette().color(QPalette::Light);
        const QColor shadow = palette().color(QPalette::Dark);
        // The last pixel inside the widget is one less than its size: a width of 376 has columns 0
        // to 375.
        const int right = width() - 1;
        const int bottom = height() - 1;
        if (shape_ == TAboutKind::RaisedBox) {
            painter.setPen(light);
            painter.drawLine(0, 0, right, 0);
            painter.drawLine(0, 0, 0, bottom);
            painter.setPen(shadow);
            painter.drawLine(0, bottom, right, bottom);
            painter.drawLine(right, 0, right, bottom);
        } else {
            // A dark row with a light one just below it looks engraved. Only rows 0 and 1 are
            // drawn, whatever the widget's height.
            painter.setPen(shadow);
            painter.drawLine(0, 0, right, 0);
            painter.setPen(light);
            painter.drawLine(0, 1, right, 1);
        }
    }

private:
    TAboutKind shape_;
};

// The program icon, drawn at the screen's pixel density.
class TImage : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        ProgramIcon().paint(&painter, rect());
    }
};

// Gives an empty string when the resource cannot be opened. Text mode turns CRLF into LF, so a
// single character is enough to cut: "A\nB\n" becomes two lines, not three.
QString ReadText(const char* resource) {
    QFile file(QString::fromUtf8(resource));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QString text = QString::fromUtf8(file.readAll());
    // The file's final line end closes the last line; it is no empty line of the list.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text;
}

}  // namespace

TfrmAbout::TfrmAbout(TfrmTrevalon& owner) : owner_(&owner) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("О Программе"));
    // CustomizeWindowHint drops the default title bar buttons, so just the ones listed here
    // appear.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The window has no parent, so by default it would count among those whose closing ends the
    // program, and left open it would keep the program running after the main window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(kClientWidth, kClientHeight);
    setWindowIcon(ProgramIcon());
    setFont(PanelFont(TPanelFont::Sans, 11));

    // Children made later lie above earlier ones, so the order of the rows decides what covers
    // what where elements overlap.
    for (const TAboutElement& item : kAboutLayout) {
        QWidget* widget = nullptr;
        switch (item.kind) {
            case TAboutKind::RaisedBox:
            case TAboutKind::LoweredTopLine:
                widget = new TBevel(item.kind, this);
                break;
            case TAboutKind::Label: {
                auto* label = new QLabel(QString::fromUtf8(item.text), this);
                label->setAlignment(Qt::AlignCenter);
                // A label paints no background by default; filled, it hides whatever lies beneath
                // its area.
                label->setAutoFillBackground(true);
                widget = label;
                break;
            }
            case TAboutKind::Image:
                widget = new TImage(this);
                break;
            case TAboutKind::Memo: {
                memParticipants = new QPlainTextEdit(this);
                memParticipants->setPlainText(ReadText(item.text));
                memParticipants->setReadOnly(true);
                memParticipants->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                                         Qt::TextSelectableByKeyboard);
                memParticipants->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                memParticipants->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                memParticipants->setLineWrapMode(QPlainTextEdit::WidgetWidth);
                memParticipants->setFocusPolicy(Qt::StrongFocus);
                memParticipants->setAccessibleName(QStringLiteral("Участники проекта"));
                QPalette colours = memParticipants->palette();
                // Set for all three groups, or the colours would change when the window loses the
                // focus or is disabled.
                for (const QPalette::ColorGroup group :
                     {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                    colours.setColor(group, QPalette::Base, Qt::black);
                    colours.setColor(group, QPalette::Text, Qt::white);
                }
                memParticipants->setPalette(colours);
                widget = memParticipants;
                break;
            }
        }
        // Applied to every kind alike. Each case above must set `widget`, since it is used here
        // without a check; a new kind needs its own case.
        widget->setObjectName(QString::fromUtf8(item.name));
        widget->setGeometry(item.left, item.top, item.width, item.height);
        widget->setFont(PanelFont(item.font, item.pixelSize, item.bold));
    }
    // The layout must contain a Memo row: Execute() uses memParticipants without testing it.
    setFocusProxy(memParticipants);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Goes through close() rather than hide(), so that closeEvent() runs and the main window is
    // enabled again.
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void TfrmAbout::Execute() {
    // Placed on the first showing only; later ones keep the position the user moved it to.
    if (!placed_) {
        PlaceOverOwner();
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
    memParticipants->setFocus();
    if (owner_) {
        // Disabled, the main window drops its focus.
        ownerFocus_ = owner_->focusWidget();
        owner_->setEnabled(false);
    }
}

void TfrmAbout::closeEvent(QCloseEvent* event) {
    // Hidden, not destroyed: the next showing finds it as it was left.
    QWidget::closeEvent(event);
    // Enabled before the focus is returned, because a disabled widget cannot take it. Both
    // pointers are QPointers and turn null if their widget has been destroyed meanwhile.
    if (owner_) owner_->setEnabled(true);
    if (ownerFocus_ && ownerFocus_->isVisible()) ownerFocus_->setFocus(Qt::OtherFocusReason);
}

void TfrmAbout::PlaceOverOwner() {
    if (!owner_) return;
    // Over the window the panel is in (in the program, the panel with the menu bar).
    const QWidget* ownerWindow = owner_->window();
    const QRect ownerFrame = ownerWindow->frameGeometry();
    // Not shown yet, this window's frame is unknown; the owner's frame is the best guess of it.
    const QMargins frame(ownerWindow->geometry().left() - ownerFrame.left(),
                         ownerWindow->geometry().top() - ownerFrame.top(),
                         ownerFrame.right() - ownerWindow->geometry().right(),
                         ownerFrame.bottom() - ownerWindow->geometry().bottom());
    // The client size plus the borrowed frame. With margins of 1 left, 30 top, 1 right and 1
    // bottom, 376 x 346 becomes 378 x 377, and that whole rectangle is centred on the owner's
    // frame.
    QRect placed(QPoint(), size().grownBy(frame));
    placed.moveCenter(ownerFrame.center());
    QPoint topLeft = placed.topLeft();
    if (const QScreen* monitor = owner_->screen()) {
        const QRect desktop = monitor->availableGeometry();
        // Just the left and top edges are kept within the available area, so the title bar stays
        // reachable; a window larger than the screen runs off at the right and bottom.
        topLeft.setX(qMax(topLeft.x(), desktop.left()));
        topLeft.setY(qMax(topLeft.y(), desktop.top()));
    }
    move(topLeft);
}

TAboutLink::TAboutLink(TfrmTrevalon& owner) {
    // With `this` as the context, the connection ends when either the link or the owner is
    // destroyed, so the captured references are not used after that.
    connect(&owner, &TfrmTrevalon::AboutRequested, this, [this, &owner] {
        if (!about_) about_ = std::make_unique<TfrmAbout>(owner);
        about_->Execute();
    });
}

TAboutLink::~TAboutLink() = default;
