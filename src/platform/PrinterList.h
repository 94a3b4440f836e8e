// The desktop's printers as the program lists them (the CUPS printers Qt PrintSupport
// sees), and the printer the next print job goes to.
//
// The list is built on first use and kept for the run: each printer's name, cut before
// " on " when that text occurs after the first character of the name. When the desktop
// has no printer, "You have no windows printers!" ... is shown and the list stays empty.
// A printer's position in the list is its printer index.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace qvw {

// The printer names in list order; builds the list on first use.
const QStringList& windowsPrinterList();
// The desktop's own name of the printer at `index` (what the print job is sent to).
QString printerDeviceName(int index);

// SelectPrinterByName: the default printer becomes current, then the printer whose list
// entry equals `name`. Returns the printer index made current (-1: the default printer).
int SelectPrinterByName(const QString& name);
// The current printer: its index (-1 the default printer) and its desktop name ("" for
// the default).
int currentPrinterIndex();
QString currentPrinterDeviceName();
void setCurrentPrinterIndex(int index);

// The source of printer names: the desktop's by default; tests install their own. Setting
// it forgets the list built so far.
void setPrinterNamesSource(std::function<QStringList()> source);

} // namespace qvw
