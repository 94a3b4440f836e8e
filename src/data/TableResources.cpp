// Builds, finds and reads the table-definition resources. The carried set is generated
// once from the layout tables and kept for the life of the program.
#include "data/TableResources.h"

#include "data/BatchLayouts.h"

#include <algorithm>
#include <array>
#include <map>

namespace qvw::titan {

namespace {

// The resources the program carries, each with the layout it describes.
constexpr std::array<const layout::FileLayout*, 8> kCarried{
    &layout::RemBatch::file, &layout::RemBatchD::file, &layout::YClient::file, &layout::YCase::file,
    &layout::YEmpl::file,    &layout::YTable::file,    &layout::Cdesc::file,   &layout::Bill::file,
};

// Only the low 8 bits are kept; putWord writes the low byte first, so 0x1234 becomes 0x34, 0x12.
void putByte(QByteArray& out, int v) { out.append(static_cast<char>(v & 0xFF)); }

void putWord(QByteArray& out, int v)
{
    putByte(out, v);
    putByte(out, v >> 8);
}

// One length byte, then the characters with no terminator; Reader::text reads it back.
void putText(QByteArray& out, const char* text)
{
    const QByteArray t(text);
    putByte(out, static_cast<int>(t.size()));
    out.append(t);
}

// The type words written for a field, chosen by patternOf from its kind.
struct Pattern {
    int logical;
    int subtype;
    int units1;
    int units2;
    int storage;
};

// Text and Date both fall through to text storage with units1 equal to the length, so a Date field
// reads back from a resource as Text.
Pattern patternOf(const layout::Field& f)
{
    switch (f.kind) {
    case layout::Kind::AutoInc:
        return {LogicalInteger, AutoIncSubtype, 4, 0, StorageAutoInc};
    case layout::Kind::Packed:
        return {LogicalFloat, 0, f.length, f.decimals, StoragePacked};
    case layout::Kind::BtrDate:
        return {LogicalDate, 0, 4, 0, StorageDate};
    case layout::Kind::Text:
    case layout::Kind::Date:
        break;
    }
    return {LogicalText, 0, f.length, 0, StorageText};
}

// Sequential reader over resource bytes; every read is bounds-checked.
class Reader {
public:
    // Keeps a reference, so the bytes must outlive the Reader.
    explicit Reader(const QByteArray& b) : m_b(b) {}
    bool byte(int& v)
    {
        // A failed read returns false without setting the value; parseTableResource gives up at
        // the first one.
        if (m_pos + 1 > m_b.size())
            return false;
        v = static_cast<unsigned char>(m_b[m_pos++]);
        return true;
    }
    bool word(int& v)
    {
        int lo = 0, hi = 0;
        if (!byte(lo) || !byte(hi))
            return false;
        v = lo | (hi << 8);
        return true;
    }
    bool chars(int n, QByteArray& out)
    {
        if (n < 0 || m_pos + n > m_b.size())
            return false;
        out = m_b.mid(m_pos, n);
        m_pos += n;
        return true;
    }
    bool text(QString& out)
    {
        int n = 0;
        QByteArray t;
        if (!byte(n) || !chars(n, t))
            return false;
        out = QString::fromLatin1(t);
        return true;
    }
    // Peeks at the next four bytes without consuming them; with fewer than four left it never
    // matches.
    bool at(const char* mark) const { return m_b.mid(m_pos, 4) == QByteArray(mark); }
    bool atEnd() const { return m_pos >= m_b.size(); }

private:
    const QByteArray& m_b;
    qsizetype m_pos = 0;
};

// Mirrors patternOf, so every entry buildTableResource writes passes; a storage type it never
// writes is rejected.
bool entryMatchesPattern(const ResourceField& f)
{
    switch (f.storageType) {
    case StorageAutoInc:
        return f.logicalType == LogicalInteger && f.logicalSubtype == AutoIncSubtype && f.length == 4
            && f.units1 == 4;
    case StorageText:
        return f.logicalType == LogicalText && f.logicalSubtype == 0 && f.units1 == f.length;
    case StoragePacked:
        return f.logicalType == LogicalFloat && f.logicalSubtype == 0 && f.units1 == f.length
            && f.units2 < 2 * f.length;
    case StorageDate:
        return f.logicalType == LogicalDate && f.logicalSubtype == 0 && f.length == 4 && f.units1 == 4;
    default:
        return false;
    }
}

} // namespace

layout::Kind ResourceField::kind() const
{
    switch (storageType) {
    case StorageAutoInc:
        return layout::Kind::AutoInc;
    case StoragePacked:
        return layout::Kind::Packed;
    case StorageDate:
        return layout::Kind::BtrDate;
    default:
        return layout::Kind::Text;
    }
}

// The greatest field end, not the sum of lengths: fields at 0 of length 8 and at 8 of length 1
// give 9; no fields give 0.
int TableResource::recordLength() const
{
    int end = 0;
    for (const auto& f : fields)
        end = std::max(end, f.offset + f.length);
    return end;
}

// Layout: name as text, the 4-byte version, a zero byte, then per field its 1-based number, its
// name and eight more little-endian words, and last the 4-byte end mark and a zero byte; the
// storage length repeats the length, as parsing requires.
QByteArray buildTableResource(const char* name, std::span<const layout::Field> fields)
{
    QByteArray out;
    putText(out, name);
    out.append(ResourceVersion, 4);
    putByte(out, 0);
    int number = 1;
    for (const auto& f : fields) {
        const Pattern p = patternOf(f);
        putWord(out, number++);
        putText(out, f.resourceName);
        putWord(out, p.logical);
        putWord(out, p.subtype);
        putWord(out, p.units1);
        putWord(out, p.units2);
        putWord(out, f.offset());
        putWord(out, f.length);
        putWord(out, p.storage);
        putWord(out, f.length);
    }
    out.append(ResourceEndMark, 4);
    putByte(out, 0);
    return out;
}

const layout::FileLayout* resourceLayout(const QString& name)
{
    for (const auto* file : kCarried) {
        // Names match regardless of case; an unknown name gives nullptr.
        if (name.compare(QLatin1String(file->resourceName), Qt::CaseInsensitive) == 0)
            return file;
    }
    return nullptr;
}

QByteArray tableResource(const QString& name)
{
    // Generated once; the program never changes them.
    static const std::map<const layout::FileLayout*, QByteArray> built = [] {
        std::map<const layout::FileLayout*, QByteArray> m;
        for (const auto* file : kCarried)
            m[file] = buildTableResource(file->resourceName, file->resourceFields);
        return m;
    }();
    // built is initialised once, on the first call; at() cannot throw, as every carried layout is
    // a key.
    const auto* file = resourceLayout(name);
    return file ? built.at(file) : QByteArray();
}

QStringList tableResourceNames()
{
    QStringList names;
    // In kCarried order.
    for (const auto* file : kCarried)
        names << QString::fromLatin1(file->resourceName);
    return names;
}

bool parseTableResource(const QByteArray& bytes, TableResource& out, QString& error)
{
    Reader r(bytes);
    TableResource res;
    QByteArray version;
    int reserved = 0;
    // Header: name, 4 version bytes, then one reserved byte whose value is not checked.
    if (!r.text(res.name) || !r.chars(4, version) || !r.byte(reserved)) {
        error = QStringLiteral("The table definition is too short.");
        return false;
    }
    res.version = QString::fromLatin1(version);
    // The version must match byte for byte.
    if (version != QByteArray(ResourceVersion)) {
        error = QStringLiteral("The table definition %1 has version \"%2\", not \"%3\".")
                    .arg(res.name, res.version, QLatin1String(ResourceVersion));
        return false;
    }
    // Fields are read until the end mark comes next; bytes running out inside a field fail with
    // the field count so far plus one.
    while (!r.at(ResourceEndMark)) {
        ResourceField f;
        if (!r.word(f.number) || !r.text(f.name) || !r.word(f.logicalType) || !r.word(f.logicalSubtype)
            || !r.word(f.units1) || !r.word(f.units2) || !r.word(f.offset) || !r.word(f.length)
            || !r.word(f.storageType) || !r.word(f.storageLength)) {
            error = QStringLiteral("The table definition %1 ends inside field %2 (no \"ABCD\" end mark).")
                        .arg(res.name)
                        .arg(res.fields.size() + 1);
            return false;
        }
        // Numbers must run 1, 2, 3 without gaps, each length be positive and repeated as storage
        // length, and the type words fit the storage kind.
        if (f.number != static_cast<int>(res.fields.size()) + 1 || f.length <= 0
            || f.storageLength != f.length || !entryMatchesPattern(f)) {
            error = QStringLiteral("The table definition %1 has an invalid entry for field %2 (\"%3\").")
                        .arg(res.name)
                        .arg(res.fields.size() + 1)
                        .arg(f.name);
            return false;
        }
        res.fields.push_back(f);
    }
    QByteArray mark;
    int zero = -1;
    // The end mark is consumed unchecked, since the loop stopped on it; a missing zero byte after
    // it, or no fields at all, fail.
    r.chars(4, mark);
    if (!r.byte(zero) || zero != 0 || res.fields.empty()) {
        error = QStringLiteral("The table definition %1 has no fields or a damaged end mark.").arg(res.name);
        return false;
    }
    // out is written only on success; on failure it keeps its old contents and error says why.
    out = std::move(res);
    return true;
}

} // namespace qvw::titan
