// The start-up anchor: the least a Qt Widgets program does to show a window
// of a given size and write its first frame as a PNG, as the demos'
// --screenshot does.
//   qxqtminimal WIDTH HEIGHT OUTPUT.png
#include <QApplication>
#include <QCoreApplication>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    window.show();
    QCoreApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
}
