// Importing exported batches at the host; see HostImport.h.
#include "HostImport.h"

#include "ImportMark.h"
#include "RecordFileOpen.h"

#include "data/BatchLayouts.h"
#include "data/HostLayouts.h"
#include "data/RecordFileOps.h"
#include "platform/FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <map>
#include <memory>

namespace qvw::qvwhost {

namespace L = qvw::layout;
namespace B = qvw::layout::RemBatch;
namespace D = qvw::layout::TrDesc;
namespace F = qvw::layout::Fee;

namespace {

// Copies the bytes into a QByteArray that owns them. Records kept after a scan then no longer rest
// on the view passed to the callback.
QByteArray toBytes(std::string_view r) { return QByteArray(r.data(), static_cast<qsizetype>(r.size())); }

// One exported pair read into memory.
struct PairData {
    // Upper-cased two-character id taken from the file names; it is the key of the pairs map as
    // well.
    QString workstationId;
    // Full paths of the trin and desc files. One stays empty when only half of a pair is found,
    // which importExports refuses.
    QString trin, desc;
    // Records of B::RecordLength in file order, unfinished ones included; those are skipped only
    // when posting.
    std::vector<QByteArray> transactions;
    // Records laid out as TrDesc; each is matched to its transaction by the workstation's sequence
    // number.
    std::vector<QByteArray> lines;
};

// The failure result of every step before the moves. The sentence it adds holds because host
// writes are aborted by HostWrite's destructor when the function returns without committing.
ImportResult refuse(const QString& message)
{
    ImportResult r;
    r.message = message + QStringLiteral(" Nothing was imported or moved.");
    return r;
}

// Reads every record of an exported file with the expected record length.
bool readAll(const QString& path, int recordLength, const char* what, std::vector<QByteArray>& out, QString& problem)
{
    // On failure openForReading has already filled `problem`, so this only passes the failure on.
    auto file = openForReading(path, problem);
    if (!file)
        return false;
    // A file of another record length would put every field at the wrong offset, so it is refused
    // before any record is read.
    if (file->recordLength() != recordLength) {
        problem = QStringLiteral("%1 has records of %2 bytes, not the %3 of %4.")
                      .arg(path)
                      .arg(file->recordLength())
                      .arg(recordLength)
                      .arg(QLatin1String(what));
        return false;
    }
    // Every record is kept, so a whole batch sits in memory at once; a non-Ok status from the scan
    // leaves `out` partly filled but the result false.
    const int status = file->scan([&](std::string_view r) {
        out.push_back(toBytes(r));
        return true;
    });
    if (status != recman::Ok) {
        problem = QStringLiteral("%1 is damaged or unreadable (%2).").arg(path, statusPhrase(status));
        return false;
    }
    return true;
}

// The transaction date reads "-1" for an entry not yet completed. Such transactions skip the
// checks, are never posted and are only counted in ImportedPair::unfinished.
bool unfinished(const QByteArray& t) { return L::fieldTrimmed(t, B::StringTransDate) == QLatin1String("-1"); }

// Checks what the host relies on in each completed transaction.
bool checkTransactions(const PairData& pair, QString& problem)
{
    // Counts from 1 and includes unfinished transactions, so the number in a message is the
    // record's position in the trin file.
    int n = 0;
    for (const QByteArray& t : pair.transactions) {
        ++n;
        if (unfinished(t))
            continue;
        const QString type = L::fieldText(t, B::Type);
        if (type != QLatin1String("F") && type != QLatin1String("C") && type != QLatin1String("T")) {
            problem = QStringLiteral("Transaction %1 of %2 has the unknown type \"%3\".").arg(n).arg(pair.trin, type);
            return false;
        }
        if (!L::fieldDate(t, B::StringTransDate).isValid()) {
            problem = QStringLiteral("Transaction %1 of %2 has no readable date (\"%3\").")
                          .arg(n)
                          .arg(pair.trin, L::fieldText(t, B::StringTransDate));
            return false;
        }
        // The sequence number is what joins a transaction to its description lines in
        // importExports, so an empty one would lose them.
        if (L::fieldTrimmed(t, B::SequenceNumber).isEmpty()) {
            problem = QStringLiteral("Transaction %1 of %2 has no sequence number.").arg(n).arg(pair.trin);
            return false;
        }
    }
    return true;
}

// F goes to fees whatever the subtype; C with subtype D to direct costs, any other C to indirect;
// anything else, which after checkTransactions can only be T, to trust debits with D and trust
// credits otherwise.
ImportTotals& totalsFor(ImportedPair& p, const QByteArray& t)
{
    const QString type = L::fieldText(t, B::Type);
    const bool d = L::fieldText(t, B::SubType) == QLatin1String("D");
    if (type == QLatin1String("F"))
        return p.fees;
    if (type == QLatin1String("C"))
        return d ? p.directCosts : p.indirectCosts;
    return d ? p.trustDebits : p.trustCredits;
}

// Hours and amount are summed as the raw packed integers. importSummary shows them with two
// decimals, so 150 reads as 1.50.
void add(ImportTotals& totals, const QByteArray& t)
{
    ++totals.count;
    totals.hours += L::fieldPackedInteger(t, B::ActualHours);
    totals.amount += L::fieldPackedInteger(t, B::ActualAmount);
}

// The host's fee record of a workstation's transaction.
QByteArray feeRecord(const QByteArray& t, const QString& sequence)
{
    // Both record builders start from spaces with the first four bytes set to zero bytes; every
    // field not copied stays blank.
    QByteArray r(F::file.recordLength, ' ');
    r.replace(0, 4, QByteArray(4, '\0'));
    // Source bytes are cut to the target length and padded with spaces on the right. A longer
    // source field loses its tail, and a shorter one is blank-filled.
    const auto copy = [&](const L::Field& to, const L::Field& from) {
        r.replace(to.offset(), to.length, L::fieldBytes(t, from).left(to.length).leftJustified(to.length, ' '));
    };
    copy(F::ClientCode, B::ClientCode);
    copy(F::CaseSuffix, B::CaseSuffix);
    copy(F::TrType, B::Type);
    copy(F::TrDate, B::StringTransDate);
    copy(F::SubType, B::SubType);
    copy(F::ActEmp, B::EmployeeCode);
    copy(F::EntryDate, B::StringEntryDate);
    copy(F::HNDR, B::HNDR);
    copy(F::GroupCode, B::GroupingCode);
    copy(F::FixedFee, B::FixedBillingRate);
    // The packed fields have the same sizes and decimals on both sides.
    copy(F::ActHrs, B::ActualHours);
    copy(F::ActAmt, B::ActualAmount);
    copy(F::BilEmp, B::BillableEmpCode);
    copy(F::BilHrs, B::BillableHours);
    copy(F::BilAmt, B::BillableAmount);
    // The workstation's own sequence number is not carried over; the host gets the import
    // sequence, which lastImportNumbers reads back on the next import.
    L::setFieldText(r, F::Sequence, sequence);
    return r;
}

// The export and host description files share the TrDesc layout, so fields are read and written at
// the same offsets. Only the sequence number changes, and the one-byte suffix keeps the lines of
// one transaction distinct.
QByteArray descriptionRecord(const QByteArray& line, const QString& sequence)
{
    QByteArray r(D::file.recordLength, ' ');
    r.replace(0, 4, QByteArray(4, '\0'));
    L::setFieldText(r, D::SequenceNumber, sequence);
    r.replace(D::SequenceSuffix.offset(), 1, L::fieldBytes(line, D::SequenceSuffix).leftJustified(1, ' '));
    r.replace(D::Description.offset(), D::Description.length,
              L::fieldBytes(line, D::Description).leftJustified(D::Description.length, ' '));
    return r;
}

// The highest import number the host gave each workstation in `path` (a fee file).
bool lastImportNumbers(const QString& path, std::map<QString, int>& last, QString& problem)
{
    auto file = openForReading(path, problem);
    if (!file)
        return false;
    // Entries whose sequence is not an import sequence give an empty id and are skipped. The map
    // starts each id at 0, and a second call (HFee.lf after Fee.lf) can only raise a value, never
    // lower it.
    const int status = file->scan([&](std::string_view raw) {
        int n = 0;
        const QString id = hostimport::importWorkstation(L::fieldText(toBytes(raw), F::Sequence), &n);
        if (!id.isEmpty() && n > last[id])
            last[id] = n;
        return true;
    });
    if (status != recman::Ok) {
        problem = QStringLiteral("%1 cannot be read (%2).").arg(path, statusPhrase(status));
        return false;
    }
    return true;
}

// The first NNN from 001 to FFF free for both files of the workstation.
QString freeSuffix(const QString& dir, const QString& id)
{
    // Tries suffixes in order, so 26 gives "01A". Both names must be free, which keeps the trin
    // and desc files of one batch under the same suffix; all 4,095 taken gives an empty string.
    for (int n = 1; n <= 0xFFF; ++n) {
        const QString nnn = QString::number(n, 16).toUpper().rightJustified(3, QLatin1Char('0'));
        if (!existsNoCase(dir, QStringLiteral("trin") + id + QLatin1Char('.') + nnn)
            && !existsNoCase(dir, QStringLiteral("desc") + id + QLatin1Char('.') + nnn))
            return nnn;
    }
    return QString();
}

// Formats hundredths with thousands separators: -123456 gives "-1,234.56". The magnitude is taken
// in unsigned arithmetic so the most negative value does not overflow.
QString hundredths(std::int64_t value)
{
    const bool negative = value < 0;
    const std::uint64_t v = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    QString whole = QString::number(v / 100);
    // Commas go in from the right: "1234567" gets one at 4 and then at 1, giving "1,234,567".
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.')
           + QString::number(v % 100).rightJustified(2, QLatin1Char('0'));
}

// The host files written by one import, with their transactions; closing without
// commit() aborts both.
class HostWrite {
public:
    // Any way out of importExports without commit() undoes both transactions and removes a
    // TrDesc.lf that this import created.
    ~HostWrite() { abort(); }

    // Fee.lf must exist, while TrDesc.lf is made when missing. The fee transaction is begun before
    // the description one, and abort() undoes them in reverse.
    bool open(const QString& hostDir, QString& problem)
    {
        const QString fee = findNoCase(hostDir, QStringLiteral("Fee.lf"));
        if (!QFileInfo(fee).isFile()) {
            problem = QStringLiteral("The host folder %1 has no Fee.lf.").arg(hostDir);
            return false;
        }
        m_descPath = findNoCase(hostDir, QStringLiteral("TrDesc.lf"));
        if (!QFileInfo::exists(m_descPath)) {
            const int st = recman::engine().create(m_descPath.toStdString(), L::descFileDefinition(), true);
            if (st != recman::Ok) {
                problem = QStringLiteral("%1 cannot be created (%2).").arg(m_descPath, statusPhrase(st));
                return false;
            }
            // Remembered so abort() deletes the new file again. Only commit() clears it.
            m_createdDesc = true;
        }
        if (!openOne(fee, F::file.recordLength, m_fee, problem) || !openOne(m_descPath, D::file.recordLength, m_desc, problem))
            return false;
        // If the description transaction cannot begin, m_feeBegun is already set, so the
        // destructor still aborts the fee transaction.
        int st = m_fee->beginTransaction();
        if (st == recman::Ok) {
            m_feeBegun = true;
            st = m_desc->beginTransaction();
            m_descBegun = st == recman::Ok;
        }
        if (st != recman::Ok) {
            problem = QStringLiteral("The host files cannot be written just now (%1).").arg(statusPhrase(st));
            return false;
        }
        return true;
    }

    bool insertFee(QByteArray record, QString& problem) { return insert(*m_fee, record, problem); }
    bool insertDescription(QByteArray record, QString& problem) { return insert(*m_desc, record, problem); }

    // Ends the fee transaction first and the description one second. Each flag is cleared as its
    // end is tried, so the destructor does not abort a transaction already ended.
    bool commit(QString& problem)
    {
        int st = m_fee->endTransaction();
        m_feeBegun = false;
        if (st == recman::Ok) {
            st = m_desc->endTransaction();
            m_descBegun = false;
        }
        if (st != recman::Ok) {
            problem = QStringLiteral("The host files could not be written (%1).").arg(statusPhrase(st));
            return false;
        }
        m_createdDesc = false; // it stays: it holds the new lines
        return true;
    }

private:
    // Opens through openForReading and then checks the record length, since records are built at
    // the offsets of the F and D layouts.
    static bool openOne(const QString& path, int length, std::unique_ptr<recman::RecordFile>& out, QString& problem)
    {
        out = openForReading(path, problem);
        if (!out)
            return false;
        if (out->recordLength() != length) {
            problem = QStringLiteral("%1 has records of %2 bytes, not %3.").arg(path).arg(out->recordLength()).arg(length);
            return false;
        }
        return true;
    }

    static bool insert(recman::RecordFile& file, const QByteArray& record, QString& problem)
    {
        recman::Bytes b(record.constData(), static_cast<std::size_t>(record.size()));
        const int st = file.insert(b);
        if (st != recman::Ok) {
            problem = QStringLiteral("A record cannot be added to the host files (%1).").arg(statusPhrase(st));
            return false;
        }
        return true;
    }

    // Releases both handles before deleting a TrDesc.lf made by open(), and clears every flag so a
    // second call does nothing.
    void abort()
    {
        if (m_descBegun && m_desc)
            m_desc->abortTransaction();
        if (m_feeBegun && m_fee)
            m_fee->abortTransaction();
        m_descBegun = m_feeBegun = false;
        m_fee.reset();
        m_desc.reset();
        if (m_createdDesc)
            deleteRecordFile(m_descPath);
        m_createdDesc = false;
    }

    std::unique_ptr<recman::RecordFile> m_fee;
    std::unique_ptr<recman::RecordFile> m_desc;
    QString m_descPath;
    bool m_createdDesc = false;
    bool m_feeBegun = false;
    bool m_descBegun = false;
};

} // namespace

// The whole import runs in three phases: every pair is read and checked before the host is
// touched, all records are inserted inside the open transactions, and the files are moved. Commit
// comes only after all moves succeed, so a move failure leaves nothing posted.
ImportResult importExports(const QString& exportDir, const QString& hostDir)
{
    if (!QFileInfo(exportDir).isDir())
        return refuse(QStringLiteral("The export folder %1 does not exist.").arg(exportDir));
    if (!QFileInfo(hostDir).isDir())
        return refuse(QStringLiteral("The host folder %1 does not exist.").arg(hostDir));

    // The pairs, by workstation; names in any letter case.
    static const QRegularExpression exported(QStringLiteral("^(trin|desc)([a-z0-9]{2})\\.rme$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // A std::map keyed by upper-cased id, so workstations are posted in id order. Two files
    // differing only in letter case land on the same entry, and the one listed later replaces the
    // path.
    std::map<QString, PairData> pairs;
    for (const QString& name : QDir(exportDir).entryList(QDir::Files)) {
        const QRegularExpressionMatch m = exported.match(name);
        if (!m.hasMatch())
            continue;
        PairData& p = pairs[m.captured(2).toUpper()];
        p.workstationId = m.captured(2).toUpper();
        (m.captured(1).toLower() == QLatin1String("trin") ? p.trin : p.desc) = QDir(exportDir).filePath(name);
    }
    if (pairs.empty())
        return refuse(QStringLiteral("There is no exported batch (trin<WSID>.rme with desc<WSID>.rme) in %1.")
                          .arg(exportDir));
    // All pairs are read and checked before anything is written, so one bad pair stops the whole
    // import.
    for (auto& [id, p] : pairs) {
        if (p.trin.isEmpty() || p.desc.isEmpty())
            return refuse(QStringLiteral("The exported batch of workstation %1 is incomplete: %2 has no %3 beside it.")
                              .arg(id, QFileInfo(p.trin.isEmpty() ? p.desc : p.trin).fileName(),
                                   (p.trin.isEmpty() ? QStringLiteral("trin") : QStringLiteral("desc")) + id
                                       + QStringLiteral(".rme")));
        QString problem;
        if (!readAll(p.trin, B::RecordLength, "an exported transaction file", p.transactions, problem)
            || !readAll(p.desc, D::file.recordLength, "an exported description file", p.lines, problem)
            || !checkTransactions(p, problem))
            return refuse(problem);
    }

    // The host's numbers go on from the last ones given to each workstation.
    std::map<QString, int> last;
    QString problem;
    const QString fee = findNoCase(hostDir, QStringLiteral("Fee.lf"));
    if (!QFileInfo(fee).isFile())
        return refuse(QStringLiteral("The host folder %1 has no Fee.lf.").arg(hostDir));
    if (!lastImportNumbers(fee, last, problem))
        return refuse(problem);
    // The history file is optional, but when present its numbers count too, so numbers of fees
    // that have moved to history are not given out again.
    const QString historyFee = findNoCase(hostDir, QStringLiteral("HFee.lf"));
    if (QFileInfo::exists(historyFee) && !lastImportNumbers(historyFee, last, problem))
        return refuse(problem);

    HostWrite host;
    if (!host.open(hostDir, problem))
        return refuse(problem);
    ImportResult result;
    for (auto& [id, p] : pairs) {
        ImportedPair done;
        done.workstationId = id;
        done.trinFrom = p.trin;
        done.descFrom = p.desc;
        // Lines grouped by the workstation's sequence number, kept in file order. Lines whose
        // number matches no completed transaction are never posted.
        QHash<QString, std::vector<const QByteArray*>> linesOf;
        for (const QByteArray& line : p.lines)
            linesOf[L::fieldText(line, D::SequenceNumber)].push_back(&line);
        // Numbering goes on from the last number the host gave this workstation: 41 makes the
        // first new sequence use 42.
        int number = last[id];
        for (const QByteArray& t : p.transactions) {
            if (unfinished(t)) {
                ++done.unfinished;
                continue;
            }
            // Refusing here aborts the fees already inserted for every workstation, not only this
            // one.
            if (number >= hostimport::kLastImportNumber)
                return refuse(QStringLiteral("The host has no import numbers left for workstation %1.").arg(id));
            const QString sequence = hostimport::importSequence(id, ++number);
            if (!host.insertFee(feeRecord(t, sequence), problem))
                return refuse(problem);
            // value() returns an empty list for a transaction without description lines.
            for (const QByteArray* line : linesOf.value(L::fieldText(t, B::SequenceNumber))) {
                if (!host.insertDescription(descriptionRecord(*line, sequence), problem))
                    return refuse(problem);
                ++done.descriptionLines;
            }
            add(totalsFor(done, t), t);
            add(done.all, t);
            if (done.firstSequence.isEmpty())
                done.firstSequence = sequence;
            done.lastSequence = sequence;
        }
        result.pairs.push_back(done);
    }

    // Out of the export folder; what was moved goes back when a later move fails.
    const QString importedDir = QDir(hostDir).filePath(QStringLiteral("imported"));
    if (!QDir().mkpath(importedDir))
        return refuse(QStringLiteral("The folder %1 cannot be made.").arg(importedDir));
    // The (from, to) pairs moved so far, in order, so failAfterMoves can put them back newest
    // first.
    std::vector<std::pair<QString, QString>> moved;
    // Puts back what was moved; a file that cannot go back is named, since then not
    // everything is as it was.
    const auto failAfterMoves = [&moved](const QString& why) {
        // Each file that cannot go back is named with its origin. The result stays not ok, and the
        // host writes are still aborted by the destructor.
        QStringList stuck;
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            if (moveRecordFile(it->second, it->first, false) != recman::Ok)
                stuck << it->second + QStringLiteral(" (from ") + it->first + QLatin1Char(')');
        if (stuck.isEmpty())
            return refuse(why);
        ImportResult r;
        r.message = why + QStringLiteral(" Nothing was posted, but these files could not be moved back to the export "
                                         "folder: ")
                    + stuck.join(QStringLiteral(", ")) + QStringLiteral(". Move them back before importing again.");
        return r;
    };
    for (ImportedPair& done : result.pairs) {
        // The suffix is chosen per pair just before its moves, so pairs of different workstations
        // can receive different numbers.
        const QString nnn = freeSuffix(importedDir, done.workstationId);
        if (nnn.isEmpty())
            return failAfterMoves(QStringLiteral("%1 holds imported batches 001 to FFF of workstation %2 already.")
                                      .arg(importedDir, done.workstationId));
        done.trinTo = QDir(importedDir).filePath(QStringLiteral("trin") + done.workstationId + QLatin1Char('.') + nnn);
        done.descTo = QDir(importedDir).filePath(QStringLiteral("desc") + done.workstationId + QLatin1Char('.') + nnn);
        for (const auto& [from, to] : {std::pair{done.trinFrom, done.trinTo}, std::pair{done.descFrom, done.descTo}}) {
            const int st = moveRecordFile(from, to, false);
            if (st != recman::Ok)
                return failAfterMoves(QStringLiteral("%1 cannot be moved to %2 (%3).").arg(from, to, statusPhrase(st)));
            moved.emplace_back(from, to);
        }
    }
    // If the commit fails, the files go back to the export folder and the destructor aborts
    // whatever transaction is still open.
    if (!host.commit(problem))
        return failAfterMoves(problem);
    result.ok = true;
    return result;
}

// One block per workstation. Labels are left-justified to 15 characters; count, hours and amount
// are right-justified to 5, 10 and 14.
QString importSummary(const ImportResult& result)
{
    QString out;
    const auto line = [&out](const char* label, const ImportTotals& t) {
        out += QStringLiteral("  %1 %2  hours %3  amount %4\n")
                   .arg(QLatin1String(label), -15)
                   .arg(t.count, 5)
                   .arg(hundredths(t.hours), 10)
                   .arg(hundredths(t.amount), 14);
    };
    for (const ImportedPair& p : result.pairs) {
        out += QStringLiteral("Workstation %1: %2 and %3\n").arg(p.workstationId, p.trinFrom, p.descFrom);
        line("Fees", p.fees);
        line("Direct costs", p.directCosts);
        line("Indirect costs", p.indirectCosts);
        line("Trust credits", p.trustCredits);
        line("Trust debits", p.trustDebits);
        line("Total", p.all);
        out += QStringLiteral("  %1 description lines").arg(p.descriptionLines);
        if (p.unfinished > 0)
            out += QStringLiteral("; %1 unfinished transactions left out").arg(p.unfinished);
        out += QLatin1Char('\n');
        // firstSequence is empty when a pair had only unfinished transactions; then no posting
        // line is shown, though the files were still moved.
        if (!p.firstSequence.isEmpty())
            out += QStringLiteral("  Posted to Fee.lf as %1 to %2, the description lines to TrDesc.lf\n")
                       .arg(p.firstSequence, p.lastSequence);
        out += QStringLiteral("  Moved to %1 and %2\n").arg(p.trinTo, p.descTo);
    }
    return out;
}

} // namespace qvw::qvwhost
