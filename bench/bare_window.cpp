// The floors the game's start-up is measured against: an empty Qt Widgets
// window of the game's size; with "--text" the same showing one label, which
// adds what any text costs, the font system's start-up; with "--button" one
// push button with a caption, which adds a control that the style draws.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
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
    } else if (argc > 1 && std::strcmp(argv[1], "--button") == 0) {
        new QPushButton(QStringLiteral("&Start"), &window);
    }
    window.show();
    return QApplication::exec();
}
