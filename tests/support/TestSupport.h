// Shared test fixtures: a scratch folder with the environment roots pointed into it,
// the test prompter and fake clock installed, and child processes for tests that need
// a second station.
#pragma once

#include "platform/Clock.h"
#include "platform/Prompter.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace qvw::test {

// A scratch folder for one test, with QVW_REGISTRY, QVW_WINDIR, QVW_RUNTIME_DIR,
// XDG_CONFIG_HOME and XDG_DATA_HOME pointed into it.
class ScratchEnv {
public:
    ScratchEnv();
    ~ScratchEnv();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
    // Creates a sub-folder and returns its path.
    QString mkdir(const QString& name) const;

private:
    QTemporaryDir m_dir;
    std::map<std::string, std::string> m_saved;
    QString m_workingDir;
};

// Fixture for most tests: scratch environment, test prompter and fake clock.
class QvwTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<ScratchEnv> env;
    TestPrompter prompts;
    FakeClock fakeClock;
};

// The folder of the built programs and batch templates: QVW_BIN_DIR (set by CTest), else
// the build's own.
QString binDir();

// Child processes: a test binary started with "--qvw-child NAME ARGS..." runs the child
// function registered under NAME instead of the tests and exits with its return value.
using ChildMain = std::function<int(const QStringList& args)>;
bool registerChild(const char* name, ChildMain fn);
// The test binary's own path, for starting children.
QString selfPath();
// Arguments that start child NAME of this binary.
QStringList childArgs(const QString& name, const QStringList& args = {});

#define QVW_TEST_CHILD(name)                                                               \
    static int qvwChild_##name(const QStringList& args);                                   \
    static const bool qvwChildReg_##name = ::qvw::test::registerChild(#name, qvwChild_##name); \
    static int qvwChild_##name(const QStringList& args)

} // namespace qvw::test
