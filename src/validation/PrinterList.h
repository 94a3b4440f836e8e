// The Windows printer list the folder browser and the printing share: the names of the
// installed printers (Qt's printer information stands for the Windows printers), each
// cut before " on " when that text occurs after its first character ("Laser on Office"
// is "Laser"). Built on first use and kept for the run; with no printer at all the plain
// message "You have no windows printers!..." is shown once and the list stays empty.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace qvw::validation {

const QStringList& windowsPrinterList();

// A printer's name as the list shows it.
QString printerListName(const QString& systemName);

// Tests: where the names come from (empty function: the system's printers), and
// forgetting the list already built.
void setPrinterSource(std::function<QStringList()> source);
void resetPrinterList();

} // namespace qvw::validation
