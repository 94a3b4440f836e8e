// The registry file: parsing and writing the export format, key lookup without regard
// to case, and the lock-read-change-rename cycle that keeps the entry program's and the
// companion's changes from overwriting each other.
#include "platform/Registry.h"

#include "platform/Environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace qvw {

namespace {

// serialize always writes this header. kOldHeader is accepted only on reading, so a rewritten
// REGEDIT4 file gets the newer header.
const QString kHeader = QStringLiteral("Windows Registry Editor Version 5.00");
const QString kOldHeader = QStringLiteral("REGEDIT4");
const QString kRoot = QStringLiteral("HKEY_LOCAL_MACHINE");

// Shared by every Registry in the process; LockFile::acquire reads it once per attempt.
std::atomic<int> g_lockTimeoutMs{3000};

// ---- key paths ----------------------------------------------------------------------

// The parts of a key path below HKEY_LOCAL_MACHINE. `fromFile` marks a section header of
// the file, where a path under another root is kept but never addressed (nullopt).
std::optional<QStringList> keyParts(const QString& path, bool fromFile)
{
    // Skipping empty parts makes "\Software\X", "Software\X" and "Software\\X" the same parts.
    // "\Software\Wow6432Node\NVX" gives [Software, Wow6432Node, NVX], then [Software, NVX].
    QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    // For a caller's path without the root prefix, every part is taken as a key part below the
    // root. Only a file header under another root yields nullopt.
    if (!parts.isEmpty()
        && (parts.front().compare(kRoot, Qt::CaseInsensitive) == 0
            || parts.front().compare(QStringLiteral("HKLM"), Qt::CaseInsensitive) == 0))
        parts.removeFirst();
    else if (fromFile)
        return std::nullopt;
    // The 32-bit view: Software\Wow6432Node\X is Software\X.
    if (parts.size() >= 2 && parts[0].compare(QStringLiteral("Software"), Qt::CaseInsensitive) == 0
        && parts[1].compare(QStringLiteral("Wow6432Node"), Qt::CaseInsensitive) == 0)
        parts.removeAt(1);
    // For fromFile false this is never nullopt, which is what lets callers dereference it
    // directly.
    return parts;
}

// Ids are case-folded so that keys compare with plain ==. The spelling as written is kept
// separately in Section::parts.
QString idOf(const QStringList& parts) { return parts.join(QLatin1Char('\\')).toCaseFolded(); }

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// True when `id` is `key` itself or lies below it.
bool isAtOrBelow(const QString& id, const QString& key)
{
    // An empty key is the root, which holds every key.
    if (key.isEmpty())
        return true;
    // The separator check keeps "software\nvx2" from counting as below "software\nvx".
    return id == key || (id.startsWith(key) && id.size() > key.size() && id[key.size()] == QLatin1Char('\\'));
}

// ---- the document -------------------------------------------------------------------

struct Item {
    bool isValue = false;
    QString name;
    RegValue value;
    QString rawLine; // for lines that are not values (comments, lines not understood)
};

struct Section {
    QString header;   // the text between the brackets, as written
    QString id;       // folded key below HKEY_LOCAL_MACHINE; empty for another root
    // False for a header under another root. Such a section is kept and written back unchanged,
    // but no lookup ever matches it.
    bool addressable = false;
    QStringList parts; // the key's parts as spelled in the header
    std::vector<Item> items;
};

struct Document {
    QStringList leading; // lines between the header and the first section
    std::vector<Section> sections;
};

QString decode(const QByteArray& bytes)
{
    // A UTF-16LE byte-order mark. An odd trailing byte is dropped by the division.
    if (bytes.size() >= 2 && static_cast<uchar>(bytes[0]) == 0xFF && static_cast<uchar>(bytes[1]) == 0xFE) {
        const QByteArray body = bytes.mid(2);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(body.constData()), body.size() / 2);
    }
    // A UTF-8 mark is stripped. serialize writes UTF-8 without a mark, so a UTF-16 file becomes
    // UTF-8 on its first rewrite.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    return QString::fromUtf8(bytes);
}

// Reads a quoted text starting at s[pos] == '"'; on success pos is just past the closing
// quote. Only \\ and \" are escapes; any other backslash stays as it is.
bool readQuoted(const QString& s, qsizetype& pos, QString* out)
{
    if (pos >= s.size() || s[pos] != QLatin1Char('"'))
        return false;
    QString text;
    // The text "C:\dir\\x" reads as C:\dir\x: "\d" is kept as it is and "\\" becomes one
    // backslash.
    for (qsizetype i = pos + 1; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\\') && i + 1 < s.size()
            && (s[i + 1] == QLatin1Char('\\') || s[i + 1] == QLatin1Char('"'))) {
            text += s[i + 1];
            ++i;
        } else if (c == QLatin1Char('"')) {
            pos = i + 1;
            *out = text;
            return true;
        } else {
            text += c;
        }
    }
    // No closing quote: false is returned and pos is left unchanged.
    return false;
}

// The inverse of readQuoted, so text written here reads back the same. A lone backslash that was
// read as-is is written back doubled, which still means the same text.
QString quote(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

std::optional<QByteArray> hexBytes(const QString& list)
{
    QByteArray bytes;
    // Empty items are skipped and each item is trimmed. Any item that is not hex or exceeds 0xFF
    // rejects the whole list.
    const QStringList items = list.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        bool ok = false;
        const uint b = item.trimmed().toUInt(&ok, 16);
        if (!ok || b > 0xFF)
            return std::nullopt;
        bytes.append(static_cast<char>(b));
    }
    return bytes;
}

// The data part of a value line.
RegValue parseData(const QString& data)
{
    RegValue v;
    if (data.startsWith(QLatin1Char('"'))) {
        qsizetype pos = 0;
        QString text;
        // Counts as a string only when nothing but whitespace follows the closing quote.
        if (readQuoted(data, pos, &text) && data.mid(pos).trimmed().isEmpty())
            return RegValue::string(text);
    } else if (data.startsWith(QStringLiteral("dword:"), Qt::CaseInsensitive)) {
        const QString digits = data.mid(6).trimmed();
        bool ok = false;
        const quint32 n = digits.toUInt(&ok, 16);
        // At most eight hex digits, so the number fits in 32 bits. Anything else falls through to
        // Other.
        if (ok && !digits.isEmpty() && digits.size() <= 8)
            return RegValue::number(n);
    } else if (data.startsWith(QStringLiteral("hex(1):"), Qt::CaseInsensitive)) {
        // A string written as UTF-16LE bytes with its terminating zero.
        if (const auto bytes = hexBytes(data.mid(7)); bytes && bytes->size() % 2 == 0) {
            // "hex(1):41,00,00,00" gives "A" plus a zero, which the loop below removes. An odd
            // byte count or a bad item falls through to Other.
            QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes->constData()), bytes->size() / 2);
            while (text.endsWith(QChar(0)))
                text.chop(1);
            return RegValue::string(text);
        }
    }
    // Any data not understood is kept verbatim and written back unchanged by dataText.
    v.type = RegValue::Type::Other;
    v.raw = data;
    return v;
}

// Splits `"Name"=data` or `@=data`; false when the line is not a value line.
bool splitValueLine(const QString& line, QString* name, QString* data)
{
    qsizetype pos = 0;
    // "@" is the default value, stored with an empty name. A quoted empty name therefore also
    // comes back as "@" on writing.
    if (line.startsWith(QLatin1Char('@'))) {
        name->clear();
        pos = 1;
    } else if (!readQuoted(line, pos, name)) {
        return false;
    }
    while (pos < line.size() && line[pos].isSpace())
        ++pos;
    // A line with no '=' after the name is not a value line and is kept as a raw line.
    if (pos >= line.size() || line[pos] != QLatin1Char('='))
        return false;
    *data = line.mid(pos + 1).trimmed();
    return true;
}

Section makeSection(const QString& header)
{
    Section s;
    s.header = header;
    if (const auto parts = keyParts(header, true)) {
        s.addressable = true;
        s.parts = *parts;
        s.id = idOf(*parts);
    }
    return s;
}

// False when the text is not a registry export (the file is then left alone).
bool parse(const QString& text, Document* doc)
{
    // Splitting on '\n' and stripping '\r' reads both line-ending styles. serialize writes '\n'
    // only.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);

    qsizetype i = 0;
    while (i < lines.size() && lines[i].trimmed().isEmpty())
        ++i;
    if (i == lines.size())
        return true; // an empty file is an empty registry
    const QString first = lines[i].trimmed();
    // Any other first non-blank line makes load report NoAccess, so apply never overwrites such a
    // file.
    if (first != kHeader && first != kOldHeader)
        return false;
    ++i;

    Section* current = nullptr;
    for (; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            Section s = makeSection(line.mid(1, line.size() - 2));
            // A key written twice is one key: its later values join the first section.
            current = nullptr;
            // Merging repeated keys here is what lets findSection assume at most one section per
            // id.
            if (s.addressable)
                for (Section& existing : doc->sections)
                    if (existing.addressable && existing.id == s.id)
                        current = &existing;
            if (!current) {
                // current is taken from back() after the push_back, so it never points into a
                // reallocated vector.
                doc->sections.push_back(std::move(s));
                current = &doc->sections.back();
            }
            continue;
        }
        Item item;
        QString name;
        QString data;
        // Lines before the first section go to leading. Lines inside a section that are not values
        // stay as raw items, trimmed.
        if (current && splitValueLine(line, &name, &data)) {
            // Binary-style data may continue on the next lines after a trailing backslash.
            if (!data.startsWith(QLatin1Char('"')))
                while (data.endsWith(QLatin1Char('\\')) && i + 1 < lines.size()) {
                    data.chop(1);
                    data += lines[++i].trimmed();
                }
            item.isValue = true;
            item.name = name;
            item.value = parseData(data);
        } else {
            item.rawLine = line;
        }
        if (current)
            current->items.push_back(std::move(item));
        else
            doc->leading << line;
    }
    return true;
}

QString dataText(const RegValue& v)
{
    switch (v.type) {
    case RegValue::Type::Dword:
        // 42 is written as dword:0000002a.
        return QStringLiteral("dword:%1").arg(v.dword, 8, 16, QLatin1Char('0'));
    case RegValue::Type::Other:
        return v.raw;
    case RegValue::Type::String:
        break;
    }
    // A line break or other control character inside a string would break the file's
    // line structure (and could forge other values), so such strings are written in the
    // format's hex form of a string.
    const bool plain = std::none_of(v.text.begin(), v.text.end(), [](QChar c) { return c.unicode() < 0x20; });
    if (plain)
        return quote(v.text);
    QStringList bytes;
    for (const QChar c : v.text) {
        bytes << QStringLiteral("%1").arg(c.unicode() & 0xFF, 2, 16, QLatin1Char('0'));
        bytes << QStringLiteral("%1").arg(c.unicode() >> 8, 2, 16, QLatin1Char('0'));
    }
    bytes << QStringLiteral("00") << QStringLiteral("00");
    return QStringLiteral("hex(1):") + bytes.join(QLatin1Char(','));
}

QByteArray serialize(const Document& doc)
{
    // Always the newer header and '\n' endings, with one blank line before each section. The
    // leading lines come before all sections.
    QString out = kHeader + QLatin1Char('\n');
    for (const QString& l : doc.leading)
        out += l + QLatin1Char('\n');
    for (const Section& s : doc.sections) {
        out += QStringLiteral("\n[") + s.header + QStringLiteral("]\n");
        for (const Item& item : s.items) {
            if (!item.isValue)
                out += item.rawLine;
            else
                out += (item.name.isEmpty() ? QStringLiteral("@") : quote(item.name)) + QLatin1Char('=')
                       + dataText(item.value);
            out += QLatin1Char('\n');
        }
    }
    return out.toUtf8();
}

// Returns the first match. parse merges repeats, and addSection runs only when no section matches,
// so there is at most one.
Section* findSection(Document& doc, const QString& id)
{
    for (Section& s : doc.sections)
        if (s.addressable && s.id == id)
            return &s;
    return nullptr;
}

// A key exists when its own section or any section below it is stored: storing only
// ...\Quorvel\Remote makes "Software\NVX" present. The root always exists.
bool keyPresent(const Document& doc, const QString& id)
{
    if (id.isEmpty())
        return true;
    for (const Section& s : doc.sections)
        if (s.addressable && isAtOrBelow(s.id, id))
            return true;
    return false;
}

// Adds the section of a key, spelling its leading parts as the nearest stored ancestor
// spells them.
Section& addSection(Document& doc, const QStringList& parts)
{
    // With "Software\NVX\Quorvel" stored, the parts [software, nvx, Quorvel, Remote] are spelled
    // Software\NVX\Quorvel\Remote. Only a strictly longer common prefix replaces the spelling, so
    // the first of equally long matches wins.
    QStringList spelled = parts;
    qsizetype best = 0;
    for (const Section& s : doc.sections) {
        if (!s.addressable)
            continue;
        qsizetype common = 0;
        while (common < s.parts.size() && common < parts.size() && sameName(s.parts[common], parts[common]))
            ++common;
        if (common > best) {
            best = common;
            for (qsizetype k = 0; k < common; ++k)
                spelled[k] = s.parts[k];
        }
    }
    Section s;
    s.header = kRoot + QLatin1Char('\\') + spelled.join(QLatin1Char('\\'));
    s.addressable = true;
    s.parts = spelled;
    // The id comes from the parts as given. Since it is case-folded, it equals the id of the
    // re-spelled parts.
    s.id = idOf(parts);
    doc.sections.push_back(std::move(s));
    return doc.sections.back();
}

// The last stored value of that name (a hand-edited file may hold it twice; the last
// line counts, as it would on import).
const Item* findValue(const Section& s, const QString& name)
{
    const Item* found = nullptr;
    for (const Item& item : s.items)
        if (item.isValue && sameName(item.name, name))
            found = &item;
    return found;
}

RegStatus applyOp(Document& doc, const RegEdit::Op& op, bool* changed)
{
    // Safe to dereference, because a caller's path never yields nullopt.
    const QStringList parts = *keyParts(op.key, false);
    const QString id = idOf(parts);
    using Kind = RegEdit::Op::Kind;
    switch (op.kind) {
    case Kind::CreateKey:
        // Adds only this key's section. Its parents count as present through keyPresent, without
        // sections of their own.
        if (!keyPresent(doc, id)) {
            addSection(doc, parts);
            *changed = true;
        }
        return RegStatus::Ok;
    case Kind::DeleteKey: {
        const auto before = doc.sections.size();
        // Removes the key's section and every section below it. A root path gives an empty id,
        // which removes every addressable section, while sections under other roots stay.
        std::erase_if(doc.sections, [&](const Section& s) { return s.addressable && isAtOrBelow(s.id, id); });
        if (doc.sections.size() != before) {
            *changed = true;
            return RegStatus::Ok;
        }
        return op.mustExist ? RegStatus::KeyAbsent : RegStatus::Ok;
    }
    case Kind::SetValue: {
        // A key present only through its sub-keys passes this check and gets its own section
        // below.
        if (!keyPresent(doc, id) && op.mode == KeyMode::MustExist)
            return RegStatus::KeyAbsent;
        Section* s = findSection(doc, id);
        if (!s)
            s = &addSection(doc, parts);
        bool done = false;
        // The first matching line is updated in place, keeping its position and name spelling.
        // Later duplicates are erased. changed stays false when the value is equal, so writing the
        // same value causes no rewrite.
        for (auto it = s->items.begin(); it != s->items.end();) {
            if (it->isValue && sameName(it->name, op.name)) {
                if (done) { // a duplicate line of a hand-edited file
                    it = s->items.erase(it);
                    *changed = true;
                    continue;
                }
                done = true;
                if (!(it->value == op.value)) {
                    it->value = op.value;
                    *changed = true;
                }
            }
            ++it;
        }
        if (!done) {
            Item item;
            item.isValue = true;
            item.name = op.name;
            item.value = op.value;
            s->items.push_back(std::move(item));
            *changed = true;
        }
        return RegStatus::Ok;
    }
    case Kind::DeleteValue: {
        // A key present only through sub-keys has no section, so the result is ValueAbsent. Every
        // duplicate of the name is removed.
        if (!keyPresent(doc, id))
            return RegStatus::KeyAbsent;
        Section* s = findSection(doc, id);
        const auto n = s ? std::erase_if(s->items, [&](const Item& item) {
            return item.isValue && sameName(item.name, op.name);
        }) : 0;
        if (n == 0)
            return RegStatus::ValueAbsent;
        *changed = true;
        return RegStatus::Ok;
    }
    }
    return RegStatus::Ok;
}

// ---- the lock and the file ----------------------------------------------------------

class LockFile {
public:
    LockFile() = default;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    ~LockFile()
    {
        // The lock lasts as long as this object, which is the scope of the calling function.
        if (m_fd >= 0)
            ::close(m_fd); // closing releases the flock
    }

    bool acquire(const QString& path, bool exclusive)
    {
        const QByteArray p = QFile::encodeName(path);
        // Creates the lock file when it can. It falls back to read-only when it cannot, since
        // flock needs only an open descriptor.
        m_fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0)
            m_fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            return false;
        // The lock is polled without blocking, every 2 ms, until the limit. With a limit of 0 the
        // first failure already exceeds it, so it tries once. EINTR retries, and any other error
        // fails at once.
        const int op = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
        const auto start = std::chrono::steady_clock::now();
        const auto limit = std::chrono::milliseconds(g_lockTimeoutMs.load());
        for (;;) {
            if (::flock(m_fd, op) == 0)
                return true;
            if (errno != EWOULDBLOCK && errno != EINTR)
                return false;
            if (std::chrono::steady_clock::now() - start >= limit)
                return false;
            ::usleep(2000);
        }
    }

private:
    int m_fd = -1;
};

RegStatus load(const QString& path, Document* doc)
{
    // A read error or text that is not an export gives NoAccess, not an empty registry.
    if (!QFileInfo::exists(path))
        return RegStatus::Ok; // nothing stored yet
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return RegStatus::NoAccess;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return RegStatus::NoAccess;
    return parse(decode(bytes), doc) ? RegStatus::Ok : RegStatus::NoAccess;
}

// Reads the whole registry under a shared lock.
RegStatus loadShared(const Registry& reg, Document* doc)
{
    const QFileInfo dir(QFileInfo(reg.filePath()).absolutePath());
    if (!dir.exists())
        return RegStatus::Ok; // a machine where nothing was ever stored
    if (!dir.isDir())
        return RegStatus::NoAccess;
    LockFile lock;
    if (!lock.acquire(reg.lockPath(), false))
        return RegStatus::NoAccess;
    return load(reg.filePath(), doc);
}

} // namespace

// ---- RegValue and RegEdit -----------------------------------------------------------

RegValue RegValue::string(const QString& text)
{
    RegValue v;
    v.type = Type::String;
    v.text = text;
    return v;
}

RegValue RegValue::number(quint32 value)
{
    RegValue v;
    v.type = Type::Dword;
    v.dword = value;
    return v;
}

RegEdit& RegEdit::createKey(const QString& key)
{
    // The fields follow Op's order: kind, key, name, value, mode, mustExist. Mode Create is what
    // makes createsKeys count this op.
    m_ops.push_back({Op::Kind::CreateKey, key, {}, {}, KeyMode::Create, false});
    return *this;
}

RegEdit& RegEdit::deleteKey(const QString& key, bool mustExist)
{
    m_ops.push_back({Op::Kind::DeleteKey, key, {}, {}, KeyMode::MustExist, mustExist});
    return *this;
}

RegEdit& RegEdit::setValue(const QString& key, const QString& name, const RegValue& value, KeyMode mode)
{
    m_ops.push_back({Op::Kind::SetValue, key, name, value, mode, false});
    return *this;
}

RegEdit& RegEdit::setString(const QString& key, const QString& name, const QString& text, KeyMode mode)
{
    return setValue(key, name, RegValue::string(text), mode);
}

RegEdit& RegEdit::setDword(const QString& key, const QString& name, quint32 value, KeyMode mode)
{
    return setValue(key, name, RegValue::number(value), mode);
}

RegEdit& RegEdit::deleteValue(const QString& key, const QString& name)
{
    m_ops.push_back({Op::Kind::DeleteValue, key, name, {}, KeyMode::MustExist, false});
    return *this;
}

bool RegEdit::createsKeys() const
{
    // Decides whether apply may create the missing folder.
    return std::any_of(m_ops.begin(), m_ops.end(), [](const Op& op) { return op.mode == KeyMode::Create; });
}

// ---- Registry -----------------------------------------------------------------------

Registry::Registry(const QString& filePath) : m_path(filePath.isEmpty() ? env::registryPath() : filePath) {}

// Negative values clamp to 0, which means one try.
void Registry::setLockTimeoutMs(int ms) { g_lockTimeoutMs = ms < 0 ? 0 : ms; }

int Registry::lockTimeoutMs() { return g_lockTimeoutMs; }

RegStatus Registry::keyExists(const QString& key) const
{
    Document doc;
    if (const RegStatus st = loadShared(*this, &doc); st != RegStatus::Ok)
        return st;
    // Only whether the key or something below it is stored counts; a key without values still
    // exists.
    return keyPresent(doc, idOf(*keyParts(key, false))) ? RegStatus::Ok : RegStatus::KeyAbsent;
}

RegStatus Registry::readValue(const QString& key, const QString& name, RegValue* out) const
{
    Document doc;
    if (const RegStatus st = loadShared(*this, &doc); st != RegStatus::Ok)
        return st;
    const QString id = idOf(*keyParts(key, false));
    if (!keyPresent(doc, id))
        return RegStatus::KeyAbsent;
    const Section* s = findSection(doc, id);
    // A key present only through sub-keys has no section, so the result is ValueAbsent.
    const Item* item = s ? findValue(*s, name) : nullptr;
    if (!item)
        return RegStatus::ValueAbsent;
    *out = item->value;
    return RegStatus::Ok;
}

RegStatus Registry::readString(const QString& key, const QString& name, QString* out) const
{
    RegValue v;
    if (const RegStatus st = readValue(key, name, &v); st != RegStatus::Ok)
        return st;
    if (v.type != RegValue::Type::String)
        return RegStatus::WrongType;
    *out = v.text;
    return RegStatus::Ok;
}

RegStatus Registry::readDword(const QString& key, const QString& name, quint32* out) const
{
    RegValue v;
    if (const RegStatus st = readValue(key, name, &v); st != RegStatus::Ok)
        return st;
    if (v.type != RegValue::Type::Dword)
        return RegStatus::WrongType;
    *out = v.dword;
    return RegStatus::Ok;
}

RegStatus Registry::readKey(const QString& key, QList<RegNamedValue>* out) const
{
    Document doc;
    if (const RegStatus st = loadShared(*this, &doc); st != RegStatus::Ok)
        return st;
    const QString id = idOf(*keyParts(key, false));
    if (!keyPresent(doc, id))
        return RegStatus::KeyAbsent;
    out->clear();
    // With lines A=1, B=2, a=3, the result is [A=3, B=2].
    if (const Section* s = findSection(doc, id))
        for (const Item& item : s->items)
            if (item.isValue) {
                // a repeated name keeps its place and takes the later value
                auto it = std::find_if(out->begin(), out->end(),
                                       [&](const RegNamedValue& v) { return sameName(v.name, item.name); });
                if (it != out->end())
                    it->value = item.value;
                else
                    out->append({item.name, item.value});
            }
    return RegStatus::Ok;
}

RegStatus Registry::apply(const RegEdit& edit)
{
    const QString dirPath = QFileInfo(m_path).absolutePath();
    const QFileInfo dir(dirPath);
    if (!dir.exists()) {
        // Without a folder, and with no op that creates keys, the ops run on an empty document
        // only to work out the status. Nothing touches the disk: deleteValue gives KeyAbsent,
        // deleteKey without mustExist gives Ok.
        if (!edit.createsKeys()) {
            // Nothing is stored yet, so the edit can only find its keys absent.
            Document empty;
            bool changed = false;
            for (const auto& op : edit.ops())
                if (const RegStatus st = applyOp(empty, op, &changed); st != RegStatus::Ok)
                    return st;
            return RegStatus::Ok;
        }
        // Creates the folder and any missing parents.
        if (!QDir().mkpath(dirPath))
            return RegStatus::NoAccess;
    } else if (!dir.isDir()) {
        return RegStatus::NoAccess;
    }

    LockFile lock;
    // The exclusive lock is held across reading, changing and writing, so no other writer can
    // interleave its own change.
    if (!lock.acquire(lockPath(), true))
        return RegStatus::NoAccess;
    Document doc;
    if (const RegStatus st = load(m_path, &doc); st != RegStatus::Ok)
        return st;
    bool changed = false;
    for (const auto& op : edit.ops())
        if (const RegStatus st = applyOp(doc, op, &changed); st != RegStatus::Ok)
            return st; // nothing has been written
    // An unchanged document is not written back, so a missing file is not created either.
    if (!changed)
        return RegStatus::Ok;

    // QSaveFile writes to a temporary file and renames it over the target on commit. cancelWriting
    // or a failed commit leaves the old file in place.
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return RegStatus::WriteFailed;
    const QByteArray bytes = serialize(doc);
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return RegStatus::WriteFailed;
    }
    return out.commit() ? RegStatus::Ok : RegStatus::WriteFailed;
}

RegStatus Registry::writeString(const QString& key, const QString& name, const QString& text, KeyMode mode)
{
    return apply(RegEdit().setString(key, name, text, mode));
}

RegStatus Registry::writeDword(const QString& key, const QString& name, quint32 value, KeyMode mode)
{
    return apply(RegEdit().setDword(key, name, value, mode));
}

RegStatus Registry::createKey(const QString& key) { return apply(RegEdit().createKey(key)); }

// Unlike RegEdit's default, a missing key here is reported as KeyAbsent.
RegStatus Registry::deleteKey(const QString& key) { return apply(RegEdit().deleteKey(key, true)); }

} // namespace qvw
