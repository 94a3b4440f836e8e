// BuildLookupLists and the closing of the entry's validation files; see EntryLookups.h.
//
// The case and client files are read in full through their own record-manager handles
// (one pass along the list's key, statuses as the record manager gives them); the raw
// handles the lookups use are the record-file layer's slots 1-3, opened alongside.
#include "entry/EntryLookups.h"

#include "data/HostLayouts.h"
#include "data/QVWDataModU.h"
#include "platform/Abort.h"
#include "platform/FileNames.h"
#include "platform/Prompter.h"
#include "recman/RecordManager.h"
#include "recman/Status.h"
#include "shell/Settings.h"

#include <QFile>
#include <memory>

namespace qvw::entry {

namespace {

// Joins the lines of a message with a carriage return.
const QString kCR = QStringLiteral("\r");
const QString kTerminate = QStringLiteral("Quorvel Remote for Windows will terminate.");

// A step's failure, already put in the words the user sees.
struct StepFailure {
    QString text;
};

struct OpenedFile {
    QString path;
    int status = recman::Ok;
    // The handle is owned by the OpenedFile, so it is destroyed when the step that opened it
    // returns; the list steps read the whole file before then.
    std::unique_ptr<recman::RecordFile> file;
};

OpenedFile openMasterFile(const QString& masterDir, const char* name)
{
    OpenedFile f;
    f.path = findNoCase(masterDir, QLatin1String(name));
    f.status = recman::engine().open(QFile::encodeName(f.path).toStdString(), f.file);
    // An Ok status without a handle becomes FileNotOpen, so callers need to test only the status.
    if (f.status == recman::Ok && !f.file)
        f.status = recman::FileNotOpen;
    return f;
}

// "Unable to open <what> file:  status = <n>." and the terminate line.
QString openFailure(const char* what, int status)
{
    // For example, openFailure("case", 3) gives "Unable to open case file:  status = 3.", a
    // carriage return, the terminate line and the support suffix.
    return QStringLiteral("Unable to open ") + QLatin1String(what) + QStringLiteral(" file:  status = ") +
           QString::number(status) + QLatin1Char('.') + kCR + kTerminate + supportSuffix();
}

QString indexMissing(const char* what)
{
    return QStringLiteral("A needed index is missing for the \"") + QLatin1String(what) + QStringLiteral("\" file.") +
           kCR + kTerminate + supportSuffix();
}

QString unknownError(const char* what, int status)
{
    // For example, unknownError("create a Case list", 9) gives "Unknown error while attempting to
    // create a Case list.Status = 9", a carriage return and the terminate line, with no support
    // suffix.
    return QStringLiteral("Unknown error while attempting to ") + QLatin1String(what) + QStringLiteral(".Status = ") +
           QString::number(status) + kCR + kTerminate;
}

// Reads every record of `file` along `key`, handing each to `add`; a read that fails
// other than at the end raises the step's failure.
template <class Add>
void readAll(recman::RecordFile& file, int key, const char* what, Add add)
{
    recman::Bytes record;
    int st = file.getFirst(key, record);
    // The loop stops at the first status other than Ok; EndOfFile is the normal end, and any other
    // status throws after the records read so far were already added.
    while (st == recman::Ok) {
        add(QByteArrayView(record.data(), static_cast<qsizetype>(record.size())));
        st = file.getNext(record);
    }
    if (st != recman::EndOfFile)
        throw StepFailure{unknownError(what, st)};
}

// The code-table records of one type code, along index 3 (type code first).
std::vector<TableRecord> codeRecords(TitanTable& codes, char type)
{
    const QVariantList key{QString(QLatin1Char(type))};
    // The same one-character key as lower and upper limit restricts the read to the records of
    // that type code.
    codes.setRange(key, key);
    std::vector<TableRecord> records;
    try {
        records = codes.readAll();
    } catch (...) {
        // The range is cancelled on both paths, so the table is never left restricted for its next
        // reader.
        codes.cancelRange();
        throw;
    }
    codes.cancelRange();
    return records;
}

} // namespace

void EntryLookups::close(const std::function<void(const QString&)>& note)
{
    files.close();
    rates.close(note);
    lists.clear();
}

bool EntryLookups::BuildLookupLists(TQVWDataMod& dm, const BuildOptions& options)
{
    auto checkpoint = [&options](int number, const char* text) {
        // Without a checkpoint callback the checkpoints are skipped and the build goes on
        // unchanged.
        if (options.checkpoint)
            options.checkpoint(number, QLatin1String(text));
    };
    // Called with no note callback, so the rate files' closing notes are dropped and a rebuild
    // starts from empty lists and closed handles.
    close();
    try {
        // The diagnostic switch skips steps 1 and 2 only; the client list, employee file and rate
        // files are still made ready.
        if (!options.skipCodeAndCaseLists) {
            if (!buildCodeLists(dm, options))
                return false;
            checkpoint(7, "About to create case list     (07)");
            if (!buildCaseLists(dm.masterDir(), options))
                return false;
        }
        checkpoint(9, "About to create client list     (09)");
        if (!buildClientList(dm.masterDir(), options))
            return false;
        checkpoint(12, "About to open employee file     (12)");
        if (!openEmployeeFile(dm.masterDir()))
            return false;
        // A rate file failure only warns; the build still returns true.
        if (!rates.open(dm.masterDir()))
            showMessage(MsgKind::Warning, QStringLiteral("Unable to open file(s) needed to do rate calculations.") + kCR +
                                              QStringLiteral("Please call NVX,Inc. for assistance"));
        checkpoint(13, "End of subroutine: no errors     (13)");
        return true;
    } catch (const StepFailure& f) {
        showMessage(MsgKind::Error, f.text);
    } catch (const Abort& a) {
        showMessage(MsgKind::Error, QStringLiteral("Error: Creating Lists - ") + a.message());
    } catch (const std::exception& e) {
        showMessage(MsgKind::Error, QStringLiteral("Error: Creating Lists - ") + QString::fromLocal8Bit(e.what()));
    }
    return false;
}

bool EntryLookups::buildCodeLists(TQVWDataMod& dm, const BuildOptions& options)
{
    auto checkpoint = [&options](int number, const char* text) {
        if (options.checkpoint)
            options.checkpoint(number, QLatin1String(text));
    };
    const QString databaseError = QStringLiteral("A database error was encountered while attempting to") + kCR;
    lists.clearCodeLists();

    checkpoint(1, "About to create grouping code list     (01)");
    try {
        dm.OpenCodesTable();
    } catch (const Abort& a) {
        // A missing index means the table itself did open, so checkpoint 2 is still reported and
        // the message is shown without the database-error wording.
        if (a.message() == kCodeTableIndexMissing) {
            // The table opened; it lacks the index the lists are read along.
            checkpoint(2, "Opened YTABLE;RES     (02)");
            showMessage(MsgKind::Error, a.message());
        } else {
            showMessage(MsgKind::Error, databaseError + QStringLiteral("create a grouping code list:  ") + a.message());
        }
        return false;
    }
    checkpoint(2, "Opened YTABLE;RES     (02)");
    checkpoint(3, "Checked YTABLE supplemental index     (03)");

    // One pass per code type, each with its own words when it fails.
    struct Pass {
        char type;
        const char* failure;
    };
    // The grouping pass comes first, because checkpoints 4 and 5 follow it and checkpoint 6 is
    // reported before the narrative pass.
    static constexpr Pass passes[] = {
        {'G', "create a grouping code list:  "}, {'N', "create a narrative code list. "},
        {'T', "create a task code list. "},      {'K', "create an activity code list. "},
        {'E', "create an expense code list. "},
    };
    for (const Pass& p : passes) {
        if (p.type == 'N')
            checkpoint(6, "About to create narrative code list     (06)");
        try {
            // Each record's bytes go to lists.addCode; an Abort during a pass ends the build with
            // that pass's wording.
            for (const TableRecord& r : codeRecords(dm.Codes_, p.type))
                lists.addCode(r.bytes());
        } catch (const Abort& a) {
            showMessage(MsgKind::Error, databaseError + QLatin1String(p.failure) + a.message());
            return false;
        }
        // The grouping lists are sorted right after their pass, and the other four lists only once
        // all passes are done.
        if (p.type == 'G') {
            checkpoint(4, "Finished reading YTABLE     (04)");
            lists.GroupingCodeList.sortAlphabetically();
            lists.GroupingDescList.sortAlphabetically();
            checkpoint(5, "Finished grouping code lists subroutine: no errors     (05)");
        }
    }
    lists.NarrativeCodeList.sortAlphabetically();
    lists.TaskCodeList.sortAlphabetically();
    lists.ActivityCodeList.sortAlphabetically();
    lists.ExpenseCodeList.sortAlphabetically();
    return true;
}

bool EntryLookups::buildCaseLists(const QString& masterDir, const BuildOptions& options)
{
    lists.clearCaseLists();
    OpenedFile f = openMasterFile(masterDir, "ycase.lf");
    if (f.status != recman::Ok)
        throw StepFailure{openFailure("case", f.status)};
    const int keys = f.file->keyCount();
    // Fewer than six keys is refused, exactly six marks the older host format, and more than six
    // is the current one.
    if (keys < 6)
        throw StepFailure{indexMissing("Case")};
    files.setOlderHostFormat(keys == 6);
    // This opens a second handle on the same file, in the raw slot, with prefix "CA" along key 1;
    // an Abort here reaches BuildLookupLists' Abort handler.
    ValidationFiles::openSlot(ValidationFiles::CaseSlot, f.path, "CA", 1);
    if (options.checkpoint)
        options.checkpoint(8, QStringLiteral("Able to create YCASE object     (08)"));

    recman::FileStat stat;
    // When the record count cannot be read, nothing is reserved, and the lists simply grow as
    // records are added.
    if (f.file->stat(stat) == recman::Ok) {
        // Reserved, not touched: the lists grow without moving.
        const int records = static_cast<int>(stat.records);
        lists.CaseListByClient.reserve(records);
        lists.CaseListBySuffix.reserve(records);
        lists.CaseListByAltID.reserve(records);
        lists.ClosedCaseList.reserve(records);
    }
    // Each case record is added along key 1 with the hide-closed setting; the lists are sorted
    // only after the whole file is read.
    readAll(*f.file, 1, "create a Case list",
            [&](QByteArrayView record) { lists.addCase(record, options.hideClosedCases); });
    lists.sortCaseLists();
    return true;
}

bool EntryLookups::buildClientList(const QString& masterDir, const BuildOptions& options)
{
    namespace YClient = layout::YClient;
    lists.ClientNameList.clear();
    OpenedFile f = openMasterFile(masterDir, "yclient.lf");
    if (f.status != recman::Ok)
        throw StepFailure{openFailure("client", f.status)};
    if (f.file->keyCount() < 4)
        throw StepFailure{indexMissing("Client")};
    ValidationFiles::openSlot(ValidationFiles::ClientSlot, f.path, "CL", files.clientKey());

    recman::FileStat stat;
    if (f.file->stat(stat) == recman::Ok)
        lists.ClientNameList.reserve(static_cast<int>(stat.records));
    // The offset and length are clamped to the record. For example, a 50-byte record with a field
    // at offset 40 and length 20 gives 10 bytes, and offset 60 gives an empty slice.
    auto part = [](QByteArrayView record, const layout::Field& field, int length) {
        const qsizetype from = std::min<qsizetype>(field.offset(), record.size());
        return record.sliced(from, std::min<qsizetype>(length, record.size() - from));
    };
    readAll(*f.file, files.clientKey(), "create a Client list", [&](QByteArrayView record) {
        // Status "8" and above: the client is not active.
        const char status = record.size() > YClient::Active.offset() ? record[YClient::Active.offset()] : ' ';
        if (static_cast<unsigned char>(status) >= '8')
            return;
        lists.ClientNameList.add(part(record, YClient::Code, YClient::Code.length),
                                 part(record, YClient::LastName, YClient::LastName.length),
                                 part(record, YClient::FirstName, YClient::FirstName.length),
                                 part(record, YClient::City, 20));
    });
    // Entries are sorted before the indexes are built, and checkpoints 10 and 11 report the two
    // stages in that order.
    lists.ClientNameList.sortEntries();
    if (options.checkpoint)
        options.checkpoint(10, QStringLiteral("Finished sorting client name list     (10)"));
    lists.ClientNameList.buildIndexes();
    if (options.checkpoint)
        options.checkpoint(11, QStringLiteral("Finished client indexing     (11)"));
    return true;
}

bool EntryLookups::openEmployeeFile(const QString& masterDir)
{
    OpenedFile f = openMasterFile(masterDir, "yempl.lf");
    if (f.status != recman::Ok)
        throw StepFailure{openFailure("Employee", f.status)};
    if (f.file->keyCount() < 4)
        throw StepFailure{indexMissing("Employee")};
    // An Abort from opening the employee slot becomes a StepFailure carrying the slot's status, so
    // the user sees the "Unknown error" wording instead of the "Error: Creating Lists" prefix.
    try {
        ValidationFiles::openSlot(ValidationFiles::EmployeeSlot, f.path, "EM", 1);
    } catch (const Abort& a) {
        throw StepFailure{unknownError("open the Employee file", ValidationFiles::statusOf(a))};
    }
    return true;
}

} // namespace qvw::entry
