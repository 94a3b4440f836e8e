// The print state of the run: the choices of the print options dialog that the print
// routine reads, and what the export and the batch spell check learn from it.
#pragma once

#include <QDate>
#include <QString>

namespace qvw {

struct PrintState {
    // The options dialog closed with "Print" and readable dates; cleared when the dialog
    // opens and when a print is cancelled, so the export knows whether it went on.
    bool PrintCompleted = false;
    // True: the report goes to the selected printer (or PDF file); false: to a print file.
    bool PrintToPrinter = true;
    // The date restriction of the print; off for "All Transactions".
    bool PrintRangeOn = false;
    QDate PrintStartDate;
    QDate PrintEndDate;
    bool PaginateByEmployee = false;
    bool SubtotalByEmployee = false;
    bool ShowClientName = true;
    // The employee chosen under "Only show employee"; empty for "Show all" and outside
    // a print.
    QString PrintEmployeeFilter;
    // Set by the batch spell check while it runs the print routine.
    bool SpellCheckMode = false;
};

// The program's print state.
PrintState& printState();

} // namespace qvw
