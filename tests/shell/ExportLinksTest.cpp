// The start of an export on real widgets: the folder browser in export mode (caption,
// employees, cut-off date, audit box and printer, the selected-transaction form, the root
// refusal), the typed folder dialog TManExpF, ExportBatch1Click on a main window over a
// real batch (the request handed to the export, the questions, the refusals), the export
// of selected transactions with the whole batch back after a cancelled one, and the four
// export option items of the Options menu.
#include "EntryLinksFixture.h"
#include "WindowTestSupport.h"

#include "batch/BatchTables.h"
#include "batch/ExportStart.h"
#include "data/BatchLayouts.h"
#include "platform/PrinterList.h"
#include "shell/ExportLinks.h"
#include "shell/ManExpU.h"
#include "validation/DirBrowserU.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace qvw::test {
namespace {

using namespace layout;
using exportstart::FolderChoice;

// ---- the folder dialogs ------------------------------------------------------------------

class ExportDialogsTest : public SettingsFixture {
protected:
    // Seeds the stored audit printer and replaces the printer list with two fixed names, so each
    // dialog test knows exactly what the printer combo holds and which entry it starts on, and
    // makes the exports/out folder that the tests pick as the target.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // The stored audit printer is the combo's starting choice; the tests later check that OK
        // overwrites this value with the chosen printer.
        mainKeyWith({{"AuditPrinter", "Print to file"}});
        // Fixed names let items() compare whole lists; the stored printer follows them, giving
        // {"Laser", "Inkjet", "Print to file"} in the browser test.
        setPrinterNamesSource([] { return QStringList{QStringLiteral("Laser"), QStringLiteral("Inkjet")}; });
        out = env->mkdir(QStringLiteral("exports/out"));
    }
    void TearDown() override
    {
        // The fake printer source is dropped before the base teardown so it cannot reach other
        // tests; the window count makes every test close or hide its dialog, by OK or Cancel,
        // before it ends.
        setPrinterNamesSource({});
        EXPECT_EQ(visibleWindows(), 0);
        SettingsFixture::TearDown();
    }

    // Builds the dialog input shared by the dialog tests; only `selected` changes, switching
    // between the whole-batch form and the selected-transaction form.
    ExportDialogSetup setup(bool selected) const
    {
        ExportDialogSetup s;
        s.selected = selected;
        s.startFolder = out;
        s.latest = QDate(2026, 3, 9);
        s.employees = {QStringLiteral("ABE"), QStringLiteral("JDS")};
        s.audit = true;
        // The browser must appear at exactly this point, which form.pos() checks.
        s.topLeft = QPoint(156, 230);
        return s;
    }

    // Gathers the combo's texts in index order so one assertion can compare the whole list.
    static QStringList items(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    // The absolute export folder made in SetUp; it is also the browser's start folder, so an
    // untouched browser reports it as its directory.
    QString out;
};

TEST_F(ExportDialogsTest, TheBrowserInExportMode)
{
    TDirBrowserForm form;
    prepareExportBrowser(form, setup(false));
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Select a directory to receive the exported batch"));
    EXPECT_TRUE(form.exportMode());
    EXPECT_EQ(form.pos(), QPoint(156, 230));
    EXPECT_EQ(form.directory(), out);
    EXPECT_TRUE(form.ExportCutDate->isVisible());
    EXPECT_EQ(form.ExportCutDate->date(), QDate(2026, 3, 9)) << "the cut-off starts at the latest date";
    // "All" sits ahead of the employees and is the starting choice, so an untouched form filters
    // no employee.
    EXPECT_EQ(items(form.EmpCB), (QStringList{"All", "ABE", "JDS"}));
    EXPECT_EQ(form.EmpCB->currentText(), QStringLiteral("All"));
    EXPECT_TRUE(form.PrintAuditCheckBox->isChecked());
    EXPECT_EQ(items(form.AvailPrintersCB), (QStringList{"Laser", "Inkjet", "Print to file"}));
    EXPECT_EQ(form.AvailPrintersCB->currentText(), QStringLiteral("Print to file"));
    EXPECT_TRUE(form.AvailPrintersCB->isEnabled());

    // Every choice is changed before OK, so the values read back through exportChoiceOf must come
    // from the widgets and not from the setup.
    form.ExportCutDate->setDate(QDate(2026, 3, 2));
    // Index 2 is "JDS", because "All" and "ABE" come before it.
    form.EmpCB->setCurrentIndex(2);
    // Index 1 is "Inkjet"; OK also stores this as the audit printer.
    form.AvailPrintersCB->setCurrentIndex(1);
    form.DirOKBitBtn->click();
    EXPECT_TRUE(form.success());
    EXPECT_FALSE(form.isVisible());
    const FolderChoice c = exportChoiceOf(form);
    EXPECT_EQ(c.folder, out);
    EXPECT_EQ(c.cutoff, QDate(2026, 3, 2));
    EXPECT_EQ(c.employee, QStringLiteral("JDS"));
    EXPECT_TRUE(c.audit);
    EXPECT_EQ(c.auditPrinter, QStringLiteral("Inkjet"));
    EXPECT_EQ(stored(QStringLiteral("AuditPrinter")), QStringLiteral("Inkjet"));
    EXPECT_TRUE(prompts.shown().empty());

    // "All" is no employee.
    TDirBrowserForm again;
    // A fresh form left on "All" gives an empty employee in the choice.
    prepareExportBrowser(again, setup(false));
    EXPECT_EQ(exportChoiceOf(again).employee, QString());
}

TEST_F(ExportDialogsTest, SelectedTransactionsOfferNoCutoffOrEmployee)
{
    TDirBrowserForm form;
    prepareExportBrowser(form, setup(true));
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Select a directory to receive the exported transactions"));
    EXPECT_TRUE(form.exportMode());
    // For selected transactions the cut-off and employee widgets stay hidden, while the audit box
    // is still shown.
    EXPECT_FALSE(form.ExportCutDate->isVisible());
    EXPECT_FALSE(form.EmpCB->isVisible());
    EXPECT_TRUE(form.PrintAuditCheckBox->isVisible());
    // Cancel closes the form with success false, which keeps the teardown's window count at zero.
    form.CancelBitBtn->click();
    EXPECT_FALSE(form.success());
}

TEST_F(ExportDialogsTest, TheRootOfADriveIsRefusedAndTheBrowserStaysOpen)
{
    TDirBrowserForm form;
    prepareExportBrowser(form, setup(false));
    // "/" is the root case here: OK shows an error and leaves the browser open, so the test has to
    // cancel it at the end.
    form.setDirectory(QStringLiteral("/"));
    form.show();
    form.DirOKBitBtn->click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("You may not export a batch to the root directory of a drive.")});
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.success());
    form.CancelBitBtn->click();
}

TEST_F(ExportDialogsTest, TheTypedFolderDialog)
{
    TManExpF form;
    // The audit box starts unchecked here, and the later click turns it on, so the printer combo
    // starts disabled.
    form.setUp(QString(), QDate(2026, 3, 9), {QStringLiteral("JDS")}, false, true);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Export Options"));
    EXPECT_FALSE(form.AvailPrintersCB->isEnabled()) << "the printer list follows the audit box";
    EXPECT_EQ(items(form.EmpCB), (QStringList{"All", "JDS"}));

    // Each refusal leaves the dialog visible, so the next case and the final valid folder can be
    // tried on the same form; a folder of spaces counts as empty.
    const struct {
        const char* name;
        QString folder;
        QString message;
    } refusals[] = {
        {"empty", QStringLiteral("   "), QStringLiteral("Please indicate an export folder.")},
        {"root", QStringLiteral("/"), QStringLiteral("You may not export a batch to the root directory of a drive.")},
    };
    for (const auto& r : refusals) {
        prompts.clear();
        form.ExportPathEdit->setText(r.folder);
        form.OKBitBtn->click();
        EXPECT_EQ(prompts.texts(), QStringList{r.message}) << r.name;
        EXPECT_TRUE(form.isVisible()) << r.name;
    }

    prompts.clear();
    form.ExportPathEdit->setText(out);
    // Checking the audit box enables the printer combo; index 0 is "Laser", which OK then stores.
    form.PrintAuditCheckBox->click();
    form.AvailPrintersCB->setCurrentIndex(0);
    form.OKBitBtn->click();
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const FolderChoice c = exportChoiceOf(form);
    EXPECT_EQ(c.folder, out);
    EXPECT_TRUE(c.audit);
    EXPECT_EQ(c.auditPrinter, QStringLiteral("Laser"));
    EXPECT_EQ(stored(QStringLiteral("AuditPrinter")), QStringLiteral("Laser"));
}

// ---- ExportBatch1Click on the main window ------------------------------------------------

// A fee of `employee` dated `day` March 2026.
QByteArray feeOfMarch(int sequence, int day, const char* employee)
{
    // Makes a fee of 10 × sequence, so sequence 3 gives 30.0, and writes its date twice: once as
    // text and once as four bytes holding the day, the month 3 and the year 2026 split low byte
    // then high byte (0xEA, 0x07).
    QByteArray r = transactionRecord(sequence, "F", " ", 10.0 * sequence);
    setFieldText(r, RemBatch::EmployeeCode, QLatin1String(employee));
    setFieldText(r, RemBatch::StringTransDate, QStringLiteral("4603") + QString::number(day).rightJustified(2, '0'));
    const char bytes[4] = {char(day), 3, char(2026 & 0xFF), char(2026 >> 8)};
    r.replace(RemBatch::TransactionDate.offset(), 4, QByteArray(bytes, 4));
    return r;
}

class ExportLinksTest : public EntryLinksFixture {
protected:
    // A batch of `fees` fees (days 2, 3, 4 ... of March; employees JDS and ABE by turns)
    // with a description line each, the batch tables over it, and the export links with
    // a recording export and chooser.
    void openFees(int fees)
    {
        // Opens an empty batch; the fee records are then written straight into the table files
        // instead of being typed in.
        ASSERT_NO_FATAL_FAILURE(openBatch(0));
        std::vector<QByteArray> records, lines;
        for (int i = 1; i <= fees; ++i) {
            // Day i + 1 puts three fees on March 2, 3 and 4, and odd sequences go to JDS, even
            // ones to ABE, so the batch lists both employees.
            records.push_back(feeOfMarch(i, i + 1, i % 2 ? "JDS" : "ABE"));
            lines.push_back(descRecord(QString::number(i).rightJustified(8), QStringLiteral("0"),
                                       QStringLiteral("Fee number %1").arg(i)));
        }
        // The open entry buffer is cancelled before the files are written; last() and insert()
        // then put the batch back into insert state with the new records, which the ending checks
        // of the tests expect to see again.
        dm.Batch_.cancel();
        insertRecords(trin, records);
        insertRecords(desc, lines);
        dm.Batch_.last();
        dm.Batch_.insert();
        // Pointing DataDir at the transaction file's folder and ProgramDir at binDir lets the
        // refusal cases pick those exact folders as export targets.
        shellState().DataDir = QFileInfo(trin).path();
        shellState().WorkstationId = QStringLiteral("AB");
        shellState().ProgramDir = binDir();
        tables = std::make_unique<BatchTables>(dm);
        // A clean entry means ExportBatch1Click asks nothing about unsaved changes; the
        // unsaved-changes test sets it false.
        links->state().entryClean = true;
        out = env->mkdir(QStringLiteral("exports/out"));
        // The fake export records each request, notes how many records the batch table shows at
        // that moment, and returns exportResult, so the tests can check what the export saw
        // without a real export running.
        exportLinks = new ExportLinks(
            *w, [this] { return tables.get(); },
            [this](const ExportRequest& r) {
                requests.push_back(r);
                countAtExport = dm.Batch_.recordCount();
                return exportResult;
            });
        // Returns nothing when no choice is set, which stands for a cancelled dialog; an invalid
        // cut-off is replaced by the latest date, as the browser's cut-off starts, and a cut-off
        // at the latest date reaches the request as no cut-off.
        exportLinks->setFolderChooser([this](const ExportDialogSetup& s) -> std::optional<FolderChoice> {
            setups.push_back(s);
            if (!choice)
                return std::nullopt;
            FolderChoice c = *choice;
            if (!c.cutoff.isValid())
                c.cutoff = s.latest;
            return c;
        });
    }
    void TearDown() override
    {
        // The window is released before the tables, which the links reach through the getter.
        w.reset();
        tables.reset();
        EntryLinksFixture::TearDown();
    }

    // Counts the records in the file rather than in the table, so a narrowed selection does not
    // change the count.
    int transactionsInBatch()
    {
        return static_cast<int>(readRecords(trin).size());
    }

    std::unique_ptr<BatchTables> tables;
    ExportLinks* exportLinks = nullptr;
    std::vector<ExportRequest> requests;
    std::vector<ExportDialogSetup> setups;
    std::optional<FolderChoice> choice;
    // The default result of the fake export; the cancelled-selection cases swap in their own
    // value.
    ExportResult exportResult{1, false};
    // Stays -1 until the fake export runs.
    int countAtExport = -1;
    QString out;
};

TEST_F(ExportLinksTest, TheWholeBatchIsHandedToTheExport)
{
    openFees(3);
    // No cut-off and no employee, with audit on.
    choice = FolderChoice{out, {}, {}, true, QStringLiteral("Print to file")};
    // OK answers the confirmation and Yes makes the chosen folder the default.
    prompts.answerAll({BtnOk, BtnYes});
    exportLinks->ExportBatch1Click();

    ASSERT_EQ(setups.size(), 1u);
    const ExportDialogSetup& s = setups[0];
    EXPECT_FALSE(s.selected);
    EXPECT_FALSE(s.manual);
    // The latest of the fee dates, March 2 to March 4.
    EXPECT_EQ(s.latest, QDate(2026, 3, 4));
    EXPECT_EQ(s.employees, (QStringList{"ABE", "JDS"}));
    // The dialog is placed at the window frame's top-left corner plus (56, 130).
    EXPECT_EQ(s.topLeft, w->frameGeometry().topLeft() + QPoint(56, 130));
    // With no master directory, the start folder is the data directory followed by "/EXPORT".
    EXPECT_EQ(s.startFolder, shellState().DataDir + QStringLiteral("/EXPORT")) << "no master directory";
    EXPECT_EQ(prompts.texts(),
              (QStringList{QStringLiteral("You are about to export the current batch to:\r\r") + out + QStringLiteral("."),
                           QStringLiteral("Make '") + out + QStringLiteral("'\rthe default directory to export to?")}));
    EXPECT_EQ(prompts.shown()[0].buttons, kOkCancel);
    EXPECT_EQ(stored(QStringLiteral("ExportDir")), out);
    EXPECT_EQ(shellState().ExportDir, out);

    ASSERT_EQ(requests.size(), 1u);
    const ExportRequest& r = requests[0];
    EXPECT_EQ(r.folder, out);
    // The chooser filled the cut-off with the latest date, and that comes out as no cut-off,
    // meaning the whole batch.
    EXPECT_FALSE(r.cutoffDate.isValid());
    EXPECT_TRUE(r.employee.isEmpty());
    EXPECT_TRUE(r.audit);
    EXPECT_EQ(r.auditPrinter, QStringLiteral("Print to file"));
    EXPECT_FALSE(r.selected);
    EXPECT_EQ(r.earliestDate, QDate(2026, 3, 2));
    EXPECT_EQ(r.latestDate, QDate(2026, 3, 4));
    // After the export the batch list's controls are enabled again.
    EXPECT_FALSE(dm.Batch_.controlsDisabled()) << "the batch list follows the table again";

    // The stored folder asks no more.
    prompts.clear();
    // The folder is now stored as ExportDir, so only the confirmation is asked.
    prompts.answer(BtnOk);
    exportLinks->ExportBatch1Click();
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(ExportLinksTest, AnEmployeeAndAnEarlierDateMakeACutoffExport)
{
    openFees(3);
    // March 3 is earlier than the latest date, March 4, so together with JDS this makes a cut-off
    // export.
    choice = FolderChoice{out, QDate(2026, 3, 3), QStringLiteral("JDS"), false, {}};
    prompts.answerAll({BtnOk, BtnNo});
    exportLinks->ExportBatch1Click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].cutoffDate, QDate(2026, 3, 3));
    // The employee reaches the request with a trailing space, as the confirmation text also shows.
    EXPECT_EQ(requests[0].employee, QStringLiteral("JDS "));
    EXPECT_TRUE(prompts.texts()[0].startsWith(QStringLiteral("You are about to export all transactions assigned to JDS "
                                                             "in the current batch dated on or before 03/03/2026")));
    // Answering No to the default question leaves ExportDir unstored.
    EXPECT_EQ(stored(QStringLiteral("ExportDir")), QStringLiteral("<absent>")) << "No keeps the default";
}

TEST_F(ExportLinksTest, WaysTheStartEndsBeforeTheExport)
{
    openFees(2);
    // Each case ends before the export: a cancelled dialog shows no prompt at all, the data and
    // program folders get a warning that Yes cancels, and a cancelled confirmation stops after its
    // text.
    const struct {
        const char* name;
        std::optional<FolderChoice> choice;
        std::vector<MsgButton> answers;
        QString firstText;
    } cases[] = {
        {"the dialog cancelled", std::nullopt, {}, QString()},
        {"the data directory, Yes cancels", FolderChoice{shellState().DataDir, {}, {}, false, {}}, {BtnYes},
         QStringLiteral("You should NOT export a batch to the Quorvel Remote or Host data folders or to the Quorvel "
                        "Remote program folder.\r\rSelect YES to cancel this operation and select a different export "
                        "folder.")},
        {"the program folder, Yes cancels", FolderChoice{binDir(), {}, {}, false, {}}, {BtnYes},
         QStringLiteral("You should NOT export a batch to the Quorvel Remote or Host data folders or to the Quorvel "
                        "Remote program folder.\r\rSelect YES to cancel this operation and select a different export "
                        "folder.")},
        {"the confirmation cancelled", FolderChoice{out, {}, {}, false, {}}, {BtnCancel},
         QStringLiteral("You are about to export the current batch to:\r\r") + out + QStringLiteral(".")},
    };
    for (const auto& c : cases) {
        prompts.clear();
        choice = c.choice;
        for (MsgButton b : c.answers)
            prompts.answer(b);
        exportLinks->ExportBatch1Click();
        EXPECT_TRUE(requests.empty()) << c.name;
        EXPECT_EQ(prompts.texts().value(0), c.firstText) << c.name;
        // Every early end must restore the insert state and the enabled controls and leave both
        // records in the file.
        EXPECT_EQ(dm.Batch_.state(), TableState::Insert) << c.name << ": the entry buffer is back";
        EXPECT_FALSE(dm.Batch_.controlsDisabled()) << c.name;
        EXPECT_EQ(transactionsInBatch(), 2) << c.name;
    }

    // A refused folder the user insists on (No) goes on to the confirmation.
    prompts.clear();
    // Answering No to the warning goes on, then OK confirms and No declines the default question,
    // so one request is made.
    choice = FolderChoice{shellState().DataDir, {}, {}, false, {}};
    prompts.answerAll({BtnNo, BtnOk, BtnNo});
    exportLinks->ExportBatch1Click();
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(ExportLinksTest, AnEmptyBatchOrNoTable)
{
    // An empty batch is refused with a message; a closed table then gets its own message, and
    // neither case reaches the chooser or the export.
    openFees(0);
    exportLinks->ExportBatch1Click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Batch is empty!")});
    prompts.clear();
    dm.Batch_.close();
    exportLinks->ExportBatch1Click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Unable to export batch at this time.  Bad file association."
                                                          "\r\rPlease call NVX, Inc. for assistance.")});
    EXPECT_TRUE(setups.empty());
    EXPECT_TRUE(requests.empty());
}

TEST_F(ExportLinksTest, UnsavedChangesAreAskedAbout)
{
    openFees(2);
    links->state().entryClean = false;
    // Answering No to the unsaved-changes question stops the export before the folder dialog.
    prompts.answer(BtnNo);
    exportLinks->ExportBatch1Click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Cancel changes to the current record?")});
    EXPECT_TRUE(setups.empty());
}

TEST_F(ExportLinksTest, ASelectedExportRunsOverTheSelectionOnly)
{
    openFees(3);
    // Narrows the batch to transaction "2" and marks a selected export as pending, which the next
    // ExportBatch1Click picks up and then clears.
    ASSERT_TRUE(exportLinks->prepareSelectedExport({QStringLiteral("2")}));
    EXPECT_TRUE(exportLinks->selectedPending());
    choice = FolderChoice{out, {}, {}, false, {}};
    prompts.answerAll({BtnOk, BtnNo});
    exportLinks->ExportBatch1Click();
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_TRUE(setups[0].selected);
    EXPECT_EQ(prompts.texts().value(0),
              QStringLiteral("You are about to export selected transactions from the current batch to:\r\r") + out);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].selected);
    EXPECT_FALSE(requests[0].cutoffDate.isValid());
    // One record at export time shows the table held only the selection.
    EXPECT_EQ(countAtExport, 1) << "the export sees the selection only";
    EXPECT_FALSE(exportLinks->selectedPending());
}

TEST_F(ExportLinksTest, ACancelledSelectedExportGivesTheWholeBatchBack)
{
    openFees(3);
    // The last case runs the export, but its result is the swapped-in {0, true}, so one request is
    // made and the batch must still come back whole.
    const struct {
        const char* name;
        std::optional<FolderChoice> choice;
        std::vector<MsgButton> answers;
        ExportResult result;
        int requestsExpected;
    } cases[] = {
        {"the dialog cancelled", std::nullopt, {}, {}, 0},
        {"the confirmation cancelled", FolderChoice{out, {}, {}, false, {}}, {BtnCancel}, {}, 0},
        {"the export did not take place", FolderChoice{out, {}, {}, false, {}}, {BtnOk, BtnNo}, {0, true}, 1},
    };
    for (const auto& c : cases) {
        requests.clear();
        prompts.clear();
        // Selecting "1" and "3" narrows the table to two records while the files still hold all
        // three; this must succeed again in every loop, which it does only if the previous ending
        // restored the batch.
        ASSERT_TRUE(exportLinks->prepareSelectedExport({QStringLiteral("1"), QStringLiteral("3")})) << c.name;
        EXPECT_EQ(dm.Batch_.recordCount(), 2) << c.name;
        choice = c.choice;
        exportResult = c.result;
        for (MsgButton b : c.answers)
            prompts.answer(b);
        exportLinks->ExportBatch1Click();
        EXPECT_EQ(static_cast<int>(requests.size()), c.requestsExpected) << c.name;
        // The file, the description lines and the table all show the three transactions again,
        // with the table active and in insert state.
        EXPECT_EQ(transactionsInBatch(), 3) << c.name;
        EXPECT_EQ(readRecords(desc).size(), 3u) << c.name;
        EXPECT_TRUE(dm.Batch_.active()) << c.name;
        EXPECT_EQ(dm.Batch_.recordCount(), 3) << c.name;
        EXPECT_EQ(dm.Batch_.state(), TableState::Insert) << c.name;
    }
}

// ---- the option items -------------------------------------------------------------------

TEST_F(ExportLinksTest, TheFourExportOptionItems)
{
    // All four settings start as "N", and load() makes each item's mark follow its stored value
    // before the loop.
    mainKeyWith({{"ExportAudit", "N"}, {"AutoPrintBatch", "N"}, {"SpellCheckOnExport", "N"}, {"ManualExportPath", "N"}});
    for (const char* s : {"ExportAudit", "AutoPrintBatch", "SpellCheckOnExport", "ManualExportPath"})
        w->option(QLatin1String(s)).load();
    const struct {
        const char* item;
        const char* setting;
        bool flipsWhenRefused; // flip first, then store
    } cases[] = {
        {"ExportAudit1", "ExportAudit", true},
        {"AutoPrintBatch1", "AutoPrintBatch", true},
        {"ExportSpellCheck1", "SpellCheckOnExport", true},
        {"ManualExportPath1", "ManualExportPath", false},
    };
    // Each trigger flips the item's mark and stores "Y" or "N", so two triggers bring every item
    // back to unchecked.
    for (const auto& c : cases) {
        QAction* item = w->action(QLatin1String(c.item));
        ASSERT_TRUE(item) << c.item;
        EXPECT_FALSE(item->isChecked()) << c.item;
        item->trigger();
        EXPECT_TRUE(item->isChecked()) << c.item;
        EXPECT_EQ(stored(QLatin1String(c.setting)), QStringLiteral("Y")) << c.item;
        item->trigger();
        EXPECT_FALSE(item->isChecked()) << c.item;
        EXPECT_EQ(stored(QLatin1String(c.setting)), QStringLiteral("N")) << c.item;
    }
    // The spell check's two items carry one mark; the export reads the marks.
    w->action(QStringLiteral("SpellCheckOnExport1"))->trigger();
    EXPECT_TRUE(w->action(QStringLiteral("ExportSpellCheck1"))->isChecked());
    EXPECT_TRUE(AlwaysSpellCheckOnExport());
    EXPECT_FALSE(AlwaysPrintBatchOnExport());
    w->action(QStringLiteral("AutoPrintBatch1"))->trigger();
    EXPECT_TRUE(AlwaysPrintBatchOnExport());

    // A refused write: the three export items flip anyway, "Manually enter export path"
    // keeps its mark.
    refuseWrites();
    for (const auto& c : cases) {
        QAction* item = w->action(QLatin1String(c.item));
        const bool before = item->isChecked();
        item->trigger();
        EXPECT_EQ(item->isChecked(), c.flipsWhenRefused ? !before : before) << c.item;
    }
}

} // namespace
} // namespace qvw::test
