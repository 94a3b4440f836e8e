// The program end request and the modal dialogs that honour it.
#include "shell/ProgramEnd.h"

#include <QCoreApplication>
#include <QDialog>

namespace qvw {

namespace {

bool g_endRequested = false;
ModalHook g_modalHook;

} // namespace

void requestProgramEnd()
{
    g_endRequested = true;
    // Without a running loop this does nothing; the start-up looks at the flag instead.
    QCoreApplication::exit(0);
}

bool programEndRequested() { return g_endRequested; }

void clearProgramEnd() { g_endRequested = false; }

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
