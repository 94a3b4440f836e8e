// The recently used client-case list of the entry screen: the last fifteen matters for
// which a new transaction was saved on this workstation, oldest first, kept in memory while
// the program runs and in the file "Recent" + workstation ID of the data directory between
// runs.
//
// Entry layout (one text line, built with "%-8s %-7s %-72s %-7s %-100.100s %-20s %-20s"
// from an empty text and the screen's values; columns counted from 1):
//   1-8     blanks
//   10-16   client code (ClientCode)
//   18-89   client name (ClientName), its client-code note "  ( ... )" blanked
//   91-97   case suffix (CaseSuffix)
//   99-198  case description line (LabelCaseDesc), cut at 100
//   200-219 alternate identifier (AltId)
//   221-240 case mark (LabelDummyReceptor)
// Only the description is cut; a longer value pushes the columns after it along, as the
// format does. Two entries are the same matter when their trimmed client codes and
// trimmed case suffixes are equal.
//
// The window's rows: a sorted copy of the list (entries of one character or less left
// out), an empty separator row before the sixth entry when there are more than five and
// before the eleventh when there are more than ten.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace qvw::timeaids {

// The entry screen's values an entry is built from and filled back into.
struct RecentMatter {
    QString ClientCode;
    QString ClientName;
    QString CaseSuffix;
    QString LabelCaseDesc;
    QString AltId;
    QString LabelDummyReceptor;
};

// The sort choice of the window ("RecentSort" "0", "1", "2").
enum class RecentSort {
    ClientCode = 0,      // client code, then case suffix
    ClientName = 1,      // columns 18-89
    CaseDescription = 2, // columns 99-198
};

// The rows of the window and the entry each row stands for.
struct RecentRows {
    QStringList rows;              // the list box's texts, separators empty
    std::vector<QString> entries;  // the sorted entries (without their sort keys)
    // The entry of a row by the window's mapping (a separator takes the entry above it);
    // nullptr when there is none.
    const QString* entryOfRow(int row) const;
};

class RecentList {
public:
    static constexpr int kLimit = 15;

    // The entry line for the screen's values.
    static QString buildEntry(const RecentMatter& m);
    // The values of an entry, with the padding blanks as stored.
    static RecentMatter matterOf(const QString& entry);
    // The client name with its client-code note ("  ( " up to and including the first
    // ")", at most 14 characters) replaced by blanks.
    static QString blankCodeNote(const QString& clientName);
    static bool sameMatter(const QString& a, const QString& b);

    const QStringList& entries() const { return m_entries; }
    int size() const { return int(m_entries.size()); }
    void clear() { m_entries.clear(); }
    void setEntries(QStringList entries) { m_entries = std::move(entries); }

    // UpdateRecentList: a full list first loses its oldest entry (even when nothing is
    // then added); the matter is appended unless it is already listed. True when added.
    bool update(const RecentMatter& m);

    // The window's rows for a sort choice.
    RecentRows rows(RecentSort sort) const;

    // Replaces the list by the file's lines; a missing or unreadable file leaves it empty.
    void load(const QString& path);
    // Writes the whole list to `path` through a temporary file that is synced and renamed
    // over it, so the file is never half written. False when it could not be written (the
    // old file then stays as it was).
    bool save(const QString& path) const;

    // The recent file of a data directory and workstation (an existing file under any
    // letter case, else "Recent" + ID).
    static QString filePath(const QString& dataDir, const QString& workstationId);

private:
    QStringList m_entries;
};

} // namespace qvw::timeaids
