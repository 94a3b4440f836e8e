// The record-file layer: 256 numbered slots of open record files and the operations on
// them, the field classes that name the bytes of a record, and the field structure that
// holds a file's current record.
//
// Every operation of the layer reports failure by raising qvw::Abort carrying the
// message; the layer itself shows nothing but the two lock prompts, OpenHostFile's
// message and CreateRecordFile's exception box. Locks are retried busily for 3000 ms
// (on the wrapping tick counter), then the user is asked whether to go on retrying.
//
// Records are byte buffers (TDynCharArr). Each record starts with the 4-byte
// autoincrement number; InsertRecord and UpdateRecord take the record without it.
//
// Single-threaded: the layer runs on the user-interface thread only. No QtWidgets here:
// the companion program links this layer too.
#pragma once

#include "recman/RecordManager.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qvw {

using TDynCharArr = QByteArray;

inline constexpr int kSlotCount = 256;
inline constexpr std::uint32_t kLockDeadlineMs = 3000;

// ---------------------------------------------------------------------------------------
// Field classes. A field is a view of `Size` bytes at `Position` (from 1) of a record;
// its value is refreshed by TQVFileStructure::SplitRecord. Operations a class does not
// support fail with an Abort whose message is one word ("float", "string", ...).

class TFieldInfo {
public:
    TFieldInfo(QString name, int position, int size);
    virtual ~TFieldInfo() = default;
    TFieldInfo(const TFieldInfo&) = delete;
    TFieldInfo& operator=(const TFieldInfo&) = delete;

    virtual std::int64_t GetAsInteger() const;
    virtual void SetSize(int n);
    virtual QVariant GetAsVariant() const;
    virtual void SetAsVariant(const QVariant& v);
    virtual double GetAsFloat() const;
    virtual void SetAsFloat(double x);
    virtual QString GetAsString() const;
    virtual void SetAsString(const QString& s);
    virtual QDate GetAsDate() const;
    virtual void SetAsDate(const QDate& d);

    const QString& name() const { return m_name; }
    // The field's bytes as they were split from the record (or set since).
    const QByteArray& value() const { return m_value; }
    void setValue(const QByteArray& bytes) { m_value = bytes; }

    int Size = 0;
    int Position = 0;

protected:
    QByteArray m_value;
    QString m_name;
};

class TStringFieldInfo : public TFieldInfo {
public:
    using TFieldInfo::TFieldInfo;
    QVariant GetAsVariant() const override;
    void SetAsVariant(const QVariant& v) override;
    QString GetAsString() const override;
    void SetAsString(const QString& s) override;
};

// A QV file date. Never shows a message: conversions run quietly.
class TDateFieldInfo : public TFieldInfo {
public:
    TDateFieldInfo(QString name, int position, int size);
    QVariant GetAsVariant() const override;
    void SetAsVariant(const QVariant& v) override;
    void SetAsString(const QString& s) override;
    // The date of the field; a blank or unreadable value reads as today's date.
    QDate GetAsDate() const override;
    // Stores the date as a QV file date; a date that cannot be converted leaves the value.
    void SetAsDate(const QDate& d) override;

    // 'D', 'M' or 'Y' from the short-date format when the field was made.
    QChar orderLetter() const { return m_order; }
    bool fourDigitYear() const { return m_fourDigitYear; }
    // The display form GetAsDate computed last.
    const QString& displayText() const { return m_display; }
    // The display form of the current value, as GetAsDate builds it.
    QString displayForm() const;

private:
    QChar m_order;
    bool m_fourDigitYear = false;
    mutable QString m_display;
};

class TPacDecFieldInfo : public TFieldInfo {
public:
    TPacDecFieldInfo(QString name, int position, int size, int decimals);
    std::int64_t GetAsInteger() const override;
    QVariant GetAsVariant() const override;
    void SetAsVariant(const QVariant& v) override;
    double GetAsFloat() const override;
    // Raises Abort "Value exceeds allowable range." and keeps the value when x is too large.
    void SetAsFloat(double x) override;
    int decimals() const { return m_decimals; }

private:
    int m_decimals;
};

// ---------------------------------------------------------------------------------------
// A file's field structure: the current record and the fields registered on it.
class TQVFileStructure {
public:
    explicit TQVFileStructure(int bufferLength = 0);

    // Copies the bytes of every registered field, in index order, out of the buffer.
    // Bytes past the end of the buffer read as blanks.
    void SplitRecord();

    // Registers `field` at `index` (0..255), replacing what was there.
    void setField(int index, std::shared_ptr<TFieldInfo> field);
    TFieldInfo* field(int index) const;
    // The field registered under `name` with the lowest index; nullptr when none.
    TFieldInfo* fieldByName(const QString& name) const;

    TDynCharArr& buffer() { return m_buffer; }
    const TDynCharArr& buffer() const { return m_buffer; }
    int fieldCount() const { return m_fieldCount; }     // highest index + 1
    int recordLength() const { return m_recordLength; } // sum of the registered sizes
    int lastIndex() const { return m_lastIndex; }
    int fileNumber() const { return m_fileNumber; }
    void setFileNumber(int slot) { m_fileNumber = static_cast<std::uint8_t>(slot); }
    bool atEnd() const { return m_atEnd; }
    void setAtEnd(bool v) { m_atEnd = v; }
    bool splitFields() const { return m_split; }
    void setSplitFields(bool v) { m_split = v; }

private:
    TDynCharArr m_buffer;
    int m_fieldCount = 0;
    int m_recordLength = 0;
    int m_lastIndex = -1;
    std::array<std::shared_ptr<TFieldInfo>, 256> m_fields;
    std::uint8_t m_fileNumber = 0;
    bool m_atEnd = false;
    bool m_split = false;
};

// ---------------------------------------------------------------------------------------
// Slot operations. slot = 0..255. `lock`: 0 none, 1 single-record lock, 2 multiple-record
// lock (both without waiting). Search types of FindRecord: 0 equal, 1 greater, 2 less
// than, 3 greater or equal, 4 less or equal.

// Opens `name` (optionally ";" and a structure code) in `slot`. The name is found
// without regard to case in its folder.
void OpenRecordFile(int slot, const QString& name, int mode = 0);
void CloseRecordFile(int slot);
bool IsRecordFileOpen(int slot);
void SetRecordKey(int slot, int key);
// Step reads: `buffer` receives the record; `atEnd` is set at the end of the file.
void ReadFirstRecord(int slot, TDynCharArr& buffer, bool& atEnd, int lock = 0);
void ReadNextRecord(int slot, TDynCharArr& buffer, bool& atEnd, int lock = 0);
// Key reads along the slot's current key. Not found (status 4) is no failure.
bool FindRecord(int slot, const QByteArray& key, TDynCharArr& buffer, bool& atEnd, int searchType);
bool FindEqualRecord(int slot, const QByteArray& key, TDynCharArr& buffer, int lock = 0);
// Inserts four zero bytes followed by `data`; the record manager numbers the record.
void InsertRecord(int slot, const TDynCharArr& data);
// Replaces the current record by its first four bytes (from `buffer`) followed by `data`.
void UpdateRecord(int slot, const TDynCharArr& buffer, const TDynCharArr& data);
void DeleteRecord(int slot);
std::int64_t RecordCount(int slot);
void CloneRecordFile(int slot, const QString& newName);
// Closes every slot at program end and releases the structures.
void CloseAllRecordFiles();

// The stored name of the file in `slot` (without the structure code); empty when none.
QString RecordFileName(int slot);
// The field structure of `slot`; nullptr when the slot has none.
std::shared_ptr<TQVFileStructure> SlotStructure(int slot);
// The slot's current key number.
int RecordKey(int slot);

// ---------------------------------------------------------------------------------------
// Creating files.

struct TKeySegment {
    std::int16_t keyNumber = 0;  // -1 on the first segment: key 0 is a plain key
    std::int16_t position = 1;   // from 1
    std::int16_t length = 0;
    bool duplicates = false;
    bool modifiable = false;
    bool autoincrement = false;
};

// Creates a record file. `errorText` going in as "KeyOnly" asks for a key-only file;
// coming out it holds the reason of a refusal or the record manager's status text.
// With failIfExists an existing file is left alone and the call fails; otherwise it is
// replaced. True on success.
bool CreateRecordFile(const QString& name, int recordLength, int segmentCount, QString& errorText,
                      bool failIfExists, const std::vector<TKeySegment>& segments);

// ---------------------------------------------------------------------------------------
// Host files and structures.

// Where OpenHostFile finds the validation files. The data locations install a provider;
// a fixed folder can be set directly.
void setValidationDirectoryProvider(std::function<QString()> provider);
void setValidationDirectory(const QString& dir);
// Called when the program has to end in the orderly way (the main window installs one
// that closes itself). Without a hook the application's event loop is asked to quit.
void setOrderlyShutdownHook(std::function<void()> hook);

// While on, files opened with a structure code that has named fields get the named
// structure (fields registered from the host layout); otherwise a bare one.
void SetNamedFields(bool on);
bool NamedFieldsOn();

// Opens host file `number` (1-15, 21) from the validation directory in the slot of that
// number, chooses its key and sets its structure's split flag; nothing when already
// open. On failure shows "Unable to open ..." and asks for the orderly shutdown; returns
// false then.
[[nodiscard]] bool OpenHostFile(int number);

void StructureReadFirst(TQVFileStructure& s);
void StructureReadNext(TQVFileStructure& s);
bool StructureFind(TQVFileStructure& s, const QByteArray& key, int searchType);
// `out` shares the structure's current record.
void CopyRecordBuffer(const TQVFileStructure& s, TDynCharArr& out);

// Register fields on a structure; each returns the new field, which also becomes the
// process-wide handle of that name (NamedField).
TFieldInfo* AddStringField(TQVFileStructure& s, const QString& name, int index, int position, int size);
TFieldInfo* AddDateField(TQVFileStructure& s, const QString& name, int index, int position, int size);
TFieldInfo* AddPacDecField(TQVFileStructure& s, const QString& name, int index, int decimals,
                           int position, int size);
// The field registered last under `name`; nullptr when none. The handle stays usable
// until a field of the same name is registered again.
TFieldInfo* NamedField(const QString& name);

} // namespace qvw
