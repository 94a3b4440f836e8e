// The record-file layer over the record manager: slots, lock retries, failure texts,
// field classes and structures. See BFilesU2.h.
#include "data/BFilesU2.h"

#include "data/DateFmtu.h"
#include "data/HostLayouts.h"
#include "platform/Abort.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/FileNames.h"
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QFile>
#include <map>
#include <optional>

namespace qvw {

namespace {

using recman::Bytes;
using recman::LockBias;
using recman::RecordFile;

// One slot: the TBtrFile record and the record manager's handle.
struct TBtrFile {
    // FileName keeps only the file part of the opening name, without its ";CODE" tail. The
    // "already opened" failure and RecordFileName report it; `structure` is whatever the code
    // asked for, and may be null.
    QString FileName;
    std::int32_t reserved = 0;
    std::shared_ptr<TQVFileStructure> structure;
};

// Created by OpenRecordFile only after the record manager opened the file, and owned by its slot.
// `key` starts at 0 and changes only through SetRecordKey. Each operation on the slot writes its
// status to `lastStatus`.
struct SlotHandle {
    std::unique_ptr<RecordFile> file;
    int key = 0;          // current key number
    int lastStatus = 0;
    int recordLength = 0; // reported by the record manager at open
};

// A slot counts as open exactly while `handle` is non-null. `info` is reset together with the
// handle on close.
struct Slot {
    TBtrFile info;
    std::unique_ptr<SlotHandle> handle;
};

// Indexed by the file number that every public operation takes as `slot`.
std::array<Slot, kSlotCount> g_slots;
// Set by SetNamedFields. When on, structureFor builds structures with named fields for codes that
// have a layout.
bool g_namedFields = false;
// Asked for the folder on every OpenHostFile, so a later provider change takes effect on the next
// open. Unset means an empty folder.
std::function<QString()> g_validationDir;
// When set, it replaces the plain quit of the application in orderlyShutdown.
std::function<void()> g_shutdownHook;
// Fields by name, shared with the structures that hold them. A later field of the same name
// replaces the earlier entry, and CloseAllRecordFiles empties the map.
std::map<QString, std::shared_ptr<TFieldInfo>> g_handles;

const QString kCR = QStringLiteral("\r");

// Formats a status for failure texts: status 4 gives "Btrieve status 4.", a carriage return, then
// the record manager's text for it.
QString statusPart(int status)
{
    return QStringLiteral("Btrieve status ") + QString::number(status) + QStringLiteral(".") + kCR +
           QString::fromLatin1(recman::statusText(status));
}

// Every failure of this layer leaves through an Abort exception. OpenHostFile catches it, and
// other callers must.
[[noreturn]] void fail(const QString& text) { throw Abort(text); }

bool validSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

// The slot, or the "not valid" failure for a number outside 0..255.
Slot& slotAt(int slot)
{
    if (!validSlot(slot))
        fail(QStringLiteral("Filenumber is not valid!"));
    return g_slots[static_cast<std::size_t>(slot)];
}

// The open handle of a slot, or nullptr.
SlotHandle* openHandle(int slot)
{
    // Unlike slotAt this never fails: an invalid or closed slot gives nullptr. Operations call
    // slotAt first so that a bad number still fails with "not valid".
    if (!validSlot(slot))
        return nullptr;
    return g_slots[static_cast<std::size_t>(slot)].handle.get();
}

// Only 0, 1 and 2 are lock values. Any other gives no bias, and the read operations then stop with
// InvalidOperation without calling the record manager.
std::optional<LockBias> lockBias(int lock)
{
    switch (lock) {
    case 0: return LockBias::None;
    case 1: return LockBias::Single;
    case 2: return LockBias::Multiple;
    default: return std::nullopt;
    }
}

// Both a record lock and a file lock count as "locked" for the retries of reads, updates and
// deletes.
bool isRecordLock(int st) { return st == recman::RecordLocked || st == recman::FileLocked; }

// The busy retry of the layer: the same operation again and again while `busy` says
// so, for up to 3000 ms on the tick counter; then the user is asked `question`. Yes starts
// a new deadline; No ends the retrying. Returns the last status.
template <class Op, class Busy>
int retryUntilAnswered(Op op, Busy busy, const QString& question)
{
    // The first try runs outside the loop, so a status that is not busy returns at once without
    // touching the clock.
    int st = op();
    while (busy(st)) {
        Clock& c = clock();
        const std::uint32_t start = c.tickCount();
        // Inside one window of kLockDeadlineMs the operation is repeated after a 10 ms idle each
        // time, until it is no longer busy or the window is over.
        while (busy(st) && !deadlinePassed(start, kLockDeadlineMs, c.tickCount())) {
            c.idle(10);
            st = op();
        }
        // Still busy after the window: the user decides. No leaves the busy status as the result
        // for the caller to judge.
        if (!busy(st) || !askYesNo(question))
            break;
        // Yes makes one immediate try; if that is still busy, the outer loop opens a fresh window.
        st = op();
    }
    return st;
}

// The lock retry of reads, updates and deletes; No ends the operation with "A record
// lock was encountered.".
template <class Op>
int retryWhileLocked(Op op)
{
    // A lock still reported after the user said No becomes a failure. Any other status goes back
    // to the caller, which decides what it means.
    const int st = retryUntilAnswered(op, isRecordLock, QStringLiteral("A record lock was encountered.  Retry?"));
    if (isRecordLock(st))
        fail(QStringLiteral("A record lock was encountered."));
    return st;
}

Bytes toBytes(const QByteArray& b) { return Bytes(b.constData(), static_cast<std::size_t>(b.size())); }

QByteArray fromBytes(const Bytes& b) { return QByteArray(b.data(), static_cast<qsizetype>(b.size())); }

// Paths go to the record manager in the platform's local file-name encoding.
std::string nativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Splits "path;CODE" into the file and the structure code. A ";" inside a folder name is
// part of the path: only a last part without a path separator is taken as a code.
std::pair<QString, QString> splitName(const QString& name)
{
    // The last ";" decides. "data/CUST.DAT;HF" gives ("data/CUST.DAT", "HF"), while "a;b/c.dat"
    // stays whole with no code, because the tail holds a separator. "name;" gives file "name" and
    // an empty code.
    const qsizetype i = name.lastIndexOf(QLatin1Char(';'));
    if (i < 0)
        return {name, QString()};
    const QString tail = name.mid(i + 1);
    if (tail.contains(QLatin1Char('/')) || tail.contains(QLatin1Char('\\')))
        return {name, QString()};
    return {name.left(i), tail};
}

// One field per layout entry, placed at the entry's index. AutoInc, Text and BtrDate entries all
// become plain string fields. Each Add call also registers the field by name in g_handles.
std::shared_ptr<TQVFileStructure> namedStructure(const layout::FileLayout& l)
{
    auto s = std::make_shared<TQVFileStructure>(l.recordLength);
    for (std::size_t i = 0; i < l.fields.size(); ++i) {
        const layout::Field& f = l.fields[i];
        const QString name = QString::fromLatin1(f.name);
        const int index = static_cast<int>(i);
        switch (f.kind) {
        case layout::Kind::Date:
            AddDateField(*s, name, index, f.position, f.length);
            break;
        case layout::Kind::Packed:
            AddPacDecField(*s, name, index, f.decimals, f.position, f.length);
            break;
        case layout::Kind::AutoInc:
        case layout::Kind::Text:
        case layout::Kind::BtrDate:
            AddStringField(*s, name, index, f.position, f.length);
            break;
        }
    }
    return s;
}

// The structure a structure code asks for; nullptr for no code or a code without one.
std::shared_ptr<TQVFileStructure> structureFor(const QString& code)
{
    // An unknown code yields no structure at all, and the slot then opens without one.
    if (code.isEmpty())
        return nullptr;
    const layout::StructureCode* sc = layout::structureCode(code.toStdString());
    if (!sc)
        return nullptr;
    if (g_namedFields && sc->named && sc->layout)
        return namedStructure(*sc->layout);
    // Codes that only have a named structure still get a buffer of their record length,
    // so a slot opened with them is never left without one.
    if (sc->bare || sc->named)
        return std::make_shared<TQVFileStructure>(sc->recordLength);
    return nullptr;
}

// The length of key `key` of `file`: the sum of its segments.
int keyLength(const RecordFile& file, int key)
{
    // Sums the lengths of all segments carrying that key number; a key number with no segments
    // gives 0.
    int len = 0;
    for (const recman::KeySegment& seg : file.definition().segments)
        if (seg.keyNumber == key)
            len += seg.length;
    return len;
}

// The key buffer: the key text, zero-filled up to the key's length (at most 256 bytes).
Bytes keyBuffer(const RecordFile& file, int key, const QByteArray& text)
{
    constexpr int kKeyBufferSize = 256;
    const int len = keyLength(file, key);
    // A key of length 10 gets a 10-byte buffer, so "AB" becomes "AB" plus eight zero bytes. A
    // length of 0, or of 256 and more, gets 256 bytes, and longer text is cut to the size.
    const int size = (len > 0 && len < kKeyBufferSize) ? len : kKeyBufferSize;
    QByteArray buf = text.left(size);
    buf.append(QByteArray(size - buf.size(), '\0'));
    return toBytes(buf);
}

// Shared by ReadFirstRecord and ReadNextRecord. The first read starts on the slot's current key,
// and a next read continues from the record manager's position without a key.
void stepRead(int slot, TDynCharArr& buffer, bool& atEnd, int lock, bool first)
{
    Slot& s = slotAt(slot);
    SlotHandle* h = s.handle.get();
    // A valid but closed slot fails with the same "not valid" text as a bad number.
    if (!h)
        fail(QStringLiteral("Filenumber is not valid!"));
    const std::optional<LockBias> bias = lockBias(lock);
    Bytes rec;
    // With an unknown lock value the status stays InvalidOperation, which ends below in the read
    // failure.
    int st = recman::InvalidOperation;
    if (bias)
        st = retryWhileLocked([&] {
            return first ? h->file->getFirst(h->key, rec, *bias) : h->file->getNext(rec, *bias);
        });
    h->lastStatus = st;
    if (st == recman::Ok) {
        buffer = fromBytes(rec);
        atEnd = false;
        return;
    }
    // At end of file the buffer keeps its previous contents; only `atEnd` tells the caller.
    if (st == recman::EndOfFile) {
        atEnd = true;
        return;
    }
    fail(QStringLiteral("A record could not be read from the file.") + kCR + kCR + statusPart(st));
}

// searchType 0..4 indexes kSearch: equal, greater, less, greater-or-equal, less-or-equal. `atEnd`
// may be null when the caller has no use for it.
bool keyRead(int slot, const QByteArray& key, TDynCharArr& buffer, bool* atEnd, int searchType, int lock)
{
    // Called only for its "not valid" failure. A closed slot leaves the status FileNotOpen, which
    // falls to the failure below without writing `lastStatus`.
    slotAt(slot);
    SlotHandle* h = openHandle(slot);
    int st = recman::FileNotOpen;
    Bytes rec;
    if (h) {
        static constexpr recman::Search kSearch[] = {recman::Search::Equal, recman::Search::Greater,
                                                     recman::Search::Less, recman::Search::GreaterOrEqual,
                                                     recman::Search::LessOrEqual};
        const std::optional<LockBias> bias = lockBias(lock);
        if (searchType < 0 || searchType > 4 || !bias) {
            st = recman::InvalidOperation;
        } else {
            // The key buffer is built once, before the retries, from the key current at call time.
            const Bytes kb = keyBuffer(*h->file, h->key, key);
            st = retryWhileLocked([&] {
                return h->file->getByKey(h->key, kSearch[searchType], kb, rec, *bias);
            });
        }
        h->lastStatus = st;
    }
    switch (st) {
    case recman::Ok:
        buffer = fromBytes(rec);
        if (atEnd)
            *atEnd = false;
        return true;
    // Not found is an ordinary false result, not a failure, and the buffer is left unchanged.
    case recman::KeyNotFound:
        if (atEnd)
            *atEnd = false;
        return false;
    case recman::EndOfFile:
        if (atEnd)
            *atEnd = true;
        return false;
    default:
        fail(QStringLiteral("A record could not be located in the file.") + kCR + kCR + statusPart(st));
    }
}

// Used after a host file could not be opened. The hook, when set, decides how to end; otherwise
// the event loop is told to quit if an application object exists.
void orderlyShutdown()
{
    if (g_shutdownHook)
        g_shutdownHook();
    else if (QCoreApplication::instance())
        QCoreApplication::quit();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Field classes

TFieldInfo::TFieldInfo(QString name, int position, int size)
    : Size(size), Position(position), m_value(std::max(size, 0), ' '), m_name(std::move(name))
{
}

// The base field has no number; only the packed-decimal field shown here overrides this.
std::int64_t TFieldInfo::GetAsInteger() const { return 0; }

// Keeps the value as long as Size: a value "AB  " with SetSize(6) gains two spaces, and SetSize(2)
// cuts it to "AB". A negative size counts as 0.
void TFieldInfo::SetSize(int n)
{
    Size = std::max(n, 0);
    if (Size > m_value.size())
        m_value.append(QByteArray(Size - m_value.size(), ' '));
    else
        m_value.truncate(Size);
}

// The base getters return neutral values (empty text, 0, today's date), and its setters fail with
// the kind's name. A field class supports only the kinds it overrides.
QVariant TFieldInfo::GetAsVariant() const { return QVariant(QString()); }
void TFieldInfo::SetAsVariant(const QVariant&) { fail(QStringLiteral("variant")); }
double TFieldInfo::GetAsFloat() const { return 0.0; }
void TFieldInfo::SetAsFloat(double) { fail(QStringLiteral("float")); }
QString TFieldInfo::GetAsString() const { return QString(); }
void TFieldInfo::SetAsString(const QString&) { fail(QStringLiteral("string")); }
QDate TFieldInfo::GetAsDate() const { return clock().now().date(); }
void TFieldInfo::SetAsDate(const QDate&) { fail(QStringLiteral("date")); }

QVariant TStringFieldInfo::GetAsVariant() const { return QVariant(GetAsString()); }
void TStringFieldInfo::SetAsVariant(const QVariant& v) { SetAsString(v.toString()); }
// Text fields hold Latin-1 bytes. SetAsString stores the text as given, without padding or cutting
// it to Size.
QString TStringFieldInfo::GetAsString() const { return QString::fromLatin1(m_value); }
void TStringFieldInfo::SetAsString(const QString& s) { m_value = s.toLatin1(); }

TDateFieldInfo::TDateFieldInfo(QString name, int position, int size)
    : TFieldInfo(std::move(name), position, size)
{
    // Only the first letter of the short date format sets the order. "dd/MM/yyyy" gives D with a
    // four-digit year, "M/d/yy" gives M with two digits, and an empty format gives D.
    const QString fmt = env::shortDateFormat().toUpper();
    const QChar first = fmt.isEmpty() ? QLatin1Char('D') : fmt[0];
    m_order = (first == QLatin1Char('M') || first == QLatin1Char('Y')) ? first : QLatin1Char('D');
    m_fourDigitYear = fmt.contains(QStringLiteral("YYYY"));
}

QVariant TDateFieldInfo::GetAsVariant() const { return QVariant(GetAsDate()); }
void TDateFieldInfo::SetAsVariant(const QVariant& v) { SetAsDate(v.toDate()); }
// The text is stored as given. It is expected in the file's own form, the one displayForm reads,
// not in display form.
void TDateFieldInfo::SetAsString(const QString& s) { m_value = s.toLatin1(); }

// The file form holds a year offset from 1980 in its first two characters, then two of month and
// two of day. For "150312" in D order with "/", the result is "12/03/1995", or "12/03/95" with two
// digits, since (15 + 180) % 100 = 95.
QString TDateFieldInfo::displayForm() const
{
    const QString text = QString::fromLatin1(m_value);
    // A blank value under a two-digit format shows as eight spaces.
    if (!m_fourDigitYear && text.trimmed().isEmpty())
        return QString(8, QLatin1Char(' '));
    QString yearDigits = text.left(2);
    yearDigits.remove(QLatin1Char(' '));
    bool ok = false;
    const int fileYear = yearDigits.toInt(&ok);
    // A year part that is not a number, including a blank value under a four-digit format, gives
    // an empty display.
    if (!ok)
        return QString();
    const QString year = m_fourDigitYear ? QString::number(fileYear + 1980)
                                         : QStringLiteral("%1").arg((fileYear + 180) % 100, 2, 10, QLatin1Char('0'));
    const QString month = text.mid(2, 2);
    const QString day = text.mid(4, 2);
    const QChar sep = env::dateSeparator();
    if (m_order == QLatin1Char('M'))
        return month + sep + day + sep + year;
    if (m_order == QLatin1Char('Y'))
        return year + sep + month + sep + day;
    return day + sep + month + sep + year;
}

// The display form is kept in m_display, then parsed in the field's own order. Blank or unreadable
// values come back as today's date rather than an invalid one.
QDate TDateFieldInfo::GetAsDate() const
{
    setTwoDigitYearWindow(1980);
    m_display = displayForm();
    const DateOrder order = m_order == QLatin1Char('M')   ? DateOrder::MonthDayYear
                            : m_order == QLatin1Char('Y') ? DateOrder::YearMonthDay
                                                          : DateOrder::DayMonthYear;
    const QDate d = parseDateText(m_display, order);
    return d.isValid() ? d : clock().now().date();
}

void TDateFieldInfo::SetAsDate(const QDate& d)
{
    // When the conversion reports failure, the field keeps its previous value.
    const QString text = DateToQVFileDate(d, true);
    if (!DateConversionFailed)
        m_value = text.toLatin1();
}

TPacDecFieldInfo::TPacDecFieldInfo(QString name, int position, int size, int decimals)
    : TFieldInfo(std::move(name), position, size), m_decimals(decimals)
{
}

std::int64_t TPacDecFieldInfo::GetAsInteger() const { return packedDecimalAsInteger(m_value, m_decimals); }
QVariant TPacDecFieldInfo::GetAsVariant() const { return QVariant(GetAsFloat()); }
void TPacDecFieldInfo::SetAsVariant(const QVariant& v) { SetAsFloat(v.toDouble()); }
double TPacDecFieldInfo::GetAsFloat() const { return decodePackedDecimal(m_value, m_decimals); }
// The encoding is given the field's Size and decimals, so the stored bytes are sized to the field.
void TPacDecFieldInfo::SetAsFloat(double x) { m_value = encodePackedDecimal(x, Size, m_decimals); }

// ---------------------------------------------------------------------------------------
// TQVFileStructure

TQVFileStructure::TQVFileStructure(int bufferLength) : m_buffer(std::max(bufferLength, 0), '\0') {}

// Position is 1-based: Position 5 and Size 3 take buffer bytes 4 to 6. A buffer that ends early
// pads the value with spaces, and empty entries in the table are skipped.
void TQVFileStructure::SplitRecord()
{
    for (const auto& f : m_fields) {
        if (!f)
            continue;
        QByteArray v = m_buffer.mid(f->Position - 1, f->Size);
        if (v.size() < f->Size)
            v.append(QByteArray(f->Size - v.size(), ' '));
        f->setValue(v);
    }
}

// After each placement the totals are recounted from scratch. With fields of size 4 at index 0 and
// size 6 at index 2, the count is 3 (highest filled index plus one) and the record length is 10.
void TQVFileStructure::setField(int index, std::shared_ptr<TFieldInfo> field)
{
    if (index < 0 || index >= static_cast<int>(m_fields.size()))
        fail(QStringLiteral("Field index is not valid!"));
    m_fields[static_cast<std::size_t>(index)] = std::move(field);
    m_fieldCount = 0;
    m_recordLength = 0;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i]) {
            m_fieldCount = static_cast<int>(i) + 1;
            m_recordLength += m_fields[i]->Size;
        }
    }
    m_lastIndex = index;
}

TFieldInfo* TQVFileStructure::field(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_fields.size()))
        return nullptr;
    return m_fields[static_cast<std::size_t>(index)].get();
}

// The first field of that name in index order wins.
TFieldInfo* TQVFileStructure::fieldByName(const QString& name) const
{
    for (const auto& f : m_fields)
        if (f && f->name() == name)
            return f.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Slot operations

void OpenRecordFile(int slot, const QString& name, int mode)
{
    // Opening an already open slot fails; it is never silently reopened.
    Slot& s = slotAt(slot);
    if (s.handle)
        fail(QStringLiteral("File already opened as number ") + QString::number(slot) + QStringLiteral(":") +
             kCR + s.info.FileName);

    const auto [file, code] = splitName(name);
    std::shared_ptr<TQVFileStructure> structure = structureFor(code);
    // The structure remembers its slot, which the Structure* reads use as the file number.
    if (structure)
        structure->setFileNumber(slot);

    // Normal mode is the only one the program uses; any other is refused as the record
    // manager would refuse it.
    auto h = std::make_unique<SlotHandle>();
    // The file part is resolved without regard to letter case before it reaches the record
    // manager.
    const std::string path = nativePath(resolveNoCase(file));
    // Any mode other than 0 yields InvalidOperation, which is not busy, so it fails at once
    // without a retry.
    auto tryOpen = [&] { return mode == 0 ? recman::engine().open(path, h->file) : int(recman::InvalidOperation); };
    // A file lock or an incompatible mode counts as busy and leads to the "file lock" retry
    // question.
    auto busy = [](int st) { return st == recman::FileLocked || st == recman::IncompatibleMode; };

    const int st = retryUntilAnswered(tryOpen, busy,
                                      QStringLiteral("File:  ") + file + kCR + kCR +
                                          QStringLiteral("A file lock was encountered.  Retry?"));
    // Nothing is stored in the slot until the open succeeded, so a failed open leaves the slot
    // closed and drops the structure.
    if (st != recman::Ok || !h->file)
        fail(QStringLiteral("The file ") + file + QStringLiteral(" could not be opened.") + kCR + kCR +
             statusPart(st) + QStringLiteral("."));

    h->recordLength = h->file->recordLength();
    h->key = 0;
    h->lastStatus = st;
    s.handle = std::move(h);
    s.info.FileName = file;
    s.info.reserved = 0;
    s.info.structure = std::move(structure);
}

void CloseRecordFile(int slot)
{
    Slot& s = slotAt(slot);
    if (!s.handle)
        return;
    // Closing an already closed slot does nothing at all.
    s.handle.reset(); // the record manager closes the file with its handle
    s.info = TBtrFile{};
}

bool IsRecordFileOpen(int slot) { return openHandle(slot) != nullptr; }

void SetRecordKey(int slot, int key)
{
    slotAt(slot);
    SlotHandle* h = openHandle(slot);
    int st = recman::Ok;
    // Valid keys run from 0 to keyCount - 1: with 3 keys, key 3 fails with InvalidKeyNumber. A
    // closed slot fails before the handle is used.
    if (!h)
        st = recman::FileNotOpen;
    else if (key < 0 || h->file->keyCount() < key + 1)
        st = recman::InvalidKeyNumber;
    if (st != recman::Ok)
        fail(QStringLiteral("Unable to set an index for file #") + QString::number(slot) + QStringLiteral(".") +
             kCR + kCR + statusPart(st));
    h->key = key;
}

void ReadFirstRecord(int slot, TDynCharArr& buffer, bool& atEnd, int lock)
{
    stepRead(slot, buffer, atEnd, lock, true);
}

void ReadNextRecord(int slot, TDynCharArr& buffer, bool& atEnd, int lock)
{
    stepRead(slot, buffer, atEnd, lock, false);
}

// Key reads here never lock records (lock 0).
bool FindRecord(int slot, const QByteArray& key, TDynCharArr& buffer, bool& atEnd, int searchType)
{
    return keyRead(slot, key, buffer, &atEnd, searchType, 0);
}

bool FindEqualRecord(int slot, const QByteArray& key, TDynCharArr& buffer, int lock)
{
    // Always an equal search; the end-of-file flag is not reported to the caller.
    return keyRead(slot, key, buffer, nullptr, 0, lock);
}

void InsertRecord(int slot, const TDynCharArr& data)
{
    slotAt(slot);
    SlotHandle* h = openHandle(slot);
    int st = recman::FileNotOpen;
    if (h) {
        // The record sent is four zero bytes followed by `data`, so `data` holds the record from
        // its fifth byte. Inserts are not retried on locks.
        Bytes rec(4, '\0');
        rec += toBytes(data);
        st = h->file->insert(rec);
        h->lastStatus = st;
    }
    if (st != recman::Ok)
        fail(QStringLiteral("This record could not be written.") + kCR + statusPart(st));
}

void UpdateRecord(int slot, const TDynCharArr& buffer, const TDynCharArr& data)
{
    slotAt(slot);
    SlotHandle* h = openHandle(slot);
    int st = recman::FileNotOpen;
    if (h) {
        // The first four bytes of `buffer` (the record as read) are kept, padded with zero bytes
        // when shorter, and `data` follows them.
        QByteArray number = buffer.left(4);
        number.append(QByteArray(4 - number.size(), '\0'));
        const Bytes rec = toBytes(number + data);
        st = retryWhileLocked([&] { return h->file->update(rec); });
        h->lastStatus = st;
    }
    if (st != recman::Ok)
        fail(QStringLiteral("This record could not be updated.") + kCR + statusPart(st));
}

void DeleteRecord(int slot)
{
    slotAt(slot);
    SlotHandle* h = openHandle(slot);
    int st = recman::FileNotOpen;
    if (h) {
        // Removes the record at the record manager's current position; the call takes no key.
        st = retryWhileLocked([&] { return h->file->remove(); });
        h->lastStatus = st;
    }
    if (st != recman::Ok)
        fail(QStringLiteral("This record could not be deleted.") + kCR + statusPart(st));
}

std::int64_t RecordCount(int slot)
{
    slotAt(slot);
    SlotHandle* h = openHandle(slot);
    if (!h)
        fail(QStringLiteral("Filenumber is not valid!"));
    recman::FileStat stat;
    // Asks the record manager for the file's statistics; a failing status ends in the read
    // failure.
    const int st = h->file->stat(stat);
    h->lastStatus = st;
    if (st != recman::Ok)
        fail(QStringLiteral("A record could not be read from the file.") + kCR + kCR + statusPart(st));
    return stat.records;
}

void CloneRecordFile(int slot, const QString& newName)
{
    slotAt(slot);
    SlotHandle* h = openHandle(slot);
    int st = recman::FileNotOpen;
    if (h) {
        // The clone's name is resolved like an opening name, but without a ";CODE" tail being
        // split off.
        st = h->file->clone(nativePath(resolveNoCase(newName)));
        h->lastStatus = st;
    }
    if (st != recman::Ok)
        fail(QStringLiteral("The file ") + newName + QStringLiteral(" could not be created as a clone.") + kCR +
             kCR + statusPart(st));
}

void CloseAllRecordFiles()
{
    for (Slot& s : g_slots) {
        s.handle.reset();
        s.info = TBtrFile{};
    }
    // Clearing the name map makes NamedField return nullptr for every name until fields are added
    // again.
    g_handles.clear();
}

QString RecordFileName(int slot)
{
    // A closed slot gives an empty name even when it was used before.
    return openHandle(slot) ? g_slots[static_cast<std::size_t>(slot)].info.FileName : QString();
}

std::shared_ptr<TQVFileStructure> SlotStructure(int slot)
{
    // The structure is returned even for a closed slot; CloseRecordFile resets it there.
    return validSlot(slot) ? g_slots[static_cast<std::size_t>(slot)].info.structure : nullptr;
}

int RecordKey(int slot)
{
    const SlotHandle* h = openHandle(slot);
    return h ? h->key : 0;
}

// ---------------------------------------------------------------------------------------
// CreateRecordFile

bool CreateRecordFile(const QString& name, int recordLength, int segmentCount, QString& errorText,
                      bool failIfExists, const std::vector<TKeySegment>& segments)
{
    // "KeyOnly" passed in `errorText` is a request, not an error. It is taken out before any
    // check, so a refusal still replaces the text.
    bool keyOnly = false;
    if (errorText == QStringLiteral("KeyOnly")) {
        keyOnly = true;
        errorText.clear();
    }
    auto refuse = [&](const QString& text) {
        errorText = text;
        return false;
    };
    const QString unspecified = QStringLiteral("Unspecified error interpreting key specifications");

    // Checked in this order: too many segments, too long a record, no segments, fewer segments
    // given than counted.
    if (segmentCount > 50)
        return refuse(QStringLiteral("Number of key segments exceeds 50.  This is not allowed."));
    if (recordLength > 3000)
        return refuse(QStringLiteral("Record length exceeds maximum of 3000"));
    if (segmentCount <= 0)
        return refuse(QStringLiteral("This function does not support non-keyed files."));
    if (static_cast<std::size_t>(segmentCount) > segments.size())
        return refuse(unspecified);

    // Only the first segmentCount segments are used; further entries in `segments` are ignored.
    std::vector<TKeySegment> segs(segments.begin(), segments.begin() + segmentCount);
    for (const TKeySegment& seg : segs)
        if (seg.length == 0)
            return refuse(QStringLiteral("Zero key length is invalid!"));

    // Key 0: autoincrement, four bytes, one segment; or, marked -1, a plain key 0.
    const bool autoKey = segs[0].keyNumber != -1;
    // An autoincrement key 0 is forced to 4 bytes and must be one segment. A second segment with
    // the same key number is refused.
    if (autoKey) {
        if (!segs[0].autoincrement)
            return refuse(QStringLiteral("First key (key 0) must be autoincrement"));
        segs[0].length = 4;
        if (segs.size() > 1 && segs[1].keyNumber == segs[0].keyNumber)
            return refuse(QStringLiteral("AutoIncrement key may not have segments."));
    } else {
        // The -1 marker becomes key 0, which is then a plain key with its own length.
        segs[0].keyNumber = 0;
    }
    for (const TKeySegment& seg : segs)
        if (seg.position <= 0)
            return refuse(QStringLiteral("Invalid specification for keys. One or more segments undefined.") + kCR +
                          QStringLiteral("(Key position for key ") + QString::number(seg.keyNumber) +
                          QStringLiteral(" is less than or equal to zero.)") + kCR + kCR +
                          QStringLiteral("The file will not be created."));

    // Keys are numbered from 0 up; a segment with the previous segment's number continues
    // that key.
    if (segs[0].keyNumber != 0)
        return refuse(unspecified);
    // Numbers may repeat or rise by one from segment to segment: 0,0,1,2 passes while 0,2 is
    // refused. Negative lengths are refused as well.
    for (std::size_t i = 1; i < segs.size(); ++i) {
        const int prev = segs[i - 1].keyNumber;
        if (segs[i].length < 0 || (segs[i].keyNumber != prev && segs[i].keyNumber != prev + 1))
            return refuse(unspecified);
    }
    if (segs[0].length < 0)
        return refuse(unspecified);

    // Positions are 1-based, so a segment may end at the last byte. With record length 100,
    // position 97 and length 4 reach 101 and fit; length 5 reaches 102 and is refused.
    for (std::size_t i = 0; i < segs.size(); ++i) {
        if (segs[i].position + segs[i].length > recordLength + 1)
            return refuse(QStringLiteral("Key segment ") + QString::number(i) +
                          QStringLiteral(" does not fit within record length"));
        if (i > 0 && segs[i].autoincrement)
            return refuse(QStringLiteral("Only the first key (key 0) may be autoincrement."));
    }

    recman::FileDefinition def;
    def.recordLength = recordLength;
    def.keyOnly = keyOnly;
    for (std::size_t i = 0; i < segs.size(); ++i) {
        recman::KeySegment k;
        k.keyNumber = segs[i].keyNumber;
        k.position = segs[i].position;
        k.length = segs[i].length;
        k.duplicates = segs[i].duplicates;
        k.modifiable = segs[i].modifiable;
        // Only segment 0 of an autoincrement key 0 is marked autoincrement. The other flags pass
        // through as given.
        k.autoincrement = i == 0 && autoKey;
        def.segments.push_back(k);
    }

    int st = recman::IoError;
    try {
        // An exception from the record manager is shown in a box and gives false, and `errorText`
        // is left without a status text.
        st = recman::engine().create(nativePath(resolveNoCase(name)), def, failIfExists);
    } catch (const std::exception& e) {
        showMessage(MsgKind::Error, QStringLiteral("DLL call error.  Unable to create file.") + kCR + errorText +
                                        kCR + QString::fromLocal8Bit(e.what()));
        return false;
    }
    // `errorText` receives the status text even on success; the result alone tells success.
    errorText = QString::fromLatin1(recman::statusText(st));
    return st == recman::Ok;
}

// ---------------------------------------------------------------------------------------
// Host files and structures

void setValidationDirectoryProvider(std::function<QString()> provider) { g_validationDir = std::move(provider); }

void setValidationDirectory(const QString& dir)
{
    // The folder is fixed at the time of the call; a provider supplies it freshly on each open.
    g_validationDir = [dir] { return dir; };
}

void setOrderlyShutdownHook(std::function<void()> hook) { g_shutdownHook = std::move(hook); }

void SetNamedFields(bool on) { g_namedFields = on; }

bool NamedFieldsOn() { return g_namedFields; }

bool OpenHostFile(int number)
{
    const layout::HostFile* hf = layout::hostFile(number);
    // An already open host file is taken as it is, with no reopening and no key reset.
    if (hf && IsRecordFileOpen(number))
        return true;
    const QString entry = hf ? QString::fromLatin1(hf->entry) : QString();
    try {
        if (!hf)
            fail(QStringLiteral("Filenumber is not valid!"));
        QString name = entry;
        // This file alone opens with the "HF" structure code.
        if (number == layout::HfHistoryFee)
            name += QStringLiteral(";HF");
        const QString dir = g_validationDir ? g_validationDir() : QString();
        OpenRecordFile(number, joinPath(dir, name), 0);
        try {
            if (hf->key >= 0)
                SetRecordKey(number, hf->key);
        } catch (const Abort&) {
            CloseRecordFile(number); // not half-open: the next attempt starts afresh
            throw;
        }
        // Host structures have their fields split after each successful read.
        if (const auto s = SlotStructure(number))
            s->setSplitFields(true);
        return true;
    } catch (const Abort&) {
        showMessage(MsgKind::Error, QStringLiteral("Unable to open ") + entry + QStringLiteral(".") + kCR + kCR +
                                        QStringLiteral("You will not be able to perform this operation at this time.") +
                                        kCR + kCR + QStringLiteral("Please contact NVX, Inc. for assistance."));
        orderlyShutdown();
        return false;
    }
}

void StructureReadFirst(TQVFileStructure& s)
{
    // The structure's own end flag is handed in and taken back, so a failed read ends with an
    // Abort and leaves it as it was.
    bool atEnd = s.atEnd();
    ReadFirstRecord(s.fileNumber(), s.buffer(), atEnd, 0);
    s.setAtEnd(atEnd);
    // Fields are split only when a record was actually read and the structure asks for it.
    if (!atEnd && s.splitFields())
        s.SplitRecord();
}

void StructureReadNext(TQVFileStructure& s)
{
    bool atEnd = s.atEnd();
    ReadNextRecord(s.fileNumber(), s.buffer(), atEnd, 0);
    s.setAtEnd(atEnd);
    if (!atEnd && s.splitFields())
        s.SplitRecord();
}

bool StructureFind(TQVFileStructure& s, const QByteArray& key, int searchType)
{
    bool atEnd = s.atEnd();
    const bool found = FindRecord(s.fileNumber(), key, s.buffer(), atEnd, searchType);
    s.setAtEnd(atEnd);
    // Not found and end of file both leave the fields as they were.
    if (found && s.splitFields())
        s.SplitRecord();
    return found;
}

void CopyRecordBuffer(const TQVFileStructure& s, TDynCharArr& out) { out = s.buffer(); }

namespace {
// Puts `f` at `index` of the structure and makes it the handle of its name.
TFieldInfo* registerField(TQVFileStructure& s, int index, std::shared_ptr<TFieldInfo> f)
{
    // The field is placed first, so an index outside the table fails before the name is
    // registered.
    s.setField(index, f);
    g_handles[f->name()] = f;
    return f.get();
}
} // namespace

TFieldInfo* AddStringField(TQVFileStructure& s, const QString& name, int index, int position, int size)
{
    return registerField(s, index, std::make_shared<TStringFieldInfo>(name, position, size));
}

TFieldInfo* AddDateField(TQVFileStructure& s, const QString& name, int index, int position, int size)
{
    return registerField(s, index, std::make_shared<TDateFieldInfo>(name, position, size));
}

TFieldInfo* AddPacDecField(TQVFileStructure& s, const QString& name, int index, int decimals, int position,
                           int size)
{
    return registerField(s, index, std::make_shared<TPacDecFieldInfo>(name, position, size, decimals));
}

TFieldInfo* NamedField(const QString& name)
{
    // Finds a field by name among all structures built since the last CloseAllRecordFiles; the
    // latest one added under that name wins.
    const auto it = g_handles.find(name);
    return it == g_handles.end() ? nullptr : it->second.get();
}

} // namespace qvw
