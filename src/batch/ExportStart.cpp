// The rules of starting an export; see ExportStart.h.
#include "batch/ExportStart.h"

#include "data/DateFmtu.h"
#include "data/TitanTable.h"
#include "platform/Drives.h"
#include "platform/FileNames.h"
#include "shell/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

namespace qvw::exportstart {

namespace {

// A lone carriage return separates the lines of these messages; two in a row leave a blank line.
const QString kCr = QStringLiteral("\r");

// Formats the date by way of the file-date form, the same conversion path the program uses for
// file dates.
QString displayDate(const QDate& date) { return QVFileDateToDisplayDate(DateToQVFileDate(date, true), true); }

// A folder name as the comparisons see it: absolute, cleaned, without a trailing
// separator, in lower case; symbolic links resolved where the folder exists.
QString folderKey(const QString& path)
{
    // A blank name gives an empty key, and sameFolder never matches an empty key, so unset folder
    // settings never cause a refusal.
    if (path.trimmed().isEmpty())
        return QString();
    const QFileInfo info(path);
    // A folder that exists is resolved through symbolic links, so a link and its target compare
    // equal. A missing one is only made absolute and cleaned.
    QString p = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    // canonicalFilePath can come back empty even for an existing path; the cleaned absolute form
    // is used then.
    if (p.isEmpty())
        p = QDir::cleanPath(info.absoluteFilePath());
    // Trailing separators are dropped but a lone "/" stays, so "/data/" and "/data" share a key.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    // Names that differ only in case compare equal, so "C:/Export" and "c:/export" are the same
    // folder.
    return p.toLower();
}

// Only letters A to E count as local. Any other letter, and a null QChar from a path without a
// letter, count as not local.
bool isLocalLetter(QChar letter)
{
    const QChar up = letter.toUpper();
    return up >= QLatin1Char('A') && up <= QLatin1Char('E');
}

} // namespace

// ---- 1. the date range and the employees ----------------------------------------------

bool TableBatchWalk::first()
{
    m_batch.first();
    // An empty table, or one already at its end after first(), gives false, and the caller reports
    // an empty span.
    return !m_batch.isEmpty() && !m_batch.eof();
}

RecordFacts TableBatchWalk::current()
{
    RecordFacts facts;
    // A StringTransDate of "-1" marks a new record; findBatchSpan then ignores its
    // TransactionDate.
    facts.newRecord = m_batch.field(QStringLiteral("StringTransDate")).asString().trimmed() == QLatin1String("-1");
    facts.transactionDate = m_batch.field(QStringLiteral("TransactionDate")).asDate();
    facts.employeeCode = m_batch.field(QStringLiteral("EmployeeCode")).asString().trimmed();
    return facts;
}

bool TableBatchWalk::next()
{
    m_batch.next();
    return !m_batch.eof();
}

// Each of the three stages has its own try, so the failure message names the stage that threw. New
// records and invalid dates count as 1 January 1981: a batch dated 3 and 9 March plus one new
// record spans 1981-01-01 to 9 March. An empty batch returns a span with null dates and no
// failure. Employees are kept unique and non-empty, then sorted.
SpanResult findBatchSpan(BatchWalk& walk)
{
    SpanResult result;
    BatchSpan span;
    const auto fail = [&result](const char* text) {
        result.failure = QLatin1String(text) + supportSuffix();
        return result;
    };
    const auto dateOf = [](const RecordFacts& facts) {
        return facts.newRecord || !facts.transactionDate.isValid() ? QDate(1981, 1, 1) : facts.transactionDate;
    };
    const auto addEmployee = [&span](const QString& code) {
        if (code.isEmpty() || span.employees.contains(code))
            return;
        span.employees.append(code);
    };

    bool any = false;
    try {
        any = walk.first();
    } catch (const std::exception&) {
        return fail("Unable to access first record in batch in preparation for export operation.");
    }
    if (!any) {
        result.span = span;
        return result;
    }
    try {
        const RecordFacts facts = walk.current();
        span.earliest = span.latest = dateOf(facts);
        addEmployee(facts.employeeCode);
    } catch (const std::exception&) {
        return fail("Unable to access date information from batch in preparation for export operation.");
    }
    try {
        while (walk.next()) {
            const RecordFacts facts = walk.current();
            const QDate date = dateOf(facts);
            if (date < span.earliest)
                span.earliest = date;
            if (date > span.latest)
                span.latest = date;
            addEmployee(facts.employeeCode);
        }
    } catch (const std::exception&) {
        return fail("Unable to cycle through batch to obtain last dated transaction in preparation for export "
                    "operation.");
    }
    span.employees.sort();
    result.span = span;
    return result;
}

// ---- 2. the folder the dialog opens on ------------------------------------------------

QString defaultExportFolder(const Folders& f)
{
    // A configured export folder always wins. Otherwise EXPORT is looked up beside the master
    // folder, then under the host folder, then under the data folder.
    if (!f.exportDir.trimmed().isEmpty())
        return f.exportDir;
    QString base;
    if (!f.masterDir.trimmed().isEmpty()) {
        // Cleaning first drops a trailing separator, so path() of "/q/MASTER/" gives the parent
        // "/q", not "/q/MASTER".
        QString master = QDir::cleanPath(f.masterDir);
        base = QFileInfo(master).path();
    } else if (!f.hostDir.trimmed().isEmpty()) {
        base = f.hostDir;
    } else {
        base = f.dataDir;
    }
    if (base.isEmpty())
        return QString();
    return findNoCase(QDir::cleanPath(base), QStringLiteral("EXPORT"));
}

QString openingExportFolder(const Folders& folders)
{
    const QString folder = defaultExportFolder(folders);
    // A missing folder is created. If it cannot be created, or no folder could be derived, the
    // dialog opens on the current directory.
    if (!folder.isEmpty() && (QFileInfo(folder).isDir() || QDir().mkpath(folder)))
        return folder;
    return QDir::currentPath();
}

// ---- 3. refusals ----------------------------------------------------------------------

bool sameFolder(const QString& a, const QString& b)
{
    const QString ka = folderKey(a);
    return !ka.isEmpty() && ka == folderKey(b);
}

FolderRefusal refuseFolder(const QString& folder, const Folders& f,
                           const std::function<QChar(const QString&)>& driveLetter)
{
    // Matching any of the four configured folders refuses the target, even when the other three
    // are blank.
    for (const QString* dir : {&f.dataDir, &f.masterDir, &f.programDir, &f.hostDir})
        if (sameFolder(folder, *dir))
            return FolderRefusal::ProgramOrDataFolder;
    // This applies only when a master folder is set and a driveLetter function is given. Example:
    // master on M: and target on C: is refused, while both on C: pass.
    if (!f.masterDir.trimmed().isEmpty() && driveLetter && !isLocalLetter(driveLetter(f.masterDir))
        && isLocalLetter(driveLetter(folder)))
        return FolderRefusal::LocalWhileShared;
    return FolderRefusal::None;
}

QString refusalText(FolderRefusal refusal)
{
    // Each refusal ends with the same question, so YES cancels and the user picks another folder.
    const QString tail = kCr + kCr + QStringLiteral("Select YES to cancel this operation and select a different export folder.");
    switch (refusal) {
    case FolderRefusal::ProgramOrDataFolder:
        return QStringLiteral("You should NOT export a batch to the Quorvel Remote or Host data folders or to the "
                              "Quorvel Remote program folder.")
               + tail;
    case FolderRefusal::LocalWhileShared:
        return QStringLiteral("You should NOT export a batch to your local drive when the validation folder is on a "
                              "shared drive.")
               + tail;
    case FolderRefusal::None:
        break;
    }
    return QString();
}

bool isRootFolder(const QString& folder)
{
    const QString trimmed = folder.trimmed();
    // The name is made absolute and cleaned first, so relative or dotted forms of a drive root are
    // caught as well.
    return !trimmed.isEmpty() && isDriveRoot(QDir::cleanPath(QFileInfo(trimmed).absoluteFilePath()));
}

QString rootFolderText() { return QStringLiteral("You may not export a batch to the root directory of a drive."); }

// ---- 4. the confirmation and the request ---------------------------------------------

QString confirmationText(const FolderChoice& c, const BatchSpan& span, bool selected)
{
    const QString to = QStringLiteral(" to:") + kCr + kCr + c.folder + QStringLiteral(".");
    // A selected export ignores cutoff and employee. This text is the only one without a trailing
    // period.
    if (selected)
        return QStringLiteral("You are about to export selected transactions from the current batch to:") + kCr + kCr
               + c.folder;
    // A cutoff counts only when it falls before the batch's latest date; a cutoff on that date
    // reads as the whole batch.
    const bool cutoff = c.cutoff.isValid() && span.latest.isValid() && c.cutoff < span.latest;
    const QString employee = c.employee.trimmed();
    if (cutoff && !employee.isEmpty())
        return QStringLiteral("You are about to export all transactions assigned to ") + employee
               + QStringLiteral(" in the current batch dated on or before ") + displayDate(c.cutoff) + to;
    if (cutoff)
        return QStringLiteral("You are about to export all transactions in the current batch dated on or before ")
               + displayDate(c.cutoff) + to;
    if (!employee.isEmpty())
        return QStringLiteral("You are about to export all transactions assigned to ") + employee
               + QStringLiteral(" in the current batch") + to;
    return QStringLiteral("You are about to export the current batch") + to;
}

QString defaultFolderQuestion(const QString& folder)
{
    return QStringLiteral("Make '") + folder + QStringLiteral("'") + kCr
           + QStringLiteral("the default directory to export to?");
}

QString defaultFolderFailure()
{
    return QStringLiteral("Unable to accept a new default export directory at this time.") + supportSuffix();
}

ExportRequest makeRequest(const FolderChoice& c, const BatchSpan& span, bool selected)
{
    ExportRequest r;
    r.folder = c.folder;
    r.audit = c.audit;
    r.auditPrinter = c.auditPrinter;
    r.selected = selected;
    r.earliestDate = span.earliest;
    r.latestDate = span.latest;
    if (selected)
        return r;
    const QString employee = c.employee.trimmed();
    // The employee code is padded to four characters, so "AB" becomes "AB  ".
    if (!employee.isEmpty())
        r.employee = employee.leftJustified(4, QLatin1Char(' '));
    // With an employee but no cutoff, the latest date becomes the cutoff. A cutoff equal to the
    // latest date with no employee leaves cutoffDate null, so the whole batch is exported.
    if ((c.cutoff.isValid() && c.cutoff != span.latest) || !employee.isEmpty())
        r.cutoffDate = c.cutoff.isValid() ? c.cutoff : span.latest;
    return r;
}

// ---- messages -------------------------------------------------------------------------

QString badTableText()
{
    return QStringLiteral("Unable to export batch at this time.  Bad file association.") + supportSuffix();
}

QString emptyBatchText() { return QStringLiteral("Batch is empty!"); }

} // namespace qvw::exportstart
