// The recently used client-case list; see RecentList.h.
#include "time/RecentList.h"

#include "platform/FileNames.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace qvw::timeaids {

namespace {

// Column starts (0-based) of the entry layout.
constexpr int kCodeAt = 9, kCodeLen = 7;
// Each start is the previous start plus its length plus one separating blank. For example, the
// code at 9 with length 7 ends at 15, the blank sits at 16, and the name starts at 17.
constexpr int kNameAt = 17, kNameLen = 72;
constexpr int kSuffixAt = 90, kSuffixLen = 7;
constexpr int kDescAt = 98, kDescLen = 100;
constexpr int kAltAt = 199, kAltLen = 20;
constexpr int kMarkAt = 220, kMarkLen = 20;

// Pads with blanks to the width but never cuts, because truncate is false.
QString pad(const QString& s, int width) { return s.leftJustified(width, QLatin1Char(' '), false); }

QString sortKey(const QString& entry, RecentSort sort)
{
    switch (sort) {
    case RecentSort::ClientName:
        return entry.mid(kNameAt, kNameLen);
    case RecentSort::CaseDescription:
        return entry.mid(kDescAt, kDescLen);
    case RecentSort::ClientCode:
        break;
    }
    // ClientCode breaks out to here: the code columns followed by the suffix columns. On a short
    // entry, mid yields shorter or empty parts.
    return entry.mid(kCodeAt, kCodeLen) + entry.mid(kSuffixAt, kSuffixLen);
}

// A line of the file: UTF-8 as this program writes it, Latin-1 for a file from elsewhere.
QString decodeLine(const QByteArray& bytes)
{
    // Any U+FFFD in the result counts as a failed UTF-8 decode, and the whole line is then read as
    // Latin-1.
    const QString utf8 = QString::fromUtf8(bytes);
    if (!utf8.contains(QChar(QChar::ReplacementCharacter)))
        return utf8;
    return QString::fromLatin1(bytes);
}

bool writeAll(int fd, const QByteArray& data)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    // ::write may write only part of the data, so the loop continues from where it stopped. EINTR
    // is retried, and any other error returns false.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

QString RecentList::blankCodeNote(const QString& clientName)
{
    QString name = clientName;
    const int at = int(name.indexOf(QLatin1String("  ( ")));
    if (at < 0)
        return name;
    // Blanking stops after the first ")" or after 14 characters, whichever comes first, and the
    // length is kept. For example, "Name  ( 42 )" has at = 4, so indices 4 to 11 become blanks and
    // the result is "Name" plus 8 blanks.
    for (int i = at, n = 0; i < name.size() && n < 14; ++i, ++n) {
        const bool closing = name[i] == QLatin1Char(')');
        name[i] = QLatin1Char(' ');
        if (closing)
            break;
    }
    return name;
}

QString RecentList::buildEntry(const RecentMatter& m)
{
    // Only the description is cut with left(), so a value longer than its width shifts every later
    // column. matterOf would then read those columns from the wrong place.
    return pad(QString(), 8) + QLatin1Char(' ') + pad(m.ClientCode, kCodeLen) + QLatin1Char(' ')
           + pad(blankCodeNote(m.ClientName), kNameLen) + QLatin1Char(' ') + pad(m.CaseSuffix, kSuffixLen)
           + QLatin1Char(' ') + pad(m.LabelCaseDesc.left(kDescLen), kDescLen) + QLatin1Char(' ')
           + pad(m.AltId, kAltLen) + QLatin1Char(' ') + pad(m.LabelDummyReceptor, kMarkLen);
}

RecentMatter RecentList::matterOf(const QString& entry)
{
    RecentMatter m;
    // The fields keep their padding blanks. sameMatter and rows() trim where they compare or
    // display.
    m.ClientCode = entry.mid(kCodeAt, kCodeLen);
    m.ClientName = entry.mid(kNameAt, kNameLen);
    m.CaseSuffix = entry.mid(kSuffixAt, kSuffixLen);
    m.LabelCaseDesc = entry.mid(kDescAt, kDescLen);
    m.AltId = entry.mid(kAltAt, kAltLen);
    m.LabelDummyReceptor = entry.mid(kMarkAt, kMarkLen);
    return m;
}

bool RecentList::sameMatter(const QString& a, const QString& b)
{
    // Names, descriptions and the other columns are ignored. Only the trimmed code and suffix
    // decide.
    return a.mid(kCodeAt, kCodeLen).trimmed() == b.mid(kCodeAt, kCodeLen).trimmed()
           && a.mid(kSuffixAt, kSuffixLen).trimmed() == b.mid(kSuffixAt, kSuffixLen).trimmed();
}

bool RecentList::update(const RecentMatter& m)
{
    // The oldest entry is dropped before the duplicate check. A full list given a matter already
    // present therefore ends with 14 entries and returns false.
    if (m_entries.size() >= kLimit)
        m_entries.removeFirst();
    const QString entry = buildEntry(m);
    // A matter that is already listed keeps its old place; it is not moved to the end.
    for (const QString& e : m_entries)
        if (sameMatter(e, entry))
            return false;
    m_entries.append(entry);
    return true;
}

const QString* RecentRows::entryOfRow(int row) const
{
    int index = row;
    // Separators sit at rows 5 and 11, so those rows fall back to the entry above. For example,
    // row 5 gives index 4, row 11 gives index 9 and row 12 gives index 10.
    if (row >= 11)
        index = row - 2;
    else if (row >= 5)
        index = row - 1;
    // A negative row, as a list without a current row gives, yields nullptr. So does a row past
    // the last entry.
    if (row < 0 || index < 0 || index >= int(entries.size()))
        return nullptr;
    return &entries[static_cast<std::size_t>(index)];
}

RecentRows RecentList::rows(RecentSort sort) const
{
    struct Keyed {
        QString key;
        QString entry;
    };
    std::vector<Keyed> sorted;
    for (const QString& e : m_entries)
        if (e.size() > 1)
            sorted.push_back({sortKey(e, sort).leftJustified(100, QLatin1Char(' ')) + e, e});
    // The comparison ignores letter case. The stable sort keeps list order for keys that are equal
    // apart from case.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Keyed& a, const Keyed& b) {
        return QString::compare(a.key, b.key, Qt::CaseInsensitive) < 0;
    });

    // The width is taken over every entry, including the short ones left out above. The widest
    // trimmed client code plus 2 sets the first column of every row.
    int codeWidth = 0;
    for (const QString& e : m_entries)
        codeWidth = std::max(codeWidth, int(e.mid(kCodeAt, kCodeLen).trimmed().size()));

    RecentRows out;
    const int count = int(sorted.size());
    for (int i = 0; i < count; ++i) {
        // Separators go before sorted positions 5 and 10, and only when that position holds an
        // entry, so a separator is never the last row.
        if ((i == 5 && count > 5) || (i == 10 && count > 10))
            out.rows.append(QString());
        const QString& e = sorted[static_cast<std::size_t>(i)].entry;
        out.rows.append(pad(e.mid(kCodeAt, kCodeLen).trimmed(), codeWidth + 2)
                        + pad(e.mid(kSuffixAt, kSuffixLen).trimmed(), 7) + QStringLiteral("  ")
                        + pad(e.mid(kNameAt, kNameLen).left(35), 35) + QStringLiteral("  ")
                        + e.mid(kDescAt, kDescLen).trimmed());
        // entries holds only real entries in row order. entryOfRow maps rows past each separator
        // back onto it.
        out.entries.push_back(e);
    }
    return out;
}

QString RecentList::filePath(const QString& dataDir, const QString& workstationId)
{
    return findNoCase(dataDir, QStringLiteral("Recent") + workstationId);
}

void RecentList::load(const QString& path)
{
    // The list is cleared first, so an open failure leaves it empty.
    m_entries.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // Both "\n" and "\r" are stripped, so CRLF files load the same. Every line becomes an
        // entry, including empty ones, which rows() then leaves out.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        m_entries.append(decodeLine(line));
    }
}

bool RecentList::save(const QString& path) const
{
    QByteArray data;
    for (const QString& e : m_entries) {
        data += e.toUtf8();
        data += '\n';
    }
    const QByteArray target = QFile::encodeName(path);
    // The temporary file sits beside the target, so the rename stays within one directory. O_TRUNC
    // discards any stale temporary file left from an earlier failed save.
    const QByteArray temp = target + ".tmp";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // fsync runs before the rename, so the data is on disk before the target name points to it.
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // On any failure the temporary file is deleted and the existing target is left as it was.
    if (!written || !closed || std::rename(temp.constData(), target.constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    // The rename itself lasts only once the folder is written.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // Failures to open or sync the folder are ignored; the save still reports true.
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace qvw::timeaids
