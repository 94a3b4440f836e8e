// The settings store's operations: values, the "reg.tmp" fallback, and the message of
// each way the registry fails.
#include "shell/Settings.h"
#include "SettingsFixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace qvw;
using test::SettingsFixture;

namespace {

// Builds the expected box text for a value that cannot be read. The carriage returns belong to the
// text because messages are compared whole.
QString readFailure(const char* name)
{
    return QStringLiteral("Unable to read the '") + QLatin1String(name)
           + QStringLiteral("' value from the registry at this time.\r\rPlease call NVX, Inc. for assistance.");
}

// Shown both when the registry is unreachable and when a write is refused under the held lock.
const QString kOpenFailure = QStringLiteral("Unable to open the registry at this time.\r\rPlease call NVX, Inc. for assistance.");

class SettingsTest : public SettingsFixture {};

} // namespace

TEST_F(SettingsTest, ReadSettingCases)
{
    struct Case {
        const char* name;
        std::function<void(SettingsTest&)> setup;
        const char* setting;
        QString expected;
        QStringList boxes;
    };
    const std::vector<Case> cases = {
        {"stored value", [](SettingsTest& t) { t.mainKeyWith({{"WSID", "AB"}}); }, "WSID", QStringLiteral("AB"), {}},
        {"value names ignore case", [](SettingsTest& t) { t.mainKeyWith({{"wsid", "AB"}}); }, "WSID", QStringLiteral("AB"), {}},
        {"missing value is empty", [](SettingsTest& t) { t.mainKeyWith({{"Validate", "Y"}}); }, "WSID", QString(), {}},
        {"main key missing, no reg.tmp", [](SettingsTest&) {}, "WSID", QString(), {readFailure("WSID")}},
        {"main key missing, reg.tmp has the value",
         [](SettingsTest& t) {
             // Path and name match in any letter case. The value is everything after the '=' that
             // ends the name, so "K7=x" keeps its inner '='.
             t.writeFallbackFile("\\Software\\NVX\\Quorvel\\Remote\\Validate=Y\r\n"
                                 "\\SOFTWARE\\nvx\\quorvel\\remote\\wsid=K7=x\r\n");
         },
         "WSID", QStringLiteral("K7=x"), {}},
        {"main key missing, reg.tmp line ends in '='",
         [](SettingsTest& t) {
             // The expected empty result with a read failure shows that the earlier line ending in
             // '=' decides the read, so the later "AB" is not used.
             t.writeFallbackFile("\\Software\\NVX\\Quorvel\\Remote\\WSID=\n"
                                 "\\Software\\NVX\\Quorvel\\Remote\\WSID=AB\n");
         },
         "WSID", QString(), {readFailure("WSID")}},
        // Fixed fault: a plain prefix match let "LastBackup" take the "LastBackupDate" line.
        {"reg.tmp value name that is a prefix of another",
         [](SettingsTest& t) {
             // The first line starts with the text LastBackup, but the name must match whole up to
             // its '=', so only the second line counts.
             t.writeFallbackFile("\\Software\\NVX\\Quorvel\\Remote\\LastBackupDate=120326\n"
                                 "\\Software\\NVX\\Quorvel\\Remote\\LastBackup=AB.003\n");
         },
         "LastBackup", QStringLiteral("AB.003"), {}},
        {"value of integer type",
         [](SettingsTest& t) {
             // WSID is an integer here, and ReadSetting accepts only strings, so the read is empty
             // and reported as failed.
             t.mainKeyWith({});
             ASSERT_EQ(Registry().writeDword(mainSettingsKey(), QStringLiteral("WSID"), 42), RegStatus::Ok);
         },
         "WSID", QString(), {readFailure("WSID")}},
        {"registry unreachable", [](SettingsTest& t) { t.makeRegistryUnreachable(); }, "WSID", QString(), {kOpenFailure}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset fixture: TearDown closes any held lock and restores the
        // timeout and fallback folder, so one case's state does not carry into the next.
        TearDown();
        SetUp();
        prompts.clear();
        c.setup(*this);
        EXPECT_EQ(ReadSetting(QLatin1String(c.setting)), c.expected);
        EXPECT_EQ(prompts.texts(), c.boxes);
        // Every failure box is informational with only an OK button.
        for (const auto& box : prompts.shown()) {
            EXPECT_EQ(box.kind, MsgKind::Information);
            EXPECT_EQ(box.buttons, kOk);
        }
    }
}

TEST_F(SettingsTest, WriteSettingNeverCreatesTheMainKey)
{
    // Without the main key the write fails with the reset message, and the key is still missing
    // afterwards.
    EXPECT_FALSE(WriteSetting(QStringLiteral("WSID"), QStringLiteral("AB")));
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Unable to reset the 'WSID' value at this time.\r\rPlease call NVX, Inc. for assistance.")});
    EXPECT_EQ(stored(QStringLiteral("WSID")), QStringLiteral("<no key>"));

    prompts.clear();
    mainKeyWith({});
    // Ver starts as an integer, so the later write of text must replace a value of another type.
    ASSERT_EQ(Registry().writeDword(mainSettingsKey(), QStringLiteral("Ver"), 9), RegStatus::Ok);
    EXPECT_TRUE(WriteSetting(QStringLiteral("WSID"), QStringLiteral("AB")));
    EXPECT_TRUE(WriteSetting(QStringLiteral("Ver"), QStringLiteral("9.27"))); // a string replaces the number
    EXPECT_EQ(stored(QStringLiteral("WSID")), QStringLiteral("AB"));
    EXPECT_EQ(stored(QStringLiteral("Ver")), QStringLiteral("9.27"));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(SettingsTest, RefusedWriteKeepsTheOldValue)
{
    mainKeyWith({{"AutoSelect", "Y"}});
    // The zero timeout makes the write fail at once with the open failure, while the read that
    // follows still sees "Y".
    refuseWrites();
    EXPECT_FALSE(WriteSetting(QStringLiteral("AutoSelect"), QStringLiteral("N")));
    EXPECT_EQ(prompts.texts(), QStringList{kOpenFailure});
    EXPECT_EQ(ReadSetting(QStringLiteral("AutoSelect")), QStringLiteral("Y"));
}

TEST_F(SettingsTest, SettingExistsCases)
{
    mainKeyWith({{"WSID", "AB"}});
    ASSERT_EQ(Registry().writeDword(mainSettingsKey(), QStringLiteral("Count"), 3), RegStatus::Ok);
    // The lower-case name still finds WSID. An integer value and a missing value both count as not
    // existing.
    EXPECT_TRUE(SettingExists(QStringLiteral("wsid")));
    EXPECT_FALSE(SettingExists(QStringLiteral("Count"))); // not a string
    EXPECT_FALSE(SettingExists(QStringLiteral("LastBackup")));
    EXPECT_TRUE(prompts.shown().empty());

    // The main key missing, and no registry to reach at all: both are a key that cannot
    // be opened (the second once showed the message of a failed read).
    ASSERT_EQ(Registry().deleteKey(mainSettingsKey()), RegStatus::Ok);
    // A deleted main key and an unreachable registry each show the same access message, one box
    // per call.
    EXPECT_FALSE(SettingExists(QStringLiteral("LastBackup")));
    makeRegistryUnreachable();
    EXPECT_FALSE(SettingExists(QStringLiteral("LastBackup")));
    const QString access = QStringLiteral("Unable to access the registry at this time.\r\rPlease call NVX, Inc. for assistance.");
    EXPECT_EQ(prompts.texts(), (QStringList{access, access}));
}

TEST_F(SettingsTest, PrinterCodesFindTheirValues)
{
    struct Case {
        const char* code;
        bool writing;
        QString key;
        const char* valueName;
    };
    const QString host = hostSettingsKey();
    const QString main = mainSettingsKey();
    // For PPRINTER and PRINTEROPTS the direction changes the place. PPRINTER reads PPRINTER in the
    // host key but writes BatchPrintOptions in the main key. PRINTEROPTS does the reverse.
    const Case cases[] = {
        {"APRINTER", false, main, "AuditPrinter"},     {"APRINTER", true, main, "AuditPrinter"},
        {"REMOTEAUDIT", false, main, "AuditPrinter"},  {"BPRINTER", true, main, "BatchPrinter"},
        {"PRINTEROPTS", false, main, "BatchPrintOptions"}, {"PPRINTER", true, main, "BatchPrintOptions"},
        {"PPRINTER", false, host, "PPRINTER"},         {"PRINTEROPTS", true, host, "PRINTEROPTS"},
        {"TRANSBPR", true, host, "TRANSBPR"},
    };
    mainKeyWith({});
    // Both keys exist before the loop because a printer write to a missing key fails, as the next
    // test shows.
    ASSERT_EQ(Registry().createKey(host), RegStatus::Ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.writing ? " writing" : " reading"));
        const QString value = QStringLiteral("Printer for ") + QLatin1String(c.code);
        if (c.writing) {
            EXPECT_TRUE(WritePrinterSetting(QLatin1String(c.code), value));
            EXPECT_EQ(stored(QLatin1String(c.valueName), c.key), value);
        } else {
            ASSERT_EQ(Registry().writeString(c.key, QLatin1String(c.valueName), value), RegStatus::Ok);
            EXPECT_EQ(ReadPrinterSetting(QLatin1String(c.code)), value);
        }
    }
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(SettingsTest, PrinterFailuresAndFallback)
{
    // no keys at all: reads use reg.tmp like ReadSetting
    writeFallbackFile("\\Software\\NVX\\Quorvel\\Remote\\AuditPrinter=HP LaserJet\n");
    // With no keys, APRINTER finds AuditPrinter in reg.tmp without a box. TRANSBPR has no line
    // there, so it reads empty and shows the first expected message.
    EXPECT_EQ(ReadPrinterSetting(QStringLiteral("APRINTER")), QStringLiteral("HP LaserJet"));
    EXPECT_EQ(ReadPrinterSetting(QStringLiteral("TRANSBPR")), QString());
    EXPECT_FALSE(WritePrinterSetting(QStringLiteral("APRINTER"), QStringLiteral("X")));
    EXPECT_FALSE(WritePrinterSetting(QStringLiteral("TRANSBPR"), QStringLiteral("X")));
    // These messages lack the carriage returns. A failed APRINTER write speaks of the remote
    // default printer rather than naming the value.
    EXPECT_EQ(prompts.texts(),
              (QStringList{
                  QStringLiteral("Not able to read the 'TRANSBPR' value from the registry at this time.Please contact NVX, Inc. for assistance."),
                  QStringLiteral("Unable to reset the remote default printer value at this time.Please contact NVX, Inc. for assistance."),
                  QStringLiteral("Unable to reset the 'TRANSBPR' value at this time.Please contact NVX, Inc. for assistance.")}));
}

TEST_F(SettingsTest, SpellingKey)
{
    // reading creates the key; writing needs it
    EXPECT_EQ(ReadSpellingSetting(QStringLiteral("MainLexPath")), QString());
    EXPECT_EQ(Registry().keyExists(spellingSettingsKey()), RegStatus::Ok);
    EXPECT_TRUE(WriteSpellingSetting(QStringLiteral("MainLexPath"), QStringLiteral("/usr/share/hunspell")));
    // MemBudget is stored as an integer, so the later string read of it fails.
    EXPECT_TRUE(WriteSpellingSetting(QStringLiteral("MemBudget"), QStringLiteral("4096")));
    EXPECT_EQ(ReadSpellingSetting(QStringLiteral("MainLexPath")), QStringLiteral("/usr/share/hunspell"));
    quint32 budget = 0;
    ASSERT_EQ(Registry().readDword(spellingSettingsKey(), QStringLiteral("MemBudget"), &budget), RegStatus::Ok);
    EXPECT_EQ(budget, 0xFFFFFFFFu); // -1 whatever was passed
    EXPECT_TRUE(prompts.shown().empty());

    EXPECT_EQ(ReadSpellingSetting(QStringLiteral("MemBudget")), QString()); // not a string
    ASSERT_EQ(Registry().deleteKey(spellingSettingsKey()), RegStatus::Ok);
    // After deletion, writing does not recreate the key: the write fails with the reset message
    // and the key stays absent.
    EXPECT_FALSE(WriteSpellingSetting(QStringLiteral("HelpFile"), QStringLiteral("x")));
    EXPECT_EQ(Registry().keyExists(spellingSettingsKey()), RegStatus::KeyAbsent);
    makeRegistryUnreachable();
    // With the registry unreachable, the read shows the open failure.
    EXPECT_EQ(ReadSpellingSetting(QStringLiteral("MainLexPath")), QString());
    EXPECT_EQ(prompts.texts(),
              (QStringList{readFailure("MemBudget"),
                           QStringLiteral("Unable to reset the 'HelpFile' value at this time.\r\rPlease call NVX, Inc. for assistance."),
                           kOpenFailure}));
}
