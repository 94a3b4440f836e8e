// The diagnostic switch: which checkpoints each first argument shows, and the other
// switches it stands for.
#include "shell/Diagnostics.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace qvw;

namespace {

// Fixture whose TearDown resets the diagnostic arguments after each test.
class DiagnosticsTest : public test::QvwTest {
protected:
    void TearDown() override
    {
        // Clears the arguments so the checkpoints and switches chosen by one test are not still
        // set when the next test starts.
        Diagnostics::setArguments({});
        test::QvwTest::TearDown();
    }

    // The checkpoints shown when every one of them is reached.
    QList<int> shownCheckpoints()
    {
        // Prompts from earlier calls are dropped, so only the boxes raised by checkpoints 1 to 17
        // below are read.
        prompts.clear();
        for (int n = 1; n <= 17; ++n)
            Diagnostics::checkpoint(n);
        QList<int> shown;
        for (const QString& t : prompts.texts())
            shown << t.mid(t.lastIndexOf(QLatin1Char('(')) + 1, 2).toInt();
        return shown;
    }
};

} // namespace

TEST_F(DiagnosticsTest, EachSwitchShowsItsCheckpoints)
{
    QList<int> all;
    for (int n = 1; n <= 17; ++n)
        all << n;
    struct Row {
        const char* name;
        QStringList args;
        QList<int> shown;
        // exportNotes and rateNotes give the expected results of exportNotes() and
        // noteRateFileClosing() for that row.
        bool exportNotes, rateNotes;
    } rows[] = {
        {"no argument", {}, {}, false, false},
        {"D", {QStringLiteral("D")}, all, false, false},
        {"05", {QStringLiteral("05")}, {5}, false, false},
        {"17", {QStringLiteral("17")}, {17}, false, false},
        {"one digit is no checkpoint", {QStringLiteral("5")}, {}, false, false},
        {"18 names none", {QStringLiteral("18")}, {}, false, false},
        {"lower-case d is not D", {QStringLiteral("d")}, {}, false, false},
        {"E", {QStringLiteral("E")}, {}, true, false},
        {"X", {QStringLiteral("X"), QStringLiteral("D")}, {}, false, true},
    };
    for (const auto& r : rows) {
        // Each row sets its arguments afresh, replacing those of the row before.
        Diagnostics::setArguments(r.args);
        EXPECT_EQ(shownCheckpoints(), r.shown) << r.name;
        EXPECT_EQ(Diagnostics::exportNotes(), r.exportNotes) << r.name;
        EXPECT_EQ(Diagnostics::noteRateFileClosing(), r.rateNotes) << r.name;
    }
}

TEST_F(DiagnosticsTest, CheckpointsArePlainBoxesWithTheirExactText)
{
    Diagnostics::setArguments({QStringLiteral("05")});
    Diagnostics::checkpoint(5);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Plain);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Finished grouping code lists subroutine: no errors     (05)"));

    Diagnostics::setArguments({QStringLiteral("14")});
    // The text passed in replaces the standard one, so a tail added after "(14)" is shown as
    // given.
    Diagnostics::checkpoint(14, Diagnostics::checkpointText(14) + QStringLiteral("\rEmp Height=21"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("system date is entered     (14)\rEmp Height=21"));
    EXPECT_EQ(Diagnostics::checkpointText(17), QStringLiteral("qvwremu - 4882 - connected to batch tables     (17)"));
    // Checkpoint 0 has no text and gives an empty string.
    EXPECT_EQ(Diagnostics::checkpointText(0), QString());
}
