// TWsidNmF: the name associated with a workstation.
#include "shell/WsidNmU.h"

#include "platform/Prompter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvw {

// The label names the workstation; Save is the default button, so Enter in the name field saves,
// and Cancel is kept from becoming the default while it has focus.
TWsidNmF::TWsidNmF(const QString& workstationId, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WsidNmF"));
    setWindowTitle(QStringLiteral("Quorvel Remote"));
    setModal(true);

    NameLbl = new QLabel(QStringLiteral("Please enter the name associated with workstation ") + workstationId
                             + QStringLiteral(":"),
                         this);
    NameLbl->setObjectName(QStringLiteral("NameLbl"));
    NameEB = new QLineEdit(this);
    NameEB->setObjectName(QStringLiteral("NameEB"));
    // Names longer than 39 characters cannot be typed.
    NameEB->setMaxLength(39);
    NameLbl->setBuddy(NameEB);
    SaveBB = new QPushButton(QStringLiteral("&Save"), this);
    SaveBB->setObjectName(QStringLiteral("SaveBB"));
    SaveBB->setDefault(true);
    CancelBB = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelBB->setObjectName(QStringLiteral("CancelBB"));
    CancelBB->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBB);
    buttons->addWidget(CancelBB);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NameLbl);
    layout->addWidget(NameEB);
    layout->addLayout(buttons);

    // The layout was drawn for 120 pixels per inch; elsewhere the dialog takes the
    // width its label needs.
    if (logicalDpiX() != 120)
        adjustSize();

    connect(SaveBB, &QPushButton::clicked, this, [this] { SaveBBClick(); });
    connect(CancelBB, &QPushButton::clicked, this, [this] { CancelBBClick(); });
}

// The result comes from name(), not from exec's return code: Save fills the name before accepting,
// while Cancel, Escape and closing the window clear it.
std::optional<QString> TWsidNmF::askName(const QString& workstationId, QWidget* parent)
{
    TWsidNmF dialog(workstationId, parent);
    dialog.exec();
    return dialog.name();
}

void TWsidNmF::SaveBBClick()
{
    const QString text = NameEB->text().trimmed();
    // An empty or all-whitespace entry leaves the dialog open with the focus back in the field and
    // no name stored.
    if (text.isEmpty()) {
        showError(QStringLiteral("The name must not be blank."));
        NameEB->setFocus();
        return;
    }
    m_name = text;
    // QDialog::done is called directly rather than through reject or accept, so closing never
    // re-enters this class's reject override.
    QDialog::done(QDialog::Accepted);
}

void TWsidNmF::CancelBBClick()
{
    m_name.reset();
    QDialog::done(QDialog::Rejected);
}

// Escape and the window's close button reach this override, so they clear the name exactly as
// Cancel does.
void TWsidNmF::reject() { CancelBBClick(); }

} // namespace qvw
