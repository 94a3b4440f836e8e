// The timer trace "TIMER.DAT"; see TimerTrace.h.
#include "time/TimerTrace.h"

#include <QDir>
#include <QFile>

namespace qvw::timer {

TimerTrace::TimerTrace(QString programDir, QString workstationId)
    : m_programDir(std::move(programDir)), m_workstationId(std::move(workstationId))
{
}

bool TimerTrace::enabled() const
{
    // The ID must equal kDiagnosticWorkstationId ignoring case, and with an empty program folder
    // no trace is kept at all.
    return m_workstationId.compare(QLatin1String(kDiagnosticWorkstationId), Qt::CaseInsensitive) == 0
        && !m_programDir.isEmpty();
}

QString TimerTrace::filePath() const { return QDir(m_programDir).filePath(QStringLiteral("TIMER.DAT")); }

void TimerTrace::initialize()
{
    // m_started makes the trace begin once per run. A failed open below leaves it false, so line()
    // stays silent and a later call tries again.
    if (m_started || !enabled())
        return;
    // Any earlier trace, whatever the case of its name.
    const QDir dir(m_programDir);
    // The listing is filtered by the lower-case name, and each hit is compared again ignoring case
    // before it is deleted.
    for (const QString& name : dir.entryList({QStringLiteral("timer.dat")}, QDir::Files))
        if (name.compare(QLatin1String("timer.dat"), Qt::CaseInsensitive) == 0)
            QFile::remove(dir.filePath(name));
    QFile f(filePath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    f.write("Initialize\n");
    m_started = true;
}

void TimerTrace::line(const QString& text)
{
    if (!m_started)
        return;
    QFile f(filePath());
    // The file is reopened for each line and closed when `f` goes out of scope, so each line
    // reaches the file as it is written. A failed open simply drops the line.
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write(text.toLocal8Bit() + '\n');
}

} // namespace qvw::timer
