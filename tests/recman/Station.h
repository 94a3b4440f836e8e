// A second station for the record manager's tests: this test binary started again as a
// child (QVW_TEST_CHILD), which says "ready" at its waiting point and takes one line of
// instructions on its standard input.
#pragma once

#include "TestSupport.h"

#include <QProcess>
#include <csignal>
#include <iostream>
#include <string>

namespace qvw::recman::test {

// Tells the parent the child reached its waiting point.
inline void ready()
{
    std::cout << "ready" << std::endl;
}

inline std::string waitForLine()
{
    std::string line;
    std::getline(std::cin, line);
    return line;
}

class Station {
public:
    Station(const std::string& path, const char* action, const std::string& c,
            const QString& child = QStringLiteral("station"))
    {
        m_process.start(qvw::test::selfPath(),
                        qvw::test::childArgs(child, {QString::fromStdString(path), QString::fromLatin1(action),
                                                     QString::fromStdString(c)}));
    }
    ~Station()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    // Waits until the child says it is ready (or ends).
    bool waitReady()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(20000))
                return false;
        }
        return m_process.readLine().trimmed() == "ready";
    }
    void tell(const char* line)
    {
        m_process.write(line);
        m_process.write("\n");
        m_process.waitForBytesWritten(5000);
    }
    // Waits for the end and gives the exit code (-1 for a crash or a kill).
    int finish()
    {
        if (!m_process.waitForFinished(20000))
            return -2;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    void kill()
    {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
};

} // namespace qvw::recman::test
