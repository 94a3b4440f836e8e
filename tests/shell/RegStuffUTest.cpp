// TRegStuffF on real widgets (offscreen): its controls, activation, when Save becomes
// usable, the save and cancel through the buttons, the fields' exit rules and the list
// buttons with TAddDataF.
#include "shell/RegStuffU.h"

#include "SettingsDialogFixture.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace qvw;
using test::SettingsDialogFixture;

namespace {

// Each test gets a new TRegStuffF built on the fixture's `state`, so what the dialog saves can be
// checked through `state`, `stored()` and `storedList()`.
class RegStuffUTest : public SettingsDialogFixture {
protected:
    void SetUp() override
    {
        SettingsDialogFixture::SetUp();
        dlg = std::make_unique<TRegStuffF>(nullptr, state);
    }
    void TearDown() override
    {
        // The dialog is destroyed first, so the check below runs after its own window is gone and
        // before the fixture's teardown.
        dlg.reset();
        // Fails when a test leaves any top-level window showing, such as a message box or an entry
        // dialog. Windows that exist but are hidden pass, and so does having none at all.
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() || allHidden());
        SettingsDialogFixture::TearDown();
    }
    static bool allHidden()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                return false;
        return true;
    }

    // Shown and painted, as the user sees it.
    void showDialog()
    {
        // The window is shown and activated, and its events are processed, before a test acts. The
        // later setFocus calls then reach the fields as real focus changes, and the exit checks
        // below depend on those.
        dlg->show();
        dlg->activateWindow();
        QApplication::processEvents();
    }
    // The user types `text` over the field's contents.
    static void typeInto(QLineEdit* edit, const QString& text)
    {
        // The field takes the focus first, so a later focus move counts as leaving it. selectAll
        // followed by insert replaces the old contents as an edit. The test of Save's state shows
        // this enables Save, where filling the controls does not.
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        edit->insert(text);
    }
    // Radio buttons are found by object name, which is the group's name followed by the button's
    // index. A missing name gives null.
    QRadioButton* radio(const char* name) { return dlg->findChild<QRadioButton*>(QLatin1String(name)); }

    std::unique_ptr<TRegStuffF> dlg;
};

} // namespace

TEST_F(RegStuffUTest, ControlsAreNamedAndCaptioned)
{
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Quorvel Remote for Windows"));
    EXPECT_TRUE(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
    struct Case {
        const char* name;
        const char* caption;
    };
    // Captions are compared exactly, so the trailing space in "Edit " and "Delete " must be kept.
    const std::vector<Case> buttons = {
        {"DataAddBB", "Add"},   {"DataEditBB", "Edit "}, {"DataDelBB", "Delete "}, {"MastAddBB", "Add"},
        {"MastEditBB", "Edit "}, {"MastDelBB", "Delete "}, {"SaveBB", "Save"},     {"CancelBB", "Cancel"},
    };
    for (const Case& c : buttons) {
        auto* b = dlg->findChild<QPushButton*>(QLatin1String(c.name));
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->text(), QLatin1String(c.caption)) << c.name;
    }
    // The ValidateRG title also ends in a space that the comparison requires.
    const std::vector<Case> groups = {
        {"NetonRG", "Where are QUORVEL programs?"},
        {"ValidateRG", "Validate data against master files? "},
        {"DataGB", "Location of Entered Data"},
        {"MasterGB", "Location of Validation Files"},
    };
    for (const Case& c : groups) {
        auto* g = dlg->findChild<QGroupBox*>(QLatin1String(c.name));
        ASSERT_NE(g, nullptr) << c.name;
        EXPECT_EQ(g->title(), QLatin1String(c.caption)) << c.name;
    }
    EXPECT_EQ(radio("NetonRG0")->text(), QStringLiteral("Local workstation drive"));
    EXPECT_EQ(radio("NetonRG1")->text(), QStringLiteral("Network drive"));
    EXPECT_EQ(radio("ValidateRG0")->text(), QStringLiteral("Yes"));
    EXPECT_EQ(radio("ValidateRG1")->text(), QStringLiteral("No"));

    auto* wsid = dlg->findChild<QLineEdit*>(QStringLiteral("WsidEB"));
    ASSERT_NE(wsid, nullptr);
    // The two-character limit matches the tooltip. The drive field holds one letter and reads "C"
    // before any activation.
    EXPECT_EQ(wsid->maxLength(), 2);
    EXPECT_EQ(wsid->toolTip(), QStringLiteral("Enter a unique 2 character workstation ID"));
    auto* drive = dlg->findChild<QLineEdit*>(QStringLiteral("LocalDrvEB"));
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->maxLength(), 1);
    EXPECT_EQ(drive->text(), QStringLiteral("C"));
    EXPECT_NE(dlg->findChild<QComboBox*>(QStringLiteral("DataCBP")), nullptr);
    EXPECT_NE(dlg->findChild<QComboBox*>(QStringLiteral("MasterCBP")), nullptr);
    QStringList labels;
    // The labels have no names to look up, so every QLabel's text is gathered and searched.
    for (QLabel* l : dlg->findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("What is your Workstation ID?")));
    EXPECT_TRUE(labels.contains(QStringLiteral("What is your LOCAL workstation drive letter?")));
}

TEST_F(RegStuffUTest, FirstRunShowsSaveEnabledAndAnEmptyWorkstationId)
{
    // Reason 1 is the first run. Save is usable at once with an empty ID, the local drive is
    // chosen (index 0) and validation is No (index 1), so the master group is disabled. With no
    // data rows only Add is enabled.
    dlg->FormActivate(1);
    EXPECT_TRUE(dlg->SaveBB->isEnabled());
    EXPECT_EQ(dlg->WsidEB->text(), QString());
    EXPECT_EQ(dlg->LocalDrvEB->text(), QStringLiteral("C"));
    EXPECT_EQ(dlg->netonIndex(), 0);
    EXPECT_EQ(dlg->validateIndex(), 1);
    EXPECT_FALSE(dlg->MasterGB->isEnabled());
    EXPECT_FALSE(dlg->DataEditBB->isEnabled());
    EXPECT_FALSE(dlg->DataDelBB->isEnabled());
    EXPECT_TRUE(dlg->DataAddBB->isEnabled());
    // Activating for reason 1 also writes the main key, with Pgmdir set to the fixture's program
    // folder.
    EXPECT_EQ(stored(QStringLiteral("Pgmdir")), programDir) << "the main key was created";
}

TEST_F(RegStuffUTest, OnlyTheUsersChangesEnableSave)
{
    const QList<DirectoryEntry> rows = completeSetup(2);
    dlg->FormActivate(0);
    showDialog();
    // Loading the stored settings into the controls must not count as a change.
    EXPECT_FALSE(dlg->SaveBB->isEnabled()) << "filling the controls is no change";
    EXPECT_EQ(dlg->DataCBP->count(), 2);
    EXPECT_EQ(dlg->DataCBP->currentText(), directoryDisplayText(rows[0]));
    // Each combo item carries its path and description in the dialog's own item roles, apart from
    // the shown text.
    EXPECT_EQ(dlg->DataCBP->itemData(1, TRegStuffF::PathRole).toString(), rows[1].path);
    EXPECT_EQ(dlg->DataCBP->itemData(1, TRegStuffF::DescriptionRole).toString(), QStringLiteral("Data 2"));
    EXPECT_TRUE(dlg->DataEditBB->isEnabled());

    typeInto(dlg->LocalDrvEB, QStringLiteral("D"));
    EXPECT_TRUE(dlg->SaveBB->isEnabled());

    // The next showing starts over; a radio click is a change too.
    dlg->FormActivate(0);
    EXPECT_FALSE(dlg->SaveBB->isEnabled());
    EXPECT_EQ(dlg->LocalDrvEB->text(), QStringLiteral("C")) << "unsaved changes are lost";
    radio("NetonRG1")->click();
    EXPECT_TRUE(dlg->SaveBB->isEnabled());
    dlg->hide();
}

TEST_F(RegStuffUTest, SaveWithTheThirdRowSelected)
{
    const QList<DirectoryEntry> rows = completeSetup(3);
    dlg->FormActivate(0);
    showDialog();
    // setCurrentIndex alone does not emit QComboBox::activated, so the signal is emitted by hand
    // to act as the user's pick.
    dlg->DataCBP->setCurrentIndex(2);
    emit dlg->DataCBP->activated(2);
    ASSERT_TRUE(dlg->SaveBB->isEnabled());
    dlg->SaveBB->click();

    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dlg->outcome(), SettingsDialogOutcome::Saved);
    EXPECT_FALSE(dlg->isVisible());
    // The saved list puts the chosen row first and keeps the others in their old order. Picking
    // index 2 from {0,1,2} gives {2,0,1}.
    EXPECT_EQ(storedList(DirectoryList::Data), (QList<DirectoryEntry>{rows[2], rows[0], rows[1]}));
    EXPECT_EQ(state.DataDir, rows[2].path);
    EXPECT_TRUE(state.SettingsAccepted);
    // A trace file named with the workstation ID "AB" is written in the first row's folder, and
    // its lines are checked against the fixture's full trace.
    EXPECT_EQ(traceLines(rows[0].path + QStringLiteral("/TRACEAB.DAT")), fullTrace());

    dlg->FormActivate(0);
    // Activating again reads the list back in the saved order.
    EXPECT_EQ(dlg->DataCBP->itemText(0), directoryDisplayText(rows[2]));
}

TEST_F(RegStuffUTest, LowerCaseWorkstationIdIsRefused)
{
    completeSetup(1);
    dlg->FormActivate(0);
    showDialog();
    // The raw registry contents are kept so the test can prove that the refused save wrote
    // nothing.
    const QByteArray before = registryBytes();
    // The message names the first character that is not allowed, here the lowercase 'a'. The
    // "\r\r" separates its two lines.
    const QString refusal = QStringLiteral("You may not use the character a in your Workstation ID.\r\r"
                                           "Valid characters are A-Z and the digits 0-9.");

    // Leaving the field with Tab.
    typeInto(dlg->WsidEB, QStringLiteral("a1"));
    // Tabbing to the drive field is what runs the ID field's exit check.
    dlg->LocalDrvEB->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(prompts.texts(), QStringList{refusal});
    EXPECT_EQ(QApplication::focusWidget(), dlg->WsidEB) << "the field gets the focus back";

    // Pressing Save: the save's own check refuses it once.
    prompts.clear();
    // Focus goes to Save before the click, as a mouse press would move it. Only one refusal is
    // expected, so leaving the field toward Save adds no prompt of its own.
    dlg->SaveBB->setFocus(Qt::MouseFocusReason);
    dlg->SaveBB->click();
    EXPECT_EQ(prompts.texts(), QStringList{refusal});
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(registryBytes(), before);
    EXPECT_EQ(QApplication::focusWidget(), dlg->WsidEB);
    dlg->hide();
}

TEST_F(RegStuffUTest, DriveLetterLeftByPressingSaveIsConfirmedBeforeTheSave)
{
    completeSetup(1);
    dlg->FormActivate(0);
    showDialog();
    // The letter is typed in lowercase. The field shows it uppercased, as checked below.
    typeInto(dlg->LocalDrvEB, QStringLiteral("h"));
    dlg->SaveBB->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(prompts.texts().isEmpty()) << "the click's own handler asks";

    // The queued No answers the drive question that the click asks.
    prompts.answer(BtnNo);
    dlg->SaveBB->click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Are you sure this is a LOCAL DRIVE letter?")});
    // Answering No saves nothing, so the stored drive is still "C". The focus returns to the drive
    // field, which keeps "H".
    EXPECT_EQ(stored(QStringLiteral("LocalDrive")), QStringLiteral("C"));
    EXPECT_EQ(QApplication::focusWidget(), dlg->LocalDrvEB);
    EXPECT_EQ(dlg->LocalDrvEB->text(), QStringLiteral("H"));

    prompts.clear();
    prompts.answer(BtnYes);
    dlg->SaveBB->setFocus(Qt::MouseFocusReason);
    dlg->SaveBB->click();
    // After the clear exactly one prompt is expected: the click asks the question again, and Yes
    // lets the save go on and store "H".
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(dlg->outcome(), SettingsDialogOutcome::Saved);
    EXPECT_EQ(stored(QStringLiteral("LocalDrive")), QStringLiteral("H"));
}

TEST_F(RegStuffUTest, CancelOnTheDriveQuestionEndsTheProgram)
{
    completeSetup(1);
    dlg->FormActivate(0);
    showDialog();
    typeInto(dlg->LocalDrvEB, QStringLiteral("G"));
    // Cancel is queued for the drive question. The exit check runs when the focus moves by Tab to
    // the first radio button, with no button clicked.
    prompts.answer(BtnCancel);
    dlg->NetonRG->findChild<QRadioButton*>(QStringLiteral("NetonRG0"))->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(dlg->outcome(), SettingsDialogOutcome::EndProgram);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(RegStuffUTest, CancelLeavesTheRegistryUnchanged)
{
    const QList<DirectoryEntry> rows = completeSetup(2);
    dlg->FormActivate(0);
    showDialog();
    const QByteArray before = registryBytes();
    // The hook takes the place of the entry dialog, and every Add or Edit returns a saved "Other"
    // row.
    dlg->editEntry = [&](const AddDataRequest&) {
        return AddDataResult{AddDataOutcome::Saved, {QStringLiteral("Other"), folder(QStringLiteral("other"))}};
    };
    // The ID, the validation choice and the data list are all changed, and a row is deleted with
    // OK, before Cancel is pressed.
    typeInto(dlg->WsidEB, QStringLiteral("ZZ"));
    radio("ValidateRG0")->click();
    dlg->DataAddBB->click();
    prompts.answer(BtnOk);
    dlg->DataDelBB->click();

    dlg->CancelBB->setFocus(Qt::MouseFocusReason);
    dlg->CancelBB->click();
    EXPECT_EQ(dlg->outcome(), SettingsDialogOutcome::Cancelled);
    EXPECT_FALSE(dlg->isVisible());
    // SettingsAccepted stays as completeSetup left it, because Cancel keeps the earlier settings.
    EXPECT_TRUE(state.SettingsAccepted);
    EXPECT_EQ(registryBytes(), before);
    EXPECT_EQ(state.WorkstationId, QStringLiteral("AB"));
    EXPECT_EQ(dlg->WsidEB->text(), QStringLiteral("AB")) << "the previous ID is put back";
    // The delete confirmation is the only prompt, so cancelling with unsaved changes asks nothing.
    EXPECT_EQ(prompts.texts().size(), 1) << "only the delete question";
}

TEST_F(RegStuffUTest, ClosingTheWindowIsCancel)
{
    completeSetup(1);
    dlg->FormActivate(0);
    showDialog();
    // The data folder is pointed at a path that the test never creates, so closing warns that the
    // settings are not usable.
    state.DataDir = env->file(QStringLiteral("gone"));
    prompts.answer(BtnOk);
    dlg->close();
    // Answering OK to the warning keeps the dialog open. Abort closes it and clears
    // SettingsAccepted.
    EXPECT_TRUE(dlg->isVisible()) << "OK returns to the dialog";
    EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
    prompts.answer(BtnAbort);
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(state.SettingsAccepted);
}

TEST_F(RegStuffUTest, ListButtons)
{
    const QList<DirectoryEntry> rows = completeSetup(2);
    dlg->FormActivate(0);
    showDialog();
    std::vector<AddDataRequest> requests;
    AddDataResult answer{AddDataOutcome::Saved, {QStringLiteral("Third"), folder(QStringLiteral("third"))}};
    // The lambda captures `answer` by reference, so each change to `answer` below alters what the
    // next Add or Edit returns.
    dlg->editEntry = [&](const AddDataRequest& r) {
        requests.push_back(r);
        return answer;
    };

    // Add appends the row and selects it.
    dlg->DataCBP->setCurrentIndex(1);
    dlg->DataAddBB->click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].edit);
    EXPECT_EQ(requests[0].list, DirectoryList::Data);
    EXPECT_EQ(requests[0].startDir, rows[1].path) << "the folder list starts at the selected row";
    EXPECT_EQ(requests[0].rows.rows, rows);
    EXPECT_EQ(dlg->DataCBP->count(), 3);
    EXPECT_EQ(dlg->DataCBP->currentIndex(), 2);
    // The shown text is the description, four spaces, a bar, three spaces and then the path.
    EXPECT_EQ(dlg->DataCBP->currentText(), QStringLiteral("Third    |   ") + answer.entry.path);
    EXPECT_TRUE(dlg->SaveBB->isEnabled());

    // Edit replaces the selected row and hands over its description.
    answer.entry.description = QStringLiteral("Third again");
    dlg->DataEditBB->click();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].edit);
    EXPECT_EQ(requests[1].description, QStringLiteral("Third"));
    // Edit names the row it replaces by its index. Here that is 2, the row Add has just selected.
    EXPECT_EQ(requests[1].rows.selected, 2);
    EXPECT_EQ(dlg->DataCBP->count(), 3);
    EXPECT_EQ(dlg->DataCBP->currentText(), QStringLiteral("Third again    |   ") + answer.entry.path);

    // An empty master list starts the folder list at the program folder.
    radio("ValidateRG0")->click();
    ASSERT_TRUE(dlg->MasterGB->isEnabled());
    EXPECT_FALSE(dlg->MastEditBB->isEnabled());
    dlg->MastAddBB->click();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].list, DirectoryList::Master);
    EXPECT_EQ(requests[2].startDir, programDir);
    EXPECT_EQ(dlg->MasterCBP->count(), 1);
    EXPECT_TRUE(dlg->MastDelBB->isEnabled());

    // Deleting every data row leaves Save, Edit and Delete disabled.
    for (int i = 0; i < 3; ++i) {
        prompts.answer(BtnOk);
        dlg->DataDelBB->click();
    }
    EXPECT_EQ(dlg->DataCBP->count(), 0);
    EXPECT_FALSE(dlg->SaveBB->isEnabled());
    EXPECT_FALSE(dlg->DataEditBB->isEnabled());
    EXPECT_FALSE(dlg->DataDelBB->isEnabled());

    // The entry dialog's "exit QUORVEL remote" ends the program.
    answer.outcome = AddDataOutcome::EndProgram;
    dlg->DataAddBB->click();
    EXPECT_EQ(dlg->outcome(), SettingsDialogOutcome::EndProgram);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(RegStuffUTest, AddThroughTheEntryDialog)
{
    const QList<DirectoryEntry> rows = completeSetup(1);
    dlg->FormActivate(0);
    showDialog();
    const QString path = folder(QStringLiteral("added"));
    QString caption;
    // The zero timer fires inside the modal loop that the click starts, so it works the real
    // TAddDataF. If the active modal window is not a TAddDataF, the caption stays empty and the
    // check below fails.
    QTimer::singleShot(0, [&] {
        auto* entry = qobject_cast<TAddDataF*>(QApplication::activeModalWidget());
        if (!entry)
            return;
        caption = entry->windowTitle();
        entry->DescriptionEB->setText(QStringLiteral("Added"));
        entry->PathEB->setText(path);
        entry->SaveBB->click();
    });
    dlg->DataAddBB->click();
    EXPECT_EQ(caption, QStringLiteral("Add Data Directory to Remote Data Directory List"));
    ASSERT_EQ(dlg->DataCBP->count(), 2);
    EXPECT_EQ(dlg->DataCBP->currentText(), QStringLiteral("Added    |   ") + path);

    dlg->SaveBB->click();
    // The added row was selected, so the save stores it before the old row.
    EXPECT_EQ(storedList(DirectoryList::Data), (QList<DirectoryEntry>{{QStringLiteral("Added"), path}, rows[0]}));
}

TEST_F(RegStuffUTest, ValidationChoiceEnablesTheMasterGroup)
{
    completeSetup(1);
    writeList(DirectoryList::Master, {{QStringLiteral("Host"), masterFolder(QStringLiteral("host"))}});
    dlg->FormActivate(0);
    showDialog();
    EXPECT_FALSE(dlg->MasterGB->isEnabled());
    // The master combo shows a light gray base while the group is disabled, and a different base
    // once it is enabled.
    EXPECT_EQ(dlg->MasterCBP->palette().color(QPalette::Base), QColor(Qt::lightGray));
    radio("ValidateRG0")->click();
    EXPECT_TRUE(dlg->MasterGB->isEnabled());
    EXPECT_NE(dlg->MasterCBP->palette().color(QPalette::Base), QColor(Qt::lightGray));
    radio("ValidateRG1")->click();
    EXPECT_FALSE(dlg->MasterGB->isEnabled());
    dlg->hide();
}

TEST_F(RegStuffUTest, ReasonSixSavesByItself)
{
    completeSetup(1);
    writeList(DirectoryList::Master, {{QStringLiteral("Host"), folder(QStringLiteral("nofiles"))}});
    // The state says validation is on, with a master folder that holds no validation files.
    state.ValidationOn = true;
    state.MasterDir = env->file(QStringLiteral("nofiles"));
    int offered = 0;
    // The rule hook counts how often it is asked and always chooses to turn validation off.
    dlg->rules().askMissingValidationFiles = [&](const QString&) {
        ++offered;
        return MissingValidationChoice::ValidationOff;
    };
    // showFor(6) finishes and returns Saved with no user action. It asks exactly once, sets
    // validation to No and stores "N".
    EXPECT_EQ(dlg->showFor(6), SettingsDialogOutcome::Saved);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(dlg->validateIndex(), 1);
    EXPECT_EQ(stored(QStringLiteral("Validate")), QStringLiteral("N"));
    EXPECT_FALSE(state.ValidationOn);
    EXPECT_TRUE(state.SettingsAccepted);
}

TEST_F(RegStuffUTest, MissingDataDirectoryAtStartUpHighlightsTheDataList)
{
    completeSetup(1);
    // The data folder is removed and the offer to create it is answered No, so activating for
    // reason 2 marks the data list with the "highlighted" property and gives it the focus.
    ASSERT_TRUE(QDir(state.DataDir).removeRecursively());
    prompts.answer(BtnNo);
    dlg->FormActivate(2);
    showDialog();
    EXPECT_TRUE(dlg->DataCBP->property("highlighted").toBool());
    EXPECT_EQ(QApplication::focusWidget(), dlg->DataCBP);
    dlg->hide();
}
