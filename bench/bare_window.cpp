// The peer of the start-up benchmark: the least a Qt program does to show a window like Corvane
// Hub's, with the same toolkit, style and size, and nothing behind it.
//
//   bare_window

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(1180, 760);
    window.show();
    return QApplication::exec();
}
