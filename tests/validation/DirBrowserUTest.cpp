// The folder browser on real widgets: the mode its caption chooses, the printer controls
// of the folder chooser (the audit printer stored only when the list is in use), the
// restore from a folder (six files or the warning) and from an archive (with the built
// pkunzip), the drive box, the focus on activation and the placement.
#include "RestoreTestSupport.h"
#include "WindowTestSupport.h"
#include "ZipFixtures.h"

#include "entry/QVDateSpinEditU.h"
#include "platform/Drives.h"
#include "platform/PrinterList.h"
#include "platform/Registry.h"
#include "shell/Settings.h"
#include "validation/DirBrowserU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

using namespace qvw;
using namespace qvw::test;
using namespace qvw::validation;

namespace {

// Drives a real TDirBrowserForm through its modes and checks its widgets, the stored printer
// setting, the prompts and the files it copies. The window caption picks the mode: the chooser
// captions give a folder chooser with printer and audit controls, and any other caption gives a
// restore dialog. That dialog either copies the six validation files from a folder or, after a yes
// to the unzip question, lists the archives and unpacks one with the built unzip program into the
// folder named in Label2. The fixture supplies a settings key, a fixed printer list and a folder
// tree. Prompts are recorded in `prompts` and answered beforehand with answer or answerAll.
const QString kHostCaption = QStringLiteral("Select the folder that contains the host program files:");
const QString kExportCaption = QStringLiteral("Select a directory to receive the exported batch");
const QString kDefaultCaption = QStringLiteral("Please select directory containing validation files");
// Asked when a default-caption dialog is shown; the restore tests answer yes to get Archive mode
// and no to get Folder mode.
const QString kUnzipQuestion = QStringLiteral("Will the validation files need to be unzipped?");

class DirBrowserTest : public QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        // A set-up workstation's settings key, where the audit printer is kept.
        RegEdit edit;
        edit.createKey(mainSettingsKey());
        // A failed apply stops the set-up before any browser is built, so no test runs against a
        // missing settings key.
        ASSERT_EQ(Registry().apply(edit), RegStatus::Ok);
        // The names pin the list's trimming: "Laser on Office" is expected in the box as "Laser",
        // while "on Desk", with nothing before "on", is kept whole.
        printers = {QStringLiteral("Laser on Office"), QStringLiteral("Inkjet"), QStringLiteral("on Desk")};
        // The lambda returns `printers` as it is when called, so a test that clears the list
        // before building a browser sees no printers.
        setPrinterNamesSource([this] { return printers; });
        // `folders` is the browsing root; host/bin is the folder the chooser test picks, and zips
        // receives the archives of the restore tests.
        folders = env->mkdir(QStringLiteral("folders"));
        env->mkdir(QStringLiteral("folders/host/bin"));
        env->mkdir(QStringLiteral("folders/zips"));
    }
    void TearDown() override
    {
        // Set back to an empty source, so nothing called after this fixture is gone can reach its
        // lambda, which holds `this`.
        setPrinterNamesSource({});
        // Every test must close each dialog it shows, by OK, Cancel or reject, or this check
        // fails.
        EXPECT_EQ(visibleWindows(), 0);
        QvwTest::TearDown();
    }

    // A browser with `caption`, showing `dir`, shown.
    std::unique_ptr<TDirBrowserForm> browser(const QString& caption, const QString& dir)
    {
        auto f = std::make_unique<TDirBrowserForm>();
        // The caption is set before show because the form reads it when shown; a form shown with
        // no caption takes the default one, as the folder restore test checks.
        f->setWindowTitle(caption);
        f->setDirectory(dir);
        f->show();
        return f;
    }

    QStringList printerItems(const TDirBrowserForm& f) const
    {
        QStringList items;
        // Collects the box's items in display order, so a comparison also checks their order.
        for (int i = 0; i < f.AvailPrintersCB->count(); ++i)
            items << f.AvailPrintersCB->itemText(i);
        return items;
    }

    QStringList printers;
    QString folders;
};

} // namespace

// modeOfCaption returns a mode only for chooser captions. The rows pin the boundary: the host
// caption cut to "...that con" still gives the chooser, one letter shorter it does not, and an
// empty caption gives none.
TEST_F(DirBrowserTest, TheCaptionChoosesTheMode)
{
    struct Row {
        QString caption;
        bool chooser;
    };
    const Row rows[] = {
        {kExportCaption, true},
        {QStringLiteral("Select the folder to which the batch is exported"), true},
        {kHostCaption, true},
        {QStringLiteral("Select the folder that con"), true},
        {QStringLiteral("Select the folder that co"), false},
        {kDefaultCaption, false},
        {QString(), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TDirBrowserForm::modeOfCaption(row.caption).has_value(), row.chooser) << row.caption.toStdString();
}

TEST_F(DirBrowserTest, TheFolderChooserShowsThePrintersAndStoresAChangedChoice)
{
    // The stored printer is written before the browser is built, so the box should start on it.
    ASSERT_TRUE(WritePrinterSetting(QStringLiteral("APRINTER"), QStringLiteral("Inkjet")));
    const QString chosen = folders + QStringLiteral("/host/bin");
    auto f = browser(kHostCaption, folders + QStringLiteral("/host"));
    EXPECT_EQ(f->mode(), TDirBrowserForm::Mode::ChooseFolder);
    // In chooser mode with printers installed, showing the form asks nothing.
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join('|').toStdString();
    EXPECT_TRUE(f->AvailPrintersCB->isVisible());
    EXPECT_TRUE(f->PrintAuditCheckBox->isVisible());
    EXPECT_FALSE(f->ExportCutDate->isVisible()) << "the host location hides the export controls";
    EXPECT_FALSE(f->FileListBox1->isVisible());
    // "Print to file" follows the installed printers, so with three printers it is index 3.
    EXPECT_EQ(printerItems(*f), (QStringList{"Laser", "Inkjet", "on Desk", "Print to file"}));
    EXPECT_EQ(f->AvailPrintersCB->currentText(), QStringLiteral("Inkjet"));
    // The list stays disabled until the audit box is ticked.
    EXPECT_FALSE(f->AvailPrintersCB->isEnabled());
    EXPECT_EQ(f->directory(), folders + QStringLiteral("/host"));

    // The list unused: whatever it shows, the stored printer stays.
    f->AvailPrintersCB->setCurrentIndex(0);
    f->setDirectory(chosen);
    f->DirOKBitBtn->click();
    EXPECT_TRUE(f->success());
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->directory(), chosen);
    EXPECT_EQ(ReadPrinterSetting(QStringLiteral("APRINTER")), QStringLiteral("Inkjet"));

    // The list in use and changed: the choice is stored.
    auto g = browser(kExportCaption, chosen);
    EXPECT_TRUE(g->ExportCutDate->isVisible());
    EXPECT_TRUE(g->EmpCB->isVisible());
    EXPECT_EQ(g->EmpCB->currentText(), QStringLiteral("All"));
    // Ticking the audit box enables the list; index 3 is "Print to file", which OK then stores.
    g->PrintAuditCheckBox->click();
    EXPECT_TRUE(g->AvailPrintersCB->isEnabled());
    g->AvailPrintersCB->setCurrentIndex(3);
    g->DirOKBitBtn->click();
    EXPECT_EQ(ReadPrinterSetting(QStringLiteral("APRINTER")), QStringLiteral("Print to file"));
}

// A stored name that is not in the list falls back to the first item, here the trimmed "Laser".
TEST_F(DirBrowserTest, AStoredPrinterNoLongerInstalledGivesTheFirst)
{
    ASSERT_TRUE(WritePrinterSetting(QStringLiteral("APRINTER"), QStringLiteral("Gone")));
    auto f = browser(kHostCaption, folders);
    EXPECT_EQ(f->AvailPrintersCB->currentText(), QStringLiteral("Laser"));
    f->CancelBitBtn->click();
    EXPECT_FALSE(f->success());
}

TEST_F(DirBrowserTest, WithoutPrintersTheUserIsToldOncePerRun)
{
    // Cleared before the browser is built, so the source lambda returns no printers.
    printers.clear();
    const QString none = QStringLiteral(
        "You have no windows printers!\r\rYou must have at least one windows printer in order to print QUORVEL reports.");
    auto f = browser(kHostCaption, folders);
    EXPECT_EQ(prompts.texts(), QStringList{none});
    EXPECT_EQ(printerItems(*f), QStringList{"Print to file"});
    f->reject();
    auto g = browser(kHostCaption, folders);
    // The second browser adds no prompt, so the warning appears once however many browsers are
    // opened.
    EXPECT_EQ(prompts.texts(), QStringList{none}) << "the list is kept for the run";
    g->reject();
}

TEST_F(DirBrowserTest, DiagnosticsTellThePrinterSetUp)
{
    ASSERT_TRUE(WritePrinterSetting(QStringLiteral("APRINTER"), QStringLiteral("Inkjet")));
    TDirBrowserForm f;
    f.setWindowTitle(kHostCaption);
    // Diagnostics are turned on before show, because the set-up steps they report run when the
    // form is shown.
    f.setDiagnostics(true);
    f.show();
    // One prompt per set-up step in this order; the count of 3 is the size of the fixture's
    // printer list.
    EXPECT_EQ(prompts.texts(), (QStringList{"Checking for Windows printers.", "Quorvel shows default printer as Inkjet",
                                            "List of 3 printers received from Windows",
                                            "Finished with folder browser setup"}));
    f.reject();
}

TEST_F(DirBrowserTest, RestoreFromAFolderWantsAllSixFiles)
{
    // The space in the folder name checks that such a path is shown and copied as it stands.
    const QString host = env->mkdir(QStringLiteral("folders/host files"));
    copySet(sharedNewSet(), host);
    // With one of the six files removed, the first OK must refuse and copy nothing.
    QFile::remove(host + QStringLiteral("/YEmrt.LF"));
    const QString target = env->mkdir(QStringLiteral("master"));

    TDirBrowserForm f;
    // Label2 holds the folder the files are copied into.
    f.Label2->setText(target);
    f.setDirectory(host);
    // Used in order: no to the unzip question gives Folder mode, and yes to "select a different
    // directory" keeps the dialog open.
    prompts.answerAll({BtnNo, BtnYes});
    f.show();
    EXPECT_EQ(f.windowTitle(), kDefaultCaption);
    EXPECT_EQ(f.mode(), TDirBrowserForm::Mode::Folder);
    EXPECT_FALSE(f.AvailPrintersCB->isVisible());
    EXPECT_TRUE(f.Label2->isVisible());

    f.DirOKBitBtn->click();
    EXPECT_TRUE(f.isVisible()) << "the dialog stays open";
    EXPECT_EQ(prompts.last().text, QStringLiteral("The directory you have selected: ") + host
                                       + QStringLiteral("\r\nis missing one or more of the Quorvel files needed for "
                                                        "validation.\r\nDo you want to select a different directory?"));
    EXPECT_EQ(prompts.last().buttons, kYesNo);
    EXPECT_TRUE(QDir(target).isEmpty());

    // With the set complete, a second OK copies all six files and closes the dialog.
    copySet(sharedNewSet(), host);
    f.DirOKBitBtn->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.success());
    EXPECT_EQ(fingerprint(target), fingerprint(sharedNewSet()));
    // The caption changes after the first OK, so it stays changed after the restore.
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Please select the DIRECTORY containing the validation files..."));
}

TEST_F(DirBrowserTest, AFailedFolderCopyKeepsTheDialogOpen)
{
    const QString host = env->mkdir(QStringLiteral("folders/host files"));
    copySet(sharedNewSet(), host);
    const QString target = env->mkdir(QStringLiteral("master"));
    copySet(sharedOldSet(), target);
    // A station has the target's case file open: it cannot be replaced.
    std::unique_ptr<recman::RecordFile> open;
    // `open` is declared before the form, so the case file stays held open until after the form is
    // destroyed, through every click.
    ASSERT_EQ(recman::engine().open(QFile::encodeName(target + QStringLiteral("/YCase.LF")).toStdString(), open),
              recman::Ok);

    TDirBrowserForm f;
    f.Label2->setText(target);
    f.setDirectory(host);
    // A single no to the unzip question gives Folder mode; no answer is queued for the copy
    // failure, which only informs.
    prompts.answer(BtnNo);
    f.show();
    f.DirOKBitBtn->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.success());
    EXPECT_EQ(prompts.last().text, QStringLiteral("Unable to copy one or more validation files to ") + target
                                       + QStringLiteral("\r\nPlease call NVX, Inc. if further assistance is needed."));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Please select the DIRECTORY containing the validation files..."));
    f.CancelBitBtn->click();
    EXPECT_FALSE(f.success());
}

TEST_F(DirBrowserTest, RestoreFromAnArchive)
{
    const QString zips = folders + QStringLiteral("/zips");
    ASSERT_TRUE(writeZipOfFiles(zips + QStringLiteral("/Remmast.zip"), sharedNewSet(), restoreFileSet()));
    // A file that is not an archive sits beside the zip; the file list must show only the zip,
    // hence a count of 1.
    QFile(zips + QStringLiteral("/notes.txt")).open(QIODevice::WriteOnly);
    const QString target = env->mkdir(QStringLiteral("master"));

    TDirBrowserForm f;
    f.Label2->setText(target);
    // Points the form at a program folder holding the built unzip program.
    f.setProgramDir(programFolderWithUnzip(*env));
    f.setDirectory(zips);
    prompts.answer(BtnYes);
    f.show();
    EXPECT_EQ(prompts.texts(), QStringList{kUnzipQuestion});
    EXPECT_EQ(prompts.last().buttons, kYesNo);
    EXPECT_EQ(f.mode(), TDirBrowserForm::Mode::Archive);

    f.DirOKBitBtn->click();
    // After the first OK the folder list is replaced by a list of the archives in the chosen
    // folder.
    EXPECT_EQ(f.windowTitle(), QStringLiteral("... Now select the ZIP FILE containing the validation files"));
    EXPECT_FALSE(f.DirectoryListBox1->isVisible());
    ASSERT_TRUE(f.FileListBox1->isVisible());
    EXPECT_EQ(f.FileListBox1->count(), 1);
    // Called directly in place of focus events: entering the file list swaps the OK buttons, and
    // leaving it stores the selected archive's full path in ZipFileLabel.
    f.FileListBox1Enter();
    EXPECT_FALSE(f.DirOKBitBtn->isVisible());
    EXPECT_TRUE(f.ZipOKBitBtn->isVisible());
    f.FileListBox1Exit();
    EXPECT_EQ(f.ZipFileLabel->text(), zips + QStringLiteral("/Remmast.zip"));

    // The OK answers the warning about other users, which comes before the unzip.
    prompts.answer(BtnOk);
    f.ZipOKBitBtn->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.success());
    // mid(1) skips the unzip question asked on show.
    EXPECT_EQ(prompts.texts().mid(1),
              (QStringList{QStringLiteral("Please make sure no other users are currently accessing the validation files."),
                           QStringLiteral("Quorvel Remote For Windows validation\r\nfiles have been successfully restored.")}));
    EXPECT_EQ(fingerprint(target), fingerprint(sharedNewSet()));
    EXPECT_TRUE(restoreLeftovers(target).isEmpty());
}

// Each row builds a fresh archive and form, adds one fault, and clicks OK on both steps. The
// dialog must close without success, and YClient.LF must never reach the target. BtnNone marks
// rows refused before the question about other users, so no answer is queued for them.
TEST_F(DirBrowserTest, ArchiveRefusalsCloseTheDialogWithoutSuccess)
{
    const QString zips = folders + QStringLiteral("/zips");
    const QString target = env->mkdir(QStringLiteral("master"));
    const QString unsafe = QStringLiteral("Unable to restore validation files at this time.\r\nPKUNZIP Error #3."
                                          "Please contact NVX, Inc. for assistance.");
    struct Row {
        const char* name;
        std::function<void(TDirBrowserForm&)> arrange;
        MsgButton okOrCancel; // the answer to the question about other users
        QString last;         // the last message
    };
    const Row rows[] = {
        {"cancelled", [](TDirBrowserForm&) {}, BtnCancel,
         QStringLiteral("Please make sure no other users are currently accessing the validation files.")},
        {"no pkunzip", [&](TDirBrowserForm& f) { f.setProgramDir(env->mkdir(QStringLiteral("bare"))); }, BtnNone,
         QStringLiteral("PKUNZIP.EXE is missing from your program directory.\r\nValidation files cannot be restored "
                        "without it.")},
        {"transaction files in the target",
         [&](TDirBrowserForm&) { QFile(target + QStringLiteral("/Fee.lf")).open(QIODevice::WriteOnly); }, BtnNone,
         QStringLiteral("Your Quorvel Remote For Windows validation directory contains\r\none or more transaction "
                        "files.  It is NOT SAFE to proceed with\r\nrestoring validation files from another location."
                        "Please contact NVX, Inc. for assistance.")},
        {"an entry climbing out",
         [&](TDirBrowserForm&) { writeZip(zips + QStringLiteral("/Remmast.zip"), {{"../YClient.LF", "x"}}); }, BtnOk,
         unsafe},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Rewritten for each row because the last row replaces the archive with a climbing entry.
        ASSERT_TRUE(writeZipOfFiles(zips + QStringLiteral("/Remmast.zip"), sharedNewSet(), restoreFileSet()));
        TDirBrowserForm f;
        f.Label2->setText(target);
        f.setProgramDir(programFolderWithUnzip(*env));
        f.setDirectory(zips);
        // Runs after setProgramDir, so the "no pkunzip" row's bare folder replaces the one with
        // the unzip program.
        row.arrange(f);
        prompts.answer(BtnYes);
        f.show();
        f.DirOKBitBtn->click();
        if (row.okOrCancel != BtnNone)
            prompts.answer(row.okOrCancel);
        f.ZipOKBitBtn->click();
        EXPECT_FALSE(f.isVisible());
        EXPECT_FALSE(f.success());
        EXPECT_EQ(prompts.last().text, row.last);
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/YClient.LF")));
        // Removes the transaction file so the rows after it reach the unzip.
        QFile::remove(target + QStringLiteral("/Fee.lf"));
        prompts.clear();
    }
}

TEST_F(DirBrowserTest, ADriveThatCannotBeReadIsPutBack)
{
    auto f = browser(kHostCaption, folders);
    const int before = f->DriveComboBox1->currentIndex();
    ASSERT_GE(before, 0);
    // The box starts on the mounted drive that holds `folders`; its item data is that drive's root
    // path.
    EXPECT_EQ(f->DriveComboBox1->currentData().toString(), driveRootOf(folders, mountedDrives()));
    // The label is text only; the combo's data path is what the form tries to read.
    f->DriveComboBox1->addItem(QStringLiteral("N: /no/such/share"), QStringLiteral("/no/such/share"));
    f->DriveComboBox1->setCurrentIndex(f->DriveComboBox1->count() - 1);
    // Change is called directly; an unreadable drive leaves the folder list where it was.
    f->DriveComboBox1Change();
    EXPECT_EQ(f->directory(), folders) << "the folder list stays where it was";
    // The warning and the return to the earlier drive come on Exit, not on Change.
    f->DriveComboBox1Exit();
    EXPECT_EQ(prompts.last().text, QStringLiteral("The Drive you selected cannot be accessed at this time.\r\nPlease "
                                                  "correct this condition or select another drive."));
    EXPECT_EQ(f->DriveComboBox1->currentIndex(), before);

    // A drive that can be read shows its root.
    f->DriveComboBox1->setCurrentIndex(f->DriveComboBox1->findData(QStringLiteral("/")));
    f->DriveComboBox1Change();
    EXPECT_EQ(f->directory(), QStringLiteral("/"));
    f->reject();
}

TEST_F(DirBrowserTest, ActivationFocusesTheVisibleList)
{
    auto f = browser(kHostCaption, folders);
    // In chooser mode the folder list is the visible list, so activation gives it focus without a
    // prompt.
    f->FormActivate();
    EXPECT_EQ(f->focusWidget(), f->DirectoryListBox1);
    EXPECT_TRUE(prompts.shown().empty());
    // With the folder list disabled and the file list hidden, no list can take focus, so
    // activation reports it.
    f->DirectoryListBox1->setEnabled(false);
    f->FormActivate();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Unable to focus on FileListBox or DirectoryListBox.")});
    f->reject();
}

TEST_F(DirBrowserTest, PlacedWhereTheCallerSaysOrCentred)
{
    TDirBrowserForm placed;
    placed.setWindowTitle(kHostCaption);
    // A position set before show is used as given.
    placed.placeAt(QPoint(140, 170));
    placed.show();
    EXPECT_EQ(placed.pos(), QPoint(140, 170));
    placed.reject();

    TDirBrowserForm centred;
    centred.setWindowTitle(kHostCaption);
    centred.show();
    const QRect area = centred.screen()->availableGeometry();
    // With no position set, the form is centred on the screen's free area; the 2-pixel slack
    // allows for rounding when the widths differ by an odd number.
    EXPECT_LE(std::abs(centred.geometry().center().x() - area.center().x()), 2);
    centred.reject();
}

