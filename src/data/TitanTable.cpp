// The table layer over the record manager: opening by "path;RES:Name", moving along an
// index, typed field access and the insert/edit/post cycle with the table events.
//
// The record manager keeps one position per open file. Reads that do not change the
// current record (readAll, failed searches, steps past the end) move that position, so
// the table remembers whether the position is still on its current record and finds the
// record again (by its key and autoincrement number) before stepping, updating or
// deleting.
#include "data/TitanTable.h"

#include "data/DateFmtu.h"
#include "data/TableResources.h"
#include "platform/Environment.h"
#include "platform/FileNames.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace qvw {

namespace {

// Shared message text for edit and remove when no record is current; both put the component name
// in front of it.
const QString kEmptyDataset = QStringLiteral("Cannot perform this operation on an empty dataset");

// Wraps a QByteArray as the record manager's key argument without copying, so the view is valid
// only while the array lives unchanged.
std::string_view view(const QByteArray& b) { return std::string_view(b.constData(), static_cast<size_t>(b.size())); }

// Copies the record manager's bytes into a QByteArray; the size is passed explicitly, so zero
// bytes inside a record are kept.
QByteArray toBytes(const recman::Bytes& b) { return QByteArray(b.data(), static_cast<qsizetype>(b.size())); }

// The reverse conversion, used by post to hand the pending record to the engine's insert.
recman::Bytes toRecman(const QByteArray& b) { return recman::Bytes(b.constData(), static_cast<size_t>(b.size())); }

// Reads an unsigned 32-bit little-endian value. An offset that would read past the array gives 0
// instead. Example: bytes 01 02 00 00 give 0x0201 = 513.
std::uint32_t readLe32(const QByteArray& d, int offset)
{
    if (offset < 0 || offset + 4 > d.size())
        return 0;
    std::uint32_t v = 0;
    // Starts at the most significant byte (offset + 3) so each shift moves earlier bytes up; the
    // cast to unsigned char keeps bytes above 0x7F from sign-extending.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(d[offset + i]);
    return v;
}

// Writes v as four little-endian bytes at offset (513 becomes 01 02 00 00); the caller must ensure
// offset + 4 lies inside d.
void writeLe32(QByteArray& d, int offset, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        d[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Orders two byte arrays byte by byte as unsigned values (memcmp), returning -1, 0 or 1; a shorter
// array that is a prefix of the longer sorts first.
int compareBytes(const QByteArray& a, const QByteArray& b)
{
    const auto n = static_cast<size_t>(std::min(a.size(), b.size()));
    const int c = std::memcmp(a.constData(), b.constData(), n);
    if (c != 0)
        return c < 0 ? -1 : 1;
    // Example: "AB" against "ABC" has equal first two bytes, so the shorter one gives -1.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Text as the table returns it: up to the first zero byte, trailing blanks removed.
QString textOf(const QByteArray& bytes)
{
    // Example: "ABC  " followed by a zero byte and more bytes reads as "ABC".
    qsizetype end = bytes.indexOf('\0');
    if (end < 0)
        end = bytes.size();
    // Only blanks are removed; other whitespace at the end stays.
    while (end > 0 && bytes[end - 1] == ' ')
        --end;
    // Latin-1 maps each byte to one character, the same mapping setAsString uses when writing text
    // back.
    return QString::fromLatin1(bytes.constData(), end);
}

// Fifteen significant digits in 'g' form: 2.5 prints "2.5", 3.0 prints "3", and very large or
// small values switch to exponent form.
QString numberText(double v) { return QString::number(v, 'g', 15); }

// A number typed as text: blank reads as 0, anything else unreadable is refused.
template <typename Convert>
auto parseTyped(const QString& text, Convert convert, const char* what)
{
    using T = decltype(convert(text, nullptr));
    // Surrounding whitespace is ignored for the conversion, but the error message quotes the text
    // exactly as given.
    const QString t = text.trimmed();
    // Clearing a numeric field therefore writes zero instead of raising.
    if (t.isEmpty())
        return T(0);
    bool ok = false;
    const T v = convert(t, &ok);
    // Example: "abc" for a floating point field raises "'abc' is not a valid floating point
    // value".
    if (!ok)
        throw Abort(QStringLiteral("'%1' is not a valid %2 value").arg(text, QLatin1String(what)));
    return v;
}

double parseNumber(const QString& text)
{
    return parseTyped(text, [](const QString& t, bool* ok) { return t.toDouble(ok); }, "floating point");
}

std::int64_t parseInteger(const QString& text)
{
    // toLongLong refuses fractions, so "2.5" typed into an autoincrement field raises rather than
    // rounding.
    return parseTyped(text, [](const QString& t, bool* ok) -> std::int64_t { return t.toLongLong(ok); }, "integer");
}

// Maps a resource field kind to the table's field type. Plain text and QV file dates both become
// Text, so such dates are read and written through the text branches of asDate and setAsDate.
FieldType typeOf(layout::Kind kind)
{
    switch (kind) {
    case layout::Kind::AutoInc:
        return FieldType::AutoInc;
    case layout::Kind::Packed:
        return FieldType::Packed;
    case layout::Kind::BtrDate:
        return FieldType::Date;
    case layout::Kind::Text:
    case layout::Kind::Date:
        break;
    }
    // Text and QV file dates arrive here after the break.
    return FieldType::Text;
}

// Parses the leading number of an index name (" 4 - Type+SubType" is 4, "" is 0).
int indexNumberOf(const QString& name, bool& ok)
{
    // Example: " 4 - Type+SubType" trims to "4 - Type+SubType", the digit run has length 1, and
    // "4" converts to 4.
    const QString t = name.trimmed();
    ok = true;
    // An empty or blank name selects index 0 and counts as valid.
    if (t.isEmpty())
        return 0;
    int digits = 0;
    while (digits < t.size() && t[digits].isDigit())
        ++digits;
    // A name that does not begin with a digit, such as "Name", is refused through ok.
    if (digits == 0) {
        ok = false;
        return 0;
    }
    // toInt can still fail on a digit run too long for an int, which clears ok.
    return t.left(digits).toInt(&ok);
}

} // namespace

// ---------------------------------------------------------------------------------------
// TitanField

const TableField& TitanField::def() const
{
    // Resolves this field's definition through its record's table. Every accessor below starts
    // here, so a field with no record, no table or an index beyond the table's field list raises
    // with the index number instead of reading.
    if (!m_record || !m_record->m_table || m_index < 0
        || static_cast<size_t>(m_index) >= m_record->m_table->m_fields.size())
        throw Abort(QStringLiteral("Field number %1 not found").arg(m_index));
    return m_record->m_table->m_fields[static_cast<size_t>(m_index)];
}

bool TitanField::isNull() const
{
    const TableField& f = def();
    // A calculated field is null when the calc-fields event left its value unset (an invalid
    // QVariant).
    if (f.calculated)
        return !value().isValid();
    // A stored date is null when its four bytes are all zero, the form setAsDate writes for an
    // invalid date, or when the record is too short to hold them; stored fields of other types
    // never read as null.
    if (f.type == FieldType::Date)
        return rawBytes() == QByteArray(4, '\0') || rawBytes().size() < 4;
    return false;
}

// Copies a stored field's bytes out of the record; mid returns fewer bytes when the record ends
// before offset + size, which asFloat and asDate check for. Calculated fields have no bytes.
QByteArray TitanField::rawBytes() const
{
    const TableField& f = def();
    if (f.calculated)
        return {};
    return m_record->m_data.mid(f.offset, f.size);
}

// Guards every write. Calculated fields may be written only while the calc-fields event runs
// (m_calculating, set by ensureCalculated); stored fields need a record in insert or edit mode and
// must lie inside the record, which a read-only table opened on a shorter file may not meet.
void TitanField::checkWritable() const
{
    const TableField& f = def();
    if (f.calculated) {
        if (!m_record->m_calculating)
            throw Abort(QStringLiteral("Field '%1' cannot be modified").arg(f.name));
        return;
    }
    if (!m_record->m_writable)
        throw Abort(QStringLiteral("%1: Dataset not in edit or insert mode").arg(m_record->m_table->componentName()));
    if (f.offset + f.size > m_record->m_data.size())
        throw Abort(QStringLiteral("Field '%1' lies outside the records of %2")
                        .arg(f.name, m_record->m_table->filePath()));
}

// Calculated values live in the record's m_calc list, indexed from the first calculated field
// because calculated fields follow the m_storedCount stored fields in the table's field list.
QVariant TitanField::value() const
{
    const TableField& f = def();
    if (f.calculated) {
        m_record->ensureCalculated();
        const auto i = static_cast<size_t>(m_index - m_record->m_table->m_storedCount);
        // A slot missing from the list reads as an empty QVariant.
        return i < m_record->m_calc.size() ? m_record->m_calc[i] : QVariant();
    }
    // Stored fields: autoincrement gives qint64, packed gives double, 4-byte dates give QDate, and
    // text, including QV file dates, gives a string.
    switch (f.type) {
    case FieldType::AutoInc:
        return QVariant::fromValue<qint64>(asInteger());
    case FieldType::Packed:
        return asFloat();
    case FieldType::Date:
        return asDate();
    case FieldType::Text:
    case FieldType::Float:
        break;
    }
    return asString();
}

// Writes a value of any type by handing it to the typed setter of the field's type; calculated
// fields store it into the record's m_calc slot.
void TitanField::setValue(const QVariant& v)
{
    const TableField& f = def();
    if (f.calculated) {
        checkWritable();
        m_record->ensureCalculated();
        const auto i = static_cast<size_t>(m_index - m_record->m_table->m_storedCount);
        // The list grows to reach the slot, for instance after a calculated field was added once
        // the values were built.
        if (m_record->m_calc.size() <= i)
            m_record->m_calc.resize(i + 1);
        // Calculated text is cut to the declared size, matching how stored text is cut.
        if (f.type == FieldType::Text && v.isValid())
            m_record->m_calc[i] = v.toString().left(f.size);
        else
            m_record->m_calc[i] = v;
        return;
    }
    switch (f.type) {
    case FieldType::AutoInc:
        // A variant that is not a number converts to 0 here.
        setAsInteger(v.toLongLong());
        return;
    case FieldType::Packed:
        setAsFloat(v.toDouble());
        return;
    case FieldType::Date:
        // A variant that is no date converts to an invalid QDate, which setAsDate stores as four
        // zero bytes, the null date.
        setAsDate(v.toDate());
        return;
    case FieldType::Text:
    case FieldType::Float:
        break;
    }
    // Text goes through setAsString, which pads or cuts it to the field's size.
    setAsString(v.toString());
}

QString TitanField::asString() const
{
    const TableField& f = def();
    if (f.calculated) {
        const QVariant v = value();
        // A calculated float prints with fifteen digits; an unset one prints as empty rather than
        // "0".
        if (f.type == FieldType::Float)
            return v.isValid() ? numberText(v.toDouble()) : QString();
        return v.toString();
    }
    switch (f.type) {
    case FieldType::AutoInc:
        return QString::number(asInteger());
    case FieldType::Packed:
        return numberText(asFloat());
    case FieldType::Date: {
        const QDate d = asDate();
        // Dates print in the environment's short date format; a null date prints as empty.
        return d.isValid() ? d.toString(env::shortDateFormat()) : QString();
    }
    case FieldType::Text:
    case FieldType::Float:
        break;
    }
    // Text fields, including QV file dates, return their stored text without any date conversion.
    return textOf(rawBytes());
}

void TitanField::setAsString(const QString& text)
{
    const TableField& f = def();
    if (f.calculated) {
        // A calculated float parses the text, so non-numbers raise; other calculated types keep
        // the text as given.
        setValue(f.type == FieldType::Float ? QVariant(parseNumber(text)) : QVariant(text));
        return;
    }
    switch (f.type) {
    case FieldType::AutoInc:
        setAsInteger(parseInteger(text));
        return;
    case FieldType::Packed:
        setAsFloat(parseNumber(text));
        return;
    case FieldType::Date: {
        // Blank text clears the date to the null form instead of raising.
        if (text.trimmed().isEmpty()) {
            setAsDate(QDate());
            return;
        }
        // Non-blank text that parseDisplayDate cannot turn into a valid date raises with the text
        // quoted.
        const QDate d = parseDisplayDate(text);
        if (!d.isValid())
            throw Abort(QStringLiteral("'%1' is not a valid date").arg(text));
        setAsDate(d);
        return;
    }
    case FieldType::Text:
    case FieldType::Float:
        break;
    }
    // Only text fields reach this write; the other types check writability in their own setters.
    checkWritable();
    // leftJustified with truncation: "AB" in a 4-byte field becomes "AB  " and "ABCDEF" becomes
    // "ABCD", so the record length never changes.
    const QByteArray bytes = text.toLatin1().leftJustified(f.size, ' ', true);
    // Exactly f.size bytes are replaced by exactly f.size bytes.
    m_record->m_data.replace(f.offset, f.size, bytes);
    // fieldWritten marks the calculated values stale and, for the current record, the table as
    // modified, which later decides whether checkBrowseMode posts or cancels.
    m_record->m_table->fieldWritten(*m_record);
}

double TitanField::asFloat() const
{
    const TableField& f = def();
    if (f.calculated) {
        const QVariant v = value();
        // A calculated field that is not a float is parsed from its text, so one holding "abc"
        // raises here.
        return f.type == FieldType::Float ? v.toDouble() : parseNumber(v.toString());
    }
    switch (f.type) {
    case FieldType::AutoInc:
        return static_cast<double>(asInteger());
    case FieldType::Packed: {
        const QByteArray b = rawBytes();
        // A packed field cut short by the end of the record reads as 0 rather than decoding
        // partial bytes.
        return b.size() == f.size ? decodePackedDecimal(b, f.decimals) : 0.0;
    }
    case FieldType::Date:
        // A date has no numeric value, so it reads as 0.
        return 0.0;
    case FieldType::Text:
    case FieldType::Float:
        break;
    }
    // Text parses its stored content: blank reads as 0 and other non-numbers raise.
    return parseNumber(asString());
}

void TitanField::setAsFloat(double v)
{
    const TableField& f = def();
    if (f.calculated) {
        // A calculated field of another type receives the number as fifteen-digit text.
        setValue(f.type == FieldType::Float ? QVariant(v) : QVariant(numberText(v)));
        return;
    }
    switch (f.type) {
    case FieldType::AutoInc:
        // llround rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
        setAsInteger(std::llround(v));
        return;
    case FieldType::Packed: {
        checkWritable();
        // The field's size and decimals decide the encoding, so the stored bytes keep the record
        // length.
        const QByteArray bytes = encodePackedDecimal(v, f.size, f.decimals); // raises when too large
        m_record->m_data.replace(f.offset, f.size, bytes);
        m_record->m_table->fieldWritten(*m_record);
        return;
    }
    case FieldType::Date:
        // Writing a number into a date raises instead of guessing a date from it.
        throw Abort(QStringLiteral("Field '%1' is a date, not a number").arg(f.name));
    case FieldType::Text:
    case FieldType::Float:
        break;
    }
    // Text receives the number as fifteen-digit text: 1234.5 is stored as "1234.5", blank-padded
    // to the field size.
    setAsString(numberText(v));
}

std::int64_t TitanField::asInteger() const
{
    const TableField& f = def();
    // Text and calculated fields go through asFloat and are rounded, so text "2.5" reads as 3.
    if (f.calculated || f.type == FieldType::Text)
        return std::llround(asFloat());
    switch (f.type) {
    case FieldType::AutoInc:
        // The field's four bytes as an unsigned little-endian number; a record too short to hold
        // them gives 0.
        return readLe32(m_record->m_data, f.offset);
    case FieldType::Packed:
        return std::llround(asFloat());
    default:
        // Dates have no integer value.
        return 0;
    }
}

// The value times ten to the field's decimals as an integer: 12.34 with 2 decimals gives 1234.
// Stored packed fields convert straight from their bytes without going through a double.
std::int64_t TitanField::asScaled() const
{
    const TableField& f = def();
    if (f.type == FieldType::Packed && !f.calculated) {
        const QByteArray b = rawBytes();
        return b.size() == f.size ? packedDecimalAsInteger(b, f.decimals) : 0;
    }
    // Other fields go through a double; llround absorbs representation error, so 0.29 with 2
    // decimals gives 29, not 28.
    return std::llround(asFloat() * std::pow(10.0, f.decimals));
}

void TitanField::setAsInteger(std::int64_t v)
{
    const TableField& f = def();
    if (f.type == FieldType::AutoInc && !f.calculated) {
        checkWritable();
        // A record number must fit four unsigned bytes, 0 to 4294967295.
        if (v < 0 || v > 0xFFFFFFFFLL)
            throw Abort(QStringLiteral("%1 is not a valid record number").arg(v));
        writeLe32(m_record->m_data, f.offset, static_cast<std::uint32_t>(v));
        m_record->m_table->fieldWritten(*m_record);
        return;
    }
    if (f.type == FieldType::Text && !f.calculated) {
        // Text receives the decimal digits of the integer: 42 is stored as "42".
        setAsString(QString::number(v));
        return;
    }
    // Packed and calculated fields take the value as a double; dates raise inside setAsFloat.
    setAsFloat(static_cast<double>(v));
}

QDate TitanField::asDate() const
{
    const TableField& f = def();
    if (f.calculated)
        return value().toDate();
    if (f.type == FieldType::Date) {
        const QByteArray b = rawBytes();
        // Four zero bytes are the null date; a record too short to hold them reads as null as
        // well.
        if (b.size() < 4 || b == QByteArray(4, '\0'))
            return {};
        // The bytes hold the day, then the month, then the year as a 16-bit little-endian number
        // (year = byte 2 + 256 × byte 3).
        const int day = static_cast<unsigned char>(b[0]);
        const int month = static_cast<unsigned char>(b[1]);
        const int year = static_cast<unsigned char>(b[2]) | (static_cast<unsigned char>(b[3]) << 8);
        // QDate yields an invalid date for values such as day 0 or month 13.
        return QDate(year, month, day); // invalid when the bytes are no date
    }
    if (f.type == FieldType::Text) {
        const QString t = textOf(rawBytes());
        if (t.trimmed().isEmpty())
            return {};
        // QVFileDateToDate reports failure through the DateConversionFailed flag checked next, and
        // a failed conversion reads as a null date.
        const QDate d = QVFileDateToDate(t, true);
        return DateConversionFailed ? QDate() : d;
    }
    return {};
}

void TitanField::setAsDate(const QDate& d)
{
    const TableField& f = def();
    if (f.calculated) {
        setValue(d);
        return;
    }
    if (f.type == FieldType::Date) {
        checkWritable();
        QByteArray b(4, '\0');
        // An invalid date, or one whose year lies outside 1 to 65535, is stored as four zero
        // bytes, the null date; day and month each fit one byte.
        if (d.isValid() && d.year() > 0 && d.year() <= 0xFFFF) {
            b[0] = static_cast<char>(d.day());
            b[1] = static_cast<char>(d.month());
            b[2] = static_cast<char>(d.year() & 0xFF);
            b[3] = static_cast<char>((d.year() >> 8) & 0xFF);
        }
        // Four bytes are replaced at the field's offset, in the day, month, year order asDate
        // reads.
        m_record->m_data.replace(f.offset, 4, b);
        m_record->m_table->fieldWritten(*m_record);
        return;
    }
    if (f.type == FieldType::Text) {
        // Text-stored dates are written in the QV file form through DateToQVFileDate; an invalid
        // date clears the text, which setAsString then pads with blanks.
        setAsString(d.isValid() ? DateToQVFileDate(d, true) : QString());
        return;
    }
    // Packed and autoincrement fields cannot take a date.
    throw Abort(QStringLiteral("Field '%1' cannot hold a date").arg(f.name));
}

QString TitanField::displayText() const
{
    const TableField& f = def();
    // Packed fields and calculated floats are shown with exactly their declared decimals through
    // formatDecimal, and a calculated float left unset shows as empty; every other field shows its
    // asString text.
    if (f.type == FieldType::Packed || (f.calculated && f.type == FieldType::Float)) {
        if (f.calculated && !value().isValid())
            return {};
        return formatDecimal(asFloat(), f.decimals);
    }
    return asString();
}

// ---------------------------------------------------------------------------------------
// TableRecord

TitanField TableRecord::field(const QString& name) const
{
    // A record bound to no table, such as a default-constructed one, has no fields to look up.
    if (!m_table)
        throw Abort(QStringLiteral("Field '%1' not found").arg(name));
    // fieldIndex compares names without regard to case, and the first match wins.
    const int i = m_table->fieldIndex(name);
    if (i < 0)
        throw Abort(QStringLiteral("%1: Field '%2' not found").arg(m_table->componentName(), name));
    // The field points at this record, so it is usable only while the record lives; the const_cast
    // lets const records hand out fields whose setters still refuse writes unless m_writable is
    // set.
    return TitanField(const_cast<TableRecord*>(this), i);
}

// The record number is the record's first four bytes, little-endian; a shorter record gives 0.
std::uint32_t TableRecord::recordNumber() const { return readLe32(m_data, 0); }

// Runs the calc-fields event at most once until a write clears m_calcValid; m_calculating stops
// the recursion that would follow when the event reads calculated fields, since those reads call
// back here.
void TableRecord::ensureCalculated()
{
    if (m_calcValid || m_calculating || !m_table)
        return;
    // One empty slot per calculated field, so any value the event does not set reads as null.
    m_calc.assign(m_table->m_calcFields.size(), QVariant());
    // Marked valid before the event runs, so calculated fields read inside the event return this
    // empty list instead of starting the event again.
    m_calcValid = true;
    // Without an event, or without calculated fields, the values stay empty.
    if (!m_table->onCalcFields || m_calc.empty())
        return;
    m_calculating = true;
    try {
        m_table->onCalcFields(*this);
    } catch (const std::exception&) {
        // A calculated value that cannot be computed stays empty; the record itself is
        // unaffected and the event decides what to report.
    }
    // Cleared after the event, so writes to calculated fields are refused again outside it.
    m_calculating = false;
}

// ---------------------------------------------------------------------------------------
// TitanTable

TitanTable::TitanTable(const QString& componentName, QObject* parent) : QObject(parent)
{
    // The component name is kept as the QObject's object name.
    setObjectName(componentName);
}

TitanTable::~TitanTable() = default;

// A table without an engine of its own uses the shared recman::engine().
recman::Engine& TitanTable::engine() const { return m_engine ? *m_engine : recman::engine(); }

// Valid only while the table is open; callers run checkActive before using it.
recman::RecordFile& TitanTable::file() const { return *m_file; }

void TitanTable::checkActive() const
{
    // Raised by every operation that needs an open file.
    if (!active())
        throw Abort(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(componentName()));
}

void TitanTable::checkInactive(const char* what) const
{
    // Raised by setters that must not change an open table; what names the change for the message.
    if (active())
        throw Abort(QStringLiteral("%1: Cannot %2 of an open dataset").arg(componentName(), QLatin1String(what)));
}

// Builds, without throwing, an Abort holding the message, the status number and the record
// manager's text for that status; callers throw it or pass it to onPostError.
Abort TitanTable::statusError(const QString& what, int status) const
{
    return Abort(what + QStringLiteral("\r\rBtrieve status %1.\r").arg(status)
                 + QString::fromLatin1(recman::statusText(status)));
}

void TitanTable::setTableName(const QString& name)
{
    // Setting the same value again is accepted even while the table is open; only a real change
    // requires a closed table.
    if (name == m_tableName)
        return;
    checkInactive("change the table name");
    m_tableName = name;
}

void TitanTable::setDatabaseDir(const QString& dir)
{
    // Setting the same folder again is accepted while open.
    if (dir == m_databaseDir)
        return;
    checkInactive("change the database folder");
    m_databaseDir = dir;
}

void TitanTable::setReadOnly(bool readOnly)
{
    // Setting the same read-only mark again is accepted while open.
    if (readOnly == m_readOnly)
        return;
    checkInactive("change the read-only mark");
    m_readOnly = readOnly;
}

// Selects the index by the leading number of its name. While the table is closed the number is
// only stored, and open checks it against the file's keys.
void TitanTable::setIndexName(const QString& index)
{
    bool ok = false;
    const int key = indexNumberOf(index, ok);
    if (!ok || key < 0)
        throw Abort(QStringLiteral("%1: \"%2\" is not an index number").arg(componentName(), index));
    if (!active()) {
        m_indexName = index;
        m_key = key;
        return;
    }
    // A pending insert or edit is posted when modified, or cancelled, before the index changes.
    checkBrowseMode();
    // While open, the number must name one of the keys the file defines.
    if (key >= static_cast<int>(m_keys.size()))
        throw Abort(QStringLiteral("%1: index %2 is not defined for the file %3 (it has %4 indexes)")
                        .arg(componentName())
                        .arg(key)
                        .arg(m_filePath)
                        .arg(m_keys.size()));
    // The name is stored even when the number stays the same, so "4" and " 4 - Type" both select
    // key 4 and the later name is kept.
    m_indexName = index;
    if (key == m_key)
        return;
    m_key = key;
    // The current record stays current along the new index.
    recman::Bytes rec;
    // m_key is already the new index here, so keyOf takes the current record's key along it;
    // positionOn then places the engine on that record along the new key, and when it cannot be
    // found the table moves to the first record.
    m_positioned = m_hasCurrent && positionOn(m_current.recordNumber(), keyOf(m_current.m_data), rec);
    if (m_hasCurrent && !m_positioned)
        first();
    notifyDataSet();
}

int TitanTable::indexCount() const
{
    checkActive();
    return static_cast<int>(m_keys.size());
}

// Opens the table in a fixed order: resource name, parsed definition, file path, file, record
// length check, grouped keys, field list, then the first record. Every check that can fail comes
// before any member is changed.
void TitanTable::open()
{
    if (active())
        return;
    // The last ";RES:" splits the name, without regard to case: "data\rem.dat;res:Rembatch" gives
    // the path "data\rem.dat" and the resource "Rembatch".
    const qsizetype res = m_tableName.lastIndexOf(QStringLiteral(";RES:"), -1, Qt::CaseInsensitive);
    if (res < 0)
        throw Abort(QStringLiteral("The table name \"%1\" names no table definition (\";RES:\" and a name).")
                        .arg(m_tableName));
    // Five is the length of ";RES:".
    const QString resourceName = m_tableName.mid(res + 5).trimmed();
    const QByteArray bytes = titan::tableResource(resourceName);
    if (bytes.isEmpty())
        throw Abort(QStringLiteral("The table definition \"%1\" of the table %2 is not part of this program.")
                        .arg(resourceName, m_tableName));
    titan::TableResource definition;
    QString error;
    if (!titan::parseTableResource(bytes, definition, error))
        throw Abort(error);

    QString path = m_tableName.left(res);
    // Backslashes become slashes before the relative-path test, and resolveNoCase runs last, so it
    // works on the joined path including the database folder.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(path) && !m_databaseDir.isEmpty())
        path = joinPath(m_databaseDir, path);
    path = resolveNoCase(path);

    std::unique_ptr<recman::RecordFile> f;
    // QFile::encodeName converts the path to the local 8-bit encoding of file names.
    const int status = engine().open(QFile::encodeName(path).toStdString(), f);
    // An Ok status without a file object counts as a failure too.
    if (status != recman::Ok || !f)
        throw statusError(QStringLiteral("The file %1 could not be opened.").arg(path), status);

    const int recordLength = f->recordLength();
    // A table that writes must agree with its file record for record; a read-only one
    // reads the fields that lie inside the file's records (older host formats are shorter).
    if (recordLength != definition.recordLength() && !m_readOnly)
        throw Abort(QStringLiteral("The file %1 does not match the table definition %2: its records are %3 "
                                   "bytes long, the definition describes %4.")
                        .arg(path, definition.name)
                        .arg(recordLength)
                        .arg(definition.recordLength()));

    // Consecutive key segments with the same key number form one key, so a key of two segments
    // becomes one entry of two parts; the entry's place in m_keys is the index number that
    // setIndexName and m_key use.
    std::vector<std::vector<recman::KeySegment>> keys;
    for (const auto& seg : f->definition().segments) {
        if (keys.empty() || seg.keyNumber != keys.back().front().keyNumber)
            keys.emplace_back();
        keys.back().push_back(seg);
    }
    // The index chosen before open must exist in this file.
    if (m_key >= static_cast<int>(keys.size()))
        throw Abort(QStringLiteral("%1: index %2 is not defined for the file %3 (it has %4 indexes)")
                        .arg(componentName())
                        .arg(m_key)
                        .arg(path)
                        .arg(keys.size()));

    // Stored fields come first in resource order, then the calculated fields added before open;
    // m_storedCount marks the boundary that value and setValue use to find calculated slots.
    m_fields.clear();
    for (const auto& rf : definition.fields) {
        TableField tf;
        tf.name = rf.name;
        tf.type = typeOf(rf.kind());
        tf.offset = rf.offset;
        tf.size = rf.length;
        // Only packed fields carry decimals, taken from the entry's units 2.
        tf.decimals = rf.storageType == titan::StoragePacked ? rf.units2 : 0;
        m_fields.push_back(tf);
    }
    m_storedCount = static_cast<int>(m_fields.size());
    m_fields.insert(m_fields.end(), m_calcFields.begin(), m_calcFields.end());

    // Reached only after all checks have passed, so a failed open leaves the table closed.
    m_file = std::move(f);
    m_keys = std::move(keys);
    m_filePath = path;
    m_resourceName = definition.name;
    m_modified = false;
    // Browse state is set before first, which begins with checkBrowseMode.
    setState(TableState::Browse);
    try {
        // If reading the first record fails, the file is closed again and the error rethrown, so
        // open either completes or leaves the table closed.
        first();
    } catch (...) {
        close();
        throw;
    }
    notifyDataSet();
}

void TitanTable::close()
{
    if (!active())
        return;
    // A transaction left open is dropped with the file.
    if (m_inTransaction) {
        // A transaction begun on this table is aborted before the file is released.
        m_file->abortTransaction();
        m_inTransaction = false;
    }
    m_file.reset();
    m_keys.clear();
    // A closed table keeps only its calculated fields, so fieldIndex still finds them and
    // addCalculatedField still refuses duplicate names.
    m_fields = m_calcFields;
    m_storedCount = 0;
    m_current = TableRecord();
    m_saved = TableRecord();
    m_hasCurrent = m_savedHasCurrent = false;
    m_bof = m_eof = true;
    m_positioned = false;
    m_modified = false;
    m_hasRange = false;
    m_rangeStart.clear();
    m_rangeEnd.clear();
    m_filePath.clear();
    m_resourceName.clear();
    setState(TableState::Inactive);
    notifyDataSet();
}

// Calculated fields can be added whether the table is open or closed: they go to m_calcFields,
// which survives close and open, and to the live list after the stored fields. A name already in
// use, compared without case, raises.
void TitanTable::addCalculatedField(const QString& name, FieldType type, int size, int decimals)
{
    if (fieldIndex(name) >= 0)
        throw Abort(QStringLiteral("%1: a field named '%2' exists already").arg(componentName(), name));
    TableField f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.decimals = decimals;
    f.calculated = true;
    m_calcFields.push_back(f);
    m_fields.push_back(f);
    // The current record's values are marked stale, so the next read runs the event with a slot
    // for the new field.
    m_current.m_calcValid = false;
}

int TitanTable::fieldIndex(const QString& name) const
{
    // Linear search without regard to case; the first match wins and -1 means no such field.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// Called after every write to a stored field: the written record's calculated values become stale,
// and the table counts as modified only when the written record is the current one, not scratch
// records such as buildKey's.
void TitanTable::fieldWritten(TableRecord& record)
{
    record.m_calcValid = false;
    if (&record == &m_current)
        m_modified = true;
}

void TitanTable::setState(TableState s)
{
    // stateChanged fires only on a real change.
    if (s == m_state)
        return;
    m_state = s;
    emit stateChanged(s);
}

void TitanTable::notifyRecord()
{
    // Record notices are held back while controls are disabled.
    if (!controlsDisabled())
        emit recordChanged();
}

void TitanTable::notifyDataSet()
{
    // Data-set notices are held back the same way.
    if (!controlsDisabled())
        emit dataSetChanged();
}

// Calls nest: each disableControls needs its own enableControls.
void TitanTable::disableControls() { ++m_disabled; }

void TitanTable::enableControls()
{
    // An enable without a matching disable is ignored.
    if (m_disabled == 0)
        return;
    // When the last disable ends, both signals fire once, because changes made meanwhile were not
    // reported.
    if (--m_disabled == 0) {
        emit dataSetChanged();
        emit recordChanged();
    }
}

// Binds bytes to this table so the record can look up its fields; the const_cast lets const read
// paths build records whose field writes still pass through this table.
TableRecord TitanTable::makeRecord(QByteArray data) const
{
    TableRecord r;
    r.m_table = const_cast<TitanTable*>(this);
    r.m_data = std::move(data);
    return r;
}

// A new record as long as the file's records: text is blanks, autoincrement and date fields are
// zero bytes (a date reading as null), packed fields hold an encoded zero. Fields that do not fit
// inside the record are skipped.
QByteArray TitanTable::blankRecord() const
{
    const int length = m_file ? m_file->recordLength() : 0;
    QByteArray rec(length, ' ');
    for (int i = 0; i < m_storedCount; ++i) {
        const TableField& f = m_fields[static_cast<size_t>(i)];
        if (f.offset + f.size > length)
            continue;
        switch (f.type) {
        case FieldType::AutoInc:
        case FieldType::Date:
            rec.replace(f.offset, f.size, QByteArray(f.size, '\0'));
            break;
        case FieldType::Packed:
            rec.replace(f.offset, f.size, encodePackedDecimal(0.0, f.size, f.decimals));
            break;
        case FieldType::Text:
        case FieldType::Float:
            break;
        }
    }
    return rec;
}

// The segments of the current key; at raises std::out_of_range when m_key lies past the keys, as
// on a closed table.
const std::vector<recman::KeySegment>& TitanTable::segments() const { return m_keys.at(static_cast<size_t>(m_key)); }

int TitanTable::keyLength() const
{
    // The key length is the sum of the segment lengths.
    int n = 0;
    for (const auto& s : segments())
        n += s.length;
    return n;
}

// Concatenates the current key's segments taken from the record. Positions count from 1, so a
// segment at position 5 of length 3 takes bytes 4 to 6.
QByteArray TitanTable::keyOf(const QByteArray& record) const
{
    QByteArray key;
    for (const auto& s : segments()) {
        QByteArray part = record.mid(s.position - 1, s.length);
        // Bytes past the end of the record become zeros, so the key always has the full key
        // length.
        part.append(QByteArray(s.length - part.size(), '\0'));
        key += part;
    }
    return key;
}

// Builds a key for the current index from one value per segment, in segment order. Each value is
// written into a blank scratch record through the stored field that covers its segment exactly, so
// it gets that field's encoding; fewer values give a shorter prefix key, and extra values are
// ignored.
QByteArray TitanTable::buildKey(const QVariantList& values) const
{
    checkActive();
    TableRecord scratch = makeRecord(blankRecord());
    // The scratch record accepts writes; because it is not the current record, fieldWritten leaves
    // m_modified alone.
    scratch.m_writable = true;
    QByteArray key;
    const auto& segs = segments();
    const auto n = std::min(static_cast<size_t>(values.size()), segs.size());
    for (size_t i = 0; i < n; ++i) {
        const auto& s = segs[i];
        int fi = -1;
        // Only stored fields are searched, for one that starts at the segment's offset and has its
        // length.
        for (int j = 0; j < m_storedCount; ++j) {
            const TableField& f = m_fields[static_cast<size_t>(j)];
            if (f.offset == s.position - 1 && f.size == s.length) {
                fi = j;
                break;
            }
        }
        const QVariant& v = values[static_cast<qsizetype>(i)];
        if (fi >= 0 && s.position - 1 + s.length <= scratch.m_data.size()) {
            // setValue may raise, for instance on a value that is no valid number for a packed
            // field.
            scratch.field(fi).setValue(v);
            key += scratch.m_data.mid(s.position - 1, s.length);
        } else {
            // A segment that is no whole field takes the value's text.
            key += v.toString().toLatin1().leftJustified(s.length, ' ', true);
        }
    }
    return key;
}

// When the current key begins with an autoincrement segment, its first four bytes compare as a
// little-endian number, so 256 (00 01 00 00) sorts after 255 (FF 00 00 00), the reverse of their
// byte order; the remaining bytes compare as bytes.
int TitanTable::compareKeys(const QByteArray& a, const QByteArray& b) const
{
    const auto& segs = segments();
    if (!segs.empty() && segs.front().autoincrement && a.size() >= 4 && b.size() >= 4) {
        const auto x = readLe32(a, 0), y = readLe32(b, 0);
        if (x != y)
            return x < y ? -1 : 1;
        return compareBytes(a.mid(4), b.mid(4));
    }
    return compareBytes(a, b);
}

bool TitanTable::afterRangeStart(const QByteArray& record) const
{
    if (!m_hasRange || m_rangeStart.isEmpty())
        return true;
    // Only as many key bytes as the range start holds are compared, so a start built from fewer
    // values than segments acts as a prefix; no range, or an empty start, lets every record
    // through.
    return compareKeys(keyOf(record).left(m_rangeStart.size()), m_rangeStart) >= 0;
}

bool TitanTable::beforeRangeEnd(const QByteArray& record) const
{
    if (!m_hasRange || m_rangeEnd.isEmpty())
        return true;
    // The end is inclusive: a record whose key begins with the end's bytes lies inside the range.
    return compareKeys(keyOf(record).left(m_rangeEnd.size()), m_rangeEnd) <= 0;
}

bool TitanTable::visible(const QByteArray& record)
{
    // The range is tested before the filter, so the filter sees only records inside the range.
    if (!afterRangeStart(record) || !beforeRangeEnd(record))
        return false;
    return !m_filter || m_filter(makeRecord(record));
}

// Runs firstStep, then steps in the direction of travel past records the range or filter hides;
// returns Ok with out holding the found record, or the engine's status when reads run out.
int TitanTable::seek(const std::function<int(recman::Bytes&)>& firstStep, bool forward, recman::Bytes& out)
{
    int st = firstStep(out);
    while (st == recman::Ok) {
        const QByteArray rec = toBytes(out);
        // Leaving the range in the direction of travel ends the walk.
        if (forward ? !beforeRangeEnd(rec) : !afterRangeStart(rec))
            return recman::EndOfFile;
        // Forward, a record still before the range start is skipped rather than ending the walk.
        if (visible(rec))
            return recman::Ok;
        st = forward ? file().getNext(out) : file().getPrevious(out);
    }
    return st;
}

namespace {
// End of file and key not found both mean there is no record; callers treat other statuses as
// errors.
bool notFound(int st) { return st == recman::EndOfFile || st == recman::KeyNotFound; }
} // namespace

void TitanTable::setCurrent(const recman::Bytes& record)
{
    // The record just read becomes current, and the engine's position is on it.
    m_current = makeRecord(toBytes(record));
    m_hasCurrent = true;
    m_positioned = true;
}

void TitanTable::setEmpty()
{
    // With no current record, m_current holds blank bytes so field reads return blank values; bof
    // and eof are both set.
    m_current = makeRecord(blankRecord());
    m_hasCurrent = false;
    m_bof = m_eof = true;
    m_positioned = false;
}

// Moves the engine's position onto the record with this number and key value along the current
// key, returning false when no such record is there; statuses other than not found raise.
bool TitanTable::positionOn(std::uint32_t number, const QByteArray& key, recman::Bytes& out)
{
    // By the record number along the autoincrement key, then at its place along the
    // current key: a few reads however many records share the key value.
    if (m_key != 0 && !m_keys.empty() && m_keys.front().front().autoincrement) {
        // Key 0 holds the record number as four little-endian bytes.
        QByteArray key0(4, '\0');
        writeLe32(key0, 0, number);
        int st = file().getEqual(0, view(key0), out);
        std::int64_t place = 0;
        // getPosition fetches the record's place in the file, and getDirect reads it along m_key,
        // so later next and previous steps follow the current key.
        if (st == recman::Ok)
            st = file().getPosition(place);
        if (st == recman::Ok)
            st = file().getDirect(m_key, place, out);
        // The record found must still have the expected key value; a key changed since gives
        // false.
        if (st == recman::Ok)
            return keyOf(toBytes(out)) == key;
        if (notFound(st))
            return false;
        // Only InvalidOperation falls through to the duplicate walk; other statuses raise.
        if (st != recman::InvalidOperation)
            throw locateError(st);
        // An engine without places walks the duplicates below.
    }
    // Walks records with this key value until the record number matches, stopping at the first
    // record whose key differs.
    int st = file().getEqual(m_key, view(key), out);
    while (st == recman::Ok) {
        if (readLe32(toBytes(out), 0) == number)
            return true;
        st = file().getNext(out);
        if (st == recman::Ok && keyOf(toBytes(out)) != key)
            return false;
    }
    if (!notFound(st))
        throw locateError(st);
    return false;
}

// Returns true at once while the engine is still on the current record, and otherwise looks for it
// again.
bool TitanTable::ensurePositioned()
{
    if (m_positioned)
        return true;
    // While a record is pending or being edited, the stored record is the one before.
    const bool pending = m_state == TableState::Insert || m_state == TableState::Edit;
    // In insert, the saved record and whether a record was current before insert are used; in
    // edit, the saved copy as edit read it, since the edited bytes may carry a changed key.
    const TableRecord& anchor = pending ? m_saved : m_current;
    const bool has = m_state == TableState::Insert ? m_savedHasCurrent : m_hasCurrent;
    // With no record to look for, the result is false and the position stays lost.
    if (!has)
        return false;
    recman::Bytes rec;
    m_positioned = positionOn(anchor.recordNumber(), keyOf(anchor.m_data), rec);
    return m_positioned;
}

// Every move first ends a pending insert or edit: a modified record is posted, an unchanged one
// cancelled. A failed post raises, and the move does not happen.
void TitanTable::checkBrowseMode()
{
    checkActive();
    if (m_state == TableState::Insert || m_state == TableState::Edit) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

int TitanTable::stepFirst(recman::Bytes& rec)
{
    // With a range start, reading begins at the first key at or after it; otherwise at the key's
    // first record.
    return seek(
        [&](recman::Bytes& r) {
            if (m_hasRange && !m_rangeStart.isEmpty())
                return file().getByKey(m_key, recman::Search::GreaterOrEqual, view(m_rangeStart), r);
            return file().getFirst(m_key, r);
        },
        true, rec);
}

int TitanTable::stepLast(recman::Bytes& rec)
{
    return seek(
        [&](recman::Bytes& r) {
            if (m_hasRange && !m_rangeEnd.isEmpty()) {
                QByteArray end = m_rangeEnd;
                // The end is padded with 0xFF bytes to the full key length, so LessOrEqual lands
                // on the last record whose key begins with the end: end "AB" in a 4-byte key
                // searches "AB\xFF\xFF".
                end.append(QByteArray(std::max(0, keyLength() - static_cast<int>(end.size())), '\xFF'));
                return file().getByKey(m_key, recman::Search::LessOrEqual, view(end), r);
            }
            return file().getLast(m_key, r);
        },
        false, rec);
}

Abort TitanTable::readError(int status) const
{
    // Built for failed reads; callers throw it.
    return statusError(QStringLiteral("A record could not be read from the file %1.").arg(m_filePath), status);
}

Abort TitanTable::locateError(int status) const
{
    // Built for failed searches; callers throw it.
    return statusError(QStringLiteral("A record could not be located in the file %1.").arg(m_filePath), status);
}

// Moves to the first or last visible record: at the first, bof is set and eof cleared; at the
// last, the reverse. When no record is visible the table becomes empty.
void TitanTable::moveToEnd(bool toFirst)
{
    checkBrowseMode();
    recman::Bytes rec;
    const int st = toFirst ? stepFirst(rec) : stepLast(rec);
    if (st == recman::Ok) {
        setCurrent(rec);
        m_bof = toFirst;
        m_eof = !toFirst;
    } else if (notFound(st)) {
        setEmpty();
    } else {
        throw readError(st);
    }
    // Record listeners are told even when the table became empty.
    notifyRecord();
}

void TitanTable::step(bool forward)
{
    checkBrowseMode();
    // Without a current record, a step only sets the end flag of its direction, reading nothing
    // and notifying no one.
    if (!m_hasCurrent) {
        (forward ? m_eof : m_bof) = true;
        return;
    }
    const bool positioned = ensurePositioned();
    // The key is taken before reading, because the fallback search below must start from the
    // current record's key value.
    const QByteArray key = keyOf(m_current.m_data);
    recman::Bytes rec;
    const int st = seek(
        [&](recman::Bytes& r) {
            if (positioned)
                return forward ? file().getNext(r) : file().getPrevious(r);
            // The current record has gone (another station deleted it): go on from its key.
            return file().getByKey(m_key, forward ? recman::Search::Greater : recman::Search::Less, view(key), r);
        },
        forward, rec);
    if (st == recman::Ok) {
        setCurrent(rec);
        m_bof = m_eof = false;
        notifyRecord();
        return;
    }
    // At the end the record stays current but the engine has moved past it, so its position counts
    // as lost; the end flag is set without notifying.
    m_positioned = false;
    if (!notFound(st))
        throw readError(st);
    (forward ? m_eof : m_bof) = true;
}

int TitanTable::recordCount()
{
    checkActive();
    // Without a range or filter, the engine's own count is used; otherwise every visible record is
    // read and counted, which moves the engine's position.
    if (!m_hasRange && !m_filter) {
        recman::FileStat stat;
        const int st = file().stat(stat);
        if (st != recman::Ok)
            throw statusError(QStringLiteral("The records of the file %1 could not be counted.").arg(m_filePath), st);
        return static_cast<int>(stat.records);
    }
    return static_cast<int>(readAll().size());
}

// Every visible record in key order; reading moves the engine, so the current record's position is
// marked lost first.
std::vector<TableRecord> TitanTable::readAll()
{
    checkActive();
    std::vector<TableRecord> out;
    recman::Bytes rec;
    m_positioned = false;
    int st = stepFirst(rec);
    while (st == recman::Ok) {
        out.push_back(makeRecord(toBytes(rec)));
        st = seek([&](recman::Bytes& r) { return file().getNext(r); }, true, rec);
    }
    if (!notFound(st))
        throw readError(st);
    return out;
}

// Reads up to count visible records from a bookmark in either direction, the bookmarked record
// included when includeFrom is set. An invalid bookmark starts at the first or last record; a
// bookmarked record that is gone is searched for by its key value.
std::vector<TableRecord> TitanTable::readFrom(const Bookmark& from, int count, bool forward, bool includeFrom)
{
    checkActive();
    std::vector<TableRecord> out;
    if (count <= 0)
        return out;
    recman::Bytes rec;
    m_positioned = false;
    const auto stepOn = [&](recman::Bytes& r) { return forward ? file().getNext(r) : file().getPrevious(r); };
    int st = recman::EndOfFile;
    if (!from.valid) {
        st = forward ? stepFirst(rec) : stepLast(rec);
    } else if (positionOn(from.number, from.key, rec)) {
        const QByteArray r = toBytes(rec);
        // The found record counts only when includeFrom is set and it is visible; otherwise seek
        // steps on from it.
        st = includeFrom && visible(r) ? recman::Ok : seek(stepOn, forward, rec);
    } else {
        // Forward with includeFrom searches GreaterOrEqual, forward without it Greater, and
        // backward the matching LessOrEqual or Less.
        const recman::Search search = includeFrom ? (forward ? recman::Search::GreaterOrEqual : recman::Search::LessOrEqual)
                                                  : (forward ? recman::Search::Greater : recman::Search::Less);
        st = seek([&](recman::Bytes& r) { return file().getByKey(m_key, search, view(from.key), r); }, forward, rec);
    }
    while (st == recman::Ok) {
        out.push_back(makeRecord(toBytes(rec)));
        // Returns as soon as count records are read, without reading one more.
        if (static_cast<int>(out.size()) >= count)
            return out;
        st = seek(stepOn, forward, rec);
    }
    if (!notFound(st))
        throw readError(st);
    return out;
}

// Reads up to count visible records at or after the key prefix, in key order; the first record is
// read even when count is zero or less, and none is returned.
std::vector<TableRecord> TitanTable::readFromKey(const QByteArray& keyPrefix, int count)
{
    checkActive();
    std::vector<TableRecord> out;
    recman::Bytes rec;
    m_positioned = false;
    int st = seek(
        [&](recman::Bytes& r) { return file().getByKey(m_key, recman::Search::GreaterOrEqual, view(keyPrefix), r); },
        true, rec);
    // The next read happens only when more records are wanted, so the engine stops on the last
    // record returned.
    while (st == recman::Ok && static_cast<int>(out.size()) < count) {
        out.push_back(makeRecord(toBytes(rec)));
        if (static_cast<int>(out.size()) < count)
            st = seek([&](recman::Bytes& r) { return file().getNext(r); }, true, rec);
    }
    // Running out of records is normal; other statuses raise.
    if (st != recman::Ok && !notFound(st))
        throw locateError(st);
    return out;
}

// Reads from a rank along the current key, negative ranks counting as 0. Example: position 10 and
// count 5 give up to five visible records from rank 10 on, hidden ones skipped.
std::vector<TableRecord> TitanTable::readFromPosition(std::int64_t position, int count)
{
    checkActive();
    std::vector<TableRecord> out;
    recman::Bytes rec;
    m_positioned = false;
    int st = seek([&](recman::Bytes& r) { return file().getByRank(m_key, std::max<std::int64_t>(0, position), r); },
                  true, rec);
    while (st == recman::Ok && static_cast<int>(out.size()) < count) {
        out.push_back(makeRecord(toBytes(rec)));
        if (static_cast<int>(out.size()) < count)
            st = seek([&](recman::Bytes& r) { return file().getNext(r); }, true, rec);
    }
    if (st != recman::Ok && !notFound(st))
        throw readError(st);
    return out;
}

// Reads a record by its number into out without making it current. With an autoincrement key 0 it
// is one direct read; otherwise every visible record is walked in key order. A record hidden by
// range or filter counts as absent.
bool TitanTable::readRecordNumber(std::uint32_t number, TableRecord& out)
{
    checkActive();
    m_positioned = false;
    recman::Bytes rec;
    if (!m_keys.empty() && m_keys.front().front().autoincrement) {
        QByteArray key0(4, '\0');
        writeLe32(key0, 0, number);
        const int st = file().getEqual(0, view(key0), rec);
        if (notFound(st))
            return false;
        if (st != recman::Ok)
            throw locateError(st);
        const QByteArray r = toBytes(rec);
        if (!visible(r))
            return false;
        out = makeRecord(r);
        return true;
    }
    bool found = false;
    // The visitor returns true to keep walking and false to stop at the match.
    forEachRecord([&](const TableRecord& r) {
        if (r.recordNumber() != number)
            return true;
        out = r;
        found = true;
        return false;
    });
    return found;
}

// Visits visible records in key order until visit returns false; a read error raises after the
// visits already made.
void TitanTable::forEachRecord(const std::function<bool(const TableRecord&)>& visit)
{
    checkActive();
    recman::Bytes rec;
    m_positioned = false;
    int st = stepFirst(rec);
    while (st == recman::Ok) {
        if (!visit(makeRecord(toBytes(rec))))
            return;
        st = seek([&](recman::Bytes& r) { return file().getNext(r); }, true, rec);
    }
    if (!notFound(st))
        throw readError(st);
}

void TitanTable::forEachRecordInFileOrder(const std::function<bool(const TableRecord&)>& visit)
{
    checkActive();
    // An engine may walk a key to do it; the current record is found again when needed.
    m_positioned = false;
    // The record wraps the engine's bytes without copying them.
    TableRecord r = makeRecord(QByteArray());
    const int st = file().scan([&](std::string_view bytes) {
        // Each call rebinds r to the bytes handed in for that call, so visit sees a different
        // record through the same object every time.
        r.m_data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
        // The same range and filter tests as visible, applied to the bound record.
        if (!afterRangeStart(r.m_data) || !beforeRangeEnd(r.m_data) || (m_filter && !m_filter(r)))
            return true;
        return visit(r);
    });
    if (st != recman::Ok)
        throw readError(st);
}

// Counts every record in the file, without regard to range or filter.
std::int64_t TitanTable::positionCount()
{
    checkActive();
    recman::FileStat stat;
    const int st = file().stat(stat);
    if (st != recman::Ok)
        throw statusError(QStringLiteral("The records of the file %1 could not be counted.").arg(m_filePath), st);
    return stat.records;
}

// The record's rank along the current key, or -1 when the record is no longer found or no rank is
// given; finding it moves the engine.
std::int64_t TitanTable::positionOf(const TableRecord& record)
{
    checkActive();
    recman::Bytes rec;
    m_positioned = false;
    if (!positionOn(record.recordNumber(), keyOf(record.m_data), rec))
        return -1;
    std::int64_t rank = 0;
    return file().findRank(rank) == recman::Ok ? rank : -1;
}

// The bookmark holds the record number and its key along the index current at the time; it is
// invalid for a closed table or a record without bytes.
TitanTable::Bookmark TitanTable::bookmarkOf(const TableRecord& record) const
{
    Bookmark b;
    if (active() && !record.m_data.isEmpty()) {
        b.number = record.recordNumber();
        b.key = keyOf(record.m_data);
        b.valid = true;
    }
    return b;
}

// Like keyOf, along any index; an index outside the file's keys gives an empty key.
QByteArray TitanTable::keyOf(const QByteArray& record, int index) const
{
    QByteArray key;
    if (index < 0 || index >= static_cast<int>(m_keys.size()))
        return key;
    for (const auto& s : m_keys[static_cast<size_t>(index)]) {
        QByteArray part = record.mid(s.position - 1, s.length);
        part.append(QByteArray(s.length - part.size(), '\0'));
        key += part;
    }
    return key;
}

// Makes current the first visible record whose key begins with the key built from the values. With
// a value for every segment an exact search is used; with fewer, the search finds the first key at
// or after the prefix. When nothing matches, false is returned and the current record stays as it
// was.
bool TitanTable::findKey(const QVariantList& values)
{
    checkBrowseMode();
    const QByteArray key = buildKey(values);
    const bool whole = static_cast<size_t>(values.size()) >= segments().size();
    recman::Bytes rec;
    m_positioned = false;
    int st = whole ? file().getEqual(m_key, view(key), rec)
                   : file().getByKey(m_key, recman::Search::GreaterOrEqual, view(key), rec);
    // Among records with this key, the first one the range and filter let through.
    while (st == recman::Ok) {
        const QByteArray r = toBytes(rec);
        // The first record whose key no longer begins with the prefix ends the search as not
        // found.
        if (keyOf(r).left(key.size()) != key) {
            st = recman::KeyNotFound;
            break;
        }
        if (visible(r))
            break;
        st = file().getNext(rec);
    }
    if (st == recman::Ok) {
        setCurrent(rec);
        m_bof = m_eof = false;
        notifyRecord();
        return true;
    }
    if (!notFound(st))
        throw locateError(st);
    return false;
}

// The values become a key prefix through buildKey, so partial value lists work here too.
bool TitanTable::findNearest(const QVariantList& values) { return findNearestKey(buildKey(values)); }

// The first visible record at or after the prefix becomes current, and true is returned.
bool TitanTable::findNearestKey(const QByteArray& keyPrefix)
{
    checkBrowseMode();
    recman::Bytes rec;
    m_positioned = false;
    const int st = seek(
        [&](recman::Bytes& r) { return file().getByKey(m_key, recman::Search::GreaterOrEqual, view(keyPrefix), r); },
        true, rec);
    if (st == recman::Ok) {
        setCurrent(rec);
        m_bof = m_eof = false;
        notifyRecord();
        return true;
    }
    if (!notFound(st))
        throw locateError(st);
    // Nothing at or after the key: the end of the table.
    last();
    // eof is set after last(), marking that nothing lay at or after the key.
    m_eof = true;
    return false;
}

// Makes the record with this number current. With an autoincrement key 0 it is read directly;
// otherwise every visible record is read to find it.
bool TitanTable::locateRecordNumber(std::uint32_t number)
{
    checkBrowseMode();
    m_positioned = false;
    if (!m_keys.empty() && m_keys.front().front().autoincrement) {
        QByteArray key0(4, '\0');
        writeLe32(key0, 0, number);
        recman::Bytes rec;
        const int st = file().getEqual(0, view(key0), rec);
        if (notFound(st))
            return false;
        if (st != recman::Ok)
            throw locateError(st);
        const QByteArray r = toBytes(rec);
        // positionOn places the engine along the current key, so later steps follow that key
        // rather than key 0.
        if (!visible(r) || !positionOn(number, keyOf(r), rec))
            return false;
        setCurrent(rec);
        m_bof = m_eof = false;
        notifyRecord();
        return true;
    }
    for (const auto& r : readAll()) {
        if (r.recordNumber() == number)
            return gotoBookmark({number, keyOf(r.m_data), true});
    }
    return false;
}

TitanTable::Bookmark TitanTable::bookmark() const
{
    Bookmark b;
    // No bookmark without a current record, for instance on an empty or closed table.
    if (active() && m_hasCurrent) {
        b.number = m_current.recordNumber();
        b.key = keyOf(m_current.m_data);
        b.valid = true;
    }
    return b;
}

bool TitanTable::gotoBookmark(const Bookmark& b)
{
    checkBrowseMode();
    if (!b.valid)
        return false;
    recman::Bytes rec;
    m_positioned = false;
    // When the record is not found, the current record stays as it was, though its engine position
    // is lost.
    if (!positionOn(b.number, b.key, rec))
        return false;
    setCurrent(rec);
    m_bof = m_eof = false;
    notifyRecord();
    return true;
}

void TitanTable::setRange(const QVariantList& start, const QVariantList& end)
{
    checkBrowseMode();
    // Each list becomes a key prefix; an empty list gives an empty key, which leaves that end of
    // the range open.
    m_rangeStart = buildKey(start);
    m_rangeEnd = buildKey(end);
    m_hasRange = true;
    // The table moves to the first record inside the new range.
    first();
    notifyDataSet();
}

void TitanTable::cancelRange()
{
    checkBrowseMode();
    if (!m_hasRange)
        return;
    // The current record stays current when it can still be found; otherwise the table moves to
    // the first record.
    const Bookmark b = bookmark();
    m_hasRange = false;
    m_rangeStart.clear();
    m_rangeEnd.clear();
    if (!gotoBookmark(b))
        first();
    notifyDataSet();
}

void TitanTable::setFilter(std::function<bool(const TableRecord&)> filter)
{
    // Before open the filter is only stored; an empty function means no filter.
    if (!active()) {
        m_filter = std::move(filter);
        return;
    }
    checkBrowseMode();
    const Bookmark b = bookmark();
    m_filter = std::move(filter);
    // gotoBookmark runs only when the bookmark is valid and the current record passes the new
    // filter; otherwise the table moves to the first visible record.
    if (!(b.valid && visible(m_current.m_data) && gotoBookmark(b)))
        first();
    notifyDataSet();
}

// Starts a new record. The current record and whether there was one are saved for cancel and post,
// and a writable blank record becomes current.
void TitanTable::insert()
{
    checkActive();
    if (m_readOnly)
        throw Abort(QStringLiteral("%1: Cannot modify a read-only dataset").arg(componentName()));
    checkBrowseMode();
    m_saved = m_current;
    m_savedHasCurrent = m_hasCurrent;
    m_current = makeRecord(blankRecord());
    m_current.m_writable = true;
    setState(TableState::Insert);
    // onNewRecord can fill in defaults; if it throws, the table returns to browse with the saved
    // record and the error is rethrown.
    if (onNewRecord) {
        try {
            onNewRecord(*this);
        } catch (...) {
            m_current = m_saved;
            m_modified = false;
            setState(TableState::Browse);
            throw;
        }
    }
    // What the new-record event filled in does not make the record a change.
    m_modified = false;
    notifyRecord();
}

void TitanTable::edit()
{
    checkActive();
    // Calling edit while already inserting or editing does nothing.
    if (m_state == TableState::Insert || m_state == TableState::Edit)
        return;
    if (m_readOnly)
        throw Abort(QStringLiteral("%1: Cannot modify a read-only dataset").arg(componentName()));
    if (!m_hasCurrent)
        throw Abort(QStringLiteral("%1: %2").arg(componentName(), kEmptyDataset));
    // Edit the record as it is in the file now.
    recman::Bytes rec;
    // The record is read again from the file, so editing starts from its stored bytes; a record
    // deleted or rekeyed meanwhile cannot be edited.
    if (!positionOn(m_current.recordNumber(), keyOf(m_current.m_data), rec)) {
        m_positioned = false;
        throw Abort(QStringLiteral("%1: the current record is no longer in the file %2.")
                        .arg(componentName(), m_filePath));
    }
    setCurrent(rec);
    // The copy as read is kept for cancel and for ensurePositioned during the edit.
    m_saved = m_current;
    m_current.m_writable = true;
    m_modified = false;
    setState(TableState::Edit);
    notifyRecord();
}

// Writes the pending record: insert adds it, edit updates the record the engine stands on. On
// failure onPostError chooses: Retry repeats the write, Abort raises an Abort with an empty
// message, and anything else raises the status error.
void TitanTable::post()
{
    checkActive();
    if (m_state != TableState::Insert && m_state != TableState::Edit)
        return;
    const bool inserting = m_state == TableState::Insert;
    recman::Bytes rec = toRecman(m_current.m_data);
    for (;;) {
        int st = recman::Ok;
        if (inserting) {
            st = file().insert(rec);
        } else if (!ensurePositioned()) {
            st = recman::KeyNotFound;
        } else {
            st = file().update(view(m_current.m_data));
        }
        if (st == recman::Ok)
            break;
        m_positioned = false;
        const Abort error = statusError(inserting ? QStringLiteral("The record could not be added to the file %1.").arg(m_filePath)
                                                  : QStringLiteral("The record could not be updated in the file %1.").arg(m_filePath),
                                        st);
        // Without a handler, every failure raises the status error.
        const PostErrorAction action = onPostError ? onPostError(*this, error) : PostErrorAction::Fail;
        if (action == PostErrorAction::Retry)
            continue;
        // The record stays pending (or in editing) so nothing typed is lost.
        if (action == PostErrorAction::Abort)
            throw Abort(QString());
        throw error;
    }
    // After an insert the current record is taken from the bytes returned through rec, not from
    // the bytes that were typed.
    m_current = makeRecord(inserting ? toBytes(rec) : m_current.m_data);
    m_hasCurrent = true;
    m_positioned = false; // found again by its key when next needed
    m_bof = m_eof = false;
    m_modified = false;
    m_saved = TableRecord();
    setState(TableState::Browse);
    notifyDataSet();
    notifyRecord();
}

// Restores the record saved when insert or edit began; after an insert, also whether a record was
// current before. The engine is not touched.
void TitanTable::cancel()
{
    checkActive();
    if (m_state != TableState::Insert && m_state != TableState::Edit)
        return;
    if (m_state == TableState::Insert)
        m_hasCurrent = m_savedHasCurrent;
    m_current = m_saved;
    m_current.m_writable = false;
    m_saved = TableRecord();
    m_modified = false;
    setState(TableState::Browse);
    notifyRecord();
}

void TitanTable::beginTransaction()
{
    checkActive();
    const int st = file().beginTransaction();
    if (st != recman::Ok)
        throw statusError(QStringLiteral("A transaction could not be started on the file %1.").arg(m_filePath), st);
    // The flag is set only on success, so close and rollbackTransaction abort only a transaction
    // this table began.
    m_inTransaction = true;
}

void TitanTable::commitTransaction()
{
    checkActive();
    const int st = file().endTransaction();
    // The flag is cleared even when ending the transaction fails.
    m_inTransaction = false;
    if (st != recman::Ok)
        throw statusError(QStringLiteral("The changes could not be written to the file %1.").arg(m_filePath), st);
}

void TitanTable::rollbackTransaction()
{
    // Does nothing when this table has no transaction open.
    if (!active() || !m_inTransaction)
        return;
    m_inTransaction = false;
    // A pending insert or edit is cancelled first, since records it relies on may be rolled back.
    if (m_state == TableState::Insert || m_state == TableState::Edit)
        cancel();
    file().abortTransaction();
    // What was read inside the transaction may be gone.
    m_positioned = false;
    notifyDataSet();
}

void TitanTable::savepoint()
{
    checkActive();
    // Savepoint statuses other than Ok raise.
    const int st = file().savepoint();
    if (st != recman::Ok)
        throw statusError(QStringLiteral("A savepoint could not be set on the file %1.").arg(m_filePath), st);
}

void TitanTable::releaseSavepoint()
{
    checkActive();
    // Releasing a savepoint raises on failure like setting one.
    const int st = file().releaseSavepoint();
    if (st != recman::Ok)
        throw statusError(QStringLiteral("The changes could not be kept on the file %1.").arg(m_filePath), st);
}

void TitanTable::rollbackToSavepoint()
{
    checkActive();
    // As with a transaction rollback, pending changes are cancelled before the rollback.
    if (m_state == TableState::Insert || m_state == TableState::Edit)
        cancel();
    const int st = file().rollbackToSavepoint();
    // What was read since the savepoint may be gone.
    m_positioned = false;
    // The position is marked lost and listeners told even when the rollback fails; only then is
    // the error raised.
    notifyDataSet();
    if (st != recman::Ok)
        throw statusError(QStringLiteral("The changes could not be undone on the file %1.").arg(m_filePath), st);
}

void TitanTable::remove()
{
    checkActive();
    // During insert, remove discards the new record, which is not in the file yet.
    if (m_state == TableState::Insert) {
        cancel();
        return;
    }
    if (m_readOnly)
        throw Abort(QStringLiteral("%1: Cannot modify a read-only dataset").arg(componentName()));
    // During edit, the edit is cancelled and the record as stored in the file is deleted.
    if (m_state == TableState::Edit)
        cancel();
    if (!m_hasCurrent)
        throw Abort(QStringLiteral("%1: %2").arg(componentName(), kEmptyDataset));
    // beforeDelete runs before the record is located and can raise to stop the delete.
    if (beforeDelete)
        beforeDelete(*this);
    if (!ensurePositioned())
        throw Abort(QStringLiteral("%1: the current record is no longer in the file %2.")
                        .arg(componentName(), m_filePath));
    const int st = file().remove();
    if (st != recman::Ok) {
        m_positioned = false;
        throw statusError(QStringLiteral("The record could not be deleted from the file %1.").arg(m_filePath), st);
    }
    // The next record becomes current; after the last one, the new last one (at eof).
    recman::Bytes rec;
    // seek skips hidden records and stops at the range end like any forward step.
    int next = seek([&](recman::Bytes& r) { return file().getNext(r); }, true, rec);
    if (next == recman::Ok) {
        setCurrent(rec);
        m_bof = m_eof = false;
    } else if (notFound(next)) {
        // When no visible record follows, the last visible one becomes current.
        next = stepLast(rec);
        if (next == recman::Ok) {
            setCurrent(rec);
            m_bof = false;
            m_eof = true;
        } else if (notFound(next)) {
            setEmpty();
        }
    }
    // A read error after the delete raises, but the record has already been deleted from the file.
    if (next != recman::Ok && !notFound(next)) {
        m_positioned = false;
        throw readError(next);
    }
    // Both listeners are told, since a record left the data set and the current record changed.
    notifyDataSet();
    notifyRecord();
}

} // namespace qvw
