// The overwrite warning dialog.
#include "batch/DestroyU.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvw {

TDestroyF::TDestroyF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DestroyF"));
    setWindowTitle(QStringLiteral("OVERWRITE WARNING"));
    setModal(true);

    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setWordWrap(true);
        return l;
    };
    FirstLine = label("FirstLine", QString());
    FirstLine->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2 = label("Label2", QStringLiteral("You just told Quorvel to replace that batch with this one."));
    Label3 = label("Label3", QStringLiteral("So that you fully appreciate the enormity of this decision, if you really "
                                            "want to replace your previous batch with this one, please type the word "
                                            "DESTROY (in all caps) in the box below and hit Enter."));
    Label4 = label("Label4", QStringLiteral("Leave the box empty and just hit Enter if you've changed your mind."));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Seven is the length of DESTROY, so no longer text can be typed into the edit.
    Edit1->setMaxLength(7);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // Default and auto-default make Enter in the edit press OK, which runs OKBtnClick; that is how
    // "hit Enter" in the text confirms.
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FirstLine);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    layout->addWidget(Label4);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, &TDestroyF::OKBtnClick);
}

void TDestroyF::setFirstLine(const QString& text) { FirstLine->setText(text); }

void TDestroyF::prepare()
{
    // The result starts false on every showing; only OKBtnClick can set it.
    m_confirmed = false;
    // A word left from an earlier showing must not confirm this one by a mere Enter.
    Edit1->clear();
    Edit1->setFocus();
}

void TDestroyF::showEvent(QShowEvent* event)
{
    // Preparing here covers a plain show or exec as well as Execute, so every path starts with an
    // empty edit and no confirmation.
    prepare();
    QDialog::showEvent(event);
}

bool TDestroyF::Execute(const ModalRunner& runner)
{
    prepare();
    runModal(runner, *this);
    // Closing the window without OK leaves the flag false, so only the OK route can confirm.
    return m_confirmed;
}

void TDestroyF::OKBtnClick()
{
    // The comparison is exact and case-sensitive, and the dialog is accepted even when it fails,
    // for example with "destroy". Callers must read the returned flag, not the dialog result.
    m_confirmed = Edit1->text() == QLatin1String("DESTROY");
    accept();
}

} // namespace qvw
