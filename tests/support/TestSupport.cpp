/*
 * Gives each test an isolated environment. ScratchEnv saves six environment variables and the
 * working directory, then points those variables into a temporary folder; its destructor puts
 * everything back. QvwTest creates a ScratchEnv in SetUp and installs the test prompter and fake
 * clock, and TearDown undoes both before dropping the environment. Child processes are dispatched
 * by name: registerChild fills a registry, childArgs builds the "--qvw-child NAME" command line,
 * and runChildIfAsked, called from main, runs the matching function instead of the tests.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>

namespace qvw::test {

namespace {

// Exactly these variables are saved by the constructor and restored by the destructor.
const char* const kVars[] = {"QVW_REGISTRY", "QVW_WINDIR", "QVW_RUNTIME_DIR", "XDG_CONFIG_HOME",
                             "XDG_DATA_HOME", "QVW_SHORT_DATE_FORMAT"};

// A function-local static exists before its first use, so registrations made from static
// initializers in other files work whatever the initialization order.
std::map<std::string, ChildMain>& children()
{
    static std::map<std::string, ChildMain> m;
    return m;
}

} // namespace

QString binDir()
{
    const QString fromEnv = qEnvironmentVariable("QVW_BIN_DIR");
    // An unset or empty QVW_BIN_DIR falls back to the build folder compiled in.
    return fromEnv.isEmpty() ? QStringLiteral(QVW_BUILD_BIN_DIR) : fromEnv;
}

ScratchEnv::ScratchEnv()
{
    for (const char* v : kVars) {
        const char* old = std::getenv(v);
        // An unset variable is stored as an empty string, while a set one gets '\1' appended. A
        // variable set to "" is therefore kept as "\1" and restored as "", not unset.
        m_saved[v] = old ? std::string(old) + '\1' : std::string();
    }
    m_workingDir = QDir::currentPath();
    const QString root = m_dir.path();
    QDir(root).mkpath(QStringLiteral("config"));
    QDir(root).mkpath(QStringLiteral("windows"));
    QDir(root).mkpath(QStringLiteral("runtime"));
    QDir(root).mkpath(QStringLiteral("share"));
    // A fixed short date format keeps date texts independent of the machine running the tests.
    qputenv("QVW_REGISTRY", (root + QStringLiteral("/config/registry.reg")).toLocal8Bit());
    qputenv("QVW_WINDIR", (root + QStringLiteral("/windows")).toLocal8Bit());
    qputenv("QVW_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/share")).toLocal8Bit());
    qputenv("QVW_SHORT_DATE_FORMAT", "M/d/yyyy");
}

ScratchEnv::~ScratchEnv()
{
    // The program makes its program folder current; a folder deleted under the working
    // directory would be inherited by every process a later test starts.
    QDir::setCurrent(m_workingDir);
    // The '\1' marker is stripped before restoring; entries with no marker were unset before and
    // are unset again.
    for (const auto& [k, v] : m_saved) {
        if (v.empty())
            qunsetenv(k.c_str());
        else
            qputenv(k.c_str(), QByteArray::fromStdString(v.substr(0, v.size() - 1)));
    }
}

QString ScratchEnv::mkdir(const QString& name) const
{
    // mkpath also creates missing parents and succeeds if the folder already exists; the path is
    // returned either way.
    QDir(m_dir.path()).mkpath(name);
    return file(name);
}

void QvwTest::SetUp()
{
    env = std::make_unique<ScratchEnv>();
    setPrompter(&prompts);
    setClock(&fakeClock);
}

void QvwTest::TearDown()
{
    setPrompter(nullptr);
    setClock(nullptr);
    // Dropped last so the temporary folder is removed only after the prompter and clock are
    // uninstalled.
    env.reset();
}

bool registerChild(const char* name, ChildMain fn)
{
    // A repeated name replaces the earlier function. It returns true so the call can initialize a
    // static bool in QVW_TEST_CHILD.
    children()[name] = std::move(fn);
    return true;
}

// Resolves the Linux /proc link to the running binary's real path.
QString selfPath() { return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(); }

QStringList childArgs(const QString& name, const QStringList& args)
{
    return QStringList{QStringLiteral("--qvw-child"), name} + args;
}

int runChildIfAsked(int argc, char** argv)
{
    // -1 tells main this is not a child run, so the tests go ahead.
    if (argc < 3 || std::string(argv[1]) != "--qvw-child")
        return -1;
    auto it = children().find(argv[2]);
    // An unknown child name exits with 125.
    if (it == children().end())
        return 125;
    QStringList args;
    // Only the arguments after the child name are passed on.
    for (int i = 3; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return it->second(args);
}

} // namespace qvw::test
