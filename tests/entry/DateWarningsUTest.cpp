// TDateWarningsForm, the date warnings dialog: its rules (the stored values as the
// controls show them and back, the day count typing rules, the save through the settings
// store) and the dialog on real widgets: opening on the stored values, typing into the
// day counts, save, cancel, and a store that refuses the writes.
#include "../shell/SettingsFixture.h"

#include "entry/DateWarningsU.h"
#include "entry/QVNumericSpinEditU.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <array>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::entry;
using namespace qvw::entry::datewarnings;

namespace qvw::entry {
// Readable warnings in failure reports.
static void PrintTo(const DateWarningValues& w, std::ostream* os)
{
    *os << '{' << w.days.toStdString() << ", " << w.past << ", " << w.future << '}';
}
} // namespace qvw::entry

namespace {

// countFieldText trims the stored text and accepts it only when it is a non-negative whole number,
// writing 0 otherwise. It then right-justifies the result to four characters, matching the fields'
// four-digit limit. For example, " 7 " becomes "   7", while "2.5" and "-5" both become "   0".
TEST(DateWarningsRules, StoredCountsAsTheFieldsShowThem)
{
    const struct {
        const char* name;
        const char* stored;
        const char* shown;
    } rows[] = {
        {"right-justified in 4", "30", "  30"},
        {"blanks around it", " 7 ", "   7"},
        {"four digits fill the field", "9999", "9999"},
        {"empty counts as 0", "", "   0"},
        {"not a number counts as 0", "x", "   0"},
        {"negative counts as 0", "-5", "   0"},
        {"decimals count as 0", "2.5", "   0"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(countFieldText(QLatin1String(r.stored)), QLatin1String(r.shown));
    }
}

// A typed minus is not inserted; it resets the field to 0. Any other character except a digit or
// backspace is refused.
TEST(DateWarningsRules, TypedCharactersAndCleanedTexts)
{
    const struct {
        const char* name;
        QChar typed;
        CountKey action;
    } keys[] = {
        {"digit", QLatin1Char('7'), CountKey::Pass},
        {"backspace", QChar(0x08), CountKey::Pass},
        {"minus", QLatin1Char('-'), CountKey::ResetToZero},
        {"letter", QLatin1Char('a'), CountKey::Refuse},
        {"point", QLatin1Char('.'), CountKey::Refuse},
        {"plus", QLatin1Char('+'), CountKey::Refuse},
        {"blank", QLatin1Char(' '), CountKey::Refuse},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(classifyCountKey(k.typed), k.action);
    }

    // cleanCountText removes a trailing ".00" and resets any text holding a minus, wherever the
    // minus sits, to "   0". A field of blanks stays blank, so emptying a field is not turned into
    // 0 here.
    const struct {
        const char* name;
        const char* text;
        const char* clean;
    } texts[] = {
        {"a number stays", "  30", "  30"},
        {"an emptied field stays", "    ", "    "},
        {".00 removed", "30.00", "  30"},
        {"a minus resets to 0", "  -3", "   0"},
        {"a trailing minus too", "  3-", "   0"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(cleanCountText(QLatin1String(t.text)), QLatin1String(t.clean));
    }
    // storedCount trims the field for storage, writes 0 for a blank field and drops leading zeros,
    // so " 045" is stored as "45".
    EXPECT_EQ(storedCount(QStringLiteral("  30")), QStringLiteral("30"));
    EXPECT_EQ(storedCount(QStringLiteral("    ")), QStringLiteral("0"));
    EXPECT_EQ(storedCount(QStringLiteral(" 045")), QStringLiteral("45")); // digits typed after a 0
}

// Tags 1 to 7 run from Sunday to Saturday. A tag counts as checked when its digit appears in the
// stored text, so "71x9" checks only Sunday and Saturday. Tags 0 and 9 are never checked, even
// though "9" is present.
TEST(DateWarningsRules, WeekdayBoxesAndDowWarn)
{
    // "DowWarn" holds tag digits; anything else in it checks nothing.
    const QString stored = QStringLiteral("71x9");
    std::array<bool, 7> checked{};
    for (int tag = 1; tag <= 7; ++tag)
        checked[static_cast<std::size_t>(tag - 1)] = dayChecked(stored, tag);
    EXPECT_EQ(checked, (std::array<bool, 7>{true, false, false, false, false, false, true}));
    EXPECT_FALSE(dayChecked(stored, 0));
    EXPECT_FALSE(dayChecked(stored, 9));
    // Stored again in tag order.
    EXPECT_EQ(dowWarnText(checked), QStringLiteral("17"));
    // When no box is checked, the stored text is empty.
    EXPECT_EQ(dowWarnText({}), QString());
}

// form is a member, so each test starts from a newly built dialog. The settings helpers and
// prompts come from SettingsFixture.
class DateWarningsFormTest : public qvw::test::SettingsFixture {
protected:
    // Box i carries tag i+1, so the array reads Sunday first, matching dayChecked's tag order.
    std::array<bool, 7> checkedBoxes() const
    {
        std::array<bool, 7> out{};
        for (std::size_t i = 0; i < 7; ++i)
            out[i] = form.DayCheckBoxes[i]->isChecked();
        return out;
    }

    TDateWarningsForm form;
};

// The title's leading blanks and the labels' doubled blanks are part of the expected text. Both
// day counts take at most four digits with no decimals, which the typing and display rules depend
// on.
TEST_F(DateWarningsFormTest, FaceOfTheDialog)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("                Date Warnings"));
    EXPECT_EQ(form.LabelPast->text(),
              QStringLiteral("Enter  the  number  of days  in  the PAST to warn: ( 0 = Don't warn )"));
    EXPECT_EQ(form.LabelFuture->text(),
              QStringLiteral("Enter  the  number  of  days  in  the FUTURE to warn: ( 0 = Don't warn )"));
    EXPECT_EQ(form.LabelDays->text(), QStringLiteral("DAYS OF THE WEEK          to warn"));
    const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int i = 0; i < 7; ++i) {
        const QCheckBox* box = form.DayCheckBoxes[static_cast<std::size_t>(i)];
        EXPECT_EQ(box->text(), QLatin1String(names[i]));
        EXPECT_EQ(box->property("tag").toInt(), i + 1);
    }
    for (const TQVNumericSpinEdit* f : {form.PastDays, form.FutureDays}) {
        EXPECT_EQ(f->MaxNumLength(), 4);
        EXPECT_EQ(f->NumDecPlace(), 0);
    }
}

// The boxes and fields are filled from the stored settings, while current() keeps the values
// handed to prepare. The two sources differ in this test, which shows where each comes from. The
// absent FutureDays shows as 0.
TEST_F(DateWarningsFormTest, OpensOnTheStoredValues)
{
    mainKeyWith({{"DowWarn", "17"}, {"PastDays", "30"}});
    form.prepare({QStringLiteral("6"), 1, 2});
    EXPECT_EQ(checkedBoxes(), (std::array<bool, 7>{true, false, false, false, false, false, true}));
    EXPECT_EQ(form.PastDays->text(), QStringLiteral("  30"));
    EXPECT_EQ(form.FutureDays->text(), QStringLiteral("   0")); // absent
    EXPECT_EQ(form.current(), (DateWarningValues{QStringLiteral("6"), 1, 2}));
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
}

// Each row restarts from its own text through setText. Digits enter from the right of the
// right-justified field, the four-digit limit drops a fifth digit, and a minus resets the field
// even after digits were typed.
TEST_F(DateWarningsFormTest, DayCountsTakeDigitsAndBackspaceOnly)
{
    const struct {
        const char* name;
        const char* start;
        const char* keys;
        const char* result;
    } rows[] = {
        {"digits enter from the right", "    ", "45", "  45"},
        {"a minus resets to 0", "  45", "-", "   0"},
        {"letters are refused", "  45", "ab", "  45"},
        {"a point is refused", "  45", ".", "  45"},
        {"a fifth digit is refused", "1234", "5", "1234"},
        {"a minus after digits still resets", "  12", "3-", "   0"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        form.PastDays->setText(QLatin1String(r.start));
        QTest::keyClicks(form.PastDays, QLatin1String(r.keys));
        EXPECT_EQ(form.PastDays->text(), QLatin1String(r.result));
    }

    form.FutureDays->setText(QStringLiteral("  45"));
    // Backspace removes the rightmost digit, and the text is justified again.
    QTest::keyClick(form.FutureDays, Qt::Key_Backspace);
    EXPECT_EQ(form.FutureDays->text(), QStringLiteral("   4"));
    // Stepping below 0 is the same as typing a minus.
    form.FutureDays->setText(QStringLiteral("   0"));
    // Stepping down from 0 stays at 0; stepping up from there adds one.
    QTest::keyClick(form.FutureDays, Qt::Key_Down);
    EXPECT_EQ(form.FutureDays->text(), QStringLiteral("   0"));
    QTest::keyClick(form.FutureDays, Qt::Key_Up);
    EXPECT_EQ(form.FutureDays->text(), QStringLiteral("   1"));
    // A ".00" that turns up is taken out.
    form.FutureDays->setText(QStringLiteral("7.00"));
    // Cleaning also applies to text set by code, not only to typed text.
    EXPECT_EQ(form.FutureDays->text(), QStringLiteral("   7"));
}

// The boxes end with Sunday and Monday checked, stored as "12" in tag order. The counts are stored
// trimmed. Save both accepts the dialog and makes the new values current().
TEST_F(DateWarningsFormTest, SaveStoresTheValuesAndMakesThemCurrent)
{
    mainKeyWith({{"DowWarn", "67"}, {"PastDays", "0"}, {"FutureDays", "0"}});
    form.prepare({QStringLiteral("67"), 0, 0});
    form.DayCheckBoxes[6]->setChecked(false); // Saturday off
    form.DayCheckBoxes[5]->setChecked(false); // Friday off
    form.DayCheckBoxes[1]->setChecked(true);  // Monday on
    form.DayCheckBoxes[0]->setChecked(true);  // Sunday on
    form.PastDays->setText(QStringLiteral("  45"));
    form.FutureDays->setText(QStringLiteral("   5"));
    form.SaveBitBtn->click();

    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(stored(QStringLiteral("DowWarn")), QStringLiteral("12"));
    EXPECT_EQ(stored(QStringLiteral("PastDays")), QStringLiteral("45"));
    EXPECT_EQ(stored(QStringLiteral("FutureDays")), QStringLiteral("5"));
    EXPECT_EQ(form.current(), (DateWarningValues{QStringLiteral("12"), 45, 5}));
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
}

// Cancel rejects the dialog without writing, so the store and current() keep what they held
// before.
TEST_F(DateWarningsFormTest, CancelStoresNothing)
{
    mainKeyWith({{"DowWarn", "67"}, {"PastDays", "10"}, {"FutureDays", "3"}});
    form.prepare({QStringLiteral("67"), 10, 3});
    form.DayCheckBoxes[0]->setChecked(true);
    form.PastDays->setText(QStringLiteral("  99"));
    form.CancelBitBtn->click();

    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(stored(QStringLiteral("DowWarn")), QStringLiteral("67"));
    EXPECT_EQ(stored(QStringLiteral("PastDays")), QStringLiteral("10"));
    EXPECT_EQ(stored(QStringLiteral("FutureDays")), QStringLiteral("3"));
    EXPECT_EQ(form.current(), (DateWarningValues{QStringLiteral("67"), 10, 3}));
}

// With writes refused, each of the three values reports its failure. current() keeps the values in
// force before Save, and the stored values stay as they were.
TEST_F(DateWarningsFormTest, RefusedWritesKeepTheWarningsInForce)
{
    mainKeyWith({{"DowWarn", "67"}, {"PastDays", "10"}, {"FutureDays", "3"}});
    form.prepare({QStringLiteral("67"), 10, 3});
    form.DayCheckBoxes[0]->setChecked(true);
    form.PastDays->setText(QStringLiteral("  20"));
    refuseWrites();
    form.SaveBitBtn->click();

    // The store said so once for each value.
    EXPECT_EQ(prompts.shown().size(), 3u) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form.current(), (DateWarningValues{QStringLiteral("67"), 10, 3}));
    EXPECT_EQ(stored(QStringLiteral("DowWarn")), QStringLiteral("67"));
    EXPECT_EQ(stored(QStringLiteral("PastDays")), QStringLiteral("10"));
}

} // namespace
