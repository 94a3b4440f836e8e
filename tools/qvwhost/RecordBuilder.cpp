// Field writers for host records; see RecordBuilder.h.
#include "RecordBuilder.h"

#include "data/DateFmtu.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>

namespace qvw::qvwhost {

// Every byte starts as a blank. The first four bytes are then zeroed, so the record length must be
// at least 4. Packed fields receive an encoded 0, and record-manager date and autoincrement fields
// receive zero bytes.
RecordBuilder::RecordBuilder(const layout::FileLayout& file)
    : m_empty(static_cast<std::size_t>(file.recordLength), ' ')
{
    std::memset(m_empty.data(), 0, 4);
    for (const layout::Field& f : file.fields) {
        if (f.kind == layout::Kind::Packed) {
            const QByteArray zero = encodePackedDecimal(0.0, f.length, f.decimals);
            std::memcpy(m_empty.data() + f.offset(), zero.constData(), static_cast<std::size_t>(f.length));
        } else if (f.kind == layout::Kind::BtrDate || f.kind == layout::Kind::AutoInc) {
            std::memset(m_empty.data() + f.offset(), 0, static_cast<std::size_t>(f.length));
        }
    }
    // reset() copies m_empty back, so later records never see values left by earlier ones.
    m_record = m_empty;
}

void RecordBuilder::text(const layout::Field& f, std::string_view s)
{
    char* p = at(f);
    // Text is cut to the field and padded with blanks: "AB" in a 5-byte field becomes "AB   ".
    const std::size_t n = std::min(s.size(), static_cast<std::size_t>(f.length));
    std::memcpy(p, s.data(), n);
    std::memset(p + n, ' ', static_cast<std::size_t>(f.length) - n);
}

void RecordBuilder::rightText(const layout::Field& f, std::string_view s)
{
    const auto len = static_cast<std::size_t>(f.length);
    // Keeps the rightmost bytes: "123456" in a 4-byte field becomes "3456", and "12" becomes "
    // 12".
    if (s.size() > len)
        s = s.substr(s.size() - len);
    char* p = at(f);
    std::memset(p, ' ', len - s.size());
    std::memcpy(p + (len - s.size()), s.data(), s.size());
}

void RecordBuilder::number(const layout::Field& f, std::int64_t value)
{
    // Goes through rightText, so a number too long for the field loses its leading digits, and a
    // negative value keeps its '-'.
    rightText(f, std::to_string(value));
}

void RecordBuilder::letter(const layout::Field& f, char c)
{
    char* p = at(f);
    p[0] = c;
    // Assumes the field is at least one byte long.
    std::memset(p + 1, ' ', static_cast<std::size_t>(f.length) - 1);
}

void RecordBuilder::date(const layout::Field& f, const QDate& d)
{
    if (!d.isValid()) {
        text(f, {});
        return;
    }
    // The cache is keyed by Julian day, so each distinct day is formatted only once per builder.
    auto it = m_dates.find(d.toJulianDay());
    if (it == m_dates.end())
        it = m_dates.emplace(d.toJulianDay(), DateToQVFileDate(d, true).toStdString()).first;
    text(f, it->second);
}

void RecordBuilder::packed(const layout::Field& f, std::int64_t units)
{
    // Divides once per decimal place: 12345 units with 2 decimals gives 123.45 before encoding.
    double value = static_cast<double>(units);
    for (int i = 0; i < f.decimals; ++i)
        value /= 10.0;
    const QByteArray bytes = encodePackedDecimal(value, f.length, f.decimals);
    std::memcpy(at(f), bytes.constData(), static_cast<std::size_t>(f.length));
}

void RecordBuilder::btrDate(const layout::Field& f, const QDate& d)
{
    char* p = at(f);
    // The field is cleared first, so an invalid date or a field shorter than 4 bytes is left all
    // zero. The year 1999 (0x7CF) is stored as CF, 07.
    std::memset(p, 0, static_cast<std::size_t>(f.length));
    if (!d.isValid() || f.length < 4)
        return;
    p[0] = static_cast<char>(d.day());
    p[1] = static_cast<char>(d.month());
    p[2] = static_cast<char>(d.year() & 0xFF);
    p[3] = static_cast<char>((d.year() >> 8) & 0xFF);
}

} // namespace qvw::qvwhost
