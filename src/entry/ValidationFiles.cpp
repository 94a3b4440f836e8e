// Client, case and employee lookups on the raw record handles; see ValidationFiles.h.
#include "entry/ValidationFiles.h"

#include "data/BFilesU2.h"
#include "entry/EntryTypes.h"
#include "platform/Abort.h"
#include "platform/Prompter.h"
#include "recman/Status.h"

#include <QRegularExpression>

namespace qvw::entry {

namespace {

namespace YClient = layout::YClient;
namespace YEmpl = layout::YEmpl;

// The employee record must reach the inactive mark at position 69.
constexpr int kEmployeeMinimumLength = 69;

} // namespace

// Takes the status number from the failure's text when it carries one, so a message ending in
// "Btrieve status 22" gives 22. A failure without a number is a lock when its text says so;
// anything else counts as a slot holding no file.
int ValidationFiles::statusOf(const Abort& failure)
{
    static const QRegularExpression status(QStringLiteral("Btrieve status (\\d+)"));
    const QRegularExpressionMatch m = status.match(failure.message());
    if (m.hasMatch())
        return m.captured(1).toInt();
    if (failure.message().startsWith(QLatin1String("A record lock was encountered")))
        return recman::RecordLocked;
    // The only other failure of a key read: the slot holds no file.
    return recman::FileNotOpen;
}

// Whatever the slot held is closed first, so the slot can be opened again.
void ValidationFiles::openSlot(int slot, const QString& path, const char* structureCode, int key)
{
    CloseRecordFile(slot);
    OpenRecordFile(slot, path + QLatin1Char(';') + QLatin1String(structureCode), 0);
    // A key the file refuses closes the slot again before the failure goes on, so no half-set
    // handle stays open.
    try {
        SetRecordKey(slot, key);
    } catch (const Abort&) {
        CloseRecordFile(slot);
        throw;
    }
}

// The case status goes back to 0 with an empty case record, so a ReadCase after closing reports a
// bad positioning rather than succeeding.
void ValidationFiles::close()
{
    CloseRecordFile(ClientSlot);
    CloseRecordFile(CaseSlot);
    CloseRecordFile(EmployeeSlot);
    m_client.clear();
    m_case.clear();
    m_employee.clear();
    m_caseStatus = 0;
}

// Never raises: each failure of the record-file layer becomes a status through statusOf. The key
// is changed only when the handle is on another one.
int ValidationFiles::find(int slot, int keyNumber, const QByteArray& key, QByteArray& record)
{
    try {
        if (!IsRecordFileOpen(slot))
            return recman::FileNotOpen;
        if (RecordKey(slot) != keyNumber)
            SetRecordKey(slot, keyNumber);
        bool atEnd = false;
        QByteArray found;
        // A miss reports the end of the file when the search ran past the last record, and a key
        // not found otherwise.
        if (FindRecord(slot, key, found, atEnd, 0)) {
            record = found;
            return recman::Ok;
        }
        return atEnd ? recman::EndOfFile : recman::KeyNotFound;
    } catch (const Abort& failure) {
        return statusOf(failure);
    }
}

// ---------------------------------------------------------------------------------------
// Clients

QString ValidationFiles::clientName(const QByteArray& record)
{
    // The last name is trimmed before the blank is added, so exactly one blank separates the
    // names. The outer trim drops the blank when the first name is empty, so "Smith   " with a
    // blank first name gives "Smith".
    return (layout::fieldTrimmed(record, YClient::LastName) + QLatin1Char(' ') +
            layout::fieldText(record, YClient::FirstName))
        .trimmed();
}

void ValidationFiles::lookupClient(const QString& code)
{
    // Cleared first, so any failure leaves no stale client record behind.
    m_client.clear();
    QByteArray record;
    const int st = find(ClientSlot, clientKey(), layout::clientKey(code), record);
    // Both misses mean there is no such client, and both raise the same message.
    if (st == recman::KeyNotFound || st == recman::EndOfFile)
        throw Abort(QStringLiteral("Client not found"));
    if (st != recman::Ok)
        throw Abort(QStringLiteral("Error looking up client record: Status = ") + QString::number(st));
    m_client = record;
}

QString ValidationFiles::LookupClientName(const QString& code)
{
    lookupClient(code);
    return clientName(m_client);
}

QString ValidationFiles::LookupClientPhone(const QString& code)
{
    lookupClient(code);
    return layout::fieldText(m_client, YClient::Phone1);
}

// ---------------------------------------------------------------------------------------
// Cases

bool ValidationFiles::findCaseOn(bool show, int keyNumber, const QByteArray& key)
{
    // The status is kept for ReadCase, which reports it again; a miss leaves the case record
    // empty.
    m_case.clear();
    QByteArray record;
    m_caseStatus = find(CaseSlot, keyNumber, key, record);
    // The data module reads this handle along key 1.
    if (keyNumber != 1 && IsRecordFileOpen(CaseSlot)) {
        try {
            SetRecordKey(CaseSlot, 1);
        } catch (const Abort&) {
            // A file without key 1 was refused when it was opened; nothing to put back.
        }
    }
    if (m_caseStatus == recman::Ok) {
        m_case = record;
        return true;
    }
    if (show)
        showMessage(MsgKind::Plain,
                    QStringLiteral("Case Not Found. (Status = ") + QString::number(m_caseStatus) + QLatin1Char(')'));
    return false;
}

bool ValidationFiles::FindCase(bool show, const QString& clientCode, const QString& caseSuffix)
{
    return findCaseOn(show, 1, layout::caseKey(clientCode, caseSuffix));
}

bool ValidationFiles::FindCaseBySuffix(bool show, const QString& caseSuffix)
{
    return findCaseOn(show, 2, caseSuffixText(caseSuffix).toLatin1());
}

bool ValidationFiles::ReadCase()
{
    int st = m_caseStatus;
    // A found status with no record, or with one shorter than the 411-byte older format (for
    // example 400 bytes), is turned into a failure status before the message is shown.
    if (st == recman::Ok && m_case.isEmpty())
        st = recman::InvalidPositioning;
    else if (st == recman::Ok && m_case.size() < OlderCaseRecordLength)
        st = recman::DataBufferTooShort;
    if (st == recman::Ok)
        return true;
    m_case.clear();
    showMessage(MsgKind::Plain, QStringLiteral("Case not found. (Status = ") + QString::number(st) + QLatin1Char(')'));
    return false;
}

// ---------------------------------------------------------------------------------------
// Employees

bool ValidationFiles::FindEmployee(const QString& code)
{
    // Cleared first, so a failed or short lookup leaves no employee record.
    m_employee.clear();
    QByteArray record;
    const int st = find(EmployeeSlot, 1, employeeCodeText(code).toLatin1(), record);
    if (st == recman::KeyNotFound || st == recman::EndOfFile)
        throw Abort(QStringLiteral("Employee not found or inactive."));
    if (st != recman::Ok)
        throw Abort(QStringLiteral("Error looking up Employee record: Status = ") + QString::number(st));
    // A record that stops before the inactive mark is refused, so employeeInactive can always read
    // position 69 of a kept record.
    if (record.size() < kEmployeeMinimumLength)
        throw Abort(QStringLiteral("Unable to do employee lookup"));
    m_employee = record;
    return true;
}

QString ValidationFiles::EmployeeDisplayName(const QByteArray& record)
{
    const QString last = layout::fieldTrimmed(record, YEmpl::LastName);
    const QString first = layout::fieldTrimmed(record, YEmpl::FirstName);
    // The comma appears only when both names are present.
    if (!last.isEmpty() && !first.isEmpty())
        return last + QStringLiteral(", ") + first;
    if (!last.isEmpty())
        return last;
    if (!first.isEmpty())
        return first;
    return QStringLiteral("  ");
}

bool ValidationFiles::employeeInactive(const QByteArray& record)
{
    // Only the first character of the field decides; a blank or any other letter counts as active.
    return layout::fieldText(record, YEmpl::Unassigned).startsWith(QLatin1Char('N'));
}

} // namespace qvw::entry
