// File "&Settings" and the settings dialog at start-up, with the dialog shown modally and
// answered from a zero timer, and the main window's part recorded through the hooks.
#include "shell/SettingsCommand.h"

#include "SettingsDialogFixture.h"
#include "shell/RegStuffU.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace qvw;
using test::SettingsDialogFixture;

namespace {

// The restart message is split into two lines with "\r". The two spaces after "application" are
// part of the expected text.
const QString kRestart = QStringLiteral("The changes you have made require that the application\r"
                                        "be restarted.  The application will be terminated now.");

// Every hook adds a short text to `calls`, so each test checks both which main-window steps ran
// and their order.
class SettingsCommandTest : public SettingsDialogFixture {
protected:
    void SetUp() override
    {
        SettingsDialogFixture::SetUp();
        dlg = std::make_unique<TRegStuffF>(nullptr, state);
        // These fields are reset here because the case loops call TearDown and SetUp again on the
        // same object. Member initializers run only once.
        calls.clear();
        discardAnswer = true;
        idCheck = IdChangeCheck::Accepted;
        reopenOk = true;
        // Returning false means the user keeps the unsaved entry, and the command then stops.
        hooks.confirmDiscardChanges = [this] {
            calls << QStringLiteral("discard?");
            return discardAnswer;
        };
        hooks.applyValidationOff = [this] { calls << QStringLiteral("validation off"); };
        hooks.checkWorkstationIdChange = [this](const QString& oldId, const QString& newId) {
            calls << QStringLiteral("check %1->%2").arg(oldId, newId);
            return idCheck;
        };
        hooks.showWorkstationId = [this](const QString& label) { calls << QStringLiteral("label '%1'").arg(label); };
        hooks.rebuildOtherUsersBatches = [this] { calls << QStringLiteral("other users"); };
        hooks.reopenBatch = [this](const QString& id) {
            calls << QStringLiteral("reopen ") + id;
            return reopenOk;
        };
        hooks.startCompanion = [this] { calls << QStringLiteral("companion"); };
    }
    void TearDown() override
    {
        dlg.reset();
        SettingsDialogFixture::TearDown();
    }

    // Runs File "&Settings"; `user` acts on the shown dialog.
    SettingsCommandResult run(std::function<void(TRegStuffF&)> user)
    {
        QTimer::singleShot(0, dlg.get(), [this, user] {
            if (dlg->isVisible())
                user(*dlg);
        });
        return runSettingsCommand(*dlg, hooks);
    }

    std::unique_ptr<TRegStuffF> dlg;
    SettingsCommandHooks hooks;
    QStringList calls;
    bool discardAnswer = true;
    IdChangeCheck idCheck = IdChangeCheck::Accepted;
    bool reopenOk = true;
};

// The ID is set with setText and Save's handler is called directly, so no field exit check runs
// first.
void saveWithId(TRegStuffF& d, const QString& id)
{
    d.WsidEB->setText(id);
    d.SaveBBClick();
}

} // namespace

TEST_F(SettingsCommandTest, KeepingTheUnsavedEntryShowsNothing)
{
    completeSetup(1);
    discardAnswer = false;
    // The dialog is never shown here, so the command is run without the timer.
    const SettingsCommandResult r = runSettingsCommand(*dlg, hooks);
    EXPECT_EQ(r.outcome, SettingsCommandOutcome::NotRun);
    EXPECT_EQ(calls, QStringList{QStringLiteral("discard?")});
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(SettingsCommandTest, CancelGoesOnAndStartsTheCompanion)
{
    completeSetup(1);
    // Cancel is Done and starts the companion, with no prompt.
    const SettingsCommandResult r = run([](TRegStuffF& d) { d.CancelBBClick(); });
    EXPECT_EQ(r.outcome, SettingsCommandOutcome::Done);
    EXPECT_TRUE(r.companionStarted);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("discard?"), QStringLiteral("companion")}));
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(SettingsCommandTest, ChangesThatNeedARestartEndTheProgram)
{
    struct Case {
        const char* name;
        std::function<void(SettingsCommandTest&)> setup;
        std::function<void(TRegStuffF&)> user;
    };
    const std::vector<Case> cases = {
        {"another data directory", [](auto&) {},
         [](TRegStuffF& d) {
             // The second data row is chosen, so the stored data folder changes when Save is
             // clicked.
             d.DataCBP->setCurrentIndex(1);
             d.SaveBBClick();
         }},
        {"validation switched on",
         [](SettingsCommandTest& t) {
             // A master row is written so that switching validation on has a folder to use.
             t.writeList(DirectoryList::Master, {{QStringLiteral("Host"), t.masterFolder(QStringLiteral("host"))}});
         },
         [](TRegStuffF& d) {
             d.findChild<QRadioButton*>(QStringLiteral("ValidateRG0"))->click();
             d.SaveBBClick();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh fixture and dialog.
        TearDown();
        SetUp();
        completeSetup(2);
        c.setup(*this);
        const SettingsCommandResult r = run(c.user);
        EXPECT_EQ(r.outcome, SettingsCommandOutcome::EndProgram);
        EXPECT_EQ(prompts.texts(), QStringList{kRestart});
        EXPECT_EQ(prompts.last().kind, MsgKind::Information);
        // Only the discard question runs, so the companion is not started when the program must
        // restart.
        EXPECT_EQ(calls, QStringList{QStringLiteral("discard?")}) << "no companion start";
    }
}

TEST_F(SettingsCommandTest, EndingTheDialogWithoutUsableSettingsEndsTheProgram)
{
    completeSetup(1);
    // The data folder is pointed at a path that does not exist. Abort on the warning leaves the
    // settings unusable, and the command ends the program.
    state.DataDir = env->file(QStringLiteral("gone"));
    prompts.answer(BtnAbort);
    const SettingsCommandResult r = run([](TRegStuffF& d) { d.CancelBBClick(); });
    EXPECT_EQ(r.outcome, SettingsCommandOutcome::EndProgram);
    EXPECT_FALSE(state.SettingsAccepted);
    EXPECT_EQ(calls, QStringList{QStringLiteral("discard?")});
}

TEST_F(SettingsCommandTest, ValidationSwitchedOff)
{
    completeSetup(1);
    const QString host = masterFolder(QStringLiteral("host"));
    writeList(DirectoryList::Master, {{QStringLiteral("Host"), host}});
    state.ValidationOn = true;
    state.MasterDir = host;
    const SettingsCommandResult r = run([](TRegStuffF& d) {
        d.findChild<QRadioButton*>(QStringLiteral("ValidateRG1"))->click();
        d.SaveBBClick();
    });
    EXPECT_EQ(r.outcome, SettingsCommandOutcome::Done);
    EXPECT_TRUE(r.validationSwitchedOff);
    // Turning validation off runs its hook before the companion starts.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("discard?"), QStringLiteral("validation off"), QStringLiteral("companion")}));
    EXPECT_EQ(stored(QStringLiteral("Validate")), QStringLiteral("N"));
}

TEST_F(SettingsCommandTest, AcceptedChangeOfWorkstationId)
{
    completeSetup(1);
    const SettingsCommandResult r = run([](TRegStuffF& d) { saveWithId(d, QStringLiteral("CD")); });
    EXPECT_EQ(r.outcome, SettingsCommandOutcome::Done);
    EXPECT_TRUE(r.workstationIdChanged);
    EXPECT_TRUE(r.companionStarted);
    // An accepted ID runs, in order: the check, the label (padded to " CD  "), the other users'
    // batches, reopening the batch under the new ID, and then the companion.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("discard?"), QStringLiteral("check AB->CD"), QStringLiteral("label ' CD  '"),
                                  QStringLiteral("other users"), QStringLiteral("reopen CD"), QStringLiteral("companion")}));
    EXPECT_EQ(state.WorkstationId, QStringLiteral("CD"));
    EXPECT_EQ(stored(QStringLiteral("WSID")), QStringLiteral("CD"));
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(SettingsCommandTest, RefusedChangeOfWorkstationId)
{
    struct Case {
        const char* name;
        IdChangeCheck check;
        SettingsCommandOutcome outcome;
    };
    // Both refusals leave the ID as "AB". Only EndProgram, where the old ID could not be stored,
    // ends the program.
    const std::vector<Case> cases = {
        {"in use elsewhere: the old ID stays", IdChangeCheck::Refused, SettingsCommandOutcome::Done},
        {"and the old ID could not be stored", IdChangeCheck::EndProgram, SettingsCommandOutcome::EndProgram},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        completeSetup(1);
        idCheck = c.check;
        const SettingsCommandResult r = run([](TRegStuffF& d) { saveWithId(d, QStringLiteral("CD")); });
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_TRUE(r.idChangeRefused);
        EXPECT_FALSE(r.companionStarted);
        EXPECT_EQ(state.WorkstationId, QStringLiteral("AB"));
        // After a refusal no label, batch or companion hook runs.
        EXPECT_EQ(calls, (QStringList{QStringLiteral("discard?"), QStringLiteral("check AB->CD")}));
    }
}

TEST_F(SettingsCommandTest, TheIniFileKeepsItsWorkstationId)
{
    completeSetup(1);
    // An ini file that names WSID=AB keeps the old ID in force. The user is told to update it, and
    // the batch and label stay on "AB".
    QFile ini(env->file(QStringLiteral("windows/QVWR.Ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Setup]\nWSID=AB\n");
    ini.close();
    const SettingsCommandResult r = run([](TRegStuffF& d) { saveWithId(d, QStringLiteral("CD")); });
    EXPECT_EQ(r.outcome, SettingsCommandOutcome::Done);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Please be certain to update your QVWR.INI file to reflect "
                                                          "the change of workstation ID you have just requested.")});
    EXPECT_EQ(state.WorkstationId, QStringLiteral("AB"));
    EXPECT_TRUE(calls.contains(QStringLiteral("reopen AB")));
    EXPECT_TRUE(calls.contains(QStringLiteral("label ' AB  '")));
}

TEST_F(SettingsCommandTest, ABatchThatCannotBeOpenedSkipsTheCompanion)
{
    completeSetup(1);
    // The batch cannot be reopened, so the command still ends as Done, but without starting the
    // companion.
    reopenOk = false;
    const SettingsCommandResult r = run([](TRegStuffF& d) { saveWithId(d, QStringLiteral("CD")); });
    EXPECT_EQ(r.outcome, SettingsCommandOutcome::Done);
    EXPECT_FALSE(r.companionStarted);
    EXPECT_EQ(calls.last(), QStringLiteral("reopen CD"));
}

TEST_F(SettingsCommandTest, StartUpDialog)
{
    struct Case {
        const char* name;
        std::vector<MsgButton> answers;
        std::function<void(TRegStuffF&)> user;
        bool accepted;
        bool endProgram;
    };
    const std::vector<Case> cases = {
        // The missing data directory is created at activation; Cancel keeps the old settings.
        {"created, then cancelled", {BtnYes}, [](TRegStuffF& d) { d.CancelBBClick(); }, true, false},
        {"not created, cancelled with Abort", {BtnNo, BtnAbort}, [](TRegStuffF& d) { d.CancelBBClick(); }, false,
         false},
        {"drive question cancelled",
         {BtnYes, BtnOk, BtnCancel},
         [](TRegStuffF& d) {
             d.LocalDrvEB->setText(QStringLiteral("K"));
             // The exit handler is called directly, as if the user had left the field.
             d.LocalDrvEBExit();
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        completeSetup(1);
        ASSERT_TRUE(QDir(state.DataDir).removeRecursively());
        state.SettingsReason = 2;
        for (MsgButton b : c.answers)
            prompts.answer(b);
        // The lambda captures `c` by reference. This holds because `c` outlives runSettingsDialog,
        // where the timer fires.
        QTimer::singleShot(0, dlg.get(), [this, &c] {
            if (dlg->isVisible())
                c.user(*dlg);
        });
        const SettingsDialogResult r = runSettingsDialog(*dlg, 2);
        EXPECT_EQ(r.accepted, c.accepted);
        EXPECT_EQ(r.endProgram, c.endProgram);
        // The settings reason is cleared to 0 only when the settings are accepted, and otherwise
        // stays 2.
        EXPECT_EQ(state.SettingsReason, c.accepted ? 0 : 2);
        // Every queued answer must have been used, which proves that each expected prompt was
        // shown.
        EXPECT_EQ(prompts.pendingAnswers(), 0);
    }
}
