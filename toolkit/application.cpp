#include "application.h"

#include "controls.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStyleFactory>

namespace toolkit {
namespace {

bool terminationRequested = false;

}  // namespace

Application::Application(int& argc, char** argv) : qt_(std::make_unique<QApplication>(argc, argv))
{
    // One look on every desktop, whatever theme the system offers.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QIcon icon;
    for (const QFileInfo& picture : QDir(QStringLiteral(":/icon")).entryInfoList(QDir::Files)) {
        icon.addFile(picture.filePath());
    }
    QApplication::setWindowIcon(icon);
}

Application::~Application() = default;

int Application::run(Form& mainForm)
{
    mainForm.showCentred();
    return QApplication::exec();
}

void processMessages()
{
    // Posted events first: Qt's glib dispatcher would otherwise leave a pending
    // repaint unhandled when the caller was itself entered from a posted event.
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
    const QString name = QFileInfo(QString::fromStdString(path)).fileName();
    const QString stem = name.left(name.indexOf(QLatin1Char('.')));
    return (stem.left(1) + stem.mid(1).toLower()).toStdString();
}

std::string applicationTitle()
{
    return titleFromProgramFile(QCoreApplication::applicationFilePath().toStdString());
}

}  // namespace toolkit
