// "Vie&w Exported" on the main window: the button meets its rules (batch/ViewExported.h)
// with the shell's state, the entry screen's description, the budget windows and the
// return to this station's own batch.
#pragma once

#include "batch/ViewExported.h"

#include <functional>

namespace qvw {

class Startup;

// Connects the button once the main window exists (which enables it).
void linkViewExported(Startup& startup);

// Tests start the host program through `start` instead of the process layer (empty
// function: the process layer).
using TransStarter = std::function<TransStart(const QString& program, const QStringList& args, const QString& dir)>;
void setTransStarter(TransStarter start);

} // namespace qvw
