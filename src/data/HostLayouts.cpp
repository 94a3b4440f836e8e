// Lookups over the host layouts and the field readers for record buffers. The tables
// themselves live in the header; the checks below keep them consistent at compile time:
// each layout's fields follow each other without gaps and fill the record exactly.
#include "data/HostLayouts.h"

#include "data/DateFmtu.h"

#include <algorithm>
#include <cstring>

namespace qvw::layout {

namespace {

// Positions start at 1. Each field must begin exactly where the previous one ended, and the last
// must end one past the record. For YClient, Auto covers 1-4 (end 5) and Code starts at 5.
// Threshhold at 391, length 3, ends at 394, which is 393 + 1.
constexpr bool contiguous(std::span<const Field> fields, int recordLength)
{
    int next = 1;
    for (const Field& f : fields) {
        if (f.position != next || f.length <= 0)
            return false;
        next = f.end();
    }
    return next == recordLength + 1;
}

static_assert(contiguous(YClient::fields, 393));
static_assert(contiguous(YClient::resourceFields, 393));
static_assert(contiguous(YCase::fields, 439));
// The named references land on the slots the structure names CTDRetPmts and CTDRetTrans: 187 +
// 20×6 = 307 and 187 + 32×6 = 379.
static_assert(YCase::CTDRetPmts.position == 307 && YCase::CTDRetTrans.position == 379);
static_assert(contiguous(YEmpl::fields, 74));
static_assert(contiguous(YTable::fields, 144));
static_assert(contiguous(Cdesc::fields, 70));
static_assert(contiguous(Bill::fields, 86));
static_assert(contiguous(Fee::fields, 80));
// Only BilAmt is checked to show that Fee::Index follows the order of Fee::fields.
static_assert(Fee::fields[Fee::IxBilAmt].position == Fee::BilAmt.position);
static_assert(contiguous(CaseAddr::fields, 359));
static_assert(contiguous(Cal::fields, 779));
static_assert(contiguous(TrDesc::fields, 91));

// A code with a layout must agree with that layout's record length. HF borrows Fee::file, so both
// codes must be 80.
constexpr bool codesAgreeWithLayouts()
{
    for (const StructureCode& c : structureCodes)
        if (c.layout && c.layout->recordLength != c.recordLength)
            return false;
    return true;
}
static_assert(codesAgreeWithLayouts());

// The part of `record` the field covers; empty when any of it lies outside.
QByteArrayView fieldView(const QByteArray& record, const Field& f)
{
    // f.end() - 1 is the field's last byte, counted from 1. Threshhold (391, length 3) needs a
    // buffer of at least 393 bytes.
    if (f.position < 1 || f.length <= 0 || f.end() - 1 > record.size())
        return {};
    return QByteArrayView(record.constData() + f.offset(), f.length);
}

} // namespace

const HostFile* hostFile(int number)
{
    for (const HostFile& h : hostFiles)
        if (h.number == number)
            return &h;
    return nullptr;
}

const StructureCode* structureCode(std::string_view code)
{
    for (const StructureCode& c : structureCodes)
        if (code == c.code)
            return &c;
    return nullptr;
}

const FileLayout* layoutForFile(const QString& fileName)
{
    for (const FileLayout* l : allFiles)
        if (fileName.compare(QLatin1String(l->fileName), Qt::CaseInsensitive) == 0)
            return l;
    return nullptr;
}

// Names are compared exactly. An empty name matches the first field that has no structure name,
// which is index 0 for every YEmpl field.
int fieldIndex(const FileLayout& layout, std::string_view name)
{
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        if (name == layout.fields[i].name)
            return static_cast<int>(i);
    return -1;
}

QByteArray clientKey(const QString& clientCode)
{
    // A field width of -7 left-justifies and pads to 7, so "AB" gives "AB" followed by five
    // blanks. A longer code is not cut.
    return QStringLiteral("%1").arg(clientCode.trimmed(), -7).toLatin1();
}

QByteArray caseKey(const QString& clientCode, const QString& caseSuffix)
{
    // A width of 7 right-justifies the suffix, so "12" gives five blanks then "12". The case key
    // is 14 bytes.
    return clientKey(clientCode) + QStringLiteral("%1").arg(caseSuffix.trimmed(), 7).toLatin1();
}

QByteArray feeKey(const QString& clientCode, const QString& caseSuffix, QChar trType)
{
    return caseKey(clientCode, caseSuffix) + QString(trType).toLatin1();
}

QByteArray fieldBytes(const QByteArray& record, const Field& f)
{
    return fieldView(record, f).toByteArray();
}

QString fieldText(const QByteArray& record, const Field& f)
{
    const QByteArrayView v = fieldView(record, f);
    // A field outside the buffer reads as blanks of its own length.
    if (v.isEmpty())
        return QString(std::max(f.length, 0), QLatin1Char(' '));
    return QString::fromLatin1(v);
}

QString fieldTrimmed(const QByteArray& record, const Field& f)
{
    return fieldText(record, f).trimmed();
}

QDate fieldDate(const QByteArray& record, const Field& f)
{
    const QString text = fieldText(record, f);
    // A blank field returns before converting, so no conversion is attempted.
    if (text.trimmed().isEmpty())
        return {};
    // The quiet conversion sets the global flag. Its result is taken right after the call, and
    // then the caller's earlier value is put back.
    const bool failedBefore = DateConversionFailed;
    const QDate d = QVFileDateToDate(text, true);
    const bool failed = DateConversionFailed;
    DateConversionFailed = failedBefore; // a reader of one field leaves the flag alone
    return failed ? QDate() : d;
}

double fieldPacked(const QByteArray& record, const Field& f)
{
    const QByteArrayView v = fieldView(record, f);
    return v.isEmpty() ? 0.0 : decodePackedDecimal(v, f.decimals);
}

std::int64_t fieldPackedInteger(const QByteArray& record, const Field& f)
{
    const QByteArrayView v = fieldView(record, f);
    return v.isEmpty() ? 0 : packedDecimalAsInteger(v, f.decimals);
}

std::uint32_t recordNumber(const QByteArray& record)
{
    // With fewer than 4 bytes the number is 0. Otherwise byte 0 is the lowest, so bytes 01 02 00
    // 00 give 513.
    if (record.size() < 4)
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(record.constData());
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
}

void setFieldText(QByteArray& record, const Field& f, const QString& text)
{
    if (f.position < 1 || f.length <= 0 || f.end() - 1 > record.size())
        return;
    // left() cuts the text to the field length, and the append pads it with blanks up to the field
    // length.
    QByteArray bytes = text.toLatin1().left(f.length);
    bytes.append(QByteArray(f.length - bytes.size(), ' '));
    std::memcpy(record.data() + f.offset(), bytes.constData(), static_cast<std::size_t>(f.length));
}

void setFieldPacked(QByteArray& record, const Field& f, double value)
{
    if (f.position < 1 || f.length <= 0 || f.end() - 1 > record.size())
        return;
    // Encoding finishes before the copy. A raise therefore leaves the record untouched.
    const QByteArray bytes = encodePackedDecimal(value, f.length, f.decimals); // may raise
    std::memcpy(record.data() + f.offset(), bytes.constData(), static_cast<std::size_t>(f.length));
}

} // namespace qvw::layout
