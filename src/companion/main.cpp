// qvwrem2, the companion of the entry program: a hidden window that keeps this station's
// entry in the tracking file of the program folder fresh. Started by the entry program
// with a count, the workstation ID and the user name. A desktop program like the entry
// program, so that its few messages appear as boxes on the screen, not on the standard
// error of a process nobody watches.
#include "companion/CompanionProgram.h"
#include "platform/Process.h"
#include "platform/Prompter.h"
#include "platform/QtPrompter.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qvwrem2"));
    // The form is never shown: closing a message box must not end the program as the
    // last window closing would.
    QApplication::setQuitOnLastWindowClosed(false);
    qvw::setApplicationTitle(QStringLiteral("Quorvel Remote"));
    qvw::installProgramPrompter();
    return qvw::companion::runCompanion(app.arguments().mid(1), qvw::programDir());
}
