#include "stdctrls/nativelook.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace {

// The control's font and colour set the text and background of every state;
// the disabled state keeps the system's grey ones.
void KeepDisabledGrey(QWidget* W) {
    const QPalette system = QApplication::palette();
    QPalette pal = W->palette();
    bool changed = false;
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Base}) {
        const QColor grey = system.color(QPalette::Disabled, role);
        if (pal.color(QPalette::Disabled, role) != grey) {
            pal.setColor(QPalette::Disabled, role, grey);
            changed = true;
        }
    }
    if (changed) W->setPalette(pal);
}

class TNativeLook : public QObject {
public:
    using QObject::QObject;
protected:
    bool eventFilter(QObject* Watched, QEvent* E) override {
        if (E->type() == QEvent::PaletteChange)
            if (auto* w = qobject_cast<QWidget*>(Watched)) KeepDisabledGrey(w);
        return false;
    }
};

}  // namespace

void PrepareNativeWidget(QWidget* Widget) {
    Widget->setMouseTracking(true);
    Widget->setAttribute(Qt::WA_NoMousePropagation);
    KeepDisabledGrey(Widget);
    Widget->installEventFilter(new TNativeLook(Widget));
}
