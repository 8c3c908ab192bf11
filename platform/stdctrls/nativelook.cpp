/*
 * Keeps a native widget's disabled colours at the application's grey whatever palette the control
 * gives it. PrepareNativeWidget corrects the palette once, then installs a filter that repeats
 * this on each palette change.
 */
#include "stdctrls/nativelook.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>

// The control's font and colour set the text and background of every state;
// the disabled state keeps the system's grey ones.
bool GreyWhenDisabled(QPalette& Palette) {
    const QPalette system = QApplication::palette();
    bool changed = false;
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Base}) {
        const QColor grey = system.color(QPalette::Disabled, role);
        if (Palette.color(QPalette::Disabled, role) != grey) {
            Palette.setColor(QPalette::Disabled, role, grey);
            changed = true;
        }
    }
    return changed;
}

namespace {

void KeepDisabledGrey(QWidget* W) {
    QPalette pal = W->palette();
    // Setting the palette raises another PaletteChange, which comes back here through the filter.
    // That second pass finds nothing to correct and sets nothing, which ends the loop.
    if (GreyWhenDisabled(pal)) W->setPalette(pal);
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
    // The widget owns the filter, which is freed with it.
    Widget->installEventFilter(new TNativeLook(Widget));
}
