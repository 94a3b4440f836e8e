// The settings dialog's rules without windows: activation per settings reason, the field
// rules, the save (its checks, what it writes and in which order, the trace file), the
// cancel, and the maintenance of the directory lists.
#include "shell/SettingsDialogRules.h"

#include "SettingsDialogFixture.h"
#include "platform/Process.h"
#include "shell/Settings.h"
#include "shell/SettingsTable.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace qvw;
using test::SettingsDialogFixture;

namespace {

// Suffix of the registry-open error box. The expected text is "Error in opening the registry\r\r"
// followed by this, so that box holds four carriage returns in a row before the support line.
const QString kSupport = QStringLiteral("\r\rPlease call NVX, Inc. for assistance.");

// Builds the expected text of a registry-write failure box for one group of items. For example,
// saveFailure("WSID") gives "Unable to save WSID items in Registry." followed by the support line.
// The write-failure test expects one such box per group, in the order Titan, Data Directory, WSID.
QString saveFailure(const char* items)
{
    return QStringLiteral("Unable to save ") + QLatin1String(items)
           + QStringLiteral(" items in Registry.\r\r Please call D.U.V.,Oza for assistance");
}

// The question shown when a directory is absent. `kind` is "data" for data rows and "Master data"
// for master rows, and the path is printed exactly as it was passed in.
QString missingDir(const char* kind, const QString& path)
{
    return QStringLiteral("The ") + QLatin1String(kind) + QStringLiteral(" directory ") + path
           + QStringLiteral(" does not exist!\r\rDo you wish to create it?");
}

// Builds its rules objects on the fixture's `state`. So whatever activation, save or cancel does
// to the shell state can be checked through `state` afterwards.
class SettingsDialogRulesTest : public SettingsDialogFixture {
protected:
    // Rules opened on the complete setting, with `rows` data rows.
    SettingsDialogRules& opened(int rows = 3)
    {
        // The registry and the shell state get the complete setting before the rules object is
        // built, so that the new object starts from that setting. `dataRows` keeps the rows in
        // their stored order, because a save reorders the stored list.
        dataRows = completeSetup(rows);
        // Each call replaces the earlier rules object. A reference returned by an earlier call
        // must not be used after the next `opened()`.
        m_rules = std::make_unique<SettingsDialogRules>(state);
        // Reason 0 asks nothing, as the activation cases show, so no answers need to be queued
        // before this call.
        m_rules->activate(0);
        return *m_rules;
    }
    // Builds the rules without activating them, for tests that pick the reason themselves. Unlike
    // `opened()`, it keeps an object that already exists.
    SettingsDialogRules& rules()
    {
        if (!m_rules)
            m_rules = std::make_unique<SettingsDialogRules>(state);
        return *m_rules;
    }

    // With three rows, this holds "Data 1".."Data 3" on the folders data1..data3. Entry 0 is the
    // current data directory.
    QList<DirectoryEntry> dataRows;

private:
    // Owns the single rules object. Note that TearDown/SetUp inside a table of cases does not
    // reset it; only `opened()` replaces it.
    std::unique_ptr<SettingsDialogRules> m_rules;
};

} // namespace

// ---- activation ---------------------------------------------------------------------

TEST_F(SettingsDialogRulesTest, FirstRunCreatesTheMainKeyWithItsCreationValues)
{
    // Reason 1 on an empty registry: Save starts enabled, it does not run by itself, and no box is
    // shown.
    const SettingsDialogRules::Activation a = rules().activate(1);
    EXPECT_TRUE(a.saveEnabled);
    EXPECT_FALSE(a.saveAtOnce);
    EXPECT_TRUE(prompts.texts().isEmpty());

    // The creation values expected under the main key. Pgmdir is the fixture's program folder, and
    // HD and LocalDrive both hold "C", the fixture's program drive. The workstation ID, the
    // print-to-file path and the batch values are written as empty strings.
    const QList<QPair<QString, QString>> expected = {
        {"Pgmdir", programDir}, {"WSID", ""},        {"HD", "C"},        {"AutoSelect", "Y"}, {"AutoExit", "Y"},
        {"DowWarn", "67"},      {"CapAltID", "Y"},   {"Validate", "N"},  {"RndLimit", "4"},   {"GroupsReq", "NNN"},
        {"BackupDrv", "A"},     {"RemPrintToFile", ""}, {"FutureDays", "0"}, {"PastDays", "0"}, {"BatchName", ""},
        {"BatchDate", ""},      {"BatchStatus", ""}, {"Neton", "0"},     {"LocalDrive", "C"}, {"EntryMode", "1"},
    };
    // `stored` yields "<absent>" for a name never written, so a missing creation value fails with
    // that text, and the streamed name says which value it was.
    for (const auto& [name, value] : expected)
        EXPECT_EQ(stored(name), value) << name.toStdString();

    // The fields show what the creation chose; the workstation ID stays to be entered.
    EXPECT_EQ(rules().wsid, QString());
    // The radio fields use indexes: `neton` 0 stands for "0" (programs not on the network), and
    // `validate` 1 stands for "N". The save test maps `validate` 0 to "Y".
    EXPECT_EQ(rules().localDrive, QStringLiteral("C"));
    EXPECT_EQ(rules().neton, 0);
    EXPECT_EQ(rules().validate, 1);
    // Activation also sets the shell state's programs location to the created value.
    EXPECT_EQ(state.ProgramsOnNetwork, QStringLiteral("0"));
    EXPECT_TRUE(rules().data.isEmpty());
}

TEST_F(SettingsDialogRulesTest, FirstRunKeepsAnExistingMainKeyAndReportsRegistryFailures)
{
    // Each row rebuilds the fixture, so a main key or a write refusal from an earlier row does not
    // reach the next one.
    struct Case {
        const char* name;
        std::function<void(SettingsDialogRulesTest&)> setup;
        QStringList boxes;
    };
    const std::vector<Case> cases = {
        {"main key already there: nothing written",
         [](SettingsDialogRulesTest& t) { t.mainKeyWith({{"WSID", "K7"}}); }, {}},
        {"the other program holds the registry's lock",
         [](SettingsDialogRulesTest& t) { t.refuseWrites(); },
         {QStringLiteral("Error in opening the registry\r\r") + kSupport}},
        {"no registry access at all",
         [](SettingsDialogRulesTest& t) { t.makeRegistryUnreachable(); },
         {QStringLiteral("Error in opening the registry\r\r") + kSupport}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.setup(*this);
        SettingsDialogRules r(state);
        r.activate(1);
        // An existing key shows no box. Either registry failure shows exactly one error box, and
        // the loop below checks its kind.
        EXPECT_EQ(prompts.texts(), c.boxes);
        for (const auto& box : prompts.shown())
            EXPECT_EQ(box.kind, MsgKind::Error);
    }
    // The existing key kept its value and got no creation values.
    TearDown();
    SetUp();
    mainKeyWith({{"WSID", "K7"}});
    SettingsDialogRules(state).activate(1);
    EXPECT_EQ(stored(QStringLiteral("WSID")), QStringLiteral("K7"));
    EXPECT_EQ(stored(QStringLiteral("AutoSelect")), QStringLiteral("<absent>"));
}

TEST_F(SettingsDialogRulesTest, ActivationPerReason)
{
    struct Case {
        const char* name;
        int reason;
        bool missingData;   // the data directory is gone
        bool missingMaster; // the master directory is gone (validation on)
        // Answers queued for the "does not exist, create it?" question, in the order the boxes
        // appear.
        std::vector<MsgButton> answers;
        SettingsControl focus;
        bool saveAtOnce;
        // Whether the missing folder exists after activation. It exists after Yes, when activation
        // creates it, and stays absent after No.
        bool folderAfterwards;
    };
    const std::vector<Case> cases = {
        {"reason 0: nothing asked", 0, false, false, {}, SettingsControl::None, false, true},
        {"reason 2, not created: data list gets the focus", 2, true, false, {BtnNo}, SettingsControl::DataCBP, false,
         false},
        {"reason 2, created", 2, true, false, {BtnYes}, SettingsControl::None, false, true},
        {"reason 4, not created: master list gets the focus", 4, false, true, {BtnNo}, SettingsControl::MasterCBP,
         false, false},
        {"reason 6: the save runs by itself", 6, false, false, {}, SettingsControl::None, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        completeSetup(1);
        // Validation is on only in the missing-master case, so the master directory matters only
        // there. The master path is only named under the scratch root and never made.
        state.ValidationOn = c.missingMaster;
        state.MasterDir = env->file(QStringLiteral("master"));
        if (c.missingData) {
            // Removes the folder that completeSetup(1) made for the single data row, so activation
            // finds the data directory gone.
            ASSERT_TRUE(QDir(state.DataDir).removeRecursively());
        }
        for (MsgButton b : c.answers)
            prompts.answer(b);
        SettingsDialogRules r(state);
        const SettingsDialogRules::Activation a = r.activate(c.reason);
        EXPECT_EQ(a.focus, c.focus);
        EXPECT_EQ(a.saveAtOnce, c.saveAtOnce);
        // Save starts disabled for every reason in this table, unlike the first run.
        EXPECT_FALSE(a.saveEnabled);
        // The path the question should name. It is used only when one of the two directories is
        // missing.
        const QString asked = c.missingData ? state.DataDir : state.MasterDir;
        if (c.missingData || c.missingMaster) {
            ASSERT_FALSE(prompts.texts().isEmpty());
            EXPECT_EQ(prompts.texts().first(), missingDir(c.missingData ? "data" : "Master data", asked));
            // After No the folder stays absent, and the returned focus sends the user to that
            // list. After Yes it has been made.
            EXPECT_EQ(QFileInfo(asked).isDir(), c.folderAfterwards);
        } else {
            EXPECT_TRUE(prompts.texts().isEmpty());
        }
    }
}

TEST_F(SettingsDialogRulesTest, ActivationFillsTheFieldsAndBothListsInNumberOrder)
{
    completeSetup(1);
    QList<DirectoryEntry> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append({QStringLiteral("Master %1").arg(i), env->file(QStringLiteral("m%1").arg(i))});
    // Twelve master entries, so that the two-digit entry numbers 10 and 11 are included. Their
    // paths are only named, and reason 0 does not check them.
    writeList(DirectoryList::Master, twelve);
    // The state differs from what completeSetup stored (the registry holds LocalDrive "C" and
    // Neton "0"), so the expectations below show that the fields come from the shell state and not
    // from the registry.
    state.ProgramsOnNetwork = QStringLiteral("1");
    state.LocalDrive = QStringLiteral("D");
    state.ValidationOn = true;

    SettingsDialogRules& r = rules();
    r.activate(0);
    EXPECT_EQ(r.wsid, QStringLiteral("AB"));
    EXPECT_EQ(r.localDrive, QStringLiteral("D"));
    EXPECT_EQ(r.neton, 1);
    EXPECT_EQ(r.validate, 0);
    EXPECT_TRUE(r.masterEnabled());
    EXPECT_EQ(r.previousId(), QStringLiteral("AB"));
    // Entries 10 and 11 come last, after 9, so the rows follow entry numbers and not a text order
    // of the keys, where "10" would sort before "2".
    EXPECT_EQ(r.master.rows, twelve); // entries 10 and 11 keep their paths
    EXPECT_EQ(r.master.selected, 0);
    EXPECT_EQ(r.data.rows.size(), 1);
    // A row's display text is its description, four spaces, a bar, three spaces, then its path.
    EXPECT_EQ(directoryDisplayText(r.master.rows[11]),
              QStringLiteral("Master 11    |   ") + env->file(QStringLiteral("m11")));
}

// ---- field rules --------------------------------------------------------------------

TEST_F(SettingsDialogRulesTest, WorkstationIdRules)
{
    const QString twoCharacters = QStringLiteral("Your Workstation ID must contain two characters or digits.");
    // The refusal text names the first character that is not an upper-case letter or a digit. For
    // "Ab" that is "b".
    const auto badCharacter = [](const char* c) {
        return QStringLiteral("You may not use the character ") + QLatin1String(c)
               + QStringLiteral(" in your Workstation ID.\r\rValid characters are A-Z and the digits 0-9.");
    };
    struct Case {
        const char* name;
        const char* typed;
        const char* kept; // the field afterwards
        QStringList boxes;
    };
    // The character check comes before the length check, so "a1" reports "a" and not its length.
    // Surrounding blanks are trimmed first, so " B" becomes "B" and is then refused as one
    // character.
    const std::vector<Case> cases = {
        {"lower-case letter refused", "a1", "a1", {badCharacter("a")}},
        {"second character lower case", "Ab", "Ab", {badCharacter("b")}},
        {"punctuation refused", "A-", "A-", {badCharacter("-")}},
        {"one character", "A", "A", {twoCharacters}},
        {"blank around one character is trimmed", " B", "B", {twoCharacters}},
        {"empty", "", "", {twoCharacters}},
        {"letters and digits", "K7", "K7", {}},
        {"digits only", "42", "42", {}},
        {"the previous ID", "AB", "AB", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        // `opened(1)` per row rebuilds the rules on a fresh complete setting, so the previous ID
        // is "AB" in every row.
        SettingsDialogRules& r = opened(1);
        r.wsid = QLatin1String(c.typed);
        const StepResult step = r.checkWorkstationId();
        EXPECT_EQ(prompts.texts(), c.boxes);
        EXPECT_EQ(r.wsid, QLatin1String(c.kept));
        // The step succeeds exactly when no box was shown. A refusal sends the focus back to the
        // ID field with an error box.
        EXPECT_EQ(step.ok(), c.boxes.isEmpty());
        if (!c.boxes.isEmpty()) {
            EXPECT_EQ(step.focus, SettingsControl::WsidEB);
            EXPECT_EQ(prompts.last().kind, MsgKind::Error);
        }
    }
}

TEST_F(SettingsDialogRulesTest, ChangingAwayFromABatchWithRecordsMustBeConfirmed)
{
    const QString question = QStringLiteral("A remote batch exists for workstation AB.\r"
                                            "You will not be able to access this batch if you change the WSID.\r"
                                            "Do you want to change the WSID?");
    SettingsDialogRules& r = opened(1);
    // The batch for the previous ID "AB" is made in the current data directory after opening, with
    // two records, so changing the ID has records to lose.
    batchWithRecords(state.DataDir, QStringLiteral("AB"), 2);

    prompts.answer(BtnNo);
    r.wsid = QStringLiteral("CD");
    StepResult step = r.checkWorkstationId();
    EXPECT_EQ(prompts.texts(), QStringList{question});
    EXPECT_EQ(prompts.last().buttons, kYesNo);
    // Answering No restores the previous ID in the field.
    EXPECT_EQ(r.wsid, QStringLiteral("AB")) << "No puts the previous ID back";
    EXPECT_EQ(step.focus, SettingsControl::WsidEB);

    prompts.clear();
    prompts.answer(BtnYes);
    r.wsid = QStringLiteral("CD");
    EXPECT_TRUE(r.checkWorkstationId().ok());
    EXPECT_EQ(r.wsid, QStringLiteral("CD"));
    // Leaving the field by pressing Save checks again: the answer stands.
    EXPECT_TRUE(r.checkWorkstationId().ok());
    // The second check asks nothing: the rules object keeps the Yes given for this change, so
    // there is still only the one question.
    EXPECT_EQ(prompts.texts().size(), 1);
}

TEST_F(SettingsDialogRulesTest, NoQuestionWithoutRecordsInThePreviousBatch)
{
    struct Case {
        const char* name;
        std::function<void(SettingsDialogRulesTest&)> setup;
    };
    const std::vector<Case> cases = {
        {"no batch file", [](SettingsDialogRulesTest&) {}},
        {"empty batch", [](SettingsDialogRulesTest& t) { t.batchWithRecords(t.state.DataDir, "AB", 0); }},
        {"batch of another ID", [](SettingsDialogRulesTest& t) { t.batchWithRecords(t.state.DataDir, "XY", 3); }},
        {"not a record file",
         [](SettingsDialogRulesTest& t) {
             // A file that holds plain text instead of a record file. For the workstation ID
             // check, it counts the same as a batch with no records.
             QFile f(t.state.DataDir + QStringLiteral("/TRINAB.RM"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("this is no batch");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SettingsDialogRules& r = opened(1);
        // The setup runs after `opened`, because completeSetup sets `state.DataDir` to the folder
        // the batch must go into.
        c.setup(*this);
        r.wsid = QStringLiteral("CD");
        EXPECT_TRUE(r.checkWorkstationId().ok());
        EXPECT_TRUE(prompts.texts().isEmpty());
    }
}

TEST_F(SettingsDialogRulesTest, LocalDriveRules)
{
    const QString question = QStringLiteral("Are you sure this is a LOCAL DRIVE letter?");
    struct Case {
        const char* name;
        const char* typed;
        std::vector<MsgButton> answers;
        DialogStep step;
        SettingsControl focus;
        const char* kept;
    };
    // Worked cases: "d" becomes "D" and "f" becomes "F" without a question, while "g" and "H"
    // raise the local-drive question. After that question, Yes keeps the letter, No returns the
    // focus to the field, and Cancel ends the program.
    const std::vector<Case> cases = {
        {"lower case letter is upper-cased", "d", {}, DialogStep::Stay, SettingsControl::None, "D"},
        {"F is still local", "f", {}, DialogStep::Stay, SettingsControl::None, "F"},
        {"G confirmed", "g", {BtnYes}, DialogStep::Stay, SettingsControl::None, "G"},
        {"G not confirmed: back to the field", "G", {BtnNo}, DialogStep::Stay, SettingsControl::LocalDrvEB, "G"},
        {"Cancel ends the program", "H", {BtnCancel}, DialogStep::EndProgram, SettingsControl::None, "H"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        SettingsDialogRules& r = opened(1);
        for (MsgButton b : c.answers)
            prompts.answer(b);
        r.localDrive = QLatin1String(c.typed);
        const StepResult step = r.checkLocalDrive();
        EXPECT_EQ(step.step, c.step);
        EXPECT_EQ(step.focus, c.focus);
        EXPECT_EQ(r.localDrive, QLatin1String(c.kept));
        // The question is expected only in the rows that queue an answer, i.e. for letters from G
        // on.
        EXPECT_EQ(prompts.texts(), c.answers.empty() ? QStringList() : QStringList{question});
        if (!c.answers.empty()) {
            EXPECT_EQ(prompts.last().buttons, kYesNoCancel);
        }
    }
}

TEST_F(SettingsDialogRulesTest, ChoosingARowChecksItsFolder)
{
    SettingsDialogRules& r = opened(3);
    // Removes the second row's folder, so choosing that row raises the missing-directory question.
    ASSERT_TRUE(QDir(dataRows[1].path).removeRecursively());
    prompts.answer(BtnNo);
    // After No the choice is refused, and a second box asks for a valid data path.
    EXPECT_FALSE(r.chooseRow(DirectoryList::Data, 1));
    EXPECT_EQ(prompts.texts(), (QStringList{missingDir("data", dataRows[1].path),
                                            QStringLiteral("Please choose a valid directory path for your data.")}));
    // The selection still moves to the refused row even though the choice returned false.
    EXPECT_EQ(r.data.selected, 1);

    prompts.clear();
    // Row 2's folder exists, so it is chosen with no box.
    EXPECT_TRUE(r.chooseRow(DirectoryList::Data, 2));
    EXPECT_TRUE(prompts.texts().isEmpty());

    // A master row is checked as a master directory.
    r.master.load({{QStringLiteral("Gone"), env->file(QStringLiteral("nomaster"))}});
    prompts.answer(BtnNo);
    EXPECT_FALSE(r.chooseRow(DirectoryList::Master, 0));
    EXPECT_EQ(prompts.texts().first(), missingDir("Master data", env->file(QStringLiteral("nomaster"))));
}

// ---- save ---------------------------------------------------------------------------

TEST_F(SettingsDialogRulesTest, SaveWithTheThirdDataRowSelected)
{
    SettingsDialogRules& r = opened(3);
    const QString oldDataDir = state.DataDir;
    // Row 2's folder exists, so it becomes the selection with no box.
    ASSERT_TRUE(r.chooseRow(DirectoryList::Data, 2));

    const StepResult step = r.save();
    EXPECT_EQ(step.step, DialogStep::Close);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();

    // The chosen row is entry 0, the former first row entry 1.
    EXPECT_EQ(storedList(DirectoryList::Data), (QList<DirectoryEntry>{dataRows[2], dataRows[0], dataRows[1]}));
    const QString dataKey = directoryListKey(DirectoryList::Data);
    // Under the list's key, `H_n` holds the path of entry n, `D_n` its description, and Count the
    // number of rows.
    EXPECT_EQ(stored(QStringLiteral("H_0"), dataKey), dataRows[2].path);
    EXPECT_EQ(stored(QStringLiteral("D_1"), dataKey), QStringLiteral("Data 1"));
    EXPECT_EQ(stored(QStringLiteral("Count"), dataKey), QStringLiteral("3"));

    DirectoryEntry alias;
    // The QVWREM alias holds the entry now in force, i.e. the chosen data row.
    ASSERT_EQ(readAliasEntry(Alias::QVWREM, &alias), RegStatus::Ok);
    EXPECT_EQ(alias, dataRows[2]);
    EXPECT_EQ(readAliasEntry(Alias::QVWMAS, &alias), RegStatus::KeyAbsent) << "no master row, no master alias";

    EXPECT_EQ(stored(QStringLiteral("Neton")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("LocalDrive")), QStringLiteral("C"));
    EXPECT_EQ(stored(QStringLiteral("HD")), QStringLiteral("C"));
    EXPECT_EQ(stored(QStringLiteral("WSID")), QStringLiteral("AB"));
    // RemPrintToFile follows the new data directory's path.
    EXPECT_EQ(stored(QStringLiteral("RemPrintToFile")), dataRows[2].path);
    EXPECT_EQ(stored(QStringLiteral("Validate")), QStringLiteral("N"));

    EXPECT_EQ(state.DataDir, dataRows[2].path);
    EXPECT_EQ(state.DataDirDescription, QStringLiteral("Data 3"));
    EXPECT_TRUE(state.SettingsAccepted);
    // The new data directory got the workstation's empty batch.
    EXPECT_TRUE(QFileInfo(dataRows[2].path + QStringLiteral("/TrinAB.rm")).isFile());
    EXPECT_TRUE(QFileInfo(dataRows[2].path + QStringLiteral("/DescAB.rm")).isFile());
    // The trace lies in the data directory that was current when Save was pressed.
    EXPECT_EQ(traceLines(oldDataDir + QStringLiteral("/TRACEAB.DAT")), fullTrace());
    // The dialog now shows the saved order.
    EXPECT_EQ(r.data.rows.first(), dataRows[2]);
    // After the save, the dialog's rows are reloaded in the stored order, with entry 0 selected.
    EXPECT_EQ(r.data.selected, 0);
}

TEST_F(SettingsDialogRulesTest, SaveWritesTheMasterListAndANewWorkstationId)
{
    SettingsDialogRules& r = opened(1);
    // Both master folders hold YClient.LF, so the save finds the validation files and asks nothing
    // about them.
    const QList<DirectoryEntry> masters = {{QStringLiteral("Host A"), masterFolder(QStringLiteral("ma"))},
                                           {QStringLiteral("Host B"), masterFolder(QStringLiteral("mb"))}};
    r.master.load(masters);
    r.master.selected = 1;
    // `validate` 0 stores "Y" and turns validation on. `neton` 1 stores "1".
    r.validate = 0;
    r.wsid = QStringLiteral("K7");
    r.neton = 1;
    r.localDrive = QStringLiteral("D");

    EXPECT_EQ(r.save().step, DialogStep::Close);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    // The selected master "Host B" is stored as entry 0, and the master alias points at it.
    EXPECT_EQ(storedList(DirectoryList::Master), (QList<DirectoryEntry>{masters[1], masters[0]}));
    DirectoryEntry alias;
    ASSERT_EQ(readAliasEntry(Alias::QVWMAS, &alias), RegStatus::Ok);
    EXPECT_EQ(alias, masters[1]);
    EXPECT_EQ(stored(QStringLiteral("WSID")), QStringLiteral("K7"));
    EXPECT_EQ(stored(QStringLiteral("Neton")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("LocalDrive")), QStringLiteral("D"));
    EXPECT_EQ(stored(QStringLiteral("Validate")), QStringLiteral("Y"));
    EXPECT_EQ(state.WorkstationId, QStringLiteral("K7"));
    EXPECT_EQ(state.MasterDir, masters[1].path);
    EXPECT_EQ(state.MasterDirDescription, QStringLiteral("Host B"));
    EXPECT_TRUE(state.ValidationOn);
    EXPECT_EQ(state.LocalDrive, QStringLiteral("D"));
    EXPECT_EQ(state.ProgramsOnNetwork, QStringLiteral("1"));
    // The data directory is unchanged, but it gets a batch file under the new ID, K7.
    EXPECT_TRUE(QFileInfo(state.DataDir + QStringLiteral("/TrinK7.rm")).isFile());
    // The trace is named after the ID in force when Save was pressed.
    EXPECT_EQ(traceLines(state.DataDir + QStringLiteral("/TRACEAB.DAT")), fullTrace());
}

TEST_F(SettingsDialogRulesTest, SaveChecksStopInTheirOrderAndWriteNothing)
{
    struct Case {
        const char* name;
        std::function<void(SettingsDialogRulesTest&, SettingsDialogRules&)> fault;
        std::vector<MsgButton> answers;
        SettingsControl focus;
        QStringList boxes;
        // The label of the last checkpoint the save reaches before it stops.
        const char* lastCheckpoint;
    };
    // A path under the scratch root that is only named, never made.
    const auto gone = [](SettingsDialogRulesTest& t) { return t.scratchPath(QStringLiteral("gone")); };
    // The cases follow the order of the save's checks. An unchosen radio group is -1, and a local
    // drive of one blank counts as empty. Appending a row selects it, so the missing folder
    // becomes the selected data directory.
    const std::vector<Case> cases = {
        {"programs location not chosen", [](auto&, SettingsDialogRules& r) { r.neton = -1; }, {},
         SettingsControl::NetonRG, {}, "976"},
        {"validation not chosen", [](auto&, SettingsDialogRules& r) { r.validate = -1; }, {},
         SettingsControl::ValidateRG, {}, "978"},
        {"local drive empty", [](auto&, SettingsDialogRules& r) { r.localDrive = QStringLiteral(" "); }, {},
         SettingsControl::LocalDrvEB, {}, "981"},
        {"no data directory in the list", [](auto&, SettingsDialogRules& r) { r.data.load({}); }, {},
         SettingsControl::DataCBP, {QStringLiteral("You must have one data directory in your list")}, "983"},
        {"selected data directory missing and not created",
         [gone](SettingsDialogRulesTest& t, SettingsDialogRules& r) { r.data.append({"Gone", gone(t)}); },
         {BtnNo},
         SettingsControl::DataCBP,
         {QStringLiteral("<missing data>"), QStringLiteral("Please choose a valid directory path for your data.")},
         "985"},
        {"selected master directory missing and not created",
         [gone](SettingsDialogRulesTest& t, SettingsDialogRules& r) {
             r.validate = 0;
             r.master.load({{"Gone", gone(t)}});
         },
         {BtnNo},
         SettingsControl::MasterCBP,
         {QStringLiteral("<missing master>"),
          QStringLiteral("Please choose a valid master validation directory path for your data.")},
         "990"},
        {"workstation ID with a lower-case letter", [](auto&, SettingsDialogRules& r) { r.wsid = QStringLiteral("a1"); },
         {}, SettingsControl::WsidEB,
         {QStringLiteral("You may not use the character a in your Workstation ID.\r\r"
                         "Valid characters are A-Z and the digits 0-9.")},
         "1004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Two data rows, so the data list is not empty unless a case empties it.
        SettingsDialogRules& r = opened(2);
        // Taken after `opened`, which itself writes the registry. Any change after this point
        // comes from the save.
        const QByteArray before = registryBytes();
        c.fault(*this, r);
        for (MsgButton b : c.answers)
            prompts.answer(b);
        const StepResult step = r.save();
        EXPECT_EQ(step.step, DialogStep::Stay);
        EXPECT_EQ(step.focus, c.focus);
        QStringList expected = c.boxes;
        // The placeholders are filled here, because the "gone" path is only known once the fixture
        // of this row exists.
        expected.replaceInStrings(QStringLiteral("<missing data>"), missingDir("data", gone(*this)));
        expected.replaceInStrings(QStringLiteral("<missing master>"), missingDir("Master data", gone(*this)));
        EXPECT_EQ(prompts.texts(), expected);
        EXPECT_EQ(registryBytes(), before);
        EXPECT_FALSE(state.SettingsAccepted);
        const QStringList trace = traceLines(state.DataDir + QStringLiteral("/TRACEAB.DAT"));
        const QStringList full = fullTrace();
        // The trace runs up to and including the stopping checkpoint. For "978", indexOf gives 2,
        // and mid(0, 3) yields Initialize, 976, 978.
        EXPECT_EQ(trace, full.mid(0, full.indexOf(QLatin1String(c.lastCheckpoint)) + 1));
    }
}

TEST_F(SettingsDialogRulesTest, MissingValidationFilesAreOfferedOncePerRun)
{
    SettingsDialogRules& r = opened(1);
    const QString empty = folder(QStringLiteral("nofiles"));
    int offered = 0;
    MissingValidationChoice answer = MissingValidationChoice::ReEnter;
    // Counts the offers and checks that the question names the master folder without validation
    // files.
    r.askMissingValidationFiles = [&](const QString& dir) {
        EXPECT_EQ(dir, empty);
        ++offered;
        return answer;
    };
    r.validate = 0;
    // A master folder with no YClient.LF in it.
    r.master.load({{QStringLiteral("Host"), empty}});
    const QByteArray before = registryBytes();

    // Entry 0: back to the master list, nothing saved.
    StepResult step = r.save();
    EXPECT_EQ(step.focus, SettingsControl::MasterCBP);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(registryBytes(), before);

    // Not offered again: the save goes on with validation on.
    step = r.save();
    EXPECT_EQ(step.step, DialogStep::Close);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(stored(QStringLiteral("Validate")), QStringLiteral("Y"));
    EXPECT_EQ(state.MasterDir, empty);
}

TEST_F(SettingsDialogRulesTest, MissingValidationFilesAnsweredWithValidationOff)
{
    SettingsDialogRules& r = opened(1);
    r.askMissingValidationFiles = [](const QString&) { return MissingValidationChoice::ValidationOff; };
    r.validate = 0;
    // Set beforehand so that its being false afterwards shows that the save turned validation off.
    state.ValidationOn = true;
    r.master.load({{QStringLiteral("Host"), folder(QStringLiteral("nofiles"))}});
    EXPECT_EQ(r.save().step, DialogStep::Close);
    EXPECT_EQ(r.validate, 1);
    EXPECT_EQ(stored(QStringLiteral("Validate")), QStringLiteral("N"));
    EXPECT_FALSE(state.ValidationOn);
    EXPECT_TRUE(r.missingValidationOffered());
}

// Fixed fault: the edited ID and data directory used to become current even when their
// batch files could not be made, so the main window went on to open a batch that did not
// exist. The workstation now keeps its old lists and values, as the registry does.
TEST_F(SettingsDialogRulesTest, BatchTemplatesThatCannotBeCopiedKeepTheOldSettings)
{
    SettingsDialogRules& r = opened(2);
    // Without the Trin.rm template, copying the batch file for the new ID fails.
    ASSERT_TRUE(QFile::remove(programDir + QStringLiteral("/Trin.rm")));
    r.data.selected = 1;
    r.wsid = QStringLiteral("CD");
    // Each answer goes to one failure box. Three identical boxes show that Help, like Yes, tries
    // the copy again, and No ends the retries.
    prompts.answerAll({BtnYes, BtnHelp, BtnNo}); // retry twice, then give up

    // The dialog still closes, but the settings are not accepted.
    EXPECT_EQ(r.save().step, DialogStep::Close);
    const QString copyFailure = QStringLiteral("Unable to copy ") + programDir + QStringLiteral("/Trin.rm to ")
                                + dataRows[1].path + QStringLiteral("/TrinCD.rm.  Retry?");
    EXPECT_EQ(prompts.texts(), (QStringList{copyFailure, copyFailure, copyFailure}));
    EXPECT_EQ(prompts.last().buttons, BtnYes | BtnNo | BtnHelp);
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);

    // The stored data list, the WSID and the shell state keep their values from before the save.
    EXPECT_EQ(storedList(DirectoryList::Data), dataRows);
    EXPECT_EQ(stored(QStringLiteral("WSID")), QStringLiteral("AB"));
    DirectoryEntry alias;
    ASSERT_EQ(readAliasEntry(Alias::QVWREM, &alias), RegStatus::Ok);
    EXPECT_EQ(alias, dataRows[0]) << "the alias is put back from entry 0 of the stored list";
    EXPECT_EQ(state.DataDir, dataRows[0].path);
    EXPECT_EQ(state.WorkstationId, QStringLiteral("AB"));
    EXPECT_FALSE(state.SettingsAccepted);
    // Neither the target file nor a ".part" file is left in the chosen folder.
    EXPECT_FALSE(QFileInfo(dataRows[1].path + QStringLiteral("/TrinCD.rm")).exists());
    EXPECT_FALSE(QFileInfo(dataRows[1].path + QStringLiteral("/TrinCD.rm.part")).exists());

    const QStringList trace = traceLines(dataRows[0].path + QStringLiteral("/TRACEAB.DAT"));
    const QStringList full = fullTrace();
    const QStringList tail{QStringLiteral("1330"), QStringLiteral("1347")};
    // The trace runs through checkpoint 1052, then jumps straight to the last two checkpoints,
    // 1330 and 1347.
    EXPECT_EQ(trace, full.mid(0, full.indexOf(QLatin1String("1052")) + 1) + tail);
}

TEST_F(SettingsDialogRulesTest, RegistryWriteFailuresAreReportedOneByOne)
{
    SettingsDialogRules& r = opened(2);
    r.data.selected = 1;
    // Registry writes are refused after opening, so each write step of the save fails on its own.
    refuseWrites();
    EXPECT_EQ(r.save().step, DialogStep::Close);
    // One error box for each failed group, in the order the save writes them.
    EXPECT_EQ(prompts.texts(), (QStringList{saveFailure("Titan"), saveFailure("Data Directory"), saveFailure("WSID")}));
    for (const auto& box : prompts.shown())
        EXPECT_EQ(box.kind, MsgKind::Error);
    // The save itself went to its end.
    EXPECT_TRUE(state.SettingsAccepted);
    // The stored list is unchanged because none of the writes got through.
    EXPECT_EQ(storedList(DirectoryList::Data), dataRows);
}

TEST_F(SettingsDialogRulesTest, TheTraceNeedsADataDirectory)
{
    // First run: nowhere to put the trace; the save goes on and the root gets nothing.
    SettingsDialogRules& r = rules();
    // The first run has no data directory yet, so the save has no folder to hold a trace file.
    r.activate(1);
    r.wsid = QStringLiteral("AB");
    r.data.append({QStringLiteral("Data"), folder(QStringLiteral("first"))});
    EXPECT_EQ(r.save().step, DialogStep::Close);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(state.SettingsAccepted);
    EXPECT_EQ(stored(QStringLiteral("WSID")), QStringLiteral("AB"));
    // No trace file ends up at the file-system root for lack of a data directory.
    EXPECT_FALSE(QFileInfo(QStringLiteral("/TRACE.DAT")).exists());

    // The next save writes its trace into the data directory, rewriting it each time.
    r.activate(0);
    // Stops the save at its first check, so the trace holds only Initialize and 976.
    r.neton = -1;
    r.save();
    EXPECT_EQ(traceLines(state.DataDir + QStringLiteral("/TRACEAB.DAT")), (QStringList{"Initialize", "976"}));
    r.neton = 0;
    // A complete save then replaces the short trace with the full one instead of appending to it.
    r.save();
    EXPECT_EQ(traceLines(state.DataDir + QStringLiteral("/TRACEAB.DAT")), fullTrace());
}

TEST_F(SettingsDialogRulesTest, DiagnosticBoxes)
{
    SettingsDialogRules& r = opened(1);
    // With diagnostics on, activation shows a box naming the reason, and the save shows two plain
    // boxes: a summary of the fields and the active control.
    r.diagnostics = true;
    r.activate(2);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("in regstuff whyreg is 2")});
    prompts.clear();
    r.save();
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_TRUE(prompts.texts()[0].startsWith(QStringLiteral("NetonRG = 0\rValidateRG = 1\rLocal Drive = C\r"
                                                             "Data Directories = 1\r1st Data directory = ")));
    // The master index is -1 because the master list is empty.
    EXPECT_TRUE(prompts.texts()[0].endsWith(QStringLiteral("Master Index = -1\rYClient.Lf looked for in ")));
    EXPECT_EQ(prompts.texts()[1], QStringLiteral("Active control is SaveBB"));
    EXPECT_EQ(prompts.last().kind, MsgKind::Plain);
}

// ---- cancel -------------------------------------------------------------------------

TEST_F(SettingsDialogRulesTest, CancelCases)
{
    // The warning shown when the shell state lacks the workstation ID, the local drive or an
    // existing data directory.
    const QString mustEnter = QStringLiteral("Before you can run QUORVEL Remote you must enter a valid \r\r"
                                             "Workstation ID \rLocal drive letter \rData directory path \r");
    const QString masterPath = QStringLiteral("If you specify a Master Validation data path,\rit must be a valid path.");
    struct Case {
        const char* name;
        std::function<void(SettingsDialogRulesTest&)> setup;
        std::vector<MsgButton> answers;
        DialogStep step;
        bool accepted;
        QStringList boxes;
    };
    // After the warning, OK keeps the dialog open and Abort closes it without accepting. A missing
    // master directory counts only with validation on.
    const std::vector<Case> cases = {
        {"valid settings", [](auto&) {}, {}, DialogStep::Close, true, {}},
        {"no workstation ID, OK: back to the dialog", [](auto& t) { t.state.WorkstationId.clear(); }, {BtnOk},
         DialogStep::Stay, true, {mustEnter}},
        {"no local drive, Abort", [](auto& t) { t.state.LocalDrive.clear(); }, {BtnAbort}, DialogStep::Close, false,
         {mustEnter}},
        {"data directory missing, Abort",
         [](auto& t) { t.state.DataDir = t.scratchPath(QStringLiteral("gone")); }, {BtnAbort}, DialogStep::Close, false,
         {mustEnter}},
        {"master directory missing, OK",
         [](auto& t) {
             t.state.ValidationOn = true;
             t.state.MasterDir = t.scratchPath(QStringLiteral("gone"));
         },
         {BtnOk}, DialogStep::Stay, true, {masterPath}},
        {"master directory missing, Abort",
         [](auto& t) {
             t.state.ValidationOn = true;
             t.state.MasterDir = t.scratchPath(QStringLiteral("gone"));
         },
         {BtnAbort}, DialogStep::Close, false, {masterPath}},
        {"master directory missing with validation off", [](auto& t) { t.state.MasterDir = QStringLiteral("/nowhere"); },
         {}, DialogStep::Close, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SettingsDialogRules& r = opened(2);
        c.setup(*this);
        // Edits that Cancel throws away.
        r.wsid = QStringLiteral("ZZ");
        r.data.selected = 1;
        r.data.append({QStringLiteral("New"), folder(QStringLiteral("new"))});
        // Cancel writes nothing in any case, so the registry bytes must match this snapshot.
        const QByteArray before = registryBytes();
        for (MsgButton b : c.answers)
            prompts.answer(b);
        const StepResult step = r.cancel();
        EXPECT_EQ(step.step, c.step);
        EXPECT_EQ(state.SettingsAccepted, c.accepted);
        EXPECT_EQ(prompts.texts(), c.boxes);
        for (const auto& box : prompts.shown()) {
            // Every cancel box is a warning with OK and Abort.
            EXPECT_EQ(box.kind, MsgKind::Warning);
            EXPECT_EQ(box.buttons, BtnOk | BtnAbort);
        }
        EXPECT_EQ(registryBytes(), before);
        if (c.step == DialogStep::Close) {
            // On close, the ID field shows the shell state's ID again.
            EXPECT_EQ(r.wsid, state.WorkstationId) << "the previous ID is put back";
        }
    }
}

// ---- list maintenance ---------------------------------------------------------------

TEST_F(SettingsDialogRulesTest, DirectoryRowsKeepASelection)
{
    const DirectoryEntry a{QStringLiteral("A"), QStringLiteral("/a")};
    const DirectoryEntry b{QStringLiteral("B"), QStringLiteral("/b")};
    const DirectoryEntry c{QStringLiteral("C"), QStringLiteral("/c")};
    DirectoryRows rows;
    EXPECT_EQ(rows.current(), nullptr);
    rows.append(a);
    rows.append(b);
    rows.append(c);
    EXPECT_EQ(rows.selected, 2) << "an added row is selected";
    // With the last row selected, `selectedFirst` puts it first and keeps the others in order: c,
    // a, b.
    EXPECT_EQ(rows.selectedFirst(), (QList<DirectoryEntry>{c, a, b}));
    rows.selected = 1;
    // Replaces row 1 in place, without moving the selection.
    rows.replaceSelected({QStringLiteral("B2"), QStringLiteral("/b2")});
    EXPECT_EQ(rows.rows[1].description, QStringLiteral("B2"));
    rows.removeSelected();
    EXPECT_EQ(rows.selected, 0) << "the row before the removed one";
    rows.removeSelected();
    EXPECT_EQ(rows.selected, 0) << "the first when there is none before";
    // The first removal took B2, and the second took a, the row then at index 0.
    EXPECT_EQ(rows.rows, QList<DirectoryEntry>{c});
    rows.removeSelected();
    EXPECT_TRUE(rows.isEmpty());
    // An empty list selects -1.
    EXPECT_EQ(rows.selected, -1);

    rows.load({a, b});
    // Paths are compared after cleaning, so "/b/" matches "/b" and "/a/./" matches "/a". The given
    // row index is skipped, and -1 skips none.
    EXPECT_TRUE(rows.holdsPath(QStringLiteral("/b/"), -1));
    EXPECT_TRUE(rows.holdsPath(QStringLiteral("/a/./"), 1));
    EXPECT_FALSE(rows.holdsPath(QStringLiteral("/a"), 0)) << "the edited row itself does not count";
    // "/ab" does not match "/a": a path that only begins like another counts as a different path.
    EXPECT_FALSE(rows.holdsPath(QStringLiteral("/ab"), -1));
}

TEST_F(SettingsDialogRulesTest, DeleteAsksWithTheRowAndItsList)
{
    SettingsDialogRules& r = opened(3);
    r.master.load({{QStringLiteral("Host"), QStringLiteral("/host")}});
    r.data.selected = 1;

    prompts.answer(BtnCancel);
    // Cancel refuses the delete and leaves all three rows.
    EXPECT_FALSE(r.deleteSelected(DirectoryList::Data));
    EXPECT_EQ(r.data.rows.size(), 3);
    // The box names the row's description and path, then the list: "Data Data Directory" for data
    // rows.
    EXPECT_EQ(prompts.last().text, QStringLiteral("You are about to DELETE the following data directory\r\rData 2\r")
                                       + dataRows[1].path + QStringLiteral("\r\rfrom your Data Data Directory list."));
    EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
    EXPECT_EQ(prompts.last().buttons, kOkCancel);

    prompts.answer(BtnOk);
    EXPECT_TRUE(r.deleteSelected(DirectoryList::Data));
    EXPECT_EQ(r.data.rows, (QList<DirectoryEntry>{dataRows[0], dataRows[2]}));
    // Deleting row 1 selects row 0, the row before it.
    EXPECT_EQ(r.data.selected, 0);

    prompts.answer(BtnOk);
    EXPECT_TRUE(r.deleteSelected(DirectoryList::Master));
    EXPECT_EQ(prompts.last().text, QStringLiteral("You are about to DELETE the following data directory\r\rHost\r/host"
                                                  "\r\rfrom your Master Validation Data Directory list."));
    EXPECT_TRUE(r.master.isEmpty());
}

TEST_F(SettingsDialogRulesTest, TwelveRowsAreStoredNumberedZeroToEleven)
{
    SettingsDialogRules& r = opened(1);
    for (int i = 2; i <= 12; ++i)
        r.data.append({QStringLiteral("Data %1").arg(i), folder(QStringLiteral("data%1").arg(i))});
    // Selects the twelfth row, "Data 12", so it is stored as entry 0.
    r.data.selected = 11;
    EXPECT_EQ(r.save().step, DialogStep::Close);

    const QString key = directoryListKey(DirectoryList::Data);
    EXPECT_EQ(stored(QStringLiteral("Count"), key), QStringLiteral("12"));
    EXPECT_EQ(stored(QStringLiteral("D_0"), key), QStringLiteral("Data 12"));
    // Entries 1 to 11 hold rows 1 to 11 of the dialog, which after the save are "Data 1" to "Data
    // 11" in order.
    for (int n = 1; n < 12; ++n) {
        EXPECT_EQ(stored(QStringLiteral("D_%1").arg(n), key), QStringLiteral("Data %1").arg(n));
        EXPECT_EQ(stored(QStringLiteral("H_%1").arg(n), key), r.data.rows[n].path);
    }
    // Entry numbers stop at 11, so there is no D_12.
    EXPECT_EQ(stored(QStringLiteral("D_12"), key), QStringLiteral("<absent>"));
    EXPECT_EQ(storedList(DirectoryList::Data), r.data.rows);
}

TEST_F(SettingsDialogRulesTest, NewEntryChecks)
{
    DirectoryRows rows;
    rows.load({{QStringLiteral("One"), QStringLiteral("/one")}, {QStringLiteral("Two"), QStringLiteral("/two")}});
    struct Case {
        const char* name;
        int editRow;
        DirectoryEntry entry;
        EntryCheck check;
    };
    // A description of blanks counts as empty. `editRow` names the row being edited, whose own
    // path does not count; -1 means a new entry. A trailing slash does not keep "/two/" apart from
    // "/two".
    const std::vector<Case> cases = {
        {"new folder", -1, {"Three", "/three"}, EntryCheck::Ok},
        {"empty description", -1, {"  ", "/three"}, EntryCheck::EmptyDescription},
        {"a second entry with a path already there", -1, {"Again", "/two"}, EntryCheck::PathInUse},
        {"editing a row keeps its own path", 1, {"Second", "/two"}, EntryCheck::Ok},
        {"editing a row onto another row's path", 0, {"First", "/two/"}, EntryCheck::PathInUse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        EXPECT_EQ(checkNewEntry(rows, c.editRow, c.entry), c.check);
        // Only a path already in use shows a box.
        EXPECT_EQ(prompts.texts(), c.check == EntryCheck::PathInUse
                                       ? QStringList{QStringLiteral("Directory path already exists")}
                                       : QStringList());
    }
    // The caption of the entry window depends on the list and on whether a row is added or edited.
    EXPECT_EQ(addDataCaption(DirectoryList::Data, false), QStringLiteral("Add Data Directory to Remote Data Directory List"));
    EXPECT_EQ(addDataCaption(DirectoryList::Master, true), QStringLiteral("Edit Remote Master Directory List"));
}

TEST_F(SettingsDialogRulesTest, EnteredPathThatDoesNotExist)
{
    const QString another = QStringLiteral("Do you want to choose another data directory?");
    const QString exitQuestion = QStringLiteral("Do you want to exit QUORVEL remote?");
    struct Case {
        const char* name;
        std::vector<MsgButton> answers;
        PathAnswer answer;
        int boxes;
    };
    // After the missing-path question, Yes makes the folder. After No comes the "another
    // directory?" question: Yes picks another, and No leads to the exit question, where Yes ends
    // the program and No declines.
    const std::vector<Case> cases = {
        {"created", {BtnYes}, PathAnswer::Accepted, 2},
        {"another one", {BtnNo, BtnYes}, PathAnswer::ChooseAnother, 2},
        {"neither another nor exit", {BtnNo, BtnNo, BtnNo}, PathAnswer::Declined, 3},
        {"exit", {BtnNo, BtnNo, BtnYes}, PathAnswer::EndProgram, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        // A distinct path per case that does not exist yet, so each case starts from the
        // missing-directory question.
        const QString path = env->file(QStringLiteral("entered/") + QLatin1String(c.name));
        for (MsgButton b : c.answers)
            prompts.answer(b);
        EXPECT_EQ(checkEnteredPath(path, DirectoryList::Data), c.answer);
        ASSERT_EQ(prompts.texts().size(), c.boxes);
        EXPECT_EQ(prompts.texts()[0], missingDir("data", path));
        if (c.answer != PathAnswer::Accepted) {
            EXPECT_EQ(prompts.texts()[1], another);
        }
        if (c.boxes == 3) {
            EXPECT_EQ(prompts.texts()[2], exitQuestion);
        }
        // The folder exists only when the answer made it.
        EXPECT_EQ(QFileInfo(path).isDir(), c.answer == PathAnswer::Accepted);
    }
    prompts.clear();
    // An existing directory is accepted with no box.
    EXPECT_EQ(checkEnteredPath(env->path(), DirectoryList::Master), PathAnswer::Accepted);
    EXPECT_TRUE(prompts.texts().isEmpty());
}

// A relative path once went into the lists as typed, and the start-up's upper-casing of
// its first letter then made "data" into a folder "Data" that does not exist.
TEST(EnteredPaths, AreKeptAbsolute)
{
    // Relative paths are resolved against this program folder and cleaned. For example,
    // "./data/../remote" becomes base + "/remote", and "../data" becomes "/srv/quorvel/data".
    const QString base = QStringLiteral("/srv/quorvel/program");
    const QString home = QDir::homePath();
    struct Case {
        const char* name;
        QString typed;
        QString base;
        QString taken;
    } const cases[] = {
        {"absolute, as typed", QStringLiteral("/srv/data/"), base, QStringLiteral("/srv/data/")},
        {"absolute with its letter case", QStringLiteral("/srv/data"), base, QStringLiteral("/srv/data")},
        {"relative, from the program folder", QStringLiteral("data"), base, base + QStringLiteral("/data")},
        {"relative with dot parts", QStringLiteral("./data/../remote"), base, base + QStringLiteral("/remote")},
        {"up from the program folder", QStringLiteral("../data"), base, QStringLiteral("/srv/quorvel/data")},
        {"home folder", QStringLiteral("~/data"), base, home + QStringLiteral("/data")},
        {"the home folder itself", QStringLiteral("~"), base, home},
        {"no base: the running program's folder", QStringLiteral("data"), QString(),
         QDir::cleanPath(programDir() + QStringLiteral("/data"))},
        {"empty stays empty", QString(), base, QString()},
    };
    // An empty entry stays empty, and no folder is checked or made along the way.
    for (const Case& c : cases)
        EXPECT_EQ(absoluteEnteredPath(c.typed, c.base), c.taken) << c.name;
}
