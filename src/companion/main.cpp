// qvwrem2, the companion of the entry program: a hidden window that keeps this station's
// entry in the tracking file of the program folder fresh. Started by the entry program
// with a count, the workstation ID and the user name.
#include "companion/CompanionProgram.h"
#include "platform/Process.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return qvw::companion::runCompanion(app.arguments().mid(1), qvw::programDir());
}
