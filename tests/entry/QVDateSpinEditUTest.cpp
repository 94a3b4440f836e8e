// The date field on real widgets: typing and auto exit, completion on leaving, the arrow,
// page and keypad keys, the spin buttons, the range and the warnings with their message
// placement, and the data-aware form bound to a batch record's "TransactionDate".
#include "ControlTestSupport.h"

#include "../data/BatchTableSupport.h"
#include "data/TitanTable.h"
#include "entry/QVDateSpinEditU.h"
#include "entry/SpinButtons.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

// Each test reaches the date field by Tab from the base fixture's `before` control and treats
// focus on `after` as the sign that the field was left; messages the field raises are recorded in
// `prompts` rather than shown.
class QVDateSpinEditTest : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        date = add(new TQVDateSpinEdit);
        // The message-position checks in the error and warning tests expect the field's global
        // top-left moved by (-199, 25), which comes from this placement.
        date->setMsgPos(MsgPlacement::DownLeft); // as on the entry screen
        // The field is added before the window is shown so that the focus checks and simulated
        // keys act on a visible widget.
        show();
    }

    // Types `keys` into the field (entered by Tab) and then presses Tab unless the field
    // already moved on.
    void typeAndLeave(const QString& keys)
    {
        // An ASSERT inside this helper only returns from the helper, so a caller keeps running
        // even when the field failed to take focus.
        enter();
        QTest::keyClicks(date, keys);
        // With AutoExit on, the field may already have moved focus to `after`; a second Tab would
        // then carry focus past it.
        if (date->hasFocus())
            QTest::keyClick(date, Qt::Key_Tab);
    }
    void enter()
    {
        focus(before);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(date->hasFocus());
    }
    void clickSpin(bool up, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The buttons are a child widget of the field, so they are found by type rather than
        // through an accessor.
        auto* buttons = date->findChild<SpinButtons*>();
        ASSERT_NE(buttons, nullptr);
        // The click lands at the horizontal middle, one pixel from the top for up and two from the
        // bottom for down, so it falls clearly on one half of the buttons.
        QTest::mouseClick(buttons, Qt::LeftButton, mods, QPoint(buttons->width() / 2, up ? 1 : buttons->height() - 2));
    }

    TQVDateSpinEdit* date = nullptr;
};

} // namespace

TEST_F(QVDateSpinEditTest, DigitsTypedAloneAreCompletedOnLeaving)
{
    // AutoExit is off so that rows such as six typed digits are not completed mid-way; in the
    // AutoExit test "051506" moves on at its sixth digit.
    date->setAutoExit(false);
    const struct {
        const char* name;
        QDate current; // the field's date before typing
        const char* keys;
        const char* shown;
    } rows[] = {
        {"month and day in the current year", {}, "0515", "5/15/2026"},
        {"a day of today's month", {}, "15", "3/15/2026"},
        {"a day of the field's month", {2005, 7, 4}, "9", "7/9/2005"},
        {"month and day in the field's year", {2005, 7, 4}, "1224", "12/24/2005"},
        {"six digits, 20yy", {}, "051506", "5/15/2006"},
        {"six digits, 19yy", {}, "051599", "5/15/1999"},
        {"typed with separators, two-digit year", {}, "3/25/79", "3/25/2079"},
    };
    // With no current date, "15" takes today's month and year, giving 3/15/2026. With a current
    // date of 4 July 2005, "9" keeps July 2005. Two-digit years land in the 1981 to 2079 span the
    // range error names, so 99 gives 1999 and 79 gives 2079.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        date->setDate(row.current);
        typeAndLeave(QLatin1String(row.keys));
        EXPECT_TRUE(after->hasFocus());
        EXPECT_EQ(date->text(), QLatin1String(row.shown));
        // The expected date is read back from the expected display text with no bounds, so each
        // row ties the stored date to what is shown without a second literal.
        EXPECT_EQ(date->currentDate(), datespin::readDateText(QLatin1String(row.shown), QDate(), QDate()));
    }
    // None of the rows raises a message.
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(QVDateSpinEditTest, DayFirstSystemsReadDayThenMonth)
{
    // The variable is set after the field was built, so the test relies on the format being read
    // when the typed text is interpreted. Here "1505" becomes 15 May.
    qputenv("QVW_SHORT_DATE_FORMAT", "dd/MM/yyyy");
    date->setAutoExit(false);
    typeAndLeave(QStringLiteral("1505"));
    EXPECT_EQ(date->currentDate(), QDate(2026, 5, 15));
    EXPECT_EQ(date->text(), QStringLiteral("15/05/2026"));
}

TEST_F(QVDateSpinEditTest, AutoExitOnTheYearsLastDigit)
{
    // The field is full when the year has as many digits as the format shows. With a
    // four-digit format the field used to move on after two year digits: "12/1/2026"
    // became 12/1/2020 and "26" went into the next field.
    const struct {
        const char* name;
        const char* format;
        const char* keys;
        // For "12/1/2026" the focus moves after all 9 keys, that is, on the last year digit.
        int movesAfter; // keys typed when the focus moved on; 0: never
        QDate date;
    } rows[] = {
        {"four-digit year", "M/d/yyyy", "12/1/2026", 9, {2026, 12, 1}},
        {"four-digit year of the last century", "M/d/yyyy", "1/1/1999", 8, {1999, 1, 1}},
        {"two digits of a four-digit year stay", "M/d/yyyy", "5/15/06", 0, {2006, 5, 15}},
        {"two-digit year", "M/d/yy", "5/15/06", 7, {2006, 5, 15}},
        {"one-digit month and day", "M/d/yy", "5/1/06", 6, {2006, 5, 1}},
        {"sixth digit without separators", "M/d/yyyy", "051506", 6, {2006, 5, 15}},
        {"four digits only", "M/d/yyyy", "0515", 0, {2026, 5, 15}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        qputenv("QVW_SHORT_DATE_FORMAT", row.format);
        date->setDate(QDate());
        enter();
        const QString keys = QLatin1String(row.keys);
        int moved = 0;
        // The loop ends at the first move so that no later key goes into the next field.
        for (int i = 0; i < keys.size() && !moved; ++i) {
            QTest::keyClick(date, keys[i].toLatin1());
            if (!date->hasFocus())
                moved = i + 1;
        }
        EXPECT_EQ(moved, row.movesAfter);
        // Tab is pressed only when the field kept focus, so the date checked next is the one
        // completed on leaving, e.g. "0515" becoming 15 May 2026.
        if (date->hasFocus())
            QTest::keyClick(date, Qt::Key_Tab);
        EXPECT_EQ(date->currentDate(), row.date);
    }
    // Without AutoExit the field never moves on by itself.
    qputenv("QVW_SHORT_DATE_FORMAT", "M/d/yy");
    // AutoExit is switched off after the loop, so all the rows above ran with it on, as the
    // fixture created the field.
    date->setAutoExit(false);
    enter();
    QTest::keyClicks(date, QStringLiteral("5/15/2006"));
    EXPECT_TRUE(date->hasFocus());
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(date->currentDate(), QDate(2006, 5, 15));
}

TEST_F(QVDateSpinEditTest, TypedCharacters)
{
    date->setAutoExit(false);
    enter();
    QTest::keyClicks(date, QStringLiteral("5.15x06"));
    EXPECT_EQ(date->text(), QStringLiteral("5/15/06")); // other characters become separators
    date->clear();
    QTest::keyClicks(date, QStringLiteral("5+-/1"));
    EXPECT_EQ(date->text(), QStringLiteral("5/1")); // typed "+" and "-" are swallowed
    // Return neither completes the partial date nor leaves the field.
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(date->text(), QStringLiteral("5/1"));
    EXPECT_TRUE(date->hasFocus());
}

TEST_F(QVDateSpinEditTest, KeysStepByDayAndMonth)
{
    // The field is entered once; each row then sets a date and presses a key while focus stays in
    // it.
    enter();
    const struct {
        const char* name;
        QDate from;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QDate to;
    } rows[] = {
        {"up", {2004, 1, 31}, Qt::Key_Up, Qt::NoModifier, {2004, 2, 1}},
        {"down", {2004, 3, 1}, Qt::Key_Down, Qt::NoModifier, {2004, 2, 29}},
        {"keypad plus", {2004, 12, 31}, Qt::Key_Plus, Qt::KeypadModifier, {2005, 1, 1}},
        {"keypad minus", {2005, 1, 1}, Qt::Key_Minus, Qt::KeypadModifier, {2004, 12, 31}},
        {"page up into a leap February", {2004, 1, 31}, Qt::Key_PageUp, Qt::NoModifier, {2004, 2, 29}},
        {"page up into a common February", {2005, 1, 31}, Qt::Key_PageUp, Qt::NoModifier, {2005, 2, 28}},
        {"page down", {2004, 3, 31}, Qt::Key_PageDown, Qt::NoModifier, {2004, 2, 29}},
        {"typed plus does nothing", {2004, 3, 31}, Qt::Key_Plus, Qt::NoModifier, {2004, 3, 31}},
    };
    // Down from 1 March 2004 gives 29 February because 2004 is a leap year. Page Up from 31
    // January clamps to February's last day: 29 in 2004, 28 in 2005.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        date->setDate(row.from);
        QTest::keyClick(date, row.key, row.mods);
        EXPECT_EQ(date->date(), row.to);
        // After each step the text must equal the standard display form of the new date.
        EXPECT_EQ(date->text(), datespin::displayText(row.to));
    }
    // A field without any date steps from today (the fake clock's 2 March 2026).
    date->setDate(QDate());
    QTest::keyClick(date, Qt::Key_Up);
    EXPECT_EQ(date->date(), QDate(2026, 3, 3));
}

TEST_F(QVDateSpinEditTest, SpinButtonsStepADayOrWithShiftAMonth)
{
    // The spy counts `entered` signals; the first click on the buttons must raise exactly one.
    QSignalSpy entered(date, &EntryLineEdit::entered);
    date->setDate(QDate(2004, 1, 31));
    focus(before);
    clickSpin(true); // a click on the buttons enters the field first
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(date->date(), QDate(2004, 2, 1));
    clickSpin(false);
    EXPECT_EQ(date->date(), QDate(2004, 1, 31));
    // Shift steps a month with clamping: 31 January 2004 up gives 29 February. Down from there
    // keeps day 29 and gives 29 January, not 31.
    clickSpin(true, Qt::ShiftModifier);
    EXPECT_EQ(date->date(), QDate(2004, 2, 29));
    clickSpin(false, Qt::ShiftModifier);
    EXPECT_EQ(date->date(), QDate(2004, 1, 29));
}

TEST_F(QVDateSpinEditTest, ErrorsKeepTheFieldAndArePlacedDownLeft)
{
    // The range message names both bounds in long form, 1 January 1981 and 31 December 2079, with
    // "\r" breaking the line after the colon.
    const QString range = QStringLiteral("The date you entered is not within the allowable range:\r") +
                          datespin::longDateText(QDate(1981, 1, 1)) + QStringLiteral(" to ") +
                          datespin::longDateText(QDate(2079, 12, 31));
    const struct {
        const char* name;
        const char* text;
        QString message;
    } rows[] = {
        {"empty", "", QStringLiteral("A date is required.")},
        {"no such day", "2/30/05", QStringLiteral("2/30/05 is not a valid date.")},
        {"1 January 1980", "1/1/1980", range},
    };
    date->setAutoExit(false);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        prompts.clear();
        enter();
        date->setText(QLatin1String(row.text));
        // Tab on bad text must leave focus in the field with the whole text selected, and show one
        // error box offering only Retry.
        QTest::keyClick(date, Qt::Key_Tab);
        EXPECT_TRUE(date->hasFocus());
        EXPECT_EQ(date->selectedText(), QLatin1String(row.text));
        ASSERT_EQ(prompts.shown().size(), 1u);
        const MessageRequest& box = prompts.last();
        EXPECT_EQ(box.text, row.message);
        EXPECT_EQ(box.kind, MsgKind::Error);
        EXPECT_EQ(box.buttons, MsgButtons(BtnRetry));
        ASSERT_TRUE(box.position.has_value());
        EXPECT_EQ(*box.position, date->mapToGlobal(QPoint(0, 0)) + QPoint(-199, 25));
        // A valid date is set before leaving so that the next row starts from a field that was
        // left normally.
        date->setText(QStringLiteral("3/2/26"));
        QTest::keyClick(date, Qt::Key_Tab);
        EXPECT_TRUE(after->hasFocus());
    }
}

TEST_F(QVDateSpinEditTest, BlankAcceptedWhenAllowed)
{
    // The field holds a date before it is cleared, so the check below shows that the cleared field
    // keeps no date at all.
    date->setDate(QDate(2005, 1, 1));
    date->setBlankOkay(true);
    enter();
    date->clear();
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_FALSE(date->currentDate().isValid());
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(QVDateSpinEditTest, WarningsAskAndNoKeepsTheField)
{
    // After this call the past-warning flag reads true and the day string reads back unchanged.
    date->setDateWarnings(QStringLiteral("17"), 10, 5); // weekends, 10 days back, 5 ahead
    EXPECT_TRUE(date->PastWarning());
    EXPECT_EQ(date->DaysToWarn(), QStringLiteral("17"));
    date->setAutoExit(false);
    QSignalSpy exited(date, &EntryLineEdit::exited);

    // 7 February 2026: more than 10 days back and a Saturday. Yes to the first, No to
    // the second keeps the field.
    enter();
    date->setText(QStringLiteral("2/7/2026"));
    // Answers are handed out in the order the prompts come: Yes to the past warning, No to the
    // weekday warning.
    prompts.answerAll({BtnYes, BtnNo});
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_TRUE(date->hasFocus());
    // A No answer keeps the field, and `exited` is not emitted.
    EXPECT_EQ(exited.count(), 0);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].text,
              QStringLiteral("The date you entered is more than \r10 days in the past.  Continue?"));
    // The past warning comes before the weekday warning, and the weekday is named in long form.
    EXPECT_EQ(prompts.shown()[1].text, QStringLiteral("The date you entered falls \ron a ") +
                                           datespin::longDayName(QDate(2026, 2, 7)) +
                                           QStringLiteral(".  Continue?"));
    for (const MessageRequest& r : prompts.shown()) {
        EXPECT_EQ(r.kind, MsgKind::Information);
        EXPECT_EQ(r.buttons, kYesNo);
        ASSERT_TRUE(r.position.has_value());
        EXPECT_EQ(*r.position, date->mapToGlobal(QPoint(0, 0)) + QPoint(-199, 25));
    }

    // Yes to both leaves with the date.
    prompts.clear();
    // The text is still "2/7/2026" from the refused attempt, so this Tab repeats both prompts.
    prompts.answerAll({BtnYes, BtnYes});
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(exited.count(), 1);
    EXPECT_EQ(date->currentDate(), QDate(2026, 2, 7));

    // A weekday 6 days ahead asks about the future only.
    prompts.clear();
    enter();
    date->setText(QStringLiteral("3/9/2026"));
    // One answer is queued because only the future warning is expected for this date.
    prompts.answer(BtnYes);
    QTest::keyClick(date, Qt::Key_Tab);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("The date you entered is more than \r5 days in the future.  Continue?"));

    // Counts of 0 turn the day warnings off.
    date->setDateWarnings(QString(), 0, 0);
    EXPECT_FALSE(date->PastWarning());
    EXPECT_FALSE(date->FutureWarning());
}

TEST_F(QVDateSpinEditTest, ReadOnlyFieldOnlySpins)
{
    date->setDate(QDate(2005, 6, 1));
    date->setReadOnly(true);
    enter();
    // Typed keys leave a read-only field's text unchanged, but the arrow keys still step its date.
    QTest::keyClicks(date, QStringLiteral("12"));
    EXPECT_EQ(date->text(), QStringLiteral("6/1/2005"));
    QTest::keyClick(date, Qt::Key_Up);
    EXPECT_EQ(date->date(), QDate(2005, 6, 2));
}

TEST_F(QVDateSpinEditTest, WeekdayLabelText)
{
    date->setText(QStringLiteral("3/2/26"));
    EXPECT_EQ(date->dayOfWeekText(), datespin::longDayName(QDate(2026, 3, 2)));
    // A partial date such as "3/2" names no weekday.
    date->setText(QStringLiteral("3/2"));
    EXPECT_EQ(date->dayOfWeekText(), QString());
    // Outside BaseYear to BaseYear + 98 the field names no weekday.
    date->setText(QStringLiteral("1/1/1975"));
    EXPECT_EQ(date->dayOfWeekText(), QString());
    // Moving the base year to 1970 brings 1975 inside the span, so its weekday is named.
    date->setBaseYear(1970);
    EXPECT_EQ(date->dayOfWeekText(), datespin::longDayName(QDate(1975, 1, 1)));
}

// ---------------------------------------------------------------------------------------

namespace {

// The data-aware form on the batch table: a shown window and a batch with one
// transaction dated 25 March 2005.
class QVDBDateSpinEditTest : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        dir = env->mkdir(QStringLiteral("data"));
        // The batch files get one transaction record, so `first()` has exactly one record to land
        // on.
        makeBatchFiles(dir);
        insertRecords(dir + QStringLiteral("/TrinAB.rm"), {transactionRecord(1, "F", " ", 10.0)});
        table.setTableName(dir + QStringLiteral("/trinAB.rm;RES:Rembatch"));
        table.open();
        // The table is positioned on its one record before binding, so the bound field has a date
        // to show.
        table.first();
        date = add(new TQVDBDateSpinEdit);
        // AutoExit is off so that `leaveWith` alone decides when the field is left.
        date->setAutoExit(false);
        show();
    }
    void TearDown() override
    {
        // The table is closed before the base fixture tears down.
        table.close();
        ControlWindowTest::TearDown();
    }
    void leaveWith(const QString& text)
    {
        focus(before);
        QTest::keyClick(before, Qt::Key_Tab);
        // The text is set directly rather than typed, so only the checks and the write done on
        // leaving are exercised.
        date->setText(text);
        QTest::keyClick(date, Qt::Key_Tab);
    }
    // This reads the table's current record, so it sees a written date before it is posted.
    QDate stored() { return table.field(QStringLiteral("TransactionDate")).asDate(); }

    QString dir;
    TitanTable table{QStringLiteral("Batch_")};
    TQVDBDateSpinEdit* date = nullptr;
};

} // namespace

TEST_F(QVDBDateSpinEditTest, ShowsAndStoresTheBoundField)
{
    date->setDataSource(&table, QStringLiteral("TransactionDate"));
    EXPECT_EQ(date->text(), QStringLiteral("3/25/2005"));
    EXPECT_EQ(date->currentDate(), QDate(2005, 3, 25));

    // Leaving unchanged does not put the table into edit state.
    leaveWith(date->text());
    EXPECT_EQ(table.state(), TableState::Browse);

    // A new date is written into the record, the table going from browse to edit.
    leaveWith(QStringLiteral("4/1/05"));
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(table.state(), TableState::Edit);
    EXPECT_EQ(stored(), QDate(2005, 4, 1));
    EXPECT_EQ(date->text(), QStringLiteral("4/1/2005"));
    // Posting and moving to the first record again shows that the new date is stored and that the
    // field follows the record it shows.
    table.post();
    table.first();
    EXPECT_EQ(stored(), QDate(2005, 4, 1));
    EXPECT_EQ(date->text(), QStringLiteral("4/1/2005"));

    // A new record shows its own (empty) date.
    table.insert();
    EXPECT_EQ(date->text(), QString());
    table.cancel();
    EXPECT_EQ(date->text(), QStringLiteral("4/1/2005"));
}

TEST_F(QVDBDateSpinEditTest, DateSetByTheProgramReachesTheRecordThroughUpdateRecord)
{
    date->setDataSource(&table, QStringLiteral("TransactionDate"));
    table.edit();
    // A date set by the program changes only the field. The record keeps 25 March 2005 until
    // `updateRecord` writes it and returns true.
    date->setDate(QDate(2006, 7, 8));
    EXPECT_EQ(stored(), QDate(2005, 3, 25));
    EXPECT_TRUE(date->updateRecord());
    EXPECT_EQ(stored(), QDate(2006, 7, 8));

    // Text that reads as no valid date makes `updateRecord` return false and show the invalid-date
    // message, and the record keeps its date.
    date->setText(QStringLiteral("13/40/06"));
    EXPECT_FALSE(date->updateRecord());
    EXPECT_EQ(prompts.last().text, QStringLiteral("13/40/06 is not a valid date."));
    EXPECT_EQ(stored(), QDate(2006, 7, 8));
}

TEST_F(QVDBDateSpinEditTest, RefusedWriteKeepsTheFieldAndTheRecord)
{
    // The table is reopened read-only, so writing on leaving is refused.
    table.close();
    table.setReadOnly(true);
    table.open();
    table.first();
    date->setDataSource(&table, QStringLiteral("TransactionDate"));
    leaveWith(QStringLiteral("4/1/05"));
    // The refused write keeps focus in the field and raises one error mentioning "read-only". The
    // record and the file, still one record long, are untouched.
    EXPECT_TRUE(date->hasFocus());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("read-only")));
    EXPECT_EQ(stored(), QDate(2005, 3, 25));
    EXPECT_EQ(readRecords(dir + QStringLiteral("/TrinAB.rm")).size(), 1u);
}

TEST_F(QVDBDateSpinEditTest, UnboundOrEmptyTableHasNothingToStore)
{
    // With no table bound, leaving succeeds and nothing is written.
    leaveWith(QStringLiteral("4/1/05")); // no table bound
    EXPECT_TRUE(after->hasFocus());
    table.close();
    // Binding to a closed table shows no text. Leaving then writes nothing and raises no message.
    date->setDataSource(&table, QStringLiteral("TransactionDate"));
    EXPECT_EQ(date->text(), QString()); // closed table: nothing shown
    leaveWith(QStringLiteral("4/2/05"));
    EXPECT_TRUE(after->hasFocus());
    EXPECT_TRUE(prompts.shown().empty());
}
