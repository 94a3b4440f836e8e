// The entry screen's links to the rules' results that show outside the fields themselves:
// the case description label with its narrative codes expanded, the billable-fields
// button of a dummy case, the ethical wall of this workstation, the date a clear puts
// back, the menu save, the "info" button and the captions of a cost's charge, the hours
// step of the rounding limit, and the narrative boxes not checked on a click on Save.
#include "EntryLinksFixture.h"

#include "data/BatchLayouts.h"
#include "users/RemoteUsers.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

class EntryScreenLinksTest : public EntryLinksFixture {
protected:
    void TearDown() override
    {
        remoteUsers() = RemoteUsersState{};
        EntryLinksFixture::TearDown();
    }

    // The fixture's lists plus cases that show a mark, a wall and a narrative code.
    void buildScreen()
    {
        buildLists([](MasterFiles& f) {
            f.matter({.client = "ACME", .suffix = "5", .description = "+CLT re: merger"});
            f.matter({.client = "ACME", .suffix = "6", .description = "Dummy matter", .status2 = 'D'});
            f.matter({.client = "ACME", .suffix = "8", .description = "Walled off", .dept = "XT"});
            f.groupRate("RC1       ", 'F', 1250);
            f.groupRate("RC2       ", 'H', 150);
            f.code('G', 'D', "C2", "Courier");
        });
        openBatch();
        for (const char* c : {"ACME/5", "ACME/6", "ACME/8"})
            cases.known << QLatin1String(c);
        links->ClearAllFields();
    }

    void leave(EntryLineEdit* f, const QString& text)
    {
        f->setText(text);
        emit f->exited();
    }

    QLabel* label(const char* name) const { return w->findChild<QLabel*>(QLatin1String(name)); }
};

} // namespace

TEST_F(EntryScreenLinksTest, TheCaseDescriptionShowsItsNarrativeCodesExpanded)
{
    buildScreen();
    leave(w->ClientCode, QStringLiteral("ACME"));
    leave(w->CaseSuffix, QStringLiteral("5"));
    EXPECT_EQ(w->LabelCaseDesc->text(), QStringLiteral("Conference with client re: merger"));
}

TEST_F(EntryScreenLinksTest, ADummyCaseTakesTheBillableFieldsAwayFromAFee)
{
    buildScreen();
    leave(w->EmpCode, QStringLiteral("JDS"));
    leave(w->ClientCode, QStringLiteral("ACME"));
    leave(w->CaseSuffix, QStringLiteral("6"));
    EXPECT_FALSE(w->OptFieldsBitBtn->isEnabled());

    // Another case gives it back.
    leave(w->CaseSuffix, QStringLiteral("1"));
    EXPECT_TRUE(w->OptFieldsBitBtn->isEnabled());
}

TEST_F(EntryScreenLinksTest, ACaseBehindThisWorkstationsEthicalWallClearsTheEntry)
{
    remoteUsers().OwnEthicalWall = QStringLiteral("X");
    buildScreen();
    leave(w->ClientCode, QStringLiteral("ACME"));
    leave(w->CaseSuffix, QStringLiteral("8"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Ethical wall violation.\r\rSee your administrator.")});
    EXPECT_TRUE(w->ClientCode->text().isEmpty());
    EXPECT_TRUE(w->CaseSuffix->text().isEmpty());

    // Without a wall the same case is taken.
    prompts.clear();
    remoteUsers().OwnEthicalWall.clear();
    leave(w->ClientCode, QStringLiteral("ACME"));
    leave(w->CaseSuffix, QStringLiteral("8"));
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(w->CaseSuffix->text(), QStringLiteral("8"));
}

TEST_F(EntryScreenLinksTest, ClearPutsBackTheDateOfTheLastSavedTransaction)
{
    buildScreen();
    EXPECT_EQ(w->DateEdit->date(), QDate(2026, 3, 2)); // the working date at first
    typeFee();
    w->DateEdit->setDate(QDate(2026, 2, 27));
    w->SaveBitBtn->click();
    ASSERT_EQ(readRecords(trin).size(), 1u) << prompts.texts().join(QStringLiteral(" | ")).toStdString();

    w->DateEdit->setDate(QDate(2026, 1, 5)); // typed, never saved
    links->ClearBitBtnClick();
    EXPECT_EQ(w->DateEdit->date(), QDate(2026, 2, 27));
}

TEST_F(EntryScreenLinksTest, TheSaveMenuItemLeavesTheFieldAndSaves)
{
    buildScreen();
    typeFee();
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->Description->setFocus();
    w->action(QStringLiteral("SaveTransaction1"))->trigger();
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(readRecords(trin).size(), 1u);
}

TEST_F(EntryScreenLinksTest, ARateTypedOverTheCalculatedOneHidesTheInfoButton)
{
    buildScreen();
    links->state().rateInfoVisible = true;
    links->state().lastCalculatedRate = QStringLiteral("200.00");
    w->RateInfoBitBtn->show();
    w->Rate->setText(QStringLiteral("      200.00"));
    emit w->Rate->textEdited(w->Rate->text());
    EXPECT_FALSE(w->RateInfoBitBtn->isHidden()) << "the calculated rate itself";
    w->Rate->setText(QStringLiteral("      210.00"));
    emit w->Rate->textEdited(w->Rate->text());
    EXPECT_TRUE(w->RateInfoBitBtn->isHidden());
}

TEST_F(EntryScreenLinksTest, ACostsChargeShowsItsCaptionsAndClearForgetsIt)
{
    namespace R = qvw::layout::RemBatch;
    buildScreen();
    links->TRTypeSpeedBtnClick(2); // direct cost
    leave(w->ClientCode, QStringLiteral("ACME"));
    leave(w->CaseSuffix, QStringLiteral("1"));

    // A fixed charge: units and a unit charge.
    leave(w->GroupCode, QStringLiteral("C1"));
    EXPECT_EQ(label("LabelHours")->text(), QStringLiteral("Units"));
    EXPECT_FALSE(label("LabelUnitCharge")->isHidden());
    EXPECT_TRUE(label("LabelRate")->isHidden());

    // A markup: the billable rate is the factor.
    leave(w->GroupCode, QStringLiteral("C2"));
    EXPECT_EQ(label("LabelBillableRate")->text(), QStringLiteral("Markup Factor"));
    EXPECT_TRUE(label("LabelUnitCharge")->isHidden());
    EXPECT_FALSE(label("LabelRate")->isHidden());

    // Back to the fixed charge, then Clear: a cost saved without a grouping code is no
    // fixed-charge transaction.
    leave(w->GroupCode, QStringLiteral("C1"));
    ASSERT_TRUE(links->state().fixedCharge);
    links->ClearBitBtnClick();
    EXPECT_FALSE(links->state().fixedCharge);
    EXPECT_EQ(label("LabelBillableRate")->text(), QStringLiteral("Billable Rate"));
    leave(w->ClientCode, QStringLiteral("ACME"));
    leave(w->CaseSuffix, QStringLiteral("1"));
    leave(w->Amount, QStringLiteral("       12.00"));
    w->Description->setPlainText(QStringLiteral("Copies"));
    links->state().entryClean = false;
    w->SaveBitBtn->click();
    const std::vector<QByteArray> records = readRecords(trin);
    ASSERT_EQ(records.size(), 1u) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(records[0].mid(R::FixedBillingRate.offset(), R::FixedBillingRate.length), QByteArray(" "));
}

TEST_F(EntryScreenLinksTest, TheHoursStepFollowsTheRoundingLimit)
{
    struct Row {
        const char* item; // of "Rounding Limit :   Nearest . . ."
        std::int64_t step; // ten-thousandths of an hour
    };
    for (const Row& r : {Row{"Quarterhour1", 2500}, Row{"Tenthhour1", 1000}, Row{"Twentiethhour1", 500},
                         Row{"Hundredthhour1", 100}}) {
        SCOPED_TRACE(r.item);
        w->action(QLatin1String(r.item))->trigger();
        links->ApplyTransactionType();
        links->ClearAllFields();
        EXPECT_EQ(w->Hours->SmallIncrement(), r.step);
    }
}

TEST_F(EntryScreenLinksTest, AClickOnSaveDoesNotCheckTheNarrativeBoxBeingLeft)
{
    buildScreen();
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->NarrativeCodes->setFocus();
    w->NarrativeCodes->closeUp();
    w->NarrativeCodes->setText(QStringLiteral("ZZZ"));
    QTest::mousePress(w->SaveBitBtn, Qt::LeftButton);
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    QTest::mouseRelease(w->SaveBitBtn, Qt::LeftButton);

    // Leaving it for another field asks.
    prompts.clear();
    prompts.answer(BtnYes);
    w->NarrativeCodes->setFocus();
    w->NarrativeCodes->closeUp();
    w->NarrativeCodes->setText(QStringLiteral("ZZZ"));
    w->Description->setFocus();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("No such Code!  Continue?")});
}
