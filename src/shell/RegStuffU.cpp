// TRegStuffF: the settings dialog's controls and their wiring to SettingsDialogRules.
#include "shell/RegStuffU.h"

#include "data/MissingValFilesU.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

namespace qvw {

namespace {

// Sets a flag for the lifetime of the guard: the dialog's own focus moves and refills
// must not run the fields' exit rules.
class Busy {
public:
    // Keeps the flag's old value and sets it true; the destructor restores the old value. With
    // nested guards, the flag stays set until the outermost guard ends.
    explicit Busy(bool& flag) : m_flag(flag), m_old(std::exchange(flag, true)) {}
    ~Busy() { m_flag = m_old; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

// With autoDefault off, a button does not become the dialog's default when it takes the focus.
QPushButton* makeButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Button ids are the item indexes 0 to n-1, and checkedId, checkItem and the rules' neton and
// validate all use them. Child names are the group name plus the index, e.g. NetonRG0 and
// NetonRG1. columns lays the items side by side, otherwise one above another.
QGroupBox* makeRadioGroup(const QString& caption, const char* name, const QStringList& items, bool columns,
                          QButtonGroup** group, QWidget* parent)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    *group = new QButtonGroup(box);
    QBoxLayout* layout = columns ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* rb = new QRadioButton(items[i], box);
        rb->setObjectName(QLatin1String(name) + QString::number(i));
        (*group)->addButton(rb, i);
        layout->addWidget(rb);
    }
    return box;
}

// Checks only the button whose id equals index. An index with no button, such as -1, leaves all of
// them unchecked.
void checkItem(QButtonGroup* group, int index)
{
    // An exclusive group cannot show "none chosen" otherwise.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(group->id(b) == index);
    group->setExclusive(true);
}

} // namespace

// The rules work on the same shell state that the dialog keeps a reference to.
TRegStuffF::TRegStuffF(QWidget* parent, ShellState& state) : QDialog(parent), m_state(state), m_rules(state)
{
    setObjectName(QStringLiteral("RegStuffF"));
    setWindowTitle(QStringLiteral("Quorvel Remote for Windows"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(true);
    buildControls();

    // Turns the missing-files form's answer into the rules' choice. ReEnter, and any value outside
    // the listed ones, both come back as ReEnter.
    m_rules.askMissingValidationFiles = [this](const QString& masterDir) {
        TMissingValFilesForm form(masterDir, this);
        form.exec();
        switch (form.choice()) {
        case MissingValChoice::FilesCopied:
            return MissingValidationChoice::FilesCopied;
        case MissingValChoice::ValidationOff:
            return MissingValidationChoice::ValidationOff;
        case MissingValChoice::ReEnter:
            break;
        }
        return MissingValidationChoice::ReEnter;
    };
    // openEntryDialog calls editEntry for both Add and Edit, and acts on the result it returns.
    editEntry = [this](const AddDataRequest& request) { return TAddDataF::run(request, this); };
}

void TRegStuffF::buildControls()
{
    auto* wsidLabel = new QLabel(QStringLiteral("What is your Workstation ID?"), this);
    WsidEB = new QLineEdit(this);
    WsidEB->setObjectName(QStringLiteral("WsidEB"));
    // The length is capped at two here; checkWorkstationId applies the rules' own check on exit
    // and save.
    WsidEB->setMaxLength(2);
    WsidEB->setToolTip(QStringLiteral("Enter a unique 2 character workstation ID"));
    wsidLabel->setBuddy(WsidEB);

    auto* driveLabel = new QLabel(QStringLiteral("What is your LOCAL workstation drive letter?"), this);
    // The C shown here is replaced by syncOut whenever the rules hold another value.
    LocalDrvEB = new QLineEdit(QStringLiteral("C"), this);
    LocalDrvEB->setObjectName(QStringLiteral("LocalDrvEB"));
    LocalDrvEB->setMaxLength(1);
    driveLabel->setBuddy(LocalDrvEB);

    // Index 0 is the local drive and 1 the network drive; for ValidateRG, 0 is Yes and 1 is No.
    NetonRG = makeRadioGroup(QStringLiteral("Where are QUORVEL programs?"), "NetonRG",
                             {QStringLiteral("Local workstation drive"), QStringLiteral("Network drive")}, false,
                             &m_neton, this);
    ValidateRG = makeRadioGroup(QStringLiteral("Validate data against master files? "), "ValidateRG",
                                {QStringLiteral("Yes"), QStringLiteral("No")}, true, &m_validate, this);

    DataGB = new QGroupBox(QStringLiteral("Location of Entered Data"), this);
    DataGB->setObjectName(QStringLiteral("DataGB"));
    DataCBP = new QComboBox(DataGB);
    DataCBP->setObjectName(QStringLiteral("DataCBP"));
    DataAddBB = makeButton(QStringLiteral("Add"), "DataAddBB", DataGB);
    DataEditBB = makeButton(QStringLiteral("Edit "), "DataEditBB", DataGB);
    DataDelBB = makeButton(QStringLiteral("Delete "), "DataDelBB", DataGB);

    MasterGB = new QGroupBox(QStringLiteral("Location of Validation Files"), this);
    MasterGB->setObjectName(QStringLiteral("MasterGB"));
    MasterCBP = new QComboBox(MasterGB);
    MasterCBP->setObjectName(QStringLiteral("MasterCBP"));
    MastAddBB = makeButton(QStringLiteral("Add"), "MastAddBB", MasterGB);
    MastEditBB = makeButton(QStringLiteral("Edit "), "MastEditBB", MasterGB);
    MastDelBB = makeButton(QStringLiteral("Delete "), "MastDelBB", MasterGB);

    SaveBB = makeButton(QStringLiteral("Save"), "SaveBB", this);
    CancelBB = makeButton(QStringLiteral("Cancel"), "CancelBB", this);

    // Both directory groups are laid out the same way: the list above a row of Add, Edit and
    // Delete.
    for (auto [box, combo, add, edit, del] : {std::tuple{DataGB, DataCBP, DataAddBB, DataEditBB, DataDelBB},
                                              std::tuple{MasterGB, MasterCBP, MastAddBB, MastEditBB, MastDelBB}}) {
        combo->setMinimumContentsLength(40);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(add);
        buttons->addWidget(edit);
        buttons->addWidget(del);
        buttons->addStretch();
        auto* layout = new QVBoxLayout(box);
        layout->addWidget(combo);
        layout->addLayout(buttons);
    }

    auto* fields = new QGridLayout;
    fields->addWidget(wsidLabel, 0, 0);
    fields->addWidget(WsidEB, 0, 1);
    fields->addWidget(driveLabel, 1, 0);
    fields->addWidget(LocalDrvEB, 1, 1);
    auto* choices = new QHBoxLayout;
    choices->addWidget(NetonRG);
    choices->addWidget(ValidateRG);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBB);
    buttons->addWidget(CancelBB);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(choices);
    layout->addWidget(DataGB);
    layout->addWidget(MasterGB);
    layout->addLayout(buttons);

    // The filter runs the two fields' exit rules when they lose the focus. textEdited fires for
    // typing but not for setText, so syncOut's own writes never enable Save.
    WsidEB->installEventFilter(this);
    LocalDrvEB->installEventFilter(this);
    connect(WsidEB, &QLineEdit::textEdited, this, [this] { markChanged(); });
    connect(LocalDrvEB, &QLineEdit::textEdited, this, [this] { markChanged(); });
    connect(m_neton, &QButtonGroup::idClicked, this, [this](int id) { NetonRGClick(id); });
    connect(m_validate, &QButtonGroup::idClicked, this, [this](int id) { ValidateRGClick(id); });
    // activated fires only for a user's choice, not for the setCurrentIndex calls in fillList.
    connect(DataCBP, &QComboBox::activated, this, [this](int row) { DataCBPChange(row); });
    connect(MasterCBP, &QComboBox::activated, this, [this](int row) { MasterCBPChange(row); });
    connect(DataAddBB, &QPushButton::clicked, this, [this] { DataAddBBClick(); });
    connect(DataEditBB, &QPushButton::clicked, this, [this] { DataEditBBClick(); });
    connect(DataDelBB, &QPushButton::clicked, this, [this] { DataDelBBClick(); });
    connect(MastAddBB, &QPushButton::clicked, this, [this] { MastAddBBClick(); });
    connect(MastEditBB, &QPushButton::clicked, this, [this] { MastEditBBClick(); });
    connect(MastDelBB, &QPushButton::clicked, this, [this] { MastDelBBClick(); });
    connect(SaveBB, &QPushButton::clicked, this, [this] { SaveBBClick(); });
    connect(CancelBB, &QPushButton::clicked, this, [this] { CancelBBClick(); });
}

// Returns -1 when no button in the group is checked.
int TRegStuffF::netonIndex() const { return m_neton->checkedId(); }
int TRegStuffF::validateIndex() const { return m_validate->checkedId(); }

// ---- showing ------------------------------------------------------------------------

SettingsDialogOutcome TRegStuffF::showFor(int reason)
{
    // A save at once is queued with a zero timer, so it runs inside exec's loop once the dialog is
    // up. The value returned is whatever finish set, and stays Cancelled if nothing called it.
    const SettingsDialogRules::Activation activation = FormActivate(reason);
    if (activation.saveAtOnce)
        QTimer::singleShot(0, this, [this] { SaveBBClick(); });
    exec();
    return m_outcome;
}

SettingsDialogRules::Activation TRegStuffF::FormActivate(int reason)
{
    // The guard keeps the focus moves below from running exit rules. The outcome and the recorded
    // field are reset so an earlier showing leaves nothing behind.
    Busy busy(m_inExit);
    setResult(0);
    m_outcome = SettingsDialogOutcome::Cancelled;
    m_leftForSave = SettingsControl::None;
    highlight(DataCBP, false);
    highlight(MasterCBP, false);
    const SettingsDialogRules::Activation activation = m_rules.activate(reason);
    syncOut();
    SaveBB->setEnabled(activation.saveEnabled);
    // A focus on one of the lists also highlights that list in yellow. Any other focus the rules
    // ask for is replaced by the workstation ID field.
    if (activation.focus == SettingsControl::DataCBP || activation.focus == SettingsControl::MasterCBP) {
        highlight(activation.focus == SettingsControl::DataCBP ? DataCBP : MasterCBP, true);
        focusControl(activation.focus);
    } else {
        focusControl(SettingsControl::WsidEB);
    }
    return activation;
}

void TRegStuffF::paintEvent(QPaintEvent* event)
{
    // markChanged enables Save only once this has been set, so edits before the first paint leave
    // Save as the activation set it.
    m_painted = true;
    QDialog::paintEvent(event);
}

// ---- controls and rules -------------------------------------------------------------

void TRegStuffF::syncIn()
{
    // A selection is copied only from a list with rows, so an empty combo's -1 never replaces the
    // rules' selection.
    m_rules.wsid = WsidEB->text();
    m_rules.localDrive = LocalDrvEB->text();
    m_rules.neton = netonIndex();
    m_rules.validate = validateIndex();
    if (!m_rules.data.isEmpty())
        m_rules.data.selected = DataCBP->currentIndex();
    if (!m_rules.master.isEmpty())
        m_rules.master.selected = MasterCBP->currentIndex();
}

void TRegStuffF::syncOut()
{
    Busy busy(m_inExit);
    // Text is set only when it differs, since setText moves the cursor and drops a selection.
    if (WsidEB->text() != m_rules.wsid)
        WsidEB->setText(m_rules.wsid);
    if (LocalDrvEB->text() != m_rules.localDrive)
        LocalDrvEB->setText(m_rules.localDrive);
    checkItem(m_neton, m_rules.neton);
    checkItem(m_validate, m_rules.validate);
    fillList(DataCBP, m_rules.data);
    fillList(MasterCBP, m_rules.master);
    updateEnabling();
}

// Each item keeps its description and path in data roles beside the shown text. The current index
// is the rules' selection, and -1 shows none.
void TRegStuffF::fillList(QComboBox* combo, const DirectoryRows& rows)
{
    combo->clear();
    for (const DirectoryEntry& entry : rows.rows) {
        combo->addItem(directoryDisplayText(entry));
        combo->setItemData(combo->count() - 1, entry.description, DescriptionRole);
        combo->setItemData(combo->count() - 1, entry.path, PathRole);
    }
    combo->setCurrentIndex(rows.selected);
}

void TRegStuffF::updateEnabling()
{
    MasterGB->setEnabled(m_rules.masterEnabled());
    // The master list is grey while validation is off.
    QPalette palette = MasterCBP->palette();
    palette.setColor(QPalette::Base, m_rules.masterEnabled() ? QApplication::palette().color(QPalette::Base)
                                                             : QColor(Qt::lightGray));
    MasterCBP->setPalette(palette);
    // Edit and Delete need at least one row in their list; Add is not changed here.
    DataEditBB->setEnabled(!m_rules.data.isEmpty());
    DataDelBB->setEnabled(!m_rules.data.isEmpty());
    MastEditBB->setEnabled(!m_rules.master.isEmpty());
    MastDelBB->setEnabled(!m_rules.master.isEmpty());
}

void TRegStuffF::highlight(QComboBox* combo, bool on)
{
    // Off puts back the application's button color, not a color saved earlier.
    combo->setProperty("highlighted", on);
    QPalette palette = combo->palette();
    palette.setColor(QPalette::Button, on ? QColor(Qt::yellow) : QApplication::palette().color(QPalette::Button));
    combo->setPalette(palette);
}

void TRegStuffF::markChanged()
{
    if (m_painted)
        SaveBB->setEnabled(true);
}

// The text fields also get their text selected, and a radio group takes the focus on its first
// button. None leaves the focus where it is.
void TRegStuffF::focusControl(SettingsControl control)
{
    Busy busy(m_inExit);
    QWidget* target = nullptr;
    switch (control) {
    case SettingsControl::None:
        return;
    case SettingsControl::WsidEB:
        target = WsidEB;
        WsidEB->selectAll();
        break;
    case SettingsControl::LocalDrvEB:
        target = LocalDrvEB;
        LocalDrvEB->selectAll();
        break;
    case SettingsControl::NetonRG:
        target = m_neton->buttons().first();
        break;
    case SettingsControl::ValidateRG:
        target = m_validate->buttons().first();
        break;
    case SettingsControl::DataCBP:
        target = DataCBP;
        break;
    case SettingsControl::MasterCBP:
        target = MasterCBP;
        break;
    case SettingsControl::SaveBB:
        target = SaveBB;
        break;
    }
    target->setFocus(Qt::OtherFocusReason);
}

// closing is what a Close step ends with: Saved for the save and Cancelled for the other callers.
// EndProgram always ends as EndProgram, and Stay only moves the focus.
void TRegStuffF::follow(const StepResult& step, SettingsDialogOutcome closing)
{
    switch (step.step) {
    case DialogStep::Close:
        finish(closing);
        return;
    case DialogStep::EndProgram:
        finish(SettingsDialogOutcome::EndProgram);
        return;
    case DialogStep::Stay:
        focusControl(step.focus);
        return;
    }
}

// Only Saved accepts; Cancelled and EndProgram both reject, so callers tell them apart by
// showFor's outcome.
void TRegStuffF::finish(SettingsDialogOutcome outcome)
{
    m_outcome = outcome;
    QDialog::done(outcome == SettingsDialogOutcome::Saved ? QDialog::Accepted : QDialog::Rejected);
}

// ---- handlers -----------------------------------------------------------------------

bool TRegStuffF::eventFilter(QObject* watched, QEvent* event)
{
    // Only focus losses of the two fields count, and only outside the dialog's own moves.
    // Switching windows or opening a popup does not leave a field, so neither runs its rule. The
    // event always goes on to the base filter.
    if ((watched == WsidEB || watched == LocalDrvEB) && event->type() == QEvent::FocusOut && !m_inExit) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* next = QApplication::focusWidget();
        const bool byMouse = reason == Qt::MouseFocusReason;
        // A mouse click on Save records which field was left, for SaveBBClick to handle.
        if (byMouse && next == SaveBB) {
            // The save runs next and checks the field itself.
            m_leftForSave = watched == WsidEB ? SettingsControl::WsidEB : SettingsControl::LocalDrvEB;
        } else if (byMouse && next == CancelBB) {
            // Cancel puts the old values back; nothing to check.
        } else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == WsidEB)
                WsidEBExit();
            else
                LocalDrvEBExit();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The field's value reaches the rules, the check runs, and its result comes back to the controls
// before follow acts. A Close result here ends as Cancelled.
void TRegStuffF::WsidEBExit()
{
    Busy busy(m_inExit);
    syncIn();
    const StepResult step = m_rules.checkWorkstationId();
    syncOut();
    follow(step, SettingsDialogOutcome::Cancelled);
}

void TRegStuffF::LocalDrvEBExit()
{
    Busy busy(m_inExit);
    syncIn();
    const StepResult step = m_rules.checkLocalDrive();
    syncOut();
    follow(step, SettingsDialogOutcome::Cancelled);
}

void TRegStuffF::NetonRGClick(int) { markChanged(); }

// The choice is synced in first, so updateEnabling sees the new validate value and greys or
// enables the master group at once.
void TRegStuffF::ValidateRGClick(int)
{
    syncIn();
    updateEnabling();
    markChanged();
}

void TRegStuffF::chooseRow(DirectoryList list, int row)
{
    Busy busy(m_inExit);
    syncIn();
    // A user's pick drops the highlight that activation may have put on that list.
    highlight(list == DirectoryList::Data ? DataCBP : MasterCBP, false);
    m_rules.chooseRow(list, row);
    syncOut();
    markChanged();
}

void TRegStuffF::DataCBPChange(int row) { chooseRow(DirectoryList::Data, row); }
void TRegStuffF::MasterCBPChange(int row) { chooseRow(DirectoryList::Master, row); }

void TRegStuffF::openEntryDialog(DirectoryList list, bool edit)
{
    Busy busy(m_inExit);
    syncIn();
    DirectoryRows& rows = m_rules.rowsOf(list);
    // Edit needs a selected row; without one, nothing opens.
    if (edit && !rows.current())
        return;
    AddDataRequest request;
    request.list = list;
    request.edit = edit;
    request.rows = rows;
    request.description = edit ? rows.current()->description : QString();
    // The browse starts at the selected row's path, or at the program folder when no row is
    // selected.
    request.startDir = rows.current() ? rows.current()->path : m_state.ProgramDir;
    request.baseDir = m_state.ProgramDir;
    const AddDataResult result = editEntry(request);
    // Only Saved changes the list: Edit replaces the selected row and Add appends the new one.
    switch (result.outcome) {
    case AddDataOutcome::Saved:
        if (edit)
            rows.replaceSelected(result.entry);
        else
            rows.append(result.entry);
        syncOut();
        markChanged();
        return;
    case AddDataOutcome::EndProgram:
        finish(SettingsDialogOutcome::EndProgram);
        return;
    case AddDataOutcome::Cancelled:
        return;
    }
}

void TRegStuffF::deleteRow(DirectoryList list)
{
    Busy busy(m_inExit);
    syncIn();
    if (!m_rules.deleteSelected(list))
        return;
    syncOut();
    markChanged();
    // When the delete leaves the list empty, Save is disabled right after markChanged enabled it.
    if (m_rules.rowsOf(list).isEmpty())
        SaveBB->setEnabled(false);
}

void TRegStuffF::DataAddBBClick() { openEntryDialog(DirectoryList::Data, false); }
void TRegStuffF::DataEditBBClick() { openEntryDialog(DirectoryList::Data, true); }
void TRegStuffF::DataDelBBClick() { deleteRow(DirectoryList::Data); }
void TRegStuffF::MastAddBBClick() { openEntryDialog(DirectoryList::Master, false); }
void TRegStuffF::MastEditBBClick() { openEntryDialog(DirectoryList::Master, true); }
void TRegStuffF::MastDelBBClick() { deleteRow(DirectoryList::Master); }

void TRegStuffF::SaveBBClick()
{
    Busy busy(m_inExit);
    syncIn();
    // exchange clears the recorded field whatever it was. Only the local drive field, left by this
    // click, gets its check first, and a failed check is followed instead of the save.
    if (std::exchange(m_leftForSave, SettingsControl::None) == SettingsControl::LocalDrvEB) {
        // The field was left by this click: its exit rule comes first.
        const StepResult drive = m_rules.checkLocalDrive();
        syncOut();
        if (!drive.ok()) {
            follow(drive, SettingsDialogOutcome::Cancelled);
            return;
        }
    }
    const StepResult step = m_rules.save();
    syncOut();
    follow(step, SettingsDialogOutcome::Saved);
}

void TRegStuffF::CancelBBClick()
{
    // A field left for Save is forgotten, so a later save does not check it.
    Busy busy(m_inExit);
    m_leftForSave = SettingsControl::None;
    syncIn();
    const StepResult step = m_rules.cancel();
    syncOut();
    follow(step, SettingsDialogOutcome::Cancelled);
}

// Escape and the close button come here as well, so they take Cancel's path, including any Stay
// that the rules' cancel returns.
void TRegStuffF::reject() { CancelBBClick(); }

} // namespace qvw
