// The export itself as the program runs it: the function the export's start (ExportLinks)
// hands the timekeeper's request to. It fills the export's context from the program (the
// shell state, the batch tables, the working date, the batch name and date as the main
// window shows them, the "E" switch) and connects the export's hooks to the main window:
//   spellCheck        the batch spell check, while "&Always spell check batch upon export" is on
//   printBatch        the batch print forced over the export's dates, while "&Always print
//                     batch upon export" is on; false when the user stopped it
//   prepareEntry      the entry buffer in insert state, the screen cleared, the buffer dropped
//   refreshMainWindow next numbers, a new entry buffer with the entry date, the batch list
//   nameNewBatch      the naming of a new batch (an export that emptied the batch)
//   focusEntry        the employee code, or the first case-selection field
//   recoveryInfoEnabled  File "B&atch Recovery Information"
//   choosePrevious / confirmDestroy  TExportOptionsF and TDestroyF
// The progress rows go onto the program's TQVWMsgForm; an audit report sent to a printer
// is one print job from the export's start to its end.
#pragma once

#include "shell/ExportLinks.h"

#include <functional>

namespace qvw {

class BatchTables;
class Startup;

struct ProgramExportParts {
    std::function<BatchTables*()> tables;
    // The naming of a new batch (what follows when a batch has been emptied).
    std::function<void()> nameNewBatch;
    // The focus back on the entry screen.
    std::function<void()> focusEntry;
};

// The program's ExportFunction; the main window and the panel are looked up at each export.
ExportFunction programExport(Startup& startup, ProgramExportParts parts);

} // namespace qvw
