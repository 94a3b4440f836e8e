// The demo workstation batch; see DemoBatch.h.
#include "DemoBatch.h"

#include "RecordBuilder.h"
#include "RecordFileOpen.h"

#include "data/BatchLayouts.h"
#include "data/DateFmtu.h"
#include "data/HostLayouts.h"
#include "data/RecordFileOps.h"
#include "platform/Abort.h"
#include "platform/FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace qvw::qvwhost {

namespace {

using namespace layout;

struct CaseChoice {
    std::string client; // as stored (7)
    std::string suffix; // trimmed
};

// The usable master data: open cases to post to, active employees, grouping codes per transaction
// kind, and narrative codes for descriptions.
struct Master {
    std::vector<CaseChoice> cases;
    std::vector<std::string> employees;        // trimmed codes
    std::vector<std::string> groups[4];        // fee, direct cost, indirect cost, trust
    std::vector<std::string> narrativeCodes;   // three characters
};

// Returns an empty string when the record ends before the field does, so a caller taking
// `.c_str()[0]` then sees '\0' and no letter test matches.
std::string field(const recman::Bytes& r, const Field& f)
{
    return f.offset() + f.length <= static_cast<int>(r.size()) ? r.substr(static_cast<std::size_t>(f.offset()), static_cast<std::size_t>(f.length))
                                                                : std::string();
}

// Strips trailing spaces and NULs but only leading spaces; for example "  AB \0" becomes "AB".
std::string trimmed(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    std::size_t start = 0;
    while (start < s.size() && s[start] == ' ')
        ++start;
    return s.substr(start);
}

// No electronic-billing codes are required when the digit names none.
bool noCodesRequired(char digit)
{
    // Only '0' and '8' pass among the hex digits, because no other value from 0 to 15 has its low
    // three bits clear; 'C' (12) gives 12 & 7 = 4 and needs codes, while a non-hex character such
    // as a space or '\0' needs none.
    if (digit == '0' || digit == '8')
        return true;
    const bool hex = (digit >= '0' && digit <= '9') || (digit >= 'A' && digit <= 'F');
    if (!hex)
        return true;
    const int value = digit <= '9' ? digit - '0' : digit - 'A' + 10;
    return (value & 7) == 0;
}

template <class Each>
bool readAll(const QString& path, QString& problem, Each each)
{
    // A record that fails to read ends the loop quietly, and the function still returns true; only
    // a failed open returns false.
    std::unique_ptr<recman::RecordFile> file = openForReading(path, problem);
    if (!file)
        return false;
    recman::Bytes r;
    for (int st = file->getFirst(0, r); st == recman::Ok; st = file->getNext(r))
        each(r);
    return true;
}

bool readMaster(const QString& dir, Master& m, QString& problem)
{
    // Clients: the requirement digit (position 385) and whether they are listed at all.
    std::unordered_map<std::string, char> clients;
    // The key is the client code as stored, not trimmed, so that it matches the case records'
    // client field byte for byte.
    if (!readAll(dir + QStringLiteral("/YClient.lf"), problem,
                 [&](const recman::Bytes& r) { clients[field(r, YClient::Code)] = field(r, YClient::Active).c_str()[0]; }))
        return false;
    if (!readAll(dir + QStringLiteral("/YCase.lf"), problem, [&](const recman::Bytes& r) {
            const std::string client = field(r, YCase::ClientCode);
            const auto c = clients.find(client);
            if (c == clients.end() || c->second >= '8')
                return; // no such client, or an inactive one
            const char status1 = field(r, YCase::Status1).c_str()[0];
            const char status2 = field(r, YCase::Status2).c_str()[0];
            // Open matters that take fees and costs and need no question.
            if (status1 == 'X' || status1 == 'P' || status2 == 'R' || status2 == 'D' || status2 == 'F' || status2 == 'N')
                return;
            // When the client's digit is '0', the case's own digit at offset 112 decides; a record
            // too short to hold it counts as '0', which needs no codes.
            const char caseDigit = r.size() >= 113 ? r[112] : '0';
            const char digit = (c->second == '0' || c->second == '8') ? caseDigit : c->second;
            if (!noCodesRequired(digit))
                return;
            m.cases.push_back({client, trimmed(field(r, YCase::CaseSuffix))});
        }))
        return false;
    if (!readAll(dir + QStringLiteral("/YEmpl.lf"), problem, [&](const recman::Bytes& r) {
            // Byte 68 set to 'N' marks an inactive employee, and blank codes are dropped too, so
            // every listed employee has a usable code.
            if (r.size() >= 69 && r[68] == 'N')
                return; // inactive
            const std::string code = trimmed(field(r, YEmpl::EmployeeCode));
            if (!code.empty())
                m.employees.push_back(code);
        }))
        return false;
    if (!readAll(dir + QStringLiteral("/YTable.lf"), problem, [&](const recman::Bytes& r) {
            const char type = field(r, YTable::TypeCode).c_str()[0];
            const char letter = field(r, YTable::TransactionType).c_str()[0];
            const std::string code = trimmed(field(r, YTable::Code));
            if (code.empty())
                return;
            if (type == 'G' && code.size() <= 2) {
                const char letters[] = {'F', 'D', 'I', 'T'};
                for (int i = 0; i < 4; ++i)
                    if (letter == letters[i] || letter == 'X')
                        m.groups[i].push_back(code);
            } else if (type == 'N' && code.size() <= 3) {
                // The code is cut from the untrimmed field, so a shorter narrative code keeps its
                // padding up to three characters.
                m.narrativeCodes.push_back(field(r, YTable::Code).substr(0, 3));
            }
        }))
        return false;
    // Both lists must be non-empty, because writeBatch picks from them with `rng() % size()`.
    if (m.cases.empty()) {
        problem = QStringLiteral("%1 holds no open matter of an active client to enter transactions for.").arg(dir);
        return false;
    }
    if (m.employees.empty()) {
        problem = QStringLiteral("%1 holds no active employee.").arg(dir);
        return false;
    }
    return true;
}

const char* const kWords[] = {
    "reviewed", "the", "file", "and", "prepared", "memorandum", "regarding", "discovery", "responses", "to",
    "opposing", "counsel", "telephone", "conference", "with", "client", "about", "settlement", "terms", "draft",
    "motion", "for", "summary", "judgment", "research", "case", "law", "on", "statute", "of", "limitations",
    "attended", "deposition", "witness", "Smith", "correspondence", "court", "hearing", "revised", "agreement",
    "analysis", "exhibits", "teh", "lease", "estate", "plan", "trust", "documents", "filing", "review"};

// A description of `lines` full lines of 78 characters (the last one shorter), made of
// words and now and then a narrative code.
std::string description(std::mt19937& rng, int lines, const std::vector<std::string>& codes)
{
    // For 3 lines, wanted = 2*78 + 20 + (0..49), which is 176 to 225 characters; the text is cut
    // to exactly that length, so the last line holds 20 to 69 characters.
    const std::size_t wanted = static_cast<std::size_t>(lines - 1) * 78 + 20 + rng() % 50;
    std::string text;
    const std::size_t wordCount = sizeof kWords / sizeof kWords[0];
    while (text.size() < wanted) {
        if (!text.empty())
            text += ' ';
        // About one word in twelve is a narrative code with a '+' in front, and only when codes
        // are given.
        if (!codes.empty() && rng() % 12 == 0)
            text += '+' + codes[rng() % codes.size()];
        else
            text += kWords[rng() % wordCount];
    }
    return text.substr(0, wanted);
}

} // namespace

BatchResult writeBatch(const BatchOptions& o)
{
    BatchResult result;
    // A workstation ID of exactly two upper-case letters or digits becomes part of the names
    // TrinXX.rm and DescXX.rm.
    static const QRegularExpression wsid(QStringLiteral("^[A-Z0-9]{2}$"));
    if (!wsid.match(o.workstationId).hasMatch()) {
        result.message = QStringLiteral("the workstation ID is two characters from A-Z and 0-9, not %1.").arg(o.workstationId);
        return result;
    }
    if (o.count < 1 || o.count > 1000) {
        result.message = QStringLiteral("a batch holds 1 to 1000 transactions, not %1.").arg(o.count);
        return result;
    }
    if (o.lines < 0 || o.lines > 36) {
        result.message = QStringLiteral("a description has 1 to 36 lines, not %1.").arg(o.lines);
        return result;
    }
    const QDate today = o.today.isValid() ? o.today : QDate::currentDate();
    // Transaction dates go back as far as 29 days, so the earliest possible date and today must
    // both fall within 1981 to 2079.
    if (today.addDays(-30).year() < 1981 || today.year() > 2079) {
        result.message = QStringLiteral("the date must lie in 1981-2079.");
        return result;
    }
    Master m;
    if (!readMaster(o.masterDir, m, result.message))
        return result;

    QDir dir(o.dataDir);
    if (!dir.exists() && !QDir().mkpath(o.dataDir)) {
        result.message = QStringLiteral("cannot create %1.").arg(o.dataDir);
        return result;
    }
    // A batch already there keeps the spelling of its file names.
    auto existing = [](const QString& path) {
        // When a file of that name already exists in another letter case, its spelling is used, so
        // the new batch replaces it rather than sitting beside it.
        const QString found = resolveNoCase(path);
        return QFileInfo::exists(found) ? found : path;
    };
    const QString trin = existing(dir.filePath(QStringLiteral("Trin") + o.workstationId + QStringLiteral(".rm")));
    const QString desc = existing(dir.filePath(QStringLiteral("Desc") + o.workstationId + QStringLiteral(".rm")));
    for (const QString& target : {trin, desc})
        if (!o.replace && QFileInfo::exists(target)) {
            result.message = QStringLiteral("%1 is already there (use --replace to overwrite it).").arg(target);
            return result;
        }
    // Both files are built under ".new" names and moved into place only when complete, so a
    // failure leaves any existing batch as it was.
    const QString trinTemp = trin + QStringLiteral(".new");
    const QString descTemp = desc + QStringLiteral(".new");
    // Leftover ".new" files from an earlier run are removed before the new files are created.
    deleteRecordFile(trinTemp);
    deleteRecordFile(descTemp);
    // Every later failure goes through here, so neither temporary file outlives a failed run.
    auto fail = [&](const QString& message) {
        deleteRecordFile(trinTemp);
        deleteRecordFile(descTemp);
        result.ok = false;
        result.message = message;
        return result;
    };
    if (int st = recman::engine().create(trinTemp.toStdString(), batchFileDefinition(), true); st != recman::Ok)
        return fail(QStringLiteral("cannot create %1 (%2).").arg(trinTemp, statusPhrase(st)));
    if (int st = recman::engine().create(descTemp.toStdString(), descFileDefinition(), true); st != recman::Ok)
        return fail(QStringLiteral("cannot create %1 (%2).").arg(descTemp, statusPhrase(st)));

    {
        std::unique_ptr<recman::RecordFile> tf;
        std::unique_ptr<recman::RecordFile> df;
        if (int st = recman::engine().open(trinTemp.toStdString(), tf); st != recman::Ok)
            return fail(QStringLiteral("cannot open %1 (%2).").arg(trinTemp, statusPhrase(st)));
        if (int st = recman::engine().open(descTemp.toStdString(), df); st != recman::Ok)
            return fail(QStringLiteral("cannot open %1 (%2).").arg(descTemp, statusPhrase(st)));
        // Both files are written inside transactions, so an abort discards their records before
        // the temporary files are deleted.
        tf->beginTransaction();
        df->beginTransaction();
        // The seed depends only on the count, so the same count over the same master files gives
        // the same choices; only the dates follow `today`.
        std::mt19937 rng(20260302u + static_cast<unsigned>(o.count));
        RecordBuilder t(RemBatch::file);
        RecordBuilder d(RemBatchD::file);
        int status = recman::Ok;
        try {
            for (int n = 1; n <= o.count && status == recman::Ok; ++n) {
                // Of ten transactions six are fees, then one of each other type, a second
                // direct cost.
                static const int kTypes[10] = {1, 1, 2, 1, 3, 1, 4, 1, 5, 2};
                // For n = 13, (13 - 1) % 10 = 2 picks type 2, a direct cost; the pattern repeats
                // every ten transactions.
                const int type = kTypes[(n - 1) % 10];
                const CaseChoice& c = m.cases[rng() % m.cases.size()];
                const QDate date = today.addDays(-static_cast<int>(rng() % 30));
                // Types 4 and 5 both draw from the trust groups; in about one case in three, or
                // when the list is empty, the grouping is left blank and written as two spaces.
                const std::vector<std::string>& groups = m.groups[type == 1 ? 0 : type == 2 ? 1 : type == 3 ? 2 : 3];
                const std::string group = groups.empty() || rng() % 3 == 0 ? std::string() : groups[rng() % groups.size()];
                const std::string employee = type >= 4 ? std::string() : m.employees[rng() % m.employees.size()];
                std::int64_t hours = 0, amount = 0;
                switch (type) {
                case 1:
                    // For example, 100 hundredths (1.00 hour) at a rate of 200 gives 20000 cents;
                    // rates run from 150 to 400 in steps of 25.
                    hours = 25 * (1 + static_cast<std::int64_t>(rng() % 24)); // 0.25 to 6.00
                    // hours in hundredths times a whole rate gives cents
                    amount = hours * (150 + 25 * static_cast<std::int64_t>(rng() % 11));
                    break;
                case 2:
                case 3:
                    amount = 500 + static_cast<std::int64_t>(rng() % 50000);
                    break;
                default:
                    // Trust amounts run from 10000 to 500000 in steps of 10000.
                    amount = 10000 * (1 + static_cast<std::int64_t>(rng() % 50));
                    break;
                }
                t.reset();
                t.text(RemBatch::ClientCode, c.client);
                t.rightText(RemBatch::CaseSuffix, c.suffix);
                t.letter(RemBatch::Type, type == 1 ? 'F' : type <= 3 ? 'C' : 'T');
                t.letter(RemBatch::SubType, type == 1 ? ' ' : type == 2 ? 'D' : type == 3 ? 'I' : type == 4 ? 'C' : 'D');
                t.date(RemBatch::StringTransDate, date);
                t.date(RemBatch::StringEntryDate, today);
                t.letter(RemBatch::HNDR, ' ');
                t.text(RemBatch::GroupingCode, group.empty() ? std::string("  ") : group);
                t.text(RemBatch::EmployeeCode, employee);
                t.packed(RemBatch::ActualHours, hours);
                // A trust debit (type 5) has a negative actual amount, while its billable amount
                // stays positive.
                t.packed(RemBatch::ActualAmount, type == 5 ? -amount : amount);
                t.text(RemBatch::BillableEmpCode, employee);
                t.packed(RemBatch::BillableHours, hours);
                t.packed(RemBatch::BillableAmount, amount);
                t.rightText(RemBatch::SequenceNumber, std::to_string(n));
                t.letter(RemBatch::FixedBillingRate, ' ');
                t.btrDate(RemBatch::TransactionDate, date);
                t.text(RemBatch::Unassigned2, "+++++++");
                status = tf->insert(t.record());
                if (status != recman::Ok)
                    break;
                // A `lines` value of 0 lets each transaction take 1 to 10 lines at random.
                const int lines = o.lines > 0 ? o.lines : 1 + static_cast<int>(rng() % 10);
                const std::string text = description(rng, lines, type <= 3 ? m.narrativeCodes : std::vector<std::string>());
                for (int line = 0; line * 78 < static_cast<int>(text.size()) && line < 36; ++line) {
                    d.reset();
                    d.rightText(RemBatchD::SequenceNumber, std::to_string(n));
                    d.letter(RemBatchD::SequenceSuffix, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[line]);
                    d.text(RemBatchD::Description, text.substr(static_cast<std::size_t>(line) * 78, 78));
                    status = df->insert(d.record());
                    // This break leaves only the line loop; the outer loop's condition then sees
                    // the failed status and stops.
                    if (status != recman::Ok)
                        break;
                    ++result.descriptionLines;
                }
                ++result.transactions;
                int* counts[] = {&result.fees, &result.directCosts, &result.indirectCosts, &result.trustCredits,
                                 &result.trustDebits};
                // The slot is type - 1, so types 1 to 5 count as fees, direct costs, indirect
                // costs, trust credits and trust debits.
                ++*counts[type - 1];
            }
        } catch (const Abort& a) {
            tf->abortTransaction();
            df->abortTransaction();
            // The file objects are released before `fail` deletes the temporary files they refer
            // to.
            tf.reset();
            df.reset();
            return fail(a.message());
        }
        if (status == recman::Ok)
            status = tf->endTransaction();
        if (status == recman::Ok)
            status = df->endTransaction();
        // If ending the description file's transaction fails after the transaction file's has
        // ended, both temporary files are still deleted, so no partial batch reaches the real
        // names.
        if (status != recman::Ok) {
            tf->abortTransaction();
            df->abortTransaction();
            tf.reset();
            df.reset();
            return fail(QStringLiteral("cannot write the batch (%1).").arg(statusPhrase(status)));
        }
    }
    // The description file first, as a new batch is made: a transaction file is never
    // there without its descriptions.
    if (int st = moveRecordFile(descTemp, desc, true); st != recman::Ok)
        return fail(QStringLiteral("cannot move the descriptions to %1 (%2).").arg(desc, statusPhrase(st)));
    // If the transaction file cannot be moved, the description file already moved to `desc` is
    // deleted before the failure is reported.
    if (int st = moveRecordFile(trinTemp, trin, true); st != recman::Ok) {
        deleteRecordFile(desc);
        return fail(QStringLiteral("cannot move the transactions to %1 (%2).").arg(trin, statusPhrase(st)));
    }
    result.ok = true;
    return result;
}

} // namespace qvw::qvwhost
