// Shared fixture of the settings tests: a scratch registry and program folder, and the
// two ways a test makes the registry refuse: a lock held by the other program (reads go
// on, writes are refused) and a registry that cannot be reached at all.
#pragma once

#include "platform/Registry.h"
#include "shell/Settings.h"
#include "TestSupport.h"

#include <QFile>
#include <fcntl.h>
#include <ostream>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

// Readable texts in failure reports.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace qvw::test {

class SettingsFixture : public QvwTest {
public:
    void SetUp() override
    {
        QvwTest::SetUp();
        programDir = env->mkdir(QStringLiteral("program"));
        setSettingsFallbackFolder(programDir);
    }

    void TearDown() override
    {
        if (m_lockFd >= 0)
            ::close(m_lockFd);
        Registry::setLockTimeoutMs(3000);
        setSettingsFallbackFolder(QString());
        QvwTest::TearDown();
    }

    // Creates the main key holding these string values.
    void mainKeyWith(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        RegEdit edit;
        edit.createKey(mainSettingsKey());
        for (const auto& [name, value] : values)
            edit.setString(mainSettingsKey(), QLatin1String(name), QLatin1String(value));
        ASSERT_EQ(Registry().apply(edit), RegStatus::Ok);
    }

    // The stored string, read past the settings code; "<absent>" / "<not a string>" / "<no key>".
    QString stored(const QString& name, const QString& key = mainSettingsKey()) const
    {
        QString value;
        switch (Registry().readString(key, name, &value)) {
        case RegStatus::Ok:
            return value;
        case RegStatus::ValueAbsent:
            return QStringLiteral("<absent>");
        case RegStatus::WrongType:
            return QStringLiteral("<not a string>");
        case RegStatus::KeyAbsent:
            return QStringLiteral("<no key>");
        default:
            return QStringLiteral("<no access>");
        }
    }

    void writeFallbackFile(const QByteArray& text)
    {
        QFile f(programDir + QStringLiteral("/reg.tmp"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // The other program holds the registry's lock while it reads: reads go on, every
    // write is refused at once.
    void refuseWrites()
    {
        Registry::setLockTimeoutMs(0);
        m_lockFd = ::open(QFile::encodeName(Registry().lockPath()).constData(), O_RDWR | O_CREAT, 0666);
        ASSERT_GE(m_lockFd, 0);
        ASSERT_EQ(::flock(m_lockFd, LOCK_SH | LOCK_NB), 0);
    }

    // The registry's folder is a plain file: no registry access at all.
    void makeRegistryUnreachable()
    {
        QFile f(env->file(QStringLiteral("blocker")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        qputenv("QVW_REGISTRY", QFile::encodeName(env->file(QStringLiteral("blocker/registry.reg"))));
    }

    static QString support() { return supportSuffix(); }

    QString programDir;

private:
    int m_lockFd = -1;
};

} // namespace qvw::test
