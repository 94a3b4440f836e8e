// The raw record handles of the validation files the entry looks codes up in: the client
// file in slot 1, the case file in slot 2 and the employee file in slot 3 of the
// record-file layer (BFilesU2), opened on the master validation directory by
// BuildLookupLists and kept open until the program ends (or validation files are
// restored). Each lookup keeps the record it found, which the entry rules read by
// position (HostLayouts.h).
//
// Keys: the client file along key 1 (key 3 when the case file has exactly six keys, the
// older host format), the case file along key 1 (client left-justified in 7 + case
// suffix right-justified in 7) and key 2 (case suffix right-justified in 7), the
// employee file along key 1 (code left-justified in 4). The data module's calculated
// fields use the same handles (slot 2 along key 1, slot 1 along its key), so every
// lookup here that moves the case handle to key 2 puts it back on key 1.
#pragma once

#include "data/HostLayouts.h"

#include <QByteArray>
#include <QString>

namespace qvw {
class Abort;
}

namespace qvw::entry {

class ValidationFiles {
public:
    static constexpr int ClientSlot = layout::HfClient;     // 1
    static constexpr int CaseSlot = layout::HfCase;         // 2
    static constexpr int EmployeeSlot = layout::HfEmployee; // 3

    // The record lengths of the case file's two formats.
    static constexpr int CaseRecordLength = 439;
    static constexpr int OlderCaseRecordLength = 411;

    // --- opening (BuildLookupLists)
    // The case file has exactly six keys: the older host format (411-byte cases, client
    // key 3, 10 description lines).
    void setOlderHostFormat(bool older) { m_older = older; }
    bool olderHostFormat() const { return m_older; }
    int clientKey() const { return m_older ? 3 : 1; }
    // Opens `path` in `slot` on `key` (closing what the slot held). Raises Abort.
    static void openSlot(int slot, const QString& path, const char* structureCode, int key);
    // Closes the three slots and forgets the records.
    void close();

    // --- clients
    // LookupClientName: the client's name as the entry shows it, the trimmed (trimmed
    // last name, a blank, first name). Raises Abort "Client not found" when there is no
    // such client, "Error looking up client record: Status = " <n> otherwise.
    QString LookupClientName(const QString& code);
    // LookupClientPhone: the client's Phone1 as stored; raises as LookupClientName.
    QString LookupClientPhone(const QString& code);
    // The client record found last (empty before the first lookup or after a failure).
    const QByteArray& clientRecord() const { return m_client; }
    static QString clientName(const QByteArray& record);

    // --- cases
    // FindCase: the case of a client code and case suffix (key 1). When `show` is set a
    // failure also shows "Case Not Found. (Status = " <n> ")". Never raises.
    bool FindCase(bool show, const QString& clientCode, const QString& caseSuffix);
    // FindCaseBySuffix: the first case of a case suffix (key 2); as FindCase.
    bool FindCaseBySuffix(bool show, const QString& caseSuffix);
    // ReadCase: loads the case found last for reading; shows "Case not found. (Status = "
    // <n> ")" when there is none or its record is short.
    bool ReadCase();
    // The case record loaded last (empty when none).
    const QByteArray& caseRecord() const { return m_case; }
    // The status of the last case lookup (0 found).
    int lastCaseStatus() const { return m_caseStatus; }

    // --- employees
    // FindEmployee: true when found. Raises Abort "Employee not found or inactive." when
    // there is no such employee, "Error looking up Employee record: Status = " <n> for
    // other failures and "Unable to do employee lookup" when the record found is short.
    bool FindEmployee(const QString& code);
    const QByteArray& employeeRecord() const { return m_employee; }
    // "Last, First"; only one of them when the other is blank; two blanks when both are.
    static QString EmployeeDisplayName(const QByteArray& record);
    // An employee whose record has "N" at position 69.
    static bool employeeInactive(const QByteArray& record);

    // The record manager's status carried by a failure of the record-file layer (its
    // texts end in "Btrieve status " and the number; a declined lock retry is 84).
    static int statusOf(const Abort& failure);

private:
    // Finds `key` along `keyNumber` of `slot` into `record`; returns the status (0, 4,
    // 9, or the status of a failure of the layer).
    static int find(int slot, int keyNumber, const QByteArray& key, QByteArray& record);
    // The client record of a code into m_client; raises as LookupClientName.
    void lookupClient(const QString& code);
    bool findCaseOn(bool show, int keyNumber, const QByteArray& key);

    bool m_older = false;
    QByteArray m_client;
    QByteArray m_case;
    QByteArray m_employee;
    int m_caseStatus = 0;
};

} // namespace qvw::entry
