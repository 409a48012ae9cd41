// The floor the game's start-up is measured against: an empty Qt Widgets
// window of the game's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(465, 441);
    window.show();
    return QApplication::exec();
}
