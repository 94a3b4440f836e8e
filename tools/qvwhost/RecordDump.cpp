// The dump command; see RecordDump.h. Records are read along key 0 (the order they were
// written in). A record is never trusted to be well formed: every field is read through
// the bounds-checked readers of HostLayouts.h and shown as stored.
#include "RecordDump.h"

#include "LayoutCatalog.h"
#include "RecordFileOpen.h"

#include "data/DateFmtu.h"

#include <QByteArray>
#include <QFileInfo>
#include <algorithm>
#include <set>
#include <string>

namespace qvw::qvwhost {

namespace {

namespace L = qvw::layout;

QString hexBytes(const QByteArray& bytes)
{
    QString out;
    for (int i = 0; i < bytes.size(); ++i) {
        if (i)
            out += QLatin1Char(' ');
        // Uppercase two-digit pairs separated by spaces: bytes 0x0A and 0xFF give "0A FF".
        out += QStringLiteral("%1").arg(static_cast<unsigned char>(bytes[i]), 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

// The bytes as a quoted text; bytes outside printable ASCII as \xNN.
QString quoted(const QByteArray& bytes)
{
    QString out(QLatin1Char('"'));
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // A stored quote or backslash is escaped so it cannot be read as the closing quote or as
        // the start of an escape.
        if (c == '"' || c == '\\') {
            out += QLatin1Char('\\');
            out += QLatin1Char(ch);
        } else if (c >= 0x20 && c < 0x7F) {
            out += QLatin1Char(ch);
        } else {
            out += QStringLiteral("\\x") + QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    return out + QLatin1Char('"');
}

// The label of each field: its structure name, or the resource name where the structure
// name is missing or shared by several fields (the case-to-date totals).
std::vector<QString> fieldLabels(const L::FileLayout& file)
{
    // Counts every structure name, so a name used by two fields has a count of 2 and those fields
    // fall back to the resource name. Fields with an empty name are excluded by the *f.name test.
    // Where neither name is usable, a field at position 5 whose end() is 9 is labelled "Bytes
    // 5-8".
    std::multiset<std::string> names;
    for (const L::Field& f : file.fields)
        names.insert(f.name);
    std::vector<QString> labels;
    for (const L::Field& f : file.fields) {
        if (*f.name && names.count(f.name) == 1)
            labels.push_back(QLatin1String(f.name));
        else if (*f.resourceName)
            labels.push_back(QLatin1String(f.resourceName));
        else
            labels.push_back(QStringLiteral("Bytes %1-%2").arg(f.position).arg(f.end() - 1));
    }
    return labels;
}

QString fieldValue(const QByteArray& record, const L::Field& f)
{
    const QByteArray bytes = L::fieldBytes(record, f);
    // An empty result from fieldBytes is reported as a field lying outside the record.
    if (bytes.isEmpty())
        return QStringLiteral("(outside the record)");
    switch (f.kind) {
    case L::Kind::AutoInc:
        // Shows the record number taken from the record, not this field's bytes.
        return QString::number(L::recordNumber(record));
    case L::Kind::Text:
        return quoted(bytes);
    case L::Kind::Date: {
        // A blank date text means no date. Otherwise the stored text is followed by its calendar
        // reading, or by "(not a date)" when it does not read as one.
        if (bytes.trimmed().isEmpty())
            return quoted(bytes) + QStringLiteral("  (no date)");
        const QDate d = L::fieldDate(record, f);
        return quoted(bytes) + QStringLiteral("  ") +
               (d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("(not a date)"));
    }
    case L::Kind::Packed:
        // Shows the value scaled by the field's decimals, followed by the raw bytes.
        return formatDecimal(L::fieldPacked(record, f), f.decimals) + QStringLiteral("  [") + hexBytes(bytes) +
               QLatin1Char(']');
    case L::Kind::BtrDate: {
        const auto b = [&](int i) { return static_cast<unsigned char>(bytes[i]); };
        // All zero bytes mean no date. Otherwise the bytes are read as day, month and 16-bit
        // little-endian year, the same layout RecordBuilder::btrDate writes.
        if (bytes.count('\0') == bytes.size())
            return QStringLiteral("(no date)  [%1]").arg(hexBytes(bytes));
        const QDate d(b(2) | (b(3) << 8), b(1), b(0));
        return (d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("(not a date)")) + QStringLiteral("  [") +
               hexBytes(bytes) + QLatin1Char(']');
    }
    }
    // Reached only for a kind the switch does not handle.
    return {};
}

void printFields(const QByteArray& record, const L::FileLayout& file, const std::vector<QString>& labels,
                 int width, QTextStream& out)
{
    // labels runs parallel to file.fields. Each label is padded to width so the values line up in
    // one column.
    for (std::size_t i = 0; i < file.fields.size(); ++i)
        out << "  " << labels[i].leftJustified(width) << "  " << fieldValue(record, file.fields[i]) << '\n';
}

void printHex(const QByteArray& record, QTextStream& out)
{
    // Sixteen bytes per line, with the offset as four uppercase hex digits. The hex column is
    // padded to 47 characters (16 × 3 − 1) so the ASCII column stays aligned on a short last line.
    // Unprintable bytes show as '.'.
    for (int offset = 0; offset < record.size(); offset += 16) {
        const QByteArray line = record.mid(offset, 16);
        QString ascii;
        for (char ch : line) {
            const auto c = static_cast<unsigned char>(ch);
            ascii += (c >= 0x20 && c < 0x7F) ? QLatin1Char(ch) : QLatin1Char('.');
        }
        out << "  " << QStringLiteral("%1").arg(offset, 4, 16, QLatin1Char('0')).toUpper() << "  "
            << hexBytes(line).leftJustified(47) << "  " << ascii << '\n';
    }
}

} // namespace

int dumpFile(const QString& path, QTextStream& out, QTextStream& err)
{
    QString problem;
    // On failure, problem holds the message to print.
    std::unique_ptr<recman::RecordFile> file = openForReading(path, problem);
    if (!file) {
        err << "qvwhost: " << problem << '\n';
        return 1;
    }
    recman::FileStat stat;
    // The record length from stat is what picks the layout below.
    if (const int status = file->stat(stat); status != recman::Ok) {
        err << "qvwhost: " << path << " cannot be read (" << statusPhrase(status) << ").\n";
        return 1;
    }

    const QString name = QFileInfo(path).fileName();
    // If no row fits both name and length, the name-only lookup lets the header say which record
    // length that name would need.
    const CatalogEntry* entry = findLayout(name, stat.recordLength);
    out << "File: " << path << '\n';
    out << "Records: " << stat.records << " of " << stat.recordLength << " bytes, " << stat.keys << " keys\n";
    std::vector<QString> labels;
    int width = 0;
    if (entry) {
        out << "Layout: " << entry->layout->fileName << " (" << entry->contents << ")\n";
        labels = fieldLabels(*entry->layout);
        for (const QString& l : labels)
            width = std::max(width, static_cast<int>(l.size()));
    } else if (const CatalogEntry* byName = findLayoutByName(name)) {
        out << "Layout: unknown (" << byName->layout->fileName << " has " << byName->layout->recordLength
            << "-byte records); bytes in hexadecimal\n";
    } else {
        out << "Layout: unknown; bytes in hexadecimal\n";
    }

    recman::Bytes raw;
    std::int64_t shown = 0;
    // Reads along key 0 until the status stops being Ok. EndOfFile is the normal end; any other
    // status means the file is damaged.
    int status = file->getFirst(0, raw);
    while (status == recman::Ok) {
        ++shown;
        const QByteArray record(raw.data(), static_cast<qsizetype>(raw.size()));
        out << "\nRecord " << shown << '\n';
        if (entry)
            printFields(record, *entry->layout, labels, width, out);
        else
            printHex(record, out);
        status = file->getNext(raw);
    }
    // Flushed before the error is written, so the records already shown come out ahead of the
    // message.
    out.flush();
    if (status != recman::EndOfFile) {
        err << "qvwhost: " << path << " is damaged: reading stopped after " << shown << " records ("
            << statusPhrase(status) << ").\n";
        return 1;
    }
    return 0;
}

} // namespace qvw::qvwhost
