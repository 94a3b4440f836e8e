// The table layer the batch, lookup and inquiry tables are built on (the program's
// stand-in for the Titan access layer over the record manager).
//
// A table is named "path;RES:Name": the record file at `path` (found without regard to
// case; a relative path lies in the table's database folder) read with the field layout
// of the carried table-definition resource `Name` (TableResources.h, matched without
// regard to case). The index is chosen by number given as text ("0", "1", " 4 - Type+...":
// the leading number counts). The table keeps a current record and moves along the index
// (first, next, prior, last, find by key, find nearest), optionally inside a key range
// and through a record filter.
//
// States:
//   1. Inactive: no file; only naming, index and field definitions may change.
//   2. Browse: the current record is the one last read (blank when the table is empty).
//   3. Insert: the current record is a pending new record, started by insert(); post()
//      writes it, cancel() drops it and returns to the record current before.
//   4. Edit: the current record is a copy being changed; post() writes it back, cancel()
//      restores it.
// Moving while in Insert or Edit posts a changed record and drops an unchanged one (a new
// record whose fields were only set by the new-record event counts as unchanged).
//
// Events: onNewRecord (after insert() made the blank record), onCalcFields (fills the
// calculated fields of a record when one of them is first read), beforeDelete (before the
// current record is deleted; an exception from it stops the delete) and onPostError (a
// write failed: fail with the error, abort silently, or retry).
//
// Failures travel as qvw::Abort with a message; an Abort with an empty message is silent
// (the post-error event already told the user, or chose to say nothing).
#pragma once

#include "data/HostLayouts.h"
#include "platform/Abort.h"
#include "recman/RecordManager.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qvw {

enum class TableState {
    Inactive, // closed
    Browse,   // open, current record as read
    Insert,   // a pending new record
    Edit,     // the current record being changed
};

// What a failed post does after the post-error event.
enum class PostErrorAction {
    Fail,  // the post raises the error's text
    Abort, // the post raises a silent abort
    Retry, // the write is tried again
};

enum class FieldType {
    AutoInc, // 4-byte autoincrement number
    Text,    // blank-padded text (QV file dates are text too)
    Packed,  // packed decimal
    Date,    // the record manager's 4-byte date (day, month, 16-bit year)
    Float,   // calculated floating-point value
};

struct TableField {
    QString name;
    FieldType type = FieldType::Text;
    int offset = 0;   // stored fields: first byte, counted from 0
    int size = 0;     // bytes (calculated text: characters)
    int decimals = 0; // packed: implied decimals; calculated float: decimals shown
    bool calculated = false;
};

class TitanTable;
class TableRecord;

// One field of one record: typed reads and writes of its bytes (or, for a calculated
// field, of its value). Writes to stored fields need the table in Insert or Edit state;
// calculated fields are written only by the calculated-fields event.
class TitanField {
public:
    TitanField(TableRecord* record, int index) : m_record(record), m_index(index) {}

    const TableField& def() const;
    const QString& name() const { return def().name; }
    bool isCalculated() const { return def().calculated; }
    // A record-manager date of zero bytes, a calculated field not set.
    bool isNull() const;

    // Text: the bytes up to the first zero byte, trailing blanks removed. Numbers: their
    // shortest text ("25", "12.5"). Dates: the system short date format; "" when null.
    QString asString() const;
    void setAsString(const QString& text);
    double asFloat() const;
    void setAsFloat(double value);
    // The value rounded to a whole number (the record number of an autoincrement field).
    std::int64_t asInteger() const;
    void setAsInteger(std::int64_t value);
    // Packed fields: the value in units of the last decimal (cents for two decimals),
    // halves to even; exact for money.
    std::int64_t asScaled() const;
    // Record-manager dates; a text field reads and writes a QV file date (an invalid date
    // when the text is no readable file date).
    QDate asDate() const;
    void setAsDate(const QDate& date);
    // The stored bytes (empty for a calculated field).
    QByteArray rawBytes() const;
    QVariant value() const;
    void setValue(const QVariant& v);
    // The text a grid shows: numbers with their decimals, dates in the short format.
    QString displayText() const;

private:
    void checkWritable() const;
    TableRecord* m_record;
    int m_index;
};

// A record of a table: its bytes and its calculated values.
class TableRecord {
public:
    TableRecord() = default;

    TitanField field(const QString& name) const;
    TitanField field(int index) const { return TitanField(const_cast<TableRecord*>(this), index); }
    const QByteArray& bytes() const { return m_data; }
    // The autoincrement number in the first four bytes.
    std::uint32_t recordNumber() const;
    const TitanTable* table() const { return m_table; }

private:
    friend class TitanTable;
    friend class TitanField;
    void ensureCalculated();

    TitanTable* m_table = nullptr;
    QByteArray m_data;
    std::vector<QVariant> m_calc;
    bool m_calcValid = false;
    bool m_writable = false;    // stored fields may be set (Insert/Edit)
    bool m_calculating = false; // inside the calculated-fields event
};

class TitanTable : public QObject {
    Q_OBJECT
public:
    // `componentName` names the table in messages ("Batch_").
    explicit TitanTable(const QString& componentName, QObject* parent = nullptr);
    ~TitanTable() override;
    TitanTable(const TitanTable&) = delete;
    TitanTable& operator=(const TitanTable&) = delete;

    QString componentName() const { return objectName(); }

    // --- naming and opening (the name and the folder change only while inactive)
    void setTableName(const QString& name);
    const QString& tableName() const { return m_tableName; }
    // The folder for table names without a folder (the database alias of the original).
    void setDatabaseDir(const QString& dir);
    const QString& databaseDir() const { return m_databaseDir; }
    // Chooses the index by its number given as text. On an open table the current record
    // stays current along the new index.
    void setIndexName(const QString& index);
    const QString& indexName() const { return m_indexName; }
    int indexNumber() const { return m_key; }
    void setReadOnly(bool readOnly);
    bool readOnly() const { return m_readOnly; }
    // The record manager to use; nullptr (the default) is the program's engine.
    void setEngine(recman::Engine* engine) { m_engine = engine; }

    void open();
    void close();
    void setActive(bool active) { active ? open() : close(); }
    bool active() const { return m_state != TableState::Inactive; }
    // The record file found for the table name (valid while active).
    const QString& filePath() const { return m_filePath; }
    // The number of indexes of the open file.
    int indexCount() const;

    // --- fields (stored ones come from the resource when the table opens)
    void addCalculatedField(const QString& name, FieldType type, int size, int decimals = 0);
    const std::vector<TableField>& fields() const { return m_fields; }
    // The field's index by name (ignoring case); -1 when none.
    int fieldIndex(const QString& name) const;
    // The field of the current record; raises an Abort naming the field when there is none.
    TitanField field(const QString& name) { return m_current.field(name); }
    TableRecord& current() { return m_current; }

    // --- state
    TableState state() const { return m_state; }
    bool modified() const { return m_modified; }

    // --- moving (each first posts or drops a pending record, see above)
    void first() { moveToEnd(true); }
    void last() { moveToEnd(false); }
    void next() { step(true); }
    void prior() { step(false); }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty() const { return !m_hasCurrent; }
    // Records of the file; with a range or filter, the records they let through.
    int recordCount();
    // Positions on the record whose leading key fields equal `values` (one value per
    // key segment, fewer for a partial key); false and no move when there is none.
    bool findKey(const QVariantList& values);
    // Positions on the first record at or after `values`; at the end (eof) when none.
    // Returns whether a record was found.
    bool findNearest(const QVariantList& values);
    // As findNearest with raw key bytes (a prefix of the index's key).
    bool findNearestKey(const QByteArray& keyPrefix);
    // Positions on the record with this autoincrement number; false when there is none.
    bool locateRecordNumber(std::uint32_t number);

    struct Bookmark {
        std::uint32_t number = 0;
        QByteArray key;
        bool valid = false;
    };
    Bookmark bookmark() const;
    bool gotoBookmark(const Bookmark& b);

    // Limits the table to the records whose key lies from `start` to `end` (partial keys
    // compare on their leading fields, as findKey).
    void setRange(const QVariantList& start, const QVariantList& end);
    void cancelRange();
    // Shows only the records the predicate accepts; an empty function shows all.
    void setFilter(std::function<bool(const TableRecord&)> filter);

    // The key bytes of `values` along the current index (partial when fewer values).
    QByteArray buildKey(const QVariantList& values) const;
    // The key bytes of a record along the current index.
    QByteArray keyOf(const QByteArray& record) const;

    // --- changing
    void insert();
    void append() { insert(); }
    void edit();
    void post();
    void cancel();
    // Deletes the current record (in Insert state: drops the pending record); the next
    // record becomes current, or the previous one at the end.
    void remove();

    // --- record-manager transactions on the table's file: the changes made between
    // begin and commit are written together, or none of them after rollback. They cover
    // this one file only. After a rollback the table is positioned anew by the caller.
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    bool inTransaction() const { return m_inTransaction; }
    // Savepoints inside the transaction: rollbackToSavepoint undoes what was written since
    // the newest savepoint and leaves the table to be positioned anew, as a rollback does;
    // releaseSavepoint keeps it for the commit.
    void savepoint();
    void releaseSavepoint();
    void rollbackToSavepoint();

    // --- bound views
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    // Every record the table shows, in index order, without moving the table.
    std::vector<TableRecord> readAll();

    // --- reading without moving: browse windows keep their own place in a large file and
    // read a window of records at a time; the current record stays and the next step
    // finds it again. Each reads only records the range and filter let through.
    // Up to `count` records along the index from the record `from` names (itself included
    // when `includeFrom`), forward or backward; from the first (last) record when `from`
    // is not valid. A record that has gone is passed by its key.
    std::vector<TableRecord> readFrom(const Bookmark& from, int count, bool forward, bool includeFrom);
    // Up to `count` records from the first one at or after the key prefix.
    std::vector<TableRecord> readFromKey(const QByteArray& keyPrefix, int count);
    // Up to `count` records from the record at `position` along the whole index on.
    std::vector<TableRecord> readFromPosition(std::int64_t position, int count);
    // The record with that autoincrement number; false when the table does not show it.
    bool readRecordNumber(std::uint32_t number, TableRecord& out);
    // Calls `visit` with each record the table shows, in index order, until it says false.
    void forEachRecord(const std::function<bool(const TableRecord&)>& visit);
    // The same records in the order they lie in the file, read in one pass: the quickest
    // way through a whole table when the order does not matter. The record's bytes are
    // valid only during the call (copy the record to keep it); the current record and the
    // index stay as they were.
    void forEachRecordInFileOrder(const std::function<bool(const TableRecord&)>& visit);

    // --- positions along the whole index (range and filter not counted), for scroll bars
    // Records in the file.
    std::int64_t positionCount();
    // The position (0 = first) of a record along the current index; -1 when the record
    // has gone or the record manager cannot tell.
    std::int64_t positionOf(const TableRecord& record);

    Bookmark bookmarkOf(const TableRecord& record) const;
    // The key bytes of a record along index `index` of the open file.
    QByteArray keyOf(const QByteArray& record, int index) const;

    // --- events
    std::function<void(TitanTable&)> onNewRecord;
    std::function<void(TableRecord&)> onCalcFields;
    std::function<void(TitanTable&)> beforeDelete;
    std::function<PostErrorAction(TitanTable&, const Abort&)> onPostError;

signals:
    void stateChanged(qvw::TableState state);
    // The current record moved or was reloaded.
    void recordChanged();
    // The set of records shown may have changed (opened, closed, posted, deleted, another
    // index, range or filter).
    void dataSetChanged();

private:
    friend class TableRecord;
    friend class TitanField;

    recman::Engine& engine() const;
    recman::RecordFile& file() const;
    void checkActive() const;
    void checkInactive(const char* what) const;
    void checkBrowseMode();
    void setState(TableState s);
    void notifyRecord();
    void notifyDataSet();
    TableRecord makeRecord(QByteArray data) const;
    QByteArray blankRecord() const;
    Abort statusError(const QString& what, int status) const;

    // Key segments of the current index.
    const std::vector<recman::KeySegment>& segments() const;
    int keyLength() const;
    int compareKeys(const QByteArray& a, const QByteArray& b) const;
    bool visible(const QByteArray& record);
    bool beforeRangeEnd(const QByteArray& record) const;
    bool afterRangeStart(const QByteArray& record) const;
    // Reads along the index from a first step (first/last/key search), skipping records
    // the range and filter hide, in `forward` direction. Returns the status of the last read.
    int seek(const std::function<int(recman::Bytes&)>& firstStep, bool forward, recman::Bytes& out);
    int stepFirst(recman::Bytes& out);
    int stepLast(recman::Bytes& out);
    void moveToEnd(bool toFirst);
    void step(bool forward);
    Abort readError(int status) const;
    Abort locateError(int status) const;
    void fieldWritten(TableRecord& record);
    void setCurrent(const recman::Bytes& record);
    void setEmpty();
    // Makes the record manager's position the current record again after reads that
    // moved it; false when the current record is gone.
    bool ensurePositioned();
    bool positionOn(std::uint32_t number, const QByteArray& key, recman::Bytes& out);

    QString m_tableName;
    QString m_databaseDir;
    QString m_indexName = QStringLiteral("0");
    int m_key = 0;
    bool m_readOnly = false;
    recman::Engine* m_engine = nullptr;

    QString m_filePath;
    QString m_resourceName;
    std::unique_ptr<recman::RecordFile> m_file;
    std::vector<std::vector<recman::KeySegment>> m_keys;
    int m_storedCount = 0; // fields [0, m_storedCount) come from the resource
    std::vector<TableField> m_fields;
    std::vector<TableField> m_calcFields; // calculated fields, kept across opens

    TableState m_state = TableState::Inactive;
    TableRecord m_current;
    TableRecord m_saved; // the record current before insert() or edit()
    bool m_savedHasCurrent = false;
    bool m_hasCurrent = false;
    bool m_bof = true;
    bool m_eof = true;
    bool m_positioned = false;
    bool m_modified = false;
    bool m_inTransaction = false;
    int m_disabled = 0;

    QByteArray m_rangeStart;
    QByteArray m_rangeEnd;
    bool m_hasRange = false;
    std::function<bool(const TableRecord&)> m_filter;
};

} // namespace qvw
