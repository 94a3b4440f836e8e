// Shared pieces of the narrative and electronic-billing tests: code-table records as the
// host writes them (YTable.lf, 144 bytes), fed to the lists the way start-up does.
#pragma once

#include "data/HostLayouts.h"

#include <QByteArray>
#include <QString>

namespace qvw::test {

// A code-table record: type code ("N" narrative, "G" grouping, "T" task, "K" activity,
// "E" expense), transaction-type letter, code, statement-group character, description.
inline QByteArray codeRecord(char type, char letter, const QString& code, const QString& description,
                             char statementGroup = ' ')
{
    QByteArray r(layout::YTable::file.recordLength, ' ');
    r.replace(0, 4, QByteArray(4, '\0'));
    layout::setFieldText(r, layout::YTable::TypeCode, QString(QLatin1Char(type)));
    layout::setFieldText(r, layout::YTable::TransactionType, QString(QLatin1Char(letter)));
    layout::setFieldText(r, layout::YTable::Code, code);
    layout::setFieldText(r, layout::YTable::StmtGroupFunction, QString(QLatin1Char(statementGroup)));
    layout::setFieldText(r, layout::YTable::Description, description);
    return r;
}

} // namespace qvw::test
