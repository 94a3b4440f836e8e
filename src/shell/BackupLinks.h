// The main window's backup commands: the Backup button, the backup at exit, "B&atch
// Recovery Information", "&Delete Old Remote Files..." and "Res&tore Batch from
// Backup...", with the progress panel and the Backup button's hint; and the export log's
// "View &Log File".
#pragma once

#include <functional>

namespace qvw {

class BatchTables;
class Startup;

// Links the commands to the main window once it exists; `tables` gives the batch tables
// (nullptr while there are none).
void linkBackups(Startup& startup, std::function<BatchTables*()> tables);

} // namespace qvw
