// The batch data module: its tables and the rules on Batch_'s events.
#include "data/QVWDataModU.h"

#include "data/BFilesU2.h"
#include "data/BatchLayouts.h"
#include "data/HostLayouts.h"
#include "data/SegmentRecords.h"
#include "platform/FileNames.h"
#include "platform/Prompter.h"
#include "recman/Status.h"

namespace qvw {

// Shown by Batch_NewRecord when a record is begun in a batch already holding MaxBatchTransactions;
// "\r" separates the message's lines.
const QString kBatchFullMessage = QStringLiteral(
    "You have entered 1000 remote transactions.\r"
    "This is the maximum number of transactions that can be entered\r"
    "in a remote batch.  To enter new transactions, first, copy this\r"
    "batch to a floppy diskette.  You may alter or print \r"
    "the transactions in the current batch.");

// Carried by the Abort that OpenCodesTable raises when the code table has three indexes or fewer.
const QString kCodeTableIndexMissing = QStringLiteral(
    "A needed index is missing for the \"Table\" file.\r"
    "Quorvel Remote for Windows will terminate."
    "\r\rPlease call NVX, Inc. for assistance.");

namespace {

// Field names of the batch records, from the layout tables.
QString name(const layout::Field& f) { return QLatin1String(f.resourceName); }

// Text with trailing blanks removed, as the tables return it.
QString rightTrimmed(const QString& s)
{
    // Only trailing spaces are dropped, unlike QString::trimmed: "  AB  " becomes "  AB", and all
    // blanks become empty.
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == QLatin1Char(' '))
        --end;
    return s.left(end);
}

// Raw record-handle slots of the case and client files as numbered in layout; the case file is
// searched along key 1.
constexpr int CaseSlot = layout::HfCase;
constexpr int ClientSlot = layout::HfClient;
constexpr int CaseKeyNumber = 1;

} // namespace

// ---------------------------------------------------------------------------------------
// RawHandleLookup

bool RawHandleLookup::findCase(const QString& clientCode, const QString& caseSuffix, QByteArray& record)
{
    // A slot with no open file reports not found instead of raising.
    if (!IsRecordFileOpen(CaseSlot))
        return false;
    // The case key is key 1; the entry's lookups may have left the handle on another.
    const int previous = RecordKey(CaseSlot);
    if (previous != CaseKeyNumber)
        SetRecordKey(CaseSlot, CaseKeyNumber);
    bool found = false;
    try {
        // The previous key is put back below on both the normal and the exception path, so the
        // lookups sharing this handle find it on the key they left it on.
        found = FindEqualRecord(CaseSlot, layout::caseKey(clientCode, caseSuffix), record);
    } catch (...) {
        if (previous != CaseKeyNumber)
            SetRecordKey(CaseSlot, previous);
        throw;
    }
    if (previous != CaseKeyNumber)
        SetRecordKey(CaseSlot, previous);
    return found;
}

// Unlike findCase, no key is switched: the client key is searched along whatever key the slot is
// on now.
bool RawHandleLookup::findClient(const QString& clientCode, QByteArray& record)
{
    if (!IsRecordFileOpen(ClientSlot))
        return false;
    return FindEqualRecord(ClientSlot, layout::clientKey(clientCode), record);
}

// ---------------------------------------------------------------------------------------
// TQVWDataMod

TQVWDataMod::TQVWDataMod(QObject* parent)
    : QObject(parent),
      Batch_(QStringLiteral("Batch_")),
      BatchDesc_(QStringLiteral("BatchDesc_")),
      Batch2_(QStringLiteral("Batch2_")),
      BatchDesc2_(QStringLiteral("BatchDesc2_")),
      Codes_(QStringLiteral("Codes_")),
      Emp_(QStringLiteral("Emp_")),
      CaseDescs_(QStringLiteral("CaseDescs_"))
{
    // Index names are set before any table is opened; Codes_ gets its name and index again in
    // OpenCodesTable.
    setObjectName(QStringLiteral("QVWDataMod"));
    Batch_.setIndexName(QStringLiteral("0"));
    BatchDesc_.setIndexName(QStringLiteral("1"));
    Codes_.setIndexName(QStringLiteral("3"));
    Codes_.setReadOnly(true);
    Emp_.setReadOnly(true);
    CaseDescs_.setReadOnly(true);

    // TransTypeString's 13 characters fit the longest text, "Indirect Cost"; ClientLastName's 40
    // take a name cut to 30 plus " (", the suffix and ")", leaving 7 for the suffix.
    Batch_.addCalculatedField(QStringLiteral("DisplayAmount"), FieldType::Float, 0, 2);
    Batch_.addCalculatedField(QStringLiteral("TransTypeString"), FieldType::Text, 13);
    Batch_.addCalculatedField(QStringLiteral("AltID"), FieldType::Text, layout::YCase::AltID.length);
    Batch_.addCalculatedField(QStringLiteral("ClientLastName"), FieldType::Text, 40);

    // Only Batch_ gets the new-record, calculated-field and before-delete rules; Batch2_ shares
    // just the post-error rule, which tells the two tables apart.
    Batch_.onNewRecord = [this](TitanTable& t) { Batch_NewRecord(t); };
    Batch_.onCalcFields = [this](TableRecord& r) { Batch_CalcFields(r); };
    Batch_.beforeDelete = [this](TitanTable& t) { Batch_BeforeDelete(t); };
    Batch_.onPostError = [this](TitanTable& t, const Abort& e) { return Batch_PostError(t, e); };
    Batch2_.onPostError = [this](TitanTable& t, const Abort& e) { return Batch_PostError(t, e); };
}

TQVWDataMod::~TQVWDataMod() = default;

// A lookup given through setLookup wins; otherwise one RawHandleLookup is made on first use and
// kept.
CaseClientLookup& TQVWDataMod::lookup()
{
    if (m_lookup)
        return *m_lookup;
    if (!m_rawLookup)
        m_rawLookup = std::make_unique<RawHandleLookup>();
    return *m_rawLookup;
}

QString TQVWDataMod::batchTableName(const QString& dataDir, const QString& workstationId)
{
    // Workstation id "07" gives trin07.rm in dataDir, joined by joinPath, with the resource name
    // after the semicolon; descTableName builds desc07.rm the same way.
    return joinPath(dataDir, QStringLiteral("trin") + workstationId + QStringLiteral(".rm;RES:Rembatch"));
}

QString TQVWDataMod::descTableName(const QString& dataDir, const QString& workstationId)
{
    return joinPath(dataDir, QStringLiteral("desc") + workstationId + QStringLiteral(".rm;RES:RembatchD"));
}

void TQVWDataMod::OpenCodesTable()
{
    // Only the first open checks the index count; an already open table is left as it is.
    if (Codes_.active())
        return;
    Codes_.setTableName(joinPath(m_masterDir, QStringLiteral("YTable.lf;RES:Simple")));
    // Opened on key 0 first, so a file that lacks key 3 gets the needed-index message.
    Codes_.setIndexName(QStringLiteral("0"));
    Codes_.open();
    // Indexes count from 0, so key 3 exists only with four or more; before raising, the table is
    // closed and its index name put back to "3" for a later open.
    if (Codes_.indexCount() <= 3) {
        Codes_.close();
        Codes_.setIndexName(QStringLiteral("3"));
        throw Abort(kCodeTableIndexMissing);
    }
    Codes_.setIndexName(QStringLiteral("3"));
}

void TQVWDataMod::OpenEmpTable()
{
    // An open table is left alone, here and in OpenCaseDescsTable, so a changed master directory
    // applies only after a close.
    if (Emp_.active())
        return;
    Emp_.setTableName(joinPath(m_masterDir, QStringLiteral("Yempl.lf;RES:EMP")));
    Emp_.open();
}

void TQVWDataMod::OpenCaseDescsTable()
{
    if (CaseDescs_.active())
        return;
    CaseDescs_.setTableName(joinPath(m_masterDir, QStringLiteral("cdesc.lf;RES:CASEDESC")));
    CaseDescs_.open();
}

void TQVWDataMod::Batch_NewRecord(TitanTable& table)
{
    // The warning does not stop the new record: the save refuses a 1001st transaction.
    if (table.recordCount() == MaxBatchTransactions)
        showMessage(MsgKind::Warning, kBatchFullMessage, BtnOk | BtnHelp);
    // "-1" in StringTransDate marks a record never completed; Batch_PostError reads it to drop
    // such a record silently.
    table.field(name(layout::RemBatch::StringTransDate)).setAsString(QStringLiteral("-1"));
}

void TQVWDataMod::Batch_CalcFields(TableRecord& r)
{
    using namespace layout;
    // Only T with subtype D flips the sign: 50.00 shows as -50.00 "Trust Debit"; other T subtypes
    // are "Trust Credit"; types other than F, C or T leave the text empty.
    const double amount = r.field(name(RemBatch::ActualAmount)).asFloat();
    const QString type = r.field(name(RemBatch::Type)).asString();
    const bool subD = r.field(name(RemBatch::SubType)).asString() == QLatin1String("D");
    double display = amount;
    QString typeText;
    if (type == QLatin1String("F")) {
        typeText = QStringLiteral("Fee");
    } else if (type == QLatin1String("C")) {
        typeText = subD ? QStringLiteral("Direct Cost") : QStringLiteral("Indirect Cost");
    } else if (type == QLatin1String("T")) {
        typeText = subD ? QStringLiteral("Trust Debit") : QStringLiteral("Trust Credit");
        if (subD)
            display = -amount;
    }
    r.field(QStringLiteral("DisplayAmount")).setAsFloat(display);
    r.field(QStringLiteral("TransTypeString")).setAsString(typeText);

    // With validation off, AltID and ClientLastName are not set at all.
    if (!m_validationOn)
        return;
    try {
        const QString client = r.field(name(RemBatch::ClientCode)).asString().trimmed();
        const QString caseSuffix = r.field(name(RemBatch::CaseSuffix)).asString().trimmed();
        QByteArray caseRecord;
        // No case: both lookup fields stay unset; a case whose client is not found still gets
        // AltID.
        if (!lookup().findCase(client, caseSuffix, caseRecord))
            return;
        r.field(QStringLiteral("AltID")).setAsString(rightTrimmed(fieldText(caseRecord, YCase::AltID)));
        QByteArray clientRecord;
        if (!lookup().findClient(client, clientRecord))
            return;
        // Client "SMITH" on case suffix "002" gives "SMITH (002)"; the suffix is the case record's
        // own, trimmed.
        r.field(QStringLiteral("ClientLastName"))
            .setAsString(fieldTrimmed(clientRecord, YClient::LastName).left(30) + QStringLiteral(" (")
                         + fieldTrimmed(caseRecord, YCase::CaseSuffix) + QStringLiteral(")"));
    } catch (const std::exception&) {
        // A failed lookup leaves the two fields empty, without a message.
    }
}

// false: the transaction's day-picture segments go along with its description lines.
void TQVWDataMod::Batch_BeforeDelete(TitanTable&) { DeleteDescriptionLines(false); }

PostErrorAction TQVWDataMod::Batch_PostError(TitanTable& table, const Abort&)
{
    // Checked first, so a Batch2_ failure always gets its own message; every path returns Abort
    // and differs only in what is shown.
    if (&table == &Batch2_) {
        showError(QStringLiteral("Unable to move record to previously exported batch."));
        return PostErrorAction::Abort;
    }
    // A record still marked new was never completed: dropping it needs no word.
    if (table.field(name(layout::RemBatch::StringTransDate)).asString() == QLatin1String("-1"))
        return PostErrorAction::Abort;
    showError(QStringLiteral("Unable to save record."));
    return PostErrorAction::Abort;
}

void TQVWDataMod::DeleteDescriptionLines(bool descriptionsOnly)
{
    const QString seqField = name(layout::RemBatchD::SequenceNumber);
    QString seq;
    try {
        seq = Batch_.field(name(layout::RemBatch::SequenceNumber)).asString();
        // A blank sequence number or an empty description table leaves nothing to delete.
        if (seq.trimmed().isEmpty() || BatchDesc_.recordCount() == 0)
            return;
        if (BatchDesc_.indexNumber() != 1)
            BatchDesc_.setIndexName(QStringLiteral("1"));

        if (BatchDesc_.findKey({seq, QStringLiteral("0")})) {
            // The loop never calls next(): it relies on remove() leaving the cursor on the
            // following record, and stops at another sequence number or the end.
            while (!BatchDesc_.eof() && !BatchDesc_.isEmpty() && BatchDesc_.field(seqField).asString() == seq)
                BatchDesc_.remove();
        } else {
            showError(QStringLiteral("Unable to find ") + seq + QStringLiteral(" in DESC file.\r") + seq
                      + QStringLiteral("\r") + QString::fromLatin1(recman::statusText(recman::KeyNotFound)));
            // The day-picture lines are still removed: left behind, they would attach
            // themselves to the next transaction that gets this sequence number.
        }
        // A transaction saved again only replaces its description lines; its segments stay.
        if (descriptionsOnly)
            return;

        // Only this transaction's own segments: a 4-digit key begins with the 3-digit key
        // of another transaction, so a prefix would take that one's segments along.
        const int number = segments::sequenceOf(seq);
        std::vector<segments::StoredSegment> own;
        try {
            // transactionsOf(Batch_) settles records that read validly under both a 3- and a
            // 4-digit K, so another transaction's segments are not taken.
            own = segments::readSegments(BatchDesc_, number, segments::transactionsOf(Batch_));
        } catch (const Abort& e) {
            showError(QStringLiteral("Unable to find ") + segments::segmentK(number)
                      + QStringLiteral(" in DESC file (Picture your day).\r") + seq + QStringLiteral(" ")
                      + segments::segmentK(number) + QStringLiteral("\r") + e.message());
            return;
        }
        // Gathered first and removed afterwards by record number, since readSegments moves the
        // cursor through the range it scans.
        for (const segments::StoredSegment& s : own)
            if (BatchDesc_.locateRecordNumber(s.recordNumber))
                BatchDesc_.remove();
    } catch (const Abort& e) {
        // seq may still be empty here when reading Batch_'s own field failed.
        showError(QStringLiteral("An error was encountered while attempting to erase the DESC file.\r") + seq
                  + QStringLiteral("\r") + e.message());
    }
}

} // namespace qvw
