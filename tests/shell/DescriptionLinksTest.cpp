// The description tools around the entry screen's description field, on a real main
// window with its entry links: the keys typed into the field, F8, the double-click and
// the Edit menu item, copy previous description after a save, list narrative codes, the
// move to the field after a mouse choice, the large editor and the font-size toggle.
#include "EntryLinksFixture.h"

#include "shell/DescriptionLinks.h"

#include <QMouseEvent>
#include <QShortcut>
#include <QTest>

using namespace qvw;
using namespace qvw::test;

namespace {

// The fixture installs the description links on the window from the base fixture and keeps the
// returned object, to read the large editor's state, the font size and the spell-check hook.
class DescriptionLinksTest : public EntryLinksFixture {
protected:
    void SetUp() override
    {
        EntryLinksFixture::SetUp();
        description = installDescriptionLinks(*w, *links);
    }

    // The Validate1 action's checked state is the validation switch the F8 test turns off.
    void setValidation(bool on) { w->action(QStringLiteral("Validate1"))->setChecked(on); }

    // A fee with `text` as its description saved into the batch; the screen is then
    // ready for the next one with an empty description.
    void saveFee(const QString& text)
    {
        typeFee();
        w->Description->setPlainText(text);
        // After saving, exactly one record must be in trin, so saveFee only works as the first
        // save of a test with an open batch.
        w->SaveBitBtn->click();
        ASSERT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        ASSERT_EQ(readRecords(trin).size(), 1u);
        ASSERT_TRUE(w->Description->toPlainText().isEmpty());
    }

    void type(const QString& keys) { typeKeys(w->Description, keys); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        pressKey(w->Description, key, modifiers);
    }

    // Focus events are sent straight to the field, so the links' enter and leave handling runs
    // without the window being shown or active. The reason lets a test tell a real leave (Tab)
    // from another window taking the focus.
    void focusEvent(QEvent::Type type, Qt::FocusReason reason = Qt::TabFocusReason)
    {
        QFocusEvent e(type, reason);
        QApplication::sendEvent(w->Description, &e);
    }

    QString text() const { return w->Description->toPlainText(); }

    DescriptionLinks* description = nullptr;
};

} // namespace

// ---- keys ----------------------------------------------------------------------------------

TEST_F(DescriptionLinksTest, EqualsCopiesThePreviousDescriptionOnlyIntoABlankField)
{
    // The lists and an open batch are needed before a fee can be saved.
    buildLists();
    openBatch();
    saveFee(QStringLiteral("Reviewed the patent file."));
    // The saved fee's description becomes the one that '=' and the copy commands insert.
    ASSERT_EQ(links->lastDescription(), QStringLiteral("Reviewed the patent file."));

    const struct {
        const char* name;
        const char* before;
        const char* after;
    } rows[] = {
        {"empty field takes the previous description", "", "Reviewed the patent file."},
        {"blank field takes it too", "  ", "Reviewed the patent file."},
        {"field with text gets the character", "Cost", "Cost="},
    };
    // For '=' a field of blanks counts as empty and is replaced. Text of any kind makes '=' an
    // ordinary character.
    for (const auto& row : rows) {
        w->Description->setPlainText(QLatin1String(row.before));
        // The cursor goes to the end so the typed '=' is appended ("Cost" becomes "Cost=").
        w->Description->moveCursor(QTextCursor::End);
        type(QStringLiteral("="));
        EXPECT_EQ(text(), QLatin1String(row.after)) << row.name;
    }
    // The tool button and the context menu item do the same for a blank field only.
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"SpeedButton1", [this] { w->SpeedButton1->click(); }},
        {"context menu", [this] { w->action(QStringLiteral("Copypreviousdescription1"))->trigger(); }},
    };
    // Each command first meets text, which it must leave alone, then an empty field, which gets
    // the previous description.
    for (const auto& [name, copy] : commands) {
        SCOPED_TRACE(name);
        w->Description->setPlainText(QStringLiteral("Own words"));
        copy();
        EXPECT_EQ(text(), QStringLiteral("Own words"));
        w->Description->clear();
        copy();
        EXPECT_EQ(text(), QStringLiteral("Reviewed the patent file."));
    }
}

TEST_F(DescriptionLinksTest, TheFirstLetterOfAnEmptyFieldIsCapitalisedWithTheOption)
{
    // Unlike '=', capitalisation treats a single blank as not empty, so " met" stays lowercase. A
    // leading digit has no capital form and is left as typed.
    const struct {
        const char* name;
        bool option;
        const char* before;
        const char* typed;
        const char* after;
    } rows[] = {
        {"option on, empty field", true, "", "met", "Met"},
        {"option off", false, "", "met", "met"},
        {"option on, a field of blanks is not empty", true, " ", "met", " met"},
        {"option on, a digit stays", true, "", "2 calls", "2 calls"},
    };
    for (const auto& row : rows) {
        // The option is set on every row, so each row is independent of the last.
        setOption(*w, "AutoCapDesc1", row.option);
        w->Description->setPlainText(QLatin1String(row.before));
        w->Description->moveCursor(QTextCursor::End);
        type(QLatin1String(row.typed));
        EXPECT_EQ(text(), QLatin1String(row.after)) << row.name;
    }
}

TEST_F(DescriptionLinksTest, F8ExpandsAndContractsLikeTheDoubleClickAndTheEditMenu)
{
    buildLists();
    const std::pair<const char*, std::function<void()>> triggers[] = {
        {"F8", [this] { press(Qt::Key_F8); }},
        {"double-click",
         [this] {
             // The double-click is sent to the viewport, because a scroll-area text editor
             // receives its mouse events there.
             QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                               Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(w->Description->viewport(), &click);
         }},
        {"Edit menu item", [this] { w->action(QStringLiteral("ExpandNarrativeCodes1"))->trigger(); }},
    };
    for (const auto& [name, trigger] : triggers) {
        SCOPED_TRACE(name);
        // With the lists built, the code "+CLT" expands to "conference with client ", including
        // the trailing space.
        w->Description->setPlainText(QStringLiteral("Met +CLT"));
        trigger();
        EXPECT_EQ(text(), QStringLiteral("Met conference with client "));
        // While expanded, the text is read-only and the button offers Contract. A second trigger
        // brings back the codes, editable, with the button reading "&Expand".
        EXPECT_TRUE(w->Description->isReadOnly());
        EXPECT_EQ(w->NarrExpBitBtn->text(), QStringLiteral("Contract"));
        trigger();
        EXPECT_EQ(text(), QStringLiteral("Met +CLT"));
        EXPECT_FALSE(w->Description->isReadOnly());
        EXPECT_EQ(w->NarrExpBitBtn->text(), QStringLiteral("&Expand"));
    }
    // F8 with a shift key is not the command; without validation it only beeps.
    press(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_FALSE(w->Description->isReadOnly());
    // The F8 below gives no prompt and leaves the codes unexpanded and editable.
    setValidation(false);
    press(Qt::Key_F8);
    EXPECT_EQ(text(), QStringLiteral("Met +CLT"));
    EXPECT_FALSE(w->Description->isReadOnly());
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(DescriptionLinksTest, WhileExpandedInsertIsRefusedAndNothingIsCopiedIn)
{
    buildLists();
    w->Description->setPlainText(QStringLiteral("Met +CLT"));
    press(Qt::Key_F8);
    ASSERT_TRUE(w->Description->isReadOnly());
    // A code is put in the code box so that only the expanded state can make the insert fail.
    w->NarrativeCodes->setText(QStringLiteral("CLT"));
    links->NarrInsBitBtnClick();
    // The refusal is a single prompt, and the expanded text is left unchanged.
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(prompts.texts().value(0),
              QStringLiteral("Unable to insert a narrative code\rwhen the narrative description is expanded."));
    EXPECT_EQ(text(), QStringLiteral("Met conference with client "));

    // The context menu's Expand contracts as the button does; the codes are back.
    w->action(QStringLiteral("Expandnarrativecodes2"))->trigger();
    EXPECT_EQ(text(), QStringLiteral("Met +CLT"));
    EXPECT_FALSE(w->Description->isReadOnly());
}

TEST_F(DescriptionLinksTest, OpeningTheEditMenuCaptionsTheExpandItem)
{
    QMenu* edit = w->menuNamed(QStringLiteral("Edit2"));
    ASSERT_NE(edit, nullptr);
    QAction* item = w->action(QStringLiteral("ExpandNarrativeCodes1"));
    // Without validation the caption is left as it is.
    emit edit->aboutToShow();
    EXPECT_EQ(item->text(), QStringLiteral("E&xpand Narrative Codes"));

    buildLists();
    w->Description->setPlainText(QStringLiteral("+CLT"));
    emit edit->aboutToShow();
    // Once the lists are built, each opening of the menu sets the caption from the current state,
    // with no accelerator: Expand while contracted and Contract while expanded.
    EXPECT_EQ(item->text(), QStringLiteral("Expand Narrative Codes"));
    press(Qt::Key_F8);
    emit edit->aboutToShow();
    EXPECT_EQ(item->text(), QStringLiteral("Contract Narrative Codes"));
    press(Qt::Key_F8);
    emit edit->aboutToShow();
    EXPECT_EQ(item->text(), QStringLiteral("Expand Narrative Codes"));
}

// ---- narrative codes -----------------------------------------------------------------------

TEST_F(DescriptionLinksTest, ListingTheCodesFocusesTheCodeBoxAndAMouseChoiceReturnsToTheDescription)
{
    buildLists();
    // Both list commands and the SpeedButton2 tool button move the focus from the description to
    // the code box.
    for (const char* command : {"ListNarrativeCodes1", "Listnarrativecodes2"}) {
        w->Description->setFocus();
        w->action(QLatin1String(command))->trigger();
        EXPECT_EQ(w->focusWidget(), w->NarrativeCodes) << command;
    }
    w->Description->setFocus();
    w->SpeedButton2->click();
    EXPECT_EQ(w->focusWidget(), w->NarrativeCodes);

    // A row chosen with the keyboard leaves the focus where it is; one chosen with the
    // mouse, in either box, moves it to the description.
    for (TComboBoxPlus* box : {w->NarrativeCodes, w->NarrativeDescs}) {
        box->setFocus();
        // With the keyboard flag, the chooser keeps the focus. With the mouse flag (true), the
        // focus moves to the description.
        emit box->chosenFromList(0, false);
        EXPECT_EQ(w->focusWidget(), box);
        emit box->chosenFromList(0, true);
        EXPECT_EQ(w->focusWidget(), w->Description);
    }
}

TEST_F(DescriptionLinksTest, TheSpellCheckItemWaitsForItsHook)
{
    QAction* item = w->action(QStringLiteral("Spellcheck2"));
    // The spell-check item is disabled until a hook is set, and setting an empty function disables
    // it again.
    EXPECT_FALSE(item->isEnabled());
    int checks = 0;
    // The counter shows that triggering the item calls the hook exactly once.
    description->setSpellCheck([&checks] { ++checks; });
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(checks, 1);
    description->setSpellCheck({});
    EXPECT_FALSE(item->isEnabled());
}

// ---- the large editor and the font -----------------------------------------------------------

TEST_F(DescriptionLinksTest, TheLargeEditorOpensOnEnteringWithTheOptionAndClosesOnLeaving)
{
    // The normal geometry is taken before any focus, as the size every leave must restore.
    const QRect normal = w->Description->geometry();
    // The alternate-identifier label is found by name because its top edge is where the large
    // editor starts.
    const auto* altIdLabel = w->findChild<QLabel*>(QStringLiteral("LabelAltId"));
    ASSERT_NE(altIdLabel, nullptr);
    // The case description is used in the editor's tooltip.
    w->LabelCaseDesc->setText(QStringLiteral("Patent case"));

    // Without the option entering changes nothing.
    setOption(*w, "AutoLargeDesc", false);
    focusEvent(QEvent::FocusIn);
    EXPECT_EQ(w->Description->geometry(), normal);
    EXPECT_TRUE(w->Description->toolTip().isEmpty());
    focusEvent(QEvent::FocusOut);

    setOption(*w, "AutoLargeDesc", true);
    const struct {
        const char* name;
        const char* altId;
        const char* hint;
    } rows[] = {
        {"without an alternate identifier", "", "Entering transaction for Patent case"},
        {"with one", "P-77", "Entering transaction for (P-77) Patent case"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A non-empty alternate identifier is put in parentheses before the case description. An
        // empty one is left out.
        w->AltId->setText(QLatin1String(row.altId));
        focusEvent(QEvent::FocusIn);
        EXPECT_TRUE(description->largeEditorShown());
        EXPECT_EQ(w->Description->toolTip(), QLatin1String(row.hint));
        // The large editor grows upward to the label's top and keeps its bottom, left edge and
        // width.
        EXPECT_EQ(w->Description->geometry().top(), altIdLabel->y());
        EXPECT_EQ(w->Description->geometry().bottom(), normal.bottom());
        EXPECT_EQ(w->Description->geometry().left(), normal.left());
        EXPECT_EQ(w->Description->geometry().width(), normal.width());
        // Over the fields it covers, under its own two buttons.
        const QObjectList& siblings = w->Description->parentWidget()->children();
        EXPECT_GT(siblings.indexOf(w->Description), siblings.indexOf(w->AltId));
        EXPECT_GT(siblings.indexOf(w->SpeedButtonBigDesc), siblings.indexOf(w->Description));

        // Another window taking the focus does not close it; leaving does.
        focusEvent(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        EXPECT_EQ(w->Description->geometry().top(), altIdLabel->y());
        focusEvent(QEvent::FocusOut);
        EXPECT_FALSE(description->largeEditorShown());
        EXPECT_EQ(w->Description->geometry(), normal);
        EXPECT_TRUE(w->Description->toolTip().isEmpty());
    }
}

TEST_F(DescriptionLinksTest, TheBigDescButtonTogglesTheLargeEditorAndF8ContractingClosesIt)
{
    buildLists();
    // With the option off, only the button opens the large editor.
    setOption(*w, "AutoLargeDesc", false);
    const QRect normal = w->Description->geometry();
    w->SpeedButtonBigDesc->click();
    EXPECT_TRUE(description->largeEditorShown());
    EXPECT_NE(w->Description->geometry(), normal);
    w->SpeedButtonBigDesc->click();
    EXPECT_FALSE(description->largeEditorShown());
    EXPECT_EQ(w->Description->geometry(), normal);

    // Contracting with F8 runs the leaving step, which closes the editor too.
    w->Description->setPlainText(QStringLiteral("+CLT"));
    w->SpeedButtonBigDesc->click();
    press(Qt::Key_F8);
    // Expanding with F8 keeps the editor open. Contracting restores "+CLT" and runs the leave
    // step, which closes the editor and restores the normal size.
    EXPECT_TRUE(description->largeEditorShown()) << "expanding keeps it open";
    press(Qt::Key_F8);
    EXPECT_EQ(text(), QStringLiteral("+CLT"));
    EXPECT_FALSE(description->largeEditorShown());
    EXPECT_EQ(w->Description->geometry(), normal);
}

TEST_F(DescriptionLinksTest, TheFontButtonAndAltZToggleTheFontSize)
{
    const int normal = w->Description->font().pointSize();
    // The reported normal size is the field's starting point size.
    EXPECT_EQ(description->normalFontSize(), normal);
    auto* shortcut = w->findChild<QShortcut*>(QStringLiteral("DescFontShortcut"));
    ASSERT_NE(shortcut, nullptr);
    // A window-wide shortcut, so Alt+Z works from any widget in the window.
    EXPECT_EQ(shortcut->key(), QKeySequence(Qt::ALT | Qt::Key_Z));
    EXPECT_EQ(shortcut->context(), Qt::WindowShortcut);

    const std::pair<const char*, std::function<void()>> toggles[] = {
        {"button", [this] { w->SBDescFont->click(); }},
        {"Alt+Z", [shortcut] { emit shortcut->activated(); }},
    };
    for (const auto& [name, toggle] : toggles) {
        SCOPED_TRACE(name);
        // One toggle adds 2 points and checks the button. The next returns to the normal size and
        // unchecks it.
        toggle();
        EXPECT_EQ(w->Description->font().pointSize(), normal + 2);
        EXPECT_TRUE(w->SBDescFont->isChecked());
        toggle();
        EXPECT_EQ(w->Description->font().pointSize(), normal);
        EXPECT_FALSE(w->SBDescFont->isChecked());
    }
    // One way on, the other way off.
    w->SBDescFont->click();
    emit shortcut->activated();
    EXPECT_EQ(w->Description->font().pointSize(), normal);
    EXPECT_FALSE(w->SBDescFont->isChecked());
}

TEST_F(DescriptionLinksTest, ClickingClearClosesTheLargeEditor)
{
    buildLists();
    openBatch();
    setOption(*w, "AutoLargeDesc", false);
    // The window is shown and made active so that real mouse clicks move the focus, unlike the
    // synthetic focus events used elsewhere.
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const QRect normal = w->Description->geometry();
    w->Description->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(w->SpeedButtonBigDesc, Qt::LeftButton);
    ASSERT_TRUE(description->largeEditorShown());
    // Clicking Clear must close the large editor and restore the normal geometry.
    QTest::mouseClick(w->ClearBitBtn, Qt::LeftButton);
    EXPECT_FALSE(description->largeEditorShown());
    EXPECT_EQ(w->Description->geometry(), normal);
    // The window is hidden again once the check is done.
    w->hide();
}
