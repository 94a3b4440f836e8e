// qvwrem, the entry program: the application object with its exception filter, the real
// message boxes, and the start-up that runs the program.
#include "platform/QtPrompter.h"
#include "platform/TerminationSignals.h"
#include "shell/ProgramEnd.h"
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
    // Logging out, shutting down or a plain kill: the normal exit steps still run.
    QObject::connect(&qvw::TerminationSignals::install(), &qvw::TerminationSignals::terminationRequested, &app,
                     [&startup] { startup.endSession(); });
    // The session manager ends a program by quitting its loop: close the window first.
    // A quit the program asked for itself has run its own steps.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&startup] {
        if (!qvw::programEndRequested())
            startup.endSession();
    });
    startup.start();
    return startup.exec();
}
