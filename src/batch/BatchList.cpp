// The batch list's columns and rows.
#include "batch/BatchList.h"

#include "data/BFilesU2.h"
#include "data/BatchLayouts.h"

namespace qvw::batchlist {

namespace {

using namespace layout;

// Turns the layout's resource name into the table's field name, read as Latin-1.
QString fieldName(const Field& f) { return QLatin1String(f.resourceName); }

} // namespace

// The stored value is trimmed first, so " 3" counts as 3. Any other text, the empty string
// included, falls back to client and case.
DisplayFormat displayFormatOf(const QString& stored)
{
    const QString s = stored.trimmed();
    if (s == QLatin1String("2"))
        return DisplayFormat::AlternateId;
    if (s == QLatin1String("3"))
        return DisplayFormat::ClientName;
    return DisplayFormat::ClientCase;
}

QStringList headerTexts()
{
    // Eleven entries, one per column. The last is empty because the sequence column is hidden.
    return {QStringLiteral("     Date  "),      QStringLiteral(" Empl"),
            QStringLiteral("   Client "),       QStringLiteral("   Case "),
            QStringLiteral("   Alternate ID "), QStringLiteral("  Client Name "),
            QStringLiteral("     Type  "),      QStringLiteral("Group"),
            QStringLiteral("Hrs/units"),        QStringLiteral("          Amount "),
            QString()};
}

std::array<double, ColumnCount> columnFractions(DisplayFormat format, bool validationOn)
{
    // Date, employee, type, group, hours and amount keep their share in every view; the
    // identifying columns share a quarter of the grid between them.
    std::array<double, ColumnCount> f{};
    // The fixed shares add up to 0.61. Client 0.13 plus case 0.12, or a single 0.25 column, brings
    // the total to 0.86. Columns not set here stay 0 from the value-initialised array, so the
    // sequence column always stays 0.
    f[ColDate] = 0.10;
    f[ColEmployee] = 0.06;
    f[ColType] = 0.13;
    f[ColGroup] = 0.06;
    f[ColHours] = 0.11;
    f[ColAmount] = 0.15;
    const DisplayFormat shown = validationOn ? format : DisplayFormat::ClientCase;
    switch (shown) {
    case DisplayFormat::ClientCase:
        f[ColClient] = 0.13;
        f[ColCase] = 0.12;
        break;
    case DisplayFormat::AlternateId:
        f[ColAltId] = 0.25;
        break;
    case DisplayFormat::ClientName:
        f[ColClientName] = 0.25;
        break;
    }
    return f;
}

QString figureText(std::int64_t hundredths)
{
    const bool negative = hundredths < 0;
    // The negation is done in unsigned arithmetic, so even the most negative int64 has a
    // magnitude. For example, -123450 gives 1234, then "50", which makes "-1234.50". A value of 5
    // gives "0.05" because the remainder is padded to two digits.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(hundredths)
                                             : static_cast<std::uint64_t>(hundredths);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + QLatin1Char('.')
           + QString::number(magnitude % 100).rightJustified(2, QLatin1Char('0'));
}

Row rowOf(const TableRecord& record)
{
    Row row;
    auto text = [&](const char* name) { return record.field(QLatin1String(name)).asString(); };
    row.cells[ColDate] = record.field(fieldName(RemBatch::TransactionDate)).displayText();
    row.cells[ColEmployee] = record.field(fieldName(RemBatch::EmployeeCode)).asString();
    row.cells[ColClient] = record.field(fieldName(RemBatch::ClientCode)).asString();
    row.cells[ColCase] = record.field(fieldName(RemBatch::CaseSuffix)).asString();
    row.cells[ColAltId] = text("AltID");
    row.cells[ColClientName] = text("ClientLastName");
    row.cells[ColType] = text("TransTypeString");
    row.cells[ColGroup] = record.field(fieldName(RemBatch::GroupingCode)).asString();
    // Packed fields of two decimals hold whole hundredths, so the cut to two decimals is
    // exact.
    const std::int64_t amount = record.field(fieldName(RemBatch::ActualAmount)).asScaled();
    // A trust debit is recognised only by the exact type text. Its hours cell is left blank and
    // its amount is negated, so a stored 2500 shows as "-25.00".
    const bool trustDebit = row.cells[ColType] == QLatin1String("Trust Debit");
    row.cells[ColHours] = trustDebit ? QString() : figureText(record.field(fieldName(RemBatch::ActualHours)).asScaled());
    row.cells[ColAmount] = figureText(trustDebit ? -amount : amount);
    row.cells[ColSequence] = record.field(fieldName(RemBatch::SequenceNumber)).asString();
    return row;
}

std::vector<Row> newestRows(TitanTable& batch, int wanted)
{
    std::vector<Row> rows;
    if (wanted <= 0)
        return rows;
    // The whole table is read and walked from its last record backwards. The walk stops as soon as
    // `wanted` rows are collected.
    const std::vector<TableRecord> records = batch.readAll();
    const QString dateField = fieldName(RemBatch::StringTransDate);
    for (auto it = records.rbegin(); it != records.rend() && static_cast<int>(rows.size()) < wanted; ++it) {
        // Skipped records do not count toward `wanted`.
        if (it->field(dateField).asString() == QLatin1String("-1"))
            continue;
        rows.push_back(rowOf(*it));
    }
    return rows;
}

QString readSavedDescription(const QString& descFilePath, const QString& sequenceNumber)
{
    // The number is blank-padded, or cut, to the field's length so that it compares byte for byte
    // with the stored field.
    const QByteArray wanted = sequenceNumber.toLatin1().leftJustified(RemBatchD::SequenceNumber.length, ' ', true);
    OpenRecordFile(OwnDescSlot, descFilePath);
    QString text;
    try {
        SetRecordKey(OwnDescSlot, 0);
        TDynCharArr buffer;
        bool atEnd = false;
        bool found = false;
        // The walk follows key 0 and stops at the first different number after a match. For
        // example, with the records A, B, B, C and B wanted, the two B texts are joined and the
        // walk stops at C.
        for (ReadFirstRecord(OwnDescSlot, buffer, atEnd); !atEnd; ReadNextRecord(OwnDescSlot, buffer, atEnd)) {
            const bool same = fieldBytes(buffer, RemBatchD::SequenceNumber) == wanted;
            if (found && !same)
                break;
            if (same) {
                found = true;
                text += fieldText(buffer, RemBatchD::Description);
            }
        }
    } catch (...) {
        // The slot is closed before the error is passed on, so slot 120 is not left open after a
        // failure.
        CloseRecordFile(OwnDescSlot);
        throw;
    }
    CloseRecordFile(OwnDescSlot);
    // Only the trailing blanks of the joined text are removed; blanks between the joined pieces
    // stay.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace qvw::batchlist
