// The print options dialog: what activation reads, the range list and its dates, the
// options and the printer stored on "Print", and unreadable dates.
#include "PrintTestSupport.h"

#include "batch/PrintOptionsU.h"
#include "entry/QVDateSpinEditU.h"
#include "platform/PrinterList.h"

#include <QComboBox>

namespace qvw::test {
namespace {

// Each test starts from an empty main settings key, a cleared print state and two fake printer
// names; TearDown undoes the last two so later tests do not see them.
class PrintOptionsFormTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // The dates typed in these tests are month/day/year texts, read with this short date
        // format.
        qputenv("QVW_SHORT_DATE_FORMAT", "M/d/yyyy");
        mainKeyWith({});
        resetPrintState();
        // The first name has an " on " part, so the list is expected to show it as "Office Laser".
        setPrinterNamesSource([] { return QStringList{QStringLiteral("Office Laser on printserver"), QStringLiteral("Desk")}; });
        // "Today" is 2 March 2026.
    }
    void TearDown() override
    {
        setPrinterNamesSource({});
        resetPrintState();
        SettingsFixture::TearDown();
    }

    // The start date is set before FormActivate because activation builds the range from it: the
    // end becomes today, or the start itself when the start is later.
    std::unique_ptr<TPrintOptionsF> open(const QDate& start = QDate(2026, 2, 10))
    {
        auto f = std::make_unique<TPrintOptionsF>();
        f->StartDate->setDate(start);
        f->FormActivate();
        return f;
    }

    // setCurrentIndex alone does not emit activated in Qt, so the signal is emitted by hand to run
    // the dialog's reaction as a user's choice would. A failed ASSERT here only leaves this
    // helper.
    static void choose(QComboBox* box, const QString& text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
};

TEST_F(PrintOptionsFormTest, ActivationReadsTheStoredPrinterAndOptions)
{
    // The three option letters are, in order, paginate, subtotal and client name: "YYN" gives Yes,
    // Yes, No, and "NYY" gives No, Yes, Yes. With nothing stored the defaults are No, No, Yes, and
    // a printer that is not listed falls back to the first entry.
    struct Case {
        const char* name;
        const char* printer; // nullptr: not stored
        const char* options;
        const char* shownPrinter;
        const char* paginate;
        const char* subtotal;
        const char* clientName;
    } cases[] = {
        {"nothing stored", nullptr, nullptr, "Office Laser", "No", "No", "Yes"},
        {"print file and all options", "Print to file", "YYN", "Print to file", "Yes", "Yes", "No"},
        {"a printer no longer there", "Gone", "NYY", "Office Laser", "No", "Yes", "Yes"},
        {"the PDF entry", "PDF file", "NNN", "PDF file", "No", "No", "No"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied on each pass so a printer stored by an earlier case does not carry over into
        // "nothing stored".
        mainKeyWith({});
        if (c.printer)
            mainKeyWith({{"BatchPrinter", c.printer}, {"BatchPrintOptions", c.options}});
        // Set beforehand so the check below shows that activation reset it.
        printState().PrintCompleted = true;
        auto f = open();
        EXPECT_EQ(f->AvailPrintersCB->currentText().toStdString(), c.shownPrinter);
        EXPECT_EQ(f->Paginate->currentText().toStdString(), c.paginate);
        EXPECT_EQ(f->Subtotal->currentText().toStdString(), c.subtotal);
        EXPECT_EQ(f->ShowClientName->currentText().toStdString(), c.clientName);
        EXPECT_FALSE(printState().PrintCompleted) << "activation clears it";
        EXPECT_EQ(f->PrintList->currentText(), QStringLiteral("All Transactions"));
        EXPECT_EQ(f->StartDate->date(), QDate(2026, 2, 10));
        // The start, 10 February, is before today, so the end is today.
        EXPECT_EQ(f->EndDate->date(), QDate(2026, 3, 2));
    }
    // The printers are listed cut before " on ", then the PDF file and the print file.
    auto f = open();
    QStringList entries;
    for (int i = 0; i < f->AvailPrintersCB->count(); ++i)
        entries << f->AvailPrintersCB->itemText(i);
    EXPECT_EQ(entries, (QStringList{"Office Laser", "Desk", "PDF file", "Print to file"}));
}

TEST_F(PrintOptionsFormTest, AStartAfterTodayEndsTheRangeOnItself)
{
    // 9 March is after today (2 March), so the range is 9 March to 9 March.
    auto f = open(QDate(2026, 3, 9));
    EXPECT_EQ(f->EndDate->date(), QDate(2026, 3, 9));
}

TEST_F(PrintOptionsFormTest, RangeListAndDatesFollowEachOther)
{
    auto f = open();
    // Typing a new end date makes the range custom.
    f->EndDate->setText(QStringLiteral("2/20/2026"));
    // The range list's current index is compared with the dialog's own constants, not with item
    // texts.
    EXPECT_EQ(f->PrintList->currentIndex(), TPrintOptionsF::CustomDateRange);
    // Choosing "All Transactions" resets the dates and stays selected.
    choose(f->PrintList, QStringLiteral("All Transactions"));
    EXPECT_EQ(f->PrintList->currentIndex(), TPrintOptionsF::AllTransactions);
    EXPECT_EQ(f->StartDate->date(), QDate(2026, 2, 10));
    EXPECT_EQ(f->EndDate->date(), QDate(2026, 3, 2));
    // A date typed afterwards switches to custom again.
    f->EndDate->setText(QStringLiteral("2/25/2026"));
    EXPECT_EQ(f->PrintList->currentIndex(), TPrintOptionsF::CustomDateRange);
    // "Today's Transactions" shows today in both fields and stays selected.
    choose(f->PrintList, QStringLiteral("Today's Transactions"));
    EXPECT_EQ(f->PrintList->currentIndex(), TPrintOptionsF::TodaysTransactions);
    EXPECT_EQ(f->StartDate->date(), QDate(2026, 3, 2));
    EXPECT_EQ(f->EndDate->date(), QDate(2026, 3, 2));
}

TEST_F(PrintOptionsFormTest, PaginatingSubtotalsToo)
{
    auto f = open();
    f->Paginate->setCurrentText(QStringLiteral("Yes"));
    // Paginating by employee switches subtotals on as well.
    EXPECT_EQ(f->Subtotal->currentText(), QStringLiteral("Yes"));
}

TEST_F(PrintOptionsFormTest, PrintStoresTheChoicesAndSetsThePrintState)
{
    auto f = open();
    // The codes are passed unsorted; index 0 holds "Show all", so the sorted codes start at index
    // 1.
    f->setEmployeeCodes({QStringLiteral("CD"), QStringLiteral("AB")});
    EXPECT_EQ(f->EmpSelect->itemText(1), QStringLiteral("AB")) << "codes sorted after \"Show all\"";
    choose(f->PrintList, QStringLiteral("Custom Date Range"));
    // A two-digit year is expected to read as 2026 (see the end date checked below).
    f->EndDate->setText(QStringLiteral("2/20/26"));
    f->Subtotal->setCurrentText(QStringLiteral("Yes"));
    f->ShowClientName->setCurrentText(QStringLiteral("No"));
    f->EmpSelect->setCurrentText(QStringLiteral("CD"));
    f->AvailPrintersCB->setCurrentText(QStringLiteral("Print to file"));
    f->SaveBBClick();
    const PrintState& s = printState();
    EXPECT_TRUE(s.PrintCompleted);
    EXPECT_TRUE(s.PrintRangeOn);
    EXPECT_EQ(s.PrintStartDate, QDate(2026, 2, 10));
    EXPECT_EQ(s.PrintEndDate, QDate(2026, 2, 20));
    EXPECT_FALSE(s.PaginateByEmployee);
    EXPECT_TRUE(s.SubtotalByEmployee);
    EXPECT_FALSE(s.ShowClientName);
    EXPECT_EQ(s.PrintEmployeeFilter, QStringLiteral("CD"));
    EXPECT_EQ(stored(QStringLiteral("BatchPrinter")), QStringLiteral("Print to file"));
    // The options are stored in the same letter order as they are read: paginate N, subtotal Y,
    // client name N.
    EXPECT_EQ(stored(QStringLiteral("BatchPrintOptions")), QStringLiteral("NYN"));
    EXPECT_EQ(f->result(), QDialog::Accepted);

    // The next dialog comes back with them; "Show all" clears the employee.
    auto g = open();
    EXPECT_EQ(g->AvailPrintersCB->currentText(), QStringLiteral("Print to file"));
    EXPECT_EQ(g->Subtotal->currentText(), QStringLiteral("Yes"));
    EXPECT_EQ(g->ShowClientName->currentText(), QStringLiteral("No"));
    choose(g->PrintList, QStringLiteral("Today's Transactions"));
    g->SaveBBClick();
    EXPECT_TRUE(s.PrintRangeOn);
    EXPECT_EQ(s.PrintStartDate, QDate(2026, 3, 2));
    EXPECT_EQ(s.PrintEndDate, QDate(2026, 3, 2));
    EXPECT_TRUE(s.PrintEmployeeFilter.isEmpty());
}

// One case has an empty start and the other an end with day 40. Each must give exactly one error
// prompt with the exact text below.
TEST_F(PrintOptionsFormTest, UnreadableDatesKeepTheDialogOpen)
{
    struct Case {
        const char* name;
        const char* start;
        const char* end;
        const char* message;
    } cases[] = {
        {"start", "", "2/20/26", "Unable to establish starting date range.Please contact NVX, Inc. for assistance."},
        {"end", "2/1/26", "2/40/26", "Unable to establish ending date range.Please contact NVX, Inc. for assistance."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so the count below covers only this case's prompts.
        prompts.clear();
        auto f = open();
        choose(f->PrintList, QStringLiteral("Custom Date Range"));
        f->StartDate->setText(QLatin1String(c.start));
        f->EndDate->setText(QLatin1String(c.end));
        f->SaveBBClick();
        EXPECT_FALSE(printState().PrintCompleted);
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().kind, MsgKind::Error);
        EXPECT_EQ(prompts.last().text.toStdString(), c.message);
        // A result other than Accepted means the dialog stays open.
        EXPECT_NE(f->result(), QDialog::Accepted);
    }
}

TEST_F(PrintOptionsFormTest, AForcedPrintLocksTheRange)
{
    auto f = std::make_unique<TPrintOptionsF>();
    f->StartDate->setDate(QDate(2026, 2, 10));
    // setForced is called before activation so that FormActivate sees the forced print and locks
    // the range controls.
    f->setForced(QStringLiteral("Printing all transactions to be exported:"), QStringLiteral("02/10/26  to  12/31/79"));
    f->FormActivate();
    EXPECT_FALSE(f->PrintList->isEnabled());
    EXPECT_FALSE(f->StartDate->isEnabled());
    EXPECT_FALSE(f->EndDate->isEnabled());
    EXPECT_FALSE(f->PanelForcedPrint->isHidden());
    EXPECT_EQ(f->LabelExportRange->text(), QStringLiteral("02/10/26  to  12/31/79"));
    // Even with the range controls disabled, saving still completes the print with the range
    // switched on.
    f->SaveBBClick();
    EXPECT_TRUE(printState().PrintCompleted);
    EXPECT_TRUE(printState().PrintRangeOn);
}

} // namespace
} // namespace qvw::test
