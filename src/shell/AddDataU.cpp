// TAddDataF: one entry of a directory list, with a drive box and a folder list.
#include "shell/AddDataU.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace qvw {

namespace {

// The nearest folder that exists, walking up from `dir`; the root when none does.
QString nearestFolder(const QString& dir)
{
    // An empty `dir` starts from the process's current directory, and cleanPath removes "." and
    // ".." parts so the walk climbs real parents. For example, "/a/b/c" where only "/a" exists
    // gives "/a/b", then "/a".
    QString d = QDir::cleanPath(QDir(dir.isEmpty() ? QDir::currentPath() : dir).absolutePath());
    while (!QFileInfo(d).isDir()) {
        const QString up = QFileInfo(d).path();
        // At a root the parent path equals the path itself, so the loop stops there even if that
        // root is not a directory.
        if (up == d)
            break;
        d = up;
    }
    return d;
}

} // namespace

TAddDataF::TAddDataF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AddDataF"));
    setWindowTitle(QStringLiteral("Add data directory to Remote data list "));
    setModal(true);

    DescriptionLbl = new QLabel(QStringLiteral("Description"), this);
    DescriptionEB = new QLineEdit(this);
    DescriptionEB->setObjectName(QStringLiteral("DescriptionEB"));
    // Descriptions are cut at 20 characters as they are typed.
    DescriptionEB->setMaxLength(20);
    DescriptionLbl->setBuddy(DescriptionEB);

    PathLbl = new QLabel(QStringLiteral("Path"), this);
    PathEB = new QLineEdit(this);
    PathEB->setObjectName(QStringLiteral("PathEB"));
    PathLbl->setBuddy(PathEB);
    // The filter lets the dialog see PathEB losing focus (see eventFilter), which is when a typed
    // path is checked.
    PathEB->installEventFilter(this);

    DriveCB = new QComboBox(this);
    DriveCB->setObjectName(QStringLiteral("DriveCB"));
    DirectoryLB = new QListWidget(this);
    DirectoryLB->setObjectName(QStringLiteral("DirectoryLB"));

    SaveBB = new QPushButton(QStringLiteral("Save"), this);
    SaveBB->setObjectName(QStringLiteral("SaveBB"));
    CancelBB = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBB->setObjectName(QStringLiteral("CancelBB"));
    // With autoDefault off, pressing Enter in a line edit does not click Save or Cancel.
    for (QPushButton* b : {SaveBB, CancelBB})
        b->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(DescriptionLbl, 0, 0);
    fields->addWidget(DescriptionEB, 0, 1);
    fields->addWidget(PathLbl, 1, 0);
    fields->addWidget(PathEB, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBB);
    buttons->addWidget(CancelBB);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(DriveCB);
    layout->addWidget(DirectoryLB);
    layout->addLayout(buttons);
    resize(420, 360);

    connect(SaveBB, &QPushButton::clicked, this, [this] { SaveBBClick(); });
    connect(CancelBB, &QPushButton::clicked, this, [this] { CancelBBClick(); });
    // activated fires only on a user's choice, not on setCurrentIndex, so showFolder selecting the
    // drive does not call showFolder again.
    connect(DriveCB, &QComboBox::activated, this, [this](int i) { DriveCBChange(i); });
    connect(DirectoryLB, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { DirectoryLBDblClick(item); });
}

// Resets every piece of per-use state, so the same dialog can be prepared again. fillDrives must
// run before showFolder, because showFolder selects its drive by searching the drive box.
void TAddDataF::prepare(const AddDataRequest& request)
{
    m_request = request;
    m_result = AddDataResult();
    m_acceptedPath.clear();
    m_finished = false;
    setResult(0);
    setWindowTitle(addDataCaption(request.list, request.edit));
    // The description is prefilled only when editing an existing entry; adding starts blank.
    DescriptionEB->setText(request.edit ? request.description : QString());
    fillDrives();
    showFolder(request.startDir);
    DescriptionEB->setFocus();
}

AddDataResult TAddDataF::run(const AddDataRequest& request, QWidget* parent)
{
    TAddDataF dialog(parent);
    dialog.prepare(request);
    dialog.exec();
    return dialog.result();
}

void TAddDataF::fillDrives()
{
    DriveCB->clear();
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            roots.append(volume.rootPath());
    // The start folder's root is added even when no ready mounted volume reports it, so that the
    // start folder's drive can always be selected.
    roots.append(QStorageInfo(nearestFolder(m_request.startDir)).rootPath());
    // Volumes without a root path would give empty rows, so they are dropped before duplicates are
    // removed and the list is sorted.
    roots.removeAll(QString());
    roots.removeDuplicates();
    roots.sort();
    DriveCB->addItems(roots);
}

void TAddDataF::showFolder(const QString& dir)
{
    m_folder = nearestFolder(dir);
    DirectoryLB->clear();
    const QDir folder(m_folder);
    // ".." is offered everywhere except at a root, where there is no parent to go up to.
    if (!folder.isRoot())
        DirectoryLB->addItem(QStringLiteral(".."));
    DirectoryLB->addItems(folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    PathEB->setText(m_folder);
    // If the folder's root is not among the listed drives, the previous selection stays.
    const int drive = DriveCB->findText(QStorageInfo(m_folder).rootPath());
    if (drive >= 0)
        DriveCB->setCurrentIndex(drive);
}

void TAddDataF::DriveCBChange(int index)
{
    if (index >= 0)
        showFolder(DriveCB->itemText(index));
}

void TAddDataF::DirectoryLBDblClick(QListWidgetItem* item)
{
    if (!item)
        return;
    const QString name = item->text();
    // ".." goes up one level via the parent path; any other name is a subfolder of the folder
    // shown.
    showFolder(name == QLatin1String("..") ? QFileInfo(m_folder).path() : QDir(m_folder).filePath(name));
}

bool TAddDataF::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PathEB && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* next = QApplication::focusWidget();
        // A click on Save checks the path itself; Cancel drops it. Focus lost to another
        // window (a message box) is no leaving of the field.
        const bool toButton = reason == Qt::MouseFocusReason && (next == SaveBB || next == CancelBB);
        if (!toButton && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            PathEBExit();
    }
    return QDialog::eventFilter(watched, event);
}

void TAddDataF::PathEBExit()
{
    // m_inExit stops a nested check while one is running; m_finished stops checks after the dialog
    // has closed, when focus loss would otherwise check the path again.
    if (m_inExit || m_finished)
        return;
    m_inExit = true;
    pathAccepted();
    m_inExit = false;
}

bool TAddDataF::pathAccepted()
{
    // A relative path is shown and kept absolute, as the check will take it.
    const QString path = absoluteEnteredPath(PathEB->text().trimmed(), m_request.baseDir);
    if (path != PathEB->text().trimmed())
        PathEB->setText(path);
    // A path already accepted is not checked again, so leaving the field and then clicking Save
    // asks only once. An empty path is always checked.
    if (!path.isEmpty() && path == m_acceptedPath)
        return true;
    switch (checkEnteredPath(path, m_request.list)) {
    case PathAnswer::Accepted:
        m_acceptedPath = path;
        return true;
    case PathAnswer::ChooseAnother:
        PathEB->setFocus();
        PathEB->selectAll();
        return false;
    case PathAnswer::Declined:
        finish(AddDataOutcome::Cancelled);
        return false;
    case PathAnswer::EndProgram:
        finish(AddDataOutcome::EndProgram);
        return false;
    }
    // Reached only if checkEnteredPath returns a value with no case above; it is treated as not
    // accepted.
    return false;
}

void TAddDataF::SaveBBClick()
{
    if (!pathAccepted())
        return;
    const DirectoryEntry entry{DescriptionEB->text().trimmed(), PathEB->text().trimmed()};
    // In edit mode the selected row's index is passed and -1 when adding, so an entry being edited
    // is not compared with its own row.
    switch (checkNewEntry(m_request.rows, m_request.edit ? m_request.rows.selected : -1, entry)) {
    case EntryCheck::EmptyDescription:
        DescriptionEB->setFocus();
        return;
    case EntryCheck::PathInUse:
        PathEB->setFocus();
        return;
    case EntryCheck::Ok:
        break;
    }
    m_result.entry = entry;
    finish(AddDataOutcome::Saved);
}

void TAddDataF::CancelBBClick()
{
    finish(AddDataOutcome::Cancelled);
}

// Escape and closing the window go through Cancel, so m_result.outcome is set on every way the
// dialog closes.
void TAddDataF::reject() { CancelBBClick(); }

void TAddDataF::finish(AddDataOutcome outcome)
{
    m_result.outcome = outcome;
    m_finished = true;
    // Only Saved makes exec return Accepted; Cancelled and EndProgram both give Rejected and are
    // told apart by m_result.outcome.
    QDialog::done(outcome == AddDataOutcome::Saved ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace qvw
