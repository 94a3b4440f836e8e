// The system date dialog: the working date it confirms (and today's when the text is no
// date), the date field filled on entering, the warnings it is given, Enter anywhere, no
// cancel, and the workstation's name panel in each state of the remote users list.
#include "MainWindowFixture.h"

#include "entry/QVDateSpinEditU.h"
#include "shell/SysDateU.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

class SysDateTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // mainKeyWith is called with no values before each test. Tests that need stored warnings
        // call it again with their own.
        mainKeyWith({});
    }

    void TearDown() override
    {
        // A test fails if it leaves any top-level window visible, which is why each test hides its
        // dialog before it ends.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible());
        SettingsFixture::TearDown();
    }

    TSystemDateForm::Links found(const QString& name)
    {
        // The lookup reports Found with the given name for any workstation id. The second link,
        // for adding a name, is left empty.
        return {[name](const QString&) { return WorkstationName{WorkstationName::State::Found, name, {}}; }, {}};
    }
};

} // namespace

// The fake clock's today is Monday 2 March 2026; the short date format is "M/d/yyyy".
TEST_F(SysDateTest, EnteringTheEmptyFieldFillsTodayWithItsDayAndTheStoredWarnings)
{
    // "x" is not a number and "17" is kept as text. The checks below show the unreadable past days
    // read as 0 and the future days read as 30.
    mainKeyWith({{"DowWarn", "17"}, {"PastDays", "x"}, {"FutureDays", "30"}});
    TSystemDateForm d(QStringLiteral("AB"), programDir, found(QStringLiteral("Pat")));
    d.show();
    // Showing the dialog fills the empty field with the fake clock's today in the short format,
    // 3/2/2026, and its day, Monday.
    EXPECT_EQ(d.SysDateEdit->text(), QStringLiteral("3/2/2026"));
    EXPECT_EQ(d.LabelDayName->text(), QStringLiteral("Monday"));
    EXPECT_EQ(d.dateWarnings().days, QStringLiteral("17"));
    EXPECT_EQ(d.dateWarnings().pastDays, 0) << "an unreadable number counts as 0";
    EXPECT_EQ(d.dateWarnings().futureDays, 30);
    EXPECT_EQ(d.SysDateEdit->NumDaysFuture(), 30);
    // The date field's future warning is on with the 30 stored days, while the past warning is off
    // with past days 0.
    EXPECT_TRUE(d.SysDateEdit->FutureWarning());
    EXPECT_FALSE(d.SysDateEdit->PastWarning());
    EXPECT_EQ(d.SysDateEdit->DaysToWarn(), QStringLiteral("17"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Quorvel Remote for Windows"));
    EXPECT_EQ(d.LabelTodaysDate->text(), QStringLiteral("Today's Date is:"));

    // Every change shows its day, nothing while the text is no date.
    d.SysDateEdit->setText(QStringLiteral("3/6/2026"));
    // The day label follows each change of text. 3/6/2026 gives Friday, and the unfinished "3/6/"
    // clears the label.
    EXPECT_EQ(d.LabelDayName->text(), QStringLiteral("Friday"));
    d.SysDateEdit->setText(QStringLiteral("3/6/"));
    EXPECT_EQ(d.LabelDayName->text(), QString());
    d.hide();
}

TEST_F(SysDateTest, OkTakesTheTypedDateOrKeepsTodayWithAMessage)
{
    // The rows cover a full date, a two-digit year (99 read as 1999), text that is no date (month
    // 13) and an empty field. The last two keep today, with a message that quotes today's date in
    // the short format.
    struct Row {
        const char* name;
        const char* typed;
        QDate date;
        QString message;
    } rows[] = {
        {"a date", "12/31/2025", QDate(2025, 12, 31), QString()},
        {"a two-digit year", "4/1/99", QDate(1999, 4, 1), QString()},
        {"no date", "13/45/2026", QDate(2026, 3, 2),
         QStringLiteral("Unable to change the system date at this time.\rThe current date will remain in effect: 3/2/2026")},
        {"empty", "", QDate(2026, 3, 2),
         QStringLiteral("Unable to change the system date at this time.\rThe current date will remain in effect: 3/2/2026")},
    };
    for (const auto& r : rows) {
        prompts.clear();
        // A new dialog is built for each row, so every row starts from today.
        TSystemDateForm d(QStringLiteral("AB"), programDir, found(QStringLiteral("Pat")));
        d.show();
        d.SysDateEdit->setText(QLatin1String(r.typed));
        // OK always accepts and hides the dialog. A message appears only when the typed text gives
        // no date.
        d.OKClick();
        EXPECT_EQ(d.result(), QDialog::Accepted) << r.name;
        EXPECT_FALSE(d.isVisible()) << r.name;
        EXPECT_EQ(d.workingDate(), r.date) << r.name;
        EXPECT_EQ(prompts.texts(), r.message.isEmpty() ? QStringList() : QStringList{r.message}) << r.name;
    }
}

TEST_F(SysDateTest, EnterAnywhereConfirmsAndThereIsNoCancel)
{
    TSystemDateForm d(QStringLiteral("AB"), programDir, found(QStringLiteral("Pat")));
    d.show();
    d.SysDateEdit->setText(QStringLiteral("2/27/2026"));
    // reject() leaves the dialog open, so neither Escape nor the window system's close can dismiss
    // it.
    d.reject(); // Escape or the window system's close
    EXPECT_TRUE(d.isVisible());

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return is sent to the Add Name button, not to OK. The dialog still closes with the typed
    // date, so Enter confirms from any control instead of pressing the focused button.
    QCoreApplication::sendEvent(d.AddNameBitBtn, &enter);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.workingDate(), QDate(2026, 2, 27));
}

TEST_F(SysDateTest, TheNamePanelShowsWhatTheUsersListHolds)
{
    const QString noName = QStringLiteral(
        "There is no name associated with workstation AB. Click on the Add Name button if you wish to provide one "
        "(recommended).");
    struct Row {
        const char* name;
        WorkstationName lookup;
        bool nameShown;
        bool addNameShown;
        QString noNameText;
        QStringList messages;
    } rows[] = {
        {"found", {WorkstationName::State::Found, QStringLiteral("Pat Jones"), {}}, true, false, QString(), {}},
        {"not found", {WorkstationName::State::NotFound, {}, {}}, false, true, noName, {}},
        {"cannot be opened",
         {WorkstationName::State::OpenFailed, {}, QStringLiteral("Btrieve status 2")},
         false,
         false,
         QString(),
         {QStringLiteral("Unable to open the file 'WSUsers' due to the following error:\r\rBtrieve status 2\r\rThis will not "
                         "prevent you from using Quorvel Remote, but you should restore the file from backup and place "
                         "it in your Remote program folder or contact NVX, Inc. at your earliest convenience.")}},
    };
    for (const auto& r : rows) {
        prompts.clear();
        const WorkstationName lookup = r.lookup;
        // The row's lookup is copied into the lambda, so each dialog holds its own result.
        TSystemDateForm d(QStringLiteral("AB"), programDir, {[lookup](const QString&) { return lookup; }, {}});
        d.show();
        EXPECT_EQ(d.LabelName->isVisible(), r.nameShown) << r.name;
        if (r.nameShown) {
            EXPECT_EQ(d.LabelName->text(), QStringLiteral("Pat Jones")) << r.name;
            EXPECT_TRUE(d.LabelWsid->isVisible()) << r.name;
            EXPECT_EQ(d.LabelWsid->text(), QStringLiteral("AB")) << r.name;
        }
        EXPECT_EQ(d.AddNameBitBtn->isVisible(), r.addNameShown) << r.name;
        EXPECT_EQ(d.LabelNoName->isVisible(), !r.noNameText.isEmpty()) << r.name;
        if (!r.noNameText.isEmpty()) {
            EXPECT_EQ(d.LabelNoName->text(), r.noNameText) << r.name;
        }
        EXPECT_EQ(prompts.texts(), r.messages) << r.name;
        d.hide();
    }
}

TEST_F(SysDateTest, WithoutAUsersListTheReminderCanBeTurnedOff)
{
    const QString reminder = QStringLiteral(
        "Quorvel could not retrieve the name of the person with Workstation AB.\r\rIt is recommended that you go to All "
        "Users/Remote Users Entry and Maintenance to enter your name into the system.\r\rSelect Cancel if you don't wish "
        "to see this message in the future, otherwise select OK.");
    // The lookup returns a default-constructed WorkstationName. The three blocks show the reminder
    // with OK and Cancel, and answering Cancel stores "Y" under SkipWSUsersMsg.
    const TSystemDateForm::Links noList{[](const QString&) { return WorkstationName{}; }, {}};
    {
        // OK leaves SkipWSUsersMsg unstored ("<absent>"), so the reminder comes back the next
        // time.
        prompts.answer(BtnOk);
        TSystemDateForm d(QStringLiteral("AB"), programDir, noList);
        d.show();
        EXPECT_EQ(prompts.texts(), QStringList{reminder});
        EXPECT_EQ(prompts.last().buttons, kOkCancel);
        EXPECT_EQ(stored(QStringLiteral("SkipWSUsersMsg")), QStringLiteral("<absent>"));
        d.hide();
    }
    {
        prompts.clear();
        prompts.answer(BtnCancel);
        TSystemDateForm d(QStringLiteral("AB"), programDir, noList);
        d.show();
        EXPECT_EQ(prompts.texts(), QStringList{reminder});
        EXPECT_EQ(stored(QStringLiteral("SkipWSUsersMsg")), QStringLiteral("Y"));
        d.hide();
    }
    {
        prompts.clear();
        // With "Y" stored by the Cancel above, the third dialog shows no prompt at all.
        TSystemDateForm d(QStringLiteral("AB"), programDir, noList);
        d.show();
        EXPECT_TRUE(prompts.shown().empty()) << "the reminder is off";
        d.hide();
    }
}

TEST_F(SysDateTest, AddNameRecordsTheNameAndShowsIt)
{
    QString askedFor;
    // The second link is the add-name dialog. It receives the parent widget and the workstation id
    // and returns the name entered, and a returned name replaces the no-name panel with the name.
    TSystemDateForm::Links links{[](const QString&) { return WorkstationName{WorkstationName::State::NotFound, {}, {}}; },
                                 [&askedFor](QWidget*, const QString& id) -> std::optional<QString> {
                                     askedFor = id;
                                     return QStringLiteral("Pat Jones");
                                 }};
    TSystemDateForm d(QStringLiteral("AB"), programDir, links);
    d.show();
    ASSERT_TRUE(d.AddNameBitBtn->isVisible());
    ASSERT_TRUE(d.AddNameBitBtn->isEnabled());
    d.AddNameBitBtn->click();
    EXPECT_EQ(askedFor, QStringLiteral("AB"));
    EXPECT_EQ(d.LabelName->text(), QStringLiteral("Pat Jones"));
    EXPECT_TRUE(d.LabelName->isVisible());
    EXPECT_FALSE(d.AddNameBitBtn->isVisible());
    EXPECT_FALSE(d.LabelNoName->isVisible());
    d.hide();
}
