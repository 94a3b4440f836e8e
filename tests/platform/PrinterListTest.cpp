// The desktop's printer list: names cut before " on ", the printer a name selects and the
// device the job goes to, and a desktop without printers.
#include "platform/PrinterList.h"
#include "platform/Prompter.h"

#include <gtest/gtest.h>

namespace qvw {
namespace {

// Each test swaps the printer-name source for a lambda over `devices` that counts its calls in
// `builds`. TearDown passes an empty source back, so later tests do not see this list.
class PrinterListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setPrinterNamesSource([this] {
            ++builds;
            return devices;
        });
    }
    void TearDown() override { setPrinterNamesSource({}); }

    // The four device names cover four cases: a plain " on " split, a name with no " on ", one
    // with " on " at position 0 (kept whole because the cut only happens after the first
    // character), and one with two " on " where only the first counts.
    QStringList devices{QStringLiteral("Office Laser on printserver"), QStringLiteral("Desk"),
                        QStringLiteral(" on the shelf"), QStringLiteral("A on B on C")};
    int builds = 0;
    ScopedTestPrompter prompts;
};

TEST_F(PrinterListTest, ANameSelectsItsPrinterAndTheJobGoesToItsDevice)
{
    EXPECT_EQ(windowsPrinterList(),
              (QStringList{QStringLiteral("Office Laser"), QStringLiteral("Desk"), QStringLiteral(" on the shelf"),
                           QStringLiteral("A")}))
        << "cut before the first \" on \", only after the first character";
    struct Case {
        const char* name;
        int index;
        const char* device;
    } cases[] = {
        {"Office Laser", 0, "Office Laser on printserver"},
        {"Desk", 1, "Desk"},
        {" on the shelf", 2, " on the shelf"},
        {"A", 3, "A on B on C"},
        // An unknown name (a printer removed since it was stored) leaves the default.
        {"Gone", -1, ""},
        {"Office Laser on printserver", -1, ""},
        {"Print to file", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Selecting "Desk" first gives every case the same earlier selection. The -1 rows then
        // show that an unknown name sets the index to -1 and the device name to empty, instead of
        // leaving Desk selected.
        SelectPrinterByName(QStringLiteral("Desk"));
        EXPECT_EQ(SelectPrinterByName(QLatin1String(c.name)), c.index);
        EXPECT_EQ(currentPrinterIndex(), c.index);
        EXPECT_EQ(currentPrinterDeviceName(), QLatin1String(c.device));
    }
    EXPECT_EQ(builds, 1) << "the list is built once for the run";
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(PrinterListTest, NoPrinterIsSaidOnceAndLeavesTheDefault)
{
    // The list is emptied before anything asks for it, so the list built from the source in this
    // test has no printers.
    devices.clear();
    EXPECT_TRUE(windowsPrinterList().isEmpty());
    EXPECT_EQ(SelectPrinterByName(QStringLiteral("Desk")), -1);
    EXPECT_TRUE(currentPrinterDeviceName().isEmpty());
    // Only one prompt is recorded, although both the list call and the selection met a desktop
    // without printers.
    EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("You have no windows printers!\r\rYou must have at least one "
                                                           "windows printer in order to print QUORVEL reports.")});
}

} // namespace
} // namespace qvw
