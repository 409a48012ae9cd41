// What Windows is told beyond what Qt tells it: a minimised modal dialog
// comes back as its disabled owner gets the focus; a window's icon comes from
// the program file's icon resource at the size its monitor's scale asks for,
// and its least size is the one Windows keeps; a window goes into a maximised
// or full-screen state and back as on Linux; the error that keeps the program
// from opening a window reaches the player in a message box; and the tick
// counter is the system's own.
#include "windowsystem.h"

#include "application.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QtMath>

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace toolkit {
namespace {

HWND handleOf(const QWidget& window)
{
    return reinterpret_cast<HWND>(window.winId());
}

// Qt disables the owner while the dialog is open, as Windows has it for its
// own dialogs, and enables it again before the dialog hides, so that Windows
// gives the keyboard back to it; it hands the focus that the disabled owner
// gets, by a click on it or on its task, on to the dialog, but leaves a
// minimised dialog minimised.
class WindowsModalSession final : public FocusFollowingSession {
public:
    WindowsModalSession(QWidget& owner, QDialog& dialog) : FocusFollowingSession(owner, dialog)
    {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
            if (focus && focus == dialog_.windowHandle() && dialog_.isMinimized()) {
                bringBack();
            }
        });
    }
};

// What a window takes from Windows at its scale, anew as it is shown and
// whenever its scale changes.
class AtEachScale : public QObject {
public:
    explicit AtEachScale(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::DevicePixelRatioChange) {
            const HWND window = handleOf(window_);
            take(window, GetDpiForWindow(window));
        }
        return false;
    }

    virtual void take(HWND window, UINT dpi) = 0;

    QWidget& window_;
};

// The icons of a window: small in its title bar, large for Alt+Tab and the
// task bar, each loaded from the program's resource at the window's scale,
// as Windows scales an icon it is handed only roughly.
class ResourceIcons final : public AtEachScale {
public:
    using AtEachScale::AtEachScale;
    ~ResourceIcons() override { destroyIcons(); }

private:
    void take(HWND window, UINT dpi) override
    {
        const HINSTANCE program = GetModuleHandleW(nullptr);
        const auto icon = [&](int width, int height) {
            return static_cast<HICON>(LoadImageW(program, L"IDI_ICON1", IMAGE_ICON, GetSystemMetricsForDpi(width, dpi),
                GetSystemMetricsForDpi(height, dpi), LR_DEFAULTCOLOR));
        };
        const HICON small = icon(SM_CXSMICON, SM_CYSMICON);
        const HICON big = icon(SM_CXICON, SM_CYICON);
        if (!small || !big) {
            return;
        }
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
        destroyIcons();
        small_ = small;
        big_ = big;
    }

    void destroyIcons()
    {
        for (const HICON icon : {small_, big_}) {
            if (icon) {
                DestroyIcon(icon);
            }
        }
    }

    HICON small_ = nullptr;
    HICON big_ = nullptr;
};

// Windows keeps a window's frame as wide as its title bar needs, and a
// little more (its least tracking size): told to Qt as the window's least
// size, so that Qt asks Windows for no less.
class LeastSize final : public AtEachScale {
public:
    using AtEachScale::AtEachScale;

private:
    void take(HWND window, UINT dpi) override
    {
        RECT frame{};
        AdjustWindowRectExForDpi(
            &frame, GetWindowLongW(window, GWL_STYLE), FALSE, GetWindowLongW(window, GWL_EXSTYLE), dpi);
        const auto logical = [&](int least, int frameLength) {
            return qCeil(std::max(0, least - frameLength) / window_.devicePixelRatioF());
        };
        window_.setMinimumSize(logical(GetSystemMetricsForDpi(SM_CXMINTRACK, dpi), frame.right - frame.left),
            logical(GetSystemMetricsForDpi(SM_CYMINTRACK, dpi), frame.bottom - frame.top));
    }
};

// Windows takes a window into a maximised or full-screen state otherwise
// than the window systems of Linux: the window goes through them as these
// expect (windowstates.h).
class StatesAsElsewhere final : public QObject {
public:
    static constexpr QLatin1StringView name{"toolkit::StatesAsElsewhere"};

    explicit StatesAsElsewhere(QWidget& window) : QObject(&window), window_(window)
    {
        setObjectName(name);
        window.installEventFilter(this);
        rememberNormalGeometry();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            rememberNormalGeometry();
        } else if (event->type() == QEvent::WindowStateChange) {
            if (window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
                paintAgain();
            } else if (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowFullScreen) {
                takeBackNormalGeometry();
            }
        }
        return false;
    }

private:
    // Windows resizes and paints a window before it tells of its new state:
    // it is painted again once the state is known.
    void paintAgain() { window_.update(); }

    // Windows has no full-screen state: Qt's platform takes a window whose
    // client area covers its screen for full screen, and tells of the state
    // after the geometry. So the geometry to go back to is the last one in no
    // state that covers no screen; while Qt ends a state, the window's
    // QWindow is still in it.
    void rememberNormalGeometry()
    {
        const QWindow* const window = window_.windowHandle();
        if (window && window->windowStates() == Qt::WindowNoState &&
            window->geometry() != window->screen()->geometry()) {
            normal_ = window->geometry();
        }
    }

    // Qt ends a full screen it set with the frame the window had before,
    // but bounded by the window's least and largest sizes grown by the
    // margins of the full screen's frame, which are thinner: a window of a
    // fixed size, as a message, comes back smaller by the difference. One it
    // did not set, as a window manager's under Wine 10, it ends with the
    // window as large as the screen, which Wine then keeps in the window
    // manager's full screen.
    void takeBackNormalGeometry()
    {
        if (normal_.isValid() && window_.geometry() != normal_) {
            window_.setGeometry(normal_);
        }
    }

    QWidget& window_;
    QRect normal_;
};

// Every window that Qt shows through Windows goes through its states as on
// Linux; every main window also gets the program's icons and the least size
// Windows keeps.
class ForEveryWindow final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* const widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() &&
                !widget->findChild<QObject*>(StatesAsElsewhere::name, Qt::FindDirectChildrenOnly)) {
                new StatesAsElsewhere(*widget);
                if (widget->windowType() == Qt::Window) {
                    new ResourceIcons(*widget);
                    new LeastSize(*widget);
                }
            }
        }
        return false;
    }
};

void fitWindowsToTheSystem()
{
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        qApp->installEventFilter(new ForEveryWindow);
    }
}
Q_COREAPP_STARTUP_FUNCTION(fitWindowsToTheSystem)

}  // namespace

std::unique_ptr<ModalSession> startModalSession(QWidget& owner, QDialog& dialog)
{
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        return std::make_unique<WindowsModalSession>(owner, dialog);
    }
    return std::make_unique<FocusFollowingSession>(owner, dialog);
}

QSize windowSizeFor(const QWidget&, QSize client)
{
    return client;
}

// Where Microsoft Sans Serif is missing, as under Wine: Liberation Sans, with
// Arial's widths, from the Linux desktop around Wine, in which every caption
// fits as on Linux; else Tahoma, which Wine has and gives for it itself, but
// whose bold digits leave a count of four no room in its box above a scale of 1.
void prepareWindowSystems()
{
    QFont::insertSubstitutions(
        QStringLiteral("Microsoft Sans Serif"), {QStringLiteral("Liberation Sans"), QStringLiteral("Tahoma")});
}

// A program for the desktop has no console: the player reads it in a
// message box, with what to do about it, since Qt's platforms come with the
// game, in the folder platforms beside it.
void reportNoWindow(const QString& program, const QStringList& qtSaid)
{
    const QString why = whyNoWindow(qtSaid, [](PlatformTrouble trouble, const QString& platform) {
        return (trouble == PlatformTrouble::Missing
                ? QStringLiteral("die Qt-Plattform „%1“ fehlt im Ordner platforms neben dem Programm")
                : QStringLiteral("die Qt-Plattform „%1“ startet nicht"))
            .arg(platform);
    });
    const QString title = QString::fromStdString(titleFromProgramFile(program.toStdString()));
    const QString text = QStringLiteral("Kann kein Fenster öffnen: %1.\n\nEntpacke das ganze Archiv und starte das "
                                        "Programm im entpackten Ordner.")
                             .arg(why);
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.utf16()),
        reinterpret_cast<const wchar_t*>(title.utf16()), MB_OK | MB_ICONERROR);
    std::_Exit(1);
}

std::uint32_t systemTickCount()
{
    return GetTickCount();
}

}  // namespace toolkit
