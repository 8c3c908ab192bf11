// The controls in a plain Qt program: the application makes its own
// QApplication and runs its own loop; the platform attaches to it.
#include "embedwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>

int RunSelfCheck();

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::string screenshot;
    bool dark = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--self-check") == 0) return RunSelfCheck();
        if (std::strcmp(argv[i], "--dark") == 0) dark = true;
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) screenshot = argv[++i];
    }
    EmbedWindow window;
    window.DarkPalette->setChecked(dark);
    window.show();
    if (!screenshot.empty()) {
        // No display: a picture of the window instead.
        QTimer::singleShot(300, &window, [&] {
            bool ok = window.grab().save(QString::fromStdString(screenshot), "PNG");
            std::printf(ok ? "Screenshot written to %s\n" : "Could not write the screenshot %s\n", screenshot.c_str());
            app.exit(ok ? 0 : 1);
        });
    }
    return app.exec();
}
