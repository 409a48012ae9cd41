#include "form.h"

#include "application.h"
#include "convert.h"
#include "windowstates.h"
#include "windowsystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QList>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace toolkit {
namespace {

Form* theMainForm = nullptr;

class FormWidget final : public QWidget {
public:
    explicit FormWidget(Form& form) : form_(form) { }

protected:
    void resizeEvent(QResizeEvent*) override { fitWindow(); }

#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::DevicePixelRatioChange) {
            fitWindow();
        }
        return QWidget::event(event);
    }
#endif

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
    // The client area takes the size the program, the player or the window
    // system asked for; the window the size the window system needs for it,
    // which may be larger (windowsystem.h). A resize to another size comes back here.
    void fitWindow()
    {
        if (!givenForClientArea(size())) {
            client_ = size();
            fittedSizes_.clear();
        }
        const QSize fitted = windowSizeFor(*this, client_);
        if (!fittedSizes_.contains(fitted)) {
            fittedSizes_.append(fitted);
        }
        if (size() != fitted) {
            resize(fitted);
        } else {
            form_.alignControls(client_.width(), client_.height());
        }
    }

    // A size the window was given for the client area, at this ratio or
    // another, or a window system's rounding of one, asks for nothing: KWin 6
    // hands a window of 468 × 444 back as 467 × 444 when the scale goes from
    // 1.25 to 1.5, before it has seen the size fitted for the new one. Nor does
    // one that leaves room for a frame of Qt's own within it: where a Wayland
    // compositor draws no title bar, Qt 6.8 draws its own and takes its room
    // from a window that has its size already.
    bool givenForClientArea(QSize size) const
    {
        constexpr int rounding = 3;
        const QSize framed = size.grownBy(windowHandle() ? windowHandle()->frameMargins() : QMargins());
        return std::any_of(fittedSizes_.cbegin(), fittedSizes_.cend(), [&](QSize fitted) {
            return framed == fitted ||
                (std::abs(size.width() - fitted.width()) <= rounding &&
                    std::abs(size.height() - fitted.height()) <= rounding);
        });
    }

    Form& form_;
    QSize client_;
    QList<QSize> fittedSizes_;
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

void Form::alignControls(int clientWidth, int clientHeight)
{
    QRect free(0, 0, clientWidth, clientHeight);
    // A side that would come out negative keeps its previous length.
    const auto place = [](Control& control, QRect area) {
        QWidget& child = *control.widget();
        child.setGeometry(area.x(), area.y(), area.width() < 0 ? child.width() : area.width(),
            area.height() < 0 ? child.height() : area.height());
    };
    for (Align align : {Align::Bottom, Align::Right, Align::Client}) {
        for (const auto& control : children()) {
            if (control->align() != align) {
                continue;
            }
            const int length = align == Align::Bottom ? control->height() : control->width();
            switch (align) {
            case Align::Bottom:
                place(*control, QRect(free.left(), free.bottom() + 1 - length, free.width(), length));
                free.setBottom(free.bottom() - length);
                break;
            case Align::Right:
                place(*control, QRect(free.right() + 1 - length, free.top(), length, free.height()));
                free.setRight(free.right() - length);
                break;
            case Align::Client:
                place(*control, free);
                break;
            case Align::None:
                break;
            }
        }
    }
}

}  // namespace toolkit
