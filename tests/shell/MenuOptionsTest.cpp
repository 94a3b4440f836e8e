// Menu commands that store options: the two on/off patterns seen when the registry
// refuses a write, start-up marks, choice items and the grouping-code requirements.
#include "shell/MenuOptions.h"
#include "shell/SettingsTable.h"
#include "SettingsFixture.h"

#include <QAction>
#include <QActionGroup>
#include <gtest/gtest.h>
#include <memory>

using namespace qvw;
using namespace qvw::settings;
using test::SettingsFixture;

namespace {

// The first prompt every refused registry write shows in these cases.
const QString kOpenFailure = QStringLiteral("Unable to open the registry at this time.\r\rPlease call NVX, Inc. for assistance.");

class MenuOptionsTest : public SettingsFixture {
protected:
    // A checkable menu item, as the menus build them (it checks itself when triggered).
    std::unique_ptr<QAction> item(bool checked)
    {
        // A bare action with no parent, owned by the returned pointer.
        auto a = std::make_unique<QAction>();
        a->setCheckable(true);
        a->setChecked(checked);
        return a;
    }
};

} // namespace

// Write-then-flip pattern: load checks the item from "Y". The trigger unchecks it, and the refused
// write in toggle checks it again, so mark, state and stored "Y" still agree, with one prompt.
TEST_F(MenuOptionsTest, WriteThenFlipKeepsMarkWhenRefused)
{
    mainKeyWith({{"AutoSelect", "Y"}});
    auto autoSelect = item(false);
    OnOffOption option(QStringLiteral("AutoSelect"), checkMarkOf(autoSelect.get()));
    option.load();
    EXPECT_TRUE(autoSelect->isChecked());

    refuseWrites();
    autoSelect->trigger(); // unchecks itself...
    option.toggle();       // ...and the refused write puts the mark back
    EXPECT_TRUE(autoSelect->isChecked());
    EXPECT_TRUE(option.checked());
    EXPECT_EQ(stored(QStringLiteral("AutoSelect")), QStringLiteral("Y"));
    EXPECT_EQ(prompts.texts(), QStringList{kOpenFailure});
}

// Flip-then-write pattern: the callback runs on load with the stored state. With writes refused,
// toggle still flips the mark and the callback, leaves "Y" stored and shows two prompts.
TEST_F(MenuOptionsTest, FlipThenWriteFlipsEvenWhenRefused)
{
    mainKeyWith({{"EnterSaves", "Y"}});
    bool saveIsDefault = false;
    auto enterSaves = item(false);
    OnOffOption option(QStringLiteral("EnterSaves"), checkMarkOf(enterSaves.get()),
                       [&](bool on) { saveIsDefault = on; });
    option.load();
    EXPECT_TRUE(saveIsDefault);

    refuseWrites();
    option.toggle();
    EXPECT_FALSE(enterSaves->isChecked());
    EXPECT_FALSE(saveIsDefault);
    EXPECT_EQ(stored(QStringLiteral("EnterSaves")), QStringLiteral("Y"));
    EXPECT_EQ(prompts.texts(),
              (QStringList{kOpenFailure, QStringLiteral("Unable to save this value as the default at this time.\r\r"
                                                        "Please call NVX, Inc. for assistance.")}));
}

// toggleOption returns the new state and stores "Y" for on and "N" for off, with no prompt.
TEST_F(MenuOptionsTest, TogglesStoreYAndN)
{
    mainKeyWith({});
    struct Case {
        const char* setting;
        bool before;
        const char* stored;
    };
    const Case cases[] = {
        {"WarnOnExit", false, "Y"}, {"WarnOnExit", true, "N"}, {"HideNotes", false, "Y"}, {"AutoBackup", true, "N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(toggleOption(QLatin1String(c.setting), c.before), !c.before);
        EXPECT_EQ(stored(QLatin1String(c.setting)), QLatin1String(c.stored));
    }
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(MenuOptionsTest, StartupStates)
{
    // How a value other than "Y", "N" or empty reads depends on the setting: "x" is off for
    // SkipHours but on for InclActDesc. A missing setting likewise gets its own default, which is
    // written back.
    mainKeyWith({{"AutoSelect", "N"}, {"AutoExit", ""}, {"SkipHours", "x"}, {"InclActDesc", "x"}});
    EXPECT_FALSE(startupOptionState(QStringLiteral("AutoSelect")));
    EXPECT_EQ(stored(QStringLiteral("AutoSelect")), QStringLiteral("N")); // rewritten with the same value
    EXPECT_TRUE(startupOptionState(QStringLiteral("AutoExit")));           // empty counts as on
    EXPECT_EQ(stored(QStringLiteral("AutoExit")), QStringLiteral("Y"));
    EXPECT_FALSE(startupOptionState(QStringLiteral("SkipHours")));
    EXPECT_TRUE(startupOptionState(QStringLiteral("InclActDesc")));
    EXPECT_FALSE(startupOptionState(QStringLiteral("SkipGroup"))); // missing: "N" written
    EXPECT_EQ(stored(QStringLiteral("SkipGroup")), QStringLiteral("N"));
    EXPECT_TRUE(startupOptionState(QStringLiteral("PromptOnSave"))); // missing: "Y" written
    EXPECT_EQ(stored(QStringLiteral("PromptOnSave")), QStringLiteral("Y"));
    EXPECT_TRUE(prompts.shown().empty());

    // The rewrite at start-up is a real command: when the registry refuses it the mark
    // stays opposite to the stored value.
    refuseWrites();
    EXPECT_TRUE(startupOptionState(QStringLiteral("AutoSelect")));
    EXPECT_EQ(stored(QStringLiteral("AutoSelect")), QStringLiteral("N"));
}

TEST_F(MenuOptionsTest, ChoiceCommands)
{
    mainKeyWith({{"RndLimit", "3"}});
    // The group keeps at most one of the four items checked.
    QActionGroup group(nullptr);
    ChoiceOption rounding(QStringLiteral("RndLimit"));
    std::vector<std::unique_ptr<QAction>> items;
    for (const char* code : {"1", "2", "3", "4"}) {
        items.push_back(item(false));
        group.addAction(items.back().get());
        rounding.addItem(QLatin1String(code), checkMarkOf(items.back().get()));
    }
    // load returns the stored code and checks the item added for it, here index 2 for "3".
    EXPECT_EQ(rounding.load(), QStringLiteral("3"));
    EXPECT_TRUE(items[2]->isChecked());

    EXPECT_TRUE(rounding.choose(QStringLiteral("1")));
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_EQ(stored(QStringLiteral("RndLimit")), QStringLiteral("1"));

    refuseWrites();
    // The trigger checks item 3 and the group unchecks item 0. The refused choose then restores
    // item 0.
    items[3]->trigger();
    EXPECT_FALSE(rounding.choose(QStringLiteral("4")));
    EXPECT_TRUE(items[0]->isChecked()); // the choice is not taken
    EXPECT_FALSE(items[3]->isChecked());
    EXPECT_EQ(stored(QStringLiteral("RndLimit")), QStringLiteral("1"));
    EXPECT_EQ(prompts.texts(),
              (QStringList{kOpenFailure,
                           QStringLiteral("Unable to reset rounding limit at this time.\r\rPlease call NVX, Inc. for assistance.")}));
}

TEST_F(MenuOptionsTest, DateFormatWarnsOnlyWhenStored)
{
    mainKeyWith({});
    // The restart warning appears only when the value is stored; a refused write shows only the
    // open failure and keeps "D".
    EXPECT_TRUE(storeChoice(QStringLiteral("DateFormat"), QStringLiteral("D")));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
    EXPECT_EQ(prompts.last().text, QStringLiteral("This setting will not take effect until Quorvel Remote is restarted."));

    prompts.clear();
    refuseWrites();
    EXPECT_FALSE(storeChoice(QStringLiteral("DateFormat"), QStringLiteral("M")));
    EXPECT_EQ(prompts.texts(), QStringList{kOpenFailure});
    EXPECT_EQ(stored(QStringLiteral("DateFormat")), QStringLiteral("D"));
}

TEST_F(MenuOptionsTest, RoundingIncrements)
{
    // Codes 1 to 4 map to 25, 10, 5 and 1 hundredths. Any other code, including an empty one,
    // gives 10.
    const std::pair<const char*, int> cases[] = {{"1", 25}, {"2", 10}, {"3", 5}, {"4", 1}, {"7", 10}, {"12", 10}, {"", 10}};
    for (const auto& [code, hundredths] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(roundingIncrementHundredths(QLatin1String(code)), hundredths);
    }
}

TEST_F(MenuOptionsTest, GroupRequirements)
{
    const QString rny = QStringLiteral("RNY");
    // The class picks one position of the three-character value: Fees the first, Costs the second,
    // Trust the third.
    EXPECT_EQ(groupRequirement(rny, GroupClass::Fees), QLatin1Char('R'));
    EXPECT_EQ(groupRequirement(rny, GroupClass::Costs), QLatin1Char('N'));
    EXPECT_EQ(groupRequirement(rny, GroupClass::Trust), QLatin1Char('Y'));

    mainKeyWith({{"GroupsReq", "RNY"}});
    // Only the Costs character changes, so "RNY" becomes "RRY", which is both returned and stored.
    EXPECT_EQ(storeGroupRequirement(GroupClass::Costs, QLatin1Char('R')), QStringLiteral("RRY"));
    EXPECT_EQ(stored(QStringLiteral("GroupsReq")), QStringLiteral("RRY"));
    EXPECT_TRUE(prompts.shown().empty());

    // a value that is not three characters long is never stored
    ASSERT_TRUE(WriteSetting(QStringLiteral("GroupsReq"), QStringLiteral("NN")));
    // With a stored value two characters long, nothing is written and nullopt comes back. A single
    // prompt appears, without the open-failure message.
    EXPECT_EQ(storeGroupRequirement(GroupClass::Fees, QLatin1Char('Y')), std::nullopt);
    EXPECT_EQ(stored(QStringLiteral("GroupsReq")), QStringLiteral("NN"));
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Unable to reset this switch at this time.\r\rPlease call NVX, Inc. for assistance.")});
}
