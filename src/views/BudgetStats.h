// Budget and phase statistics of a case: how much of the case's fee budget and of a
// phase's budget is used. A phase is a grouping code of the case with a budget in whole
// hours or, when its hours are "0", in whole dollars (BPhases.lf, slot 109, key 1: client
// left-justified in 7, case suffix right-justified in 7, phase code left-justified in 2).
//
// Usage is summed over three sources, each for the client and case:
//   Fee.lf (slot 10) and HFee.lf (slot 12)  fee key client + case + "F": BilHrs or BilAmt
//   the workstation's own batch             every record of the case, whatever its type:
//                                           "BillableHours" or "BillableAmount"
// For a phase a fee-file record counts when its trimmed GroupCode is the phase code, a
// batch record when the first two characters of its "GroupingCode", trimmed, are. The fee
// budget counts every record, in dollars. Amounts are summed as floating-point values.
//
// The fee files and the code table are opened and closed within each computation (a slot
// already open is used and left open); BPhases.lf stays open between computations until
// closePhaseFile().
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qvw::views {

// Where the statistics read what is not a host file of the master directory.
struct BudgetSources {
    // The master validation directory.
    std::function<QString()> masterDir;
    // Calls `visit` with each record of the workstation's batch (127 bytes).
    std::function<void(const std::function<void(const QByteArray&)>& visit)> forEachBatchRecord;
    // The case record of (client, case suffix); false when there is none. Without it the
    // case file's handle (slot 2) is read when it is open.
    std::function<bool(const QString& client, const QString& caseSuffix, QByteArray& record)> findCase;
};

struct PhaseStatistics {
    bool inDollars = false; // the phase is budgeted in dollars
    std::int64_t limit = 0; // whole hours or dollars
    double used = 0;        // hours or dollars
};

struct FeeBudgetStatistics {
    std::int64_t limit = 0; // the fee budget rounded to whole dollars
    double used = 0;        // dollars
};

struct PhaseRow {
    QString code;
    QString description;
    QString budget; // the budget text as stored, trimmed (hours, or dollars in dollars mode)
    double used = 0;
};

class BudgetStats {
public:
    explicit BudgetStats(BudgetSources sources);
    ~BudgetStats();

    // Set by the last phase found: its budget is in dollars. Decides the unit of the
    // all-phases statistics too.
    bool PhaseInDollars = false;

    // The phase of the case named by `groupCode`; nothing when there is no such phase or
    // BPhases.lf cannot be read. Sets PhaseInDollars when found. Raises Abort when a fee
    // file cannot be opened or read.
    std::optional<PhaseStatistics> phase(const QString& client, const QString& caseSuffix, const QString& groupCode);
    // The case's fee budget; nothing when the case is not found or its budget is 0.
    // Raises Abort as phase().
    std::optional<FeeBudgetStatistics> feeBudget(const QString& client, const QString& caseSuffix);
    // Every phase of the case in file order with its usage in the unit PhaseInDollars
    // names. False when BPhases.lf cannot be opened. Raises Abort as phase().
    bool allPhases(const QString& client, const QString& caseSuffix, std::vector<PhaseRow>& rows);
    // Closes BPhases.lf (the all-phases window does when it closes).
    void closePhaseFile();

    // Usage of the case over the three sources: of one phase (`phaseCode` not empty) or
    // of every record; hours or dollars.
    double usage(const QString& client, const QString& caseSuffix, const QString& phaseCode, bool dollars);

private:
    bool openPhaseFile();
    // Sums one fee file's records of the case; raises Abort when it cannot be read.
    double feeFileUsage(int slot, const char* entry, const QString& client, const QString& caseSuffix,
                        const QString& phaseCode, bool dollars);

    BudgetSources m_sources;
};

// The two-decimal texts the statistics windows show ("0.00"), halves away from zero.
QString statisticsText(double value);
// A whole budget as the windows show it ("250.00").
QString limitText(std::int64_t limit);

} // namespace qvw::views
