// The settings table: defaults and unknown values, on/off rules, the values written when
// the main key is created, and the consistency of the table itself.
#include "shell/SettingsTable.h"
#include "SettingsFixture.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::settings;
using test::SettingsFixture;

namespace {
// Uses the fixture because the tests below that take it read and write the scratch registry; the
// table tests declared with plain TEST need no registry.
class SettingsTableTest : public SettingsFixture {};
} // namespace

// Each case passes one stored text through effectiveValue with that setting's table entry. For
// RndLimit, "7", "12" and the empty text all become "2" while "4" is kept. DefaultDisplay has no
// default and stays empty, and free text such as HostDir passes through unchanged.
TEST(SettingsTable, EffectiveValues)
{
    struct Case {
        const char* label;
        const char* setting;
        const char* stored;
        const char* expected;
    };
    const Case cases[] = {
        {"rounding 7 is tenth", "RndLimit", "7", "2"},
        {"rounding 12 is tenth", "RndLimit", "12", "2"},
        {"rounding empty is tenth", "RndLimit", "", "2"},
        {"rounding kept", "RndLimit", "4", "4"},
        {"entry mode unknown", "EntryMode", "9", "1"},
        {"entry mode kept", "EntryMode", "3", "3"},
        {"shutdown hour missing", "AutoShutTime", "", "12"},
        {"shutdown hour kept", "AutoShutTime", "10", "10"},
        {"export log size missing", "ExportLogNum", "", "50"},
        {"export log size kept", "ExportLogNum", "75", "75"},
        {"default display has no default", "DefaultDisplay", "", ""},
        {"recent sort keeps other codes", "RecentSort", "7", "7"},
        {"day picture colours", "TimeColors", "",
         "   12632256   16777215   16776960    8388608   16777215    8421376"},
        {"free text untouched", "HostDir", "/srv/host", "/srv/host"},
    };
    for (const Case& c : cases) {
        // All cases share one EXPECT line, so the trace label is what tells the failing case
        // apart.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(effectiveValue(setting(QLatin1String(c.setting)), QLatin1String(c.stored)), QLatin1String(c.expected));
    }
}

// An empty value means on for some settings and off for others. For AutoSelect only "N" turns it
// off, and "x" counts as on. WarnOnExit stays off even for lower-case "y", and ManualExportPath is
// off for "yes".
TEST(SettingsTable, OnOffRules)
{
    struct Case {
        const char* setting;
        const char* stored;
        bool on;
    };
    const Case cases[] = {
        {"AutoSelect", "", true},   {"AutoSelect", "N", false}, {"AutoSelect", "x", true},
        {"EnterSaves", "", true},   {"SkipRateAmt", "", true},  {"SkipGroup", "N", false},
        {"SkipHours", "", false},   {"SkipHours", "Y", true},   {"InclActDesc", "", true},
        {"InclActDesc", "N", false}, {"WarnOnExit", "", false}, {"WarnOnExit", "y", false},
        {"AutoLargeDesc", "Y", true}, {"ManualExportPath", "yes", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + "=\"" + c.stored + "\"");
        EXPECT_EQ(isOn(setting(QLatin1String(c.setting)), QLatin1String(c.stored)), c.on);
    }
}

// Mistakes in editing the table that the rules above would not notice.
TEST(SettingsTable, TableIsConsistent)
{
    QSet<QString> names;
    QList<int> orders;
    for (const SettingSpec& s : allSettings()) {
        SCOPED_TRACE(s.name);
        // Names are compared lower-cased, so two entries that differ only in letter case count as
        // listed twice.
        EXPECT_FALSE(names.contains(QString::fromLatin1(s.name).toLower())) << "listed twice";
        names.insert(QString::fromLatin1(s.name).toLower());
        // A setting whose command both writes and flips needs an on/off rule for its state and a
        // caption for its menu entry.
        if (s.command == Command::WriteThenFlip || s.command == Command::FlipThenWrite) {
            EXPECT_NE(s.onRule, OnRule::None);
            EXPECT_NE(s.menuCaption, nullptr);
        }
        // Together with the check below, this makes a default present exactly when the absent rule
        // is not Empty.
        if (s.absent != Absent::Empty) {
            EXPECT_NE(s.fallback, nullptr);
        }
        if (s.fallback && s.absent == Absent::Empty)
            ADD_FAILURE() << "a default without an absent rule";
        // Only a setting written at key creation has a nonzero order, and only a Fixed creation
        // carries a value of its own.
        EXPECT_EQ(s.creation == Creation::None, s.creationOrder == 0);
        EXPECT_EQ(s.creation == Creation::Fixed, s.creationValue != nullptr);
        if (s.creationOrder)
            orders << s.creationOrder;
    }
    // Once sorted, the orders must read 1, 2, 3 and onward with no gap or repeat. {3, 1, 2}
    // passes, while {1, 1, 3} fails at index 1.
    std::sort(orders.begin(), orders.end());
    for (int i = 0; i < orders.size(); ++i)
        EXPECT_EQ(orders[i], i + 1);
}

TEST_F(SettingsTableTest, CreationValuesInOrder)
{
    // Here 'N' with an empty third field yields HD=N, Neton=1 and LocalDrive=C. The context below,
    // with 'C' and "D", yields Neton=0 and LocalDrive=D.
    CreationContext onNetwork{QStringLiteral("/srv/quorvel"), QLatin1Char('N'), QString()};
    const auto values = creationValues(onNetwork);
    QStringList written;
    for (const auto& [name, value] : values)
        written << name + QLatin1Char('=') + value;
    // The whole list is compared in sequence, so this checks the table's creation orders as well
    // as the values.
    EXPECT_EQ(written, (QStringList{
                           "Pgmdir=/srv/quorvel", "WSID=", "HD=N", "AutoSelect=Y", "AutoExit=Y", "DowWarn=67",
                           "CapAltID=Y", "Validate=N", "RndLimit=4", "GroupsReq=NNN", "BackupDrv=A", "RemPrintToFile=",
                           "FutureDays=0", "PastDays=0", "BatchName=", "BatchDate=", "BatchStatus=", "Neton=1",
                           "LocalDrive=C", "EntryMode=1"}));

    CreationContext local{QStringLiteral("/opt/quorvel"), QLatin1Char('C'), QStringLiteral("D")};
    for (const auto& [name, value] : creationValues(local)) {
        if (name == QLatin1String("Neton")) {
            EXPECT_EQ(value, QStringLiteral("0"));
        }
        if (name == QLatin1String("LocalDrive")) {
            EXPECT_EQ(value, QStringLiteral("D"));
        }
    }
}

TEST_F(SettingsTableTest, CreateMainKeyOnlyOnce)
{
    const CreationContext ctx{QStringLiteral("/opt/quorvel"), QLatin1Char('C'), QString()};
    ASSERT_EQ(createMainKey(ctx), RegStatus::Ok);
    EXPECT_EQ(stored(QStringLiteral("AutoSelect")), QStringLiteral("Y"));
    // WSID is created holding an empty string, which stored() returns as empty rather than
    // "<absent>".
    EXPECT_EQ(stored(QStringLiteral("WSID")), QString());
    EXPECT_EQ(stored(QStringLiteral("Pgmdir")), QStringLiteral("/opt/quorvel"));

    ASSERT_TRUE(WriteSetting(QStringLiteral("AutoSelect"), QStringLiteral("N")));
    ASSERT_EQ(createMainKey(ctx), RegStatus::Ok);
    EXPECT_EQ(stored(QStringLiteral("AutoSelect")), QStringLiteral("N")); // an existing key is left alone

    makeRegistryUnreachable();
    // With no registry to reach, creation reports NoAccess instead of Ok.
    EXPECT_EQ(createMainKey(ctx), RegStatus::NoAccess);
}

TEST_F(SettingsTableTest, LoadSettingWritesOnlyTheWrittenDefaults)
{
    // HideNotes is stored empty and the other names are missing. Only some defaults are written
    // back: SkipGroup and HideNotes end up stored as "N". EnterSaves and RndLimit return "Y" and
    // "2" but stay absent.
    mainKeyWith({{"HideNotes", ""}});
    EXPECT_EQ(loadSetting(QStringLiteral("SkipGroup")), QStringLiteral("N"));
    EXPECT_EQ(stored(QStringLiteral("SkipGroup")), QStringLiteral("N"));
    EXPECT_EQ(loadSetting(QStringLiteral("HideNotes")), QStringLiteral("N")); // empty counts as missing
    EXPECT_EQ(stored(QStringLiteral("HideNotes")), QStringLiteral("N"));
    EXPECT_EQ(loadSetting(QStringLiteral("EnterSaves")), QStringLiteral("Y"));
    EXPECT_EQ(stored(QStringLiteral("EnterSaves")), QStringLiteral("<absent>"));
    EXPECT_EQ(loadSetting(QStringLiteral("RndLimit")), QStringLiteral("2"));
    EXPECT_EQ(stored(QStringLiteral("RndLimit")), QStringLiteral("<absent>"));
    EXPECT_TRUE(prompts.shown().empty());
}
