// Reading the remote users file: one entry per record, names and ethical-wall characters
// as the two writers store them, this workstation's name and wall, and the messages of a
// read that fails.
#include "TrackingTestSupport.h"

#include "recman/RecordManager.h"
#include "platform/Abort.h"
#include "users/RemoteUsers.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

// The last part of every Abort message from reading the users file.
const QString kSupport = QStringLiteral("\r\rPlease call NVX, Inc. for assistance.");

// Records as the maintenance window ("%39.39s%1s" after the ID) and "Add Name" ("%2s%-40s")
// write them.
const QByteArray kAnn = "CD" + QByteArray("Ann Lee").rightJustified(39, ' ') + "X";
// "Add Name" layout: the name is left-aligned in 40 with no separate wall byte, so the 40th byte
// is blank; each record is 42 bytes.
const QByteArray kJohn = "AB" + QByteArray("John Smith").leftJustified(40, ' ');
// Maintenance layout with a blank wall character: "Bo" right-aligned in 39, then " ".
const QByteArray kBo = "EF" + QByteArray("Bo").rightJustified(39, ' ') + " ";

} // namespace

class UsersTest : public QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        dir = env->mkdir(QStringLiteral("program"));
    }
    // Closing the file and resetting the shared remoteUsers state keeps one test's open file and
    // own name out of the next test.
    void TearDown() override
    {
        CloseUsersFile();
        remoteUsers() = RemoteUsersState{};
        QvwTest::TearDown();
    }

    void makeUsers(const QList<QByteArray>& records)
    {
        QString error;
        // Uses the tracking file's key segments, so the two-byte ID after the four leading bytes
        // is a unique key.
        ASSERT_TRUE(CreateRecordFile(dir + QStringLiteral("/WSUsers"), kUsersRecordLength, 3, error, true,
                                     tracking::keySegments()))
            << error.toStdString();
        std::unique_ptr<recman::RecordFile> file;
        ASSERT_EQ(recman::engine().open(QFile::encodeName(dir + QStringLiteral("/WSUsers")).toStdString(), file), 0);
        for (const QByteArray& r : records) {
            // The four leading bytes are left zero for the record manager to number; list entries
            // are read back without them.
            recman::Bytes bytes = std::string(4, '\0') + r.toStdString();
            ASSERT_EQ(file->insert(bytes), 0);
        }
    }

    QString dir;
};

TEST_F(UsersTest, OneEntryPerRecordInIdOrderAppendedToTheList)
{
    makeUsers({kAnn, kJohn, kBo});
    QStringList list{QStringLiteral("kept")};
    ReadUsersList(list, dir);
    // The entries come back in ID order (AB, CD, EF) after the existing "kept", each as the 42
    // stored bytes.
    EXPECT_EQ(list, (QStringList{QStringLiteral("kept"), QString::fromLatin1(kJohn), QString::fromLatin1(kAnn),
                                 QString::fromLatin1(kBo)}));
    EXPECT_TRUE(usersFileOpen()) << "open until CloseUsersFile";
    ReadUsersList(list, dir);
    // A second read appends again instead of clearing: 1 + 3 + 3 = 7.
    EXPECT_EQ(list.size(), 7);
    CloseUsersFile();
    EXPECT_FALSE(usersFileOpen());
}

TEST_F(UsersTest, NamesAndWallsAreTakenAsStored)
{
    makeUsers({kAnn, kJohn, kBo});
    QStringList list;
    ReadUsersList(list, dir);
    struct Case {
        const char* id;
        QString name;
        QString wall;
    } const cases[] = {
        {"CD", QString(32, QLatin1Char(' ')) + QStringLiteral("Ann Lee"), QStringLiteral("X")},
        {"AB", QStringLiteral("John Smith") + QString(29, QLatin1Char(' ')), QString()},
        {"EF", QString(37, QLatin1Char(' ')) + QStringLiteral("Bo"), QString()},
        {"ZZ", QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ownUserNameIn(list, QLatin1String(c.id)), c.name);
        EXPECT_EQ(ownEthicalWallIn(list, QLatin1String(c.id)), c.wall);
    }
}

TEST_F(UsersTest, StartUpTakesThisWorkstationsNameAndWall)
{
    makeUsers({kAnn, kJohn});
    LoadOwnUser(dir, QStringLiteral("CD"));
    EXPECT_EQ(remoteUsers().OwnUserName, QString(32, QLatin1Char(' ')) + QStringLiteral("Ann Lee"));
    EXPECT_EQ(remoteUsers().OwnEthicalWall, QStringLiteral("X"));
    // LoadOwnUser closes the file again after taking the name and wall.
    EXPECT_FALSE(usersFileOpen());
}

TEST_F(UsersTest, AFileThatCannotBeOpenedIsReportedAndChangesNothing)
{
    struct Case {
        const char* name;
        bool garbage;
    } const cases[] = {{"missing", false}, {"not a record file", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dir + QStringLiteral("/WSUsers"));
        if (c.garbage) {
            QFile f(dir + QStringLiteral("/WSUsers"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("garbage");
        }
        // Sentinel values show that a failed load leaves the previous name and wall in place.
        remoteUsers() = RemoteUsersState{};
        remoteUsers().OwnUserName = QStringLiteral("Old");
        remoteUsers().OwnEthicalWall = QStringLiteral("W");
        try {
            LoadOwnUser(dir, QStringLiteral("AB"));
            ADD_FAILURE() << "read a file that is not there";
        } catch (const Abort& e) {
            // The message starts with a fixed text, and the reason follows it, ending with "\r"
            // plus the support line.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Unable to open WSUsers file: "))) << e.what();
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("\r") + kSupport)) << e.what();
        }
        EXPECT_EQ(remoteUsers().OwnUserName, QStringLiteral("Old"));
        EXPECT_EQ(remoteUsers().OwnEthicalWall, QStringLiteral("W"));
        EXPECT_FALSE(usersFileOpen());
    }
    QStringList list;
    try {
        QFile::remove(dir + QStringLiteral("/WSUsers"));
        ReadUsersList(list, dir);
        ADD_FAILURE() << "read a file that is not there";
    } catch (const Abort& e) {
        // For a missing file the reason is exactly the engine's FileNotFound text.
        EXPECT_EQ(e.message(), QStringLiteral("Unable to open WSUsers file: ") +
                                   QString::fromLatin1(recman::statusText(recman::FileNotFound)) + QStringLiteral("\r") +
                                   kSupport);
    }
    // The failed read appended nothing.
    EXPECT_TRUE(list.isEmpty());
}

// "Add Name" creates the list when there is none and appends the name left-aligned with
// a blank ethical-wall character; a second ID goes beside it.
TEST_F(UsersTest, AddNameCreatesTheListAndAppendsLeftAligned)
{
    ASSERT_FALSE(usersFileExists(dir));
    AppendUserName(dir, QStringLiteral("AB"), QStringLiteral("John Smith"));
    ASSERT_TRUE(usersFileExists(dir));
    QStringList list;
    ReadUsersList(list, dir);
    EXPECT_EQ(list, QStringList{QString::fromLatin1(kJohn)});
    // Creating the file on the way shows no prompt.
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(UsersTest, AddNameEntryReadsBackTrimmedWithNoWall)
{
    makeUsers({kAnn});
    AppendUserName(dir, QStringLiteral("AB"), QStringLiteral("John Smith"));
    QStringList list;
    ReadUsersList(list, dir);
    // The appended AB entry sorts before CD because the list comes back in ID order.
    EXPECT_EQ(list, (QStringList{QString::fromLatin1(kJohn), QString::fromLatin1(kAnn)}));
    EXPECT_EQ(ownUserNameIn(list, QStringLiteral("AB")).trimmed(), QStringLiteral("John Smith"));
    EXPECT_TRUE(ownEthicalWallIn(list, QStringLiteral("AB")).isEmpty());
    CloseUsersFile();
    // The same ID again is refused by the file's unique key and leaves the list alone.
    EXPECT_THROW(AppendUserName(dir, QStringLiteral("AB"), QStringLiteral("Other")), Abort);
    list.clear();
    ReadUsersList(list, dir);
    // Only the two earlier entries remain.
    EXPECT_EQ(list.size(), 2);
}

// The maintenance window's update: the old records go and the rows come in their order,
// each name right-aligned in 39 with its wall ("%2s%39.39s%1s"); names read back trimmed.
TEST_F(UsersTest, UpdateReplacesEveryRecordInOneGo)
{
    makeUsers({kAnn, kJohn, kBo});
    QStringList list;
    // Reading opens the file, which WriteUsersList needs (see the "file not open" case below).
    ReadUsersList(list, dir);
    WriteUsersList({{QStringLiteral("AB"), QStringLiteral("John Smith"), QString()},
                    {QStringLiteral("GH"), QStringLiteral("A name longer than thirty-nine characters!"),
                     QStringLiteral("Z")}});
    CloseUsersFile();
    list.clear();
    ReadUsersList(list, dir);
    CloseUsersFile();
    const QString john = QStringLiteral("AB") + QStringLiteral("John Smith").rightJustified(39) + QLatin1Char(' ');
    // A 42-character name is cut to its first 39 characters before the wall "Z".
    const QString gh = QStringLiteral("GH") + QStringLiteral("A name longer than thirty-nine characters!").left(39)
                       + QLatin1Char('Z');
    // The earlier records for CD and EF are gone; only the written rows remain.
    EXPECT_EQ(list, (QStringList{john, gh}));
    EXPECT_EQ(entryName(list[0]).trimmed(), QStringLiteral("John Smith"));
    EXPECT_EQ(entryEthicalWall(list[1]), QStringLiteral("Z"));
}

TEST_F(UsersTest, AFailedUpdateLeavesTheOldListAndSaysWhy)
{
    makeUsers({kAnn, kJohn});
    struct Case {
        const char* name;
        bool open;
        std::vector<UserRow> rows;
        QString message;
    } const cases[] = {
        {"file not open", false, {{QStringLiteral("XY"), QStringLiteral("New"), QString()}},
         QStringLiteral("Quorvel is unable to access the WSUsers file to make the changes you have requested: "
                        "\rFile is not open!")},
        // Two rows with one ID: the second insert is refused by the unique key.
        {"duplicate ID", true,
         {{QStringLiteral("XY"), QStringLiteral("New"), QString()}, {QStringLiteral("XY"), QStringLiteral("Again"), QString()}},
         QStringLiteral("Unable to write records to WSUsers: \r")
             + QString::fromLatin1(recman::statusText(recman::DuplicateKey)) + QStringLiteral(".")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList list;
        if (c.open)
            ReadUsersList(list, dir);
        try {
            WriteUsersList(c.rows);
            ADD_FAILURE() << "the update went through";
        } catch (const Abort& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // A failure neither closes an open file nor opens a closed one.
        EXPECT_EQ(usersFileOpen(), c.open) << "a failed update leaves the file as it was";
        CloseUsersFile();
        list.clear();
        ReadUsersList(list, dir);
        CloseUsersFile();
        EXPECT_EQ(list, (QStringList{QString::fromLatin1(kJohn), QString::fromLatin1(kAnn)}));
    }
}

TEST_F(UsersTest, TheSubmenuListsEveryOtherStationAsStored)
{
    makeUsers({kAnn, kJohn, kBo});
    QStringList list;
    ReadUsersList(list, dir);
    // Every ID except this station's CD appears in ID order, as the ID, two blanks and the first
    // 39 name bytes as stored: John left-aligned and Bo right-aligned.
    EXPECT_EQ(otherUsersCaptions(list, QStringLiteral("CD")),
              (QStringList{QStringLiteral("AB  ") + QStringLiteral("John Smith").leftJustified(39),
                           QStringLiteral("EF  ") + QStringLiteral("Bo").rightJustified(39)}));
    // The ID is taken as the first two characters of a caption.
    EXPECT_EQ(captionId(QStringLiteral("EF  Bo")), QStringLiteral("EF"));
}

TEST_F(UsersTest, CreatingTheFileKeepsOneThatIsThere)
{
    QString error;
    ASSERT_TRUE(CreateUsersFile(dir, error)) << error.toStdString();
    AppendUserName(dir, QStringLiteral("AB"), QStringLiteral("John Smith"));
    // A second create on an existing file reports success and keeps its record.
    ASSERT_TRUE(CreateUsersFile(dir, error)) << "an existing file counts as created";
    QStringList list;
    ReadUsersList(list, dir);
    EXPECT_EQ(list.size(), 1);
}

// A station elsewhere that writes the users list of folder args[0] through the
// maintenance update and says "written".
QVW_TEST_CHILD(writeUsersList)
{
    try {
        QStringList list;
        // Reading opens the list so that the update can write to it.
        qvw::ReadUsersList(list, args.value(0));
        qvw::WriteUsersList({{QStringLiteral("AB"), QStringLiteral("John Smith"), QString()},
                             {QStringLiteral("CD"), QStringLiteral("Ann Lee"), QStringLiteral("X")}});
        qvw::CloseUsersFile();
    } catch (const qvw::Abort& e) {
        qvw::test::tell(QStringLiteral("failed ") + e.message());
        return 1;
    }
    qvw::test::tell(QStringLiteral("written"));
    // Stays alive, answering nothing, until the parent tells it to quit.
    qvw::test::serveCommands([](const QString&) {});
    return 0;
}

TEST_F(UsersTest, AListWrittenAtOneStationIsReadAtAnother)
{
    // Bo is the only entry before the other station replaces the whole list.
    makeUsers({kBo});
    Peer other(QStringLiteral("writeUsersList"), {dir});
    ASSERT_EQ(other.readLine(), QStringLiteral("written"));
    LoadOwnUser(dir, QStringLiteral("CD"));
    EXPECT_EQ(remoteUsers().OwnUserName.trimmed(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(remoteUsers().OwnEthicalWall, QStringLiteral("X"));
    QStringList list;
    ReadUsersList(list, dir);
    EXPECT_EQ(otherUsersCaptions(list, QStringLiteral("CD")),
              QStringList{QStringLiteral("AB  ") + QStringLiteral("John Smith").rightJustified(39)});
    EXPECT_EQ(other.quit(), 0);
}
