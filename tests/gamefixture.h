// The game as the program opens it, for the tests and the benchmarks.
#pragma once

#include "kippfeld_u.h"
#include "toolkit/application.h"

#include <QTest>

#include <memory>

// The main window made as the program makes it, in the program's face; not yet shown.
inline std::unique_ptr<TForm1> makeGame()
{
    toolkit::setFontFamily(Schriftart);
    return std::make_unique<TForm1>();
}

// The main window made, shown and on the screen.
inline std::unique_ptr<TForm1> openGame()
{
    auto form = makeGame();
    form->showCentred();
    if (!QTest::qWaitForWindowExposed(form->widget())) {
        qFatal("the game's window does not come on the screen");
    }
    return form;
}
