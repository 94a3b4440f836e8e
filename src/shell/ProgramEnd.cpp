// The program end request and the modal dialogs that honour it.
#include "shell/ProgramEnd.h"

#include <QCoreApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>

namespace qvw {

namespace {

bool g_endRequested = false;
bool g_quitAsked = false; // QCoreApplication::exit() was called for the request
ModalHook g_modalHook;

} // namespace

void requestProgramEnd()
{
    g_endRequested = true;
    g_quitAsked = true;
    // Without a running loop every loop started later ends at once; the start-up also
    // looks at the flag.
    QCoreApplication::exit(0);
}

bool programEndRequested() { return g_endRequested; }

void clearProgramEnd()
{
    g_endRequested = false;
    // Outside any loop, the quit asked for earlier would end the next run's loops at once;
    // a loop run to its end clears it.
    if (g_quitAsked && QCoreApplication::instance() && QThread::currentThread()->loopLevel() == 0) {
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    g_quitAsked = false;
}

int execModal(QDialog& dialog)
{
    if (g_endRequested)
        return QDialog::Rejected;
    if (g_modalHook)
        return g_modalHook(dialog);
    return dialog.exec();
}

void setModalHook(ModalHook hook) { g_modalHook = std::move(hook); }

} // namespace qvw
