// The start and stop checks at the save: each refusal with its text and focus, the
// questions asked with their labels and what each answer does to the times and hours,
// and the two dialogs on real widgets.
#include "time/StartStopChecks.h"
#include "time/TAdj2U.h"
#include "time/TimeAdjU.h"

#include "TestSupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace qvw::test {
namespace {

using namespace timeaids;

// The ports record what the checks ask and return the answer set for the case, so tests can script
// both dialogs and the hours change without showing anything.
class StartStopChecksTest : public QvwTest {
protected:
    StartStopPorts ports()
    {
        StartStopPorts p;
        // Records the label and whether moving the stop was offered. A nullopt answer is how a
        // closed dialog reaches the checks.
        p.askAdjustment = [this](const QString& label, bool stopAllowed) -> std::optional<TimeAdjustChoice> {
            askedLabel = label;
            stopChoiceAllowed = stopAllowed;
            return adjustAnswer;
        };
        p.askNoStop = [this](const QString& insert) -> std::optional<NoStopChoice> {
            askedInsert = insert;
            return noStopAnswer;
        };
        // Records the new hours text and reports success, so any change to the hours shows up in
        // changedTo.
        p.changeHours = [this](const QString& hours) {
            changedTo = hours;
            return true;
        };
        return p;
    }
    // Every input uses the rounding limit "1" (quarters) and the current time 10:40, which the
    // no-stop question relies on.
    static StartStopInput input(const char* start, const char* stop, const char* hours, bool editing = false)
    {
        StartStopInput in;
        in.editing = editing;
        in.Time1 = QLatin1String(start);
        in.Time2 = QLatin1String(stop);
        in.Hours = QLatin1String(hours);
        in.rndLimit = QStringLiteral("1");
        in.now = QTime(10, 40);
        return in;
    }

    QString askedLabel, askedInsert, changedTo;
    bool stopChoiceAllowed = false;
    std::optional<TimeAdjustChoice> adjustAnswer;
    std::optional<NoStopChoice> noStopAnswer;
};

TEST_F(StartStopChecksTest, RefusalsWithTheirTextsAndFocus)
{
    struct Case {
        const char* name;
        StartStopInput in;
        const char* text;
        StartStopFocus focus;
    } cases[] = {
        {"stop before start", input("10:00 AM", "9:00 AM", "    1.00"), "Times out of order.", StartStopFocus::Time1},
        {"negative hours", input("9:00 AM", "", "   1.00-"), "Negative hours not allowed when entering elapsed time.",
         StartStopFocus::Hours},
        {"edited, start set by the user, no stop", input("9:00 AM", "", "    1.00", true),
         "User must enter stop time when start time has been manually set.", StartStopFocus::Time2},
    };
    for (const Case& c : cases) {
        prompts.clear();
        // Each refusal shows its one message, stops the save and puts the focus on the field to
        // correct. "1.00-" is negative hours with a trailing sign.
        const StartStopResult r = runStartStopChecks(c.in, ports());
        EXPECT_FALSE(r.proceed) << c.name;
        EXPECT_EQ(r.focus, c.focus) << c.name;
        EXPECT_EQ(prompts.texts(), QStringList{QLatin1String(c.text)}) << c.name;
    }
    EXPECT_TRUE(changedTo.isEmpty());
}

TEST_F(StartStopChecksTest, NewFeeTimesAndHoursFollowEachOther)
{
    // Start 9:00, no stop, 1.50 hours: the stop becomes 10:30.
    StartStopResult r = runStartStopChecks(input("9:00 AM", "", "    1.50"), ports());
    EXPECT_TRUE(r.proceed);
    EXPECT_EQ(r.Time2, QStringLiteral("10:30 AM"));
    // Start and stop but no hours: the hours follow the times without a question.
    r = runStartStopChecks(input("9:00 AM", "10:10 AM", "    0.00"), ports());
    EXPECT_TRUE(r.proceed);
    // 9:00 to 10:10 is 1 h 10 min, or 1.1666 hours, which quarter rounding makes 1.25.
    EXPECT_EQ(changedTo, QStringLiteral("1.25"));
    EXPECT_TRUE(askedLabel.isEmpty());
    // Times that agree with the hours ask nothing.
    changedTo.clear();
    r = runStartStopChecks(input("9:00 AM", "10:30 AM", "    1.50"), ports());
    EXPECT_TRUE(r.proceed);
    EXPECT_TRUE(askedLabel.isEmpty());
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(StartStopChecksTest, DifferenceAsksAndEachAnswerActs)
{
    struct Case {
        const char* name;
        std::optional<TimeAdjustChoice> answer;
        bool proceed;
        const char* hours;
        const char* stop;
    } cases[] = {
        {"change the hours", TimeAdjustChoice::ChangeHours, true, "1.25", "10:10 AM"},
        {"change the stop", TimeAdjustChoice::ChangeStop, true, "", "11:00 AM"},
        {"own changes", TimeAdjustChoice::OwnChanges, false, "", "10:10 AM"},
        {"as is", TimeAdjustChoice::SaveAsIs, true, "", "10:10 AM"},
        {"closed", std::nullopt, true, "", "10:10 AM"},
    };
    for (const Case& c : cases) {
        changedTo.clear();
        adjustAnswer = c.answer;
        // The hours are 2.00 against 1 h 10 min. ChangeHours writes 1.25, and ChangeStop sets the
        // stop to 9:00 + 2.00 = 11:00 without touching the hours. OwnChanges stops the save, while
        // SaveAsIs and a closed dialog save the entry unchanged.
        const StartStopResult r = runStartStopChecks(input("9:00 AM", "10:10 AM", "    2.00"), ports());
        EXPECT_EQ(r.proceed, c.proceed) << c.name;
        EXPECT_EQ(changedTo, QLatin1String(c.hours)) << c.name;
        EXPECT_EQ(r.Time2, QLatin1String(c.stop)) << c.name;
        EXPECT_TRUE(stopChoiceAllowed) << c.name;
    }
    EXPECT_EQ(askedLabel, QStringLiteral("The difference between your start and stop time (1 hour, 10 minutes) differs "
                                         "from the hours (2.00) assigned to this entry."));

    // An edited transaction counts its earlier segments and cannot move the stop.
    StartStopInput edited = input("9:00 AM", "9:30 AM", "    1.00", true);
    // Earlier segments count toward the times: 0.5 plus the 0.5 here equals the 1.00 hours, so
    // nothing is asked.
    edited.floatTotalTime = 0.5;
    adjustAnswer = TimeAdjustChoice::SaveAsIs;
    askedLabel.clear();
    EXPECT_TRUE(runStartStopChecks(edited, ports()).proceed);
    EXPECT_TRUE(askedLabel.isEmpty());
    // 1.0 plus 0.5 is 1.5 hours, which differs, and an edited entry is not offered the stop
    // choice.
    edited.floatTotalTime = 1.0;
    runStartStopChecks(edited, ports());
    EXPECT_FALSE(stopChoiceAllowed);
    EXPECT_TRUE(askedLabel.contains(QStringLiteral("(1 hour, 30 minutes)")));
}

TEST_F(StartStopChecksTest, NoStopAndNoHoursAsksWithTheCurrentTime)
{
    struct Case {
        const char* name;
        std::optional<NoStopChoice> answer;
        bool proceed;
        const char* hours;
        const char* start;
        const char* stop;
    } cases[] = {
        {"insert", NoStopChoice::InsertHours, true, "1.75", "9:00 AM", "10:40 AM"},
        {"own changes", NoStopChoice::OwnChanges, false, "", "9:00 AM", "10:40 AM"},
        {"zero without times", NoStopChoice::ZeroWithoutTimes, true, "", "", ""},
        {"zero with times", NoStopChoice::ZeroWithTimes, true, "", "9:00 AM", "10:40 AM"},
        {"closed", std::nullopt, true, "", "9:00 AM", "10:40 AM"},
    };
    for (const Case& c : cases) {
        changedTo.clear();
        noStopAnswer = c.answer;
        // 9:00 to the current 10:40 is 1.6666 hours, which rounds to 1.75. Every answer but
        // ZeroWithoutTimes sets the stop to 10:40, and only InsertHours changes the hours.
        const StartStopResult r = runStartStopChecks(input("9:00 AM", "", "    0.00"), ports());
        EXPECT_EQ(r.proceed, c.proceed) << c.name;
        EXPECT_EQ(changedTo, QLatin1String(c.hours)) << c.name;
        EXPECT_EQ(r.Time1, QLatin1String(c.start)) << c.name;
        EXPECT_EQ(r.Time2, QLatin1String(c.stop)) << c.name;
    }
    EXPECT_EQ(askedInsert, QStringLiteral("Insert hours of 1.75 based on the start time of 9:00 AM and the current time "
                                          "of 10:40"));
}

TEST_F(StartStopChecksTest, DialogsOnRealWidgets)
{
    // The dialog shows the insert sentence built by the checks, below its own fixed Label1 text.
    TTAdj2F noStop(QStringLiteral("Insert hours of 1.75 based on the start time of 9:00 AM and the current time of 10:40"));
    noStop.show();
    EXPECT_EQ(noStop.Label1->text(),
              QStringLiteral("You have entered a start time for this transaction, but have not entered a stop time or hours."));
    EXPECT_EQ(noStop.RadioGroup1->title(), QStringLiteral(" Please choose from the following options "));
    // InsertHours is selected at first, so pressing OK right away inserts the hours.
    EXPECT_EQ(noStop.choice(), NoStopChoice::InsertHours);
    noStop.Choices[2]->click();
    EXPECT_EQ(noStop.choice(), NoStopChoice::ZeroWithoutTimes);
    noStop.BitBtnOK->click();
    EXPECT_EQ(noStop.result(), QDialog::Accepted);
    EXPECT_FALSE(noStop.isVisible());

    // Passing false disables the change-stop option, and setChoice on that option leaves the
    // selection at ChangeHours.
    TTimeAdjF adjust(QStringLiteral("label"), false);
    adjust.show();
    EXPECT_FALSE(adjust.Choices[1]->isEnabled());
    adjust.setChoice(TimeAdjustChoice::ChangeStop); // not offered: stays
    EXPECT_EQ(adjust.choice(), TimeAdjustChoice::ChangeHours);
    adjust.Choices[3]->click();
    EXPECT_EQ(adjust.choice(), TimeAdjustChoice::SaveAsIs);
    adjust.BitBtnOK->click();
    EXPECT_FALSE(adjust.isVisible());
}

} // namespace
} // namespace qvw::test
