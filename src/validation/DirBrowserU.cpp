// The folder browser; see DirBrowserU.h.
#include "validation/DirBrowserU.h"

#include "data/DataLocations.h"
#include "entry/QVDateSpinEditU.h"
#include "platform/Clock.h"
#include "platform/Drives.h"
#include "platform/FileNames.h"
#include "platform/Prompter.h"
#include "shell/Settings.h"
#include "platform/PrinterList.h"
#include "validation/RestoreSession.h"
#include "validation/RestoreTexts.h"
#include "validation/UnzipRunner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <unistd.h>

namespace qvw {

namespace {

// Line ending placed between the sentences of this dialog's messages.
const QString kBr = QStringLiteral("\r\n");
const QString kContact = QStringLiteral("Please contact NVX, Inc. for assistance.");
const QString kPrintToFile = QStringLiteral("Print to file");
// Caption set by showArchiveList when the folder tree gives way to the list of ZIP files.
const QString kArchiveCaption = QStringLiteral("... Now select the ZIP FILE containing the validation files");
// Caption put back after copyFromFolder, whether or not the copy succeeded.
const QString kFolderCaption = QStringLiteral("Please select the DIRECTORY containing the validation files...");

// Per-item data of the folder tree: the item's full path, and whether its subfolders have been
// read.
constexpr int kPathRole = Qt::UserRole;
constexpr int kLoadedRole = Qt::UserRole + 1;

// A folder is usable only when it exists and access() grants read and execute, so it can be both
// listed and entered.
bool readable(const QString& dir)
{
    return QFileInfo(dir).isDir() && ::access(QFile::encodeName(dir).constData(), R_OK | X_OK) == 0;
}

// The hourglass while an object lives.
class Hourglass {
public:
    // The override cursor is pushed in the constructor and popped in the destructor, so it is
    // restored on every way out of the scope; copying is forbidden, so each push has exactly one
    // pop.
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// New items show an expand arrow before their subfolders are read; loadChildren reads them on
// first expansion and drops the arrow when there are none.
QTreeWidgetItem* folderItem(const QString& name, const QString& path)
{
    auto* item = new QTreeWidgetItem(QStringList{name});
    item->setData(0, kPathRole, path);
    item->setData(0, kLoadedRole, false);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

} // namespace

// Construction lists the drives and opens the current working folder; with this caption FormShow
// finds no chooser prefix and asks whether to unzip.
TDirBrowserForm::TDirBrowserForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DirBrowserForm"));
    setWindowTitle(QStringLiteral("Please select directory containing validation files"));
    setModal(true);
    buildControls();
    fillDrives();
    setDirectory(QDir::currentPath());
}

TDirBrowserForm::~TDirBrowserForm() = default;

void TDirBrowserForm::buildControls()
{
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    DriveComboBox1 = new QComboBox(this);
    named(DriveComboBox1, "DriveComboBox1");
    // The filter catches focus leaving the box, where DriveComboBox1Exit checks the drive.
    DriveComboBox1->installEventFilter(this);
    // activated fires only on the user's choice, not when setDirectory sets the index, so opening
    // a folder does not rebuild the tree twice.
    connect(DriveComboBox1, &QComboBox::activated, this, [this] { DriveComboBox1Change(); });

    Shape1 = new QFrame(this);
    named(Shape1, "Shape1");
    Shape1->setFrameShape(QFrame::Box);
    DirectoryListBox1 = new QTreeWidget(Shape1);
    named(DirectoryListBox1, "DirectoryListBox1");
    DirectoryListBox1->setHeaderHidden(true);
    DirectoryListBox1->setColumnCount(1);
    DirectoryListBox1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DirectoryListBox1->header()->setStretchLastSection(false);
    // Subfolders are read only when an item is first expanded.
    connect(DirectoryListBox1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { loadChildren(item); });
    FileListBox1 = new QListWidget(Shape1);
    named(FileListBox1, "FileListBox1");
    // Hidden until showArchiveList swaps it in for the folder tree in Archive mode.
    FileListBox1->hide();
    FileListBox1->installEventFilter(this);
    // A double-click on an archive does what Zip OK does.
    connect(FileListBox1, &QListWidget::itemDoubleClicked, this, [this] { ZipOKBitBtnClick(); });
    auto* lists = new QVBoxLayout(Shape1);
    lists->setContentsMargins(2, 2, 2, 2);
    lists->addWidget(DirectoryListBox1);
    lists->addWidget(FileListBox1);

    DirOKBitBtn = new QPushButton(QStringLiteral("&OK"), this);
    named(DirOKBitBtn, "DirOKBitBtn");
    // The folder OK is the default button until the file list gains focus and FileListBox1Enter
    // hands the default to Zip OK.
    DirOKBitBtn->setDefault(true);
    connect(DirOKBitBtn, &QPushButton::clicked, this, [this] { DirOKBitBtnClick(); });
    ZipOKBitBtn = new QPushButton(QStringLiteral("&OK"), this);
    named(ZipOKBitBtn, "ZipOKBitBtn");
    ZipOKBitBtn->hide();
    connect(ZipOKBitBtn, &QPushButton::clicked, this, [this] { ZipOKBitBtnClick(); });
    CancelBitBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    named(CancelBitBtn, "CancelBitBtn");
    connect(CancelBitBtn, &QPushButton::clicked, this, [this] { CancelBitBtnClick(); });

    // ZipFileLabel shows the chosen archive's path, set whenever the file list loses focus.
    ZipFileLabel = new QLabel(this);
    named(ZipFileLabel, "ZipFileLabel");
    // Label2 holds the target folder that copyFromFolder and unzipChosenArchive read; FormShow
    // shows it only when it is not empty.
    Label2 = new QLabel(this);
    named(Label2, "Label2");
    Label2->hide();

    ExportDateLabel = new QLabel(QStringLiteral("Export all transactions dated on or before"), this);
    named(ExportDateLabel, "ExportDateLabel");
    ExportCutDate = new TQVDateSpinEdit(this);
    named(ExportCutDate, "ExportCutDate");
    // The cut-off date starts at today.
    ExportCutDate->setDate(clock().now().date());
    // Room for a whole date with a four-digit year.
    ExportCutDate->setMinimumWidth(ExportCutDate->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 24);
    EmployeeLabel = new QLabel(QStringLiteral("Employee"), this);
    named(EmployeeLabel, "EmployeeLabel");
    EmpCB = new QComboBox(this);
    named(EmpCB, "EmpCB");
    // Starts with only "All" until the caller passes employee codes.
    setEmployees({});

    PrintAuditCheckBox = new QCheckBox(QStringLiteral("Print export audit report"), this);
    named(PrintAuditCheckBox, "PrintAuditCheckBox");
    connect(PrintAuditCheckBox, &QCheckBox::clicked, this, [this] { PrintAuditCheckBoxClick(); });
    PrinterLabel = new QLabel(QStringLiteral("Choose printer"), this);
    named(PrinterLabel, "PrinterLabel");
    AvailPrintersCB = new QComboBox(this);
    named(AvailPrintersCB, "AvailPrintersCB");
    // Disabled until the audit report box is checked.
    AvailPrintersCB->setEnabled(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(DirOKBitBtn);
    buttons->addWidget(ZipOKBitBtn);
    buttons->addWidget(CancelBitBtn);
    buttons->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(DriveComboBox1, 0, 0);
    grid->addWidget(Shape1, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(ZipFileLabel, 2, 0, 1, 2);
    grid->addWidget(Label2, 3, 0, 1, 2);
    auto* exportRow = new QHBoxLayout;
    exportRow->addWidget(ExportDateLabel);
    exportRow->addWidget(ExportCutDate);
    exportRow->addSpacing(12);
    exportRow->addWidget(EmployeeLabel);
    exportRow->addWidget(EmpCB);
    exportRow->addStretch();
    grid->addLayout(exportRow, 4, 0, 1, 2);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(PrintAuditCheckBox);
    printerRow->addSpacing(12);
    printerRow->addWidget(PrinterLabel);
    printerRow->addWidget(AvailPrintersCB, 1);
    grid->addLayout(printerRow, 5, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);

    // The export and printer rows stay hidden until FormShow has decided the mode.
    for (QWidget* w : std::initializer_list<QWidget*>{ExportDateLabel, ExportCutDate, EmployeeLabel, EmpCB,
                                                      PrintAuditCheckBox, PrinterLabel, AvailPrintersCB})
        w->hide();
    resize(480, 400);
}

void TDirBrowserForm::fillDrives()
{
    DriveComboBox1->clear();
    // The item data is the drive's root path, read back by setDirectory and DriveComboBox1Change.
    for (const DriveRoot& d : mountedDrives())
        DriveComboBox1->addItem(QString(d.letter) + QStringLiteral(": ") + d.root, d.root);
}

void TDirBrowserForm::setEmployees(const QStringList& codes)
{
    EmpCB->clear();
    EmpCB->addItem(QStringLiteral("All"));
    EmpCB->addItems(codes);
    EmpCB->setCurrentIndex(0);
}

QString TDirBrowserForm::employee() const
{
    // Row 0 is "All" and gives an empty string; any other row gives its trimmed code.
    return EmpCB->currentIndex() > 0 ? EmpCB->currentText().trimmed() : QString();
}

void TDirBrowserForm::placeAt(const QPoint& topLeft)
{
    // Remembered so that showEvent moves the dialog there again on its first show.
    m_topLeft = topLeft;
    m_placed = true;
    move(topLeft);
}

// ---- the folder list ----------------------------------------------------------------

void TDirBrowserForm::loadChildren(QTreeWidgetItem* item)
{
    // The loaded flag makes each folder read at most once; collapsing and expanding reuse the
    // children.
    if (item->data(0, kLoadedRole).toBool())
        return;
    item->setData(0, kLoadedRole, true);
    const QString path = item->data(0, kPathRole).toString();
    const QFileInfoList dirs =
        QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& d : dirs)
        item->addChild(folderItem(d.fileName(), d.absoluteFilePath()));
    // After the read, the arrow shows only if subfolders were found.
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TDirBrowserForm::showFolder(const QString& root, const QString& dir)
{
    DirectoryListBox1->clear();
    QTreeWidgetItem* current = folderItem(root, root);
    DirectoryListBox1->addTopLevelItem(current);
    loadChildren(current);
    current->setExpanded(true);
    // The part of `dir` below `root`: root "/mnt/d" with dir "/mnt/d/data/val" gives "data/val";
    // root "/" with dir "/home/x" gives "home/x", since there is no separator to skip.
    const QString rest = dir == root ? QString() : dir.mid(root == QLatin1String("/") ? 1 : root.size() + 1);
    QString path = root;
    // Walks down from the root one name at a time, matching children by full path and expanding
    // each level.
    for (const QString& part : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path = joinPath(path, part);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < current->childCount() && !next; ++i)
            if (current->child(i)->data(0, kPathRole).toString() == path)
                next = current->child(i);
        if (!next) {
            // A folder the list leaves out (a hidden one) is still shown on the way down.
            next = folderItem(part, path);
            current->addChild(next);
        }
        loadChildren(next);
        next->setExpanded(true);
        current = next;
    }
    // The deepest folder becomes the current item, which directory() returns.
    DirectoryListBox1->setCurrentItem(current);
    DirectoryListBox1->scrollToItem(current);
}

void TDirBrowserForm::setDirectory(const QString& dir)
{
    // An empty argument means the working folder; the path is made absolute and cleaned before
    // matching.
    QString path = QDir::cleanPath(QFileInfo(dir.isEmpty() ? QDir::currentPath() : dir).absoluteFilePath());
    // Climbs to the nearest folder that exists: "/mnt/d/gone/sub" becomes "/mnt/d" when only that
    // exists; the loop stops at "/".
    while (!QFileInfo(path).isDir() && path != QLatin1String("/"))
        path = QFileInfo(path).path();
    // driveRootOf gets only the roots taken from the box; the letters are left empty.
    QList<DriveRoot> drives;
    for (int i = 0; i < DriveComboBox1->count(); ++i)
        drives.append({DriveComboBox1->itemData(i).toString(), QChar()});
    const QString root = driveRootOf(path, drives);
    const int index = DriveComboBox1->findData(root);
    // When no root matches, findData gives -1 and the box shows no selection.
    DriveComboBox1->setCurrentIndex(index);
    m_driveIndex = index;
    showFolder(root, path);
}

QString TDirBrowserForm::directory() const
{
    const QTreeWidgetItem* item = DirectoryListBox1->currentItem();
    // Without a selection the root item is used; with an empty tree the result is an empty string.
    if (!item && DirectoryListBox1->topLevelItemCount() > 0)
        item = DirectoryListBox1->topLevelItem(0);
    return item ? item->data(0, kPathRole).toString() : QString();
}

// ---- showing and activation ------------------------------------------------------------

std::optional<TDirBrowserForm::Mode> TDirBrowserForm::modeOfCaption(const QString& caption)
{
    // Only the first 26 characters decide; each of the three prefixes is exactly 26 characters
    // long.
    const QString head = caption.left(26);
    for (const char* chooser : {"Select a directory to rece", "Select the folder to which", "Select the folder that con"})
        if (head == QLatin1String(chooser))
            return Mode::ChooseFolder;
    return std::nullopt;
}

void TDirBrowserForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placement and FormShow run on the first show only; later shows keep the position and the
    // mode.
    if (m_shown)
        return;
    m_shown = true;
    if (m_placed) {
        move(m_topLeft);
    } else if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Without placeAt the dialog is centred in the screen's available area.
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    FormShow();
}

void TDirBrowserForm::FormShow()
{
    // 1. The outline is the folder list's own frame, so it always lines up with it.
    // 2. The mode.
    const std::optional<Mode> chooser = modeOfCaption(windowTitle());
    const QString head = windowTitle().left(26);
    // Export mode is only the first two chooser prefixes; the third ("Select the folder that con")
    // chooses a folder without the export controls.
    m_exportMode = head == QLatin1String("Select a directory to rece") || head == QLatin1String("Select the folder to which");
    if (chooser) {
        m_mode = Mode::ChooseFolder;
    } else {
        // In the other modes the user decides: Yes means Archive (pick a ZIP file and unzip it),
        // No means Folder (copy from a folder).
        m_mode = showMessage(MsgKind::Information, QStringLiteral("Will the validation files need to be unzipped?"),
                             kYesNo) == BtnYes
                     ? Mode::Archive
                     : Mode::Folder;
        Label2->setVisible(!Label2->text().isEmpty());
    }
    // The cut-off date and employee appear only in export mode, and only when m_offerCutoff is
    // set.
    for (QWidget* w : std::initializer_list<QWidget*>{ExportDateLabel, ExportCutDate, EmployeeLabel, EmpCB})
        w->setVisible(m_exportMode && m_offerCutoff);
    // 3. The printer controls of the folder chooser.
    if (m_mode == Mode::ChooseFolder)
        setUpPrinters();
    // 4.
    checkpoint(QStringLiteral("Finished with folder browser setup"));
}

void TDirBrowserForm::setUpPrinters()
{
    for (QWidget* w : std::initializer_list<QWidget*>{PrintAuditCheckBox, PrinterLabel, AvailPrintersCB})
        w->show();
    checkpoint(QStringLiteral("Checking for Windows printers."));
    // The stored name is kept so DirOKBitBtnClick writes the setting only when the choice differs
    // from it.
    m_storedPrinter = ReadPrinterSetting(QStringLiteral("APRINTER"));
    checkpoint(QStringLiteral("Quorvel shows default printer as ") + m_storedPrinter);
    // The box follows the check box as it stands when the dialog is shown.
    AvailPrintersCB->setEnabled(PrintAuditCheckBox->isChecked());
    const QStringList& printers = windowsPrinterList();
    checkpoint(QStringLiteral("List of ") + QString::number(printers.size()) + QStringLiteral(" printers received from Windows"));
    AvailPrintersCB->clear();
    AvailPrintersCB->addItems(printers);
    // "Print to file" comes after the printers, so it is a choice even when the list is empty.
    AvailPrintersCB->addItem(kPrintToFile);
    const int stored = AvailPrintersCB->findText(m_storedPrinter, Qt::MatchExactly);
    // A stored name that is not in the list falls back to the first entry.
    AvailPrintersCB->setCurrentIndex(stored >= 0 ? stored : 0);
}

void TDirBrowserForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Runs on every activation of the dialog, not just the first.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TDirBrowserForm::FormActivate()
{
    // Focus goes to whichever list is showing: the file list once showArchiveList has run, the
    // folder tree before.
    QWidget* list = FileListBox1->isVisible() ? static_cast<QWidget*>(FileListBox1) : DirectoryListBox1;
    if (list->isVisible() && list->isEnabled()) {
        list->setFocus(Qt::OtherFocusReason);
        return;
    }
    showMessage(MsgKind::Error, QStringLiteral("Unable to focus on FileListBox or DirectoryListBox."));
}

void TDirBrowserForm::checkpoint(const QString& text) const
{
    // Diagnostic steps show a message only when m_diagnostics is set; otherwise nothing happens.
    if (m_diagnostics)
        showMessage(MsgKind::Plain, text);
}

// ---- the drive box -------------------------------------------------------------------

void TDirBrowserForm::DriveComboBox1Change()
{
    const QString root = DriveComboBox1->currentData().toString();
    // An unreadable drive leaves the tree and m_driveIndex as they were; DriveComboBox1Exit
    // reports it when focus leaves.
    if (readable(root)) {
        m_driveIndex = DriveComboBox1->currentIndex();
        showFolder(root, root);
    }
    // The export's cut-off date follows the choice of drive.
    if (m_exportMode)
        ExportCutDate->setFocus(Qt::OtherFocusReason);
}

void TDirBrowserForm::DriveComboBox1Exit()
{
    if (readable(DriveComboBox1->currentData().toString()))
        return;
    showMessage(MsgKind::Error, QStringLiteral("The Drive you selected cannot be accessed at this time.") + kBr
                                    + QStringLiteral("Please correct this condition or select another drive."));
    // Goes back to the last drive that was readable.
    DriveComboBox1->setCurrentIndex(m_driveIndex);
}

bool TDirBrowserForm::eventFilter(QObject* watched, QEvent* event)
{
    // Focus lost to the drop-down popup is ignored, so the check runs only when focus really
    // leaves the box.
    if (watched == DriveComboBox1 && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        DriveComboBox1Exit();
    if (watched == FileListBox1 && event->type() == QEvent::FocusIn)
        FileListBox1Enter();
    if (watched == FileListBox1 && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        FileListBox1Exit();
    return QDialog::eventFilter(watched, event);
}

// ---- the file list ---------------------------------------------------------------------

void TDirBrowserForm::showArchiveList()
{
    setWindowTitle(kArchiveCaption);
    // The folder is fixed here, and chosenArchive builds the archive's path from it.
    m_archiveFolder = directory();
    FileListBox1->clear();
    const QStringList zips = QDir(m_archiveFolder).entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    FileListBox1->addItems(zips);
    // The first archive is preselected so OK works without a click; an empty folder leaves no
    // current item and chosenArchive returns an empty string.
    if (FileListBox1->count() > 0)
        FileListBox1->setCurrentRow(0);
    DirectoryListBox1->hide();
    // The folder is chosen; another drive would change nothing the user sees now.
    DriveComboBox1->setEnabled(false);
    FileListBox1->show();
    FileListBox1->setFocus(Qt::OtherFocusReason);
}

void TDirBrowserForm::FileListBox1Enter()
{
    // Zip OK takes the folder OK's place and becomes the default, so Enter unzips.
    DirOKBitBtn->hide();
    ZipOKBitBtn->show();
    ZipOKBitBtn->setDefault(true);
}

void TDirBrowserForm::FileListBox1Exit() { ZipFileLabel->setText(chosenArchive()); }

QString TDirBrowserForm::chosenArchive() const
{
    const QListWidgetItem* item = FileListBox1->currentItem();
    return item ? joinPath(m_archiveFolder, item->text()) : QString();
}

// ---- the buttons ---------------------------------------------------------------------

void TDirBrowserForm::finish(bool success)
{
    // m_success is the dialog's result flag, set before done() closes the dialog.
    m_success = success;
    done(success ? QDialog::Accepted : QDialog::Rejected);
}

// Escape and the close button end the dialog the same way Cancel does.
void TDirBrowserForm::reject()
{
    m_success = false;
    QDialog::reject();
}

void TDirBrowserForm::CancelBitBtnClick() { finish(false); }

void TDirBrowserForm::PrintAuditCheckBoxClick() { AvailPrintersCB->setEnabled(PrintAuditCheckBox->isChecked()); }

void TDirBrowserForm::DirOKBitBtnClick()
{
    switch (m_mode) {
    case Mode::Archive:
        showArchiveList();
        return;
    case Mode::ChooseFolder:
        // An export may not go to the root of a drive; the user chooses again.
        if (m_exportMode && isDriveRoot(directory())) {
            showMessage(MsgKind::Error, QStringLiteral("You may not export a batch to the root directory of a drive."));
            DirectoryListBox1->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The printer is saved only when the box is enabled (the audit report is checked) and the
        // choice differs from the stored one.
        if (AvailPrintersCB->isEnabled() && AvailPrintersCB->currentText() != m_storedPrinter)
            WritePrinterSetting(QStringLiteral("APRINTER"), AvailPrintersCB->currentText());
        finish(true);
        return;
    case Mode::Folder:
        copyFromFolder();
        return;
    }
}

void TDirBrowserForm::copyFromFolder()
{
    const QString folder = withoutTrailingSeparator(directory());
    const QString target = Label2->text();
    // All six files must be there, their names matched without regard to case; the first one
    // missing stops the check.
    for (const char* name : {"yclient.lf", "ycase.lf", "yempl.lf", "ygrate.lf", "ytable.lf", "yemrt.lf"}) {
        if (!existsNoCase(folder, QLatin1String(name))) {
            if (showMessage(MsgKind::Warning,
                            QStringLiteral("The directory you have selected: ") + folder + kBr
                                + QStringLiteral("is missing one or more of the Quorvel files needed for validation.") + kBr
                                + QStringLiteral("Do you want to select a different directory?"),
                            kYesNo)
                == BtnYes)
                DirectoryListBox1->setFocus(Qt::OtherFocusReason);
            // Either answer returns with the dialog still open; Yes only sends focus back to the
            // tree.
            return;
        }
    }
    setWindowTitle(QStringLiteral("Copying files.  Please wait."));
    ValidationCopy copied = ValidationCopy::CopyFailed;
    {
        // The hourglass covers only the copy; the caption says to wait during it.
        Hourglass wait;
        copied = copyValidationFolder(folder, target);
    }
    setWindowTitle(kFolderCaption);
    if (copied == ValidationCopy::Copied) {
        finish(true);
        return;
    }
    showMessage(MsgKind::Error, QStringLiteral("Unable to copy one or more validation files to ") + target + kBr
                                    + QStringLiteral("Please call NVX, Inc. if further assistance is needed."));
}

void TDirBrowserForm::ZipOKBitBtnClick()
{
    // Whatever unzipChosenArchive left decides the result, so every failure also closes the dialog
    // as rejected.
    unzipChosenArchive();
    finish(m_success);
}

void TDirBrowserForm::unzipChosenArchive()
{
    using namespace validation;
    // Cleared first, so every early return counts as a failure.
    m_success = false;
    const QString archive = chosenArchive();
    const QString target = Label2->text();
    // The name only needs to contain ".ZIP" somewhere, in any case.
    if (!archive.toUpper().contains(QLatin1String(".ZIP"))) {
        showMessage(MsgKind::Information, texts::notAZipFile(archive));
        return;
    }
    const QString unzipProgram = findExecutable(m_programDir, QStringLiteral("pkunzip.exe"));
    // An empty result means pkunzip.exe was not found.
    if (unzipProgram.isEmpty()) {
        showMessage(MsgKind::Information, texts::unzipProgramMissing(kBr));
        return;
    }
    // The unzip is refused when the target already holds Fee.lf or Bill.lf.
    if (existsNoCase(target, QStringLiteral("Fee.lf")) || existsNoCase(target, QStringLiteral("Bill.lf"))) {
        showMessage(MsgKind::Warning, texts::transactionFilesPresent(kBr) + kContact);
        return;
    }
    // Any answer but OK cancels without a message.
    if (showMessage(MsgKind::Information,
                    QStringLiteral("Please make sure no other users are currently accessing the validation files."),
                    kOkCancel)
        != BtnOk)
        return;

    auto failure = [&](const QString& why) {
        showMessage(MsgKind::Error, texts::unableToRestore() + kBr + why + kContact);
    };
    // The archive is unpacked into the session's work folder, then checked as a set and installed
    // into the target.
    RestoreSession session(target);
    switch (session.start()) {
    case RestoreSession::Start::Ready:
        break;
    case RestoreSession::Start::Busy:
        showMessage(MsgKind::Warning, texts::restoreBusy(target, kBr));
        return;
    case RestoreSession::Start::Failed:
        failure(texts::workFolderFailure(target, session.failure()) + kBr);
        return;
    }
    UnzipRun run;
    {
        Hourglass wait;
        run = runUnzip(unzipProgram, archive, session.workFolder());
    }
    // started false means the program could not be run at all; a non-zero exit code below means
    // the unzip itself failed.
    if (!run.started) {
        showMessage(MsgKind::Error, QStringLiteral("Error in calling Pkunzip.exe"));
        return;
    }
    if (run.exitCode != 0) {
        failure(texts::unzipError(run.exitCode));
        return;
    }
    const SetCheck set = session.checkNewSet();
    if (set.problem != SetCheck::Problem::None) {
        failure(texts::setProblem(set) + kBr);
        return;
    }
    InstallResult installed;
    {
        Hourglass wait;
        installed = session.install(set, false);
    }
    if (installed.outcome != InstallResult::Outcome::Installed) {
        failure(texts::replaceFailure(installed.fileName, installed.status) + kBr);
        return;
    }
    showMessage(MsgKind::Information, texts::restored(kBr));
    // Only the full path through every step reaches here and sets success.
    m_success = true;
}

} // namespace qvw
