// The batch transaction list: the walk of the batch in print order that both the print
// and the batch spell check run, the report's lines and totals, and the write-back of
// spelling corrections.
//
// Print order is index 4 of the transaction file (type, sub-type, employee, date). The
// walk takes the sections "F", "C", "T" in turn:
//   F        "FEES"                              quantity "Hours"
//   C  "D"   "DIRECT COSTS"   other "INDIRECT COSTS"   quantity "Units"
//   T  "D"   "TRUST DEBITS"   other "TRUST CREDITS"    quantity "Units", amount negated
// Within a section the records come by employee and date. A section's title is set by
// its first printed transaction; costs switch from direct to indirect, trust from
// credits to debits, with a totals block between.
//
// Accumulators (hundredths): 0-1 actual hours and amount, 2-3 billable hours and amount,
// 8-9 no-bill ("N") fee hours and amount, of the current totals block; 4-7 actual and
// billable figures of the current fee employee. The six grand fee totals (actual,
// billable, non-billable hours and amount) are fed only by employee subtotals.
//
// Numbers print with two decimals and "," between thousands, right-aligned ("%10n",
// "%14n"); dates in the eight-character form of the batch date label.
#pragma once

#include "batch/ReportWriter.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

namespace qvw {

class TitanTable;
struct PrintState;

namespace report {

// "%10n" and "%14n": two decimals, thousands separated by ",", right-aligned in `width`.
QString formatNumber(std::int64_t hundredths, int width);
// The report's form of a date: its QV file date shown as the batch date label shows one
// (two-digit year, day or month first after the short-date format). "" for no date.
QString reportDate(const QDate& date);
QString reportFileDate(const QString& qvFileDate);
// A description wrapped into lines of at most `width` characters, at least two ("  "
// for the missing ones).
QStringList descriptionLines(const QString& text, int width);

// The page title line without its number, centred on 120 characters: `title` right-
// aligned in J + L - 2 characters and "Page " right-aligned in J - 1, where L is the
// title's length and J = (120 - L) div 2.
QString centredPageHeader(const QString& title);
// The title: "WS #" + WSID + " REMOTE TRANSACTION LIST - " + the batch part + " " + the
// time without seconds. The batch part is the batch name + " (" + batch date + ") -
// printed " + today, or "(No Batch Name Given)  - printed " + today without a name.
QString pageTitle(const QString& workstationId, const QString& batchName, const QString& batchDate,
                  const QDateTime& now);

QString normalColumnHeader();
QString wideColumnHeader();

} // namespace report

// What the walk needs besides the tables; any function may be empty.
struct BatchReportSources {
    // Description text of a transaction (its stored lines joined).
    std::function<QString(const QByteArray& sequenceNumber)> description;
    // Expands narrative codes (validation on, not in spell-check mode).
    std::function<QString(const QString& text)> expandNarratives;
    bool validationOn = false;
    // Wide layout: the client's name ("" when not found) and the case's first
    // description line ("" when not found).
    std::function<QString(const QString& clientCode)> clientName;
    std::function<QString(const QString& clientCode, const QString& caseSuffix)> caseDescription;
    // The employee's name for the fee totals by employee; the code itself when unknown.
    std::function<QString(const QString& employeeCode)> employeeName;
    // Called after each counted transaction with the overall count; it may raise to stop
    // the walk (a cancelled print).
    std::function<void(int count)> progress;
};

// One run of the walk over a batch, with the report (print) or the work list (spell
// check) it produces.
class BatchReport {
public:
    // `writer` is unused in spell-check mode (PrintState::SpellCheckMode).
    BatchReport(TitanTable& batch, const PrintState& state, ReportWriter& writer, BatchReportSources sources);

    // The export's restriction to one employee (empty: none).
    void setExportEmployee(const QString& code) { m_exportEmployee = code.trimmed(); }
    // During the export of selected transactions the range line stays empty.
    void setSelectedExport(bool on) { m_selectedExport = on; }

    // Prepares the report (not in spell-check mode): resets the writer and the grand
    // totals, sets the page header from `title`, writes the first page header, the range
    // line and the employee line, and picks the column header.
    void begin(const QString& title);
    // Walks the batch. The table is moved to the print index and afterwards back to
    // index 0 on the record that was current, also when the walk raises.
    void walk();

    // The spell-check work list (three lines per transaction).
    const QStringList& spellWorkList() const { return m_spellList; }
    // Transactions counted by the walk.
    int count() const { return m_total; }

private:
    struct Record {
        QString type, subType, employee, clientCase, hndr, group, billEmployee, sequence;
        QString transDate, entryDateText, transFileDate, entryFileDate;
        QString clientCode, caseSuffix;
        QDate date;
        std::int64_t hours = 0, amount = 0, billHours = 0, billAmount = 0;
    };
    Record read();
    void section(char type);
    void transaction(const Record& r, char type, bool& titleChanged);
    void totalsBlock(bool closesSection);
    void feeTotalsByEmployee();
    void addEmployeeLine();
    void clearEmployee();
    void cont(const QString& title);
    void writeTransaction(const Record& r, std::int64_t amount);
    void addSpellLines(const Record& r, std::int64_t amount);
    QString secondLineStart(const Record& r, bool withEntryDate) const;

    TitanTable& m_batch;
    const PrintState& m_state;
    ReportWriter& m_w;
    BatchReportSources m_src;
    QString m_exportEmployee;
    bool m_selectedExport = false;
    bool m_spellMode = false;
    bool m_wide = false;

    std::array<std::int64_t, 10> m_acc{};
    std::array<std::int64_t, 6> m_grand{};
    std::int64_t m_empNoBillHours = 0;
    std::int64_t m_empNoBillAmount = 0;
    QStringList m_feeTotals;
    QStringList m_spellList;
    QString m_currentEmployee;
    int m_total = 0;
    int m_sectionCount = 0;
    int m_employeeCount = 0;
    int m_lastSectionCount = 0;
};

// The kind letter of a work-list entry: "F" fee, "D" direct cost, "I" indirect cost,
// "X" trust credit, "Y" trust debit.
QChar spellKindLetter(const QString& type, const QString& subType);

// Writes the spell check's corrections back into the description table: each of the
// first `correctionCount` entries of `workList` is a sequence number in eight
// characters followed by the corrected text, which replaces that transaction's lines
// (at most 36 of 78 characters). Returns the text cut off each description that did
// not fit, one entry per such description, for the caller to warn about.
QStringList writeBackCorrections(TitanTable& desc, const QStringList& workList, int correctionCount);

// The warning for a corrected description that lost `rest`.
QString truncatedCorrectionMessage(const QString& rest);

} // namespace qvw
