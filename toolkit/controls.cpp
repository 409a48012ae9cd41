#include "controls.h"

#include "application.h"
#include "windowstates.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>

namespace toolkit {
namespace {

Form* theMainForm = nullptr;

QColor toQColor(Color color)
{
    return QColor(color.red, color.green, color.blue);
}

QString toQString(const std::string& text)
{
    return QString::fromStdString(text);
}

void setGeometry(QWidget& widget, Bounds bounds)
{
    widget.setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
}

class FormWidget final : public QWidget {
public:
    explicit FormWidget(Form& form) : form_(form) { }

protected:
    void resizeEvent(QResizeEvent*) override { form_.alignControls(); }

    // The program has one form; closing it in any way ends the program, once
    // the handlers still running have finished.
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        terminate();
    }

private:
    Form& form_;
};

class ImageWidget final : public QWidget {
public:
    ImageWidget(QWidget* parent, Image& image) : QWidget(parent), image_(image) { setAutoFillBackground(true); }

    // The picture is made at the first use, with the size the image has then, and never resized.
    Canvas& canvas()
    {
        if (!canvas_) {
            canvas_ = std::make_unique<Canvas>(*this, width(), height());
        }
        return *canvas_;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (canvas_) {
            QPainter(this).drawImage(0, 0, canvas_->picture());
        }
    }

    // QWidget turns the second press of a double click into a press as well.
    void mousePressEvent(QMouseEvent* event) override
    {
        const std::optional<MouseButton> button = [&]() -> std::optional<MouseButton> {
            switch (event->button()) {
            case Qt::LeftButton:
                return MouseButton::Left;
            case Qt::RightButton:
                return MouseButton::Right;
            case Qt::MiddleButton:
                return MouseButton::Middle;
            default:
                return std::nullopt;
            }
        }();
        if (button && image_.onMouseDown) {
            const QPointF at = event->position();
            image_.onMouseDown(*button, static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
        }
    }

private:
    Image& image_;
    std::unique_ptr<Canvas> canvas_;
};

class ButtonWidget final : public QPushButton {
public:
    ButtonWidget(QWidget* parent, Button& button) : QPushButton(parent), button_(button)
    {
        setAutoDefault(true);  // Enter clicks the focused button
        connect(this, &QPushButton::clicked, this, [this] {
            if (button_.onClick) {
                button_.onClick();
            }
        });
    }

    // Qt's access key is Alt with the letter as typed without Shift; the player
    // may hold Shift too.
    void setCaption(const QString& caption)
    {
        setText(caption);
        const QKeySequence accessKey = QKeySequence::mnemonic(caption);
        if (!accessKey.isEmpty()) {
            grabShortcut(QKeyCombination(accessKey[0].keyboardModifiers() | Qt::ShiftModifier, accessKey[0].key()));
        }
    }

protected:
    // Qt clicks a button for its Alt access key only after a short animation;
    // the player expects the command at once.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut) {
            click();
            return true;
        }
        return QPushButton::event(event);
    }

    // Buttons take no typed characters, so a letter alone acts as an access key.
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool plainLetter =
            (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier && !event->text().isEmpty();
        if (plainLetter) {
            for (ButtonWidget* other : window()->findChildren<ButtonWidget*>()) {
                const QKeySequence accessKey = QKeySequence::mnemonic(other->text());
                if (!accessKey.isEmpty() && accessKey[0].key() == event->key()) {
                    other->click();
                    return;
                }
            }
        }
        QPushButton::keyPressEvent(event);
    }

private:
    Button& button_;
};

// The relative luminance of a colour, as WCAG measures contrast with it.
double luminance(const QColor& color)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const auto [darker, lighter] = std::minmax({luminance(a), luminance(b)});
    return (lighter + 0.05) / (darker + 0.05);
}

class TrackBarStyle final : public QProxyStyle {
public:
    // The look of the rest of the window, whatever style the environment asks for.
    TrackBarStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) { }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        return metric == PM_SliderLength ? thumbLength : QProxyStyle::pixelMetric(metric, option, widget);
    }

    // Fusion draws the marks and the edges of the groove and the thumb in the
    // window colour darkened: short of 3:1 against the window even on its own
    // light palette, and all but invisible on a dark one. It is handed a
    // window colour whose darkening stands out at 3:1 from the real one.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget) const override
    {
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_Slider || !slider) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionSlider marked(*slider);
        marked.palette = markedPalette(slider->palette);
        // Whenever Fusion draws a groove afresh it draws the marks after it in
        // the edge colour of its blue: on their own they keep the palette's.
        marked.subControls = slider->subControls & ~SC_SliderTickmarks;
        QProxyStyle::drawComplexControl(control, &marked, painter, widget);
        marked.subControls = slider->subControls & SC_SliderTickmarks;
        QProxyStyle::drawComplexControl(control, &marked, painter, widget);
    }

private:
    static constexpr int thumbLength = 20;
    // How much darker than the window Fusion draws the slider's edges, in its own measure.
    static constexpr int fusionEdgeDarkness = 140;
    static constexpr double edgeContrast = 3.0;

    // Kept for as long as the slider's palette stays the same, so that Fusion
    // finds the groove and the thumb it drew with it in its cache.
    const QPalette& markedPalette(const QPalette& palette) const
    {
        if (palette.cacheKey() != markedFrom_) {
            marked_ = palette;
            marked_.setColor(QPalette::Window, edgeSource(palette.color(QPalette::Window)));
            markedFrom_ = palette.cacheKey();
        }
        return marked_;
    }

    // The colour nearest the window's in brightness whose darkening stands out enough from the window.
    static QColor edgeSource(const QColor& window)
    {
        const int hue = window.hsvHue();
        const int saturation = window.hsvSaturation();
        for (int step = 0; step <= 255; ++step) {
            for (const int value : {window.value() - step, window.value() + step}) {
                const QColor source = QColor::fromHsv(hue, saturation, std::clamp(value, 0, 255));
                // Measured as drawn, in whole steps of each channel.
                if (contrast(QColor(source.darker(fusionEdgeDarkness).rgb()), window) >= edgeContrast) {
                    return source;
                }
            }
        }
        return Qt::black;
    }

    mutable QPalette marked_;
    mutable qint64 markedFrom_ = 0;
};

class TrackBarWidget final : public QSlider {
public:
    TrackBarWidget(QWidget* parent, TrackBar& trackBar) : QSlider(Qt::Vertical, parent), trackBar_(trackBar)
    {
        auto* style = new TrackBarStyle;
        style->setParent(this);
        setStyle(style);
        setInvertedAppearance(true);
        // The keys are handled below; this turns the wheel too: up towards the minimum at the top.
        setInvertedControls(true);
        setSingleStep(1);
        setPageStep(2);
        setTickPosition(QSlider::TicksBothSides);
        setTickInterval(1);
        connect(this, &QAbstractSlider::actionTriggered, this, [this] { notify(); });
        connect(&pageRepeat_, &QTimer::timeout, this, [this] { pageTowardsPress(); });
        parent->window()->installEventFilter(this);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (const std::optional<SliderAction> action = actionFor(event->key())) {
            keyHeld_ = event->key();
            triggerAction(*action);
        } else {
            event->ignore();
        }
    }

    // Only the release of a key the slider itself got: an arrow key on a
    // button moves the focus here while it is down, and its release follows.
    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (event->key() == keyHeld_ && !event->isAutoRepeat()) {
            keyHeld_.reset();
            notify();
        } else {
            event->ignore();
        }
    }

    // A key that goes up elsewhere is no longer the slider's.
    void focusOutEvent(QFocusEvent* event) override
    {
        keyHeld_.reset();
        QSlider::focusOutEvent(event);
    }

    // A press on the channel pages towards the press, repeated while held,
    // as on the platform the game comes from; Qt's own channel handling
    // jumps to the pressed value instead.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        held_ = true;
        pointer_ = event->position().toPoint();
        if (handleRect().contains(pointer_)) {
            QSlider::mousePressEvent(event);
            return;
        }
        pagingUp_ = pointer_.y() < handleRect().top();
        pageTowardsPress();
        pageRepeat_.start(firstRepeatDelayMs);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        pointer_ = event->position().toPoint();
        QSlider::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !held_) {
            event->ignore();
            return;
        }
        held_ = false;
        pageRepeat_.stop();
        QSlider::mouseReleaseEvent(event);
        notify();
    }

    // A modal window that opens while the button is held takes the input, its
    // release included: the press ends here, as a release would end it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowBlocked && held_) {
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pointer_), mapToGlobal(QPointF(pointer_)),
                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            mouseReleaseEvent(&release);
        }
        return QSlider::eventFilter(watched, event);
    }

private:
    static constexpr int firstRepeatDelayMs = 500;
    static constexpr int repeatIntervalMs = 100;

    static std::optional<SliderAction> actionFor(int key)
    {
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            return SliderSingleStepSub;
        case Qt::Key_Down:
        case Qt::Key_Right:
            return SliderSingleStepAdd;
        case Qt::Key_PageUp:
            return SliderPageStepSub;
        case Qt::Key_PageDown:
            return SliderPageStepAdd;
        case Qt::Key_Home:
            return SliderToMinimum;
        case Qt::Key_End:
            return SliderToMaximum;
        default:
            return std::nullopt;
        }
    }

    QRect handleRect() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    }

    // Pages while the thumb has not yet reached the pointer.
    void pageTowardsPress()
    {
        pageRepeat_.setInterval(repeatIntervalMs);
        const QRect handle = handleRect();
        const bool stillAhead = pagingUp_ ? pointer_.y() < handle.top() : pointer_.y() > handle.bottom();
        if (stillAhead) {
            triggerAction(pagingUp_ ? SliderPageStepSub : SliderPageStepAdd);
        } else {
            pageRepeat_.stop();
        }
    }

    void notify()
    {
        if (trackBar_.onChange) {
            trackBar_.onChange();
        }
    }

    TrackBar& trackBar_;
    QTimer pageRepeat_{this};
    QPoint pointer_;
    std::optional<int> keyHeld_;
    bool held_ = false;
    bool pagingUp_ = false;
};

}  // namespace

Control::Control(QWidget* widget) : widget_(widget)
{
}

Control::~Control()
{
    // Children first: each deletes its own widget and so leaves ours.
    children_.clear();
    delete widget_;
}

Bounds Control::bounds() const
{
    const QRect geometry = widget_->geometry();
    return {geometry.x(), geometry.y(), geometry.width(), geometry.height()};
}

int Control::width() const
{
    return widget_->width();
}

int Control::height() const
{
    return widget_->height();
}

void Control::setFont(const Font& font)
{
    // A face with the narrow widths the layout was made for, Arial's, where
    // it is installed; the system's sans serif where it is not.
    QFont qfont(QStringList{QStringLiteral("Liberation Sans")});
    qfont.setStyleHint(QFont::SansSerif);
    qfont.setPixelSize(font.pixelHeight);
    qfont.setBold(font.bold);
    widget_->setFont(qfont);
    if (font.color) {
        QPalette palette = widget_->palette();
        palette.setColor(QPalette::WindowText, toQColor(*font.color));
        widget_->setPalette(palette);
    }
}

void Control::setAlign(Align align)
{
    align_ = align;
}

void Control::setAccessibleName(const std::string& name)
{
    widget_->setAccessibleName(toQString(name));
}

void Control::setAccessibleDescription(const std::string& description)
{
    widget_->setAccessibleDescription(toQString(description));
}

Form::Form(const FormSettings& settings) : Control(new FormWidget(*this)), settings_(settings)
{
    widget()->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    widget()->setWindowTitle(toQString(settings.caption));
    widget()->resize(settings.clientWidth, settings.clientHeight);
    setFont({});
    if (!theMainForm) {
        theMainForm = this;
    }
}

Form::~Form()
{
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
    const QRect desktop = widget()->screen()->virtualGeometry();
    widget()->move(
        std::max(0, (desktop.width() - settings_.width) / 2), std::max(0, (desktop.height() - settings_.height) / 2));
    widget()->show();
    keepUnmaximised(*widget());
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

Canvas::Canvas(QWidget& shownIn, int width, int height) : shownIn_(shownIn)
{
    // Drawn at device resolution, so that the picture stays crisp on scaled screens.
    const qreal ratio = shownIn.devicePixelRatioF();
    picture_ = std::make_unique<QImage>(QSize(std::max(width, 0), std::max(height, 0)) * ratio, QImage::Format_RGB32);
    picture_->setDevicePixelRatio(ratio);
    picture_->fill(Qt::white);
}

Canvas::~Canvas() = default;

void Canvas::setBrushColor(Color color)
{
    brush_ = color;
}

void Canvas::setGridSpacing(int pixels)
{
    gridSpacing_ = pixels;
}

int Canvas::toDevice(int logical) const
{
    return static_cast<int>(std::floor(logical * picture_->devicePixelRatio() + 0.5));
}

int Canvas::farEdgeToDevice(int logical) const
{
    return toDevice(logical + gridSpacing_) - toDevice(gridSpacing_);
}

void Canvas::rectangle(int x1, int y1, int x2, int y2)
{
    // Drawn in device pixels, so that every edge falls on a whole one; the
    // pen is as many device pixels wide as a logical pixel is, at least one.
    const qreal ratio = picture_->devicePixelRatio();
    const int pen = std::max(1, toDevice(1));
    const QRect outline(QPoint(toDevice(x1), toDevice(y1)), QPoint(farEdgeToDevice(x2) - 1, farEdgeToDevice(y2) - 1));
    if (outline.isEmpty()) {
        return;
    }
    QPainter painter(picture_.get());
    painter.scale(1 / ratio, 1 / ratio);
    painter.fillRect(outline, Qt::black);
    const QRect inside = outline.adjusted(pen, pen, -pen, -pen);
    if (!inside.isEmpty()) {
        painter.fillRect(inside, toQColor(brush_));
    }
    shownIn_.update();
}

Color Canvas::pixel(int x, int y) const
{
    // The device pixel under the logical pixel's centre.
    const qreal ratio = picture_->devicePixelRatio();
    const auto centre = [ratio](int logical) { return static_cast<int>(std::floor((logical + 0.5) * ratio)); };
    const QColor color = picture_->pixelColor(centre(x), centre(y));
    return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
        static_cast<std::uint8_t>(color.blue())};
}

Image::Image(Control& parent, Bounds bounds) : Control(new ImageWidget(parent.widget(), *this))
{
    setGeometry(*widget(), bounds);
}

Canvas& Image::canvas()
{
    return static_cast<ImageWidget&>(*widget()).canvas();
}

Panel::Panel(Control& parent, Bounds bounds) : Control(new QFrame(parent.widget()))
{
    auto& frame = static_cast<QFrame&>(*widget());
    frame.setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame.setLineWidth(1);
    frame.setAutoFillBackground(true);
    setGeometry(frame, bounds);
}

GroupBox::GroupBox(Control& parent, Bounds bounds, const std::string& caption)
    : Control(new QGroupBox(toQString(caption), parent.widget()))
{
    setGeometry(*widget(), bounds);
}

Label::Label(Control& parent, Bounds bounds, const std::string& caption)
    : Control(new QLabel(toQString(caption), parent.widget()))
{
    auto& label = static_cast<QLabel&>(*widget());
    label.setAutoFillBackground(true);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setGeometry(label, bounds);
}

std::string Label::caption() const
{
    return static_cast<const QLabel&>(*widget()).text().toStdString();
}

void Label::setCaption(const std::string& caption)
{
    auto& label = static_cast<QLabel&>(*widget());
    label.setText(toQString(caption));
    label.resize(label.sizeHint());
}

void Label::setColor(Color background)
{
    QPalette palette = widget()->palette();
    palette.setColor(QPalette::Window, toQColor(background));
    widget()->setPalette(palette);
}

void Label::setCentred()
{
    static_cast<QLabel&>(*widget()).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

Button::Button(Control& parent, Bounds bounds, const std::string& caption)
    : Control(new ButtonWidget(parent.widget(), *this))
{
    static_cast<ButtonWidget&>(*widget()).setCaption(toQString(caption));
    setGeometry(*widget(), bounds);
}

std::string Button::caption() const
{
    return static_cast<const QPushButton&>(*widget()).text().toStdString();
}

TrackBar::TrackBar(Control& parent, Bounds bounds, int minimum, int maximum, int position)
    : Control(new TrackBarWidget(parent.widget(), *this))
{
    auto& slider = static_cast<QSlider&>(*widget());
    slider.setRange(minimum, maximum);
    slider.setValue(position);
    setGeometry(slider, bounds);
}

int TrackBar::position() const
{
    // Inside a notification the slider already stands at its new position,
    // while its value still follows.
    return static_cast<const QSlider&>(*widget()).sliderPosition();
}

}  // namespace toolkit
