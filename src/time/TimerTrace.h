// The timer's diagnostic trace "TIMER.DAT" in the program folder. It is kept only on the
// workstation whose ID is the diagnostic ID: the first opening of a transaction for
// editing replaces any earlier trace with a new file holding "Initialize", and from then
// on each timer operation appends one line. It is never turned off while the program
// runs. A trace that cannot be written is given up quietly: it must never stop the timer.
#pragma once

#include <QString>

namespace qvw::timer {

// The workstation ID that keeps the trace.
inline constexpr const char* kDiagnosticWorkstationId = "T9";

class TimerTrace {
public:
    TimerTrace(QString programDir, QString workstationId);

    bool enabled() const;
    // The first opening of a transaction for editing: starts the file (once per run).
    void initialize();
    bool started() const { return m_started; }
    // Appends a line once the trace is started.
    void line(const QString& text);
    QString filePath() const;

private:
    QString m_programDir;
    QString m_workstationId;
    bool m_started = false;
};

} // namespace qvw::timer
