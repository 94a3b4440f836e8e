// Budget and phase statistics; see BudgetStats.h.
#include "views/BudgetStats.h"

#include "data/BFilesU2.h"
#include "data/BatchLayouts.h"
#include "data/DateFmtu.h"
#include "data/HostLayouts.h"
#include "data/QVWDataModU.h"
#include "data/ValidationLayouts.h"
#include "platform/Abort.h"
#include "platform/FileNames.h"

#include <cmath>

namespace qvw::views {

namespace {

namespace P = layout::BPhases;
namespace F = layout::Fee;
namespace R = layout::RemBatch;

constexpr int kPhaseSlot = 109;
constexpr int kFeeSlot = layout::HfFee;
constexpr int kHistoryFeeSlot = layout::HfHistoryFee;
constexpr int kTableSlot = layout::HfTable;

QString unableToOpen(const char* entry)
{
    // The Abort message when a fee or code file cannot be opened; `entry` is the file entry as it
    // was passed to the open.
    return QStringLiteral("Unable to open ") + QLatin1String(entry)
        + QStringLiteral(".\r\rYou will not be able to perform this operation at this time.\r\r"
                         "Please contact NVX, Inc. for assistance.");
}

void closeQuietly(int slot)
{
    try {
        CloseRecordFile(slot);
    } catch (const Abort&) {
        // Only read: nothing is lost by a file that does not close cleanly.
    }
}

// A whole number as the phase file writes it; an unreadable text counts as 0.
std::int64_t wholeNumber(const QString& text)
{
    bool ok = false;
    // Example: " 12 " gives 12, while "12.5" does not parse and gives 0.
    const std::int64_t v = text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

} // namespace

QString statisticsText(double value) { return formatDecimal(value, 2); }

// Example: 40 gives "40.00".
QString limitText(std::int64_t limit) { return QString::number(limit) + QStringLiteral(".00"); }

BudgetStats::BudgetStats(BudgetSources sources) : m_sources(std::move(sources)) {}

BudgetStats::~BudgetStats() = default;

bool BudgetStats::openPhaseFile()
{
    // An open phase file is reused; it stays open until closePhaseFile.
    if (IsRecordFileOpen(kPhaseSlot))
        return true;
    const QString master = m_sources.masterDir ? m_sources.masterDir() : QString();
    // With no master directory there are no phases, and no open is tried.
    if (master.isEmpty())
        return false;
    try {
        OpenRecordFile(kPhaseSlot, joinPath(master, QStringLiteral("BPhases.lf")));
        SetRecordKey(kPhaseSlot, 1);
    } catch (const Abort&) {
        // A missing or unreadable phase file means the case has no phases.
        if (IsRecordFileOpen(kPhaseSlot))
            closeQuietly(kPhaseSlot);
        return false;
    }
    return true;
}

void BudgetStats::closePhaseFile()
{
    if (IsRecordFileOpen(kPhaseSlot))
        closeQuietly(kPhaseSlot);
}

std::optional<PhaseStatistics> BudgetStats::phase(const QString& client, const QString& caseSuffix,
                                                  const QString& groupCode)
{
    if (!openPhaseFile())
        return std::nullopt;
    // Example: code "A" gives the case key followed by "A ". leftJustified does not cut codes
    // longer than 2.
    const QString code = groupCode.trimmed();
    const QByteArray key = layout::caseKey(client, caseSuffix) + code.toLatin1().leftJustified(2, ' ');
    TDynCharArr record;
    try {
        // A missing record or a read error both mean there is no phase window.
        if (!FindEqualRecord(kPhaseSlot, key, record))
            return std::nullopt;
    } catch (const Abort&) {
        return std::nullopt;
    }
    PhaseStatistics s;
    const QString hours = layout::fieldTrimmed(record, P::HoursBudget);
    // A budget in hours of exactly "0" marks a budget in dollars. Example: hours "0" and dollars
    // "1500" give 1500 in dollars; an empty hours field gives a limit of 0 in hours.
    s.inDollars = hours == QLatin1String("0");
    s.limit = wholeNumber(s.inDollars ? layout::fieldTrimmed(record, P::DollarBudget) : hours);
    // allPhases reads this global, so its budget column and usage follow the unit of the last
    // phase() call.
    PhaseInDollars = s.inDollars;
    s.used = usage(client, caseSuffix, code, s.inDollars);
    return s;
}

std::optional<FeeBudgetStatistics> BudgetStats::feeBudget(const QString& client, const QString& caseSuffix)
{
    QByteArray record;
    bool found = false;
    // The lookup from the source is used when there is one. With the raw lookup, an Abort counts
    // as not found.
    if (m_sources.findCase) {
        found = m_sources.findCase(client, caseSuffix, record);
    } else {
        // The entry's lookups keep the case file open in its slot, not always along the
        // case key; the raw lookup reads along key 1 and puts the slot's key back.
        try {
            found = RawHandleLookup().findCase(client, caseSuffix, record);
        } catch (const Abort&) {
            found = false;
        }
    }
    if (!found)
        return std::nullopt;
    const double budget = layout::fieldPacked(record, layout::YCase::FeeBudget);
    // A budget within 0.01 of zero means no budget window. The budget is compared with usage in
    // dollars.
    if (std::fabs(budget) <= 0.01)
        return std::nullopt;
    FeeBudgetStatistics s;
    // Rounded half away from zero, e.g. 1234.5 gives 1235.
    s.limit = std::llround(budget);
    // An empty phase code sums the fees of every grouping code.
    s.used = usage(client, caseSuffix, QString(), true);
    return s;
}

double BudgetStats::feeFileUsage(int slot, const char* entry, const QString& client, const QString& caseSuffix,
                                 const QString& phaseCode, bool dollars)
{
    bool opened = false;
    // Only a file opened here is closed here; a slot that was already open is left as it was.
    if (!IsRecordFileOpen(slot)) {
        const QString master = m_sources.masterDir ? m_sources.masterDir() : QString();
        QString name = QLatin1String(entry);
        // Example: "HFee.lf" on the history slot becomes "HFee.lf;HF", while "Fee.lf;FE" already
        // has a ';' and is kept.
        if (!name.contains(QLatin1Char(';')))
            name += slot == kHistoryFeeSlot ? QStringLiteral(";HF") : QString();
        try {
            OpenRecordFile(slot, joinPath(master, name));
        } catch (const Abort&) {
            throw Abort(unableToOpen(entry));
        }
        opened = true;
    }
    double sum = 0;
    try {
        SetRecordKey(slot, 1);
        const QByteArray key = layout::feeKey(client, caseSuffix, QLatin1Char('F'));
        TDynCharArr record;
        bool atEnd = false;
        // Reads along key 1 from the case's fee key and stops at the end or at the first record
        // whose leading bytes no longer match the key, so only this case's fees are summed.
        bool more = FindRecord(slot, key, record, atEnd, 3);
        while (more && !atEnd && record.mid(F::ClientCode.offset(), key.size()) == key) {
            if (phaseCode.isEmpty() || layout::fieldTrimmed(record, F::GroupCode) == phaseCode)
                sum += layout::fieldPacked(record, dollars ? F::BilAmt : F::BilHrs);
            ReadNextRecord(slot, record, atEnd);
        }
    } catch (...) {
        if (opened)
            closeQuietly(slot);
        throw;
    }
    if (opened)
        closeQuietly(slot);
    return sum;
}

double BudgetStats::usage(const QString& client, const QString& caseSuffix, const QString& phaseCode, bool dollars)
{
    // Sums the current and the history fee files, then adds the batch records from the source when
    // there is one.
    double sum = feeFileUsage(kFeeSlot, "Fee.lf;FE", client, caseSuffix, phaseCode, dollars)
        + feeFileUsage(kHistoryFeeSlot, "HFee.lf", client, caseSuffix, phaseCode, dollars);
    if (m_sources.forEachBatchRecord) {
        const QString c = client.trimmed();
        const QString k = caseSuffix.trimmed();
        m_sources.forEachBatchRecord([&](const QByteArray& record) {
            // Batch records are matched on the trimmed client and case, and on the first two
            // characters of the grouping code, trimmed; so `phaseCode` has to be trimmed, as
            // allPhases does.
            if (layout::fieldTrimmed(record, R::ClientCode) != c || layout::fieldTrimmed(record, R::CaseSuffix) != k)
                return;
            if (!phaseCode.isEmpty() && layout::fieldText(record, R::GroupingCode).left(2).trimmed() != phaseCode)
                return;
            sum += layout::fieldPacked(record, dollars ? R::BillableAmount : R::BillableHours);
        });
    }
    return sum;
}

bool BudgetStats::allPhases(const QString& client, const QString& caseSuffix, std::vector<PhaseRow>& rows)
{
    // Cleared first, so a false return leaves no rows.
    rows.clear();
    if (!openPhaseFile())
        return false;
    const QByteArray prefix = layout::caseKey(client, caseSuffix);
    try {
        SetRecordKey(kPhaseSlot, 1);
        TDynCharArr record;
        bool atEnd = false;
        // Reads the case's phase records in key order. The budget column follows PhaseInDollars,
        // which phase() set.
        bool more = FindRecord(kPhaseSlot, prefix, record, atEnd, 3);
        while (more && !atEnd && record.mid(P::ClientCode.offset(), prefix.size()) == prefix) {
            PhaseRow row;
            row.code = layout::fieldText(record, P::PhaseCode);
            row.budget = layout::fieldTrimmed(record, PhaseInDollars ? P::DollarBudget : P::HoursBudget);
            rows.push_back(row);
            ReadNextRecord(kPhaseSlot, record, atEnd);
        }
    } catch (const Abort&) {
        // What could be read of an unreadable phase file is shown.
    }

    // The descriptions from the code table: grouping codes of fees, key "GF" + code.
    bool opened = false;
    const QString master = m_sources.masterDir ? m_sources.masterDir() : QString();
    if (!IsRecordFileOpen(kTableSlot)) {
        try {
            // A code table that cannot be opened is thrown to the caller with the phase file still
            // open; LabelShowAllClick closes it.
            OpenRecordFile(kTableSlot, joinPath(master, QStringLiteral("YTable.lf;TB")));
        } catch (const Abort&) {
            throw Abort(unableToOpen("YTable.lf;TB"));
        }
        opened = true;
    }
    try {
        SetRecordKey(kTableSlot, 3);
        for (PhaseRow& row : rows) {
            TDynCharArr record;
            // Read along key 3. Example: code "A" gives "GFA" followed by three spaces. A row with
            // no table entry keeps an empty description.
            const QByteArray key = QByteArrayLiteral("GF") + row.code.toLatin1().leftJustified(2, ' ') + "  ";
            if (FindEqualRecord(kTableSlot, key, record))
                row.description = layout::fieldTrimmed(record, layout::YTable::Description);
        }
    } catch (...) {
        if (opened)
            closeQuietly(kTableSlot);
        throw;
    }
    if (opened)
        closeQuietly(kTableSlot);

    // Each row reads both fee files and the batch records again, summed for its own trimmed code.
    for (PhaseRow& row : rows)
        row.used = usage(client, caseSuffix, row.code.trimmed(), PhaseInDollars);
    // The phase file stays open; the caller closes it.
    return true;
}

} // namespace qvw::views
