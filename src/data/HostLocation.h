// The two commands of Options "Specify location of host program files": "&Browse" (the
// folder browser, through FolderBrowserSeam) and "Enter manually" (TManHostF). Either way
// the folder is taken only when it holds the host program (AcceptHostLocation).
#pragma once

class QWidget;

namespace qvw {

enum class HostLocationMethod {
    Browse,        // "&Browse"
    EnterManually, // "Enter manually"
};

// Runs one of the commands for the main window `mainWindow`; `diagnostics` is the
// start-up switch "D", which shows the steps of "&Browse". True when a folder was taken.
bool SetHostLocation(HostLocationMethod method, QWidget* mainWindow, bool diagnostics = false);

} // namespace qvw
