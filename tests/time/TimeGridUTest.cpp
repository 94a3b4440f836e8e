// The day picture window on real widgets: the grid orders and their marks, the grid rows
// and the time scale stored as settings, the default settings, another user's batch
// looked at only, and the idle close after the shutdown hour.
#include "time/TimeGridU.h"

#include "data/QVWDataModU.h"
#include "SettingsFixture.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace qvw::test {
namespace {

using namespace timeaids;
using review::ReviewRow;

// Builds one fee row for 3/2/26 with the given sequence. The sequence cell is right-justified to
// eight characters, as the batch's sequence numbers are, and the hours go into both the text
// column and the numeric field.
ReviewRow row(int sequence, std::int64_t hours)
{
    ReviewRow r;
    r.cells[review::ColType] = QStringLiteral("Fee");
    r.cells[review::ColDate] = QStringLiteral("03/02/26");
    r.cells[review::ColEmployee] = QStringLiteral("JDS");
    r.cells[review::ColClient] = QStringLiteral("ACME");
    r.cells[review::ColCase] = QStringLiteral("1");
    r.cells[review::ColSequence] = QString::number(sequence).rightJustified(8);
    r.cells[review::ColAutoInc] = QString::number(sequence);
    r.cells[review::ColHours] = review::totalText(hours);
    r.hours = hours;
    r.date = QDate(2026, 3, 2);
    return r;
}

class TimeGridUTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        mainKeyWith({});
        // The reader hands out stored segments by sequence: transaction 1 gets two and any other
        // sequence gets one. The day picture therefore holds three segments, and the two
        // transactions interleave in clock order.
        const SegmentReader reader = [](int sequence) {
            std::vector<StoredSegment> out;
            if (sequence == 1) {
                out.push_back({QStringLiteral("393"), QStringLiteral("3B1"), 1, 0, {}}); // 9:15-9:45
                out.push_back({QStringLiteral("41A"), QStringLiteral("44C"), 2, 0, {}}); // 10:30-11:00
            } else {
                out.push_back({QStringLiteral("3A2"), QStringLiteral("3E8"), 1, 0, {}}); // 9:30-10:00
            }
            return out;
        };
        // The picture holds two transactions of the same day, identified by client and case; the
        // date text matches the date on the rows.
        data = buildDayPicture({row(1, 100), row(2, 50)}, QDate(2026, 3, 2), QStringLiteral("03/02/26"),
                               review::Identify::ClientCase, reader);
    }

    std::unique_ptr<TTimeGridF> open(bool otherBatch = false)
    {
        TTimeGridF::Context c;
        c.dateText = QStringLiteral("03/02/26");
        c.viewingOtherBatch = otherBatch;
        // The shutdown check reads the fixture's flag at each call, so a test can arm it after the
        // window is open. Closing the other windows only counts the calls.
        c.shutdownArmed = [this] { return armed; };
        c.closeOtherWindows = [this] { ++othersClosed; };
        auto w = std::make_unique<TTimeGridF>(data, store, std::move(c));
        w->show();
        return w;
    }

    DayPictureData data;
    TQVWDataMod dm;
    DaySegmentStore store{dm};
    bool armed = false;
    int othersClosed = 0;
};

TEST_F(TimeGridUTest, SortByTransactionMarksTheFirstRowOfEachTransaction)
{
    auto w = open();
    // The grid has one row per segment: two for transaction 1 and one for transaction 2.
    ASSERT_EQ(w->StringGridTime->rowCount(), 3);
    EXPECT_EQ(w->gridOrder()[1]->sequence, 2); // clock order: 9:15, 9:30, 10:30
    // Ordering by transaction is stored under TimeGridSort as "N"; the default button restores
    // "Y".
    w->SortTransaction->setChecked(true);
    EXPECT_EQ(stored(QStringLiteral("TimeGridSort")), QStringLiteral("N"));
    const auto rows = w->gridOrder();
    EXPECT_EQ(rows[0]->sequence, 1);
    EXPECT_EQ(rows[1]->sequence, 1);
    EXPECT_EQ(rows[2]->sequence, 2);
    // Column 2 shows the first row of each transaction in red and the next segment of the same
    // transaction in italics.
    EXPECT_EQ(w->StringGridTime->item(0, 2)->foreground().color(), QColor(Qt::red));
    EXPECT_TRUE(w->StringGridTime->item(1, 2)->font().italic());
    EXPECT_EQ(w->StringGridTime->item(2, 2)->foreground().color(), QColor(Qt::red));
    // The selected segment stays selected across the orders.
    EXPECT_EQ(w->selected()->sequence, 1);
    EXPECT_EQ(w->selected()->id, 1);
    w->close();
}

TEST_F(TimeGridUTest, ScaleGridRowsAndDefaultSettingsAreStored)
{
    auto w = open();
    const QRect before = w->blockGeometry(*w->gridOrder()[0]);
    // Trackbar position 4 is stored as a scale of 30, against 20 at the default position 2, and it
    // makes the first segment's block taller.
    w->TrackBar1->setValue(4);
    EXPECT_EQ(stored(QStringLiteral("TimeScale")), QStringLiteral("30"));
    const QRect after = w->blockGeometry(*w->gridOrder()[0]);
    EXPECT_GT(after.height(), before.height());
    // Setting zero grid rows hides the grid altogether.
    w->SpinEditLines->setValue(0);
    EXPECT_EQ(stored(QStringLiteral("TimeGridLines")), QStringLiteral("0"));
    EXPECT_FALSE(w->StringGridTime->isVisible());
    w->SortTransaction->setChecked(true);

    // The default button restores all three settings and the block height, and it asks nothing.
    w->BitBtnDefault->click();
    EXPECT_EQ(stored(QStringLiteral("TimeScale")), QStringLiteral("20"));
    EXPECT_EQ(stored(QStringLiteral("TimeGridLines")), QStringLiteral("6"));
    EXPECT_EQ(stored(QStringLiteral("TimeGridSort")), QStringLiteral("Y"));
    EXPECT_EQ(w->TrackBar1->value(), 2);
    EXPECT_TRUE(w->StringGridTime->isVisible());
    EXPECT_EQ(w->blockGeometry(*w->gridOrder()[0]).height(), before.height());
    EXPECT_TRUE(prompts.shown().empty());
    w->close();
}

TEST_F(TimeGridUTest, AnotherUsersBatchIsOnlyLookedAt)
{
    auto w = open(true);
    // In another user's batch the editing controls are disabled while showing all segments stays
    // enabled. A double-click on a row leaves the window open.
    EXPECT_FALSE(w->BitBtnEdit->isEnabled());
    EXPECT_FALSE(w->ViewEdit1->isEnabled());
    EXPECT_FALSE(w->ChangeTimes1->isEnabled());
    EXPECT_TRUE(w->ShowAllSegments1->isEnabled());
    w->StringGridTimeDblClick(0);
    EXPECT_TRUE(w->isVisible());
    w->ShowAllSegmentsClick();
    w->BitBtnViewBatch->click();
    // Only the view-batch button closes the window, and it leaves the BatchView exit.
    EXPECT_EQ(w->result().exit, TTimeGridF::Exit::BatchView);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(TimeGridUTest, IdleCloseOnlyAfterTheShutdownHourAndHalfAnHourWithoutTheMouse)
{
    auto w = open();
    // The clock moves one millisecond past half an hour without the mouse. The tick still leaves
    // the window open while the shutdown check is not armed.
    fakeClock.advance(1800001);
    w->Timer1Timer();
    EXPECT_TRUE(w->isVisible()); // not armed
    armed = true;
    w->Timer1Timer();
    // Once the check is armed, the same tick closes the window, asks once for the other windows to
    // close and leaves the BatchView exit.
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(othersClosed, 1);
    EXPECT_EQ(w->result().exit, TTimeGridF::Exit::BatchView);
}

} // namespace
} // namespace qvw::test
