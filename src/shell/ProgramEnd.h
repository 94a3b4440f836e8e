// Ending the program from inside a step, as the original's Application.Terminate does: the
// step shows its message and asks for the end; what follows still runs, but every modal
// dialog opened afterwards closes at once and the message loop returns straight away, so
// the user sees nothing more. Modal dialogs of the shell open through execModal() for
// that reason, and so that tests can answer them without an event loop.
#pragma once

#include <functional>

class QDialog;

namespace qvw {

// Asks the program to end: the message loop (when running) is told to quit.
void requestProgramEnd();
bool programEndRequested();
// Forgets an earlier request (a test starting the next program run in the same process).
void clearProgramEnd();

// Shows `dialog` modally and returns its result; QDialog::Rejected at once, without
// showing it, once the end of the program was asked for.
int execModal(QDialog& dialog);

// Tests script modal dialogs: the hook is called instead of the dialog's own loop and
// returns the result (it may fill fields and press buttons first).
using ModalHook = std::function<int(QDialog&)>;
void setModalHook(ModalHook hook); // empty: dialogs run their own loop again

} // namespace qvw
