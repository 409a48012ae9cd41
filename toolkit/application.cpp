#include "application.h"

#include "form.h"
#include "style.h"
#include "windowsystem.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace toolkit {
namespace {

bool terminationRequested = false;

struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

// Qt's messages while it opens the display, held back until it is known
// whether there is one: they are shown as they came if there is, and left
// out if there is not, for one line that says what is missing.
std::mutex heldMutex;
std::vector<HeldMessage> heldMessages;
QString programName;

QString unreachable(const QString& platform)
{
    const QString x = qEnvironmentVariable("DISPLAY");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (x.isEmpty() && wayland.isEmpty()) {
        return QStringLiteral("weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt");
    }
    if (platform == QLatin1String("xcb")) {
        return x.isEmpty() ? QStringLiteral("DISPLAY ist nicht gesetzt")
                           : QStringLiteral("kein X-Server antwortet unter DISPLAY=") + x;
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        return wayland.isEmpty() ? QStringLiteral("WAYLAND_DISPLAY ist nicht gesetzt")
                                 : QStringLiteral("kein Wayland-Server antwortet unter WAYLAND_DISPLAY=") + wayland;
    }
    return QStringLiteral("die Qt-Plattform „%1“ startet nicht").arg(platform);
}

// What Qt said while it looked for a platform, told in the player's words.
QString whatIsMissing()
{
    QStringList reasons;
    for (const HeldMessage& message : heldMessages) {
        const QString platform = message.text.section(QLatin1Char('"'), 1, 1);
        if (message.text.startsWith(QLatin1String("Could not find the Qt platform plugin"))) {
            reasons << QStringLiteral("die Qt-Plattform „%1“ ist nicht installiert").arg(platform);
        } else if (message.text.startsWith(QLatin1String("Could not load the Qt platform plugin"))) {
            reasons << unreachable(platform);
        }
    }
    reasons.removeDuplicates();
    return reasons.isEmpty() ? QStringLiteral("kein Bildschirm erreichbar") : reasons.join(QLatin1String("; "));
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const std::lock_guard lock(heldMutex);
    if (type == QtFatalMsg) {
        // Qt has found no display and would abort: no crash, no core file.
        const QString line = QStringLiteral("%1: Kann kein Fenster öffnen: %2. Starte es in einer Desktop-Sitzung "
                                            "oder mit „xvfb-run -a %1“.\n")
                                 .arg(programName, whatIsMissing());
        std::fputs(line.toUtf8().constData(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldMessages.push_back({type, context.file, context.line, context.function, context.category, text});
}

std::unique_ptr<QApplication> openDisplay(int& argc, char** argv)
{
    programName = QString::fromLocal8Bit(argv[0]);
    takeLaunchersToken();
    waitForBusyCompositors();
    // A window made native for the window system, as a message is, would make
    // every control beside it native too: on Wayland each then becomes a
    // surface of its own, whose later pictures never reach the screen.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    const QtMessageHandler show = qInstallMessageHandler(holdMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(show);
    const std::lock_guard lock(heldMutex);
    for (const HeldMessage& message : heldMessages) {
        const QMessageLogContext context(
            message.file.constData(), message.line, message.function.constData(), message.category.constData());
        show(message.type, context, message.text);
    }
    heldMessages.clear();
    return application;
}

}  // namespace

Application::Application(int argc, char** argv)
    : argc_(argc > 0 ? 1 : 0), argv_{argc > 0 ? argv[0] : nullptr, nullptr}, qt_(openDisplay(argc_, argv_.data()))
{
    // One look on every desktop, whatever theme the system offers.
    QApplication::setStyle(new Style);
    // Captions of a few Latin letters need no shaping: their glyphs stand at
    // their own advances, and the first paint is spared starting the shaping
    // engine for each face.
    QFont font = QApplication::font();
    font.setStyleHint(QFont::SansSerif, QFont::PreferNoShaping);
    QApplication::setFont(font);
}

Application::~Application() = default;

void Application::setDesktopEntry(const std::string& name)
{
    QGuiApplication::setDesktopFileName(QString::fromStdString(name));
}

void Application::setIcon(std::span<const IconPicture> pictures)
{
    QIcon icon;
    for (const IconPicture& picture : pictures) {
        // Format_ARGB32 is a number 0xAARRGGBB a pixel, whatever the byte order.
        const QImage image(reinterpret_cast<const uchar*>(picture.argb), picture.width, picture.height,
            QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    QApplication::setWindowIcon(icon);
}

int Application::run(Form& mainForm)
{
    mainForm.showCentred();
    return QApplication::exec();
}

void setFontFamily(const std::string& family)
{
    QFont font = QApplication::font();
    font.setFamilies({QString::fromStdString(family)});
    QApplication::setFont(font);
}

void processMessages()
{
    // Posted events first: inside a call that was itself posted, Qt's glib
    // dispatcher would leave a repaint that was already pending unhandled.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void terminate()
{
    terminationRequested = true;
    QCoreApplication::exit(0);
}

bool terminated()
{
    return terminationRequested;
}

std::string titleFromProgramFile(const std::string& path)
{
    const QString stem = QFileInfo(QString::fromStdString(path)).baseName();
    return (stem.left(1) + stem.mid(1).toLower()).toStdString();
}

std::string applicationTitle()
{
    return titleFromProgramFile(QCoreApplication::applicationFilePath().toStdString());
}

}  // namespace toolkit
