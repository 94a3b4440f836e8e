// The command line of the host's transaction program as the entry program's "Vie&w
// Exported" builds it, and the stand-in's own options:
//
//   trans PERIOD WSID FROM TO [--data DIR] [--list]
//
//   PERIOD  a QV file date (six digits: year minus 1980, month, day) of the period the
//           listing runs through; the entry program sends the working date with the day
//           "31", so the day only has to lie from 01 to 31: the period is the whole month
//   WSID    the workstation: two characters A-Z or 0-9
//   FROM TO transaction dates as MM/DD/YY, two-digit years from 1980 to 2079
//           ("01/01/81 12/31/79" is every date)
//   --data  the folder of the host files Fee.lf, HFee.lf and TrDesc.lf; without it, the
//           folder the program was started from (as the host's program folder holds them)
//   --list  print the listing instead of showing the window
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace qvw::trans {

struct TransRequest {
    QString period;        // as given ("460331")
    QDate periodEnd;       // the last day of the period's month
    QString workstationId;
    QDate from;
    QDate to;
    QString dataDir;       // empty: not given
    bool list = false;     // --list
    bool help = false;     // --help: nothing else is checked
};

struct ParsedRequest {
    bool ok = false;
    QString problem;       // what is wrong, for the user
    TransRequest request;
};

// The arguments after the program name.
ParsedRequest parseTransArguments(const QStringList& args);

// The usage and the rules of the listing, for --help and the README.
QString transHelpText();

// MM/DD/YY with the year in 1980-2079; an invalid date when the text is not one.
QDate parseHostDate(const QString& text);

} // namespace qvw::trans
