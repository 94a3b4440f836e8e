// The companion's hidden window and its tick, message and exit rules.
#include "companion/CompanionForm.h"

#include "data/BFilesU2.h"
#include "platform/Abort.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "users/TrackingFile.h"
#include "users/TrackingMessages.h"

namespace qvw::companion {

namespace {

using tracking::kSlot;

bool findById(const QString& id, TDynCharArr& record) { return FindEqualRecord(kSlot, id.toLatin1(), record); }

} // namespace

std::optional<CompanionArgs> parseArguments(const QStringList& args)
{
    const QString count = args.value(0).trimmed();
    const QString id = args.value(1);
    if (count.isEmpty() || id.size() != 2)
        return std::nullopt;
    bool ok = false;
    CompanionArgs parsed;
    parsed.count = count.toInt(&ok);
    if (!ok)
        return std::nullopt;
    parsed.workstationId = id;
    parsed.userName = args.value(2);
    parsed.skipSingleInstance = args.value(3) == QLatin1String("X");
    return parsed;
}

int TForm1::tickIntervalMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("QVW_COMPANION_TICK_MS", &ok);
    return ok && ms > 0 ? ms : kTickMs;
}

TForm1::TForm1(const CompanionArgs& args, QString programDir, QWidget* parent)
    : QWidget(parent),
      m_args(args),
      m_programDir(std::move(programDir)),
      m_application(QStringLiteral("TApplication"), QString::fromLatin1(kApplicationTitle)),
      m_form(QString::fromLatin1(kClassName), QString::fromLatin1(kCaption), &m_application)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kCaption));
    m_entryMessage = tracking::entryRunningMessage();
    m_companionMessage = tracking::companionRunningMessage();
    m_form.setMinimized(true);
    connect(&m_form, &RegisteredWindow::messageReceived, this, &TForm1::DefaultHandler);
    Timer1.setInterval(kFirstTickMs);
    connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    m_lastHereTick = clock().tickCount();
}

TForm1::~TForm1()
{
    try {
        FormDestroy();
    } catch (...) {
        // nothing may leave a destructor; the clean-up reports its own failures
    }
}

void TForm1::start()
{
    if (!m_ending)
        Timer1.start();
}

QString TForm1::headerId() const { return QString::fromLatin1(tracking::kHeaderId); }

void TForm1::endProgram()
{
    if (m_ending)
        return;
    m_ending = true;
    Timer1.stop();
    emit endRequested();
}

bool TForm1::entryProgramRunning() const
{
    return WindowRegistry::findWindowCaptionStartsWith(QString::fromLatin1(kEntryTitlePrefix)).has_value();
}

void TForm1::Timer1Timer()
{
    if (m_ending || m_inTick)
        return;
    m_inTick = true;
    struct TickEnd {
        bool& flag;
        ~TickEnd() { flag = false; }
    } tickEnd{m_inTick};

    if (m_firstTick) {
        m_firstTick = false;
        tracking::sendText(m_companionMessage, handle(), QString::fromLatin1(tracking::kExecuting));
        Timer1.setInterval(tickIntervalMs());
    }
    m_showing = false;
    ++m_minuteTicks;
    if (m_goneReceived) {
        // Give an entry program that is only restarting time to show its window.
        busyWait(kGoneWaitMs);
        if (m_ending)
            return;
        if (!entryProgramRunning()) {
            endProgram();
            return;
        }
        m_goneReceived = false;
    }
    ++m_twoMinuteTicks;
    if (m_lastHereTick > 0 && ticksSince(m_lastHereTick, clock().tickCount()) > kHereTimeoutMs && !entryProgramRunning()) {
        endProgram();
        return;
    }
    try {
        trackingStep();
    } catch (const Abort&) {
        // the tick's failures are swallowed; the entry program still hears from us
    }
    if (m_ending)
        return;
    tracking::sendText(m_companionMessage, handle(), QString::fromLatin1(tracking::kHere));
}

void TForm1::trackingStep()
{
    tracking::makeCurrent(m_programDir);
    if (!tracking::trackingFileExists(m_programDir)) {
        registerStation();
        return;
    }
    if (!tracking::trackingFileOpen())
        tracking::openTrackingFile(m_programDir);
    // Every tick, not only when the file was opened: a header that went missing is put
    // back, and the companion that wrote it keeps the cycle going.
    bool headerJustWritten = false;
    TDynCharArr header;
    if (!findById(headerId(), header)) {
        InsertRecord(kSlot, tracking::newHeader());
        m_gatekeeper = true;
        headerJustWritten = true;
    }
    bool stepDown = false;
    std::optional<long long> cycle;
    if (m_minuteTicks >= kCycleTicks) {
        m_minuteTicks = 0;
        cycle = lookAtCycle(headerJustWritten, stepDown);
        if (stepDown)
            return;
    }
    if (m_twoMinuteTicks >= kRefreshTicks) {
        m_twoMinuteTicks = 0;
        if (!cycle) {
            // The header was not read this tick (an earlier tick stopped short of it):
            // stamp with what it holds now, never with a made-up number.
            TDynCharArr header;
            if (findById(headerId(), header))
                cycle = tracking::headerCycle(header);
        }
        if (cycle)
            refreshOwnRecord(*cycle);
    }
}

std::optional<long long> TForm1::lookAtCycle(bool headerJustWritten, bool& stepDown)
{
    TDynCharArr header;
    if (!findById(headerId(), header))
        return std::nullopt;
    const std::optional<long long> read = tracking::headerCycle(header);
    if (!read)
        throw Abort(QStringLiteral("The cycle number of the tracking file cannot be read."));
    long long c = *read;
    if (m_gatekeeper && !headerJustWritten) {
        if (m_lastSeenCycle != -1 && c > m_lastSeenCycle) {
            // Another companion advanced the cycle: it is the gatekeeper now.
            m_gatekeeper = false;
            refreshOwnRecord(c);
            m_lastSeenCycle = c;
            stepDown = true;
            return c;
        }
        ++c;
        UpdateRecord(kSlot, header, tracking::advancedHeader(c));
        m_lastSeenCycle = c;
        removeStaleRecords(c - kStaleCycles);
    } else if (!m_gatekeeper) {
        if (m_lastSeenCycle == -1)
            m_lastSeenCycle = c - 1;
        if (c > m_lastSeenCycle) {
            m_lastSeenCycle = c; // the gatekeeper is alive
        } else {
            // The cycle has stood still since the last look: take over.
            c = m_lastSeenCycle + 1;
            UpdateRecord(kSlot, header, tracking::advancedHeader(c));
            m_lastSeenCycle = c;
            m_gatekeeper = true;
        }
    }
    return c;
}

void TForm1::refreshOwnRecord(long long cycle)
{
    try {
        const QByteArray data = tracking::formatData(
            tracking::kRefreshFormat, {m_args.workstationId, m_args.userName, QString::number(cycle)});
        TDynCharArr own;
        if (findById(m_args.workstationId, own))
            UpdateRecord(kSlot, own, data);
        else
            InsertRecord(kSlot, data);
    } catch (const Abort&) {
        // the next refresh tries again
    }
}

void TForm1::removeStaleRecords(long long limit)
{
    try {
        TDynCharArr record;
        bool atEnd = false;
        bool found = FindRecord(kSlot, QByteArray(tracking::kFirstStationKey), record, atEnd, 3);
        while (found && !atEnd) {
            const std::optional<long long> stamp = tracking::stationStamp(record);
            if (!stamp)
                return; // an unreadable stamp ends the pass, as any failure does
            if (*stamp <= limit)
                DeleteRecord(kSlot);
            ReadNextRecord(kSlot, record, atEnd);
        }
    } catch (const Abort&) {
        // the pass ends silently; the next cycle tries again
    }
}

void TForm1::registerStation()
{
    // A slot still open here was left on a file that no longer has the name.
    tracking::closeTrackingFile();
    QString error;
    if (!tracking::createTrackingFile(m_programDir, error)) {
        ++m_failedRegistrations;
        if (m_failedRegistrations == 1)
            showError(QStringLiteral("Unable to check for concurrent users.\r") + error + QStringLiteral("\r\r") +
                      QStringLiteral("If this problem persists, please contact NVX, Inc. for assistance."));
        else
            endProgram();
        return;
    }
    tracking::openTrackingFile(m_programDir);
    QByteArray stamp(tracking::kFirstCycle);
    TDynCharArr header;
    if (findById(headerId(), header))
        stamp = tracking::headerStamp(header);
    else
        InsertRecord(kSlot, tracking::newHeader());
    TDynCharArr own;
    if (findById(m_args.workstationId, own))
        return;
    InsertRecord(kSlot, tracking::formatData(tracking::kRegistrationFormat,
                                              {m_args.workstationId, m_args.userName, QString::fromLatin1(stamp)}));
    m_gatekeeper = stamp == tracking::kFirstCycle;
    m_lastSeenCycle = tracking::readNumber(stamp).value_or(-1);
}

void TForm1::DefaultHandler(const WindowMessage& message)
{
    const std::optional<QString> text = tracking::messageText(message, m_entryMessage);
    if (!text || m_ending)
        return;
    if (*text == QLatin1String(tracking::kHere)) {
        m_lastHereTick = clock().tickCount();
    } else if (*text == QLatin1String(tracking::kHalt)) {
        tracking::closeTrackingFile();
        m_halted = true;
        endProgram();
    } else if (text->startsWith(QLatin1String(tracking::kGone)) && text->contains(m_args.workstationId)) {
        m_goneReceived = true;
        m_cleanupNeeded = text->left(21) == QLatin1String(tracking::kGoneCleanup);
    }
}

void TForm1::deleteFileAfterWait()
{
    tracking::closeTrackingFile();
    busyWait(kDeleteWaitMs);
    tracking::deleteTrackingFile(m_programDir); // a file still in use stays
}

bool TForm1::openForCleanUp()
{
    try {
        tracking::openTrackingFile(m_programDir);
        return true;
    } catch (const Abort& failure) {
        // No file, or one that cannot be read (its entry program has said so): there is
        // no record to remove.
        const tracking::FileCondition condition = tracking::examineTrackingFile(m_programDir);
        if (condition != tracking::FileCondition::Missing && condition != tracking::FileCondition::Damaged)
            showUnableToRemove(failure.message());
        return false;
    }
}

void TForm1::showUnableToRemove(const QString& failure) const
{
    showError(QStringLiteral("Unable to remove ") + m_args.workstationId + QStringLiteral(" from list of active users:\r\r") +
              failure + QStringLiteral("\r\r") +
              QStringLiteral("You may remove this user manually by going to the Workstation Users Entry and "
                             "Maintenance screen.") +
              QStringLiteral("\r\r") + QStringLiteral("If problems persist, contact NVX, Inc. for assistance."));
}

void TForm1::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_ending = true;
    Timer1.stop();
    tracking::makeCurrent(m_programDir);
    if (m_halted) {
        // The entry program that said "Halt" takes care of the file: it has removed this
        // station's record (a new workstation ID) or is about to delete the file
        // (refreshing concurrent users). Opening it again would only be in its way, and
        // there is no failure to report.
        return;
    }
    if (!m_cleanupNeeded) {
        if (tracking::trackingFileOpen()) {
            std::int64_t records = -1;
            try {
                records = RecordCount(kSlot);
            } catch (const Abort&) {
                // closing at exit reports nothing
            }
            tracking::closeTrackingFile();
            if (records == 0) {
                busyWait(kDeleteWaitMs);
                tracking::deleteTrackingFile(m_programDir);
            }
        }
        return;
    }
    // The station is removed also when this companion ended before it first opened the
    // file, or after it closed it: its entry program listed it before starting it.
    if (!tracking::trackingFileOpen() && !openForCleanUp())
        return;
    bool counted = false;
    try {
        TDynCharArr own;
        if (findById(m_args.workstationId, own)) {
            DeleteRecord(kSlot);
            const std::int64_t records = RecordCount(kSlot);
            counted = true;
            TDynCharArr header;
            if (records == 1 && findById(headerId(), header)) {
                DeleteRecord(kSlot);
                deleteFileAfterWait();
            }
        } else {
            const std::int64_t records = RecordCount(kSlot);
            counted = true;
            if (records < 2)
                deleteFileAfterWait();
        }
    } catch (const Abort& failure) {
        if (!counted)
            showUnableToRemove(failure.message());
    }
    tracking::closeTrackingFile();
}

} // namespace qvw::companion
