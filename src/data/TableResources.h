// Table-definition resources: the field layouts the program carries for the tables it
// opens as "path;RES:Name". Each resource is generated from a layout table (HostLayouts.h,
// BatchLayouts.h) in the byte format the table layer reads:
//
//   table name      length byte + ASCII          the resource's own name ("REMBATCH")
//   version         4 ASCII characters           "0002"
//   (reserved)      1 byte                       0
//   field entries   one per field, record order  (below)
//   end mark        4 ASCII characters + 1 byte  "ABCD", 0
//
//   field entry (numbers 16-bit little-endian):
//     field number (1, 2, ...), name (length byte + ASCII), logical type, logical subtype,
//     units 1, units 2, offset (from 0), length, record-manager type, record-manager length
//
//   kind            logical type/subtype  units 1/units 2     record-manager type
//   autoincrement   6 / 29                4 / 0               15
//   text, QV date   1 / 0                 length / 0          0
//   packed decimal  7 / 0                 length / decimals   5
//   4-byte date     2 / 0                 4 / 0               3
//
// Resource names are matched without regard to case ("Rembatch" is REMBATCH).
#pragma once

#include "data/HostLayouts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

namespace qvw::titan {

inline constexpr char ResourceVersion[] = "0002";
inline constexpr char ResourceEndMark[] = "ABCD";

// Logical field types of an entry.
enum LogicalType : int {
    LogicalText = 1,
    LogicalDate = 2,
    LogicalInteger = 6,
    LogicalFloat = 7,
};
inline constexpr int AutoIncSubtype = 29;

// Record-manager field types of an entry.
enum StorageType : int {
    StorageText = 0,
    StorageDate = 3,
    StoragePacked = 5,
    StorageAutoInc = 15,
};

// One field entry as it stands in a resource.
struct ResourceField {
    int number = 0;
    QString name;
    int logicalType = 0;
    int logicalSubtype = 0;
    int units1 = 0;
    int units2 = 0;
    int offset = 0;
    int length = 0;
    int storageType = 0;
    int storageLength = 0;

    // The layout kind the entry describes (QV file dates are plain text here).
    layout::Kind kind() const;
};

// A resource read back into its parts.
struct TableResource {
    QString name;
    QString version;
    std::vector<ResourceField> fields;

    // One past the last byte any field covers.
    int recordLength() const;
};

// The bytes of a resource named `name` describing `fields` (in record order).
QByteArray buildTableResource(const char* name, std::span<const layout::Field> fields);

// The layout a carried resource was generated from, by name ignoring case; nullptr when
// the program carries no resource of that name.
const layout::FileLayout* resourceLayout(const QString& name);

// The bytes of a carried resource, by name ignoring case; empty when there is none.
QByteArray tableResource(const QString& name);

// The names of every carried resource.
QStringList tableResourceNames();

// Reads resource bytes; false with `error` set when they are damaged (short, wrong version
// or end mark, or fields that are not one of the four kinds).
bool parseTableResource(const QByteArray& bytes, TableResource& out, QString& error);

} // namespace qvw::titan
