// Builds fixed-length host records field by field, by the layouts of HostLayouts.h and
// ValidationLayouts.h, the way the host writes them: texts blank-padded (codes
// left-justified, case suffixes right-justified), dates as QV file dates, money and hours
// as packed decimals. Fast enough for firm-sized files: a record starts as a copy of the
// layout's empty record, and the date texts are computed once per day.
#pragma once

#include "data/HostLayouts.h"
#include "recman/RecordManager.h"

#include <QDate>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qvw::qvwhost {

class RecordBuilder {
public:
    // An empty record of `file`: autoincrement and record-manager dates zero, packed
    // fields holding 0, texts blank.
    explicit RecordBuilder(const layout::FileLayout& file);

    // Starts a new record from the empty one.
    void reset() { m_record = m_empty; }

    // Text left-justified (cut to the field).
    void text(const layout::Field& f, std::string_view s);
    // Text right-justified (cut on the left when too long).
    void rightText(const layout::Field& f, std::string_view s);
    // A whole number as right-justified decimal text.
    void number(const layout::Field& f, std::int64_t value);
    // One character.
    void letter(const layout::Field& f, char c);
    // A QV file date; an invalid date leaves the field blank (no date).
    void date(const layout::Field& f, const QDate& d);
    // A packed decimal of `units` (the value times 10^decimals, so cents for money).
    // Raises Abort when the value does not fit the field.
    void packed(const layout::Field& f, std::int64_t units);
    // The record manager's 4-byte date: day, month, 16-bit little-endian year.
    void btrDate(const layout::Field& f, const QDate& d);

    recman::Bytes& record() { return m_record; }

private:
    char* at(const layout::Field& f) { return m_record.data() + f.offset(); }

    std::string m_empty;
    std::string m_record;
    std::unordered_map<qint64, std::string> m_dates; // Julian day -> QV file date
};

} // namespace qvw::qvwhost
