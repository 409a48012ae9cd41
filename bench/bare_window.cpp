// The floors the game's start-up is measured against: an empty Qt Widgets
// window of the game's size, and with "--text" the same showing one label,
// which adds what any text costs: the font system's start-up.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(465, 441);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        new QLabel(QStringLiteral("Kippfeld"), &window);
    }
    window.show();
    return QApplication::exec();
}
