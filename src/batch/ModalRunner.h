// How the batch windows show a modal dialog. The main window passes the program's own
// runner (which closes dialogs at once once the program is ending); tests pass one that
// fills in the dialog and presses its buttons instead of running an event loop.
#pragma once

#include <QDialog>
#include <functional>

namespace qvw {

using ModalRunner = std::function<int(QDialog&)>;

// The runner used when none is given: the dialog's own modal loop.
inline int runModal(const ModalRunner& runner, QDialog& dialog)
{
    return runner ? runner(dialog) : dialog.exec();
}

} // namespace qvw
