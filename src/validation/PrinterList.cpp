// The Windows printer list; see PrinterList.h.
#include "validation/PrinterList.h"

#include "platform/Prompter.h"

#include <QPrinterInfo>
#include <optional>

namespace qvw::validation {

namespace {

// The function that supplies printer names instead of the system's. It stays empty until
// setPrinterSource sets it, and as a function-local static it exists from its first use.
std::function<QStringList()>& source()
{
    static std::function<QStringList()> s;
    return s;
}

// The list once built. An empty optional means not built yet, so resetPrinterList makes the next
// windowsPrinterList call build it again.
std::optional<QStringList>& built()
{
    static std::optional<QStringList> list;
    return list;
}

} // namespace

QString printerListName(const QString& systemName)
{
    // The test is on > 0, so a name that begins with " on " is kept whole. For "Laser on Office",
    // on is 5 and the result is "Laser".
    const qsizetype on = systemName.indexOf(QLatin1String(" on "));
    return on > 0 ? systemName.left(on) : systemName;
}

const QStringList& windowsPrinterList()
{
    std::optional<QStringList>& list = built();
    if (!list) {
        const QStringList names = source() ? source()() : QPrinterInfo::availablePrinterNames();
        // The list is set before the emptiness check, so an empty result still counts as built and
        // the message is not shown on later calls.
        list = QStringList();
        for (const QString& name : names)
            list->append(printerListName(name));
        if (list->isEmpty())
            showMessage(MsgKind::Plain, QStringLiteral("You have no windows printers!\r\rYou must have at least one "
                                                       "windows printer in order to print QUORVEL reports."));
    }
    return *list;
}

void setPrinterSource(std::function<QStringList()> s) { source() = std::move(s); }

void resetPrinterList() { built().reset(); }

} // namespace qvw::validation
