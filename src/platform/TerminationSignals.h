// The end of the desktop session or a request to stop (SIGTERM, SIGHUP, SIGINT) as a Qt
// signal on the user-interface thread, so a program runs its normal exit steps instead of
// dying with its station still registered and its tables open.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace qvw {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers once per process (later calls return the same object).
    static TerminationSignals& install();

    // The signal number that arrived last, 0 before any.
    int lastSignal() const { return m_lastSignal; }

signals:
    // Emitted once per arriving signal, from the event loop.
    void terminationRequested(int signalNumber);

private:
    TerminationSignals();
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
    int m_lastSignal = 0;
};

} // namespace qvw
