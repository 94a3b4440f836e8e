// The registry file: its format, lookups without regard to case, the failure statuses the
// settings code tells apart, and two processes changing it at once.
#include "platform/Registry.h"
#include "platform/Process.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

using namespace qvw;

namespace {

const QString kMain = QStringLiteral("\\Software\\NVX\\Quorvel\\Remote");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Holds a flock on the registry's lock file from a second open file, as the other
// program would while it reads or rewrites the file.
class HeldLock {
public:
    HeldLock(const QString& path, int op)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0666);
        m_locked = m_fd >= 0 && ::flock(m_fd, op | LOCK_NB) == 0;
    }
    ~HeldLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool locked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};

class RegistryTest : public test::QvwTest {
protected:
    void TearDown() override
    {
        Registry::setLockTimeoutMs(3000);
        QvwTest::TearDown();
    }
};

} // namespace

TEST_F(RegistryTest, WritesTheExportFormatAndReadsItBack)
{
    Registry reg;
    ASSERT_EQ(reg.createKey(kMain), RegStatus::Ok);
    ASSERT_EQ(reg.writeString(kMain, QStringLiteral("Pgmdir"), QStringLiteral("C:\\Quorvel \"Remote\"")), RegStatus::Ok);
    ASSERT_EQ(reg.writeDword(QStringLiteral("\\Software\\NVX\\Quorvel\\Spelling"), QStringLiteral("MemBudget"),
                             0xFFFFFFFFu, KeyMode::Create),
              RegStatus::Ok);
    ASSERT_EQ(reg.writeDword(kMain, QStringLiteral("Answer"), 42), RegStatus::Ok);

    EXPECT_EQ(readAll(env->file(QStringLiteral("config/registry.reg"))),
              QByteArray("Windows Registry Editor Version 5.00\n"
                         "\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\NVX\\Quorvel\\Remote]\n"
                         "\"Pgmdir\"=\"C:\\\\Quorvel \\\"Remote\\\"\"\n"
                         "\"Answer\"=dword:0000002a\n"
                         "\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\NVX\\Quorvel\\Spelling]\n"
                         "\"MemBudget\"=dword:ffffffff\n"));

    QString text;
    quint32 n = 0;
    EXPECT_EQ(reg.readString(kMain, QStringLiteral("Pgmdir"), &text), RegStatus::Ok);
    EXPECT_EQ(text, QStringLiteral("C:\\Quorvel \"Remote\""));
    EXPECT_EQ(reg.readDword(kMain, QStringLiteral("Answer"), &n), RegStatus::Ok);
    EXPECT_EQ(n, 42u);
}

TEST_F(RegistryTest, KeysAndValueNamesIgnoreCase)
{
    Registry reg;
    ASSERT_EQ(reg.writeString(QStringLiteral("\\software\\NVX\\QUORVEL\\REMOTE\\H_Data"), QStringLiteral("D_0"),
                              QStringLiteral("Office"), KeyMode::Create),
              RegStatus::Ok);
    // the parent exists because its sub-key does
    EXPECT_EQ(reg.keyExists(kMain), RegStatus::Ok);
    ASSERT_EQ(reg.writeString(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\nvx\\quorvel\\remote"), QStringLiteral("wsid"),
                              QStringLiteral("AB")),
              RegStatus::Ok);
    ASSERT_EQ(reg.writeString(kMain, QStringLiteral("WSID"), QStringLiteral("CD")), RegStatus::Ok);

    QList<RegNamedValue> values;
    ASSERT_EQ(reg.readKey(kMain, &values), RegStatus::Ok);
    ASSERT_EQ(values.size(), 1); // one value, not two spellings of it
    EXPECT_EQ(values[0].value.text, QStringLiteral("CD"));
    // the new section takes the spelling of the stored parent key
    EXPECT_TRUE(readAll(reg.filePath()).contains("[HKEY_LOCAL_MACHINE\\software\\NVX\\QUORVEL\\REMOTE]"));

    // the 32-bit view: Wow6432Node names the same key
    QString text;
    EXPECT_EQ(reg.readString(QStringLiteral("\\software\\Wow6432Node\\NVX\\QUORVEL\\REMOTE\\H_Data"),
                             QStringLiteral("d_0"), &text),
              RegStatus::Ok);
    EXPECT_EQ(text, QStringLiteral("Office"));
}

TEST_F(RegistryTest, StatusesOfMissingKeysValuesAndOtherTypes)
{
    Registry reg;
    QString text;
    quint32 n = 0;
    // nothing stored yet (not even the folder): the key is absent, not an access failure
    Registry fresh(env->file(QStringLiteral("not/yet/made/registry.reg")));
    EXPECT_EQ(fresh.readString(kMain, QStringLiteral("WSID"), &text), RegStatus::KeyAbsent);
    EXPECT_EQ(fresh.writeString(kMain, QStringLiteral("WSID"), QStringLiteral("AB")), RegStatus::KeyAbsent);
    EXPECT_FALSE(QDir(env->file(QStringLiteral("not"))).exists());

    EXPECT_EQ(reg.readString(kMain, QStringLiteral("WSID"), &text), RegStatus::KeyAbsent);
    EXPECT_EQ(reg.writeString(kMain, QStringLiteral("WSID"), QStringLiteral("AB")), RegStatus::KeyAbsent);
    EXPECT_EQ(reg.deleteKey(kMain), RegStatus::KeyAbsent);
    ASSERT_EQ(reg.createKey(kMain), RegStatus::Ok);
    EXPECT_EQ(reg.readString(kMain, QStringLiteral("WSID"), &text), RegStatus::ValueAbsent);
    EXPECT_EQ(reg.apply(RegEdit().deleteValue(kMain, QStringLiteral("WSID"))), RegStatus::ValueAbsent);

    ASSERT_EQ(reg.writeDword(kMain, QStringLiteral("Count"), 3), RegStatus::Ok);
    ASSERT_EQ(reg.writeString(kMain, QStringLiteral("WSID"), QStringLiteral("AB")), RegStatus::Ok);
    EXPECT_EQ(reg.readString(kMain, QStringLiteral("Count"), &text), RegStatus::WrongType);
    EXPECT_EQ(reg.readDword(kMain, QStringLiteral("WSID"), &n), RegStatus::WrongType);
}

// Lines the program does not write itself (other roots, binary values, comments) survive
// its rewrites, and a regedit export in UTF-16 reads as well.
TEST_F(RegistryTest, KeepsWhatItDoesNotUnderstand)
{
    const QString path = env->file(QStringLiteral("config/registry.reg"));
    const QString original = QStringLiteral(
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"Keep\"=\"me\"\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\NVX\\Quorvel\\Remote]\r\n"
        "; a comment\r\n"
        "\"Blob\"=hex:01,02,\\\r\n  03,04\r\n"
        "\"Name\"=hex(1):41,00,42,00,00,00\r\n"
        "\"WSID\"=\"ZZ\"\r\n");
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char*>(original.utf16()), original.size() * 2);
    writeAll(path, utf16);

    Registry reg;
    QString text;
    EXPECT_EQ(reg.readString(kMain, QStringLiteral("WSID"), &text), RegStatus::Ok);
    EXPECT_EQ(text, QStringLiteral("ZZ"));
    EXPECT_EQ(reg.readString(kMain, QStringLiteral("Name"), &text), RegStatus::Ok);
    EXPECT_EQ(text, QStringLiteral("AB"));
    EXPECT_EQ(reg.readString(kMain, QStringLiteral("Blob"), &text), RegStatus::WrongType);
    EXPECT_EQ(reg.readString(QStringLiteral("\\Software\\Other"), QStringLiteral("Keep"), &text), RegStatus::KeyAbsent);

    ASSERT_EQ(reg.writeString(kMain, QStringLiteral("WSID"), QStringLiteral("AB")), RegStatus::Ok);
    const QByteArray after = readAll(path);
    EXPECT_TRUE(after.contains("[HKEY_CURRENT_USER\\Software\\Other]\n\"Keep\"=\"me\"\n"));
    EXPECT_TRUE(after.contains("; a comment\n\"Blob\"=hex:01,02,03,04\n"));
    EXPECT_TRUE(after.contains("\"WSID\"=\"AB\"\n"));
}

// A line break inside a value must not become a line of the file: otherwise a typed
// description could add or change other settings.
TEST_F(RegistryTest, ControlCharactersCannotForgeOtherValues)
{
    Registry reg;
    ASSERT_EQ(reg.createKey(kMain), RegStatus::Ok);
    const QString forged = QStringLiteral("x\"\n\"Validate\"=\"Y\"\n[HKEY_LOCAL_MACHINE\\Software\\Evil]\r");
    ASSERT_EQ(reg.writeString(kMain, QStringLiteral("D_0"), forged), RegStatus::Ok);

    QString text;
    EXPECT_EQ(reg.readString(kMain, QStringLiteral("D_0"), &text), RegStatus::Ok);
    EXPECT_EQ(text, forged);
    EXPECT_EQ(reg.readString(kMain, QStringLiteral("Validate"), &text), RegStatus::ValueAbsent);
    EXPECT_EQ(reg.keyExists(QStringLiteral("\\Software\\Evil")), RegStatus::KeyAbsent);
}

TEST_F(RegistryTest, NoAccessCases)
{
    QString text;
    struct Case {
        const char* name;
        std::function<QString()> prepare; // returns the registry path to use
    };
    const std::vector<Case> cases = {
        {"folder is a file",
         [&] {
             writeAll(env->file(QStringLiteral("plainfile")), "x");
             return env->file(QStringLiteral("plainfile/registry.reg"));
         }},
        {"registry path is a folder",
         [&] { return env->mkdir(QStringLiteral("dirinstead/registry.reg")); }},
        {"file is not a registry export",
         [&] {
             const QString p = env->file(QStringLiteral("config/notes.reg"));
             writeAll(p, "[Setup]\nWSID=AB\n");
             return p;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Registry reg(c.prepare());
        const QByteArray before = readAll(reg.filePath());
        EXPECT_EQ(reg.readString(kMain, QStringLiteral("WSID"), &text), RegStatus::NoAccess);
        EXPECT_EQ(reg.writeString(kMain, QStringLiteral("WSID"), QStringLiteral("AB"), KeyMode::Create),
                  RegStatus::NoAccess);
        EXPECT_EQ(readAll(reg.filePath()), before); // a foreign file is never overwritten
    }
}

// The other program holds the lock: while it only reads, reads go on and a write gives
// up with NoAccess after the wait, leaving the stored value.
TEST_F(RegistryTest, LockHeldByAnotherAccess)
{
    Registry reg;
    ASSERT_EQ(reg.writeString(kMain, QStringLiteral("AutoSelect"), QStringLiteral("Y"), KeyMode::Create), RegStatus::Ok);
    Registry::setLockTimeoutMs(0);
    QString text;
    {
        HeldLock reader(reg.lockPath(), LOCK_SH);
        ASSERT_TRUE(reader.locked());
        EXPECT_EQ(reg.readString(kMain, QStringLiteral("AutoSelect"), &text), RegStatus::Ok);
        EXPECT_EQ(reg.writeString(kMain, QStringLiteral("AutoSelect"), QStringLiteral("N")), RegStatus::NoAccess);
    }
    {
        HeldLock writer(reg.lockPath(), LOCK_EX);
        ASSERT_TRUE(writer.locked());
        EXPECT_EQ(reg.readString(kMain, QStringLiteral("AutoSelect"), &text), RegStatus::NoAccess);
    }
    EXPECT_EQ(reg.readString(kMain, QStringLiteral("AutoSelect"), &text), RegStatus::Ok);
    EXPECT_EQ(text, QStringLiteral("Y"));
}

// An edit is all or nothing: a failing step leaves the file exactly as it was.
TEST_F(RegistryTest, EditIsAllOrNothing)
{
    Registry reg;
    const QString list = kMain + QStringLiteral("\\H_Data");
    ASSERT_EQ(reg.apply(RegEdit()
                            .createKey(list)
                            .setString(list, QStringLiteral("D_0"), QStringLiteral("Office"))
                            .setString(list, QStringLiteral("H_0"), QStringLiteral("/srv/office"))),
              RegStatus::Ok);
    const QByteArray before = readAll(reg.filePath());
    EXPECT_EQ(reg.apply(RegEdit()
                            .deleteKey(list)
                            .setString(list, QStringLiteral("D_0"), QStringLiteral("Home"))), // key now gone
              RegStatus::KeyAbsent);
    EXPECT_EQ(readAll(reg.filePath()), before);

    // deleting a key takes its sub-keys with it
    ASSERT_EQ(reg.writeString(list + QStringLiteral("\\Sub"), QStringLiteral("X"), QStringLiteral("1"), KeyMode::Create),
              RegStatus::Ok);
    ASSERT_EQ(reg.deleteKey(QStringLiteral("\\SOFTWARE\\nvx\\quorvel\\remote\\h_data")), RegStatus::Ok);
    EXPECT_EQ(reg.keyExists(list + QStringLiteral("\\Sub")), RegStatus::KeyAbsent);
    EXPECT_EQ(reg.keyExists(kMain), RegStatus::KeyAbsent);
}

QVW_TEST_CHILD(registryWriter)
{
    // args: prefix, count
    Registry reg;
    const int count = args.value(1).toInt();
    for (int i = 0; i < count; ++i)
        if (reg.writeString(kMain, args.value(0) + QString::number(i), QString::number(i)) != RegStatus::Ok)
            return 1;
    return 0;
}

// The entry program and its companion write at the same time: every value of both
// survives, because each write re-reads the file under the lock.
TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing)
{
    Registry reg;
    ASSERT_EQ(reg.createKey(kMain), RegStatus::Ok);
    const int count = 60;
    QProcess a;
    QProcess b;
    a.start(test::selfPath(), test::childArgs(QStringLiteral("registryWriter"), {QStringLiteral("A"), QString::number(count)}));
    b.start(test::selfPath(), test::childArgs(QStringLiteral("registryWriter"), {QStringLiteral("B"), QString::number(count)}));
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    EXPECT_EQ(a.exitCode(), 0);
    EXPECT_EQ(b.exitCode(), 0);

    QList<RegNamedValue> values;
    ASSERT_EQ(reg.readKey(kMain, &values), RegStatus::Ok);
    EXPECT_EQ(values.size(), 2 * count);
    for (const char* prefix : {"A", "B"})
        for (int i = 0; i < count; ++i) {
            QString text;
            EXPECT_EQ(reg.readString(kMain, QLatin1String(prefix) + QString::number(i), &text), RegStatus::Ok);
            EXPECT_EQ(text, QString::number(i));
        }
}
