// The entry options' menu commands: reading the options, switching validation off and
// on (with its question and the program's end), Hide Closed Cases with its notice, the
// grouping-code requirement items, the skip options and the rounding limit, each stored
// in the settings and refused cleanly when the settings cannot be written.
#include "EntryTestSupport.h"

using namespace qvw;
using namespace qvw::entry;
using namespace qvw::entry::test;

namespace {

// The fixture creates the main settings key before each test, so the commands' writes succeed
// unless a test removes it. The helpers read and write single string values under that key.
class EntryOptionCommandsTest : public qvw::test::QvwTest {
protected:
    // The base SetUp runs first. An ASSERT failure here stops the test before any command runs.
    void SetUp() override
    {
        QvwTest::SetUp();
        RegEdit edit;
        edit.createKey(mainSettingsKey());
        ASSERT_EQ(Registry().apply(edit), RegStatus::Ok);
    }
    // Writes one string value under the main key. The ASSERT fails the test if the settings refuse
    // the write.
    void store(const char* name, const char* value)
    {
        RegEdit edit;
        edit.setString(mainSettingsKey(), QLatin1String(name), QLatin1String(value));
        ASSERT_EQ(Registry().apply(edit), RegStatus::Ok);
    }
    // Returns "<absent>" when the read does not return Ok. That lets a test tell a value that was
    // never written apart from an empty one.
    QString stored(const char* name) const
    {
        QString value;
        if (Registry().readString(mainSettingsKey(), QLatin1String(name), &value) != RegStatus::Ok)
            return QStringLiteral("<absent>");
        return value;
    }
    // The main key disappears: every write is refused (after the store's own box).
    void removeMainKey()
    {
        RegEdit edit;
        edit.deleteKey(mainSettingsKey());
        ASSERT_EQ(Registry().apply(edit), RegStatus::Ok);
    }
};

// Every option is stored as text. "3" selects CaseSuffixOnly, GroupsReq and RndLimit are kept as
// their text, and a skip flag reads as off only for "N", so "X" counts as on.
TEST_F(EntryOptionCommandsTest, LoadsTheStoredOptions)
{
    store("Validate", "Y");
    store("EntryMode", "3");
    store("GroupsReq", "RYN");
    store("SkipGroup", "N");
    store("SkipHours", "Y");
    store("SkipRateAmt", "X");
    store("HideClosedCases", "Y");
    store("RndLimit", "1");
    // loadEntryOptions reads the settings afresh on each call, so the later call sees the
    // rewritten Validate value.
    const EntryOptions o = loadEntryOptions();
    EXPECT_TRUE(o.Validate);
    EXPECT_EQ(o.Mode, EntryMode::CaseSuffixOnly);
    EXPECT_EQ(o.GroupsReq, QStringLiteral("RYN"));
    EXPECT_FALSE(o.SkipGroup);
    EXPECT_TRUE(o.SkipHours);
    EXPECT_TRUE(o.SkipRateAmt); // only "N" is off
    EXPECT_TRUE(o.HideClosedCases);
    EXPECT_EQ(o.RndLimit, QStringLiteral("1"));

    // Without validation the mode is the client code's.
    store("Validate", "N");
    // The stored EntryMode is still "3" here, so the switch to the client-code mode comes from
    // Validate alone.
    EXPECT_EQ(loadEntryOptions().Mode, EntryMode::ClientCodeCaseSuffix);
}

// Switching off asks nothing. It stores "N", clears Validate and forces ClientCodeCaseSuffix even
// from AlternateIdentifier, and it reports switchedOff without terminate.
TEST_F(EntryOptionCommandsTest, SwitchingValidationOffForcesClientCodeMode)
{
    EntryOptions o;
    o.Validate = true;
    o.Mode = EntryMode::AlternateIdentifier;
    const ValidateSwitch s = Validate1Click(o);
    EXPECT_TRUE(s.switchedOff);
    EXPECT_FALSE(s.terminate);
    EXPECT_FALSE(o.Validate);
    EXPECT_EQ(o.Mode, EntryMode::ClientCodeCaseSuffix);
    EXPECT_EQ(stored("Validate"), QStringLiteral("N"));
    EXPECT_TRUE(prompts.shown().empty());
}

// Switching on always asks with OK and Cancel. Cancel stores nothing, so the value reads
// "<absent>" because SetUp only created the key. OK stores "Y", sets Validate and returns
// terminate so the caller ends the program.
TEST_F(EntryOptionCommandsTest, SwitchingValidationOnAsksAndEndsTheProgram)
{
    const QString question = QStringLiteral("Turning validation ON requires that the application\r"
                                            "be restarted.  Select CANCEL to keep validation off\r"
                                            "and continue. Select OK to terminate the application.");
    EntryOptions o;
    // The answer is queued before the call because the command reads the button from the question
    // it shows.
    prompts.answer(BtnCancel);
    ValidateSwitch s = Validate1Click(o);
    EXPECT_FALSE(s.terminate);
    EXPECT_FALSE(o.Validate);
    EXPECT_EQ(stored("Validate"), QStringLiteral("<absent>"));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, question);
    EXPECT_EQ(prompts.last().buttons, kOkCancel);

    // The same options are reused. After Cancel, Validate is still false, so this click takes the
    // switching-on path again.
    prompts.answer(BtnOk);
    s = Validate1Click(o);
    EXPECT_TRUE(s.terminate);
    EXPECT_TRUE(o.Validate);
    EXPECT_EQ(stored("Validate"), QStringLiteral("Y"));
}

// With the key removed the "N" cannot be written, so Validate stays true and switchedOff is false.
// Only the last box is checked because the store shows a box of its own first.
TEST_F(EntryOptionCommandsTest, ValidationThatCannotBeStoredChangesNothing)
{
    removeMainKey();
    EntryOptions o;
    o.Validate = true;
    const ValidateSwitch s = Validate1Click(o);
    EXPECT_FALSE(s.switchedOff);
    EXPECT_TRUE(o.Validate);
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.last().text, QStringLiteral("Unable to reset the validation switch at this time."
                                                  "\r\rPlease call NVX, Inc. for assistance."));
}

// The command takes the current mark and returns the new one, storing "Y" or "N" to match. Turning
// it on from false gives exactly one box, the restart notice.
TEST_F(EntryOptionCommandsTest, HideClosedCasesTakesEffectAtTheNextStart)
{
    store("HideClosedCases", "N");
    EXPECT_TRUE(HideClosedCases1Click(false));
    EXPECT_EQ(stored("HideClosedCases"), QStringLiteral("Y"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral(
                                   "The change you have made will not take affect until the program is restarted.")});
    EXPECT_FALSE(HideClosedCases1Click(true));
    EXPECT_EQ(stored("HideClosedCases"), QStringLiteral("N"));

    // Not stored: no notice, the mark stays.
    removeMainKey();
    // Earlier boxes are cleared so that only the failing click's boxes are inspected. The store's
    // own error box may appear, but the restart notice must not.
    prompts.clear();
    EXPECT_FALSE(HideClosedCases1Click(false));
    for (const QString& t : prompts.texts())
        EXPECT_FALSE(t.startsWith(QStringLiteral("The change you have made")));
}

// Each item replaces one letter of the three-letter GroupsReq: Fees is the first and Trust the
// third. For example, "NNN" becomes "RNN" and then "RNY", both in the settings and in the options.
TEST_F(EntryOptionCommandsTest, RequirementItemsReplaceTheirLetter)
{
    store("GroupsReq", "NNN");
    EntryOptions o;
    EXPECT_TRUE(FRequiredblanksdisallowed1Click(o, settings::GroupClass::Fees, QLatin1Char('R')));
    EXPECT_TRUE(FRequiredblanksdisallowed1Click(o, settings::GroupClass::Trust, QLatin1Char('Y')));
    EXPECT_EQ(stored("GroupsReq"), QStringLiteral("RNY"));
    EXPECT_EQ(o.GroupsReq, QStringLiteral("RNY"));

    // A value that is not three letters is not rewritten.
    store("GroupsReq", "RN");
    // This is refused even though the options still hold a valid "RNY", because the command checks
    // the stored text. The options keep "RNY" and the command's message is shown.
    EXPECT_FALSE(FRequiredblanksdisallowed1Click(o, settings::GroupClass::Costs, QLatin1Char('R')));
    EXPECT_EQ(stored("GroupsReq"), QStringLiteral("RN"));
    EXPECT_EQ(o.GroupsReq, QStringLiteral("RNY"));
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("Unable to reset this switch at this time.\r\rPlease call NVX, Inc. for assistance."));
}

// Each skip command flips its flag and stores "Y" or "N". The flag only changes when the write
// succeeds.
TEST_F(EntryOptionCommandsTest, SkipOptionsToggleWhenStored)
{
    EntryOptions o;
    SkipGroupClick(o);
    SkipHoursforFees1Click(o);
    SkipRateAmtClick(o);
    EXPECT_TRUE(o.SkipGroup);
    EXPECT_TRUE(o.SkipHours);
    EXPECT_TRUE(o.SkipRateAmt);
    EXPECT_EQ(stored("SkipGroup"), QStringLiteral("Y"));
    EXPECT_EQ(stored("SkipHours"), QStringLiteral("Y"));
    EXPECT_EQ(stored("SkipRateAmt"), QStringLiteral("Y"));
    SkipGroupClick(o);
    EXPECT_FALSE(o.SkipGroup);
    EXPECT_EQ(stored("SkipGroup"), QStringLiteral("N"));

    // Without the key the write fails, so SkipGroup stays false instead of flipping.
    removeMainKey();
    SkipGroupClick(o);
    EXPECT_FALSE(o.SkipGroup);
}

// The limit text is stored exactly as given and the command returns true. On a failed write the
// previous "1" is kept and the rounding-limit message is shown.
TEST_F(EntryOptionCommandsTest, RoundingLimitItems)
{
    EntryOptions o;
    EXPECT_TRUE(Quarterhour1Click(o, QStringLiteral("1")));
    EXPECT_EQ(o.RndLimit, QStringLiteral("1"));
    EXPECT_EQ(stored("RndLimit"), QStringLiteral("1"));
    removeMainKey();
    EXPECT_FALSE(Quarterhour1Click(o, QStringLiteral("3")));
    EXPECT_EQ(o.RndLimit, QStringLiteral("1"));
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("Unable to reset rounding limit at this time.\r\rPlease call NVX, Inc. for assistance."));
}

} // namespace
