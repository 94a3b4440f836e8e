// The reminders, the case notes and the conflicts check on a real main window: the
// reminders when the employee field is entered, the notes window shown and hidden as
// cases are accepted and the screen cleared, and the Options commands that choose the
// timekeeper and the days.
#include "EntryLinksFixture.h"
#include "notes/NotesTestSupport.h"

#include "notes/CalRptU.h"
#include "notes/ConflictsU.h"
#include "notes/NotesU.h"
#include "entry/NarrativeCodes.h"
#include "shell/NotesLinks.h"
#include "DialogScript.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace qvw;
using namespace qvw::test;
namespace nt = qvw::notes::test;

namespace {

// Calendar items are dated by offsets from this date, which SetUp puts on the window as its
// working date; the reminders count their days from it.
const QDate kWorkingDate(2026, 3, 2);

class NotesLinksTest : public EntryLinksFixture {
public:
    void SetUp() override
    {
        EntryLinksFixture::SetUp();
        buildLists();
        // Host files the tests write with nt::writeHostFile go into this folder, and the masterDir
        // callback hands the same path to the links, so they read exactly what each test wrote.
        master = env->mkdir(QStringLiteral("master"));
        w->WorkingDate = kWorkingDate;
        notesWindow = std::make_unique<TNotesF>();
        report = std::make_unique<TCalRptF>();
        nl = installNotesLinks(*w, *links, *notesWindow, *report);
        nl->masterDir = [this] { return master; };
        nl->hostDir = [] { return QString(); };
        // Modal dialogs the links open go to the DialogScript, whose queued then steps fill them
        // in and accept them, as the Options test does with its input dialogs.
        nl->setModalRunner(script.runner());
        // The program installs the lists' narrative codes for every expansion.
        entry::setNarrativeCodeSource(&lookups.lists.NarrativeCodeList);
    }
    // The narrative code source is cleared before the base teardown because SetUp pointed it into
    // the fixture's lists.
    void TearDown() override
    {
        notesWindow->hide();
        report->hide();
        if (nl->conflictsWindow())
            nl->conflictsWindow()->hide();
        entry::setNarrativeCodeSource(nullptr);
        CloseAllRecordFiles();
        EntryLinksFixture::TearDown();
    }
    void acceptCase(const char* client, const char* kase)
    {
        typeAndLeave(w->ClientCode, client);
        typeAndLeave(w->CaseSuffix, kase);
    }
    // Sets the reminder choices on the window directly, bypassing the Options dialogs, whose
    // storing is tested on its own.
    void chooseReminders(const char* timekeeper, int days)
    {
        w->CalendarTimekeeper = QLatin1String(timekeeper);
        w->CalendarDays = days;
    }
    // Entering the employee field; the reminders follow once the focus has settled.
    void enterEmployee()
    {
        ASSERT_TRUE(links->employeeEntered);
        links->employeeEntered();
        QCoreApplication::processEvents();
    }
    // One string per report row: the text of column 2, a space, then column 5, for example "JDS
    // Status conference".
    QStringList reportRows() const
    {
        QStringList out;
        for (int r = 0; r < report->Grid->rowCount(); ++r)
            out << report->Grid->item(r, 2)->text() + QLatin1Char(' ') + report->Grid->item(r, 5)->text();
        return out;
    }

    QString master;
    std::unique_ptr<TNotesF> notesWindow;
    std::unique_ptr<TCalRptF> report;
    NotesLinks* nl = nullptr;
    DialogScript script;
};

} // namespace

TEST_F(NotesLinksTest, RemindersForOneTimekeeperAndForAllWhenTheEmployeeFieldIsEntered)
{
    // One item for JDS on the working date, one for ABE the next day whose text starts with a
    // narrative code, and one for JDS five days ahead. With JDS and 3 days only the first
    // qualifies: the second belongs to another timekeeper, and the third lies beyond the days.
    nt::writeHostFile(master, "Cal.lf",
                      {nt::calItem("JDS", kWorkingDate, "0900", "Status conference"),
                       nt::calItem("ABE", kWorkingDate.addDays(1), "1000", "+CLT lease"),
                       nt::calItem("JDS", kWorkingDate.addDays(5), "1000", "Beyond the days")});
    chooseReminders("JDS", 3);
    enterEmployee();
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(report->isVisible());
    EXPECT_EQ(report->windowTitle(), QStringLiteral("Upcoming Appointments for JDS"));
    EXPECT_EQ(reportRows(), QStringList{QStringLiteral("JDS Status conference")});

    report->hide();
    enterEmployee();
    EXPECT_FALSE(report->isVisible()) << "shown once per working date, not at every transaction";

    // Switching to All on the same working date is expected to show the report again, now with
    // ABE's item, its +CLT code expanded through the narrative code source installed in SetUp.
    chooseReminders("All", 3);
    enterEmployee();
    ASSERT_TRUE(report->isVisible());
    EXPECT_EQ(report->windowTitle(), QStringLiteral("Upcoming Appointments for All"));
    EXPECT_EQ(reportRows(), (QStringList{QStringLiteral("JDS Status conference"),
                                         QStringLiteral("ABE Conference with client lease")}))
        << "narrative codes expanded";
}

TEST_F(NotesLinksTest, RemindersSayWhyThereIsNoReport)
{
    // The single item lies four days after the working date. Each case below is expected to find
    // nothing, so none of them shows the report.
    nt::writeHostFile(master, "Cal.lf", {nt::calItem("JDS", kWorkingDate.addDays(4), "0900", "Later")});
    struct Case {
        const char* name;
        const char* timekeeper;
        int days;
        const char* message; // nullptr: nothing shown
    };
    // The second case expects an item four days ahead to fall outside a 4-day window. The last two
    // differ only in the days: an empty timekeeper gets the message with 5 days but nothing with
    // 0, so zero days turns the reminders off before the timekeeper is checked.
    const Case cases[] = {
        {"none scheduled", "JDS", 2, "There are no appointments scheduled in the next 2 days for JDS."},
        {"none for anyone", "All", 4, "There are no appointments scheduled in the next 4 days for any timekeepers."},
        {"no timekeeper", "", 5, "This Calendar Report requires that a timekeeper be selected."},
        {"reminders off", "", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        // Resets the once-per-working-date guard; without it only the first case would reach the
        // reminders on this date.
        nl->schedule().reset();
        chooseReminders(c.timekeeper, c.days);
        enterEmployee();
        EXPECT_FALSE(report->isVisible());
        if (!c.message) {
            EXPECT_TRUE(prompts.shown().empty());
            continue;
        }
        ASSERT_EQ(prompts.shown().size(), 1u) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(prompts.last().text.startsWith(QLatin1String(c.message))) << prompts.last().text.toStdString();
    }
}

TEST_F(NotesLinksTest, TheOptionsCommandsStoreTheTimekeeperAndTheDays)
{
    // The code arrives lowercase and with spaces around it; both the window and the stored setting
    // are expected to hold it trimmed and in capitals.
    script.then([](QDialog& d) {
        static_cast<QInputDialog&>(d).setTextValue(QStringLiteral(" jds "));
        d.accept();
    });
    w->action(QStringLiteral("SpecifyEmployee1"))->trigger();
    EXPECT_EQ(w->CalendarTimekeeper, QStringLiteral("JDS"));
    EXPECT_EQ(ReadSetting(QStringLiteral("CalendarTimekeeper")), QStringLiteral("JDS"));

    // A seven-letter code is refused with one message, the only prompt in this test, and JDS
    // stays.
    script.then([](QDialog& d) {
        static_cast<QInputDialog&>(d).setTextValue(QStringLiteral("TOOLONG"));
        d.accept();
    });
    w->action(QStringLiteral("SpecifyEmployee1"))->trigger();
    EXPECT_EQ(w->CalendarTimekeeper, QStringLiteral("JDS")) << "a refused code changes nothing";
    EXPECT_EQ(prompts.shown().size(), 1u);

    // Show Calendar Items is expected to stay disabled until the days are chosen, and to be
    // enabled once they are 4.
    EXPECT_FALSE(w->action(QStringLiteral("ShowCalendarItems1"))->isEnabled());
    script.then([](QDialog& d) {
        static_cast<QInputDialog&>(d).setIntValue(4);
        d.accept();
    });
    w->action(QStringLiteral("NumDaysCal1"))->trigger();
    EXPECT_EQ(w->CalendarDays, 4);
    EXPECT_EQ(ReadSetting(QStringLiteral("NumDaysCalDisplay")), QStringLiteral("4"));
    EXPECT_EQ(w->action(QStringLiteral("NumDaysCal1"))->text(),
              QStringLiteral("Number of days for calendar items display (0-9): 4"));
    EXPECT_TRUE(w->action(QStringLiteral("ShowCalendarItems1"))->isEnabled());
}

TEST_F(NotesLinksTest, NotesShownForACaseWithNotesAndEmptiedByClear)
{
    // One note is for ACME case 1 and one has an empty case, which is expected to hold for every
    // ACME matter: both show for case 1, only the client one for case 2.
    nt::writeHostFile(master, "note.lf",
                      {nt::note("ACME", "1", 1, 'N', "Copy general counsel on all letters"),
                       nt::note("ACME", "", 1, 'N', "Client prefers e-mail")});
    EXPECT_FALSE(w->NotesBitBtn->isEnabled());
    acceptCase("ACME", "1");
    EXPECT_TRUE(w->NotesBitBtn->isEnabled());
    ASSERT_TRUE(notesWindow->isVisible());
    EXPECT_TRUE(notesWindow->NotesMemo->toPlainText().contains(QStringLiteral("Copy general counsel on all letters")));
    EXPECT_TRUE(notesWindow->NotesMemo->toPlainText().contains(QStringLiteral("Client prefers e-mail")));
    EXPECT_TRUE(nl->bringToFrontPending());
    w->runIdle();
    EXPECT_FALSE(nl->bringToFrontPending()) << "the idle handler brought the window to the front";

    // Clearing takes the notes away: the window hides, the memo empties and the button is
    // disabled.
    links->ClearAllFields();
    EXPECT_FALSE(notesWindow->isVisible());
    EXPECT_TRUE(notesWindow->NotesMemo->toPlainText().isEmpty());
    EXPECT_FALSE(w->NotesBitBtn->isEnabled());

    acceptCase("ACME", "2");
    EXPECT_TRUE(notesWindow->isVisible()) << "the client's own notes hold for every matter";
    EXPECT_FALSE(notesWindow->NotesMemo->toPlainText().contains(QStringLiteral("general counsel")));
}

TEST_F(NotesLinksTest, HideNotesKeepsTheWindowBackUntilTheNotesButton)
{
    nt::writeHostFile(master, "note.lf", {nt::note("ZEN", "7", 1, 'N', "Estate plan signed")});
    acceptCase("ZEN", "7");
    ASSERT_TRUE(notesWindow->isVisible());
    w->action(QStringLiteral("HideNotes1"))->trigger();
    ASSERT_TRUE(w->optionOn(QStringLiteral("HideNotes")));
    EXPECT_FALSE(notesWindow->isVisible()) << "checking Hide Notes hides the window on display";

    // With Hide Notes on, accepting a case with notes loads them and enables the button but keeps
    // the window hidden; only the button shows it.
    links->ClearAllFields();
    acceptCase("ZEN", "7");
    EXPECT_FALSE(notesWindow->isVisible());
    EXPECT_TRUE(w->NotesBitBtn->isEnabled());
    nl->NotesBitBtnClick();
    EXPECT_TRUE(notesWindow->isVisible());
    EXPECT_TRUE(notesWindow->NotesMemo->toPlainText().contains(QStringLiteral("Estate plan signed")));

    // Only ZEN 7 has notes in this test, so accepting ACME 1 hides the window that still shows
    // ZEN's notes.
    acceptCase("ACME", "1");
    EXPECT_FALSE(notesWindow->isVisible()) << "a case without notes takes the other case's notes away";
}

TEST_F(NotesLinksTest, ConflictsCheckSearchesAndSavesTheList)
{
    // The stored name has accented letters. The search below uses plain letters, another case and
    // the surname first, and it is still expected to match.
    nt::writeHostFile(master, "CaseAddr.lf", {nt::address("ACME", "1", QStringLiteral("Fran\u00e7oise L\u00e9vesque"))});
    w->action(QStringLiteral("ConflictsCheck1"))->trigger();
    TConflictsF* f = nl->conflictsWindow();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    f->NameEdit->setText(QStringLiteral("levesque FRANCOISE"));
    f->SearchBitBtnClick();
    ASSERT_EQ(f->matches().size(), 1u) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(f->matches().front().clientCode, QStringLiteral("ACME"));
    EXPECT_EQ(f->matches().front().status, QStringLiteral("Open"));

    // askSaveName replaces the question for a file name, so the save goes straight to this path;
    // the list written there is expected to contain the words Case address.
    const QString saved = env->file(QStringLiteral("conflicts.txt"));
    f->askSaveName = [saved] { return saved; };
    f->SaveBitBtnClick();
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("Case address")));

    // A path inside folders that do not exist makes the save fail with a single error message.
    f->askSaveName = [this] { return env->file(QStringLiteral("no/such/folder/list.txt")); };
    prompts.clear();
    f->SaveBitBtnClick();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("The list could not be saved to ")));
}
