#include "windows/platform.h"
#include "core/threads.h"
#include "graphics/qtplatform.h"
#include "windows/forms.h"
#include "windows/windowimpl.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QPalette>

namespace {

// Lives on the user-interface thread; runs synchronised calls of workers.
class SyncDispatcher : public QObject {
public:
    static constexpr QEvent::Type WakeEvent = QEvent::Type(QEvent::User + 1);
    bool event(QEvent* e) override {
        if (e->type() == WakeEvent) {
            CheckSynchronize(0);
            return true;
        }
        return QObject::event(e);
    }
};

SyncDispatcher* gDispatcher = nullptr;

// The application's palette changed: system colours from it resolve anew
// before any window repaints.
class PaletteWatch : public QObject {
public:
    using QObject::QObject;
protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::ApplicationPaletteChange && Watched == QCoreApplication::instance() &&
            GetSysColorSource() == scsHostPalette)
            RefreshSysColors();
        return false;
    }
};
bool gHosted = false;

// An exception that leaves an event handler is reported the application's
// way, and the event loop goes on.
class TQtApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* Receiver, QEvent* Event) override {
        TQtDelivery delivery;
        try {
            return QApplication::notify(Receiver, Event);
        } catch (const std::exception& E) {
            if (Application) Application->HandleException(E);
        } catch (...) {
            if (Application) Application->HandleException(Exception("Unknown error"));
        }
        return false;
    }
};

// One look for the owner-drawn controls and the native widgets (menus,
// drop-down lists, dialogs, spin edits, list views): the classic style with
// its dotted focus rectangles, the system colours of the platform's table
// and the forms' default font.
void ApplyPlatformLook() {
    QApplication::setStyle("Windows");
    auto sys = [](int Index) { return ToQColor(SysColor(Index)); };
    QPalette pal;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Window, sys(COLOR_BTNFACE));
        pal.setColor(g, QPalette::WindowText, sys(g == QPalette::Disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
        pal.setColor(g, QPalette::Base, sys(g == QPalette::Disabled ? COLOR_BTNFACE : COLOR_WINDOW));
        pal.setColor(g, QPalette::AlternateBase, sys(COLOR_BTNFACE));
        pal.setColor(g, QPalette::Text, sys(g == QPalette::Disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
        pal.setColor(g, QPalette::Button, sys(COLOR_BTNFACE));
        pal.setColor(g, QPalette::ButtonText, sys(g == QPalette::Disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        pal.setColor(g, QPalette::Light, sys(COLOR_BTNHIGHLIGHT));
        pal.setColor(g, QPalette::Midlight, sys(COLOR_3DLIGHT));
        pal.setColor(g, QPalette::Mid, sys(COLOR_BTNSHADOW));
        pal.setColor(g, QPalette::Dark, sys(COLOR_BTNSHADOW));
        pal.setColor(g, QPalette::Shadow, sys(COLOR_3DDKSHADOW));
        pal.setColor(g, QPalette::Highlight, sys(COLOR_HIGHLIGHT));
        pal.setColor(g, QPalette::HighlightedText, sys(COLOR_HIGHLIGHTTEXT));
        pal.setColor(g, QPalette::ToolTipBase, sys(COLOR_INFOBK));
        pal.setColor(g, QPalette::ToolTipText, sys(COLOR_INFOTEXT));
    }
    QApplication::setPalette(pal);
    TFont font;
    QApplication::setFont(ToQFont(font));
}

void RegisterFontSubstitutes() {
    // Face names used by forms written for the original platform map onto
    // installed faces with close metrics.
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Microsoft Sans Serif", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Tahoma", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Verdana", {"DejaVu Sans"});
    QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "DejaVu Serif"});
    QFont::insertSubstitutions("Courier New", {"Liberation Mono", "DejaVu Sans Mono"});
    QFont::insertSubstitutions("Courier", {"Liberation Mono", "DejaVu Sans Mono"});
}

}  // namespace

bool PlatformInitialized() { return qApp != nullptr; }

bool PlatformHosted() { return gHosted; }

void InitPlatform(int& argc, char** argv) {
    if (!QCoreApplication::instance()) {
        new TQtApplication(argc, argv);
        QApplication::setDesktopSettingsAware(false);
    }
    if (!gDispatcher) {
        gHosted = !dynamic_cast<TQtApplication*>(QCoreApplication::instance());
        RegisterFontSubstitutes();
        // A host's widgets keep the host's look; the owner-drawn controls
        // draw the same either way.
        if (!gHosted) ApplyPlatformLook();
        // A host's palette colours the controls too.
        else SetSysColorSource(scsHostPalette);
        gDispatcher = new SyncDispatcher();
        QCoreApplication::instance()->installEventFilter(new PaletteWatch(gDispatcher));
        SetWakeMainThread([] {
            if (gDispatcher) QCoreApplication::postEvent(gDispatcher, new QEvent(SyncDispatcher::WakeEvent));
        });
    }
    EnsureApplication();
    if (gHosted) {
        // The host's loop never calls Run: idle work (the actions' update
        // handlers, OnIdle) runs whenever that loop is about to sleep.
        static bool inIdle = false;
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, gDispatcher,
                         [] {
                             if (inIdle || !Application) return;
                             inIdle = true;
                             try {
                                 Application->Idle();
                             } catch (const std::exception& E) {
                                 Application->HandleException(E);
                             }
                             inIdle = false;
                         });
    }
}

void EnsurePlatform() {
    if (gDispatcher) return;
    static int argc = 1;
    static char name[] = "qxapplication";
    static char* argv[] = {name, nullptr};
    InitPlatform(argc, argv);
}
