#include "trackbar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>

#include <optional>
#include <set>

namespace toolkit {
namespace {

class TrackBarWidget final : public QSlider {
public:
    TrackBarWidget(QWidget* parent, TrackBar& trackBar) : QSlider(Qt::Vertical, parent), trackBar_(trackBar)
    {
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
            keysHeld_.insert(event->key());
            triggerAction(*action);
        } else {
            event->ignore();
        }
    }

    // Only the release of a key the slider itself got: an arrow key on a
    // button moves the focus here while it is down, and its release follows.
    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (!event->isAutoRepeat() && keysHeld_.erase(event->key()) > 0) {
            notify();
        } else {
            event->ignore();
        }
    }

    // A key that goes up elsewhere is no longer the slider's.
    void focusOutEvent(QFocusEvent* event) override
    {
        keysHeld_.clear();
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
    // The keys pressed here and not yet let go, each of which notifies as it goes up.
    std::set<int> keysHeld_;
    bool held_ = false;
    bool pagingUp_ = false;
};

}  // namespace

TrackBar::TrackBar(Control& parent, Bounds bounds, int minimum, int maximum, int position)
    : Control(new TrackBarWidget(parent.widget(), *this), bounds)
{
    auto& slider = static_cast<QSlider&>(*widget());
    slider.setRange(minimum, maximum);
    slider.setValue(position);
}

int TrackBar::position() const
{
    // Inside a notification the slider already stands at its new position,
    // while its value still follows.
    return static_cast<const QSlider&>(*widget()).sliderPosition();
}

}  // namespace toolkit
