#include "unTrevalon.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <algorithm>

#include "FFPBox.h"
#include "unAccessibleWidgets.h"
#include "unAnnouncer.h"
#include "unElementKinds.h"
#include "unElements.h"
#include "unHelpOpener.h"
#include "unKeyboard.h"
#include "unLayout.h"
#include "unScreenReader.h"

namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The same colours in every state: a panel is not themed, and it does not grey out while the
// About window is open.
QPalette FixedPalette(QPalette palette, QPalette::ColorRole background, const QColor& colour,
                      QPalette::ColorRole foreground) {
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, background, colour);
        palette.setColor(group, foreground, Qt::black);
    }
    return palette;
}

}  // namespace

TfrmTrevalon::TfrmTrevalon(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTrevalon"));
    if (!parent)
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);
    setWindowIcon(ProgramIcon());
    // The panel's own grey-blue wherever no element is shown yet, under any desktop theme.
    setPalette(FixedPalette(palette(), QPalette::Window, kPanelColour, QPalette::WindowText));
    setAutoFillBackground(true);
    setFont(PanelFont(TPanelFont::Sans, 11));
    InstallPanelAccessibility();

    // Creation order is stacking order: a later element is drawn over an earlier one.
    for (const TElementPlace& place : kMainLayout) {
        const QRect bounds(place.left, place.top, place.width, place.height);
        if (place.kind == TElementKind::Display) {
            D5 = new TStaticText(this);
            D5->setObjectName(ToQString(place.name));
            D5->setGeometry(bounds);
            D5->setFixedSize(bounds.size());
            D5->setFont(DisplayFont());
            // A display has its own colours: black print on its face, also under a dark
            // desktop theme and behind the About window.
            D5->setPalette(
                FixedPalette(D5->palette(), QPalette::Window, kPlateColour, QPalette::WindowText));
            D5->setBackgroundRole(QPalette::Window);
            D5->setForegroundRole(QPalette::WindowText);
            D5->setAutoFillBackground(true);
            continue;
        }
        auto* element = new TFlickerFreePaintBox(place.kind, this);
        element->setObjectName(ToQString(place.name));
        element->setGeometry(bounds);
        element->hide();
        connect(element, &TFlickerFreePaintBox::Acted, this, [this, element] {
            Announce(element);
            emit BenchActed();
        });
        elements_.emplace(std::string(place.name), element);
    }

    // Inside the display, which reads as a status bar: said as its message.
    announcer_ = new TAnnouncer(D5);

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setAutoRepeat(false);
    connect(help, &QShortcut::activated, this, &TfrmTrevalon::HelpKey);
}

TFlickerFreePaintBox* TfrmTrevalon::Element(std::string_view name) const {
    const auto it = elements_.find(name);
    return it != elements_.end() ? it->second : nullptr;
}

QWidget* TfrmTrevalon::Widget(std::string_view name) const {
    if (QWidget* element = Element(name)) return element;
    return D5 && D5->objectName() == ToQString(name) ? D5 : nullptr;
}

int TfrmTrevalon::Tag(std::string_view name) const {
    const TFlickerFreePaintBox* element = Element(name);
    return element ? element->Tag : 0;
}

void TfrmTrevalon::SetTag(std::string_view name, int tag) {
    if (TFlickerFreePaintBox* element = Element(name)) {
        // Drawing an unchanged state again would change no pixel on the screen, and most of
        // the repaints that re-applying the bench asks for are of such elements.
        const bool changed = element->Tag != tag;
        const bool onScreen = !changed && element->ShowsCurrentState();
        element->Tag = tag;
        if (!onScreen) element->Refresh();
        if (changed) NotifyTagChanged(*element);
    }
}

void TfrmTrevalon::SetVisible(std::string_view name, bool visible) {
    if (QWidget* widget = Widget(name)) widget->setVisible(visible);
}

void TfrmTrevalon::SetTop(std::string_view name, int top) {
    if (QWidget* widget = Widget(name)) widget->move(widget->x(), top);
}

void TfrmTrevalon::SetCaption(const std::string& caption) { setWindowTitle(ToQString(caption)); }

void TfrmTrevalon::ShowOnDisplay(const std::string& text) {
    const QString before = D5->text();
    D5->SetText(ToQString(text));
    NotifyDisplayChanged(*D5, before, D5->text());
}

void TfrmTrevalon::ShowWarning(const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ВНИМАНИЕ!!!"), ToQString(text),
                    QMessageBox::Ok, this);
    // Qt's own word is Latin; the program speaks Russian, and «ОК» is how Russian writes it.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("ОК"));
    box.exec();
}

void TfrmTrevalon::Say(const QString& text) { announcer_->Say(text); }

void TfrmTrevalon::RunHelp() {
    OpenHelp(
        this, [this](const std::string& text) { ShowWarning(text); },
        [this](const std::string& what) { announcer_->Say(QString::fromStdString(what)); },
        [this] { emit HelpDone(); });
}

void TfrmTrevalon::RunAbout() { emit AboutRequested(); }

void TfrmTrevalon::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TfrmTrevalon::FormShow() {
    // The frame is not known before the window is first mapped; centring the client area puts
    // it off by half a title bar at most.
    if (const QScreen* desktop = screen(); desktop && isWindow()) {
        QRect placed(QPoint(), size());
        placed.moveCenter(desktop->availableGeometry().center());
        move(placed.topLeft());
    }
    WireElements(session_, *this);
    if (QWindow* handle = window()->windowHandle()) handle->installEventFilter(this);
    SetupElements(*this);
    ConfigureBench(*this);
    // A report taken up before the window was shown: the panel has just set itself up as a bench
    // starts, so it is brought to the session's bench now.
    if (!session_.Journal().Entries().empty()) RestoreBench(*this, session_.Journal().Bench());
    spokenCaption_ = windowTitle().toStdString();
    spokenDisplay_ = D5->Text().toStdString();
    // The window itself holds the focus at first, so Space presses nothing until Tab has
    // reached a key.
    setFocus(Qt::OtherFocusReason);
}

bool TfrmTrevalon::focusNextPrevChild(bool next) {
    const std::vector<std::string_view> order = FocusOrder(*this);
    if (order.empty()) return false;
    const QWidget* current = focusWidget();
    auto at = std::find_if(order.begin(), order.end(),
                           [&](std::string_view name) { return Widget(name) == current; });
    std::size_t index = 0;
    if (at == order.end())
        index = next ? 0 : order.size() - 1;
    else
        index = (std::size_t(at - order.begin()) + (next ? 1 : order.size() - 1)) % order.size();
    QWidget* target = Widget(order[index]);
    if (!target) return false;
    announcement_.clear();
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void TfrmTrevalon::HelpKey() {
    TFlickerFreePaintBox* key = Element(ShortcutElement(TKeyboardKey::F1));
    if (key && key->isVisible()) key->Click();
}

QString TfrmTrevalon::Announcement(const QWidget& element) const {
    return announcedOn_ == &element ? announcement_ : QString();
}

void TfrmTrevalon::Announce(QWidget* element) {
    const std::string caption = windowTitle().toStdString(), display = D5->Text().toStdString();
    const std::string name = element->objectName().toStdString();
    // A switch sends no value change of its own, so its position is said here, once.
    const std::string said =
        SwitchPositions(name) > 0
            ? TurnAnnouncement(name, Tag(name), spokenCaption_, spokenDisplay_, caption, display)
            : ChangeAnnouncement(spokenCaption_, spokenDisplay_, caption, display);
    spokenCaption_ = caption;
    spokenDisplay_ = display;
    if (said.empty()) return;
    announcement_ = QString::fromStdString(said);
    announcedOn_ = element;
    announcer_->Say(announcement_);
}

// A modal box takes the mouse from the window, and Qt then drops the releases of the buttons
// still down, also of a press made after the box while another button was held. So once the
// last button is up, a key still shown pressed comes up; it does not act, as no release reached
// it.
bool TfrmTrevalon::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window()->windowHandle() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
        QMetaObject::invokeMethod(this, &TfrmTrevalon::ReleaseStrayKeys, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void TfrmTrevalon::ReleaseStrayKeys() {
    if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
    session_.ReleaseStrayKeys();
    emit BenchActed();
}

void TfrmTrevalon::closeEvent(QCloseEvent* event) {
    // A disabled window (the About window is open) does not close, as its close button would
    // not work.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
