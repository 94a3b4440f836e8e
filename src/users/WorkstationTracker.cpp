// The entry program's side of the workstation tracking.
#include "users/WorkstationTracker.h"

#include "data/BFilesU2.h"
#include "platform/Abort.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "shell/Settings.h"
#include "users/TrackingFile.h"
#include "users/TrackingMessages.h"

#include <QCoreApplication>

namespace qvw {

namespace {

using tracking::kSlot;

// Line break used inside every message text of this file; two in a row leave a blank line between
// paragraphs.
const QString kCR = QStringLiteral("\r");

// The text of the Ignore/Retry/Cancel question that duplicateCheck shows; `id` appears twice, once
// in the opening sentence and once in the Retry line.
QString duplicateWarning(const QString& id)
{
    return QStringLiteral("It appears that workstation ") + id + QStringLiteral(" is already an active user.  Please select from ") +
           QStringLiteral("the following three options:") + kCR + kCR +
           QStringLiteral("          Ignore - I have determined that no other users with the same workstation ID are ") + kCR +
           QStringLiteral("                           in the system.") + kCR + QStringLiteral("          Retry - Workstation ") +
           id + QStringLiteral(" has recently logged out and I wish to give the system a ") + kCR +
           QStringLiteral("                           minute to refresh itself.") + kCR +
           QStringLiteral("          Cancel - There may be a problem with workstation ID assignments.  ") +
           QStringLiteral("Terminate\r                           Quorvel Remote for Windows at this station.  I will restart \r"
                          "                           it after the problem has been successfully resolved.");
}

// Shown by UnregisterWorkstation when removing the record throws; `failure` is the Abort's
// message, set between blank lines.
QString unableToRemove(const QString& id, const QString& failure)
{
    return QStringLiteral("Unable to remove ") + id + QStringLiteral(" from list of active users:") + kCR + kCR + failure + kCR +
           kCR + QStringLiteral("If this problem persists, you may attempt to remove this user manually by ") +
           QStringLiteral("having all users exit Quorvel Remote and deleting the file WSUSERS.TRK ") +
           QStringLiteral("in your program folder.");
}

// Shown by CheckWorkstationIdChange when the new ID already has a record, just before the old ID
// is put back.
QString idInUse(const QString& id)
{
    return QStringLiteral("Workstation ID ") + id + QStringLiteral(" appears to be in active use.  You may not make the ") +
           QStringLiteral("indicated change of Workstation IDs at this time.") + kCR + kCR +
           QStringLiteral("Please contact NVX, Inc. ") + QStringLiteral("if further assistance is needed.");
}

// Ends with supportSuffix(); shown when the old ID cannot be written back with WriteSetting, after
// which CheckWorkstationIdChange returns Terminate.
QString registryWarning()
{
    return QStringLiteral("WARNING                   WARNING                     WARNING\r\rYour Windows Registry could not be "
                          "updated in order to make a change required for Quorvel Remote to continue to function properly.  "
                          "The application will be terminated until this problem can be resolved. ") +
           supportSuffix();
}

// The success text of Refreshconcurrentusers1Click; kLikelyCause is appended to both of its
// failure texts, which is why kLikelyCause starts with two spaces.
const QString kRefreshed = QStringLiteral("Concurrent users have been successfully refreshed.");
const QString kLikelyCause = QStringLiteral(
    "  The most likely cause is that another user is currently running Quorvel Remote.  Make sure all other users "
    "have closed the program then try this operation again.  If problems persist, contact NVX, Inc. for assistance.");

// Built by openOrReplaceDamaged and always followed by kOfferNewFile or kFileInUse, depending on
// whether another station has the file open.
QString damagedFile(const QString& error)
{
    return QStringLiteral("The file WSUSERS.TRK in your program folder, which lists the workstations running Quorvel "
                          "Remote, is damaged and cannot be read:") +
           kCR + kCR + error + kCR + kCR +
           QStringLiteral("Until it is replaced, Quorvel Remote cannot warn you when two workstations use the same "
                          "workstation ID.");
}

const QString kOfferNewFile = QStringLiteral("\r\rDo you want to replace it with a new, empty list now?");
const QString kFileInUse = QStringLiteral(
    "\r\rIt cannot be replaced while another workstation has it open.  Have all users exit Quorvel Remote, then "
    "start it again.");

// Record keys are the Latin-1 bytes of the text, so every lookup of an ID or of the header goes
// through here.
QByteArray key(const QString& text) { return text.toLatin1(); }

// True when the record of key 1 `id` is found; it becomes the current record.
bool find(const QString& id, TDynCharArr& record) { return FindEqualRecord(kSlot, key(id), record); }

// Lets queued events be handled during the exit waits, so companion messages can reach
// ReceiveCompanionMessage; processEvents needs an application object, so without one the call is
// skipped.
void letMessagesRun()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace

// m_record is a reference, so the watchdog ticks that SendPresence and ReceiveCompanionMessage
// write land in the caller's record, not in a copy.
WorkstationTracker::WorkstationTracker(QString programDir, CompanionStartRecord& record)
    : m_programDir(std::move(programDir)), m_record(record)
{
}

// Each hook may be left unset; an unset busyCursor simply leaves the cursor alone.
void WorkstationTracker::busy(bool on) const
{
    if (m_hooks.busyCursor)
        m_hooks.busyCursor(on);
}

// An unset programEnding hook means the program always counts as still running.
bool WorkstationTracker::ending() const { return m_hooks.programEnding && m_hooks.programEnding(); }

void WorkstationTracker::startCompanion()
{
    if (m_hooks.startCompanion)
        m_hooks.startCompanion();
}

// Turns the Abort thrown by openTrackingFile into false, so each caller decides how loudly to
// report the failure.
bool WorkstationTracker::openQuietly()
{
    try {
        tracking::openTrackingFile(m_programDir);
        return true;
    } catch (const Abort&) {
        return false;
    }
}

bool WorkstationTracker::openOrReplaceDamaged()
{
    if (openQuietly())
        return true;
    // A damaged file keeps every station from checking its ID: said once per run, with
    // the offer of a new file when no station has this one open.
    QString error;
    // Returns false silently when the damage was already reported in this run, or when
    // examineTrackingFile finds the file in any condition other than Damaged.
    if (m_damageReported || tracking::examineTrackingFile(m_programDir, &error) != tracking::FileCondition::Damaged)
        return false;
    // Set before any question is asked, so a later call in the same run (CheckWorkstationIdChange,
    // for instance) stays quiet whatever the user answers now.
    m_damageReported = true;
    if (tracking::trackingFileInUse(m_programDir)) {
        showWarning(damagedFile(error) + kFileInUse);
        return false;
    }
    // Any answer but Yes keeps the damaged file, and tracking stays off for this call.
    if (showMessage(MsgKind::Warning, damagedFile(error) + kOfferNewFile, kYesNo) != BtnYes)
        return false;
    // `error` is an out-parameter of replaceTrackingFile and may be overwritten there; the damage
    // text is kept for the InUse message.
    const QString damage = error;
    switch (tracking::replaceTrackingFile(m_programDir, error)) {
    case tracking::Replacement::Replaced:
        // The new file is opened like any other; if that open fails, false results, and because
        // m_damageReported is set no second warning follows.
        return openQuietly();
    case tracking::Replacement::InUse: // a station opened it while the question was up
        showWarning(damagedFile(damage) + kFileInUse);
        return false;
    case tracking::Replacement::Failed:
        showError(QStringLiteral("A new WSUSERS.TRK could not be made in your program folder:") + kCR + kCR + error +
                  supportSuffix());
        return false;
    }
    // Reached only for a Replacement value outside the three cases; the switch has no default, so
    // a compiler can warn when a case is added.
    return false;
}

WorkstationTracker::Registration WorkstationTracker::RegisterWorkstation(const QString& id, const QString& userName)
{
    tracking::makeCurrent(m_programDir);
    if (!tracking::trackingFileExists(m_programDir)) {
        QString error;
        tracking::createTrackingFile(m_programDir, error); // an open that fails next says enough
    }
    // NotTracked skips the duplicate check, the listing and the companion start; the caller
    // carries on.
    if (!openOrReplaceDamaged())
        return Registration::NotTracked;
    if (!duplicateCheck(id)) {
        // Closed before returning because the caller ends the program on Cancelled.
        tracking::closeTrackingFile();
        return Registration::Cancelled;
    }
    listStation(id, userName);
    // Both are called once before the companion starts; the posting steps later post
    // entryRunningMessage, and ReceiveCompanionMessage matches against companionRunningMessage.
    tracking::entryRunningMessage();
    tracking::companionRunningMessage();
    startCompanion();
    // Registered even when listStation failed; in that case its own warning has been shown and the
    // file is already closed.
    return Registration::Registered;
}

bool WorkstationTracker::duplicateCheck(const QString& id)
{
    // Loops only on Retry; every other path returns.
    for (;;) {
        bool found = false;
        try {
            TDynCharArr record;
            // find both reports a match and makes it the current record; the record itself is not
            // used here.
            found = find(id, record);
        } catch (const Abort&) {
            return true; // a failed look ends the check as Ignore does
        }
        if (!found)
            return true;
        // With Ignore, true is returned and listStation then updates the existing record of that
        // ID instead of adding a second one.
        const MsgButton answer = showMessage(MsgKind::Warning, duplicateWarning(id), BtnIgnore | BtnRetry | BtnCancel);
        if (answer == BtnCancel)
            return false;
        // Ignore, and any button besides Cancel and Retry, count as Ignore.
        if (answer != BtnRetry)
            return true;
        // Give a station that has just left time to be cleared from the file.
        busy(true);
        // Waits 30 seconds (kRetryWaitMs) under the hourglass, then the loop searches the file
        // again.
        busyWait(kRetryWaitMs);
        busy(false);
    }
}

void WorkstationTracker::listStation(const QString& id, const QString& userName)
{
    // The header is a record of its own, found through key 1 like any station, whose key is
    // kHeaderId.
    const QString headerId = QString::fromLatin1(tracking::kHeaderId);
    // First pass only makes sure a header exists; a failure here is tolerated and the second pass
    // checks again.
    try {
        TDynCharArr header;
        if (!find(headerId, header))
            InsertRecord(kSlot, tracking::newHeader());
    } catch (const Abort&) {
        // a missing header is written by the companions as well
    }
    try {
        TDynCharArr header;
        QByteArray data;
        // With a header, the station's data carries the header's stamp; without one (the first
        // insert failed), a header is inserted and the data uses the first-station format with
        // "1".
        if (find(headerId, header)) {
            data = tracking::formatData(tracking::kEntryStationFormat,
                                        {id, userName, QString::fromLatin1(tracking::headerStamp(header))});
        } else {
            InsertRecord(kSlot, tracking::newHeader());
            data = tracking::formatData(tracking::kEntryFirstFormat, {id, userName, QStringLiteral("1")});
        }
        TDynCharArr own;
        // An existing record of this ID, left there after Ignore on the duplicate warning, is
        // overwritten, so this path adds no second record.
        if (find(id, own))
            UpdateRecord(kSlot, own, data);
        else
            InsertRecord(kSlot, data);
    } catch (const Abort& failure) {
        // Closed before the message box, so the file is not held open while the user reads it.
        tracking::closeTrackingFile();
        // Running unlisted in silence would leave this ID unprotected without anyone knowing.
        showMessage(MsgKind::Warning,
                    QStringLiteral("Workstation ") + id
                        + QStringLiteral(" could not be entered in the list of active users (")
                        + tracking::trackingFilePath(m_programDir) + QStringLiteral("):\r\r") + failure.message()
                        + QStringLiteral("\r\rUntil every user of the program folder may change that file, another "
                                         "station could start with the same workstation ID unnoticed."),
                    kOk);
    }
}

void WorkstationTracker::CloseTrackingFile() { tracking::closeTrackingFile(); }

void WorkstationTracker::SendPresence(int timerIntervalMs)
{
    // ReceiveCompanionMessage writes this tick on the first matching message, so until then the
    // whole presence step is skipped.
    if (m_record.CompanionLastContactTick == 0)
        return; // the companion was never started
    const std::uint32_t now = clock().tickCount();
    // More than 120 seconds (kContactTimeoutMs) without a message from the companion starts it
    // again; this test runs on every call, start-up phase included.
    if (ticksSince(m_record.CompanionLastContactTick, now) > kContactTimeoutMs)
        startCompanion();
    // While the timer still has its start-up interval of 10001 ms, the "Executing" watchdog waits,
    // giving the companion time to report.
    if (timerIntervalMs != kStartupTimerInterval) {
        // 90 to 180 seconds after a start without "Executing", start the companion again.
        const bool due =
            m_record.CompanionLastCheckTick == 0 || ticksSince(m_record.CompanionLastCheckTick, now) > kCheckIntervalMs;
        if (due) {
            // Nothing here resets CompanionExecutingSeen, so once "Executing" has arrived these
            // launch checks never restart the companion again.
            if (!m_record.CompanionExecutingSeen && m_record.CompanionLastCheckTick != 0) {
                ++m_record.NumLaunchChecks;
                startCompanion();
            }
            // Written on every due look, so looks are at least kCheckIntervalMs apart.
            m_record.CompanionLastCheckTick = now;
        }
    }
    // "Here" is posted on every call that got past the first test, including the ones that just
    // restarted the companion.
    tracking::postText(tracking::entryRunningMessage(), m_windowHandle, QString::fromLatin1(tracking::kHere));
}

void WorkstationTracker::ReceiveCompanionMessage(const WindowMessage& message)
{
    // A value comes back only for messages that match companionRunningMessage(); every other
    // message returns at once.
    const std::optional<QString> text = tracking::messageText(message, tracking::companionRunningMessage());
    // Dropped while the program ends, so the contact tick stops changing during shutdown.
    if (!text || ending())
        return;
    if (*text == QLatin1String(tracking::kExecuting))
        m_record.CompanionExecutingSeen = true;
    // Any matching text, not only "Executing", refreshes the tick that SendPresence's timeout
    // measures from.
    m_record.CompanionLastContactTick = clock().tickCount();
}

void WorkstationTracker::UnregisterWorkstation(const QString& id)
{
    // Reset first, so that after any failure below FinishUnregistration treats this station as not
    // the last.
    m_lastStation = false;
    tracking::makeCurrent(m_programDir);
    try {
        // A file still open is reused with its key set to kStationKey; otherwise it is opened
        // here, and a failure lands in the catch.
        if (!tracking::trackingFileOpen())
            tracking::openTrackingFile(m_programDir);
        else
            SetRecordKey(kSlot, tracking::kStationKey);
        TDynCharArr record;
        if (find(id, record)) {
            DeleteRecord(kSlot);
            TDynCharArr header;
            // After the delete, a count of 1 that turns out to be the header means no station is
            // left, so the header goes too.
            if (RecordCount(kSlot) == 1 && find(QString::fromLatin1(tracking::kHeaderId), header)) {
                DeleteRecord(kSlot);
                m_lastStation = true;
                // Closed so that FinishUnregistration can delete the file.
                tracking::closeTrackingFile();
            }
        }
    } catch (const Abort& failure) {
        // Reported, but the exit goes on with m_lastStation still false.
        showError(unableToRemove(id, failure.message()));
    }
}

QString WorkstationTracker::FinishUnregistration(const QString& id)
{
    // Closed again in every case, so this process holds no handle when the deletion is tried.
    tracking::closeTrackingFile();
    letMessagesRun();
    // The pauses of 1.5 seconds (kExitWaitMs), with events handled before each, give the companion
    // time to react.
    busyWait(kExitWaitMs);
    if (m_lastStation && tracking::trackingFileExists(m_programDir))
        tracking::deleteTrackingFile(m_programDir); // still in use: the companion clears it up
    letMessagesRun();
    busyWait(kExitWaitMs);
    // True only when this station was last and the file is now gone; otherwise, including when
    // other stations remain, the cleanup text is posted.
    const bool deleted = m_lastStation && !tracking::trackingFileExists(m_programDir);
    const QString text = deleted ? tracking::goneText(id) : tracking::goneCleanupText(id);
    // The same text is posted to the companion and returned to the window.
    tracking::postText(tracking::entryRunningMessage(), m_windowHandle, text);
    return text;
}

WorkstationTracker::IdChange WorkstationTracker::CheckWorkstationIdChange(const QString& oldId, QString& workstationId)
{
    // Copied first because workstationId may be set back to oldId below.
    const QString newId = workstationId;
    const QString halt = QString::fromLatin1(tracking::kHalt);
    // Closed first, since it may still be open from registration, so the open below starts fresh.
    tracking::closeTrackingFile();
    tracking::makeCurrent(m_programDir);
    if (!tracking::trackingFileExists(m_programDir)) {
        QString error;
        tracking::createTrackingFile(m_programDir, error);
    }
    // Without a usable tracking file the change is accepted unchecked, and "Halt" is posted as on
    // the normal accepted path.
    if (!openOrReplaceDamaged()) {
        tracking::postText(tracking::entryRunningMessage(), m_windowHandle, halt);
        return IdChange::Accepted;
    }
    bool inUse = false;
    try {
        TDynCharArr record;
        inUse = find(newId, record);
    } catch (const Abort&) {
        // A failed look lets the change through.
        inUse = false; // a failed look counts as "not found"
    }
    if (!inUse) {
        try {
            TDynCharArr record;
            // Only the old ID's record is removed; the new ID is not listed here.
            if (find(oldId, record))
                DeleteRecord(kSlot);
        } catch (const Abort&) {
            // as "not found": the companions clear a stale entry in time
        }
        tracking::closeTrackingFile();
        tracking::postText(tracking::entryRunningMessage(), m_windowHandle, halt);
        return IdChange::Accepted;
    }
    showError(idInUse(newId));
    // Not left open: slot 99 is needed by the export, and an open file keeps the last
    // station that leaves from deleting it.
    tracking::closeTrackingFile();
    // Refused: the caller's ID is set back and stored again as WSID.
    workstationId = oldId;
    // If storing fails the program must end, so Terminate is returned in place of Refused.
    if (!WriteSetting(QStringLiteral("WSID"), oldId)) {
        showError(registryWarning());
        return IdChange::Terminate;
    }
    return IdChange::Refused;
}

void WorkstationTracker::Refreshconcurrentusers1Click()
{
    // The hourglass stays on across the wait and the file work and goes off before the one closing
    // message.
    busy(true);
    tracking::makeCurrent(m_programDir);
    QString outcome = kRefreshed;
    MsgKind kind = MsgKind::Information;
    // With a file: "Halt" is posted, then after 3 seconds (kRefreshWaitMs) the file is deleted;
    // InUse or Failed means the deletion did not go through, and any other result counts as
    // success.
    if (tracking::trackingFileExists(m_programDir)) {
        tracking::postText(tracking::entryRunningMessage(), m_windowHandle, QString::fromLatin1(tracking::kHalt));
        busyWait(kRefreshWaitMs);
        const tracking::Removal removal = tracking::deleteTrackingFile(m_programDir);
        if (removal == tracking::Removal::InUse || removal == tracking::Removal::Failed) {
            kind = MsgKind::Error;
            outcome = QStringLiteral("Unable to refresh concurrent user tracking.") + kLikelyCause;
        }
    } else {
        QString error;
        if (!tracking::createTrackingFile(m_programDir, error)) {
            kind = MsgKind::Error;
            outcome = QStringLiteral("There was an error while attempting to refresh concurrent user tracking.") + kLikelyCause;
        }
    }
    busy(false);
    // Information on success; on failure an error that ends with kLikelyCause.
    showMessage(kind, outcome);
}

} // namespace qvw
