// qvwrem, the entry program: the application object with its exception filter, the real
// message boxes, and the start-up that runs the program.
#include "platform/QtPrompter.h"
#include "shell/ProgramLinks.h"
#include "shell/QvwApplication.h"
#include "shell/Startup.h"

int main(int argc, char* argv[])
{
    qvw::QvwApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qvwrem"));
    qvw::installQtPrompter();

    qvw::StartupOptions options;
    options.arguments = QCoreApplication::arguments().mid(1);
    qvw::Startup startup(std::move(options));
    qvw::linkProgramParts(startup);
    startup.start();
    return startup.exec();
}
