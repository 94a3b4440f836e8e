// The conflicts check's index: built by reading the files straight through the record
// manager (they are only read, and the record-file slots of the client and case files
// stay with the entry's lookups), searched from memory.
#include "notes/ConflictIndex.h"

#include "data/HostLayouts.h"
#include "platform/FileNames.h"
#include "recman/RecordManager.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <functional>

namespace qvw::notes {

namespace L = qvw::layout;

namespace {

const char* const kClientFile = "YClient.lf";
const char* const kCaseFile = "YCase.lf";
const char* const kCaseDescFile = "cdesc.lf";
const char* const kCaseAddrFile = "CaseAddr.lf";
const char* const kConflictFile = "Conflict.lc";

// Reads every record of the file at `path` in stored order. False with `error` when it
// cannot be opened or read.
bool readAll(const QString& path, const std::function<void(const QByteArray&)>& each, QString& error)
{
    std::unique_ptr<recman::RecordFile> file;
    // The path is opened with native separators. A failed open skips the loop and falls through to
    // the error message with the open status.
    int st = recman::engine().open(QDir::toNativeSeparators(path).toStdString(), file);
    if (st == recman::Ok) {
        recman::Bytes rec;
        // Reads with getFirst(0, ...) and then getNext until the status is no longer Ok. Only
        // EndOfFile counts as reaching the end; any other status is reported with its text and
        // number.
        st = file->getFirst(0, rec);
        while (st == recman::Ok) {
            // Each record is handed to the callback as a QByteArray holding exactly the record's
            // bytes.
            each(QByteArray(rec.data(), static_cast<qsizetype>(rec.size())));
            st = file->getNext(rec);
        }
        if (st == recman::EndOfFile)
            return true;
    }
    error = QStringLiteral("The file %1 could not be read: %2 (status %3).")
                .arg(QDir::toNativeSeparators(path), QString::fromLatin1(recman::statusText(st)))
                .arg(st);
    return false;
}

QString clientName(const QByteArray& r)
{
    const QString first = L::fieldTrimmed(r, L::YClient::FirstName);
    const QString last = L::fieldTrimmed(r, L::YClient::LastName);
    // Gives "Smith, John" when both names are present. With one name missing the other stands
    // alone, and with both missing the result is empty.
    if (first.isEmpty())
        return last;
    if (last.isEmpty())
        return first;
    return last + QStringLiteral(", ") + first;
}

QString joined(std::initializer_list<QString> parts)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty())
            kept << p;
    // Empty parts are skipped, so "John", "", "Smith" gives "John / Smith". All empty gives an
    // empty string, which addEntry then drops for having no words.
    return kept.join(QStringLiteral(" / "));
}

bool startsWith(const std::string& word, const std::string& prefix)
{
    // The size test comes first so that compare never reads past the end of word.
    return word.size() >= prefix.size() && word.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

QString sourceText(MatchSource source)
{
    switch (source) {
    case MatchSource::ClientName:
        return QStringLiteral("Client name");
    case MatchSource::CaseDescription:
        return QStringLiteral("Case description");
    case MatchSource::CaseAddress:
        return QStringLiteral("Case address");
    case MatchSource::ConflictFile:
        return QStringLiteral("Conflict file");
    }
    // Reached only for a value outside the four named sources.
    return {};
}

std::vector<std::string> conflictWords(const QString& text)
{
    std::vector<std::string> words;
    // NFKD splits an accented letter into its base letter and a combining mark, and case folding
    // removes case. So "José" and "JOSE" give the same word "jose".
    const QString folded = text.normalized(QString::NormalizationForm_KD).toCaseFolded();
    QString current;
    const auto flush = [&] {
        if (!current.isEmpty())
            words.push_back(current.toStdString());
        current.clear();
    };
    for (const QChar c : folded) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue; // the accent of a decomposed letter
        // Any character that is not a letter or digit ends a word, so "O'Neil & Co." gives "o",
        // "neil" and "co". Repeated words are kept at this stage.
        if (c.isLetterOrNumber())
            current += c;
        else
            flush();
    }
    flush();
    return words;
}

std::vector<ConflictIndex::FileStamp> ConflictIndex::stamps(const Sources& sources)
{
    std::vector<FileStamp> out;
    const auto stamp = [&out](const QString& dir, const char* name) {
        FileStamp s;
        if (!dir.isEmpty()) {
            s.path = findNoCase(dir, QString::fromLatin1(name));
            const QFileInfo info(s.path);
            if (info.exists()) {
                s.size = info.size();
                s.modified = info.lastModified();
            }
        }
        // A stamp is pushed for every name, even when the directory is empty or the file is
        // missing. The list therefore always has five entries in a fixed order: client, case, case
        // description and case address from masterDir, then the conflict file from hostDir. build
        // reads them by position.
        out.push_back(s);
    };
    for (const char* name : {kClientFile, kCaseFile, kCaseDescFile, kCaseAddrFile})
        stamp(sources.masterDir, name);
    stamp(sources.hostDir, kConflictFile);
    return out;
}

bool ConflictIndex::upToDate(const Sources& sources) const
{
    // An index that was never built is never up to date. Otherwise both directories must match,
    // and freshly taken stamps must compare equal to those taken at build time.
    return m_built && sources.masterDir == m_sources.masterDir && sources.hostDir == m_sources.hostDir &&
           stamps(sources) == m_stamps;
}

void ConflictIndex::addEntry(MatchSource source, std::uint32_t owner, const QString& text)
{
    const std::vector<std::string> words = conflictWords(text);
    // Text with no word at all, such as only punctuation, is not stored.
    if (words.empty())
        return;
    // An entry's index is its position in m_entries. Each of its words is paired with that index,
    // with repeats kept until finishWords.
    const auto index = static_cast<std::uint32_t>(m_entries.size());
    m_entries.push_back({source, owner, text});
    for (const std::string& w : words)
        m_pairs.emplace_back(w, index);
}

void ConflictIndex::finishWords()
{
    // Sorting the (word, entry) pairs groups each word's entries in ascending order, and unique
    // drops a word that repeats within one entry.
    std::sort(m_pairs.begin(), m_pairs.end());
    m_pairs.erase(std::unique(m_pairs.begin(), m_pairs.end()), m_pairs.end());
    m_words.clear();
    m_wordStart.clear();
    m_postings.clear();
    m_postings.reserve(m_pairs.size());
    // Lays the postings out per word. m_words holds each distinct word once, in sorted order, and
    // word i's entries run from m_postings[m_wordStart[i]] up to m_wordStart[i + 1]. For the pairs
    // (acme,1), (smith,0), (smith,2) this gives words [acme, smith], starts [0, 1, 3] and postings
    // [1, 0, 2].
    for (auto& [word, entry] : m_pairs) {
        if (m_words.empty() || m_words.back() != word) {
            m_words.push_back(word);
            m_wordStart.push_back(static_cast<std::uint32_t>(m_postings.size()));
        }
        m_postings.push_back(entry);
    }
    // The closing start makes m_wordStart[i + 1] valid for the last word too.
    m_wordStart.push_back(static_cast<std::uint32_t>(m_postings.size()));
    // The pairs are needed only while building, so their memory is released.
    m_pairs.clear();
    m_pairs.shrink_to_fit();
}

bool ConflictIndex::build(const Sources& sources, QString& error)
{
    // Everything is built into a fresh index and moved into *this only at the end. Any failure
    // therefore returns with the current index and its stamps unchanged.
    ConflictIndex next;
    next.m_sources = sources;
    next.m_stamps = stamps(sources);
    const std::vector<FileStamp>& files = next.m_stamps;
    // The client and case files, by their position in stamps, are required, and a negative size
    // marks a file that was not found. The other three files are read only when found.
    if (files[0].size < 0 || files[1].size < 0) {
        error = QStringLiteral("The client and case files were not found in %1.")
                    .arg(QDir::toNativeSeparators(sources.masterDir.isEmpty() ? QStringLiteral(".") : sources.masterDir));
        return false;
    }

    std::map<QByteArray, std::uint32_t> clientByCode;
    if (!readAll(files[0].path,
                 [&](const QByteArray& r) {
                     ClientInfo c;
                     c.code = L::fieldTrimmed(r, L::YClient::Code);
                     c.name = clientName(r);
                     const auto index = static_cast<std::uint32_t>(next.m_clients.size());
                     // Clients are looked up by clientKey of the code. emplace keeps the first
                     // client when a code is duplicated.
                     clientByCode.emplace(L::clientKey(c.code), index);
                     next.m_clients.push_back(c);
                     // A client's searchable text joins the first name, last name and second name
                     // line, so a query can match any of them.
                     next.addEntry(MatchSource::ClientName, index,
                                   joined({L::fieldTrimmed(r, L::YClient::FirstName),
                                           L::fieldTrimmed(r, L::YClient::LastName),
                                           L::fieldTrimmed(r, L::YClient::SecondNameLine)}));
                 },
                 error))
        return false;

    std::map<QByteArray, std::uint32_t> caseByKey;
    if (!readAll(files[1].path,
                 [&](const QByteArray& r) {
                     CaseInfo k;
                     const QString code = L::fieldTrimmed(r, L::YCase::ClientCode);
                     const auto found = clientByCode.find(L::clientKey(code));
                     // A case whose client code matches no client keeps kNone and is listed under
                     // no client.
                     k.client = found == clientByCode.end() ? kNone : found->second;
                     k.suffix = L::fieldTrimmed(r, L::YCase::CaseSuffix);
                     k.description = L::fieldTrimmed(r, L::YCase::DescLine1);
                     // A case is closed when its first status field is "X" or a closing date is
                     // filled in.
                     k.closed = L::fieldText(r, L::YCase::Status1) == QLatin1String("X") ||
                                !L::fieldTrimmed(r, L::YCase::DateClosed).isEmpty();
                     const auto index = static_cast<std::uint32_t>(next.m_cases.size());
                     // caseByKey lets the description and address files find the case they belong
                     // to. A duplicated key keeps the first case.
                     caseByKey.emplace(L::caseKey(code, k.suffix), index);
                     if (k.client != kNone)
                         next.m_clients[k.client].cases.push_back(index);
                     next.m_cases.push_back(k);
                     next.addEntry(MatchSource::CaseDescription, index, k.description);
                 },
                 error))
        return false;

    const auto caseOf = [&caseByKey](const QByteArray& key) {
        const auto found = caseByKey.find(key);
        return found == caseByKey.end() ? kNone : found->second;
    };
    if (files[2].size >= 0 &&
        !readAll(files[2].path,
                 [&](const QByteArray& r) {
                     const std::uint32_t k = caseOf(L::caseKey(L::fieldTrimmed(r, L::Cdesc::ClientCode),
                                                               L::fieldTrimmed(r, L::Cdesc::CaseSuffix)));
                     // Description lines of unknown cases are dropped. Lines of known cases add
                     // entries owned by that case, so they match like its first description line.
                     if (k != kNone)
                         next.addEntry(MatchSource::CaseDescription, k, L::fieldTrimmed(r, L::Cdesc::Descr));
                 },
                 error))
        return false;
    if (files[3].size >= 0 &&
        !readAll(files[3].path,
                 [&](const QByteArray& r) {
                     // The code field holds the client code in its first seven bytes and the case
                     // suffix after them.
                     const QByteArray code = L::fieldBytes(r, L::CaseAddr::Code);
                     const std::uint32_t k = caseOf(L::caseKey(QString::fromLatin1(code.left(7)),
                                                               QString::fromLatin1(code.mid(7))));
                     if (k != kNone)
                         next.addEntry(MatchSource::CaseAddress, k,
                                       joined({L::fieldTrimmed(r, L::CaseAddr::FullName),
                                               L::fieldTrimmed(r, L::CaseAddr::SecondNameLine)}));
                 },
                 error))
        return false;
    if (files[4].size >= 0 &&
        !readAll(files[4].path,
                 [&](const QByteArray& r) {
                     // Known only by its length: everything after the record number is text.
                     const QString text = QString::fromLatin1(r.mid(4)).simplified();
                     // Conflict-file entries belong to no client and no case.
                     next.addEntry(MatchSource::ConflictFile, kNone, text);
                 },
                 error))
        return false;

    next.finishWords();
    next.rankRows();
    // Postings are laid out and ranks set before the index counts as built.
    next.m_built = true;
    *this = std::move(next);
    return true;
}

void ConflictIndex::rankRows()
{
    struct Row {
        const QString* code;
        const QString* suffix;
        bool isCase;
        std::uint32_t index;
    };
    static const QString none;
    std::vector<Row> rows;
    rows.reserve(m_cases.size() + m_clients.size());
    for (std::uint32_t k = 0; k < m_cases.size(); ++k) {
        const CaseInfo& c = m_cases[k];
        // The rows point into m_clients and m_cases, which do not change while ranking.
        rows.push_back({c.client == kNone ? &none : &m_clients[c.client].code, &c.suffix, true, k});
    }
    for (std::uint32_t i = 0; i < m_clients.size(); ++i)
        rows.push_back({&m_clients[i].code, &none, false, i});
    // Cases and clients are ranked together by client code, then suffix. A client row has an empty
    // suffix, so it comes just before its own cases, and cases with no client have an empty code,
    // so they come first.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (*a.code != *b.code)
            return *a.code < *b.code;
        return *a.suffix < *b.suffix;
    });
    for (std::uint32_t r = 0; r < rows.size(); ++r) {
        // A row's rank is its position in this order, which gives search a number to sort by
        // instead of comparing texts.
        if (rows[r].isCase)
            m_cases[rows[r].index].rank = r;
        else
            m_clients[rows[r].index].rank = r;
    }
}

std::vector<std::uint32_t> ConflictIndex::entriesWithPrefix(const std::string& prefix) const
{
    std::vector<std::uint32_t> out;
    // Words with a given prefix sort together, starting at the first word not less than the
    // prefix. The scan stops at the first word that lacks it.
    auto it = std::lower_bound(m_words.begin(), m_words.end(), prefix);
    std::size_t ranges = 0;
    for (; it != m_words.end() && startsWith(*it, prefix); ++it) {
        const auto i = static_cast<std::size_t>(it - m_words.begin());
        out.insert(out.end(), m_postings.begin() + m_wordStart[i], m_postings.begin() + m_wordStart[i + 1]);
        ++ranges;
    }
    // A single word's postings are already ascending and distinct. Postings from several words are
    // merged by sorting and removing duplicates, so the result is always sorted, as
    // set_intersection in search needs.
    if (ranges > 1) {
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
    return out;
}

std::vector<ConflictMatch> ConflictIndex::search(const QString& query) const
{
    std::vector<ConflictMatch> out;
    std::vector<std::string> words = conflictWords(query);
    // A query with no words, or an index never built, gives no matches.
    if (words.empty() || !m_built)
        return out;
    // The longest words first: they narrow the candidates fastest.
    std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    words.erase(std::unique(words.begin(), words.end()), words.end());
    std::vector<std::uint32_t> hits = entriesWithPrefix(words.front());
    // Each query word is a prefix that must match some word of the same entry, so "smi jo" finds
    // "Smith / John" but not "Smith / Mary". The loop stops once no candidates remain.
    for (std::size_t i = 1; i < words.size() && !hits.empty(); ++i) {
        const std::vector<std::uint32_t> more = entriesWithPrefix(words[i]);
        std::vector<std::uint32_t> both;
        std::set_intersection(hits.begin(), hits.end(), more.begin(), more.end(), std::back_inserter(both));
        hits.swap(both);
    }
    // The rows in result order by number (client and matter rank, then source), and
    // only then as texts: a common prefix can match a good part of the firm.
    struct Row {
        std::uint64_t order;
        std::uint32_t entry;
        std::uint32_t kase; // kNone: the entry's client has no matter, or no client at all
    };
    std::vector<Row> rows;
    const auto orderOf = [](std::uint64_t group, std::uint32_t rank, MatchSource source) {
        // The sort number packs the group above bit 40, the rank into bits 8 to 39 and the source
        // into the low 8 bits. Group 1, rank 3 and source value 2 give 2^40 + 3 * 256 + 2. Group 0
        // holds client names and cases with a client, group 1 cases without a client, and group 2
        // conflict-file entries.
        return group << 40 | std::uint64_t(rank) << 8 | std::uint64_t(source);
    };
    for (std::uint32_t e : hits) {
        const Entry& entry = m_entries[e];
        switch (entry.source) {
        case MatchSource::ClientName: {
            const ClientInfo& client = m_clients[entry.owner];
            // A client name match becomes one row per matter of that client, each ordered by the
            // matter's rank so it sits with that matter's other matches. A client without matters
            // gets one row at its own rank.
            if (client.cases.empty())
                rows.push_back({orderOf(0, client.rank, entry.source), e, kNone});
            for (std::uint32_t k : client.cases)
                rows.push_back({orderOf(0, m_cases[k].rank, entry.source), e, k});
            break;
        }
        case MatchSource::CaseDescription:
        case MatchSource::CaseAddress:
            rows.push_back({orderOf(m_cases[entry.owner].client == kNone ? 1 : 0, m_cases[entry.owner].rank, entry.source),
                            e, entry.owner});
            break;
        case MatchSource::ConflictFile:
            // Conflict-file entries have no rank, so their entry index orders them, which keeps
            // them in file order.
            rows.push_back({orderOf(2, e, entry.source), e, kNone});
            break;
        }
    }
    // Only the numbers are compared here; the texts are copied into the matches afterwards, once
    // per row.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.order < b.order; });
    out.reserve(rows.size());
    for (const Row& r : rows) {
        const Entry& e = m_entries[r.entry];
        ConflictMatch m;
        m.source = e.source;
        m.matched = e.text;
        // A matter row carries the client, the matter and its Open or Closed status. A client row
        // without a matter carries only the client, and a conflict-file row carries only its
        // source and text.
        if (r.kase != kNone) {
            const CaseInfo& c = m_cases[r.kase];
            if (c.client != kNone) {
                m.clientCode = m_clients[c.client].code;
                m.clientName = m_clients[c.client].name;
            }
            m.caseSuffix = c.suffix;
            m.caseDescription = c.description;
            m.status = c.closed ? QStringLiteral("Closed") : QStringLiteral("Open");
        } else if (e.source == MatchSource::ClientName) {
            m.clientCode = m_clients[e.owner].code;
            m.clientName = m_clients[e.owner].name;
        }
        out.push_back(std::move(m));
    }
    return out;
}

QString conflictReport(const QString& query, const std::vector<ConflictMatch>& matches)
{
    QStringList lines;
    lines << QStringLiteral("Conflicts check for \"%1\"").arg(query.simplified());
    // Gives "1 match", otherwise "0 matches", "2 matches" and so on.
    lines << (matches.size() == 1 ? QStringLiteral("1 match") : QStringLiteral("%1 matches").arg(matches.size()));
    lines << QString();
    const auto row = [](const QString& client, const QString& name, const QString& kase, const QString& status,
                        const QString& where, const QString& matched) {
        // Each column is cut to its width and padded on the right, since a negative width
        // left-aligns. The matched text comes last and is not cut, and the whole line is then
        // trimmed of surrounding blanks.
        return QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(client.left(7), -7)
            .arg(name.left(30), -30)
            .arg(kase.left(7), -7)
            .arg(status.left(6), -6)
            .arg(where.left(16), -16)
            .arg(matched)
            .trimmed();
    };
    lines << row(QStringLiteral("Client"), QStringLiteral("Name"), QStringLiteral("Case"), QStringLiteral("Status"),
                 QStringLiteral("Where"), QStringLiteral("Matched text"));
    for (const ConflictMatch& m : matches)
        lines << row(m.clientCode, m.clientName, m.caseSuffix, m.status, sourceText(m.source), m.matched);
    // The report ends with a newline after its last line.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace qvw::notes
