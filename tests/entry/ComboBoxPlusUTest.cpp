// The lookup combo on real widgets: incremental search as the user types, the list opened
// by typing, F4, the button and the program, keys in the open list (also when they reach
// the list's window), choosing by Enter and by click, plain mode, upper-case typing, the
// rows dropped down and a list of 300,000 cases.
#include "ControlTestSupport.h"

#include "entry/ComboBoxPlusU.h"
#include "entry/LookupListModel.h"

#include <QClipboard>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

// An employee-code combo: a blank column, the code (searched) and the name.
class ComboBoxPlusTest : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        combo = add(new TComboBoxPlus);
        combo->setSearchColumn(1);
        fill({"ABE", "ADA", "BAK", "CLA", "CLE"});
        show();
    }
    void fill(std::initializer_list<const char*> codes)
    {
        LookupListModel* m = combo->listModel();
        m->setColumns(3);
        m->beginFill();
        for (const char* code : codes)
            m->addRow(QStringList{QStringLiteral("  "), QLatin1String(code), QLatin1String(code) + QStringLiteral(" name")});
        m->endFill();
    }
    void enter()
    {
        focus(before);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(combo->hasFocus());
    }

    TComboBoxPlus* combo = nullptr;
};

} // namespace

TEST_F(ComboBoxPlusTest, TypingOpensTheListAndSearches)
{
    QSignalSpy dropped(combo, &TComboBoxPlus::droppedDown);
    enter();
    EXPECT_FALSE(combo->ListVisible());
    const struct {
        QChar key;
        const char* text;
        int row;
    } steps[] = {
        {QLatin1Char('c'), "c", 3},
        {QLatin1Char('l'), "cl", 3},
        {QLatin1Char('e'), "cle", 4},
        {QLatin1Char('x'), "clex", -1},
        {QChar(8), "cle", 4}, // Backspace
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        if (step.key == QChar(8))
            QTest::keyClick(combo, Qt::Key_Backspace);
        else
            QTest::keyClick(combo, step.key.toLatin1());
        EXPECT_EQ(combo->text(), QLatin1String(step.text));
        EXPECT_EQ(combo->SearchText(), QLatin1String(step.text));
        EXPECT_EQ(combo->currentRow(), step.row);
        EXPECT_TRUE(combo->ListVisible());
    }
    EXPECT_EQ(dropped.count(), 1);
    // The open list shows the current row selected.
    EXPECT_EQ(combo->listView()->selectionModel()->currentIndex().row(), 4);

    // Leaving the field closes the list.
    QSignalSpy closed(combo, &TComboBoxPlus::closedUp);
    QTest::keyClick(combo, Qt::Key_Tab);
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(after->hasFocus());
}

TEST_F(ComboBoxPlusTest, SearchTextSetByTheProgram)
{
    combo->setText(QStringLiteral("ZZZ"));
    combo->setSearchText(QStringLiteral("ad"));
    EXPECT_EQ(combo->currentRow(), 1);
    EXPECT_EQ(combo->text(), QStringLiteral("ZZZ")); // the text is not touched
    combo->setSearchText(QString());
    EXPECT_EQ(combo->currentRow(), -1);
    // Without opening on typing the search still follows the text.
    combo->setDropDownOnTyping(false);
    enter();
    QTest::keyClicks(combo, QStringLiteral("b"));
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(combo->currentRow(), 2);
}

TEST_F(ComboBoxPlusTest, ChoosingWithEnter)
{
    QSignalSpy chosen(combo, &TComboBoxPlus::chosenFromList);
    QSignalSpy closed(combo, &TComboBoxPlus::closedUp);
    int chosenRowSeenByChange = -2;
    QObject::connect(combo, &QLineEdit::textChanged, combo, [&] { chosenRowSeenByChange = combo->chosenRow(); });
    enter();
    QTest::keyClicks(combo, QStringLiteral("ba"));
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(combo->text(), QStringLiteral("BAK"));
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(closed.count(), 1);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 2);
    EXPECT_FALSE(chosen[0][1].toBool()); // not by mouse
    EXPECT_EQ(combo->chosenRow(), 2);
    EXPECT_EQ(chosenRowSeenByChange, 2);
    EXPECT_TRUE(combo->hasFocus());

    // Editing the text afterwards forgets the choice.
    QTest::keyClick(combo, Qt::Key_Backspace);
    EXPECT_EQ(combo->chosenRow(), -1);

    // Another lookup column puts the name in the field.
    combo->setLookupColumn(2);
    combo->selectAll();
    QTest::keyClicks(combo, QStringLiteral("cl"));
    QTest::keyClick(combo, Qt::Key_Down); // to CLE
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(combo->text(), QStringLiteral("CLE name"));

    // Enter without a current row only closes the list.
    chosen.clear();
    combo->selectAll();
    QTest::keyClicks(combo, QStringLiteral("q"));
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(combo->text(), QStringLiteral("q"));
}

TEST_F(ComboBoxPlusTest, ChoosingWithTheMouse)
{
    QSignalSpy chosen(combo, &TComboBoxPlus::chosenFromList);
    enter();
    combo->dropDown();
    ASSERT_TRUE(combo->ListVisible());
    QTableView* view = combo->listView();
    const QRect cell = view->visualRect(combo->listModel()->index(3, 2));
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 3);
    EXPECT_TRUE(chosen[0][1].toBool());
    EXPECT_EQ(combo->text(), QStringLiteral("CLA"));
    EXPECT_FALSE(combo->ListVisible());
}

TEST_F(ComboBoxPlusTest, KeysOfTheOpenList)
{
    enter();
    QSignalSpy dropped(combo, &TComboBoxPlus::droppedDown);
    QSignalSpy closed(combo, &TComboBoxPlus::closedUp);
    QTest::keyClick(combo, Qt::Key_F4);
    ASSERT_TRUE(combo->ListVisible());
    EXPECT_EQ(dropped.count(), 1);
    EXPECT_EQ(combo->currentRow(), -1);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentRow(), 0);
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(combo->currentRow(), 0);
    QTest::keyClick(combo, Qt::Key_PageDown);
    EXPECT_EQ(combo->currentRow(), 4);
    QTest::keyClick(combo, Qt::Key_PageUp);
    EXPECT_EQ(combo->currentRow(), 0);

    // Keys that reach the list's own window belong to the field.
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, 'a');
    QTest::keyClick(popup, 'd');
    EXPECT_EQ(combo->text(), QStringLiteral("ad"));
    EXPECT_EQ(combo->currentRow(), 1);
    QTest::keyClick(popup, Qt::Key_Down);
    EXPECT_EQ(combo->currentRow(), 2);

    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(combo->text(), QStringLiteral("ad"));
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(combo->ListVisible());
    QTest::keyClick(combo, Qt::Key_F4);
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(closed.count(), 2);
}

TEST_F(ComboBoxPlusTest, TheButtonEntersTheFieldAndOpensTheList)
{
    QStringList order;
    QObject::connect(combo, &EntryLineEdit::entered, combo, [&] { order << QStringLiteral("entered"); });
    QObject::connect(combo, &TComboBoxPlus::droppedDown, combo, [&] { order << QStringLiteral("dropped"); });
    focus(before);
    auto* button = combo->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(combo->hasFocus());
    EXPECT_TRUE(combo->ListVisible());
    EXPECT_EQ(order, (QStringList{QStringLiteral("entered"), QStringLiteral("dropped")}));
    combo->closeUp();
}

TEST_F(ComboBoxPlusTest, PlainModeHasNoList)
{
    combo->setPlainMode(true);
    EXPECT_FALSE(combo->hasList());
    auto* button = combo->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible());
    enter();
    QTest::keyClicks(combo, QStringLiteral("ab"));
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(combo->currentRow(), -1);
    QTest::keyClick(combo, Qt::Key_F4);
    combo->dropDown();
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(combo->text(), QStringLiteral("ab"));

    combo->setPlainMode(false);
    EXPECT_TRUE(button->isVisible());
    combo->dropDown();
    EXPECT_TRUE(combo->ListVisible());
    combo->setPlainMode(true); // switching to plain closes an open list
    EXPECT_FALSE(combo->ListVisible());
}

TEST_F(ComboBoxPlusTest, UpperCaseTypingAndMaximumLength)
{
    combo->setUpperCaseTyping(true);
    combo->setMaxLength(4);
    combo->setDropDownOnTyping(false);
    enter();
    QTest::keyClicks(combo, QStringLiteral("ab1de"));
    EXPECT_EQ(combo->text(), QStringLiteral("AB1D"));
    // Pasted letters too; text set by the program keeps its case.
    combo->clear();
    QApplication::clipboard()->setText(QStringLiteral("xy"));
    combo->paste();
    EXPECT_EQ(combo->text(), QStringLiteral("XY"));
    combo->setText(QStringLiteral("Smith"));
    EXPECT_EQ(combo->text(), QStringLiteral("Smit"));
    combo->setText(QStringLiteral("ab"));
    EXPECT_EQ(combo->text(), QStringLiteral("ab"));

    // With the option off (a lower-case alternate identifier) letters keep their case.
    combo->setUpperCaseTyping(false);
    combo->clear();
    QTest::keyClicks(combo, QStringLiteral("ab"));
    EXPECT_EQ(combo->text(), QStringLiteral("ab"));
}

TEST_F(ComboBoxPlusTest, RowsDroppedDownAndListWidth)
{
    const int rowHeight = combo->listView()->verticalHeader()->defaultSectionSize();
    combo->setDropDownRows(3);
    combo->dropDown();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    const int frame = 2 * static_cast<QFrame*>(popup)->frameWidth();
    EXPECT_EQ(popup->height(), 3 * rowHeight + frame);
    EXPECT_GE(popup->width(), combo->width());
    EXPECT_EQ(popup->geometry().topLeft(), combo->mapToGlobal(QPoint(0, combo->height())));
    combo->closeUp();

    // Fewer rows than the limit: the list is only as tall as they are.
    fill({"ONE"});
    combo->setListWidth(333);
    combo->dropDown();
    popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->height(), rowHeight + frame);
    EXPECT_EQ(popup->width(), 333);
    combo->closeUp();
}

TEST_F(ComboBoxPlusTest, RefillingForgetsRowsOfTheOldList)
{
    enter();
    QTest::keyClicks(combo, QStringLiteral("cl"));
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(combo->chosenRow(), 3);
    fill({"XA", "XB"});
    EXPECT_EQ(combo->chosenRow(), -1);
    EXPECT_EQ(combo->currentRow(), -1);
    combo->setSearchText(QStringLiteral("xb"));
    EXPECT_EQ(combo->currentRow(), 1);
    EXPECT_EQ(combo->cell(1, 1), QStringLiteral("XB"));
    combo->setCurrentRow(7); // out of range: none
    EXPECT_EQ(combo->currentRow(), -1);
}

TEST_F(ComboBoxPlusTest, ListOf300000Cases)
{
    LookupListModel* m = combo->listModel();
    m->setColumns(3);
    m->beginFill(300000, 300000 * 30);
    for (int i = 0; i < 300000; ++i) {
        const QString key = QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0'));
        m->addRow({key, u"     1", u"A case description"});
    }
    m->endFill();
    combo->setSearchColumn(0);
    combo->setSearchText(QStringLiteral("c299998"));
    EXPECT_EQ(combo->currentRow(), 299998);
    combo->dropDown();
    ASSERT_TRUE(combo->ListVisible());
    // The view shows the current row, without a widget per row.
    QTableView* view = combo->listView();
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(m->index(299998, 0))));
    EXPECT_LT(view->findChildren<QWidget*>().size(), 20);
    combo->closeUp();
}

TEST_F(ComboBoxPlusTest, ATextPutInByTheProgramPicksItsRowWhenTheListOpens)
{
    // The field was filled after the list (a rule named the code); opening the list and
    // pressing Enter takes that row rather than closing the list without a choice.
    QSignalSpy chosen(combo, &TComboBoxPlus::chosenFromList);
    enter();
    combo->setText(QStringLiteral("BAK"));
    combo->dropDown();
    EXPECT_EQ(combo->currentRow(), 2);
    QTest::keyClick(combo, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 2);
}
