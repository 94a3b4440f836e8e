// TQVWDataMod, the data module of the entry program: the batch tables and the lookup
// tables, and the rules that run on the batch tables' events.
//
// Tables (names are set at run time by the batch and start-up code):
//   Batch_       REMBATCH   the workstation's trin<WSID>.rm, index "0"
//   BatchDesc_   REMBATCHD  its desc<WSID>.rm, index "1"
//   Batch2_      REMBATCH   a second transaction file (previous export, another batch)
//   BatchDesc2_  REMBATCHD  the matching description file
//   Codes_       SIMPLE     <master>/YTable.lf, index "3", read-only
//   Emp_         EMP        <master>/Yempl.lf, read-only
//   CaseDescs_   CASEDESC   <master>/cdesc.lf, read-only
//
// Batch_ events: a new record (the 1000-transaction warning, "-1" in "StringTransDate"),
// calculated fields (DisplayAmount, TransTypeString and, with validation on, AltID and
// ClientLastName), before delete (the description lines and day-picture lines go with
// the transaction) and post error (shared with Batch2_).
//
// The module reads the shell state it needs (master directory, Validate option) through
// setters; start-up sets them from the data locations.
#pragma once

#include "data/TitanTable.h"

#include <QObject>
#include <QString>
#include <memory>

namespace qvw {

// A batch holds at most this many transactions.
inline constexpr int MaxBatchTransactions = 1000;

// The warning shown when a new transaction is begun in a full batch.
extern const QString kBatchFullMessage;
// The failure of a code table without index 3.
extern const QString kCodeTableIndexMissing;

// How the calculated fields find a case and its client in the validation files.
class CaseClientLookup {
public:
    virtual ~CaseClientLookup() = default;
    // The case record of the client code and case suffix (both trimmed); false when not
    // found. Failures may raise; the caller ignores them.
    virtual bool findCase(const QString& clientCode, const QString& caseSuffix, QByteArray& record) = 0;
    // The client record of the client code; false when not found.
    virtual bool findClient(const QString& clientCode, QByteArray& record) = 0;
};

// The lookups on the raw record handles of the validation files that the entry's
// lookups keep open (case file in slot 2 along key 1, client file in slot 1 along its
// current key). A slot that is not open finds nothing.
class RawHandleLookup final : public CaseClientLookup {
public:
    bool findCase(const QString& clientCode, const QString& caseSuffix, QByteArray& record) override;
    bool findClient(const QString& clientCode, QByteArray& record) override;
};

class TQVWDataMod : public QObject {
    Q_OBJECT
public:
    explicit TQVWDataMod(QObject* parent = nullptr);
    ~TQVWDataMod() override;

    TitanTable Batch_;
    TitanTable BatchDesc_;
    TitanTable Batch2_;
    TitanTable BatchDesc2_;
    TitanTable Codes_;
    TitanTable Emp_;
    TitanTable CaseDescs_;

    // --- shell state
    void setValidationOn(bool on) { m_validationOn = on; }
    bool validationOn() const { return m_validationOn; }
    void setMasterDir(const QString& dir) { m_masterDir = dir; }
    const QString& masterDir() const { return m_masterDir; }
    // The case and client lookups of the calculated fields; nullptr: the raw handles.
    void setLookup(CaseClientLookup* lookup) { m_lookup = lookup; }

    // --- table names
    // "<data directory>/trin<WSID>.rm;RES:Rembatch" and ".../desc<WSID>.rm;RES:RembatchD".
    static QString batchTableName(const QString& dataDir, const QString& workstationId);
    static QString descTableName(const QString& dataDir, const QString& workstationId);

    // Opens Codes_ on the master directory's code table with index "3". Raises
    // kCodeTableIndexMissing (and leaves the table closed) when the file has three
    // indexes or fewer; start-up shows it and ends.
    void OpenCodesTable();
    // Opens Emp_ and CaseDescs_ on the master directory (read-only).
    void OpenEmpTable();
    void OpenCaseDescsTable();

    // --- the rules on the batch tables' events
    void Batch_NewRecord(TitanTable& table);
    void Batch_CalcFields(TableRecord& record);
    void Batch_BeforeDelete(TitanTable& table);
    PostErrorAction Batch_PostError(TitanTable& table, const Abort& error);

    // Deletes the description lines of Batch_'s current transaction from BatchDesc_ and,
    // unless `descriptionsOnly` (a transaction being saved again replaces only its
    // lines), its day-picture lines. Problems are shown, never raised.
    void DeleteDescriptionLines(bool descriptionsOnly);

private:
    CaseClientLookup& lookup();

    bool m_validationOn = false;
    QString m_masterDir;
    CaseClientLookup* m_lookup = nullptr;
    std::unique_ptr<RawHandleLookup> m_rawLookup;
};

} // namespace qvw
