// The calendar reminders: which appointments a run finds and what it says when there
// are none or no timekeeper is chosen.
#include "NotesTestSupport.h"
#include "TestSupport.h"

#include "data/BFilesU2.h"
#include "notes/CalendarReminders.h"

#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::notes;
using namespace qvw::notes::test;
using qvw::test::QvwTest;

namespace {

// The fixed working date used throughout this file; the expected appointment lists spell it out in
// ISO form.
const QDate kMonday(2026, 3, 2);

class CalendarRemindersTest : public QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        // Each test gets its own master folder, where the calendar file is written or left
        // missing.
        master = env->mkdir(QStringLiteral("master"));
    }
    void TearDown() override
    {
        // Closes any record file a test left open so it cannot leak into the next test. The tests
        // themselves check that slot 14 was already closed by the run.
        CloseAllRecordFiles();
        QvwTest::TearDown();
    }
    // Joins timekeeper, ISO date, time and text with single spaces, so an item with no time shows
    // two spaces between the date and the text.
    QStringList texts(const AppointmentList& list) const
    {
        QStringList out;
        for (const Appointment& a : list.items)
            out << a.timekeeper + QLatin1Char(' ') + a.date.toString(Qt::ISODate) + QLatin1Char(' ') + a.time +
                       QLatin1Char(' ') + a.text;
        return out;
    }
    QString master;
};

} // namespace

TEST(CalendarReminderMessages, SayWhatTheRunFoundOrWhyItCannotRun)
{
    struct Case {
        const char* name;
        const char* timekeeper;
        int days;
        ReminderCheck check;
        const char* none; // the no-appointments message
    };
    // " all " is trimmed and matched without regard to case, turning the message to "any
    // timekeepers". Zero days is Off with or without a timekeeper. A blank timekeeper with days
    // set needs one.
    const Case cases[] = {
        {"one timekeeper", "JDS", 3, ReminderCheck::Run, "There are no appointments scheduled in the next 3 days for JDS."},
        {"all, any case", " all ", 7, ReminderCheck::Run,
         "There are no appointments scheduled in the next 7 days for any timekeepers."},
        {"off", "JDS", 0, ReminderCheck::Off, nullptr},
        {"off without a timekeeper", "", 0, ReminderCheck::Off, nullptr},
        {"no timekeeper", "  ", 5, ReminderCheck::NeedTimekeeper, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reminderCheck(QLatin1String(c.timekeeper), c.days), c.check);
        // Only the cases that run have a no-appointments message to compare.
        if (c.none) {
            EXPECT_EQ(noAppointmentsMessage(c.days, QLatin1String(c.timekeeper)), QLatin1String(c.none));
        }
    }
    EXPECT_TRUE(needTimekeeperMessage().startsWith(
        QStringLiteral("This Calendar Report requires that a timekeeper be selected.\r")));
    EXPECT_TRUE(needTimekeeperMessage().contains(QStringLiteral("Specify employee for appointment reminders")));
    EXPECT_EQ(reportCaption(QStringLiteral("JDS")), QStringLiteral("Upcoming Appointments for JDS"));
    // "ALL" is shown as "All" in the caption, while a single code is shown as given.
    EXPECT_EQ(reportCaption(QStringLiteral("ALL")), QStringLiteral("Upcoming Appointments for All"));
}

TEST_F(CalendarRemindersTest, OneTimekeeperGetsHisItemsFromTheWorkingDateForTheChosenDays)
{
    // The items cover the day before, two on the working date written out of time order, another
    // timekeeper, the last day in range, one day past it, and the code "JD", which is a prefix of
    // JDS.
    writeHostFile(master, "Cal.lf",
                  {calItem("JDS", kMonday.addDays(-1), "0900", "Yesterday"),
                   calItem("JDS", kMonday, "1400", "Afternoon hearing"),
                   calItem("JDS", kMonday, "0830", "+PRP deposition"),
                   calItem("ABE", kMonday, "1000", "Someone else's"),
                   calItem("JDS", kMonday.addDays(2), "", "Last day, no time"),
                   calItem("JDS", kMonday.addDays(3), "0900", "One day too late"),
                   calItem("JD", kMonday, "0900", "A shorter code")});
    // The expander is applied to each item's text; the All run below passes none, and "+PRP" stays
    // as written.
    const auto expand = [](const QString& t) { return QString(t).replace(QStringLiteral("+PRP"), QStringLiteral("Prepare for")); };

    // The lower-case "jds" still matches JDS, but "JD" does not. Three days cover the working date
    // and the two after it. Items come back ordered by date then time, with times shown as "8:30
    // AM".
    const AppointmentList three = readAppointments(master, QStringLiteral("jds"), kMonday, 3, expand);
    ASSERT_TRUE(three.ok) << three.error.toStdString();
    EXPECT_EQ(texts(three), (QStringList{"JDS 2026-03-02 8:30 AM Prepare for deposition",
                                         "JDS 2026-03-02 2:00 PM Afternoon hearing",
                                         "JDS 2026-03-04  Last day, no time"}));

    const AppointmentList one = readAppointments(master, QStringLiteral("JDS"), kMonday, 1, expand);
    // One day is the working date alone, which here holds JDS's two items.
    EXPECT_EQ(one.items.size(), 2u) << "one day is the working date alone";

    // For All, every timekeeper's items on the date are merged and ordered by time, not by code.
    const AppointmentList all = readAppointments(master, QStringLiteral("All"), kMonday, 1, {});
    EXPECT_EQ(texts(all), (QStringList{"JDS 2026-03-02 8:30 AM +PRP deposition", "JD 2026-03-02 9:00 AM A shorter code",
                                       "ABE 2026-03-02 10:00 AM Someone else's",
                                       "JDS 2026-03-02 2:00 PM Afternoon hearing"}));

    // ABE's only item is before this start date, so the run succeeds with an empty list.
    const AppointmentList none = readAppointments(master, QStringLiteral("ABE"), kMonday.addDays(1), 9, {});
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(none.items.empty());
    // Slot 14 holds the calendar only while readAppointments runs.
    EXPECT_FALSE(IsRecordFileOpen(14)) << "the calendar is open for the run only";
}

TEST_F(CalendarRemindersTest, AMissingOrDamagedCalendarIsReportedNotFatal)
{
    // A missing file is returned as ok false with a reason naming the folder, not thrown.
    AppointmentList missing = readAppointments(master, QStringLiteral("JDS"), kMonday, 3, {});
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.startsWith(QStringLiteral("The calendar file Cal.lf was not found in "))) << missing.error.toStdString();

    // Writes plain bytes where a record file is expected, so opening it must fail.
    QFile damaged(master + QStringLiteral("/Cal.lf"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("this is not a record file");
    damaged.close();
    const AppointmentList bad = readAppointments(master, QStringLiteral("JDS"), kMonday, 3, {});
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(bad.error.startsWith(QStringLiteral("The calendar file could not be read."))) << bad.error.toStdString();
    EXPECT_FALSE(IsRecordFileOpen(14));
    // readAppointments shows nothing itself; the reason travels back in error.
    EXPECT_TRUE(prompts.shown().empty()) << "the caller shows the reason";
}

// A reminder is due until markShown is called for the same date, timekeeper and number of days.
// Changing any one of those makes it due again, and reset clears every mark.
TEST(ReminderScheduleTest, DueOncePerWorkingDateAndChoice)
{
    ReminderSchedule s;
    EXPECT_TRUE(s.due(kMonday, QStringLiteral("JDS"), 3));
    s.markShown(kMonday, QStringLiteral("JDS"), 3);
    EXPECT_FALSE(s.due(kMonday, QStringLiteral("JDS"), 3));
    EXPECT_TRUE(s.due(kMonday.addDays(1), QStringLiteral("JDS"), 3)) << "another working date";
    EXPECT_TRUE(s.due(kMonday, QStringLiteral("All"), 3)) << "another timekeeper";
    EXPECT_TRUE(s.due(kMonday, QStringLiteral("JDS"), 4)) << "other days";
    s.reset();
    EXPECT_TRUE(s.due(kMonday, QStringLiteral("JDS"), 3));
}
