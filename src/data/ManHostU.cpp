// The manual host folder dialog.
#include "data/ManHostU.h"

#include "data/DataLocations.h"
#include "platform/Prompter.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvw {

// Builds the edit box above a right-aligned OK and Cancel row, and names each control so it can be
// found by name. OK is the default button, so Enter runs okClicked.
TManHostF::TManHostF(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Specify location of host program folder"));
    setModal(true);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("folderEdit"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    // OK goes through okClicked instead of straight to accept, so an empty entry can be refused.
    // Cancel rejects at once and leaves m_folder empty.
    connect(m_ok, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_ok);
    row->addWidget(m_cancel);
    layout->addLayout(row);
}

void TManHostF::okClicked()
{
    // Leading and trailing whitespace is dropped first, so an entry of only spaces also counts as
    // empty and gets the error message.
    const QString text = m_edit->text().trimmed();
    if (text.isEmpty()) {
        showMessage(MsgKind::Error, QStringLiteral("Please enter a valid folder."), kOk);
        m_edit->setFocus();
        return;
    }
    // The folder is stored without a trailing separator, which is the form folder() returns after
    // OK.
    m_folder = withoutTrailingSeparator(text);
    accept();
}

} // namespace qvw
