#include "unAnnouncer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class TAnnouncerAccessible : public QAccessibleWidget {
public:
    explicit TAnnouncerAccessible(TAnnouncer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<TAnnouncer*>(widget())->Text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* AnnouncerFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TAnnouncer"))
        return new TAnnouncerAccessible(static_cast<TAnnouncer*>(object));
    return nullptr;
}

}  // namespace

TAnnouncer::TAnnouncer(QWidget* statusBar) : QWidget(statusBar) {
    InstallAnnouncerAccessibility();
    // Shown only to be spoken: it draws nothing, takes no pointer and no focus.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    hide();
}

void TAnnouncer::Say(const QString& text) {
    if (text.isEmpty()) return;
    // Orca speaks a notification when it becomes shown: hidden first, so that it becomes shown
    // again with its new name.
    hide();
    text_ = text;
    show();
}

void InstallAnnouncerAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&AnnouncerFactory);
        return true;
    }();
    (void)installed;
}
