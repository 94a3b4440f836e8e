// The previous-export choice dialog.
#include "batch/ExportOptionsU.h"

#include "batch/DestroyU.h"
#include "batch/ExportTexts.h"
#include "platform/Prompter.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qvw {

TExportOptionsF::TExportOptionsF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ExportOptionsF"));
    // "Export Options" is the typed-folder dialog's caption; this one carries the program's title.
    setWindowTitle(applicationTitle());
    setModal(true);

    // Everything here is built once per dialog object; Execute only resets the selection and the
    // choice.
    Label1 = new QLabel(QStringLiteral("YOUR PREVIOUS BATCH HAS NOT BEEN IMPORTED AT THE HOST.  PLEASE CHOOSE CAREFULLY "
                                       "FROM THE THREE OPTIONS BELOW:"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    RadioGroup1 = new QGroupBox(QStringLiteral("  What do you want to do? "), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    // The buttons are children of the group box, so Qt makes the three of them mutually exclusive.
    auto radio = [this](const char* name, const QString& text) {
        auto* r = new QRadioButton(text, RadioGroup1);
        r->setObjectName(QLatin1String(name));
        return r;
    };
    AppendRB = radio("AppendRB", QStringLiteral("APPEND the current batch to the previous batch so that they can be "
                                                "imported together (No data lost)."));
    OverwriteRB = radio("OverwriteRB", QStringLiteral("OVERWRITE the previous batch with the current batch (DATA IN "
                                                      "THE PREVIOUS BATCH WILL BE LOST)."));
    ExitRB = radio("ExitRB", QStringLiteral("EXIT without exporting the current batch at this time."));
    auto* group = new QVBoxLayout(RadioGroup1);
    group->addWidget(AppendRB);
    group->addWidget(OverwriteRB);
    group->addWidget(ExitRB);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(RadioGroup1);
    layout->addLayout(buttons);
    // The width is fixed at 520; the height is whatever the word-wrapped texts need at that width.
    resize(520, sizeHint().height());

    connect(OKBtn, &QPushButton::clicked, this, &TExportOptionsF::OKBtnClick);
}

PreviousExportChoice TExportOptionsF::Execute(const ModalRunner& runner)
{
    // m_choice is reset first, so a dialog object reused after an earlier OK does not return the
    // old answer.
    m_choice = PreviousExportChoice::Exit;
    // EXIT is checked and focused on every call, so pressing Enter at once picks the choice that
    // exports nothing.
    ExitRB->setChecked(true);
    ExitRB->setFocus();
    // Closed without OK: nothing is exported.
    if (runModal(runner, *this) != QDialog::Accepted)
        m_choice = PreviousExportChoice::Exit;
    return m_choice;
}

void TExportOptionsF::OKBtnClick()
{
    if (AppendRB->isChecked()) {
        // Only APPEND asks for confirmation. Anything but Yes returns without accept(), so the
        // dialog stays open with APPEND still checked.
        if (showMessage(MsgKind::Confirmation, exporttext::appendConfirmation(), BtnYes | BtnCancel) != BtnYes)
            return; // the dialog stays open
        m_choice = PreviousExportChoice::Append;
    } else if (OverwriteRB->isChecked()) {
        m_choice = PreviousExportChoice::Overwrite;
    } else {
        m_choice = PreviousExportChoice::Exit;
    }
    // accept() makes runModal return Accepted, which lets Execute hand back the choice set here.
    accept();
}

void useExportDialogs(ExportHooks& hooks, const ModalRunner& runner)
{
    // Each hook copies the runner and builds a fresh dialog on every call, so no state carries
    // over between exports.
    hooks.choosePrevious = [runner] {
        TExportOptionsF dialog;
        return dialog.Execute(runner);
    };
    hooks.confirmDestroy = [runner](const QString& firstLine) {
        TDestroyF dialog;
        // The first line is set before Execute, so it is in place when the dialog shows.
        dialog.setFirstLine(firstLine);
        return dialog.Execute(runner);
    };
}

} // namespace qvw
