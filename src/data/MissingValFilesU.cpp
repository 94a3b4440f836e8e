// The missing validation files dialog: three choices, OK enabled once one is made.
#include "data/MissingValFilesU.h"

#include "data/FolderBrowserSeam.h"
#include "platform/Prompter.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qvw {

// Shows masterDir in the first label, puts the three choices in a group box, and adds a centred OK
// button that starts disabled.
TMissingValFilesForm::TMissingValFilesForm(const QString& masterDir, QWidget* parent)
    : QDialog(parent), m_masterDir(masterDir)
{
    setWindowTitle(QStringLiteral("Quorvel Windows Remote"));
    setModal(true);

    m_dirLabel = new QLabel(QStringLiteral("The directory  ") + masterDir, this);
    m_dirLabel->setObjectName(QStringLiteral("dirLabel"));
    m_msgLabel = new QLabel(QStringLiteral("doesn't contain master validation files."), this);
    m_msgLabel->setObjectName(QStringLiteral("msgLabel"));

    m_choiceGroup = new QGroupBox(QStringLiteral(" What do you want to do? "), this);
    m_choiceGroup->setObjectName(QStringLiteral("choiceGroup"));
    m_reEnter = new QRadioButton(QStringLiteral("Re-enter the location of the validation files"), m_choiceGroup);
    m_reEnter->setObjectName(QStringLiteral("reEnterRB"));
    m_copy = new QRadioButton(
        QStringLiteral("Copy the validation files from . . .                       (you will be prompted)"), m_choiceGroup);
    m_copy->setObjectName(QStringLiteral("copyRB"));
    m_validationOff = new QRadioButton(QStringLiteral("Turn validation off for now"), m_choiceGroup);
    m_validationOff->setObjectName(QStringLiteral("validationOffRB"));
    auto* choices = new QVBoxLayout(m_choiceGroup);
    // The QButtonGroup lets only one choice be checked at a time, and a click on any of its
    // buttons enables OK through choiceClicked.
    auto* buttons = new QButtonGroup(this);
    for (QRadioButton* rb : {m_reEnter, m_copy, m_validationOff}) {
        choices->addWidget(rb);
        buttons->addButton(rb);
    }
    connect(buttons, &QButtonGroup::buttonClicked, this, [this] { choiceClicked(); });

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    // OK stays disabled until a choice is clicked, so okClicked normally finds one button checked;
    // with none checked it would simply do nothing.
    m_ok->setEnabled(false);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { okClicked(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_dirLabel);
    layout->addWidget(m_msgLabel);
    layout->addWidget(m_choiceGroup);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_ok);
    row->addStretch();
    layout->addLayout(row);
}

// OK is never disabled again, because one button in the group stays checked once any has been
// clicked.
void TMissingValFilesForm::choiceClicked() { m_ok->setEnabled(true); }

// "Re-enter" and "validation off" close the dialog at once. "Copy" closes it only when
// fetchValidationFiles succeeds. A dialog closed any other way leaves m_choice at its initial
// ReEnter.
void TMissingValFilesForm::okClicked()
{
    if (m_reEnter->isChecked()) {
        m_choice = MissingValChoice::ReEnter;
        accept();
    } else if (m_validationOff->isChecked()) {
        m_choice = MissingValChoice::ValidationOff;
        accept();
    } else if (m_copy->isChecked()) {
        FolderRequest request;
        request.parent = this;
        request.caption = QStringLiteral("Please select directory containing validation files");
        // The browser starts in the master directory, which is also the destination passed to
        // fetchValidationFiles.
        request.startDir = m_masterDir;
        // Opens 56 pixels right of and 130 below this dialog's position, the same offset
        // HostLocation uses from the main window.
        request.topLeft = pos() + QPoint(56, 130);
        if (folderBrowser().fetchValidationFiles(request, m_masterDir)) {
            showMessage(MsgKind::Information, QStringLiteral("The validation files were sucessfully copied"), kOk);
            m_choice = MissingValChoice::FilesCopied;
            accept();
        } else {
            showMessage(MsgKind::Information,
                        QStringLiteral("The validation files could not be copied.\rPlease select another option."), kOk);
        }
    }
}

} // namespace qvw
