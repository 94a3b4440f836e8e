// The printer list over QPrinterInfo.
#include "platform/PrinterList.h"

#include "platform/Prompter.h"

#include <QPrinterInfo>
#include <optional>

namespace qvw {

namespace {

// The run's one printer state. An empty `devices` means the list is not built yet, so a list built
// empty stays built and its message is shown once; `names` holds the listed name for each entry of
// `devices` at the same index.
struct PrinterList {
    std::function<QStringList()> source;
    std::optional<QStringList> devices; // the desktop's names, in list order
    QStringList names;                  // as listed
    int current = -1;
};

PrinterList& list()
{
    static PrinterList l;
    return l;
}

// Cuts only when " on " occurs after the first character: "Laser on host" gives "Laser", while "
// on x" and "Laser" stay whole.
QString listedName(const QString& device)
{
    const int on = device.indexOf(QLatin1String(" on "));
    return on > 0 ? device.left(on) : device;
}

void build()
{
    PrinterList& l = list();
    if (l.devices)
        return;
    // An installed source replaces the desktop's names; the result is kept until
    // setPrinterNamesSource forgets it.
    l.devices = l.source ? l.source() : QPrinterInfo::availablePrinterNames();
    l.names.clear();
    for (const QString& d : *l.devices)
        l.names << listedName(d);
    if (l.names.isEmpty())
        showMessage(MsgKind::Plain, QStringLiteral("You have no windows printers!\r\rYou must have at least one windows "
                                                   "printer in order to print QUORVEL reports."));
}

} // namespace

const QStringList& windowsPrinterList()
{
    build();
    return list().names;
}

QString printerDeviceName(int index)
{
    build();
    const PrinterList& l = list();
    return index >= 0 && index < l.devices->size() ? l.devices->at(index) : QString();
}

int SelectPrinterByName(const QString& name)
{
    PrinterList& l = list();
    // The default printer becomes current before the lookup, so a name that is not listed leaves
    // -1; among equal names the first index wins.
    l.current = -1;
    build();
    l.current = int(l.names.indexOf(name));
    return l.current;
}

int currentPrinterIndex() { return list().current; }
QString currentPrinterDeviceName() { return printerDeviceName(list().current); }
void setCurrentPrinterIndex(int index) { list().current = index; }

// Resets the list and the current printer, so the next use rebuilds from the new source.
void setPrinterNamesSource(std::function<QStringList()> source)
{
    PrinterList& l = list();
    l.source = std::move(source);
    l.devices.reset();
    l.names.clear();
    l.current = -1;
}

} // namespace qvw
