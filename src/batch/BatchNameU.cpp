// The new-batch name dialog.
#include "batch/BatchNameU.h"

#include "batch/BatchNameStore.h"
#include "data/DateFmtu.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "shell/Settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvw {

// The dialog is modal and kept above other windows; Label1, Edit1 and the two buttons are owned by
// the dialog through the parent pointer and the layout.
TBatchNameForm::TBatchNameForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BatchNameForm"));
    setWindowTitle(QStringLiteral("Quorvel Remote for Windows"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Enter a name for the new batch:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Typing stops at batchname::MaxNameLength characters, so the text handed to storedName is
    // never longer than that.
    Edit1->setMaxLength(batchname::MaxNameLength);
    SaveBB = new QPushButton(QStringLiteral("OK"), this);
    SaveBB->setObjectName(QStringLiteral("SaveBB"));
    // As the default button, OK is pressed by Enter in the edit, which runs SaveBBClick.
    SaveBB->setDefault(true);
    CancelBB = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBB->setObjectName(QStringLiteral("CancelBB"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBB);
    buttons->addWidget(CancelBB);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);

    connect(SaveBB, &QPushButton::clicked, this, &TBatchNameForm::SaveBBClick);
    connect(CancelBB, &QPushButton::clicked, this, &TBatchNameForm::CancelBBClick);
}

void TBatchNameForm::prepare()
{
    // Both the typed text and the last result are cleared, so batchName() stays empty and
    // batchDate() invalid until OK succeeds again.
    Edit1->clear();
    m_name.clear();
    m_date = QDate();
    Edit1->setFocus();
}

void TBatchNameForm::showEvent(QShowEvent* event)
{
    // Clearing on every show means a dialog opened by show() or exec() also starts empty, not only
    // one opened through Execute.
    prepare();
    QDialog::showEvent(event);
}

QString TBatchNameForm::Execute(const ModalRunner& runner)
{
    prepare();
    // When the runner returns, m_name holds what SaveBBClick stored, or is empty after Cancel or a
    // refused store.
    runModal(runner, *this);
    return m_name;
}

void TBatchNameForm::SaveBBClick()
{
    const QString name = batchname::storedName(Edit1->text());
    if (batchname::WriteBatchName(m_wsid, name)) {
        m_name = name;
        // The date is taken and written only once the name write has succeeded, so a refused name
        // never leaves a stored date behind.
        m_date = clock().now().date();
        batchname::WriteBatchDate(m_wsid, QVFileDateToDisplayDate(DateToQVFileDate(m_date, true), true));
    } else {
        showError(QStringLiteral("Unable to accept a new batch name at this time.") + supportSuffix());
        m_name.clear();
        m_date = QDate();
    }
    // The dialog closes as accepted on both paths, so callers must test the returned name rather
    // than the dialog's result.
    accept();
}

void TBatchNameForm::CancelBBClick()
{
    m_name.clear();
    m_date = QDate();
    reject();
}

} // namespace qvw
