// The option dialogs' links on the main window: the stored date warnings handed over at
// start-up reach the transaction date, Options "Date &Warnings" opens the dialog on the
// stored values and its save (not its cancel) changes what the date field asks, and the
// "info" button shows the last fee rate found in the rate information window.
#include "EntryLinksFixture.h"

#include "entry/ComboBoxPlusU.h"
#include "entry/DateWarningsU.h"
#include "entry/QVDateSpinEditU.h"
#include "entry/QVNumericSpinEditU.h"
#include "entry/RateInfoU.h"
#include "shell/EntryLinks.h"
#include "shell/OptionDialogLinks.h"
#include "shell/QVWREMU.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;
using qvw::entry::DateWarningValues;
using qvw::entry::TDateWarningsForm;
using qvw::entry::TRateInfoForm;
using qvw::entry::test::MasterFiles;

namespace {

// The checks the date field runs when it is left, without moving the focus about.
struct DateFieldExit : TQVDBDateSpinEdit {
    static bool run(TQVDBDateSpinEdit& field) { return (field.*(&DateFieldExit::exitChecks))(); }
};

const QString kPastQuestion = QStringLiteral("The date you entered is more than \r10 days in the past.  Continue?");

class OptionDialogLinksTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        setUpWorkstation({{"DowWarn", "17"}, {"PastDays", "30"}, {"FutureDays", "0"}});
        MainWindowHooks hooks;
        hooks.applyDateWarnings = [this](const mainwindow::DateWarnings& w) { earlierHook.push_back(w.days); };
        w = makeWindow(hooks);
        entryLinks = installEntryLinks(*w, [this]() -> entry::EntryLookups* { return built ? &lookups : nullptr; });
        links = installOptionDialogLinks(*w, *entryLinks);
    }

    void TearDown() override
    {
        w.reset();
        lookups.close();
        dm.Codes_.close();
        dm.Emp_.close();
        MainWindowFixture::TearDown();
    }

    // The date warnings dialog as the user leaves it: `edit` runs on the open dialog,
    // then `button` is clicked.
    void answerDateWarnings(std::function<void(TDateWarningsForm&)> edit, bool save)
    {
        setModalHook([this, edit, save](QDialog& d) {
            auto* form = qobject_cast<TDateWarningsForm*>(&d);
            if (!form)
                return int(QDialog::Rejected);
            ++dateWarningDialogs;
            if (edit)
                edit(*form);
            (save ? form->SaveBitBtn : form->CancelBitBtn)->click();
            return form->result();
        });
    }

    // Leaves the date field on `date`; the questions are answered with `answers`.
    bool leaveDate(const QDate& date, std::initializer_list<MsgButton> answers = {})
    {
        prompts.clear();
        prompts.answerAll(answers);
        w->DateEdit->setDate(date);
        return DateFieldExit::run(*w->DateEdit);
    }

    std::unique_ptr<TForm1> w;
    EntryLinks* entryLinks = nullptr;
    OptionDialogLinks* links = nullptr;
    TQVWDataMod dm;
    entry::EntryLookups lookups;
    bool built = false;
    QStringList earlierHook;
    int dateWarningDialogs = 0;
};

} // namespace

TEST_F(OptionDialogLinksTest, StartupWarningsReachTheTransactionDate)
{
    ASSERT_TRUE(w->hooks().applyDateWarnings);
    w->hooks().applyDateWarnings(mainwindow::dateWarnings(QStringLiteral("17"), QStringLiteral("10"), QString()));
    EXPECT_EQ(earlierHook, QStringList{QStringLiteral("17")}); // a hook set before still runs
    EXPECT_EQ(currentDateWarnings(*w), (DateWarningValues{QStringLiteral("17"), 10, 0}));
    EXPECT_TRUE(w->DateEdit->PastWarning());
    EXPECT_FALSE(w->DateEdit->FutureWarning());

    // Today is Monday 2 March 2026: 20 days back asks, 5 days back does not.
    EXPECT_FALSE(leaveDate(QDate(2026, 2, 10), {BtnNo}));
    EXPECT_EQ(prompts.texts(), QStringList{kPastQuestion});
    EXPECT_TRUE(leaveDate(QDate(2026, 2, 25)));
    EXPECT_TRUE(prompts.shown().empty());
    // Sunday 1 March is a weekday to warn about.
    EXPECT_TRUE(leaveDate(QDate(2026, 3, 1), {BtnYes}));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.shown()[0].text.startsWith(QStringLiteral("The date you entered falls \ron a ")));
}

TEST_F(OptionDialogLinksTest, SavedWarningsAreStoredAndAskedOnTheDate)
{
    QAction* item = w->action(QStringLiteral("DateWarnings1"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());

    answerDateWarnings(
        [](TDateWarningsForm& f) {
            // Opened on the stored values: Sunday and Saturday, 30 days back.
            std::array<bool, 7> checked{};
            for (std::size_t i = 0; i < 7; ++i)
                checked[i] = f.DayCheckBoxes[i]->isChecked();
            EXPECT_EQ(checked, (std::array<bool, 7>{true, false, false, false, false, false, true}));
            EXPECT_EQ(f.PastDays->text(), QStringLiteral("  30"));
            EXPECT_EQ(f.FutureDays->text(), QStringLiteral("   0"));
            // Saturday off, Wednesday on, 10 days back, 3 ahead.
            f.DayCheckBoxes[6]->setChecked(false);
            f.DayCheckBoxes[3]->setChecked(true);
            f.PastDays->setText(QStringLiteral("  10"));
            f.FutureDays->setText(QStringLiteral("   3"));
        },
        true);
    item->trigger();
    EXPECT_EQ(dateWarningDialogs, 1);
    EXPECT_EQ(stored(QStringLiteral("DowWarn")), QStringLiteral("14"));
    EXPECT_EQ(stored(QStringLiteral("PastDays")), QStringLiteral("10"));
    EXPECT_EQ(stored(QStringLiteral("FutureDays")), QStringLiteral("3"));
    EXPECT_EQ(currentDateWarnings(*w), (DateWarningValues{QStringLiteral("14"), 10, 3}));

    // The date field asks now: 20 days back (a Tuesday), and No keeps the field.
    EXPECT_FALSE(leaveDate(QDate(2026, 2, 10), {BtnNo}));
    EXPECT_EQ(prompts.texts(), QStringList{kPastQuestion});
    // 4 days ahead, a Friday.
    EXPECT_TRUE(leaveDate(QDate(2026, 3, 6), {BtnYes}));
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("The date you entered is more than \r3 days in the future.  Continue?")});
    // A Wednesday within the days asks about the weekday only; Saturday no longer asks.
    EXPECT_TRUE(leaveDate(QDate(2026, 3, 4), {BtnYes}));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.shown()[0].text.startsWith(QStringLiteral("The date you entered falls \ron a ")));
    EXPECT_TRUE(leaveDate(QDate(2026, 2, 28)));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(OptionDialogLinksTest, CancelLeavesTheStoreAndTheDateAsTheyWere)
{
    w->hooks().applyDateWarnings(mainwindow::dateWarnings(QStringLiteral("17"), QStringLiteral("30"), QStringLiteral("0")));
    answerDateWarnings(
        [](TDateWarningsForm& f) {
            f.DayCheckBoxes[2]->setChecked(true);
            f.PastDays->setText(QStringLiteral("   5"));
        },
        false);
    w->action(QStringLiteral("DateWarnings1"))->trigger();
    EXPECT_EQ(dateWarningDialogs, 1);
    EXPECT_EQ(stored(QStringLiteral("DowWarn")), QStringLiteral("17"));
    EXPECT_EQ(stored(QStringLiteral("PastDays")), QStringLiteral("30"));
    EXPECT_EQ(currentDateWarnings(*w), (DateWarningValues{QStringLiteral("17"), 30, 0}));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(OptionDialogLinksTest, InfoButtonShowsTheLastFeeRateFound)
{
    MasterFiles files;
    files.client("ACME", "Acme");
    files.matter({.client = "ACME", .suffix = "1", .description = "Patent", .rateCode = "02"});
    files.employee("JDS", "John", "Sterling", "LT", "PA");
    files.employeeRate("JDS", "02", 40000);
    ASSERT_NO_FATAL_FAILURE(buildListsOver(files, env->mkdir(QStringLiteral("master")), dm, lookups, *w, prompts));
    built = true;

    // A fee for JDS on ACME 1: the employee's rate for the case's rate code.
    typeAndLeave(w->EmpCode, "JDS");
    typeAndLeave(w->ClientCode, "ACME");
    typeAndLeave(w->CaseSuffix, "1");
    ASSERT_FALSE(w->RateInfoBitBtn->isHidden());
    ASSERT_TRUE(w->RateInfoBitBtn->isEnabled());

    QStringList labels;
    QString caption;
    TRateInfoForm* shownForm = nullptr;
    setModalHook([&](QDialog& d) {
        auto* form = qobject_cast<TRateInfoForm*>(&d);
        if (!form)
            return int(QDialog::Rejected);
        shownForm = form;
        caption = form->windowTitle();
        labels = {form->LabelSource->text(), form->LabelCode1->text(), form->LabelSecond->text(),
                  form->LabelCode2->text(),  form->LabelKind->text(),  form->LabelRate->text()};
        form->OKBitBtn->click();
        return form->result();
    });
    w->RateInfoBitBtn->click();
    EXPECT_EQ(caption, QStringLiteral("Rate Calculation Information"));
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Case Billing Rate"), QStringLiteral("02"), QStringLiteral("Employee"),
                                   QStringLiteral("JDS"), QStringLiteral("Hourly Amount"), QStringLiteral("400.00")}));

    // Once the start-up has made its window, that one is shown.
    labels.clear();
    const std::unique_ptr<QObject> made(createRateInfoForm(*w));
    ASSERT_NE(qobject_cast<TRateInfoForm*>(made.get()), nullptr);
    w->RateInfoBitBtn->click();
    EXPECT_EQ(shownForm, made.get());
    EXPECT_EQ(labels.value(5), QStringLiteral("400.00"));
}
