// The conflicts check: who among the firm's clients, matters and known parties carries a
// name the user types.
//
// Where it looks:
//   client names       YClient.lf: first and last name and the second name line
//   case descriptions  YCase.lf description line and the lines of cdesc.lf
//   case addresses     CaseAddr.lf: full name and second name line of each address
//   conflict file      Conflict.lc in the host program folder ("HostDir"), when there is
//                      one: 178-byte records known only by their length, read as text
// Matching: the typed text and the stored texts are split into words of letters and
// digits, folded to lower case without accents ("Müller" is "muller"). An entry matches
// when every typed word begins a word of the entry, in any order: "smith j" finds
// "John Smith" and "Smith, Jane".
//
// The index is built once per validation set (the files are read whole, sequentially)
// and answers each search from memory: a sorted word list and, per word, the entries
// holding it. It notes the size and time of every file it read, so a new validation set
// or conflict file is seen and the index built again.
//
// Results: a client-name match lists every matter of the client (a client without one
// gets a row of its own); other matches list their matter; conflict-file matches name
// no client. Status: "Open" or "Closed" for a matter ("Closed" when its first status is
// "X" or it carries a closing date), empty otherwise.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

namespace qvw::notes {

enum class MatchSource {
    ClientName,      // YClient.lf names
    CaseDescription, // YCase.lf and cdesc.lf
    CaseAddress,     // CaseAddr.lf names
    ConflictFile,    // Conflict.lc
};
QString sourceText(MatchSource source);

struct ConflictMatch {
    QString clientCode;
    QString clientName;
    QString caseSuffix;
    QString caseDescription;
    QString status;   // "Open", "Closed" or empty
    MatchSource source = MatchSource::ClientName;
    QString matched;  // the stored text that matched
};

// Words of `text` as the index keeps them: lower case, accents removed, split at every
// character that is neither letter nor digit.
std::vector<std::string> conflictWords(const QString& text);

class ConflictIndex {
public:
    struct Sources {
        QString masterDir;
        QString hostDir; // empty: no conflict file
    };

    // Reads every source; false with `error` when the client or case file cannot be read
    // (the optional files are skipped when absent). The old index stays until the new
    // one is complete.
    bool build(const Sources& sources, QString& error);
    // True when built from these folders and none of the files changed since.
    bool upToDate(const Sources& sources) const;
    bool built() const { return m_built; }

    // Every match of `query`, by client code and case suffix; empty for a query without
    // words.
    std::vector<ConflictMatch> search(const QString& query) const;

    std::size_t entryCount() const { return m_entries.size(); }

private:
    struct ClientInfo {
        QString code;
        QString name;
        std::vector<std::uint32_t> cases; // indexes into m_cases
        std::uint32_t rank = 0;           // place by code among clients and matters
    };
    struct CaseInfo {
        std::uint32_t client = 0; // index into m_clients; kNone when the client is unknown
        QString suffix;
        QString description;
        bool closed = false;
        std::uint32_t rank = 0; // place by client code and suffix
    };
    struct Entry {
        MatchSource source;
        std::uint32_t owner; // client (ClientName), case (description, address), none
        QString text;
    };
    struct FileStamp {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const FileStamp&) const = default;
    };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    static std::vector<FileStamp> stamps(const Sources& sources);
    void addEntry(MatchSource source, std::uint32_t owner, const QString& text);
    void finishWords();
    // The places of the clients and matters in the result order (client code, suffix).
    void rankRows();
    // The entries that hold a word beginning with `prefix`, sorted.
    std::vector<std::uint32_t> entriesWithPrefix(const std::string& prefix) const;

    bool m_built = false;
    Sources m_sources;
    std::vector<FileStamp> m_stamps;
    std::vector<ClientInfo> m_clients;
    std::vector<CaseInfo> m_cases;
    std::vector<Entry> m_entries;
    // (word, entry) pairs while building; then the sorted words and their entries.
    std::vector<std::pair<std::string, std::uint32_t>> m_pairs;
    std::vector<std::string> m_words;
    std::vector<std::uint32_t> m_wordStart; // m_postings[m_wordStart[i] .. m_wordStart[i+1])
    std::vector<std::uint32_t> m_postings;
};

// The list as it is printed or saved: a heading with the searched name and one block of
// aligned columns.
QString conflictReport(const QString& query, const std::vector<ConflictMatch>& matches);

} // namespace qvw::notes
