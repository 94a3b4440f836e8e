// How the host stand-in tells which workstation a fee record came from. The host's fee
// records carry no workstation ID, so "qvwhost import" numbers every transaction it takes
// from a workstation's exported batch with the record's own Sequence field:
//
//   "R" + workstation ID (two characters A-Z, 0-9) + a five-digit import number
//
// ("RDM00012" is the twelfth transaction imported from workstation DM). The host's other
// sequence numbers are right-justified digits, so they never take this form. Its
// description lines in TrDesc.lf carry the same number, so "trans" finds them by it.
#pragma once

#include <QString>

namespace qvw::hostimport {

inline constexpr int kLastImportNumber = 99999;

// "R" + ID + five digits; `number` from 1 to kLastImportNumber.
inline QString importSequence(const QString& workstationId, int number)
{
    return QLatin1Char('R') + workstationId + QString::number(number).rightJustified(5, QLatin1Char('0'));
}

inline bool isWorkstationIdChar(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// Two characters, each A-Z or 0-9.
inline bool isWorkstationId(const QString& id)
{
    return id.size() == 2 && isWorkstationIdChar(id[0]) && isWorkstationIdChar(id[1]);
}

// The workstation of an imported record's Sequence, empty for any other record; the
// import number in `number` when wanted.
inline QString importWorkstation(const QString& sequence, int* number = nullptr)
{
    if (sequence.size() != 8 || sequence[0] != QLatin1Char('R') || !isWorkstationId(sequence.mid(1, 2)))
        return QString();
    bool ok = false;
    const int n = sequence.mid(3).toInt(&ok);
    for (int i = 3; i < 8; ++i)
        if (!sequence[i].isDigit())
            ok = false;
    if (!ok)
        return QString();
    if (number)
        *number = n;
    return sequence.mid(1, 2);
}

} // namespace qvw::hostimport
