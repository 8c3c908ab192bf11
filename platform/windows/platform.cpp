#include "windows/platform.h"
#include "core/threads.h"
#include "windows/forms.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>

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

// An exception that leaves an event handler is reported the application's
// way, and the event loop goes on.
class TQtApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* Receiver, QEvent* Event) override {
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

void InitPlatform(int& argc, char** argv) {
    if (!QCoreApplication::instance()) {
        new TQtApplication(argc, argv);
        QApplication::setDesktopSettingsAware(false);
    }
    if (!gDispatcher) {
        RegisterFontSubstitutes();
        gDispatcher = new SyncDispatcher();
        SetWakeMainThread([] {
            if (gDispatcher) QCoreApplication::postEvent(gDispatcher, new QEvent(SyncDispatcher::WakeEvent));
        });
    }
    EnsureApplication();
}
