#include "unAccessibleWidgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <algorithm>
#include <string>
#include <vector>

#include "FFPBox.h"
#include "unAbout.h"
#include "unLayout.h"
#include "unScreenReader.h"
#include "unTrevalon.h"

namespace {

QString ToQString(const std::string& text) { return QString::fromStdString(text); }

std::string NameOf(const QObject& element) { return element.objectName().toStdString(); }

TElementKind KindOf(const QObject& element) {
    if (const auto* box = qobject_cast<const TFlickerFreePaintBox*>(&element)) return box->Kind();
    return qobject_cast<const TStaticText*>(&element) ? TElementKind::Display : TElementKind::Board;
}

TfrmTrevalon* PanelOf(const QObject* element) {
    return element ? qobject_cast<TfrmTrevalon*>(element->parent()) : nullptr;
}

// The window: its objects are the elements shown, in the order they are read. Under the
// program's menu bar it is the window's panel, not a second window: Orca said «рамка» for it at
// the start, after the window's own title, and again whenever a menu gave the focus back.
class TPanelAccessible : public QAccessibleWidget {
public:
    explicit TPanelAccessible(TfrmTrevalon* panel)
        : QAccessibleWidget(panel, panel->isWindow() ? QAccessible::Window : QAccessible::Pane) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && !widget()->isWindow()) return QStringLiteral("Стенд");
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return int(Children().size()); }

    QAccessibleInterface* child(int index) const override {
        const std::vector<QWidget*> children = Children();
        if (index < 0 || index >= int(children.size())) return nullptr;
        return QAccessible::queryAccessibleInterface(children[std::size_t(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        const std::vector<QWidget*> children = Children();
        const auto it = std::find(children.begin(), children.end(), child->object());
        return it == children.end() ? -1 : int(it - children.begin());
    }

private:
    std::vector<QWidget*> Children() const {
        auto* panel = static_cast<TfrmTrevalon*>(widget());
        std::vector<QWidget*> children;
        for (std::string_view name : ReadingOrder(*panel)) {
            QWidget* element = panel->Widget(name);
            if (element && element->isVisibleTo(panel)) children.push_back(element);
        }
        return children;
    }
};

QAccessible::Role RoleOf(TElementKind kind) {
    switch (kind) {
        case TElementKind::Key:
            return QAccessible::Button;
        case TElementKind::Switch:
            return QAccessible::Slider;
        default:
            return QAccessible::Graphic;  // a lamp: an image, its state in its name
    }
}

// A key (a push button), a switch (a slider) or a lamp (a read-only image whose name holds its
// state). The actions go through the element as the keyboard works it.
class TElementAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    TElementAccessible(TFlickerFreePaintBox* element, TElementKind kind)
        : QAccessibleWidget(element, RoleOf(kind)), kind_(kind) {}

    QString text(QAccessible::Text t) const override {
        const TfrmTrevalon* panel = PanelOf(widget());
        if (!panel) return {};
        switch (t) {
            case QAccessible::Name:
                return ToQString(AccessibleName(*panel, NameOf(*widget())));
            case QAccessible::Value:
                return kind_ == TElementKind::Switch
                           ? ToQString(SwitchValueText(NameOf(*widget()), Element()->Tag))
                           : QString();
            case QAccessible::Description: {
                const QString said = panel->Announcement(*widget());
                return said.isEmpty() && kind_ == TElementKind::Switch ? PositionName() : said;
            }
            default:
                return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (kind_ == TElementKind::Key) state.pressed = Element()->Tag != 0;
        if (kind_ == TElementKind::Lamp) state.readOnly = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface && kind_ == TElementKind::Switch)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (kind_ == TElementKind::Key) names.prepend(pressAction());
        if (kind_ == TElementKind::Switch)
            names = QStringList{increaseAction(), decreaseAction()} + names;
        return names;
    }

    void doAction(const QString& action) override {
        if (kind_ == TElementKind::Key && action == pressAction())
            Element()->Click();
        else if (kind_ == TElementKind::Switch && action == increaseAction())
            Element()->Turn(Qt::LeftButton);
        else if (kind_ == TElementKind::Switch && action == decreaseAction())
            Element()->Turn(Qt::RightButton);
        else
            QAccessibleWidget::doAction(action);
    }

    QVariant currentValue() const override { return Element()->Tag; }
    // Turned a step at a time, as the keyboard would turn it.
    void setCurrentValue(const QVariant& value) override {
        const int last = SwitchPositions(NameOf(*widget()));
        const int target = std::clamp(value.toInt(), 1, std::max(last, 1));
        for (int step = 0; step < last && Element()->Tag != target; ++step)
            Element()->Turn(Element()->Tag < target ? Qt::LeftButton : Qt::RightButton);
    }
    QVariant maximumValue() const override { return SwitchPositions(NameOf(*widget())); }
    QVariant minimumValue() const override { return 1; }
    QVariant minimumStepSize() const override { return 1; }

private:
    TFlickerFreePaintBox* Element() const { return static_cast<TFlickerFreePaintBox*>(widget()); }

    // Orca reads a slider's value as its bare number; the position's name follows it, so that a
    // switch reached by Tab is heard as «1. Код с проверкой на чётность», as the manual says.
    QString PositionName() const {
        const std::string value = SwitchValueText(NameOf(*widget()), Element()->Tag);
        const std::size_t dot = value.find(". ");
        return dot == std::string::npos
                   ? QString()
                   : ToQString(ForTheEar(std::string_view(value).substr(dot + 2)));
    }

    TElementKind kind_;
};

// The display: a status bar whose text is what the display shows, which a screen reader reads
// out on its status bar command.
class TDisplayAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TDisplayAccessible(TStaticText* display)
        : QAccessibleWidget(display, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override {
        const TfrmTrevalon* panel = PanelOf(widget());
        if (t == QAccessible::Name && panel) return ToQString(AccessibleName(*panel, "D5"));
        if (t == QAccessible::Value) return Shown();
        return QAccessibleWidget::text(t);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(int startOffset, int endOffset) const override {
        return Shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(Shown().size()); }
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    QString Shown() const { return static_cast<TStaticText*>(widget())->text(); }
};

// The About window: a dialog of its lines and the credits; its bevels and icon only decorate.
class TAboutAccessible : public QAccessibleWidget {
public:
    explicit TAboutAccessible(QWidget* about) : QAccessibleWidget(about, QAccessible::Dialog) {}

    int childCount() const override { return int(Children().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = Children();
        if (index < 0 || index >= children.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(children[index]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(Children().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    QList<QWidget*> Children() const {
        QList<QWidget*> children;
        for (QWidget* w : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (qobject_cast<QLabel*>(w) || qobject_cast<QPlainTextEdit*>(w)) children << w;
        return children;
    }
};

// Picks by the object's own type, so a renamed class keeps its interface.
QAccessibleInterface* PanelFactory(const QString&, QObject* object) {
    if (auto* panel = qobject_cast<TfrmTrevalon*>(object)) return new TPanelAccessible(panel);
    if (auto* about = qobject_cast<TfrmAbout*>(object)) return new TAboutAccessible(about);
    if (!PanelOf(object)) return nullptr;
    if (auto* element = qobject_cast<TFlickerFreePaintBox*>(object))
        return new TElementAccessible(element, element->Kind());
    if (auto* display = qobject_cast<TStaticText*>(object)) return new TDisplayAccessible(display);
    return nullptr;
}

}  // namespace

void InstallPanelAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&PanelFactory);
        return true;
    }();
    (void)installed;
}

void NotifyTagChanged(QWidget& element) {
    if (!element.isVisible()) return;
    switch (KindOf(element)) {
        case TElementKind::Lamp: {
            QAccessibleEvent event(&element, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
            break;
        }
        case TElementKind::Key: {
            QAccessible::State changed;
            changed.pressed = true;
            QAccessibleStateChangeEvent event(&element, changed);
            QAccessible::updateAccessibility(&event);
            break;
        }
        case TElementKind::Switch:
            // No value change: Orca would say the bare number before the announcement says the
            // position with its name.
            break;
        default:
            break;
    }
}

void NotifyDisplayChanged(QWidget& display, const QString& before, const QString& after) {
    if (before == after) return;
    // Removed and inserted: what every screen reader understands of a text replaced.
    if (!before.isEmpty()) {
        QAccessibleTextRemoveEvent removed(&display, 0, before);
        QAccessible::updateAccessibility(&removed);
    }
    if (!after.isEmpty()) {
        QAccessibleTextInsertEvent inserted(&display, 0, after);
        QAccessible::updateAccessibility(&inserted);
    }
}
