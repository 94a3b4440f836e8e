// The rules of starting an export (File "&Export Batch", the Export Batch button, and the
// review window's export of selected transactions), before the export itself runs:
//
//   1. the batch's date range and employees: the first record's "TransactionDate" is the
//      earliest and latest date so far, then every record is walked, keeping the earliest
//      and latest date and the sorted distinct non-blank employee codes; a record still
//      marked as new ("-1" in "StringTransDate") counts as 01/01/1981;
//   2. the folder the folder dialog opens on: "ExportDir", else "EXPORT" beside the master
//      directory (or in the host folder, or in the data directory), made when missing;
//   3. the refusals of a chosen folder: the data, master, program and host folders, the
//      root of a drive, and a local folder while the validation folder is on the network;
//   4. the confirmation text, and whether the export runs as a cutoff export.
//
// The windows (ExportLinks) show the dialogs and questions; these functions only decide.
#pragma once

#include "batch/ExportRequest.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace qvw {

class TitanTable;

namespace exportstart {

// ---- 1. the date range and the employees

// The facts of one batch record the walk needs.
struct RecordFacts {
    QDate transactionDate;
    QString employeeCode;    // trimmed
    bool newRecord = false;  // still marked as not yet saved
};

// Steps through a batch. Each call raises (std::exception) when the file fails.
class BatchWalk {
public:
    virtual ~BatchWalk() = default;
    // To the first record; false when the batch has none.
    virtual bool first() = 0;
    virtual RecordFacts current() = 0;
    // To the next record; false past the last.
    virtual bool next() = 0;
};

// The walk over the batch table Batch_ (its current index).
class TableBatchWalk final : public BatchWalk {
public:
    explicit TableBatchWalk(TitanTable& batch) : m_batch(batch) {}
    bool first() override;
    RecordFacts current() override;
    bool next() override;

private:
    TitanTable& m_batch;
};

struct BatchSpan {
    QDate earliest;
    QDate latest;
    QStringList employees; // distinct, sorted, non-blank
};

struct SpanResult {
    std::optional<BatchSpan> span; // nothing: `failure` says why (with the support suffix)
    QString failure;
};

// Walks the batch (step 4 of the start). An empty batch gives an empty span.
SpanResult findBatchSpan(BatchWalk& walk);

// ---- 2. the folder the dialog opens on

struct Folders {
    QString dataDir;
    QString masterDir;
    QString programDir;
    QString hostDir;
    QString exportDir;
};

// "ExportDir" when set; otherwise "EXPORT" in the master directory's parent, or in the
// host folder or the data directory when there is no master directory.
QString defaultExportFolder(const Folders& folders);
// The default folder made when missing; the current directory when it cannot be made.
QString openingExportFolder(const Folders& folders);

// ---- 3. refusals

enum class FolderRefusal {
    None,
    ProgramOrDataFolder, // the data, master, program or host folder
    LocalWhileShared,    // a local folder while the validation folder is on the network
};

// `driveLetter` gives a path's drive ('C' local, 'N' network; platform/Drives.h); letters
// A to E count as local. Folders compare without regard to case or a trailing separator.
FolderRefusal refuseFolder(const QString& folder, const Folders& folders,
                           const std::function<QChar(const QString&)>& driveLetter);
// The Yes/No warning of a refusal (Yes cancels the export).
QString refusalText(FolderRefusal refusal);
// The root of a drive may not receive an export.
bool isRootFolder(const QString& folder);
QString rootFolderText();
// Two folder names name the same folder (case, separators and "." parts ignored).
bool sameFolder(const QString& a, const QString& b);

// ---- 4. the confirmation and the request

// What the timekeeper chose in the folder dialog.
struct FolderChoice {
    QString folder;
    QDate cutoff;        // the dialog's date; ignored for selected transactions
    QString employee;    // the chosen code, empty for "All"
    bool audit = false;
    QString auditPrinter;
};

// The OK/Cancel confirmation: selected transactions, a cutoff with or without an
// employee, an employee without a cutoff, or the whole batch.
QString confirmationText(const FolderChoice& choice, const BatchSpan& span, bool selected);
// The question whether the folder becomes the default ("ExportDir").
QString defaultFolderQuestion(const QString& folder);
QString defaultFolderFailure();

// The request the export runs: a cutoff export when the date differs from the latest
// date or an employee was chosen (never for selected transactions).
ExportRequest makeRequest(const FolderChoice& choice, const BatchSpan& span, bool selected);

// ---- messages of the start

QString badTableText();  // no batch table
QString emptyBatchText(); // "Batch is empty!"

} // namespace exportstart
} // namespace qvw
