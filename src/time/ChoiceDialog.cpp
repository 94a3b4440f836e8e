// The shared layout of the time adjustment questions; see ChoiceDialog.h.
#include "time/ChoiceDialog.h"

#include "platform/Prompter.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qvw::timeaids {

// Creates every child with the dialog (or its group box) as parent, so Qt ownership makes the
// dialog delete them; the returned pointers do not own anything and stay valid only while the
// dialog lives.
ChoiceDialogParts buildChoiceDialog(QDialog& dialog, const QString& objectName, const QString& label,
                                    const std::array<QString, 4>& captions)
{
    ChoiceDialogParts p;
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(applicationTitle());
    auto* layout = new QVBoxLayout(&dialog);
    p.label = new QLabel(label, &dialog);
    p.label->setObjectName(QStringLiteral("Label1"));
    p.label->setWordWrap(true);
    layout->addWidget(p.label);
    p.group = new QGroupBox(QStringLiteral(" Please choose from the following options "), &dialog);
    p.group->setObjectName(QStringLiteral("RadioGroup1"));
    auto* radios = new QVBoxLayout(p.group);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        p.choices[i] = new QRadioButton(captions[i], p.group);
        radios->addWidget(p.choices[i]);
    }
    // With the first choice pre-checked, pressing OK at once yields index 0.
    p.choices[0]->setChecked(true);
    layout->addWidget(p.group);
    p.ok = new QPushButton(QStringLiteral("OK"), &dialog);
    p.ok->setObjectName(QStringLiteral("BitBtnOK"));
    // As the default button, OK is also triggered by Enter, which reaches accept() through the
    // connect below.
    p.ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(p.ok);
    layout->addLayout(buttons);
    QObject::connect(p.ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    return p;
}

// Radio buttons in one group box are auto-exclusive, so the first checked one found is the only
// one; all four pointers must be non-null.
int checkedChoice(const std::array<QRadioButton*, 4>& choices)
{
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i]->isChecked())
            return int(i);
    return 0;
}

} // namespace qvw::timeaids
