// Data locations: the INI workstation ID, reading the locations at start-up, the settings
// reasons, the directory prompt, the EXPORT folder reminder, the directory lists and
// aliases, copying validation files and the host program folder.
#include "data/DataLocations.h"
#include "recman/RecordManager.h"
#include "../shell/SettingsFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace qvw;
using test::SettingsFixture;

namespace {

// Truncate lets a later call replace a file's contents. The default single byte suits files where
// only existence matters. A failed open stops only this helper, so the calling test carries on
// without the file.
void writeFile(const QString& path, const QByteArray& bytes = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Builds on SettingsFixture, whose env, prompts, fakeClock and registry helpers (mainKeyWith,
// stored, refuseWrites, makeRegistryUnreachable) every test below uses.
class DataLocationsTest : public SettingsFixture {
public:
    void TearDown() override
    {
        // The global shell state is reset before the base teardown so values one test reads or
        // sets never reach the next test.
        shellState() = ShellState{};
        SettingsFixture::TearDown();
    }

    // The INI lives under env's "windows" folder. Each call truncates, so it replaces whatever INI
    // an earlier step wrote.
    void writeIni(const QByteArray& text) { writeFile(env->file(QStringLiteral("windows/QVWR.Ini")), text); }

    // A complete, valid state: every reason rule passes.
    ShellState completeState()
    {
        // Every reason rule passes here: all four required settings are filled, validation is on,
        // and both directories exist. The master directory holds YCLIENT.LF, whose absence the
        // SettingsReasons cases turn into reason 6.
        ShellState s;
        s.WorkstationId = QStringLiteral("AB");
        s.DataDir = env->mkdir(QStringLiteral("data"));
        s.ProgramsOnNetwork = QStringLiteral("0");
        s.LocalDrive = QStringLiteral("C");
        s.ValidationOn = true;
        s.MasterDir = env->mkdir(QStringLiteral("master"));
        writeFile(s.MasterDir + QStringLiteral("/YCLIENT.LF"));
        return s;
    }

    // Only the start of the reminder is kept here; ExportFolderReminderDays appends the data
    // directory and the rest of the text.
    const QString kExportReminderStart = QStringLiteral("Unable to create the folder ");
};

} // namespace

TEST_F(DataLocationsTest, IniWorkstationId)
{
    // Together the cases show how the ID is read: the value is cut to two characters, blanks
    // around key and value are trimmed, and section and key names must match in case. A WSID in
    // another section is ignored.
    struct Case {
        const char* name;
        const char* ini; // nullptr: no file
        bool found;
        const char* id;
    };
    const Case cases[] = {
        {"no file", nullptr, false, ""},
        {"three characters give the first two", "[Setup]\r\nWSID=XYZ\r\n", true, "XY"},
        {"blanks around key and value", "; station\n[Other]\nWSID=QQ\n[Setup]\n  WSID =  K9 \n", true, "K9"},
        {"section in capitals is another section", "[SETUP]\nWSID=XY\n", false, ""},
        {"key in lower case is another key", "[Setup]\nwsid=XY\n", false, ""},
        {"key in another section", "[Other]\nWSID=XY\n[Setup]\nName=x\n", false, ""},
    };
    // The registry holds "AB" so the later ReadLocationSettings has an ID for the INI to override.
    // The table's results must come from the INI alone.
    mainKeyWith({{"WSID", "AB"}}); // the registry's ID plays no part
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing first means a case with no ini really has no file rather than the previous
        // case's one.
        QFile::remove(env->file(QStringLiteral("windows/QVWR.Ini")));
        if (c.ini)
            writeIni(c.ini);
        const IniWorkstationId ini = ReadIniWorkstationId();
        EXPECT_EQ(ini.found, c.found);
        EXPECT_EQ(ini.id, QLatin1String(c.id));
    }
    // the INI file's ID wins over the registry's
    ShellState s;
    // This takes "AB" from the registry. The INI left by the last table case has no WSID under
    // [Setup], so the apply step that follows keeps it.
    ASSERT_TRUE(ReadLocationSettings(s));
    EXPECT_EQ(s.WorkstationId, QStringLiteral("AB"));
    EXPECT_FALSE(ApplyIniWorkstationId(s)); // the last case: no WSID key
    EXPECT_EQ(s.WorkstationId, QStringLiteral("AB"));
    writeIni("[Setup]\nWSID=XYZ\n");
    // "XYZ" is cut to "XY", and that replaces the registry's "AB" in the state.
    EXPECT_TRUE(ApplyIniWorkstationId(s));
    EXPECT_EQ(s.WorkstationId, QStringLiteral("XY"));

    // the file name is matched without regard to case
    QFile::remove(env->file(QStringLiteral("windows/QVWR.Ini")));
    // The capitalised file was removed first, so only the lower-case name can supply "ZZ".
    writeFile(env->file(QStringLiteral("windows/qvwr.ini")), "[Setup]\nWSID=ZZ\n");
    EXPECT_EQ(ReadIniWorkstationId().id, QStringLiteral("ZZ"));
}

TEST(DataLocations, WorkstationIdRules)
{
    // Valid means exactly two characters, each an upper-case A-Z letter or a digit. The bad list
    // covers lower case, one and three characters, punctuation, empty, and a non-ASCII letter.
    for (const char* good : {"AB", "A1", "09"})
        EXPECT_TRUE(isValidWorkstationId(QLatin1String(good))) << good;
    // fromUtf8 makes "Ä1" two characters long, so it fails on the character rather than the
    // length.
    for (const char* bad : {"a1", "A", "ABC", "A-", "", "Ä1"})
        EXPECT_FALSE(isValidWorkstationId(QString::fromUtf8(bad))) << bad;
    // A wrong length gets the length message. A character outside the set gets a message naming
    // that character, as with "/" below.
    EXPECT_EQ(workstationIdProblem(QStringLiteral("A")),
              QStringLiteral("Your Workstation ID must contain two characters or digits."));
    EXPECT_EQ(workstationIdProblem(QStringLiteral("A/")),
              QStringLiteral("You may not use the character / in your Workstation ID.\r\r"
                             "Valid characters are A-Z and the digits 0-9."));
}

// An ID that is not two characters of A-Z and 0-9, from the INI file or the registry, is
// refused with the settings dialog's message: it would otherwise become part of the batch
// file names ("../" in a name leaves the data directory).
TEST_F(DataLocationsTest, AStoredWorkstationIdThatIsNotValidIsRefused)
{
    // "./" has the right length, so the refusal names its first offending character, ".". The
    // result is reported as not found with an empty ID.
    writeIni("[Setup]\nWSID=./\n");
    const IniWorkstationId ini = ReadIniWorkstationId();
    EXPECT_FALSE(ini.found);
    EXPECT_TRUE(ini.id.isEmpty());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("You may not use the character . in your Workstation ID.\r\r"
                                                  "Valid characters are A-Z and the digits 0-9."));
    // A second read of the same bad value adds no prompt.
    ReadIniWorkstationId();
    EXPECT_EQ(prompts.shown().size(), 1u) << "said once";

    QFile::remove(env->file(QStringLiteral("windows/QVWR.Ini")));
    // The registry ID "q" is one character, so the length message is shown. The ID is left empty,
    // and the state then gets reason 1, the same as a missing ID.
    mainKeyWith({{"WSID", "q"}, {"LocalDrive", "C"}, {"Neton", "0"}, {"Validate", "N"}});
    ShellState s;
    ASSERT_TRUE(ReadLocationSettings(s));
    EXPECT_TRUE(s.WorkstationId.isEmpty()) << "the settings dialog will ask for one";
    EXPECT_EQ(prompts.last().text, QStringLiteral("Your Workstation ID must contain two characters or digits."));
    EXPECT_EQ(ComputeSettingsReason(s), 1);
}

TEST_F(DataLocationsTest, ReadLocationSettings)
{
    // The stored values are longer or looser than used. "ABC" becomes "AB" and "DE" becomes drive
    // "D", while "y" in lower case leaves validation off. The data directory and its description
    // come from the first entry of the data list.
    mainKeyWith({{"WSID", "ABC"}, {"LocalDrive", "DE"}, {"Neton", "1"}, {"Validate", "y"}});
    ASSERT_EQ(writeDirectoryList(DirectoryList::Data, {{"Office", "/srv/data"}, {"Home", "/home/data"}}, false),
              RegStatus::Ok);
    ShellState s;
    ASSERT_TRUE(ReadLocationSettings(s));
    EXPECT_EQ(s.WorkstationId, QStringLiteral("AB"));
    EXPECT_EQ(s.LocalDrive, QStringLiteral("D"));
    EXPECT_EQ(s.ProgramsOnNetwork, QStringLiteral("1"));
    EXPECT_FALSE(s.ValidationOn); // only "Y" is on
    EXPECT_EQ(s.DataDir, QStringLiteral("/srv/data"));
    EXPECT_EQ(s.DataDirDescription, QStringLiteral("Office"));
    EXPECT_TRUE(s.MasterDir.isEmpty()); // no master list
    // The program folder is always filled, without a trailing separator, whatever the registry
    // holds.
    EXPECT_FALSE(s.ProgramDir.isEmpty());
    EXPECT_FALSE(s.ProgramDir.endsWith(QLatin1Char('/')));
    EXPECT_EQ(s.ProgramDrive, QLatin1Char('C'));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(DataLocationsTest, ReadLocationSettingsFailures)
{
    // With an empty registry the read succeeds and every field stays empty, so a first start shows
    // no error.
    ShellState s;
    // a first start: nothing stored is not an error
    ASSERT_TRUE(ReadLocationSettings(s));
    EXPECT_TRUE(s.WorkstationId.isEmpty());
    EXPECT_TRUE(s.DataDir.isEmpty());
    EXPECT_TRUE(prompts.shown().empty());

    const QString error = QStringLiteral("Error in reading the registry\r\rPlease call N.V.X.Inc.");
    mainKeyWith({});
    // A WSID stored as a DWORD rather than a string fails the read. An unreachable registry fails
    // too, and both show the same Error-kind message.
    ASSERT_EQ(Registry().writeDword(mainSettingsKey(), QStringLiteral("WSID"), 7), RegStatus::Ok);
    EXPECT_FALSE(ReadLocationSettings(s));
    makeRegistryUnreachable();
    EXPECT_FALSE(ReadLocationSettings(s));
    EXPECT_EQ(prompts.texts(), (QStringList{error, error}));
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
}

TEST_F(DataLocationsTest, SettingsReasons)
{
    // Each case makes one change to a fresh complete state. Missing settings give 1, a missing
    // data directory 2, and a missing master directory 4. With validation on, an empty master
    // setting or a master without YCLIENT.LF gives 6. The result is also left in s.SettingsReason.
    struct Case {
        const char* name;
        std::function<void(ShellState&)> change;
        int reason;
    };
    const std::vector<Case> cases = {
        {"complete", [](ShellState&) {}, 0},
        {"no workstation ID", [](ShellState& s) { s.WorkstationId.clear(); }, 1},
        {"no data directory", [](ShellState& s) { s.DataDir.clear(); }, 1},
        {"programs location unknown", [](ShellState& s) { s.ProgramsOnNetwork.clear(); }, 1},
        {"no local drive", [](ShellState& s) { s.LocalDrive.clear(); }, 1},
        {"data directory missing", [](ShellState& s) { s.DataDir += QStringLiteral("/gone"); }, 2},
        {"master directory missing", [](ShellState& s) { s.MasterDir += QStringLiteral("/gone"); }, 4},
        {"validation off, master missing", [](ShellState& s) {
             // With validation off, the master directory is not checked at all, so even a missing
             // one leaves reason 0.
             s.ValidationOn = false;
             s.MasterDir += QStringLiteral("/gone");
         }, 0},
        {"validation on, master setting empty", [](ShellState& s) { s.MasterDir.clear(); }, 6},
        {"master without yclient.lf", [](ShellState& s) { QFile::remove(s.MasterDir + QStringLiteral("/YCLIENT.LF")); }, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellState s = completeState();
        c.change(s);
        EXPECT_EQ(ComputeSettingsReason(s), c.reason);
        EXPECT_EQ(s.SettingsReason, c.reason);
    }
    // an empty master setting must not find a "yclient.lf" in the current folder
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(env->path()));
    writeFile(env->file(QStringLiteral("yclient.lf")));
    ShellState s = completeState();
    s.MasterDir.clear();
    EXPECT_EQ(ComputeSettingsReason(s), 6);
    QDir::setCurrent(cwd);
}

TEST_F(DataLocationsTest, CheckDirectory)
{
    // An existing directory is accepted without any prompt.
    const QString existing = env->mkdir(QStringLiteral("data"));
    EXPECT_TRUE(CheckDirectory(existing, DirectoryKind::Data));
    EXPECT_TRUE(prompts.shown().empty());

    const QString nested = env->file(QStringLiteral("new/deeper/data"));
    // Answering No leaves the path uncreated and the check false.
    prompts.answer(BtnNo);
    EXPECT_FALSE(CheckDirectory(nested, DirectoryKind::Data));
    EXPECT_FALSE(QFileInfo::exists(nested));
    // Yes creates several missing levels at once. OK dismisses the "created" notice.
    prompts.answerAll({BtnYes, BtnOk});
    EXPECT_TRUE(CheckDirectory(nested, DirectoryKind::Master));
    EXPECT_TRUE(QFileInfo(nested).isDir());

    // A plain file named afile makes afile/sub impossible, so the Yes leads to the cannot-create
    // message, dismissed with OK.
    writeFile(env->file(QStringLiteral("afile")));
    const QString impossible = env->file(QStringLiteral("afile/sub"));
    prompts.answerAll({BtnYes, BtnOk});
    EXPECT_FALSE(CheckDirectory(impossible, DirectoryKind::Other));

    // Five prompts in order: the Data question, the Master question, the created notice, the Other
    // question and the failure. The Other kind has no name in its message, which leaves the double
    // space in "The  directory".
    ASSERT_EQ(prompts.shown().size(), 5u);
    EXPECT_EQ(prompts.shown()[0].text, QStringLiteral("The data directory ") + nested
                                           + QStringLiteral(" does not exist!\r\rDo you wish to create it?"));
    EXPECT_EQ(prompts.shown()[0].kind, MsgKind::Error);
    EXPECT_EQ(prompts.shown()[0].buttons, kYesNo);
    EXPECT_EQ(prompts.shown()[1].text, QStringLiteral("The Master data directory ") + nested
                                           + QStringLiteral(" does not exist!\r\rDo you wish to create it?"));
    EXPECT_EQ(prompts.shown()[2].text, QStringLiteral("Directory ") + nested + QStringLiteral(" created."));
    EXPECT_EQ(prompts.shown()[2].kind, MsgKind::Information);
    EXPECT_EQ(prompts.shown()[3].text, QStringLiteral("The  directory ") + impossible
                                           + QStringLiteral(" does not exist!\r\rDo you wish to create it?"));
    EXPECT_EQ(prompts.shown()[4].text, QStringLiteral("The directory path ") + impossible
                                           + QStringLiteral(" cannot be created at this time.\r\rTry creating it using Windows Explorer"));
    EXPECT_EQ(prompts.unexpected(), 0);
}

TEST_F(DataLocationsTest, ExportFolderIsCreatedWhenPossible)
{
    mainKeyWith({});
    ShellState s = completeState();
    // When the folder can be made it is created as EXPORT inside the data directory, and the
    // reminder setting is never written.
    EnsureExportFolder(s);
    EXPECT_TRUE(QFileInfo(s.DataDir + QStringLiteral("/EXPORT")).isDir());
    EXPECT_EQ(stored(QStringLiteral("NoExpLogRemind")), QStringLiteral("<absent>"));

    // a folder spelled in another case is the same folder
    ShellState other = completeState();
    other.DataDir = env->mkdir(QStringLiteral("data2"));
    // An existing lower-case "export" is taken as the folder, so no EXPORT is added and nothing is
    // shown.
    QDir(other.DataDir).mkdir(QStringLiteral("export"));
    EnsureExportFolder(other);
    EXPECT_FALSE(QFileInfo::exists(other.DataDir + QStringLiteral("/EXPORT")));
    EXPECT_TRUE(prompts.shown().empty());
}

// The reminder when the folder cannot be made (its data directory is missing), day by
// day from 2 March 2026 (day 46083 counted from 30 December 1899).
TEST_F(DataLocationsTest, ExportFolderReminderDays)
{
    mainKeyWith({});
    ShellState s = completeState();
    // This path is never created, so the EXPORT folder cannot be made under it and the reminder
    // applies.
    s.DataDir = env->file(QStringLiteral("unreachable"));
    const QDateTime start = fakeClock.now();
    ASSERT_EQ(start.date(), QDate(2026, 3, 2));
    // onDay moves the fake clock to the given offset, clears earlier prompts and returns how many
    // prompts one call showed.
    const auto onDay = [&](int offset) {
        fakeClock.setNow(start.addDays(offset));
        prompts.clear();
        EnsureExportFolder(s);
        return prompts.shown().size();
    };

    // Yes on the first warning stores that day's number as the reminder date.
    prompts.answer(BtnYes);
    fakeClock.setNow(start);
    EnsureExportFolder(s);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
    EXPECT_EQ(prompts.last().buttons, kYesNo);
    EXPECT_EQ(prompts.last().text,
              kExportReminderStart + s.DataDir
                  + QStringLiteral("/EXPORT.  \r\rThis folder, though not essential to the operation of Quorvel Remote, "
                                   "enables the program to store important information about your batch export history. "
                                   "Please have your system administrator provide for the creation of this folder.\r\r"
                                   "Click 'YES' to have this message appear once monthly as a reminder.  Click 'NO' and "
                                   "you won't be bothered about this anymore."));
    EXPECT_EQ(stored(QStringLiteral("NoExpLogRemind")), QStringLiteral("46083"));

    // On the same day and on days 1 and 29 the reminder stays quiet.
    EXPECT_EQ(onDay(0), 0u);
    EXPECT_EQ(onDay(1), 0u);
    EXPECT_EQ(onDay(29), 0u);
    prompts.answer(BtnYes);
    // On day 60 it shows again, and Yes moves the stored day to 46083 + 60 = 46143.
    fakeClock.setNow(start.addDays(60)); // a multiple of 30 days later
    EnsureExportFolder(s);
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(stored(QStringLiteral("NoExpLogRemind")), QStringLiteral("46143"));

    prompts.clear();
    // No stores "true" in place of a day number, which silences days 120 and 150.
    prompts.answer(BtnNo);
    fakeClock.setNow(start.addDays(90));
    EnsureExportFolder(s);
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(stored(QStringLiteral("NoExpLogRemind")), QStringLiteral("true"));
    EXPECT_EQ(onDay(120), 0u);
    EXPECT_EQ(onDay(150), 0u);

    // an unreadable day number counts as no reminder yet
    ASSERT_TRUE(WriteSetting(QStringLiteral("NoExpLogRemind"), QStringLiteral("soon")));
    prompts.answer(BtnNo);
    EXPECT_EQ(onDay(151), 1u);
}

// Fixed fault: with no data directory known yet the folder would be made at the root.
TEST_F(DataLocationsTest, ExportFolderNeedsADataDirectory)
{
    mainKeyWith({});
    // With an empty state there is no data directory. Nothing is made, nothing is shown, and
    // nothing is stored.
    ShellState s;
    EnsureExportFolder(s);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(stored(QStringLiteral("NoExpLogRemind")), QStringLiteral("<absent>"));
}

TEST_F(DataLocationsTest, DirectoryListNumberedZeroToEleven)
{
    // Twelve entries numbered 0 to 11. Count is stored as "12" and the list reads back unchanged
    // in order.
    QList<DirectoryEntry> entries;
    for (int i = 0; i < 12; ++i)
        entries.append({QStringLiteral("Desc %1").arg(i), QStringLiteral("/srv/data%1").arg(i)});
    ASSERT_EQ(writeDirectoryList(DirectoryList::Data, entries, false), RegStatus::Ok);
    EXPECT_EQ(stored(QStringLiteral("Count"), directoryListKey(DirectoryList::Data)), QStringLiteral("12"));
    QList<DirectoryEntry> back;
    ASSERT_EQ(readDirectoryList(DirectoryList::Data, &back), RegStatus::Ok);
    EXPECT_EQ(back, entries);

    // stored in name order by another tool: still paired and ordered by number
    const QString key = directoryListKey(DirectoryList::Master);
    // H_ values carry paths and D_ values carry descriptions. They are written in the order 0, 1,
    // 10, 11, 2…, so the read must pair them by number rather than by stored order.
    RegEdit edit;
    edit.createKey(key);
    for (const int i : {0, 1, 10, 11, 2, 3, 4, 5, 6, 7, 8, 9})
        edit.setString(key, QStringLiteral("H_%1").arg(i), QStringLiteral("/srv/master%1").arg(i))
            .setString(key, QStringLiteral("D_%1").arg(i), QStringLiteral("Master %1").arg(i));
    edit.setString(key, QStringLiteral("Count"), QStringLiteral("12"));
    ASSERT_EQ(Registry().apply(edit), RegStatus::Ok);
    ASSERT_EQ(readDirectoryList(DirectoryList::Master, &back), RegStatus::Ok);
    ASSERT_EQ(back.size(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(back[i].description, QStringLiteral("Master %1").arg(i));
        EXPECT_EQ(back[i].path, QStringLiteral("/srv/master%1").arg(i));
    }

    // a rewrite replaces the whole list
    ASSERT_EQ(writeDirectoryList(DirectoryList::Data, {{"Only", "/srv/only"}}, true), RegStatus::Ok);
    ASSERT_EQ(readDirectoryList(DirectoryList::Data, &back), RegStatus::Ok);
    EXPECT_EQ(back, (QList<DirectoryEntry>{{"Only", "/srv/only"}}));
    EXPECT_EQ(stored(QStringLiteral("H_11"), directoryListKey(DirectoryList::Data)), QStringLiteral("<absent>"));
}

TEST_F(DataLocationsTest, AliasEntries)
{
    DirectoryEntry entry;
    // Before anything is written, the alias read reports KeyAbsent.
    EXPECT_EQ(readAliasEntry(Alias::QVWREM, &entry), RegStatus::KeyAbsent);
    ASSERT_EQ(writeAliasEntry(Alias::QVWREM, {"Office", "/srv/data"}), RegStatus::Ok);
    ASSERT_EQ(writeAliasEntry(Alias::QVWMAS, {"Master", "/srv/master"}), RegStatus::Ok);
    ASSERT_EQ(readAliasEntry(Alias::QVWREM, &entry), RegStatus::Ok);
    EXPECT_EQ(entry, (DirectoryEntry{"Office", "/srv/data"}));
    // The path of each alias is stored as PhysicalName under that alias's own key.
    EXPECT_EQ(stored(QStringLiteral("PhysicalName"), QStringLiteral("\\software\\Titan\\Btrieve\\Aliases\\QVWMAS")),
              QStringLiteral("/srv/master"));
}

// A one-record file whose record holds `text`, standing in for a validation file.
void writeRecordFile(const QString& path, const QByteArray& text)
{
    // A 24-byte record file with one 4-byte key segment. The record's first four bytes are zero,
    // the text starts at byte 4, and the rest is spaces. Each text written here fits in those 20
    // bytes.
    recman::FileDefinition def;
    def.recordLength = 24;
    def.segments = {{0, 1, 4, false, false, true}};
    ASSERT_EQ(recman::engine().create(QFile::encodeName(path).toStdString(), def, false), recman::Ok);
    std::unique_ptr<recman::RecordFile> f;
    ASSERT_EQ(recman::engine().open(QFile::encodeName(path).toStdString(), f), recman::Ok);
    recman::Bytes r(24, ' ');
    r.replace(0, 4, std::string(4, '\0'));
    r.replace(4, static_cast<std::size_t>(text.size()), text.toStdString());
    ASSERT_EQ(f->insert(r), recman::Ok);
}

// Marker strings stand in for a file that will not open and for an empty one, so a failing check
// prints a readable value. The 4 key bytes are dropped and the space padding is trimmed.
QByteArray recordText(const QString& path)
{
    std::unique_ptr<recman::RecordFile> f;
    if (recman::engine().open(QFile::encodeName(path).toStdString(), f) != recman::Ok)
        return "<not a record file>";
    recman::Bytes r;
    if (f->getFirst(0, r) != recman::Ok)
        return "<empty>";
    return QByteArray::fromStdString(r.substr(4)).trimmed();
}

TEST_F(DataLocationsTest, CopyValidationFolder)
{
    const QString from = env->mkdir(QStringLiteral("host"));
    const QString to = env->mkdir(QStringLiteral("master"));
    // The source names are in mixed case to show how names are spelled once copied.
    for (const char* name : {"YCLIENT.LF", "ycase.lf", "YEmpl.lf", "ygrate.LF", "ytable.lf"})
        writeRecordFile(from + QLatin1Char('/') + QLatin1String(name), QByteArray("new ") + name);
    writeRecordFile(to + QStringLiteral("/yclient.lf"), "old");

    // without yemrt.lf nothing is copied
    EXPECT_EQ(copyValidationFolder(from, to), ValidationCopy::MissingFiles);
    EXPECT_EQ(recordText(to + QStringLiteral("/yclient.lf")), QByteArray("old"));
    EXPECT_EQ(QDir(to).entryList(QDir::Files).size(), 1);

    writeRecordFile(from + QStringLiteral("/yemrt.lf"), "new yemrt.lf");
    {
        // a file open at a station is not replaced under it
        std::unique_ptr<recman::RecordFile> open;
        ASSERT_EQ(recman::engine().open(QFile::encodeName(to + QStringLiteral("/yclient.lf")).toStdString(), open),
                  recman::Ok);
        EXPECT_EQ(copyValidationFolder(from, to), ValidationCopy::CopyFailed);
    }
    EXPECT_EQ(recordText(to + QStringLiteral("/yclient.lf")), QByteArray("old"));
    // The retry copies all six files. The existing lower-case yclient.lf keeps its name and takes
    // the new record. The other files get the spellings in the sorted list, and the case-sensitive
    // sort puts the "Y" names before "yclient.lf".
    EXPECT_EQ(copyValidationFolder(from, to), ValidationCopy::Copied);
    EXPECT_EQ(recordText(to + QStringLiteral("/yclient.lf")), QByteArray("new YCLIENT.LF")); // replaced in place
    QStringList files = QDir(to).entryList(QDir::Files);
    files.sort();
    EXPECT_EQ(files, (QStringList{"YCase.lf", "Yempl.lf", "Yemrt.lf", "Ygrate.lf", "Ytable.lf", "yclient.lf"}));

    // a target that cannot be written keeps what it had
    const QString blocked = env->file(QStringLiteral("blockedfile"));
    writeFile(blocked);
    EXPECT_EQ(copyValidationFolder(from, blocked), ValidationCopy::CopyFailed);
}

TEST_F(DataLocationsTest, HostLocation)
{
    mainKeyWith({});
    const QString host = env->mkdir(QStringLiteral("host"));
    // The host folder holds a file named trans and is accepted, while an empty folder is refused.
    writeFile(host + QStringLiteral("/trans"));
    ShellState s;

    struct Case {
        const char* chosen;
        const char* expected;
    };
    // One or more trailing separators, slash or backslash, are trimmed. A lone root "/" is kept,
    // and a path without one is unchanged.
    for (const Case& c : {Case{"/srv/host/", "/srv/host"}, Case{"/srv/host//", "/srv/host"}, Case{"/", "/"},
                          Case{"C:\\Host\\", "C:\\Host"}, Case{"/srv/host", "/srv/host"}})
        EXPECT_EQ(withoutTrailingSeparator(QLatin1String(c.chosen)), QLatin1String(c.expected)) << c.chosen;

    // The trailing slash is dropped before the folder is kept in the state and stored, with no
    // prompt.
    EXPECT_TRUE(AcceptHostLocation(host + QStringLiteral("/"), s));
    EXPECT_EQ(s.HostDir, host);
    EXPECT_EQ(stored(QStringLiteral("HostDir")), host);
    EXPECT_TRUE(prompts.shown().empty());

    const QString empty = env->mkdir(QStringLiteral("nothing"));
    // A folder without the host files is refused with an Error prompt, and the previous HostDir
    // stays.
    EXPECT_FALSE(AcceptHostLocation(empty, s));
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_EQ(prompts.last().text,
              empty + QStringLiteral(" does not contain the Quorvel Host program files.  Please make another selection or "
                                     "contact NVX, Inc. for assistance."));
    EXPECT_EQ(s.HostDir, host);

    prompts.clear();
    // With writes refused, a folder holding TRANS.EXE is still refused. The state and the stored
    // value both keep the earlier host.
    refuseWrites();
    const QString other = env->mkdir(QStringLiteral("host2"));
    writeFile(other + QStringLiteral("/TRANS.EXE"));
    EXPECT_FALSE(AcceptHostLocation(other, s));
    EXPECT_EQ(prompts.texts().last(),
              QStringLiteral("Unable to accept a host program file location at this time.\r\rPlease call NVX, Inc. for assistance."));
    EXPECT_EQ(s.HostDir, host);
    EXPECT_EQ(stored(QStringLiteral("HostDir")), host);
}

TEST_F(DataLocationsTest, HostAndExportDirsAtInitialisation)
{
    // Both values are copied from the registry into the state as they are.
    mainKeyWith({{"HostDir", "/srv/host"}, {"ExportDir", "/srv/export"}});
    ShellState s;
    LoadHostAndExportDirs(s);
    EXPECT_EQ(s.HostDir, QStringLiteral("/srv/host"));
    EXPECT_EQ(s.ExportDir, QStringLiteral("/srv/export"));
}
