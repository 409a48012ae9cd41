/*
 * Runs the top-level window: its creation, its place on the desktop, the tab order and the layout
 * of aligned controls. The private widget passes Qt's events back to the form, so a resize leads
 * to alignControls and a close request to terminate. The first form created is also kept as the
 * main form.
 */
#include "form.h"

#include "application.h"
#include "convert.h"
#include "windowstates.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace toolkit {
namespace {

Form* theMainForm = nullptr;

class FormWidget final : public QWidget {
public:
    explicit FormWidget(Form& form) : form_(form) { }

protected:
    void resizeEvent(QResizeEvent*) override { form_.alignControls(); }

    // The program has one form; closing it in any way ends the program, once
    // the handlers still running have finished. While a modal message blocks
    // the form, a request to close it goes unheard, as the X11 platform refuses
    // it anyway and some Wayland compositors send it.
    void closeEvent(QCloseEvent* event) override
    {
        // The window stays open and usable here; only the request to end is passed on.
        event->ignore();
        if (!QApplication::activeModalWidget()) {
            terminate();
        }
    }

private:
    Form& form_;
};

}  // namespace

Form::Form(const FormSettings& settings)
    : Control(new FormWidget(*this), Bounds{0, 0, settings.clientWidth, settings.clientHeight}), settings_(settings)
{
    // CustomizeWindowHint drops Qt's default buttons, so just those named here appear, with no
    // maximise button among them.
    widget()->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    widget()->setWindowTitle(toQString(settings.caption));
    keepUnmaximised(*widget());
    setFont({});
    if (!theMainForm) {
        theMainForm = this;
    }
}

Form::~Form()
{
    // A later form does not take the place over while the first lives; once that is gone, the next
    // one created does.
    if (theMainForm == this) {
        theMainForm = nullptr;
    }
}

Form* mainForm()
{
    return theMainForm;
}

void Form::showCentred()
{
    // On a desktop 1920 wide, a form with an outer width of 500 starts at (1920 - 500) / 2 = 710;
    // one wider than the desktop starts at 0.
    const QRect desktop = widget()->screen()->virtualGeometry();
    widget()->move(
        std::max(0, (desktop.width() - settings_.width) / 2), std::max(0, (desktop.height() - settings_.height) / 2));
    widget()->show();
    widget()->activateWindow();
}

void Form::close()
{
    widget()->close();
}

void Form::setTabOrder(std::initializer_list<const Control*> order)
{
    const Control* previous = nullptr;
    for (const Control* control : order) {
        if (previous) {
            // Qt links two widgets at a time, so A, B, C becomes A to B, then B to C.
            QWidget::setTabOrder(previous->widget(), control->widget());
        }
        previous = control;
    }
    if (order.size() > 0) {
        (*order.begin())->widget()->setFocus();
    }
}

void Form::alignControls()
{
    QRect free = widget()->rect();
    // A side that would come out negative keeps its previous length.
    const auto place = [](Control& control, QRect area) {
        QWidget& child = *control.widget();
        child.setGeometry(area.x(), area.y(), area.width() < 0 ? child.width() : area.width(),
            area.height() < 0 ? child.height() : area.height());
    };
    // Each pass takes its strip off the free area. In 400 × 300, a bottom control 20 high gets y
    // 280 and the full width, a right one 100 wide gets x 300 and height 280, and the client 300 ×
    // 280. Among controls of one alignment, the first created lies outermost.
    for (Align align : {Align::Bottom, Align::Right, Align::Client}) {
        for (const auto& control : children()) {
            if (control->align() != align) {
                continue;
            }
            const int length = align == Align::Bottom ? control->height() : control->width();
            switch (align) {
            case Align::Bottom:
                // QRect's bottom() is the last row inside, hence the + 1.
                place(*control, QRect(free.left(), free.bottom() + 1 - length, free.width(), length));
                free.setBottom(free.bottom() - length);
                break;
            case Align::Right:
                place(*control, QRect(free.right() + 1 - length, free.top(), length, free.height()));
                free.setRight(free.right() - length);
                break;
            case Align::Client:
                // The free area is not reduced, so several client controls would share the same
                // place.
                place(*control, free);
                break;
            case Align::None:
                break;
            }
        }
    }
}

}  // namespace toolkit
